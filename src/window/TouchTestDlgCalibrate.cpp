// The calibration in the window: its start, and what the window does on its
// reply to a message or a key (window/CalibrateFeed holds the handling).
#include <utility>

#include "platform/Input.h"
#include "settings/LanguageSelection.h"
#include "settings/ProfileReader.h"
#include "window/TouchTestDlg.h"

void CTouchTestDlg::StartCalibration()
{
    if (!m_calibrationConfig) {
        return;
    }
    // Its own words and those it shares with the check (the keys, the verdict's, the finish) come from the language file.
    LoadCheckTexts();
    CProfileReader reader(m_strLangFile);
    m_calibrateTexts = calibrate::CalibrateTexts([&reader](const char* key, const char* english) {
        return reader.ReadString(settings::kApplicationSection, key, english);
    });
    calibrate::Calibration calibration(MeasuringScreen(), m_measuring.GetLimits(), m_calibrationConfig->timeoutMs,
                                       platform::MillisecondsSinceStart());
    m_calibration.emplace(std::move(calibration), m_session.StrokesMeasured(), m_verdictSeconds * 1000,
                          m_calibrationConfig->allowMouse);
    // A finger held still on a target is a tap there, not a request for the menu.
    SetPressAndHold(false);
    SetWakeUp(m_calibration->GetCalibration().DueMs());
}

bool CTouchTestDlg::FollowCalibration(const window::CalibrateFeed::Reply& reply)
{
    if (reply.verdict) {
        // The results are out before the verdict screen shows.
        if (m_onVerdict) {
            m_onVerdict();
        }
        SetWakeUp(m_calibration->VerdictDueMs());
    }
    if (reply.destroy) {
        DestroyWindow();
    }
    if (reply.repaint) {
        InvalidateRgn(nullptr, TRUE);
    }
    return reply.taken;
}
