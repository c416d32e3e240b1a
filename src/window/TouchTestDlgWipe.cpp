// The wipe step's live tint in the window: a cell is filled the moment the
// wipe first touches it, on the screen as it stands, and the next repaint
// draws every cell touched under the check's texts.
#include "window/TouchTestDlg.h"

void CTouchTestDlg::TintWipe(const MSG& msg)
{
    const std::optional<check::Cell> cell = m_wipeTint.Touch(msg, m_check->GetCheck());
    if (!cell || IsDestroyed()) {
        return;
    }
    CClientDC dc(this);
    const CBrush tint(window::kWipeTint);
    const RECT rect = window::WipeTint::CellRect(m_check->GetCheck(), *cell);
    dc.FillRect(&rect, &tint);
}
