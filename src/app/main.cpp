// The program's entry: the options first (--help, --version, --list-screens,
// --replay, --write-rule --from and --map-touch need no test window, a usage
// error ends the program), then the test window on the screen the rest of the
// command line names.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/LanguageOption.h"
#include "app/MapTouchCommand.h"
#include "app/Messages.h"
#include "app/ScreenListing.h"
#include "app/TouchTestApp.h"
#include "app/WriteRuleCommand.h"
#include "check/Replay.h"
#include "check/Verdict.h"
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

// The exit status when the program ends before the test window; nothing when it goes on.
using EarlyExit = std::optional<int>;

EarlyExit RefuseCommandLine(const app::ParsedCommandLine& parsed)
{
    if (!parsed.error.empty()) {
        return UsageError(parsed.error);
    }
    if (!parsed.problem.empty()) {
        return ValueError(parsed.problem);
    }
    return std::nullopt;
}

EarlyExit ShowHelpOrVersion(const app::Options& options, const app::LanguageIndexInUse& index)
{
    if (options.help) {
        std::fputs((app::UsageText() + "\n" + app::DescribeLanguageIndex(index)).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("touchtest %s\n", TOUCHTEST_VERSION);
        return 0;
    }
    return std::nullopt;
}

// The caption's language that --language names, into `language`; none without it.
EarlyExit ChooseLanguage(const app::Options& options, const app::LanguageIndexInUse& index, CString& language)
{
    if (!options.language) {
        return std::nullopt;
    }
    const app::LanguageChoice choice =
        app::ChooseLanguage(index.path, settings::ReadLanguages(index.path.c_str()), *options.language);
    if (!choice.error.empty()) {
        return UsageError(choice.error);
    }
    language = choice.language;
    return std::nullopt;
}

// A file named by --OPTION that the program could not write.
EarlyExit RefuseUnwritable(const char* option, const std::optional<std::string>& path)
{
    if (std::string problem; path && !report::CanWriteReport(*path, &problem)) {
        return ValueError(std::string("option '--") + option + "': cannot write '" + app::EscapeForMessage(*path) +
                          "': " + problem);
    }
    return std::nullopt;
}

// Options that do not go together, outputs that would overwrite each other or
// the input, and a JUnit file that could not be written.
EarlyExit RefuseOptions(const app::Options& options)
{
    if (const std::string mix = app::CheckOptionsProblem(options); !mix.empty()) {
        return UsageError(mix);
    }
    if (const std::string clash = app::OutputsProblem(options); !clash.empty()) {
        return ValueError(clash);
    }
    return RefuseUnwritable("junit", options.junit);
}

// A screen's number or other words left over, for a mode that shows no
// screen: `refusal` follows the first of them.
EarlyExit RefuseScreenWords(const std::vector<std::string>& rest, const char* refusal)
{
    if (rest.empty()) {
        return std::nullopt;
    }
    std::string problem = app::EscapeForMessage(rest.front());
    problem.insert(0, 1, '\'');
    problem.append("' ").append(refusal);
    return UsageError(problem);
}

// --replay, --write-rule --from and --map-touch do their work without a test window.
EarlyExit RunWithoutWindow(const app::ParsedCommandLine& parsed)
{
    const app::Options& options = parsed.options;
    if (options.replay) {
        if (const EarlyExit refused =
                RefuseScreenWords(parsed.rest, "does not go with --replay, which shows no screen")) {
            return refused;
        }
        return check::Replay(*options.replay, options.limits, options.junit);
    }
    if (options.from) {
        if (const EarlyExit refused = RefuseScreenWords(
                parsed.rest,
                "does not go with --write-rule --from, which shows no screen (a rule file is named as "
                "--write-rule=FILE)")) {
            return refused;
        }
        return app::RunWriteRuleFromReport(*options.from, options.writeRule.value_or(""));
    }
    if (options.mapTouch) {
        return app::RunMapTouch(*options.mapTouch, app::JoinArguments(parsed.rest));
    }
    return std::nullopt;
}

void SetUpTestWindow(const app::Options& options, const app::LanguageIndexInUse& index, const CString& language)
{
    theApp.SetLanguage(index.path.empty() ? settings::kLanguageIndex : index.path, language);
    theApp.SetMeasuring(options.limits, options.panelSize, options.report);
    theApp.SetId(options.id);
    theApp.SetStuckSeconds(options.stuckSeconds.value_or(app::kDefaultStuckSeconds));
    if (options.check) {
        check::CheckConfig config;
        // A mouse has no second finger: a check it drives leaves the contacts step out unless asked.
        config.contacts = options.contacts.value_or(options.allowMouse ? 0 : check::kDefaultContacts);
        config.allowMouse = options.allowMouse;
        config.wipe = options.coverage;
        config.timeoutMs = options.timeoutSeconds.value_or(0) * 1000;
        config.handsOffMs = options.handsOffSeconds.value_or(0) * 1000;
        config.separation = options.separation;
        config.separationMm = options.limits.separationMm.value_or(check::kDefaultSeparationMm);
        theApp.SetCheck(config, options.junit);
        theApp.SetVerdictSeconds(options.verdictSeconds.value_or(app::kDefaultVerdictSeconds));
    }
    if (options.calibrate) {
        theApp.SetCalibration({options.device.value_or(""),
                               {options.apply, options.writeRule},
                               options.timeoutSeconds.value_or(0),
                               options.allowMouse,
                               options.verdictSeconds.value_or(app::kDefaultVerdictSeconds)});
    }
}

// The screen selection reads what remains, as if nothing else had been given.
int RunTestWindow(char* programName, const std::vector<std::string>& rest)
{
    std::vector<char*> arguments{programName};
    for (const std::string& word : rest) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    return platform::RunApplication(static_cast<int>(arguments.size()) - 1, arguments.data());
}

// A window that could not open (no display) could not run, in a free session
// as in a check, so that it never reads as a failed panel.
int ExitStatus(const app::Options& options, int windowStatus)
{
    if (windowStatus != 0) {
        return check::kExitCouldNotRun;
    }
    if (options.check) {
        return theApp.CheckStatus();
    }
    if (options.calibrate) {
        return theApp.CalibrationStatus();
    }
    return theApp.ReportFailed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const app::ParsedCommandLine parsed = app::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    if (const EarlyExit refused = RefuseCommandLine(parsed)) {
        return *refused;
    }
    const app::Options& options = parsed.options;
    const app::LanguageIndexInUse index = app::LocateLanguageIndex();
    if (const EarlyExit shown = ShowHelpOrVersion(options, index)) {
        return *shown;
    }
    CString language;
    if (const EarlyExit refused = ChooseLanguage(options, index, language)) {
        return *refused;
    }
    if (options.listScreens) {
        return app::PrintScreens();
    }
    if (const EarlyExit refused = RefuseOptions(options)) {
        return *refused;
    }
    if (const EarlyExit ended = RunWithoutWindow(parsed)) {
        return *ended;
    }
    // A report that could not be written at the end would lose the session:
    // the place is tried before any window opens.
    if (const EarlyExit refused = RefuseUnwritable("report", options.report)) {
        return *refused;
    }
    SetUpTestWindow(options, index, language);
    return ExitStatus(options, RunTestWindow(argv[0], parsed.rest));
}
