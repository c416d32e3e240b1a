// The session's report as JSON ("touchtest-report/1"), and writing it to a
// file so that a reader never sees half of one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "health/Tracker.h"
#include "measure/Session.h"
#include "platform/Screens.h"
#include "report/Origin.h"

namespace report {

constexpr std::string_view kFormat = "touchtest-report/1";

// The report gives the tolerance in percent ("tolerance_percent"), the pattern
// is drawn with it in per mille.
constexpr double kPerMillePerPercent = 10.0;

// The screen the session ran on: the platform's description of it, and its
// number, which the platform does not know.
struct NumberedScreen {
    int index = 1;                  // 1-based, as on the command line
    platform::ScreenInfo screen{};  // empty when the screen was gone at the end
};

// The touch devices as the program found them at start, and which screen each
// one drives.
struct TouchDeviceInfo {
    long long id = 0;  // the X input device id on X11, SDL's touch id elsewhere
    std::string name;
    bool direct = true;   // a screen's panel; false for a pad that moves a pointer
    std::string mapping;  // "screen 2 (HDMI-1)", "all screens (...)", "no screen", "unknown"...
};

struct TouchInfo {
    std::string mappedBy = "unknown";  // "x server", "compositor" or "unknown"
    std::vector<TouchDeviceInfo> devices;
    std::string warning;  // the start-up warning as printed, without its line end; empty for none
};

// How a session ended, as the report's "state" says it: ended by the user (or
// a check that reached its verdict), a check aborted or out of time, ended by
// a signal, or the display gone from under the window.
enum class EndState { kComplete, kAborted, kTimedOut, kInterrupted, kDisplayLost };

// "complete", "aborted", "timed out", "interrupted" or "display lost".
const char* EndStateName(EndState state);

// What a guided check adds to a session's report: the trace each line's entry
// names (the best of its tries rather than the latest), the overall verdict,
// and members of its own ("steps"), each as a key and its JSON text.
struct ReportAdditions {
    std::array<std::optional<std::size_t>, pattern::kReferenceLineCount> lineStrokes{};
    std::string verdict;  // a word of report/VerdictWords.h: "pass", "fail" or "incomplete"
    EndState state = EndState::kComplete;  // how the check ended, which the report's "state" says
    std::vector<std::pair<std::string, std::string>> members;
};

// How the session ended, as far as the measuring cannot tell: how its window
// ended (a check's additions say how the check did), and how many input events
// the window system dropped before the program could take them (nothing: it
// cannot tell).
struct SessionEnd {
    EndState state = EndState::kComplete;
    std::optional<std::uint64_t> eventsLost;
};

// The whole report, as compact JSON text followed by a newline; with an
// `origin`, its id, times, host and program follow the format; with the
// panel's `health`, its "health" follows "touch", and a health limit it
// exceeds makes the verdict "fail".
std::string ReportJson(const measure::Session& session, const NumberedScreen& screen, const TouchInfo& touch = {},
                       const ReportAdditions* additions = nullptr, const SessionEnd& end = {},
                       const Origin* origin = nullptr, const health::Tracker* health = nullptr);

}  // namespace report
