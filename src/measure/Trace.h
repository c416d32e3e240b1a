// A trace's figures: the line it follows, its distance from that line over
// the middle 80 % of its path, how straight it is and how often it reported.
#pragma once

#include <span>

#include "measure/Stroke.h"
#include "measure/StrokeMath.h"

namespace measure {

// The figures of a stroke taken for a trace; `mm` are the samples in mm.
void MeasureTrace(std::span<const Sample> samples, std::span<const PointMm> mm, const Screen& screen,
                  const Limits& limits, StrokeFigures& figures);

}  // namespace measure
