#pragma once
// The layout of the controls dialog (template 101): eleven key lists in three groups and
// the mouse-speed trackbar.
#include "platform/DialogTemplate.h"

enum ControlsDialogItem {
    IdLeftKey = 1004,
    IdRightKey = 1005,
    IdForwardsKey = 1006,
    IdBackwardsKey = 1007,
    IdUpKey = 1008,
    IdDownKey = 1009,
    IdResetKey = 1010,
    IdScreenshotKey = 1011,
    IdShowFpsKey = 1012,
    IdConsoleKey = 1013,
    IdDemoModeKey = 1014,
    IdMouseSpeed = 1015,
};

constexpr int kFirstKeyBox = IdLeftKey;
constexpr int kKeyBoxCount = 11;

// Built once, shared by every dialog (also by dialogs on different threads).
const platform::DialogTemplate& controlsDialogTemplate();
