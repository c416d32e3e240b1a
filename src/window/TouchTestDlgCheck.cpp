// The guided check in the window: its start, and what the window does on the
// check's reply to a message or a key (window/CheckFeed holds the handling),
// and what the verdict's being known sets off.
#include <utility>

#include "platform/Input.h"
#include "settings/LanguageSelection.h"
#include "settings/ProfileReader.h"
#include "window/TouchTestDlg.h"

void CTouchTestDlg::StartCheck()
{
    if (!m_checkConfig) {
        return;
    }
    CProfileReader reader(m_strLangFile);
    m_checkTexts = check::CheckTexts([&reader](const char* key, const char* english) {
        return reader.ReadString(settings::kApplicationSection, key, english);
    });
    m_check.emplace(
        check::Check(MeasuringScreen(), m_measuring.GetLimits(), *m_checkConfig, platform::MillisecondsSinceStart()),
        m_session.StrokesMeasured(), m_verdictSeconds * 1000);
    // A finger held still is a step of the check, not a request for the menu.
    SetPressAndHold(false);
    if (const std::optional<double> due = m_check->GetCheck().DueMs()) {
        SetWakeUp(due);
    }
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
    return reply.taken;
}
