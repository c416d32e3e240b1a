// The results overlay's rows of the panel's health: its breaks, gaps and
// blips, each against its limit when one was given, and its coverage. Pure:
// text and marks only.
#pragma once

#include <vector>

#include "health/Tracker.h"
#include "measure/Limits.h"
#include "platform/Overlay.h"

namespace window {

// Nothing for a session whose health found nothing and was judged against no
// limit, so that its overlay reads as it did without the health.
std::vector<platform::OverlayRow> HealthRows(const health::Tracker& tracker, const measure::Limits& limits);

// The overlay's rows with the health's before the last, the session's verdict.
std::vector<platform::OverlayRow> WithHealthRows(std::vector<platform::OverlayRow> rows,
                                                 const health::Tracker& tracker, const measure::Limits& limits);

}  // namespace window
