#pragma once

#include "platform/Icon.h"

namespace resources {

// The icon group of the program: 32 x 32 and 16 x 16 images of the same picture.
const platform::IconGroup& AppIcon();

}  // namespace resources
