// The program's resources as the framework reads them: icons and menus, found
// by resource number. An executable carries its own; here the program hands
// them to its application object (CWinApp), and LoadIcon and LoadMenu read them.
#pragma once

#include <string>
#include <vector>

#include "platform/Icon.h"
#include "platform/Types.h"

namespace platform {

struct MenuItem {
    UINT id = 0;  // the command it sends
    std::string text;
};

struct MenuTemplate {
    std::string title;
    std::vector<MenuItem> items;
};

struct Resources {
    // The icon group numbered `id`; null for a number that names none.
    const IconGroup* (*icon)(UINT id) = nullptr;
    // The popups of menu `id`; none for a number that names none.
    std::vector<MenuTemplate> (*menu)(UINT id) = nullptr;
};

}  // namespace platform
