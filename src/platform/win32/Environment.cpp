#include "platform/Environment.h"

#include <stdlib.h>
#include <windows.h>

#include <map>
#include <mutex>

#include "platform/win32/Utf16.h"

namespace platform {

// The environment is UTF-16 on Windows; the C runtime's narrow copy is in the
// ANSI code page, which cannot hold every name. The UTF-8 of each variable
// read is kept, so that the text returned stays valid until the variable
// changes, as the narrow environment's does. The runtime's wide environment
// is the one read and written, so that what the runtime reads itself (TZ)
// is the same.
const char* EnvironmentVariable(const char* name)
{
    static std::mutex lock;
    static std::map<std::string, std::string> values;
    const wchar_t* wide = _wgetenv(win32::Widen(name).c_str());
    if (wide == nullptr) {
        return nullptr;
    }
    const std::lock_guard<std::mutex> held(lock);
    std::string& kept = values[name];
    if (const std::string value = win32::Narrow(wide); kept != value) {
        kept = value;
    }
    return kept.c_str();
}

void SetEnvironmentDefault(const char* name, const char* value)
{
    const std::wstring wideName = win32::Widen(name);
    if (_wgetenv(wideName.c_str()) == nullptr) {
        _wputenv_s(wideName.c_str(), win32::Widen(value).c_str());
    }
}

std::optional<std::string> CurrentDirectory()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring cwd(size, L'\0');
    const DWORD length = size == 0 ? 0 : GetCurrentDirectoryW(size, cwd.data());
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    cwd.resize(length);
    return win32::Narrow(cwd);
}

std::string HostName()
{
    // The DNS name of the station, as `hostname` prints it on Linux.
    DWORD size = 0;
    GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    std::wstring name(size, L'\0');
    if (size == 0 || !GetComputerNameExW(ComputerNameDnsHostname, name.data(), &size)) {
        return {};
    }
    name.resize(size);
    return win32::Narrow(name);
}

}  // namespace platform
