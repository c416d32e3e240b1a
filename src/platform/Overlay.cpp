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
        const int textTop = row.top + (g.rowHeight - LineHeight(g.font)) / 2;
        DrawText(s, inside, mark.right + g.padding, textTop, rows[static_cast<std::size_t>(i)].text, style);
    }
}

bool Closes(UINT message)
{
    return message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_CONTACTDOWN;
}

bool Yields(UINT message)
{
    return message == WM_CLOSE || message == WM_DISPLAYCHANGE || message == WM_SIZE;
}

}  // namespace

OverlayGeometry LayOutOverlay(const RECT& client, const std::vector<OverlayRow>& rows)
{
    OverlayGeometry g{};
    const int width = std::max(client.right - client.left, 1);
    const int height = std::max(client.bottom - client.top, 1);
    g.font = WindowFont();
    g.font.bold = false;
    g.font.pixelSize = std::max(13.0, height / 60.0);
    g.rowHeight = static_cast<int>(g.font.pixelSize * 1.6);
    g.padding = static_cast<int>(g.font.pixelSize * 0.6);
    g.markSize = static_cast<int>(g.font.pixelSize * 0.8);
    int textWidth = 0;
    for (const OverlayRow& row : rows) {
        textWidth = std::max(textWidth, MeasureText(row.text, g.font));
    }
    const int boxWidth = std::min(2 + 3 * g.padding + g.markSize + textWidth, width);
    const int boxHeight = std::min(2 + 2 * g.padding + g.rowHeight * static_cast<int>(rows.size()), height);
    const int left = client.left + (width - boxWidth) / 2;
    const int top = client.top + (height - boxHeight) / 2;
    g.box = RECT{left, top, left + boxWidth, top + boxHeight};
    return g;
}

RECT OverlayRowBox(const OverlayGeometry& g, int row)
{
    const int top = g.box.top + 1 + g.padding + row * g.rowHeight;
    return RECT{g.box.left + 1, top, g.box.right - 1, top + g.rowHeight};
}

RECT OverlayMarkBox(const OverlayGeometry& g, int row)
{
    const RECT band = OverlayRowBox(g, row);
    const int top = band.top + (g.rowHeight - g.markSize) / 2;
    const int left = band.left + g.padding;
    return RECT{left, top, left + g.markSize, top + g.markSize};
}

MSG RunOverlay(CWnd& owner, const std::vector<OverlayRow>& rows)
{
    if (rows.empty()) {
        return MSG{};
    }
    RECT client;
    owner.GetClientRect(&client);
    const OverlayGeometry geometry = LayOutOverlay(client, rows);
    const MSG msg = RunPanel(
        owner, geometry.box, [&](Surface& s) { Draw(s, geometry, rows); },
        [](const MSG& m) {
            return Yields(m.message) ? PanelStep::kYield : Closes(m.message) ? PanelStep::kClose : PanelStep::kKeep;
        });
    if (Closes(msg.message) && msg.message != WM_KEYDOWN && msg.message != WM_CONTACTDOWN) {
        owner.IgnoreNextRelease();
    }
    return msg;
}

}  // namespace platform
