// What the application object does for --calibrate: the device and form before
// the window opens, the window's calibration, and its results at the verdict
// (app/CalibrateCommand prints and applies them).
#include <cstdio>

#include "app/TouchTestApp.h"
#include "window/TouchTestDlg.h"

bool CTouchTestApp::FindCalibrationTarget()
{
    const app::TargetChoice choice = app::ChooseCalibrationTarget(m_calibrate->device, m_calibrate->keeping);
    if (!choice.target) {
        std::fprintf(stderr, "touchtest: %s\n", choice.problem.c_str());
        m_calibrationStatus = choice.status;
        return false;
    }
    m_calibrationTarget = choice.target;
    return true;
}

void CTouchTestApp::SetUpCalibration(CTouchTestDlg& dlg)
{
    if (!m_calibrate) {
        return;
    }
    dlg.SetCalibration(m_calibrate->timeoutSeconds * 1000, m_calibrate->allowMouse);
    // The matrices are printed (and applied) once the proof is judged, before the verdict screen shows.
    dlg.SetVerdictEnd([this, &dlg] { WriteResults(dlg, ScreenAt(m_screen)); }, m_calibrate->verdictSeconds);
}

void CTouchTestApp::EndCalibration(const CTouchTestDlg& dlg, const std::optional<platform::ScreenInfo>& screen)
{
    const calibrate::Calibration* calibration = dlg.GetCalibration();
    if (!calibration || !m_calibrationTarget) {
        m_calibrationStatus = check::kExitCouldNotRun;
        return;
    }
    if (m_displayLost || !screen) {
        m_calibrationStatus = check::kExitCouldNotRun;
        return;
    }
    // Out at once, and off standard output when the report is written there.
    std::FILE* out = m_reportPath && *m_reportPath == "-" ? stderr : stdout;
    m_calibrationStatus = app::FinishCalibration(*calibration, *m_calibrationTarget, *screen, m_calibrate->keeping,
                                                 m_calibrationOutcome, out);
    std::fflush(out);
}

std::optional<report::ReportAdditions> CTouchTestApp::CalibrationReport(const CTouchTestDlg& dlg,
                                                                        report::EndState windowEnd) const
{
    const calibrate::Calibration* calibration = dlg.GetCalibration();
    if (!calibration) {
        return std::nullopt;
    }
    return calibrate::CalibrationAdditions(*calibration, m_calibrationOutcome, dlg.GetSession(), windowEnd);
}
