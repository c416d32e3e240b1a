// The program's entry: the options first (--help, --version, --list-screens
// and --map-touch need no test window, a usage error ends the program), then the test window on
// the screen the rest of the command line names.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/LanguageOption.h"
#include "app/MapTouchCommand.h"
#include "app/Messages.h"
#include "app/ScreenListing.h"
#include "app/TouchTestApp.h"
#include "check/Replay.h"
#include "check/Results.h"
#include "report/ReportFile.h"
#include "resources/Version.h"

namespace {

// The one application object, for the whole run.
CTouchTestApp theApp;

// Exit status of a command line the program cannot follow.
constexpr int kUsageError = 2;

// A value the program cannot work with: one line, no usage text.
int ValueError(const std::string& problem)
{
    std::fprintf(stderr, "touchtest: %s\n", problem.c_str());
    return kUsageError;
}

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
    if (!parsed.problem.empty()) {
        return ValueError(parsed.problem);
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
        return app::PrintScreens();
    }
    if (const std::string mix = app::CheckOptionsProblem(options); !mix.empty()) {
        return UsageError(mix);
    }
    if (std::string problem; options.junit && !report::CanWriteReport(*options.junit, &problem)) {
        return ValueError("option '--junit': cannot write '" + app::EscapeForMessage(*options.junit) + "': " + problem);
    }
    if (options.replay) {
        return check::Replay(*options.replay, options.limits, options.junit);
    }
    if (options.mapTouch) {
        return app::RunMapTouch(*options.mapTouch, app::JoinArguments(parsed.rest));
    }
    // A report that could not be written at the end would lose the session:
    // the place is tried before any window opens.
    if (std::string problem; options.report && !report::CanWriteReport(*options.report, &problem)) {
        return ValueError("option '--report': cannot write '" + app::EscapeForMessage(*options.report) +
                          "': " + problem);
    }
    theApp.SetLanguage(index.path.empty() ? settings::kLanguageIndex : index.path, language);
    theApp.SetMeasuring(options.limits, options.panelSize, options.report);
    if (options.check) {
        check::CheckConfig config;
        config.contacts = options.contacts.value_or(check::kDefaultContacts);
        config.timeoutMs = options.timeoutSeconds.value_or(0) * 1000;
        theApp.SetCheck(config, options.junit);
    }
    // The screen selection reads what remains, as if nothing else had been given.
    std::vector<char*> rest{argv[0]};
    for (const std::string& word : parsed.rest) {
        rest.push_back(const_cast<char*>(word.c_str()));
    }
    rest.push_back(nullptr);
    const int status = platform::RunApplication(static_cast<int>(rest.size()) - 1, rest.data());
    if (options.check) {
        // A check that could not run says so apart from a failed panel.
        return status != 0 ? check::kExitCouldNotRun : theApp.CheckStatus();
    }
    return status == 0 && theApp.ReportFailed() ? 1 : status;
}
