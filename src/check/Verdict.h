// What a check comes to: the failed figures of its steps, the exit status,
// the report's additions and the JUnit file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/Check.h"
#include "check/Figures.h"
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
// How a check in `state` ended when its window ended as `windowEnd` (complete,
// interrupted or display lost): the display lost first, then the check's own
// end; one still running was interrupted by a signal, or else aborted.
report::EndState CheckEndState(State state, report::EndState windowEnd);

const char* StepVerdictName(StepVerdict verdict);
// "pass", "fail" or "incomplete" (aborted or timed out), as the report's verdict.
const char* CheckVerdictName(State state);
// The verdict a report's step names; Pending for any word but "pass", "fail" and "skipped".
StepVerdict StepVerdictNamed(std::string_view name);

// The report's "steps", "check" and the line traces the check counted; its
// state is as CheckEndState gives it ("done" for a check that reached its verdict).
report::ReportAdditions CheckAdditions(const Check& check, const measure::Session& session,
                                       report::EndState windowEnd = report::EndState::kComplete);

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
std::string JunitXml(const Check& check, const measure::Session& session,
                     report::EndState windowEnd = report::EndState::kComplete, const JunitAbout& about = {});
// "1 (HDMI-1)", or "1" for a screen without a name: the JUnit file's screen.
std::string ScreenProperty(int index, const std::string& name);
// Writes the JUnit file `xml` to `path` as the report is written; on failure
// says so on stderr, naming the file as `shownPath`, and returns false.
bool WriteJunit(const std::string& path, const std::string& xml, const std::string& shownPath);

// The summary printed at the end of a check or a replay: the verdict and how
// the check ended when it reached none, then a line per failed figure.
std::string Summary(const Check& check, const measure::Session& session,
                    report::EndState windowEnd = report::EndState::kComplete);

}  // namespace check
