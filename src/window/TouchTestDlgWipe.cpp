// The wipe step in the window: its live tint, a cell filled the moment the
// wipe first touches it, on the screen as it stands (the next repaint draws
// every cell touched under the check's texts); and its faults on the verdict screen.
#include "window/Colours.h"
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

// On the verdict screen, where a failed wipe left cells untouched (each kept
// one outlined in red) and where the panel broke its traces (a red cross at
// each kept break and gap), so that the technician sees the places as well as
// reads their count, in any language.
void CTouchTestDlg::DrawWipeFaults(CDC& dc)
{
    constexpr int kArm = 10;
    const check::Check& chk = m_check->GetCheck();
    CPen pen(PS_SOLID, 2, window::kRed);
    dc.SelectObject(&pen);
    for (std::size_t i = 0; i < chk.Steps().size(); ++i) {
        const check::StepOutcome& outcome = chk.Outcomes()[i];
        if (chk.Steps()[i].kind != check::StepKind::Wipe || outcome.verdict != check::StepVerdict::Fail) {
            continue;
        }
        for (const check::Cell& cell : outcome.untouched) {
            const RECT r = window::WipeTint::CellRect(chk, cell);
            dc.MoveTo(r.left + 1, r.top + 1);
            dc.LineTo(r.right - 2, r.top + 1);
            dc.LineTo(r.right - 2, r.bottom - 2);
            dc.LineTo(r.left + 1, r.bottom - 2);
            dc.LineTo(r.left + 1, r.top + 1);
        }
        for (const auto* spots : {&outcome.breaks, &outcome.gaps}) {
            for (const health::Spot& spot : *spots) {
                const int x = static_cast<int>(spot.xPx), y = static_cast<int>(spot.yPx);
                dc.MoveTo(x - kArm, y - kArm);
                dc.LineTo(x + kArm, y + kArm);
                dc.MoveTo(x - kArm, y + kArm);
                dc.LineTo(x + kArm, y - kArm);
            }
        }
    }
}
