// The guided check in the window: its start, and what the window does on the
// check's reply to a message or a key (window/CheckFeed holds the handling).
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
        m_session.Strokes().size());
    // A finger held still is a step of the check, not a request for the menu.
    SetPressAndHold(false);
    if (const std::optional<double> due = m_check->GetCheck().DueMs()) {
        SetWakeUp(due);
    }
}

// In the reply's order: a repaint after the window ended does nothing.
bool CTouchTestDlg::FollowCheck(const window::CheckFeed::Reply& reply)
{
    // The contacts step's wait for a contact is due later with every contact.
    if (const std::optional<double> due = m_check->GetCheck().DueMs()) {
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
