// Which language file holds the quit caption, as the language index chooses it.
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

namespace settings {

// The language index, in the current directory.
constexpr const char* kLanguageIndex = "./language.ini";

// The full path of the selected language's file: the index's [LANGUAGES] keys
// name the languages in order, [SELECTED LANGUAGE] CURRENT LANGUAGE gives the
// position of the selected one (a position with no language selects the first),
// and that language's INIFILE names its file, relative to `executableDirectory`
// (which ends in '/') unless absolute. Empty when the index names no language.
CString ResolveLanguageFile(const char* indexPath, const std::string& executableDirectory);

// The directory part of an executable's path, with its trailing '/'; empty when
// the path has none.
std::string DirectoryOf(const std::string& executablePath);

// A decimal number as the runtime's conversion reads it: leading blanks, an
// optional sign, digits to the first non-digit; no digits give 0. Values beyond
// the int range are held at its ends.
int ParseDecimal(std::string_view text);

// The caption of the quit box in a language file; empty when there is none.
CString ReadQuitCaption(const CString& languageFile);

}  // namespace settings
