#pragma once
// The display modes the fullscreen window may use, and the choice among them, the same on
// every platform: each platform's mode list enumerates and switches, these decide.
#include "text/GrowArray.h"

struct DisplayMode {
    int width;
    int height;
    int bitsPerPixel;
    int refreshRate;
    int deviceModeIndex;  // the platform's number for the mode
};

// By size (pixel count), equal sizes in the platform's order of depths and rates.
void sortDisplayModes(GrowArray<DisplayMode>& modes);
// Removes every entry with a field outside its inclusive range.
void filterDisplayModes(GrowArray<DisplayMode>& modes, int minWidth, int minHeight, int minBits, int maxWidth,
                        int maxHeight, int maxBits, int minRefreshRate, int maxRefreshRate);
// Leaves, per resolution, only the entries at the rate nearest to `preferred`; of equally
// near rates the earlier one. The modes are sorted.
void keepClosestRefreshRate(GrowArray<DisplayMode>& modes, int preferred);
// The entry nearest to the request, -1 for an empty list: colour depth outweighs size,
// size outweighs refresh rate.
int closestDisplayMode(const GrowArray<DisplayMode>& modes, int width, int height, int bits, int refreshRate);
// The main window's narrowing of what the platform offers: at least 640 x 480 and 32 bits,
// one rate per resolution, the one nearest to 85 Hz.
void narrowForFullscreen(GrowArray<DisplayMode>& modes);
// Stores a mode for the next fullscreen window: its size ("Width", "Height") and as
// "RefreshRate" the rate stored for that size ("RefreshRate_<w>x<h>"), else the mode's
// own. False, with nothing stored, when the settings cannot be written; else the stored
// rate in `refreshRate`.
bool storeFullscreenMode(const DisplayMode& mode, int& refreshRate);
