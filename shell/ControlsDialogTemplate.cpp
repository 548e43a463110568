/*
 * Lays out the controls dialog as an in-memory template, in dialog units that scale with its font.
 * Small helpers add the labels, group frames and key lists with shared styles, and
 * controlsDialogTemplate hands out the single result. The lists are added by their place on
 * screen, not by identifier, so code that fills them must address them by identifier.
 */
#include "shell/ControlsDialogTemplate.h"

#include <commctrl.h>

using platform::DialogTemplate;

namespace {

DialogTemplate build()
{
    DialogTemplate t("Controls", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 229, 230,
                     "MS Sans Serif", 8);
    const DWORD visible = WS_VISIBLE;
    const DWORD box = visible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Labels and frames share the identifier 0xFFFF, as nothing has to address them singly.
    auto label = [&](const char* text, short x, short y, short cx) {
        t.addItem(DialogTemplate::Static, 0xFFFF, text, visible | SS_LEFT, x, y, cx, 8);
    };
    auto group = [&](const char* text, short x, short y, short cx, short cy) {
        t.addItem(DialogTemplate::Button, 0xFFFF, text, visible | BS_GROUPBOX, x, y, cx, cy);
    };
    // For a drop-down list cy includes the opened list, which is why it is 128 or more although
    // the rows are much closer together.
    auto keyBox = [&](WORD id, short x, short y, short cy) {
        t.addItem(DialogTemplate::ComboBox, id, "", box, x, y, 52, cy);
    };

    // The Tab key follows the order of the addItem calls, so moving a call changes the keyboard
    // order.
    t.addItem(DialogTemplate::Button, IDOK, "OK", visible | WS_TABSTOP | BS_DEFPUSHBUTTON, 172, 7, 50, 14);
    t.addItem(DialogTemplate::Button, IDCANCEL, "Cancel", visible | WS_TABSTOP | BS_PUSHBUTTON, 172, 24, 50, 14);

    group("Basic controls", 7, 7, 142, 103);
    label("Forwards", 52, 23, 52);
    keyBox(IdForwardsKey, 52, 33, 128);
    label("Left", 13, 49, 52);
    keyBox(IdLeftKey, 13, 60, 131);
    label("Right", 92, 49, 52);
    keyBox(IdRightKey, 91, 60, 131);
    label("Backwards", 52, 79, 52);
    keyBox(IdBackwardsKey, 52, 89, 161);

    group("Extended controls", 153, 41, 69, 68);
    label("Up", 160, 49, 52);
    keyBox(IdUpKey, 160, 60, 131);
    label("Down", 160, 79, 52);
    keyBox(IdDownKey, 160, 89, 131);

    group("Miscellaneous", 7, 113, 215, 64);
    label("Reset", 13, 122, 52);
    keyBox(IdResetKey, 13, 132, 131);
    label("Toggle demo/free flight", 75, 121, 90);
    keyBox(IdDemoModeKey, 74, 132, 131);
    label("Console", 13, 146, 52);
    keyBox(IdConsoleKey, 13, 157, 131);
    label("Screenshot", 74, 146, 52);
    keyBox(IdScreenshotKey, 74, 156, 131);
    label("Framerate counter", 135, 146, 70);
    keyBox(IdShowFpsKey, 135, 156, 131);

    group("Mouse speed", 7, 181, 215, 42);
    // The trackbar class must be registered before a dialog is made from this template;
    // ControlsDialog::threadProc calls InitCommonControlsEx ahead of runModal for that.
    t.addItem(TRACKBAR_CLASSA, IdMouseSpeed, "Slider1", visible | WS_TABSTOP | TBS_AUTOTICKS | TBS_TOP, 13, 195,
              201, 22);
    return t;
}

}  // namespace

const DialogTemplate& controlsDialogTemplate()
{
    // The language runs this initialisation once, even when two threads arrive together.
    static const DialogTemplate t = build();
    return t;
}
