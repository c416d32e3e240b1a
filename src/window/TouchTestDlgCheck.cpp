// The guided check in the window: the check is fed the session's finished
// strokes and the contacts down, Backspace or a tap in the clear zone goes back
// a step, Escape twice or a tap in the quit box aborts, and the keys and the
// menu of the free pattern do nothing. Once every step has its verdict the
// verdict screen shows, which a tap, Enter or Escape ends.
#include "platform/Input.h"
#include "settings/ProfileReader.h"
#include "window/StrokeRules.h"
#include "window/TouchTestDlg.h"

namespace {

bool Within(const measure::Sample& s, bool (*zone)(CPoint, int, int), int width, int height)
{
    return zone(CPoint(static_cast<int>(s.x), static_cast<int>(s.y)), width, height);
}

}  // namespace

void CTouchTestDlg::StartCheck()
{
    if (!m_checkConfig) {
        return;
    }
    CProfileReader reader(m_strLangFile);
    m_checkTexts = check::CheckTexts([&reader](const char* key, const char* english) {
        return reader.ReadString("LINOGRID_APPLICATION", key, english);
    });
    m_check.emplace(MeasuringScreen(), m_limits, *m_checkConfig, platform::MillisecondsSinceStart());
    m_nStrokesFed = m_session.Strokes().size();
    // A finger held still is a step of the check, not a request for the menu.
    SetPressAndHold(false);
    if (const std::optional<double> due = m_check->DueMs()) {
        SetWakeUp(due);
    }
}

// The check's own handling of a message, before the handlers see it.
bool CTouchTestDlg::CheckMessage(const MSG& msg)
{
    bool taken = false;
    switch (msg.message) {
    case WM_CONTEXTMENU: taken = true; break;
    case WM_TIMER: m_check->Tick(platform::MillisecondsSinceStart()); break;
    case WM_CONTACTDOWN: m_check->OnContactsDown(++m_nContactsDown); break;
    case WM_CONTACTUP:
    case WM_CONTACTCANCEL: m_check->OnContactsDown(m_nContactsDown = std::max(m_nContactsDown - 1, 0)); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_bVerdictPress = m_bVerdict;
        taken = m_bVerdict;
        break;
    case WM_MOUSEMOVE: taken = m_bVerdict; break;
    case WM_LBUTTONUP:
        // Only a tap that began on the verdict screen ends it: the fingers of
        // the last step lift after it shows.
        if (m_bVerdictPress) {
            DestroyWindow();
        }
        taken = m_bVerdict;
        break;
    default: break;
    }
    FeedCheck();
    CheckChanged();
    return taken;
}

// Every key belongs to the check while it runs: C, R, M and the menu keys do nothing.
bool CTouchTestDlg::CheckKey(WPARAM key)
{
    if (m_bVerdict) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            DestroyWindow();
        }
        return true;
    }
    if (key == VK_ESCAPE) {
        m_check->Escape();
    } else if (key == VK_BACK) {
        m_check->Back();
    }
    CheckChanged();
    return true;
}

// The strokes the session finished since the last look: the primary contact's
// go to the check, but a tap in the clear zone goes back and one in the quit
// box aborts.
void CTouchTestDlg::FeedCheck()
{
    const auto strokes = m_session.Strokes();
    for (; m_nStrokesFed < strokes.size(); ++m_nStrokesFed) {
        const measure::StrokeRecord& stroke = strokes[m_nStrokesFed];
        if (!stroke.primary || stroke.samples.empty()) {
            continue;
        }
        const measure::Sample& first = stroke.samples.front();
        const measure::Sample& last = stroke.samples.back();
        const int w = m_nAreaWidth, h = m_nAreaHeight;
        if (Within(first, window::InQuitBox, w, h) && Within(last, window::InQuitBox, w, h)) {
            m_check->Abort();
        } else if (Within(first, window::InClearZone, w, h) && Within(last, window::InClearZone, w, h)) {
            m_check->Back();
        } else {
            m_check->OnStroke(m_nStrokesFed, stroke);
        }
    }
}

// Repaints when what the screen shows of the check changed; ends the window
// once the check was aborted or timed out.
void CTouchTestDlg::CheckChanged()
{
    const check::State state = m_check->GetState();
    if (state == check::State::Aborted || state == check::State::TimedOut) {
        DestroyWindow();
        return;
    }
    if (!m_check->Running() && !m_bVerdict) {
        m_bVerdict = true;
        InvalidateRgn(nullptr, TRUE);
        return;
    }
    const std::size_t step = m_check->Current();
    const CheckShown shown{step, step < m_check->Outcomes().size() ? m_check->Outcomes()[step].tries : 0,
                           m_check->EscapeArmed(), m_check->ContactsDown()};
    if (!(shown == m_checkShown)) {
        m_checkShown = shown;
        InvalidateRgn(nullptr, TRUE);
    }
}
