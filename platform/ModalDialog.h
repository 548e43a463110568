#pragma once
// A modal dialog built from an in-memory template, its messages delivered to virtual
// handlers of one C++ object. runModal runs the dialog's own message loop on the calling
// thread, so a dialog started on a thread of its own leaves the caller's loop running.
#include <windows.h>

#include "platform/DialogTemplate.h"

namespace platform {

class ModalDialog {
public:
    // The template must outlive runModal. A null parent makes an unowned dialog.
    explicit ModalDialog(const DialogTemplate& dialogTemplate, HWND parent = nullptr);
    virtual ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Shows the dialog and returns the code given to endDialog (IDOK, IDCANCEL ...), or
    // -1 when the dialog could not be created.
    INT_PTR runModal();

    HWND handle() const { return hwnd_; }
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }
    LRESULT sendItem(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendDlgItemMessageA(hwnd_, id, message, wParam, lParam);
    }

protected:
    // Called once the controls exist; true lets the dialog give the first control the
    // focus.
    virtual bool onInitDialog();
    // The OK button or Enter; the default ends the dialog with IDOK.
    virtual void onOK();
    // The Cancel button, Escape or the close box; the default ends with IDCANCEL.
    virtual void onCancel();
    // Any other message; return TRUE when handled, FALSE for the default handling.
    virtual INT_PTR dialogProc(UINT message, WPARAM wParam, LPARAM lParam);
    void endDialog(INT_PTR result);

private:
    static INT_PTR CALLBACK dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    const DialogTemplate& template_;
    HWND parent_;
    HWND hwnd_ = nullptr;
};

}  // namespace platform
