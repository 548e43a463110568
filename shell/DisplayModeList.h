#pragma once
// The fullscreen display modes of the primary display, sorted by size, and switching
// into one of them and back to the desktop mode.
#include <windows.h>

#include "shell/DisplayModes.h"
#include "text/GrowArray.h"

// Its entries' deviceModeIndex is the mode number, and the record's position in
// deviceModes.
class DisplayModeList {
public:
    // Where modes come from and how they are set: the platform's by default; tests supply
    // their own tables.
    using EnumerateFn = BOOL (*)(DWORD modeNumber, DEVMODEA* mode);
    using ChangeFn = LONG (*)(DEVMODEA* mode, DWORD flags);

    DisplayModeList();
    DisplayModeList(EnumerateFn enumerate, ChangeFn change);

    unsigned count() const { return modes.count(); }
    const DisplayMode& mode(unsigned index) const { return modes[index]; }

    // Removes every entry with a field outside its inclusive range.
    void filter(int minWidth, int minHeight, int minBits, int maxWidth, int maxHeight, int maxBits,
                int minRefreshRate, int maxRefreshRate);
    // Leaves, per resolution, only the entries at the rate nearest to `preferred`.
    void keepClosestRefreshRate(int preferred);
    bool setMode(unsigned index);
    // Switches to the entry nearest to the request; colour depth outweighs size, size
    // outweighs refresh rate.
    bool setClosestMode(int width, int height, int bits, int refreshRate);
    // Back to the desktop mode.
    bool restore();
    // The size of the display mode in force: as the platform reports it, else the mode
    // this list set last. It may differ from the request (the closest mode was taken, or
    // the platform kept its mode). False when neither is known.
    bool modeInForce(int& width, int& height);

private:
    void enumerate();

    GrowArray<DisplayMode> modes;
    GrowArray<DEVMODEA> deviceModes;
    int setWidth_ = 0, setHeight_ = 0;  // the mode set last
    EnumerateFn enumerate_;
    ChangeFn change_;
};
