// Reads and sets the test window's state from tests.
#pragma once

#include "window/TouchTestDlg.h"

// Borrows a window that must outlive it; through the accessors that return a non-const reference a
// test assigns the window's own member directly, with no message sent or repaint asked for.
struct TouchTestDlgProbe {
    CTouchTestDlg& dlg;
    int& Tolerance() { return dlg.m_nTolerance; }
    int& Tracking() { return dlg.m_bTracking; }
    int& Drawn() { return dlg.m_bDrawn; }
    BYTE& Mode() { return dlg.m_nMode; }
    bool& Labels() { return dlg.m_bLabels; }
    // Returned by value, so a test can read this flag here but not set it.
    bool CoverageShown() const { return dlg.m_bCoverage; }
    measure::Session& Session() { return dlg.m_session; }
    const window::ContactStrokes& Contacts() const { return dlg.m_contacts; }
    int AreaWidth() const { return dlg.m_nAreaWidth; }
    int AreaHeight() const { return dlg.m_nAreaHeight; }
};
