// The framework's modal dialog: the modal loop, the dialog's own keys, and its end.
#pragma once

#include "platform/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Creates the window, initialises it and runs the modal loop until the dialog
    // ends; returns the value given to EndDialog. Returns -1 when no window can be made.
    virtual int DoModal();
    void EndDialog(int result);

    // The same steps without the loop, for driving the dialog message by message.
    bool Create();
    // One queued message through the whole route: PreTranslateMessage, the dialog's
    // keys, WindowProc.
    void PumpMessage(const MSG& msg);
    // The queue is empty: paint what is invalid, then present.
    void Idle();
    bool IsEnded() const { return m_ended; }

protected:
    virtual BOOL OnInitDialog();
    // Sees every queued message first; TRUE means it went no further. The default
    // gives Escape to the dialog, which cancels it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void DoDataExchange(void*) {}
    virtual void OnOK();
    virtual void OnCancel();
    bool OnWndMsg(const MSG& msg, LRESULT* result) override;
    void OnDestroyed() override;

private:
    bool m_ended = false;
    int m_result = 0;
};
