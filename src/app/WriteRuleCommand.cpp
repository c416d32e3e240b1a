/*
 * Turns a calibration into a udev rule file and tells the user how to load it. A saved report
 * takes the longer path: its JSON is filtered while parsing, checked for its format, read into a
 * calibration and packed into a request. From there it shares the route of a calibration handed
 * over directly: compose the rule, settle the path, write, then print. Each refusal prints one
 * line to stderr and returns a nonzero status before anything is printed to stdout.
 */
#include "app/WriteRuleCommand.h"

#include <chrono>
#include <cstdio>
#include <istream>
#include <nlohmann/json.hpp>

#include "app/Messages.h"
#include "check/Replay.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "report/Origin.h"
#include "report/ReportFile.h"
#include "report/ReportSource.h"
#include "resources/Version.h"

namespace app {

namespace {

constexpr int kRefused = 2;
constexpr int kCouldNotWrite = 4;  // could not run, as a check whose results could not be written

std::string Quoted(const std::string& text)
{
    return "'" + EscapeForMessage(text) + "'";
}

// The report's members a rule is made from; the rest (strokes, samples) is
// read past and never built.
nlohmann::json ReadKeptMembers(std::istream& in, std::string& problem)
{
    report::ReportSource source(in);
    const nlohmann::json::parser_callback_t keep = [](int depth, nlohmann::json::parse_event_t event,
                                                      nlohmann::json& parsed) {
        // Depth 1 is a key directly inside the outermost object. Keys deeper down must pass, or
        // the kept members would lose their contents: "verdict" at depth 1 is compared by name, a
        // key inside it at depth 2 is not.
        if (event != nlohmann::json::parse_event_t::key || depth != 1) {
            return true;
        }
        return parsed == "calibration" || parsed == "verdict" || parsed == "format";
    };
    // With exceptions off, malformed JSON comes back as a discarded value, which the next test
    // catches.
    nlohmann::json doc = nlohmann::json::parse(report::ReportSourceRange{&source}, keep, false);
    if (source.Overlong() || doc.is_discarded()) {
        problem = "it is no JSON report";
        return nullptr;
    }
    return doc;
}

std::string SavedReportProblem(const nlohmann::json& doc)
{
    // A document that is no object gets end() as well, so the test below stops before it
    // dereferences the iterator.
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (format == doc.end() || *format != "touchtest-report/1") {
        return "it is no touchtest report";
    }
    return {};
}

// What was written and what to do next, on standard output.
void PrintWritten(const calibrate::UdevIdentity& identity, const std::string& path, const calibrate::UdevRule& rule)
{
    const std::string shown = EscapeForMessage(path);
    std::printf("Wrote the libinput calibration of '%s' to %s:\n%s", calibrate::EscapeDeviceText(identity.name).c_str(),
                shown.c_str(), rule.text.c_str());
    if (rule.byModel) {
        std::puts(
            "The rule matches the device by its vendor and product (udev has no plain ID_PATH for it), so every "
            "panel of the model takes this calibration.");
    }
    std::printf(
        "To make udev read it now, as root:\n%s"
        "libinput takes the matrix when it adds the device: plug it in again or log in again.\n"
        "To undo it, delete %s and run the same commands.\n",
        calibrate::ReloadCommands().c_str(), shown.c_str());
}

}  // namespace

calibrate::RuleText ComposeRule(const RuleRequest& request)
{
    const calibrate::RuleComment comment{std::string("touchtest ") + TOUCHTEST_VERSION,
                                         report::IsoTime(platform::LocalTimeOf(std::chrono::system_clock::now())),
                                         request.beforeMm, request.afterMm};
    return calibrate::ComposeUdevRule(request.identity, request.matrix, comment);
}

// `writtenPath` is set only after a successful write; on every refusal it keeps the caller's
// value.
int WriteCalibrationRule(const RuleRequest& request, std::string* writtenPath)
{
    const calibrate::RuleText composed = ComposeRule(request);
    if (!composed.rule) {
        std::fprintf(stderr, "touchtest: cannot write a udev rule: %s; nothing was written\n", composed.error.c_str());
        return kRefused;
    }
    // The path is settled before the comparison below, because `asked` may be empty and the file's
    // name then comes from the rule.
    const std::string path = calibrate::RulePath(request.asked, *composed.rule);
    if (!request.readFrom.empty() && platform::SameFile(path, request.readFrom)) {
        std::fprintf(stderr,
                     "touchtest: the udev rule %s would replace the report it comes from; nothing was written\n",
                     Quoted(path).c_str());
        return kRefused;
    }
    if (std::string problem; !calibrate::WriteUdevRule(path, *composed.rule, &problem)) {
        std::fprintf(stderr, "touchtest: cannot write the udev rule %s: %s; nothing was written\n",
                     Quoted(path).c_str(), problem.c_str());
        return kCouldNotWrite;
    }
    if (writtenPath != nullptr) {
        *writtenPath = path;
    }
    PrintWritten(request.identity, path, *composed.rule);
    return 0;
}

int RunWriteRuleFromReport(const std::string& reportPath, const std::string& asked)
{
    std::string problem;
    nlohmann::json doc;
    // The lambda fills `doc` and `problem` by reference. A parse problem found there survives the
    // chain below unless the file itself was unfit or unreadable, and the format is checked only
    // when no problem is known.
    const report::ReportOpened opened = report::ReadReportFile(
        reportPath, check::kReplayMaxBytes, [&](std::istream& in) { doc = ReadKeptMembers(in, problem); });
    // The size is spelled out in this text, so a change to check::kReplayMaxBytes has to be made
    // here too.
    if (opened == report::ReportOpened::kUnfit) {
        problem = "not a regular file of at most 512 MiB";
    } else if (opened == report::ReportOpened::kUnreadable) {
        problem = "cannot read it";
    } else if (problem.empty()) {
        problem = SavedReportProblem(doc);
    }
    std::optional<calibrate::SavedCalibration> saved;
    if (problem.empty()) {
        saved = calibrate::ReadSavedCalibration(doc, &problem);
    }
    if (!saved) {
        std::fprintf(stderr, "touchtest: cannot write a udev rule from %s: %s; nothing was written\n",
                     Quoted(reportPath).c_str(), problem.c_str());
        return kRefused;
    }
    // The last field passes the report as `readFrom`, which turns on the check against replacing
    // it.
    return WriteCalibrationRule({saved->identity, saved->matrix, saved->beforeMm, saved->afterMm, asked, reportPath});
}

}  // namespace app
