// The session's report as JSON ("touchtest-report/1"), and writing it to a
// file so that a reader never sees half of one.
#pragma once

#include <string>
#include <string_view>

#include "measure/Session.h"

namespace report {

constexpr std::string_view kFormat = "touchtest-report/1";

// The screen the session ran on, as the screen selection names it.
struct ScreenInfo {
    int index = 1;  // 1-based, as on the command line
    int x = 0;      // the screen's area on the desktop, pixels
    int y = 0;
    int width = 0;
    int height = 0;
    std::string name;  // the monitor's name, as --list-screens shows it
};

// The whole report, as compact JSON text followed by a newline.
std::string ReportJson(const measure::Session& session, const ScreenInfo& screen);

}  // namespace report
