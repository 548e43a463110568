#include "platform/ModalDialog.h"

namespace platform {

ModalDialog::ModalDialog(const DialogTemplate& dialogTemplate, HWND parent)
    : template_(dialogTemplate), parent_(parent)
{}

ModalDialog::~ModalDialog() = default;

INT_PTR ModalDialog::runModal()
{
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), template_.get(), parent_,
                                             &ModalDialog::dispatch, reinterpret_cast<LPARAM>(this));
    hwnd_ = nullptr;
    return result;
}

bool ModalDialog::onInitDialog() { return true; }

void ModalDialog::onOK() { endDialog(IDOK); }

void ModalDialog::onCancel() { endDialog(IDCANCEL); }

INT_PTR ModalDialog::dialogProc(UINT, WPARAM, LPARAM) { return FALSE; }

void ModalDialog::endDialog(INT_PTR result) { EndDialog(hwnd_, result); }

INT_PTR CALLBACK ModalDialog::dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ModalDialog*>(lParam);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        return self->onInitDialog() ? TRUE : FALSE;
    }
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!self)
        return FALSE;
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // Enter, Escape and the close box arrive as these two commands as well.
        if (LOWORD(wParam) == IDOK) {
            self->onOK();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            self->onCancel();
            return TRUE;
        }
    }
    if (message == WM_NCDESTROY)
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
    return self->dialogProc(message, wParam, lParam);
}

}  // namespace platform
