// Stroke tracking: each stroke is drawn straight onto the screen as it happens,
// a yellow mark where it begins, a white trace while it moves, a red mark where
// it ends, with a readout of the coordinates. A stroke that begins and ends in
// the quit box ends the program; one in the clear zone clears the drawing.
#include "drawing/PatternGeometry.h"
#include "window/Colours.h"
#include "window/Resource.h"
#include "window/StrokeRules.h"
#include "window/TouchTestDlg.h"

namespace {

using drawing::Add32;
using drawing::Sub32;
using window::kDarkGreen;
using window::kRed;
using window::kWhite;
using window::kYellow;

constexpr int kCrossArm = 5;    // pixels from the centre to either end of a line
constexpr int kTraceWidth = 2;  // pixels, of the crosses and the traces between points

// The readout's labels, and every character a readout text holds: theirs, the
// digits, the sign and the padding.
constexpr const char* kReadoutX = "X = ";
constexpr const char* kReadoutY = "Y = ";
constexpr const char* kReadoutAlphabet = "0123456789-= XY";

// White on the pattern's dark green, in the context's own font.
void SelectReadoutColours(CDC& dc)
{
    dc.SetBkColor(kDarkGreen);
    dc.SetTextColor(kWhite);
}

// A cross of two 2-pixel lines, one across and one down, centred on the point.
void Cross(CDC& dc, CPoint p, COLORREF colour)
{
    CPen pen(PS_SOLID, kTraceWidth, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(Sub32(p.x, kCrossArm), p.y);
    dc.LineTo(Add32(p.x, kCrossArm), p.y);
    dc.MoveTo(p.x, Sub32(p.y, kCrossArm));
    dc.LineTo(p.x, Add32(p.y, kCrossArm));
}

// A 2 x 2 dot whose bottom-right pixel is the point.
void Dot(CDC& dc, CPoint p, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, colour);
    dc.SelectObject(&pen);
    dc.Rectangle(Sub32(p.x, 1), Sub32(p.y, 1), Add32(p.x, 1), Add32(p.y, 1));
}

void Segment(CDC& dc, CPoint from, CPoint to, COLORREF colour)
{
    CPen pen(PS_SOLID, kTraceWidth, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(from);
    dc.LineTo(to);
}

}  // namespace

void CTouchTestDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Only a press of the left button alone, with neither Shift nor Ctrl, begins a stroke.
    if (nFlags == MK_LBUTTON) {
        CClientDC dc(this);
        m_ptLast = point;
        if (m_nMode == MODE_POINT) {
            Dot(dc, point, kYellow);
        } else {
            Cross(dc, point, kYellow);
        }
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
        if (m_nMode == MODE_POINT) {
            Dot(dc, point, kWhite);
        } else {
            Segment(dc, m_ptLast, point, kWhite);
        }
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
            if (m_nMode == MODE_POINT) {
                Dot(dc, point, kRed);
            } else {
                Segment(dc, m_ptLast, point, kWhite);
                Cross(dc, point, kRed);
            }
        }
        m_ptUp = point;
        // During a check the quit box and the clear zone are the check's (TouchTestDlgCheck.cpp).
        if (!m_check && window::InQuitBox(m_ptDown, m_nAreaWidth, m_nAreaHeight) &&
            window::InQuitBox(m_ptUp, m_nAreaWidth, m_nAreaHeight)) {
            DestroyWindow();
        }
        if (!m_check && window::InClearZone(m_ptDown, m_nAreaWidth, m_nAreaHeight) &&
            window::InClearZone(m_ptUp, m_nAreaWidth, m_nAreaHeight)) {
            InvalidateRgn(nullptr, TRUE);
            m_bDrawn = 0;
            m_bTracking = 0;
        }
    }
    m_bTracking = 0;
    Default();
}

void CTouchTestDlg::OnLButtonDblClk(UINT, CPoint point)
{
    {
        CClientDC dc(this);
        Cross(dc, point, kRed);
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
    SelectReadoutColours(dc);
    const CPoint xAt = window::ReadoutXPosition(m_nAreaWidth, m_nAreaHeight);
    const CPoint yAt = window::ReadoutYPosition(m_nAreaWidth, m_nAreaHeight);
    dc.TextOut(xAt.x, xAt.y, window::FormatReadout(kReadoutX, point.x).data(), window::kReadoutLength);
    dc.TextOut(yAt.x, yAt.y, window::FormatReadout(kReadoutY, point.y).data(), window::kReadoutLength);
}

// Drawn twice at every move, the readout is named to the text layer before the
// first frame, which then keeps its characters ready.
void CTouchTestDlg::PrepareReadout()
{
    CClientDC dc(this);
    SelectReadoutColours(dc);
    dc.SetFrequentText(kReadoutAlphabet);
}
