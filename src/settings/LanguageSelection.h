// Which language index is read, which language file holds the quit caption, and
// which language a name or a locale code on the command line means.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace settings {

// The language index in the current directory, the first place it is looked for.
constexpr const char* kLanguageIndex = "./language.ini";
constexpr const char* kLanguageIndexName = "language.ini";
// The section of a language file that holds the program's texts: the quit
// box's caption and the guided check's.
constexpr const char* kApplicationSection = "LINOGRID_APPLICATION";

// Where the language index may be, besides the current directory.
struct IndexPlaces {
    std::string xdgConfigHome;     // $XDG_CONFIG_HOME, empty when unset
    std::string home;              // $HOME, empty when unset
    std::string systemDirectory;   // the system's configuration directory for the program, "/etc/touchtest"
    std::string programDirectory;  // the executable's directory, ending in its separator
    std::string appData;           // %APPDATA% on Windows, where a user's configuration lives; empty elsewhere
};

// The paths of the language index to try, in order: the current directory, the
// user's configuration directory (%APPDATA%\touchtest where an absolute
// %APPDATA% is given, else $XDG_CONFIG_HOME/touchtest, or ~/.config/touchtest
// when it is unset, empty or relative), the system's, and the program's own.
// A place that cannot be named (no home, no program directory) is left out.
std::vector<std::string> LanguageIndexCandidates(const IndexPlaces& places);

// The first of `candidates` that `readable` accepts; none when none is.
std::optional<std::string> FindLanguageIndex(const std::vector<std::string>& candidates,
                                             const std::function<bool(const std::string&)>& readable);

// Whether `path` names a regular file this process can read.
bool IsReadableFile(const std::string& path);

// One language of an index: its name as [LANGUAGES] writes it, and the locale
// codes its section's LOCALE key lists (blank- or comma-separated).
struct Language {
    CString name;
    std::vector<std::string> locales;
};

// The languages of the index at `indexPath`, in file order; none without one.
std::vector<Language> ReadLanguages(const char* indexPath);

// The language that `request` means among `languages`: a name (ASCII letters'
// case ignored), else a locale code (de, zh_TW, de_AT.UTF-8; '-' counts as '_')
// listed by a language, else one listing the code's bare language (de for de_AT),
// else one listing any code of that language. None when nothing matches.
std::optional<CString> MatchLanguage(const std::vector<Language>& languages, std::string_view request);

// The full path of the selected language's file: the index's [LANGUAGES] keys
// name the languages in order, [SELECTED LANGUAGE] CURRENT LANGUAGE gives the
// position of the selected one (a position with no language selects the first),
// and that language's INIFILE names its file, relative to `executableDirectory`
// (which ends in its separator) unless absolute as the system reads paths
// ("C:\lang\de.ini" too on Windows). A non-empty `language` is used instead of
// the position. Empty when the index names no language.
CString ResolveLanguageFile(const char* indexPath, const std::string& executableDirectory,
                            const CString& language = CString());

// The directory part of an executable's path, with its trailing separator ('/',
// or on Windows '\' too); empty when the path has none.
std::string DirectoryOf(const std::string& executablePath);

// A decimal number as the runtime's conversion reads it: leading blanks, an
// optional sign, digits to the first non-digit; no digits give 0. Values beyond
// the int range are held at its ends.
int ParseDecimal(std::string_view text);

// The caption of the quit box in a language file; empty when there is none.
CString ReadQuitCaption(const CString& languageFile);

}  // namespace settings
