// What the guided check draws over the pattern: the line due highlighted, or
// a ring round the crossing due, and the instruction in the middle of the
// screen; and, at the end, the verdict screen. All of it is painted with the
// pattern, so a new step or a new instruction is a repaint.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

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

// Pixels kept clear between a text and the screen's left and right edges.
constexpr int kEdgeMargin = 8;

CFont Font(double pixels, bool bold = true)
{
    CFont font;
    font.CreateFromSpec(platform::FontSpec{"Sans", pixels, bold});
    return font;
}

// A text of the check and its verdict screen, centred across the screen in at
// most `lines` lines of its size, fitted (platform::FitText) down to the
// legible minimum of the screen.
struct Paragraph {
    std::string text;
    double pixels;
    COLORREF colour;
    int lines = 2;
};

// The paragraph's box from `top`, not past `bottom`.
RECT Column(const Paragraph& p, int width, int top, int bottom)
{
    const int height = p.lines * platform::LineHeight(platform::FontSpec{"Sans", p.pixels, true});
    return RECT{kEdgeMargin, top, width - kEdgeMargin, std::min(top + height, bottom)};
}

// Lays the paragraph out in `column`, drawing it when `draw`, and returns how
// much taller than one line of its size it came out, pixels.
int Lay(CDC& dc, const Paragraph& p, const RECT& column, COLORREF back, double minimumPx, bool draw = true)
{
    const CFont font = Font(p.pixels);
    dc.SelectObject(&font);
    dc.SetTextColor(p.colour);
    dc.SetBkColor(back);
    dc.SetTextAlign(TA_CENTER);
    const platform::FittedText fitted =
        draw ? dc.DrawTextFitted(column, p.text, minimumPx) : dc.FitText(column, p.text, minimumPx);
    const int oneLine = platform::LineHeight(platform::FontSpec{"Sans", p.pixels, true});
    return std::max(0, fitted.box.bottom - fitted.box.top - oneLine);
}

// The instruction and the lines under it, each `pixels * 1.6` below the one
// before when each takes one line; a text wrapped over more lines moves those
// under it down, and the whole block up by half as much, so it stays centred.
void DrawParagraphs(CDC& dc, const Paragraph (&texts)[3], int top, int width, int height, double minimumPx)
{
    const int bottom = height - kEdgeMargin;
    int extra = 0, y = top;
    for (const Paragraph& p : texts) {
        if (!p.text.empty()) {
            extra += Lay(dc, p, Column(p, width, y, bottom), kInstructionBack, minimumPx, false);
        }
        y += static_cast<int>(p.pixels * 1.6);
    }
    y = std::max(kEdgeMargin, top - extra / 2);
    for (const Paragraph& p : texts) {
        if (!p.text.empty()) {
            y += Lay(dc, p, Column(p, width, y, bottom), kInstructionBack, minimumPx);
        }
        y += static_cast<int>(p.pixels * 1.6);
    }
}

// The verdict's word: a sixth of the screen's height, and a long one (some
// languages need two words) smaller until it fits in 90 % of the width.
double WordPixels(const std::string& word, int width, int height)
{
    const double pixels = std::max(24.0, height / 6.0);
    const int widthPx = platform::MeasureText(word, platform::FontSpec{"Sans", pixels, true});
    return widthPx > width * 0.9 ? std::max(12.0, pixels * width * 0.9 / widthPx) : pixels;
}

// The operator's own text (the id), made smaller until it fits in 90 % of the
// width, to the legible minimum; past that it wraps.
double IdPixels(const std::string& id, int width)
{
    const int widthPx = platform::MeasureText(id, platform::FontSpec{"Sans", kVerdictLinePx, true});
    return widthPx > width * 0.9 ? std::max(platform::kLegiblePixels, kVerdictLinePx * width * 0.9 / widthPx)
                                 : kVerdictLinePx;
}

double LegibleMinimum(const measure::PhysicalSize& size)
{
    return platform::LegibleMinimum(size.Known() ? 1 / size.MmPerPixelY() : 0);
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
    m_wipeTint.DrawAll(dc, chk);
    DrawKeptTrace(dc);
    DrawGhosts(dc);
    if (step.kind == check::StepKind::Line) {
        Highlight(dc, lines[static_cast<std::size_t>(step.lineIndex)], m_nAreaWidth, m_nAreaHeight);
    } else if (step.kind == check::StepKind::Tap || step.kind == check::StepKind::Hold) {
        Ring(dc, step.target, check::kTargetReachMm / screen.size.MmPerPixelX(),
             check::kTargetReachMm / screen.size.MmPerPixelY());
    }
    // Between the 27.5 % and the 50 % lines, off the crossings the taps and the hold aim at.
    const std::string instruction =
        m_check->MouseRefused() ? m_checkTexts.Get(check::TextId::MouseRefused) : m_checkTexts.Instruction(chk);
    const Paragraph texts[] = {{instruction, kInstructionPx, window::kWhite, 3},
                               {m_checkTexts.Feedback(chk, m_session), kNotePx, window::kYellow},
                               {m_checkTexts.Get(check::TextId::Keys), kNotePx, window::kWhite}};
    DrawParagraphs(dc, texts, (lines[6].position + lines[7].position) / 2 - static_cast<int>(kInstructionPx),
                   m_nAreaWidth, m_nAreaHeight, LegibleMinimum(screen.size));
}

void CTouchTestDlg::DrawVerdict(CDC& dc)
{
    const check::Check& chk = m_check->GetCheck();
    RECT client;
    GetClientRect(&client);
    CBrush back(kVerdictBack);
    dc.FillRect(&client, &back);
    DrawWipeFaults(dc);
    const bool pass = chk.GetState() == check::State::Passed;
    const double minimumPx = LegibleMinimum(chk.GetScreen().size);
    const std::string word = m_checkTexts.Get(pass ? check::TextId::Pass : check::TextId::Fail);
    const Paragraph verdict{word, WordPixels(word, m_nAreaWidth, m_nAreaHeight), pass ? kPassColour : kFailColour};
    int y = m_nAreaHeight / 10;
    y += Lay(dc, verdict, Column(verdict, m_nAreaWidth, y, m_nAreaHeight), kVerdictBack, minimumPx);
    y += static_cast<int>(verdict.pixels * 1.5);
    const int lineHeight = static_cast<int>(kVerdictLinePx * 1.5);
    const int last = m_nAreaHeight - 3 * lineHeight;
    const int finishTop = m_nAreaHeight - 2 * lineHeight;
    std::vector<Paragraph> lines;
    if (!m_strCheckId.empty()) {
        lines.push_back({m_strCheckId, IdPixels(m_strCheckId, m_nAreaWidth), window::kWhite});
    }
    if (!chk.GetScreen().size.Known()) {
        lines.push_back({m_checkTexts.Get(check::TextId::SizeUnknown), kVerdictLinePx, window::kYellow});
    }
    for (const check::FailedFigure& figure : check::FailedFigures(chk, m_session)) {
        lines.push_back({m_checkTexts.FigureLine(chk, figure), kVerdictLinePx, window::kWhite});
    }
    for (const Paragraph& line : lines) {
        if (y > last) {
            break;
        }
        y += Lay(dc, line, Column(line, m_nAreaWidth, y, finishTop), kVerdictBack, minimumPx) + lineHeight;
    }
    const Paragraph finish{m_checkTexts.Get(check::TextId::Finish), kVerdictLinePx, window::kWhite};
    Lay(dc, finish, Column(finish, m_nAreaWidth, finishTop, m_nAreaHeight - kEdgeMargin / 2), kVerdictBack,
        minimumPx);
}
