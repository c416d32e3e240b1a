// What a check comes to: the failed figures of its steps, the exit status,
// the report's additions and the JUnit file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/Check.h"
#include "report/Report.h"

namespace check {

// The program's exit status in check and replay mode, so that a station that
// could not test never reads as a failed panel.
enum ExitStatus {
    kExitPass = 0,
    kExitFail = 1,
    kExitUsage = 2,
    kExitIncomplete = 3,  // aborted or timed out
    kExitCouldNotRun = 4  // no display, or the results could not be written
};

// The status a check that ended in `state` gives, its results written or not.
ExitStatus CheckExitStatus(State state, bool resultsWritten);

const char* StepVerdictName(StepVerdict verdict);
// "pass", "fail" or "incomplete" (aborted or timed out), as the report's verdict.
const char* CheckVerdictName(State state);
// The verdict a report's step names; Pending for any word but "pass", "fail" and "skipped".
StepVerdict StepVerdictNamed(std::string_view name);

// Which way a try erred, where its figure has a direction: a trace's mean
// offset across its line, a tap's offset from its crossing (mm, right and down positive).
struct Offset {
    enum class Of { Nothing, VerticalLine, HorizontalLine, Crossing } of = Of::Nothing;
    double dxMm = 0;
    double dyMm = 0;
};

// Offsets smaller than this, mm, are no direction: they show as 0.0.
constexpr double kLeastOffsetMm = 0.05;

// One reason a step failed: a limit its counted try broke, with the figure and
// the limit; or, when no try was measured, why the step failed.
struct FailedFigure {
    std::size_t step = 0;
    Reason reason = Reason::FailedLimits;
    std::string limit;  // the limit's name (as --limit takes it); empty for a reason
    double value = 0;
    double bound = 0;
    const char* unit = "mm";
    bool atLeast = false;  // the limit is a minimum (report rate, band)
    Offset offset;         // for accuracy and the band
};

// The failed figures of one measured try, the stroke `figures` of step `step`.
std::vector<FailedFigure> TryFigures(std::size_t step, const measure::StrokeFigures& figures,
                                     const measure::Limits& limits);

std::vector<FailedFigure> FailedFigures(const Check& check, const measure::Session& session);
// A failed figure's value as it is shown: three significant digits, and a rate
// with two decimals, so that 59.96 Hz never reads as its 60 Hz limit.
std::string FigureValueText(const FailedFigure& figure);

// "line 3: accuracy 3.12 mm, limit 1 mm, 2.3 mm right of the line", in
// English, for the JUnit file and the terminal.
std::string DescribeFigure(const Check& check, const FailedFigure& figure);
// The same without the step's name, as the report's reason gives it.
std::string FigureText(const FailedFigure& figure);
// "2.3 mm right of the line", "1.5 mm right, 0.4 mm up from the crossing";
// empty for no direction.
std::string OffsetText(const Offset& offset);
const char* ReasonText(Reason reason);
// The reason whose ReasonText is `text`; nothing for any other text.
std::optional<Reason> ReasonNamed(std::string_view text);

// The report's "steps", "check" and the line traces the check counted; its
// state is "display lost" when the display went away under the check.
report::ReportAdditions CheckAdditions(const Check& check, const measure::Session& session, bool displayLost = false);

// What the JUnit file says of where and when the check ran, beside its steps.
struct JunitAbout {
    report::Origin origin;        // its times empty when not known (an older report)
    std::string screen;           // "1 (HDMI-1)": the number on the command line and the name
    std::string input = "touch";  // as InputName says
};

// What input the check counted, as the report and the JUnit file name it:
// "touch", or "mouse allowed" with --allow-mouse.
const char* InputName(const Check& check);

// JUnit XML: one test suite with the check's properties, one test case per
// step, a step left out skipped; the steps not reached say that the display
// was lost, when it was.
std::string JunitXml(const Check& check, const measure::Session& session, bool displayLost = false,
                     const JunitAbout& about = {});
// "1 (HDMI-1)", or "1" for a screen without a name: the JUnit file's screen.
std::string ScreenProperty(int index, const std::string& name);
// Writes the JUnit file `xml` to `path` as the report is written; on failure
// says so on stderr, naming the file as `shownPath`, and returns false.
bool WriteJunit(const std::string& path, const std::string& xml, const std::string& shownPath);

// The summary printed at the end of a check or a replay: the verdict, then a line per failed figure.
std::string Summary(const Check& check, const measure::Session& session);

}  // namespace check
