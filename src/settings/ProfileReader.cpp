#include "settings/ProfileReader.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/Profile.h"

namespace {

constexpr std::size_t kValueBuffer = 2048;     // characters, the terminating NUL included
constexpr std::size_t kKeyListBuffer = 16384;  // bytes given to the key list

}  // namespace

CProfileReader::CProfileReader(CString strPath) : m_strPath(std::move(strPath)) {}

CString CProfileReader::ReadString(CString strSection, CString strKey, CString strDefault)
{
    char buffer[kValueBuffer] = {};
    GetPrivateProfileStringA(strSection.c_str(), strKey.c_str(), strDefault.c_str(), buffer, kValueBuffer,
                             m_strPath.c_str());
    return CString(buffer);
}

BOOL CProfileReader::ReadKeyNames(CString strSection, CStringArray& names)
{
    // One byte beyond what the list may fill, so that it always ends in NUL.
    std::vector<char> block(kKeyListBuffer + 1, '\0');
    names.clear();
    const std::size_t count =
        GetPrivateProfileStringA(strSection.c_str(), nullptr, nullptr, block.data(), kKeyListBuffer, m_strPath.c_str());
    if (count != 0 && block[0] != '\0') {
        const char* name = block.data();
        do {
            names.emplace_back(name);
            name += std::strlen(name) + 1;
        } while (*name != '\0');
    }
    return names.empty() ? FALSE : TRUE;
}
