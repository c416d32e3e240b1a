// Which language index this run reads, and which of its languages --language names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "settings/LanguageSelection.h"

namespace app {

struct LanguageIndexInUse {
    std::string path;                     // the index to read; empty when there is none
    std::vector<std::string> candidates;  // every place it was looked for, in order
};

// Looks for the language index in the current directory, the user's and the
// system's configuration directories and the program's own directory.
LanguageIndexInUse LocateLanguageIndex();

// One line for --help: the index in use, or where none was found.
std::string DescribeLanguageIndex(const LanguageIndexInUse& index);

// The language that `request` names in the index, or an error for the usage
// message that names the languages there are.
struct LanguageChoice {
    CString language;
    std::string error;
};
LanguageChoice ChooseLanguage(const std::string& indexPath, const std::vector<settings::Language>& languages,
                              const std::string& request);

}  // namespace app
