#pragma once

#include "platform/ResourceTable.h"

namespace resources {

// The program's resources, for its application object to hand to the framework.
platform::Resources Table();

}  // namespace resources
