// Text between the program's UTF-8 and the UTF-16 of the Windows API, which
// names files, variables and hosts in any script only in its wide calls.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// The UTF-16 of UTF-8 `text`; a byte that is no UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view text);

// The UTF-8 of UTF-16 `text`; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view text);

// The system's reason for the error `code` (GetLastError's), in one line
// without its closing full stop, as strerror gives one on Linux.
std::string SystemReason(unsigned long code);

}  // namespace platform::win32
