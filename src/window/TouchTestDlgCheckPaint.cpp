// What the guided check draws over the pattern: the line due highlighted, or
// a ring round the crossing due, and the instruction in the middle of the
// screen; and, at the end, the verdict screen. All of it is painted with the
// pattern, so a new step or a new instruction is a repaint.
#include <cmath>
#include <numbers>

#include "check/Verdict.h"
#include "window/Colours.h"
#include "window/TouchTestDlg.h"

namespace {

constexpr COLORREF kHighlight = RGB(0, 230, 255);  // cyan: neither the pattern's colours nor a trace's
constexpr COLORREF kInstructionBack = RGB(0, 0, 0);
constexpr COLORREF kVerdictBack = RGB(16, 16, 16);
constexpr COLORREF kPassColour = RGB(40, 210, 70);
constexpr COLORREF kFailColour = RGB(240, 50, 40);
constexpr int kRingSegments = 72;

// Text sizes, pixels: the instruction, the lines under it, the verdict's word
// (a sixth of the screen's height) and the lines under that.
constexpr double kInstructionPx = 22;
constexpr double kNotePx = 16;
constexpr double kVerdictLinePx = 20;

CFont Font(double pixels, bool bold = true)
{
    CFont font;
    font.CreateFromSpec(platform::FontSpec{"Sans", pixels, bold});
    return font;
}

void Centred(CDC& dc, int x, int y, const std::string& text, double pixels, COLORREF colour, COLORREF back)
{
    const CFont font = Font(pixels);
    dc.SelectObject(&font);
    dc.SetTextColor(colour);
    dc.SetBkColor(back);
    dc.SetTextAlign(TA_CENTER);
    dc.TextOut(x, y, text);
}

// A line of the operator's own text (the id), made smaller until it fits in
// 90 % of the width, so that a long one stays on the screen.
void FittedLine(CDC& dc, int x, int y, const std::string& text, int areaWidth)
{
    double pixels = kVerdictLinePx;
    const int widthPx = platform::MeasureText(text, platform::FontSpec{"Sans", pixels, true});
    if (widthPx > areaWidth * 0.9) {
        pixels = std::max(4.0, pixels * areaWidth * 0.9 / widthPx);
    }
    Centred(dc, x, y, text, pixels, window::kWhite, kVerdictBack);
}

void Ring(CDC& dc, measure::Crossing at, double radiusX, double radiusY)
{
    CPen pen(PS_SOLID, 2, kHighlight);
    dc.SelectObject(&pen);
    for (int i = 0; i <= kRingSegments; ++i) {
        const double angle = 2 * std::numbers::pi * i / kRingSegments;
        const int x = at.x + static_cast<int>(std::lround(radiusX * std::cos(angle)));
        const int y = at.y + static_cast<int>(std::lround(radiusY * std::sin(angle)));
        if (i == 0) {
            dc.MoveTo(x, y);
        } else {
            dc.LineTo(x, y);
        }
    }
}

// Three pixels wide over the white line: two 2-pixel lines, at it and one past it.
void Highlight(CDC& dc, const pattern::ReferenceLine& line, int width, int height)
{
    CPen pen(PS_SOLID, 2, kHighlight);
    dc.SelectObject(&pen);
    for (const int at : {line.position, line.position + 1}) {
        if (line.axis == pattern::Axis::Vertical) {
            dc.MoveTo(at, 0);
            dc.LineTo(at, height - 1);
        } else {
            dc.MoveTo(0, at);
            dc.LineTo(width - 1, at);
        }
    }
}

}  // namespace

void CTouchTestDlg::DrawCheck(CDC& dc)
{
    const check::Check& chk = m_check->GetCheck();
    if (chk.Current() >= chk.Steps().size()) {
        return;
    }
    const check::Step& step = chk.Steps()[chk.Current()];
    const measure::Screen& screen = chk.GetScreen();
    const auto lines = pattern::ReferenceLines(m_nAreaWidth, m_nAreaHeight, m_nTolerance);
    DrawKeptTrace(dc);
    DrawGhosts(dc);
    if (step.kind == check::StepKind::Line) {
        Highlight(dc, lines[static_cast<std::size_t>(step.lineIndex)], m_nAreaWidth, m_nAreaHeight);
    } else if (step.kind == check::StepKind::Tap || step.kind == check::StepKind::Hold) {
        Ring(dc, step.target, check::kTargetReachMm / screen.size.MmPerPixelX(),
             check::kTargetReachMm / screen.size.MmPerPixelY());
    }
    // Between the 27.5 % and the 50 % lines, off the crossings the taps and the hold aim at.
    const int x = m_nAreaWidth / 2;
    int y = (lines[6].position + lines[7].position) / 2 - static_cast<int>(kInstructionPx);
    const std::string instruction =
        m_check->MouseRefused() ? m_checkTexts.Get(check::TextId::MouseRefused) : m_checkTexts.Instruction(chk);
    Centred(dc, x, y, instruction, kInstructionPx, window::kWhite, kInstructionBack);
    y += static_cast<int>(kInstructionPx * 1.6);
    const std::string feedback = m_checkTexts.Feedback(chk, m_session);
    if (!feedback.empty()) {
        Centred(dc, x, y, feedback, kNotePx, window::kYellow, kInstructionBack);
    }
    y += static_cast<int>(kNotePx * 1.6);
    Centred(dc, x, y, m_checkTexts.Get(check::TextId::Keys), kNotePx, window::kWhite, kInstructionBack);
}

void CTouchTestDlg::DrawVerdict(CDC& dc)
{
    const check::Check& chk = m_check->GetCheck();
    RECT client;
    GetClientRect(&client);
    CBrush back(kVerdictBack);
    dc.FillRect(&client, &back);
    const bool pass = chk.GetState() == check::State::Passed;
    const int x = m_nAreaWidth / 2;
    const std::string word = m_checkTexts.Get(pass ? check::TextId::Pass : check::TextId::Fail);
    double wordPx = std::max(24.0, m_nAreaHeight / 6.0);
    // A long word (some languages need two) is made smaller until it fits in 90 % of the width.
    const int widthPx = platform::MeasureText(word, platform::FontSpec{"Sans", wordPx, true});
    if (widthPx > m_nAreaWidth * 0.9) {
        wordPx = std::max(12.0, wordPx * m_nAreaWidth * 0.9 / widthPx);
    }
    int y = m_nAreaHeight / 10;
    Centred(dc, x, y, word, wordPx, pass ? kPassColour : kFailColour, kVerdictBack);
    y += static_cast<int>(wordPx * 1.5);
    const int lineHeight = static_cast<int>(kVerdictLinePx * 1.5);
    if (!m_strCheckId.empty()) {
        FittedLine(dc, x, y, m_strCheckId, m_nAreaWidth);
        y += lineHeight;
    }
    if (!chk.GetScreen().size.Known()) {
        Centred(dc, x, y, m_checkTexts.Get(check::TextId::SizeUnknown), kVerdictLinePx, window::kYellow, kVerdictBack);
        y += lineHeight;
    }
    const int last = m_nAreaHeight - 3 * lineHeight;
    for (const check::FailedFigure& figure : check::FailedFigures(chk, m_session)) {
        if (y > last) {
            break;
        }
        Centred(dc, x, y, m_checkTexts.FigureLine(chk, figure), kVerdictLinePx, window::kWhite, kVerdictBack);
        y += lineHeight;
    }
    Centred(dc, x, m_nAreaHeight - 2 * lineHeight, m_checkTexts.Get(check::TextId::Finish), kVerdictLinePx,
            window::kWhite, kVerdictBack);
}
