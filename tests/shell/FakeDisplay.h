#pragma once
// A display with a fixed table of modes whose switches are recorded and answered as the
// test says, for main windows built through MainWindow::displayModeListFactory.
#include <windows.h>

#include <vector>

#include "shell/DisplayModeList.h"
#include "shell/MainWindow.h"

struct FakeDisplay {
    struct Mode {
        DWORD width, height, bits, rate;
    };
    static inline std::vector<Mode> modes = {
        {640, 480, 32, 60},  {800, 600, 32, 60},  {800, 600, 32, 85},   {1024, 768, 32, 60},
        {1024, 768, 32, 75}, {1024, 768, 32, 85}, {1280, 1024, 16, 60}, {1280, 1024, 32, 60},
    };
    // What each switch answers.
    static inline LONG changeResult = DISP_CHANGE_SUCCESSFUL;
    // Every switch: the requested mode, or {0, 0, 0, 0} for a return to the desktop mode.
    static inline std::vector<Mode> changes;

    // What the display reports as the mode in force; nothing while its width is 0.
    static inline Mode current{0, 0, 0, 0};

    static BOOL enumerate(DWORD n, DEVMODEA* dm)
    {
        if (n == ENUM_CURRENT_SETTINGS && current.width != 0) {
            dm->dmPelsWidth = current.width;
            dm->dmPelsHeight = current.height;
            dm->dmBitsPerPel = current.bits;
            dm->dmDisplayFrequency = current.rate;
            return TRUE;
        }
        if (n >= modes.size())
            return FALSE;
        dm->dmPelsWidth = modes[n].width;
        dm->dmPelsHeight = modes[n].height;
        dm->dmBitsPerPel = modes[n].bits;
        dm->dmDisplayFrequency = modes[n].rate;
        dm->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
        return TRUE;
    }
    static LONG change(DEVMODEA* dm, DWORD)
    {
        if (!dm) {
            changes.push_back({0, 0, 0, 0});
            return DISP_CHANGE_SUCCESSFUL;
        }
        changes.push_back({dm->dmPelsWidth, dm->dmPelsHeight, dm->dmBitsPerPel, dm->dmDisplayFrequency});
        return changeResult;
    }
    static DisplayModeList* create() { return new DisplayModeList(&enumerate, &change); }

    // Installs the fake for the life of the object.
    FakeDisplay(LONG result = DISP_CHANGE_SUCCESSFUL)
    {
        changeResult = result;
        changes.clear();
        current = {0, 0, 0, 0};
        MainWindow::displayModeListFactory = &create;
    }
    ~FakeDisplay()
    {
        MainWindow::displayModeListFactory = saved;
        modes = savedModes;
    }

    MainWindow::DisplayModeListFactory saved = MainWindow::displayModeListFactory;
    std::vector<Mode> savedModes = modes;
};
