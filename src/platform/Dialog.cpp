/*
 * Runs a window as a modal dialog. DoModal creates it, then alternates between draining queued
 * messages, painting in Idle and sleeping for the next event, until m_ended is set. PumpMessage
 * offers each message to PreTranslateMessage before Dispatch. Escape and WM_CLOSE are both turned
 * into an IDCANCEL command, so they end in OnCancel, while EndDialog merely records the result for
 * the loop to notice.
 */
#include "platform/Dialog.h"

#include "platform/Text.h"

namespace {

// The template's size, 320 x 200 dialog units, in pixels; the window is placed
// on its screen before it is first shown.
constexpr int kTemplateWidth = 640;
constexpr int kTemplateHeight = 400;

}  // namespace

CDialog::CDialog(UINT, CWnd*) {}

bool CDialog::Create()
{
    m_native = platform::CreateNativeWindow(kTemplateWidth, kTemplateHeight);
    if (!m_native) {
        return false;
    }
    OnInitDialog();
    return true;
}

int CDialog::DoModal()
{
    if (!Create()) {
        return -1;
    }
    bool firstFrame = true;
    while (!m_ended) {
        MSG msg;
        while (!m_ended && (PopPosted(msg) || m_native->NextMessage(msg, false))) {
            PumpMessage(msg);
        }
        if (m_ended) {
            break;
        }
        Idle();
        if (firstFrame) {
            // The pattern is on screen; load the text machinery now rather than
            // on the first touch.
            platform::PrepareText();
            firstFrame = false;
        }
        // Idle can end the dialog through a posted message; without this test the loop would then
        // sleep until another event came.
        if (!m_ended && m_native->NextMessage(msg, true)) {
            PumpMessage(msg);
        }
    }
    m_native.reset();
    return m_result;
}

void CDialog::PumpMessage(const MSG& msg)
{
    // A copy, since PreTranslateMessage may alter the message and Dispatch must see the altered
    // one.
    MSG queued = msg;
    if (PreTranslateMessage(&queued)) {
        return;
    }
    Dispatch(queued);
}

void CDialog::Idle()
{
    MSG posted;
    while (!m_ended && PopPosted(posted)) {
        PumpMessage(posted);
    }
    if (HasInvalid() && !IsDestroyed()) {
        PumpMessage(MSG{WM_PAINT, 0, 0, {}});
    }
    if (m_native && !m_ended) {
        m_native->Present();
    }
}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    m_result = result;
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    return FALSE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool CDialog::OnWndMsg(const MSG& msg, LRESULT* result)
{
    switch (msg.message) {
    case WM_COMMAND:
        // The id is in the low 16 bits: IDOK + 0x10000 still reaches OnOK.
        if ((msg.wParam & 0xFFFF) == IDCANCEL) {
            OnCancel();
        } else if ((msg.wParam & 0xFFFF) == IDOK) {
            OnOK();
        }
        break;
    case WM_CLOSE: SendMessage(WM_COMMAND, IDCANCEL, 0); break;
    default: return CWnd::OnWndMsg(msg, result);
    }
    *result = 0;
    return true;
}

void CDialog::OnDestroyed()
{
    // m_result is left alone, so without an earlier EndDialog the modal loop returns 0.
    m_ended = true;
}
