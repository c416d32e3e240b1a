// The program's resources by number: the icon and the menus.
#include "resources/ProgramResources.h"

#include "resources/AppIcon.h"
#include "resources/Menus.h"
#include "window/ResourceIds.h"

namespace resources {

namespace {

const platform::IconGroup* Icon(unsigned id)
{
    return id == IDI_APPICON ? &AppIcon() : nullptr;
}

}  // namespace

platform::Resources Table()
{
    return platform::Resources{&Icon, &Menu};
}

}  // namespace resources
