// The coverage view's drawing: the panel's coverage as a tint over the cells
// samples landed in, and a mark where each break, gap and blip happened.
#pragma once

#include <cstdint>
#include <string>

#include "health/Tracker.h"
#include "platform/Surface.h"
#include "platform/Types.h"

namespace window {

// Pixels from a mark's centre to its edge: each mark is 2 * kHealthMarkRadius + 1 across.
constexpr int kHealthMarkRadius = 5;

// A touched cell's pixel: half of `pixel` and half of kCoverageTint, both 0x00RRGGBB.
std::uint32_t Tinted(std::uint32_t pixel);

// Tints every touched cell's pixels within the surface and the coverage's
// area of `width` x `height`; an untouched cell's pixels stay as they are.
void TintCoverage(platform::Surface& surface, const health::Coverage& coverage, int width, int height);

// A hollow magenta square at each break's spot, a cyan cross at each gap's
// and a filled orange square at each blip's, each kept inside the surface.
void MarkHealth(platform::Surface& surface, const health::Tracker& health);

// The view's line for `dropped` samples past the session's cap, in the
// language of `languageFile` (English where it has no such line).
std::string CapLine(const std::string& languageFile, std::uint64_t dropped);

}  // namespace window
