// The program's entry: the options first (--help, --version, --list-screens
// and --map-touch need no test window, a usage error ends the program), then the test window on
// the screen the rest of the command line names.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/LanguageOption.h"
#include "app/ListScreens.h"
#include "app/MapTouch.h"
#include "app/TouchTestApp.h"
#include "resources/Version.h"

namespace {

// The one application object, for the whole run.
CTouchTestApp theApp;

// Exit status of a command line the program cannot follow.
constexpr int kUsageError = 2;

int UsageError(const std::string& error)
{
    std::fprintf(stderr, "touchtest: %s\n%sSee touchtest --help.\n", error.c_str(), app::UsageSynopsis().c_str());
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv)
{
    const app::ParsedCommandLine parsed = app::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        return UsageError(parsed.error);
    }
    const app::Options& options = parsed.options;
    const app::LanguageIndexInUse index = app::LocateLanguageIndex();
    if (options.help) {
        std::fputs((app::UsageText() + "\n" + app::DescribeLanguageIndex(index)).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("touchtest %s\n", TOUCHTEST_VERSION);
        return 0;
    }
    CString language;
    if (options.language) {
        const app::LanguageChoice choice =
            app::ChooseLanguage(index.path, settings::ReadLanguages(index.path.c_str()), *options.language);
        if (!choice.error.empty()) {
            return UsageError(choice.error);
        }
        language = choice.language;
    }
    if (options.listScreens) {
        return app::ListScreens();
    }
    if (options.mapTouch) {
        return app::MapTouch(*options.mapTouch, app::JoinArguments(parsed.rest));
    }
    theApp.SetLanguage(index.path.empty() ? settings::kLanguageIndex : index.path, language);
    // The screen selection reads what remains, as if nothing else had been given.
    std::vector<char*> rest{argv[0]};
    for (const std::string& word : parsed.rest) {
        rest.push_back(const_cast<char*>(word.c_str()));
    }
    rest.push_back(nullptr);
    return platform::RunApplication(static_cast<int>(rest.size()) - 1, rest.data());
}
