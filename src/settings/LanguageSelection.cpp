#include "settings/LanguageSelection.h"

#include <algorithm>
#include <climits>

#include "settings/ProfileReader.h"

namespace settings {

int ParseDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string DirectoryOf(const std::string& executablePath)
{
    const std::size_t slash = executablePath.rfind('/');
    return slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1);
}

CString ResolveLanguageFile(const char* indexPath, const std::string& executableDirectory)
{
    CProfileReader index(indexPath);
    CStringArray names;
    index.ReadKeyNames("LANGUAGES", names);
    if (names.empty()) {
        return CString();  // no language: no file, no caption
    }
    const int selected = std::max(0, ParseDecimal(index.ReadString("SELECTED LANGUAGE", "CURRENT LANGUAGE", "")));
    const CString& name =
        static_cast<std::size_t>(selected) < names.size() ? names[static_cast<std::size_t>(selected)] : names[0];

    // Written with backslashes as separators, often as ".\file.ini".
    CString file = index.ReadString(name, "INIFILE", "");
    std::replace(file.begin(), file.end(), '\\', '/');
    if (!file.empty() && file.front() == '/') {
        return file;  // absolute: it names the file as it stands
    }
    if (!file.empty() && file.front() == '.') {
        file.erase(0, 2);
    }
    return executableDirectory + file;
}

CString ReadQuitCaption(const CString& languageFile)
{
    CProfileReader reader(languageFile);
    return reader.ReadString("LINOGRID_APPLICATION", "LINOGRID_QUIT", "");
}

}  // namespace settings
