// Options and clearing: the context menu switches the tolerance and the drawing
// mode, clears, shows the results and switches the strokes' labels; the C key
// clears, R shows the results, M switches the labels, G shows or hides the
// coverage view; Escape clears a drawing,
// and ends the program when nothing is drawn. Clearing keeps every measurement.
#include "platform/Menu.h"
#include "window/ResourceIds.h"
#include "window/TouchTestDlg.h"

void CTouchTestDlg::OnContextMenu(CWnd*, CPoint pos)
{
    CMenu menu;
    menu.LoadMenu(IDR_CONTEXTMENU);
    if (CMenu* popup = menu.GetSubMenu(0)) {
        popup->TrackPopupMenu(TPM_LEFTALIGN, pos.x, pos.y, this, nullptr);
    }
    menu.DestroyMenu();
}

void CTouchTestDlg::OnCommand(UINT id)
{
    switch (id) {
    case ID_TOLERANCE_HALF:
        m_nTolerance = kToleranceHalf;
        m_session.SetScreen(MeasuringScreen());
        InvalidateRgn(nullptr, TRUE);
        break;
    case ID_TOLERANCE_ONE:
        m_nTolerance = kToleranceOne;
        m_session.SetScreen(MeasuringScreen());
        InvalidateRgn(nullptr, TRUE);
        break;
    case ID_MODE_POINT: m_nMode = MODE_POINT; break;
    case ID_MODE_LINE: m_nMode = MODE_LINE; break;
    case ID_CLEAR: Clear(); break;
    case ID_RESULTS: ShowResults(); break;
    case ID_MEASURE: ToggleLabels(); break;
    case ID_COVERAGE: ToggleCoverage(); break;
    default: break;
    }
}

void CTouchTestDlg::OnKeyDown(UINT nChar, UINT, UINT)
{
    // C, with or without Shift (a letter's key code is its capital), and the
    // code keys arrive with while an input method has them.
    if (nChar == 'C' || nChar == VK_PROCESSKEY) {
        Clear();
    } else if (nChar == 'R') {
        ShowResults();
    } else if (nChar == 'M') {
        ToggleLabels();
    } else if (nChar == 'G') {
        ToggleCoverage();
    }
    Default();
}

BOOL CTouchTestDlg::PreTranslateMessage(MSG* pMsg)
{
    // Escape first clears a drawing; only with nothing drawn does it reach the
    // dialog, which it ends.
    if (m_check && pMsg->message == WM_KEYDOWN) {
        FollowCheck(m_check->Key(pMsg->wParam));
        return TRUE;
    }
    if (m_calibration && pMsg->message == WM_KEYDOWN) {
        FollowCalibration(m_calibration->Key(pMsg->wParam));
        return TRUE;
    }
    if (m_bCoverage && pMsg->message == WM_KEYDOWN) {
        CoverageTakes(*pMsg);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_bDrawn == 1) {
        Clear();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// Everything drawn goes: the whole window is repainted bare, and the primary's
// stroke ends. The other contacts' strokes carry on from where they are.
void CTouchTestDlg::Clear()
{
    m_bDrawn = 0;
    m_bTracking = 0;
    m_contacts.Cleared();
    InvalidateRgn(nullptr, TRUE);
}
