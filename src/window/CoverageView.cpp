/*
 * Blends a blue tint into the pixels of touched coverage cells, draws the marks of health events,
 * and builds the text line for dropped samples. TintCoverage writes straight into the surface's
 * rows, using column edges worked out once per call, while MarkHealth draws through a canvas. The
 * two share no state, but tinting after marking would tint the marks too.
 */
#include "window/CoverageView.h"

#include <algorithm>
#include <vector>

#include "drawing/Canvas.h"
#include "settings/LanguageSelection.h"
#include "settings/ProfileReader.h"
#include "window/Colours.h"

namespace window {

namespace {

constexpr std::uint32_t kTint = drawing::ToSurfaceColour(kCoverageTint);

// The first pixel column of each cell column, and one past the last's.
std::vector<int> ColumnEdges(const health::Coverage& coverage, int width)
{
    std::vector<int> edges(static_cast<std::size_t>(coverage.Columns()) + 1, width);
    // Running from right to left leaves each entry at the smallest x of its column, as later
    // writes replace larger ones.
    for (int x = width - 1; x >= 0; --x) {
        const int column = coverage.ColumnAt(x);
        if (column >= 0 && column < coverage.Columns()) {
            edges[static_cast<std::size_t>(column)] = x;
        }
    }
    // A column that got no pixel still holds `width`; taking the next edge makes its run empty.
    // Edges 0, 10, 4, 10 become 0, 4, 4, 10, so column 1 covers nothing.
    for (std::size_t c = edges.size() - 1; c > 0; --c) {
        edges[c - 1] = std::min(edges[c - 1], edges[c]);
    }
    return edges;
}

void TintRow(std::uint32_t* row, int from, int to)
{
    for (int x = from; x < to; ++x) {
        row[x] = Tinted(row[x]);
    }
}

CPoint At(const health::Event& event)
{
    return CPoint(static_cast<int>(event.at.xPx), static_cast<int>(event.at.yPx));
}

RECT Around(CPoint p, int radius)
{
    // The right and bottom edges are exclusive, hence the + 1: radius 5 around x = 100 gives 95 to
    // 106, which is 11 pixels.
    return RECT{p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1};
}

// A frame 2 pixels wide just inside `box`, what it holds left as it is.
void Frame(drawing::Canvas& canvas, const RECT& box, std::uint32_t rgb)
{
    canvas.FillRect(RECT{box.left, box.top, box.right, box.top + 2}, rgb);
    canvas.FillRect(RECT{box.left, box.bottom - 2, box.right, box.bottom}, rgb);
    canvas.FillRect(RECT{box.left, box.top, box.left + 2, box.bottom}, rgb);
    canvas.FillRect(RECT{box.right - 2, box.top, box.right, box.bottom}, rgb);
}

}  // namespace

std::uint32_t Tinted(std::uint32_t pixel)
{
    // The mask drops the bit each channel shifts into the one below. Each half is then at most
    // 127, so a sum stays within 254 and never carries into the next channel: white gives 0x7F7F7F
    // + 0x18307F = 0x97AFFE.
    return ((pixel >> 1) & 0x7F7F7F) + ((kTint >> 1) & 0x7F7F7F);
}

// A cell's pixels are found a row of cells at a time: the columns' edges once,
// then each pixel row runs along the touched cells of its row.
void TintCoverage(platform::Surface& surface, const health::Coverage& coverage, int width, int height)
{
    // The loops write through raw row pointers, so the area is cut to the surface before any row
    // is fetched.
    width = std::min(width, surface.Width());
    height = std::min(height, surface.Height());
    if (width <= 0 || height <= 0 || coverage.Columns() == 0) {
        return;
    }
    const std::vector<int> edges = ColumnEdges(coverage, width);
    for (int y = 0; y < height; ++y) {
        const int row = coverage.RowAt(y);
        std::uint32_t* pixels = surface.Row(y);
        for (int column = 0; column < coverage.Columns(); ++column) {
            if (coverage.Touched(column, row)) {
                TintRow(pixels, edges[static_cast<std::size_t>(column)], edges[static_cast<std::size_t>(column) + 1]);
            }
        }
    }
    surface.MarkDirty(0, 0, width, height);
}

void MarkHealth(platform::Surface& surface, const health::Tracker& health)
{
    drawing::Canvas canvas(surface);
    const std::uint32_t breakColour = drawing::ToSurfaceColour(kBreakMark);
    for (const health::Event& event : health.Breaks().Entries()) {
        Frame(canvas, Around(At(event), kHealthMarkRadius), breakColour);
    }
    for (const health::Event& event : health.Gaps().Entries()) {
        const CPoint p = At(event);
        const int r = kHealthMarkRadius;
        canvas.Line(CPoint(p.x - r, p.y - r), CPoint(p.x + r, p.y + r), 2, drawing::ToSurfaceColour(kGapMark));
        canvas.Line(CPoint(p.x - r, p.y + r), CPoint(p.x + r, p.y - r), 2, drawing::ToSurfaceColour(kGapMark));
    }
    for (const health::Event& event : health.Blips().Entries()) {
        // Radius 3 fills 7 pixels, which just fits inside a break's frame at the same spot, as
        // that takes offsets 4 and 5 on each side.
        canvas.FillRect(Around(At(event), kHealthMarkRadius - 2), drawing::ToSurfaceColour(kBlipMark));
    }
}

std::string CapLine(const std::string& languageFile, std::uint64_t dropped)
{
    constexpr const char* kEnglish = "%1 samples past the session's cap: their strokes are not redrawn";
    CProfileReader reader(languageFile);
    std::string line = reader.ReadString(settings::kApplicationSection, "COVERAGE_CAP", kEnglish);
    // An entry that reads as empty counts as absent, so the line is never blank.
    if (line.empty()) {
        line = kEnglish;
    }
    const std::size_t at = line.find("%1");
    // A translation without %1 is kept as it stands, with no number in it.
    if (at != std::string::npos) {
        line.replace(at, 2, std::to_string(dropped));
    }
    return line;
}

}  // namespace window
