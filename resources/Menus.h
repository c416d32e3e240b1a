#pragma once

#include <vector>

#include "platform/ResourceTable.h"

namespace resources {

// The popups of menu resource `id`, empty for an id that names none.
std::vector<platform::MenuTemplate> Menu(unsigned id);

}  // namespace resources
