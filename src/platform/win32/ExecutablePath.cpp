/*
 * Asks the system for the running program's path and returns it as UTF-8, or empty on failure.
 */
#include "platform/ExecutablePath.h"

#include <windows.h>

#include "platform/win32/Utf16.h"

namespace platform {

// The path as the system names it, with backslashes.
std::string ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return win32::Narrow(buffer);
        }
        // A length equal to the buffer's means the path was cut off, so retry with double the
        // room: 260, then 520.
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
