#pragma once
// The key-binding dialog: eleven key lists and the mouse speed, run modally on a thread
// of its own so that frames go on behind it. OK hands the choices to the main window's
// thread, which owns the bindings and the mouse speed; Cancel changes nothing. The
// dialog's thread never touches the application object, so it may outlive it; one
// dialog is open at a time.
#include <windows.h>

#include "platform/ModalDialog.h"

class FrameworkApp;

// What the dialog exchanges with the main window: one key per list, in the lists'
// identifier order (-1: leave that binding as it is), and the mouse speed.
struct ControlSettings {
    int keys[11];
    int mouseSpeed;
};

class ControlsDialog : public platform::ModalDialog {
public:
    // Made on the user-interface thread, whose main window the dialog talks to; it takes
    // the application's bindings then, to show should no main window answer.
    explicit ControlsDialog(FrameworkApp* app);

    // Opens the dialog on a thread of its own and returns at once, or brings the open one
    // to the front; false when no thread could be started.
    static bool open(FrameworkApp* app);

    // The binding field that the list at position `box` (its identifier - 1004) edits.
    static int* binding(FrameworkApp& app, int box);

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    static unsigned threadProc(void* dialog);
    // Reads (store false) or sets the settings through the current main window on the
    // user-interface thread; false when no main window answered.
    bool exchange(bool store, ControlSettings& settings);

    ControlSettings initial;  // the application's bindings at construction
    DWORD uiThread;
    HWND mainWindow = nullptr;  // the window that answered the last exchange
};
