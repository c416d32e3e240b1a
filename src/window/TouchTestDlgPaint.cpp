// The test window's painting: the test pattern, or the icon while minimised.
#include "drawing/IconPlacement.h"
#include "pattern/PatternGeometry.h"
#include "settings/LanguageSelection.h"
#include "window/Colours.h"
#include "window/TouchTestDlg.h"

namespace {

using window::kDarkGreen;
using window::kWhite;
using window::kYellow;

// Lines across the whole area: (0, y) to (W, y) and (x, 0) to (x, H).
void Horizontal(CDC* pDC, int y, int width)
{
    pDC->MoveTo(0, y);
    pDC->LineTo(width, y);
}

void Vertical(CDC* pDC, int x, int height)
{
    pDC->MoveTo(x, 0);
    pDC->LineTo(x, height);
}

}  // namespace

void CTouchTestDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
        RECT client;
        GetClientRect(&client);
        const CPoint at =
            drawing::MinimisedIconOrigin(client, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        dc.DrawIcon(at.x, at.y, m_hAppIcon);
        return;
    }

    CPaintDC dc(this);
    m_contacts.CountWiped();
    if (m_check && m_check->VerdictShown()) {
        DrawVerdict(dc);
        return;
    }
    if (m_calibration && m_calibration->VerdictShown()) {
        DrawCalibrationVerdict(dc);
        return;
    }
    DrawField(dc);
    if (m_bCoverage) {
        DrawCoverageView(dc);
        return;
    }
    RepaintKept();
    DrawStuckRings(dc);
    if (m_check) {
        DrawCheck(dc);
    }
    if (m_calibration) {
        DrawCalibration(dc);
    }
}

void CTouchTestDlg::DrawField(CDC& dc)
{
    CBrush background(kDarkGreen);
    RECT client;
    GetClientRect(&client);
    dc.SelectObject(&m_fontCaption);
    dc.FillRect(&client, &background);

    DrawPattern(&dc, m_nTolerance);

    const CString caption = GetQuitCaption();
    CBrush white(kWhite);
    dc.SelectObject(&white);
    const RECT box = pattern::QuitBox(m_nAreaWidth, m_nAreaHeight);
    dc.Rectangle(box.left, box.top, box.right, box.bottom);  // outlined in the yellow pen still selected

    dc.SetBkColor(kWhite);
    dc.SetTextAlign(dc.GetTextAlign() | TA_CENTER);
    const CPoint anchor = pattern::CaptionAnchor(m_nAreaWidth, m_nAreaHeight);
    dc.TextOut(anchor.x, anchor.y, caption);
}

// The ten white reference lines, then their twenty yellow band edges over
// them; the yellow pen is left selected for the quit box.
void CTouchTestDlg::DrawPattern(CDC* pDC, int nTolerance)
{
    const int W = m_nAreaWidth;
    const int H = m_nAreaHeight;
    const auto lines = pattern::ReferenceLines(W, H, nTolerance);
    auto draw = [&](pattern::Axis axis, int at) {
        if (axis == pattern::Axis::Vertical) {
            Vertical(pDC, at, H);
        } else {
            Horizontal(pDC, at, W);
        }
    };

    CPen white(PS_SOLID, 1, kWhite);
    pDC->SelectObject(&white);
    for (const pattern::ReferenceLine& line : lines) {
        draw(line.axis, line.position);
    }
    CPen yellow(PS_SOLID, 1, kYellow);
    pDC->SelectObject(&yellow);
    for (const pattern::ReferenceLine& line : lines) {
        draw(line.axis, line.bandLow);
        draw(line.axis, line.bandHigh);
    }
}

// Read afresh at every paint, so a changed caption shows at the next repaint.
CString CTouchTestDlg::GetQuitCaption()
{
    return settings::ReadQuitCaption(m_strLangFile);
}
