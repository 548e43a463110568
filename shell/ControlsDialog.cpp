#include "shell/ControlsDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "app/FrameworkApp.h"
#include "app/KeyNames.h"
#include "platform/FrameWindow.h"
#include "platform/Thread.h"
#include "shell/ControlsDialogTemplate.h"
#include "shell/MainWindow.h"

namespace {

// A restart replaces the main window within a moment; this is how long the dialog keeps
// looking for the new one.
constexpr int kFindAttempts = 100;
constexpr DWORD kFindPause = 20;

std::vector<HWND> frameWindowsOf(DWORD thread)
{
    std::vector<HWND> found;
    EnumThreadWindows(
        thread,
        [](HWND w, LPARAM out) {
            char cls[64] = {};
            GetClassNameA(w, cls, sizeof(cls));
            if (std::string(cls) == platform::FrameWindow::frameClassName())
                reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Centres the dialog on the window, kept inside the work area of the window's monitor.
void centreOn(HWND dialog, HWND window)
{
    RECT d, w;
    if (!GetWindowRect(dialog, &d) || !GetWindowRect(window, &w))
        return;
    const LONG width = d.right - d.left, height = d.bottom - d.top;
    LONG x = (w.left + w.right) / 2 - width / 2, y = (w.top + w.bottom) / 2 - height / 2;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
        x = std::max(info.rcWork.left, std::min(x, info.rcWork.right - width));
        y = std::max(info.rcWork.top, std::min(y, info.rcWork.bottom - height));
    }
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Set while a dialog thread runs; its window once it exists. Trivially destructible, so
// a dialog still open while the program's statics go is safe.
std::atomic<bool> dialogRunning{false};
std::atomic<HWND> openDialog{nullptr};

}  // namespace

ControlsDialog::ControlsDialog(FrameworkApp* app)
    : ModalDialog(controlsDialogTemplate(), nullptr), initial{}, uiThread(GetCurrentThreadId())
{
    for (int b = 0; b < kKeyBoxCount; ++b)
        initial.keys[b] = *binding(*app, b);
    initial.mouseSpeed = 5;
}

bool ControlsDialog::open(FrameworkApp* app)
{
    if (dialogRunning.exchange(true)) {
        // Until its window exists, the dialog is on its way to the front anyway.
        if (HWND d = openDialog.load())
            SetForegroundWindow(d);
        return true;
    }
    auto* dialog = new ControlsDialog(app);
    if (platform::startThread(&ControlsDialog::threadProc, dialog))
        return true;
    delete dialog;
    dialogRunning = false;
    return false;
}

unsigned ControlsDialog::threadProc(void* p)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    auto* dialog = static_cast<ControlsDialog*>(p);
    dialog->runModal();
    openDialog = nullptr;
    delete dialog;
    dialogRunning = false;
    return 0;
}

int* ControlsDialog::binding(FrameworkApp& app, int box)
{
    static_assert(kKeyBoxCount == kKeyBindingCount, "one list per key binding");
    return box >= 0 && box < kKeyBoxCount ? &(app.*kKeyBindings[box].field) : nullptr;
}

// The bindings and the mouse speed belong to the user-interface thread; the window that
// is the main window at this moment reads or sets them there. The other frame windows of
// that thread (a probe window during graphics creation) do not answer.
bool ControlsDialog::exchange(bool store, ControlSettings& settings)
{
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
        for (HWND w : frameWindowsOf(uiThread)) {
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutA(w, MainWindow::kControlsExchangeMessage, store ? 1 : 0,
                                    reinterpret_cast<LPARAM>(&settings), SMTO_NORMAL, 5000, &answer) &&
                answer == MainWindow::kControlsExchangeAnswer) {
                mainWindow = w;
                return true;
            }
        }
        Sleep(kFindPause);
    }
    return false;
}

bool ControlsDialog::onInitDialog()
{
    openDialog = handle();
    ControlSettings settings{};
    if (!exchange(false, settings))
        settings = initial;  // no main window to ask: what the application held at the click
    else
        centreOn(handle(), mainWindow);
    for (int i = 0; i < kKeyNameCount; ++i)
        for (int b = 0; b < kKeyBoxCount; ++b) {
            sendItem(kFirstKeyBox + b, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(keyNames[i].name));
            if (settings.keys[b] == keyNames[i].code)
                sendItem(kFirstKeyBox + b, CB_SETCURSEL, static_cast<WPARAM>(i));
        }
    sendItem(IdMouseSpeed, TBM_SETRANGE, FALSE, MAKELPARAM(1, 10));
    sendItem(IdMouseSpeed, TBM_SETPOS, TRUE, settings.mouseSpeed);
    return true;
}

void ControlsDialog::onOK()
{
    ControlSettings settings{};
    for (int b = 0; b < kKeyBoxCount; ++b) {
        const LRESULT index = sendItem(kFirstKeyBox + b, CB_GETCURSEL);
        settings.keys[b] = index >= 0 && index < kKeyNameCount ? keyNames[index].code : -1;
    }
    settings.mouseSpeed = static_cast<int>(sendItem(IdMouseSpeed, TBM_GETPOS));
    // Only the main window's thread sets the bindings. With no main window to answer the
    // program is past its last window and has saved them, or is about to: setting them
    // from here would race that.
    exchange(true, settings);
    endDialog(IDOK);
}
