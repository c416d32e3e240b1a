// The guided check in the window: its start, and what the window does on the
// check's reply to a message or a key (window/CheckFeed holds the handling),
// and what the verdict's being known sets off.
#include <utility>

#include "platform/Input.h"
#include "settings/LanguageSelection.h"
#include "settings/ProfileReader.h"
#include "window/Colours.h"
#include "window/Marks.h"
#include "window/TouchTestDlg.h"

void CTouchTestDlg::StartCheck()
{
    if (!m_checkConfig) {
        return;
    }
    LoadCheckTexts();
    check::Check chk(MeasuringScreen(), m_measuring.GetLimits(), *m_checkConfig, platform::MillisecondsSinceStart());
    for (const window::ContactStroke& contact : m_contacts) {
        chk.AlreadyDown(measure::ContactKey{contact.device, contact.id});
    }
    m_check.emplace(std::move(chk), m_session.StrokesMeasured(), m_verdictSeconds * 1000);
    // A finger held still is a step of the check, not a request for the menu.
    SetPressAndHold(false);
    if (const std::optional<double> due = m_check->GetCheck().DueMs()) {
        SetWakeUp(due);
    }
}

void CTouchTestDlg::LoadCheckTexts()
{
    CProfileReader reader(m_strLangFile);
    m_checkTexts = check::CheckTexts([&reader](const char* key, const char* english) {
        return reader.ReadString(settings::kApplicationSection, key, english);
    });
}

void CTouchTestDlg::SetVerdictEnd(std::function<void()> onVerdict, double seconds)
{
    m_onVerdict = std::move(onVerdict);
    m_verdictSeconds = seconds;
}

// In the reply's order: a repaint after the window ended does nothing.
bool CTouchTestDlg::FollowCheck(const window::CheckFeed::Reply& reply)
{
    if (reply.verdict) {
        // Whoever waits on the results has them before the verdict screen shows;
        // the check's own wake-up gives way to the verdict screen's, or to none,
        // so that an idle verdict screen sleeps.
        if (m_onVerdict) {
            m_onVerdict();
        }
        SetWakeUp(m_check->VerdictDueMs());
    } else if (const std::optional<double> due = m_check->GetCheck().DueMs()) {
        // The contacts step's wait for a contact is due later with every contact.
        SetWakeUp(due);
    }
    if (reply.destroy) {
        DestroyWindow();
    }
    if (reply.repaint) {
        InvalidateRgn(nullptr, TRUE);
    }
    if (reply.repaintNow && !IsDestroyed()) {
        OnPaint();
    }
    return reply.taken;
}

// Where each ghost of the hands-off step landed: a red cross of 2-pixel
// lines, kGhostArm pixels each way, so that the technician sees where the
// panel made them up while the step runs.
void CTouchTestDlg::DrawGhosts(CDC& dc)
{
    constexpr int kGhostArm = 10;
    const check::Check& chk = m_check->GetCheck();
    if (chk.Current() >= chk.Steps().size() || chk.Steps()[chk.Current()].kind != check::StepKind::HandsOff) {
        return;
    }
    CPen pen(PS_SOLID, 2, window::kRed);
    dc.SelectObject(&pen);
    for (const check::Ghost& ghost : chk.Outcomes()[chk.Current()].ghosts) {
        const int x = static_cast<int>(ghost.x), y = static_cast<int>(ghost.y);
        dc.MoveTo(x - kGhostArm, y - kGhostArm);
        dc.LineTo(x + kGhostArm, y + kGhostArm);
        dc.MoveTo(x - kGhostArm, y + kGhostArm);
        dc.LineTo(x + kGhostArm, y - kGhostArm);
    }
}

// The last failed try's trace, as it was drawn while it happened, so that the
// operator sees where it went until the next stroke starts.
void CTouchTestDlg::DrawKeptTrace(CDC& dc)
{
    const std::optional<std::size_t> kept = m_check->KeptTrace();
    if (!kept || *kept >= m_session.Strokes().size()) {
        return;
    }
    const std::vector<measure::Sample>& samples = m_session.Strokes()[*kept].samples;
    if (samples.empty()) {
        return;
    }
    const auto pixel = [](const measure::Sample& s) { return CPoint(static_cast<int>(s.x), static_cast<int>(s.y)); };
    CPoint last = pixel(samples.front());
    window::DrawStartMark(dc, last, m_nMode);
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        window::DrawTraceMark(dc, last, pixel(samples[i]), m_nMode, window::kWhite);
        last = pixel(samples[i]);
    }
    window::DrawEndMark(dc, last, pixel(samples.back()), m_nMode, window::kWhite);
}
