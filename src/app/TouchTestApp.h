// The application object: brings up the screens, picks one from the command
// line and runs the test window on it.
#pragma once

#include <string>

#include "platform/App.h"

class CTouchTestApp : public CWinApp {
public:
    CTouchTestApp();
    BOOL InitInstance() override;
    void ReportNoWindowSystem(const std::string& reason) override;

    // The language index the test window reads and, when not empty, the
    // language to show instead of the index's selection; set before the run.
    void SetLanguage(const CString& index, const CString& language);

private:
    CString m_strLangIndex;
    CString m_strLanguage;
};
