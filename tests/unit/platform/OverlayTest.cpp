// The overlay's layout on screens narrower than its rows: they wrap, in order,
// while the panel fits the screen's height, and stay stacked inside the panel.
#include "platform/Overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<platform::OverlayRow> Rows()
{
    const std::string figures = ": largest 0.25 mm, mean 0.25 mm, rms 0.25 mm, linearity 0.00 mm, 100 % in band, "
                                "125 Hz, pass";
    std::vector<platform::OverlayRow> rows(12);
    rows[0].text = "Results on 640 x 480 pixels, 160.0 x 120.0 mm";
    for (std::size_t i = 1; i <= 10; ++i) {
        // The number keeps the rows distinct: i = 1 gives "vertical 27.5 % (x 101): largest 0.25
        // mm, ...". These ten are the long rows; the heading and the closing line are much
        // shorter.
        rows[i].text.append("vertical 27.5 % (x ").append(std::to_string(100 + i)).append(")").append(figures);
        rows[i].mark = platform::OverlayMark::kPass;
    }
    rows[11].text = "Overall: incomplete, a line has no trace";
    rows[11].mark = platform::OverlayMark::kMissing;
    return rows;
}

}  // namespace

TEST(Overlay, RowsWrapWhileThePanelFitsAndStayStackedInsideIt)
{
    struct Case {
        const char* name;
        RECT client;
        bool wraps;  // some row takes more than one line
    };
    const Case cases[] = {
        {"wide enough: one line a row", {0, 0, 1920, 1080}, false},
        {"640 x 480: the long rows wrap", {0, 0, 640, 480}, true},
        {"480 x 800: the long rows wrap", {0, 0, 480, 800}, true},
        {"640 x 240: no room to wrap, one line a row", {0, 0, 640, 240}, false},
    };
    const std::vector<platform::OverlayRow> rows = Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::OverlayGeometry g = platform::LayOutOverlay(c.client, rows);
        EXPECT_GE(g.box.left, c.client.left);
        EXPECT_LE(g.box.right, c.client.right);
        EXPECT_GE(g.box.top, c.client.top);
        EXPECT_LE(g.box.bottom, c.client.bottom);
        bool wrapped = false;
        // The first row starts below one pixel of frame and the padding. From there each band has
        // to begin exactly where the one above ended, so a gap, an overlap or a changed order
        // fails at the row where it occurs.
        int top = g.box.top + 1 + g.padding;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const RECT band = platform::OverlayRowBox(g, i);
            EXPECT_EQ(band.top, top) << "row " << i << " follows the one above";
            // A band higher than one row height has wrapped. One such row settles it for the
            // panel, and in the two cases that expect no wrapping no band may be higher.
            wrapped = wrapped || band.bottom - band.top > g.rowHeight;
            top = band.bottom;
        }
        EXPECT_EQ(wrapped, c.wraps);
        // At 240 pixels high the rows are still checked for stacking and the box for staying
        // inside the window, but where the last row ends is left open.
        if (c.client.bottom - c.client.top >= 480) {
            EXPECT_LE(top, g.box.bottom - 1) << "the last row inside the frame";
        }
    }
}
