// Stroke tracking: each stroke is drawn straight onto the screen as it happens,
// a yellow mark where it begins, a white trace while it moves, a red mark where
// it ends, with a readout of the coordinates. A stroke that begins and ends in
// the quit box ends the program; one in the clear zone clears the drawing.
#include "pattern/PatternGeometry.h"
#include "window/Colours.h"
#include "window/Marks.h"
#include "window/ResourceIds.h"
#include "window/StrokeRules.h"
#include "window/TouchTestDlg.h"

namespace {

using window::kDarkGreen;
using window::kWhite;

// The readout's labels, and every character a readout text holds: theirs, the
// digits, the sign and the padding, and those of the contact count's line.
constexpr const char* kReadoutX = "X = ";
constexpr const char* kReadoutY = "Y = ";
constexpr const char* kReadoutAlphabet = "0123456789-= XYContacs:()m,uk";

// White on the pattern's dark green, in the context's own font.
void SelectReadoutColours(CDC& dc)
{
    dc.SetBkColor(kDarkGreen);
    dc.SetTextColor(kWhite);
}

}  // namespace

void CTouchTestDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Only a press of the left button alone, with neither Shift nor Ctrl, begins a stroke.
    if (nFlags == MK_LBUTTON) {
        CClientDC dc(this);
        m_ptLast = point;
        window::DrawStartMark(dc, point, m_nMode);
        m_ptDown = m_ptLast;
        m_bTracking = 1;
        m_bDrawn = 1;
    }
    Default();
}

void CTouchTestDlg::OnMouseMove(UINT, CPoint point)
{
    if (m_bTracking == 1) {
        CClientDC dc(this);
        window::DrawTraceMark(dc, m_ptLast, point, m_nMode, kWhite);
        m_ptLast = point;
        DrawReadout(dc, point);
        m_bDrawn = 1;
    }
    Default();
}

void CTouchTestDlg::OnLButtonUp(UINT, CPoint point)
{
    if (m_bTracking == 1) {
        {
            CClientDC dc(this);
            window::DrawEndMark(dc, m_ptLast, point, m_nMode, kWhite);
        }
        m_ptUp = point;
        // During a check or a calibration the quit box and the clear zone are theirs (window/CheckFeed, CalibrateFeed).
        if (!Guided() && window::InQuitBox(m_ptDown, m_nAreaWidth, m_nAreaHeight) &&
            window::InQuitBox(m_ptUp, m_nAreaWidth, m_nAreaHeight)) {
            DestroyWindow();
        }
        if (!Guided() && window::InClearZone(m_ptDown, m_nAreaWidth, m_nAreaHeight) &&
            window::InClearZone(m_ptUp, m_nAreaWidth, m_nAreaHeight)) {
            Clear();
        }
    }
    m_bTracking = 0;
    Default();
}

void CTouchTestDlg::OnLButtonDblClk(UINT, CPoint point)
{
    {
        CClientDC dc(this);
        window::DrawDoubleClickMark(dc, point);
    }
    m_bTracking = 0;
    Default();
}

// A touch held still became a request for the menu: the stroke it began ends
// here, without an end mark, and cannot reach the quit box or the clear zone.
void CTouchTestDlg::OnCancelMode()
{
    m_bTracking = 0;
    Default();
}

void CTouchTestDlg::DrawReadout(CDC& dc, CPoint point)
{
    m_readoutAt = point;
    DrawReadoutLine(dc, window::ReadoutXPosition(m_nAreaWidth, m_nAreaHeight),
                    window::FormatReadout(kReadoutX, point.x));
    DrawReadoutLine(dc, window::ReadoutYPosition(m_nAreaWidth, m_nAreaHeight),
                    window::FormatReadout(kReadoutY, point.y));
}

// The first characters of a readout text, opaque: its trailing spaces wipe what
// a longer earlier text left.
void CTouchTestDlg::DrawReadoutLine(CDC& dc, CPoint at, const window::ReadoutText& text, int length)
{
    SelectReadoutColours(dc);
    dc.TextOut(at.x, at.y, text.data(), length);
}

// Drawn twice at every move, the readout is named to the text layer before the
// first frame, which then keeps its characters ready.
void CTouchTestDlg::PrepareReadout()
{
    CClientDC dc(this);
    SelectReadoutColours(dc);
    dc.SetFrequentText(kReadoutAlphabet);
}
