// What the calibration draws over the pattern: a ring round the target due
// (wherever the last tap landed, the target shown is the one the next tap is
// for) and the instruction; at the end, its verdict screen with the figures.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "window/Colours.h"
#include "window/TouchTestDlg.h"

namespace {

constexpr COLORREF kTarget = RGB(0, 230, 255);  // the check's highlight
constexpr COLORREF kTextBack = RGB(0, 0, 0);
constexpr COLORREF kVerdictBack = RGB(16, 16, 16);
constexpr COLORREF kPassColour = RGB(40, 210, 70);
constexpr COLORREF kFailColour = RGB(240, 50, 40);
constexpr double kRingMm = 5.0;  // the ring's radius
// Each segment spans 5 degrees, so the chords look like a smooth circle.
constexpr int kRingSegments = 72;
constexpr double kTextPx = 22;
constexpr double kWordPx = 64;
constexpr int kMargin = 8;

// One line of text, centred across the screen from `top`, fitted to its box.
int Line(CDC& dc, const std::string& text, int top, int width, double pixels, COLORREF colour, COLORREF back,
         double minimumPx)
{
    CFont font;
    font.CreateFromSpec(platform::FontSpec{"Sans", pixels, true});
    dc.SelectObject(&font);
    dc.SetTextColor(colour);
    dc.SetBkColor(back);
    dc.SetTextAlign(TA_CENTER);
    // The box is two lines tall, so a long translation can wrap or shrink, but not below
    // `minimumPx`.
    const int height = 2 * platform::LineHeight(platform::FontSpec{"Sans", pixels, true});
    const platform::FittedText fitted =
        dc.DrawTextFitted(RECT{kMargin, top, width - kMargin, top + height}, text, minimumPx);
    // The return value is how far the next text must move down: the height really used plus a gap
    // of 0.6 of the size, 13 pixels for 22-pixel text. Callers add it to their `y`, so a wrapped
    // text pushes the later ones down.
    return fitted.box.bottom - fitted.box.top + static_cast<int>(pixels * 0.6);
}

// The reciprocal turns millimetres per pixel into pixels per millimetre; 0 stands for a screen
// whose physical size is unknown.
double Minimum(const measure::PhysicalSize& size)
{
    return platform::LegibleMinimum(size.Known() ? 1 / size.MmPerPixelY() : 0);
}

}  // namespace

// Reads m_calibration unchecked, so it may run only after StartCalibration has filled it.
void CTouchTestDlg::DrawCalibration(CDC& dc)
{
    const calibrate::Calibration& calibration = m_calibration->GetCalibration();
    const std::optional<calibrate::Point> target = calibration.DueTarget();
    // With no target due there is no ring, and no instruction or key line either.
    if (!target) {
        return;
    }
    const measure::Screen& screen = calibration.GetScreen();
    CPen pen(PS_SOLID, 2, kTarget);
    dc.SelectObject(&pen);
    // The loop includes the last index, whose angle is the full turn, so the final line closes the
    // ring. Each axis has its own scale, which keeps the ring round on the glass when pixels
    // aren't square: at 0.25 mm per pixel the radius is 20 pixels.
    for (int i = 0; i <= kRingSegments; ++i) {
        const double angle = 2 * std::numbers::pi * i / kRingSegments;
        const int x = static_cast<int>(std::lround(target->x + kRingMm / screen.size.MmPerPixelX() * std::cos(angle)));
        const int y = static_cast<int>(std::lround(target->y + kRingMm / screen.size.MmPerPixelY() * std::sin(angle)));
        i == 0 ? dc.MoveTo(x, y) : dc.LineTo(x, y);
    }
    // At most one note shows; a refused mouse outranks an armed Escape, which outranks a touch
    // that was no tap.
    std::string note;
    if (m_calibration->MouseRefused()) {
        note = m_checkTexts.Get(check::TextId::MouseRefused);
    } else if (calibration.EscapeArmed()) {
        note = m_calibrateTexts.Get(calibrate::TextId::EscapeAgain);
    } else if (m_calibration->NotATap()) {
        note = m_checkTexts.Get(check::TextId::NotATap);
    }
    const auto lines = pattern::ReferenceLines(m_nAreaWidth, m_nAreaHeight, m_nTolerance);
    const double minimumPx = Minimum(screen.size);
    // The text starts 22 pixels above the midpoint of two neighbouring reference lines: positions
    // 300 and 540 give 398.
    int y = (lines[6].position + lines[7].position) / 2 - static_cast<int>(kTextPx);
    y += Line(dc, m_calibrateTexts.Instruction(calibration), y, m_nAreaWidth, kTextPx, window::kWhite, kTextBack,
              minimumPx);
    if (!note.empty()) {
        y += Line(dc, note, y, m_nAreaWidth, kTextPx * 0.75, window::kYellow, kTextBack, minimumPx);
    }
    Line(dc, m_checkTexts.Get(check::TextId::Keys), y, m_nAreaWidth, kTextPx * 0.75, window::kWhite, kTextBack,
         minimumPx);
}

void CTouchTestDlg::DrawCalibrationVerdict(CDC& dc)
{
    const calibrate::Calibration& calibration = m_calibration->GetCalibration();
    RECT client;
    GetClientRect(&client);
    CBrush back(kVerdictBack);
    dc.FillRect(&client, &back);
    // Every state but Passed gets the failing word and colour, Refused included.
    const bool pass = calibration.GetState() == calibrate::State::Passed;
    const double minimumPx = Minimum(calibration.GetScreen().size);
    int y = m_nAreaHeight / 10;
    y += Line(dc, m_checkTexts.Get(pass ? check::TextId::Pass : check::TextId::Fail), y, m_nAreaWidth, kWordPx,
              pass ? kPassColour : kFailColour, kVerdictBack, minimumPx);
    std::vector<std::string> lines;
    // A refused calibration shows its problem in place of the verdict's text.
    if (calibration.GetState() == calibrate::State::Refused) {
        lines.push_back(m_calibrateTexts.ProblemText(calibration));
    } else {
        lines.push_back(m_calibrateTexts.VerdictText(calibration));
    }
    if (const std::string turn = m_calibrateTexts.TurnText(calibration.GetPlausibility().turn); !turn.empty()) {
        lines.push_back(turn);
    }
    for (const std::string& line : lines) {
        y += Line(dc, line, y, m_nAreaWidth, kTextPx, window::kWhite, kVerdictBack, minimumPx);
    }
    // Anchored to the bottom edge, not to `y`: 66 pixels up, so at 1014 on a screen 1080 high,
    // however many lines stand above.
    Line(dc, m_checkTexts.Get(check::TextId::Finish), m_nAreaHeight - 3 * static_cast<int>(kTextPx), m_nAreaWidth,
         kTextPx, window::kWhite, kVerdictBack, minimumPx);
}
