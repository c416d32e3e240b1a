// A replayed report's screen and strokes, fed to a measuring session as the
// window fed them, each stroke's samples checked first.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "measure/Session.h"
#include "report/ReportReader.h"

namespace check {

// Where each of the report's strokes went in the session: none for a stroke
// whose samples the session that wrote it dropped past its cap, which is
// judged as having none kept, neither counted nor measured again.
using SessionIndex = std::vector<std::optional<std::size_t>>;

// The screen the report was measured on; returns what is wrong with it, empty when nothing is.
std::string ReadScreen(const nlohmann::json& doc, measure::Screen& screen);

// Feeds the session every stroke with samples, in the report's order, and
// notes where each went; returns what is wrong with them, empty when nothing is.
std::string FeedStrokes(const report::ReportText& report, measure::Session& session, SessionIndex& where);

}  // namespace check
