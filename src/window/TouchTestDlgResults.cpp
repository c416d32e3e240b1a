// The measurements on screen, on demand: the results overlay (R, or Results
// in the menu) and a label at the end of each finished stroke while labels are
// on (M, or Measure in the menu). Both start off, so the screen shows exactly
// the pattern and the strokes until asked.
#include <algorithm>

#include "platform/Overlay.h"
#include "platform/Text.h"
#include "window/HealthRows.h"
#include "window/ResultRows.h"
#include "window/TouchTestDlg.h"

namespace {

constexpr std::uint32_t kLabelFace = 0x000000;  // black, which the pattern never shows
constexpr int kLabelPadding = 2;                // pixels around the label's text

std::uint32_t LabelColour(measure::Verdict verdict)
{
    switch (verdict) {
    case measure::Verdict::Pass: return platform::kOverlayPass;
    case measure::Verdict::Fail: return platform::kOverlayFail;
    case measure::Verdict::None: break;
    }
    return platform::kOverlayText;
}

// The smallest the measurements' text is fitted down to on this screen.
double MinimumTextPixels(const measure::Session& session)
{
    const measure::PhysicalSize& size = session.GetScreen().size;
    return platform::LegibleMinimum(size.Known() ? 1 / size.MmPerPixelY() : 0);
}

}  // namespace

void CTouchTestDlg::ShowResults()
{
    m_overlayTouch.Closed(platform::RunOverlay(
        *this, window::WithHealthRows(window::ResultRows(m_session), m_health, m_session.GetLimits()),
        MinimumTextPixels(m_session)));
}

void CTouchTestDlg::ToggleLabels()
{
    m_bLabels = !m_bLabels;
}

void CTouchTestDlg::LabelStroke(const measure::StrokeRecord& stroke)
{
    platform::Surface* surface = DrawingSurface();
    if (!surface || stroke.samples.empty()) {
        return;
    }
    platform::TextStyle style;
    style.font = platform::WindowFont();
    style.font.bold = false;
    style.textColour = LabelColour(stroke.figures.verdict);
    style.backgroundColour = kLabelFace;
    const std::string text = window::StrokeLabel(stroke);
    // No wider than the area: a longer label is fitted to its one line.
    const int width = std::min(platform::MeasureText(text, style.font) + 2 * kLabelPadding, m_nAreaWidth);
    const int height = platform::LineHeight(style.font) + 2 * kLabelPadding;
    const measure::Sample& last = stroke.samples.back();
    const CPoint end(static_cast<int>(last.x), static_cast<int>(last.y));
    const CPoint at = window::LabelPlace(end, width, height, m_nAreaWidth, m_nAreaHeight);
    const RECT box{at.x, at.y, at.x + width, at.y + height};
    {
        CClientDC dc(this);
        CBrush face(kLabelFace);
        dc.FillRect(&box, &face);
    }
    style.opaque = false;
    const RECT inside{box.left + kLabelPadding, box.top + kLabelPadding, box.right - kLabelPadding,
                      box.bottom - kLabelPadding};
    platform::DrawTextFitted(*surface, box, inside, text, style, MinimumTextPixels(m_session));
}
