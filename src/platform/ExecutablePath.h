// Where the running program lies, for the files it ships beside itself.
#pragma once

#include <string>

namespace platform {

// The full path of the running executable, however long, with every symbolic
// link resolved (a link on the PATH names the real file); empty if unknown.
std::string ExecutablePath();

}  // namespace platform
