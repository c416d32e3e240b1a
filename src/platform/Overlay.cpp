/*
 * Shows rows of text, each with an optional coloured mark, in a framed box centred over a window
 * until a message ends it. LayOutOverlay measures the rows and fixes the font, the box and the
 * line counts in an OverlayGeometry. Drawing derives each position from that geometry, so it must
 * be given the same rows that were laid out. RunOverlay passes the drawing and the choice of
 * closing messages to RunPanel, and returns the message it gets back.
 */
#include "platform/Overlay.h"

#include <algorithm>

#include "platform/Panel.h"
#include "platform/SurfacePatch.h"
#include "platform/Wnd.h"

namespace platform {

namespace {

std::uint32_t MarkColour(OverlayMark mark)
{
    switch (mark) {
    case OverlayMark::kPass: return kOverlayPass;
    case OverlayMark::kFail: return kOverlayFail;
    case OverlayMark::kMissing: return kOverlayMissing;
    case OverlayMark::kNone: break;
    }
    return kOverlayFace;
}

int LinesOf(const OverlayGeometry& g, int row)
{
    // rowLines stays empty when nothing had to wrap; each row then counts as one line.
    return row >= 0 && static_cast<std::size_t>(row) < g.rowLines.size() ? g.rowLines[static_cast<std::size_t>(row)]
                                                                          : 1;
}

// Row after row, each wraps onto the lines it needs at the panel's width while
// the panel's height stays within `height`; the others keep one line each.
std::vector<int> WrappedLines(const OverlayGeometry& g, const std::vector<OverlayRow>& rows, int textWidth,
                              int height)
{
    std::vector<int> lines(rows.size(), 1);
    const int lineHeight = LineHeight(g.font);
    // The height left once each row has one line. In a height of 600 with ten rows of 20 and a
    // padding of 7, that is 600 - (2 + 14 + 200) = 384.
    int spare = height - (2 + 2 * g.padding + g.rowHeight * static_cast<int>(rows.size()));
    TextStyle style;
    style.font = g.font;
    for (std::size_t i = 0; i < rows.size() && spare > 0; ++i) {
        const RECT tall{0, 0, textWidth, std::max(height, lineHeight)};
        const int wanted = FitText(rows[i].text, tall, style, g.font.pixelSize).lines;
        // A row that needs more than is left keeps one line, but the loop goes on, as a later row
        // may need less.
        if ((wanted - 1) * lineHeight <= spare) {
            lines[i] = wanted;
            spare -= (wanted - 1) * lineHeight;
        }
    }
    return lines;
}

void Draw(Surface& s, const OverlayGeometry& g, const std::vector<OverlayRow>& rows)
{
    Fill(s, g.box, kOverlayFrame);
    Fill(s, RECT{g.box.left + 1, g.box.top + 1, g.box.right - 1, g.box.bottom - 1}, kOverlayFace);
    TextStyle style;
    style.font = g.font;
    style.textColour = kOverlayText;
    style.opaque = false;
    const RECT inside{g.box.left + 1, g.box.top + 1, g.box.right - 1, g.box.bottom - 1};
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const RECT mark = OverlayMarkBox(g, i);
        if (rows[static_cast<std::size_t>(i)].mark != OverlayMark::kNone) {
            Fill(s, mark, MarkColour(rows[static_cast<std::size_t>(i)].mark));
        }
        const RECT row = OverlayRowBox(g, i);
        // Centred in the first rowHeight of the band, as the mark is, so a wrapped row keeps its
        // mark beside its first line.
        const int textTop = row.top + (g.rowHeight - LineHeight(g.font)) / 2;
        const RECT text{mark.right + g.padding, textTop, inside.right - g.padding,
                        textTop + LinesOf(g, i) * LineHeight(g.font)};
        DrawTextFitted(s, inside, text, rows[static_cast<std::size_t>(i)].text, style, g.minimumPx);
    }
}

bool Closes(UINT message)
{
    return message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_CONTACTDOWN;
}

bool Yields(UINT message)
{
    // These concern the window itself, so they end the overlay with kYield instead of kClose.
    return message == WM_CLOSE || message == WM_DISPLAYCHANGE || message == WM_SIZE;
}

}  // namespace

OverlayGeometry LayOutOverlay(const RECT& client, const std::vector<OverlayRow>& rows, double minimumPx)
{
    OverlayGeometry g{};
    g.minimumPx = minimumPx;
    const int width = std::max(client.right - client.left, 1);
    const int height = std::max(client.bottom - client.top, 1);
    g.font = WindowFont();
    g.font.bold = false;
    // A sixtieth of the client height, but at least 13. A height of 1080 gives 18, and from it,
    // cut to whole pixels, rows of 28, a padding of 10 and marks of 14.
    g.font.pixelSize = std::max(13.0, height / 60.0);
    g.rowHeight = static_cast<int>(g.font.pixelSize * 1.6);
    g.padding = static_cast<int>(g.font.pixelSize * 0.6);
    g.markSize = static_cast<int>(g.font.pixelSize * 0.8);
    int textWidth = 0;
    for (const OverlayRow& row : rows) {
        textWidth = std::max(textWidth, MeasureText(row.text, g.font));
    }
    // Two frame pixels, the mark, the widest text, and padding before, between and after them: 2 +
    // 30 + 14 + 500 = 546 for a text of 500 at a padding of 10. The client's width caps it.
    const int boxWidth = std::min(2 + 3 * g.padding + g.markSize + textWidth, width);
    const int roomForText = boxWidth - (2 + 3 * g.padding + g.markSize);
    int extraLines = 0;
    // True only when that cap took room from the text; otherwise no row needs wrapping.
    if (roomForText < textWidth) {
        g.rowLines = WrappedLines(g, rows, roomForText, height);
        for (const int lines : g.rowLines) {
            extraLines += lines - 1;
        }
    }
    const int boxHeight = std::min(
        2 + 2 * g.padding + g.rowHeight * static_cast<int>(rows.size()) + extraLines * LineHeight(g.font), height);
    const int left = client.left + (width - boxWidth) / 2;
    const int top = client.top + (height - boxHeight) / 2;
    g.box = RECT{left, top, left + boxWidth, top + boxHeight};
    return g;
}

RECT OverlayRowBox(const OverlayGeometry& g, int row)
{
    int wrapped = 0;
    for (int i = 0; i < row; ++i) {
        // Extra lines in the rows above push this one down. With rows of 20 and a line height of
        // 16, a first row of three lines puts the second 20 + 32 = 52 below it.
        wrapped += LinesOf(g, i) - 1;
    }
    const int top = g.box.top + 1 + g.padding + row * g.rowHeight + wrapped * LineHeight(g.font);
    return RECT{g.box.left + 1, top, g.box.right - 1, top + g.rowHeight + (LinesOf(g, row) - 1) * LineHeight(g.font)};
}

RECT OverlayMarkBox(const OverlayGeometry& g, int row)
{
    const RECT band = OverlayRowBox(g, row);
    const int top = band.top + (g.rowHeight - g.markSize) / 2;
    const int left = band.left + g.padding;
    return RECT{left, top, left + g.markSize, top + g.markSize};
}

MSG RunOverlay(CWnd& owner, const std::vector<OverlayRow>& rows, double minimumPx)
{
    if (rows.empty()) {
        return MSG{};
    }
    RECT client;
    owner.GetClientRect(&client);
    const OverlayGeometry geometry = LayOutOverlay(client, rows, minimumPx);
    const MSG msg = RunPanel(
        owner, geometry.box, [&](Surface& s) { Draw(s, geometry, rows); },
        [](const MSG& m) {
            return Yields(m.message) ? PanelStep::kYield : Closes(m.message) ? PanelStep::kClose : PanelStep::kKeep;
        });
    // A mouse press closed the overlay while its button was still down, so the owner is told to
    // ignore the release that follows. Keys and touch contacts are left out.
    if (Closes(msg.message) && msg.message != WM_KEYDOWN && msg.message != WM_CONTACTDOWN) {
        owner.IgnoreNextRelease();
    }
    return msg;
}

}  // namespace platform
