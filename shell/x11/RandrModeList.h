#pragma once
// The display modes of the primary output through XRandR, sorted by size, and switching
// into one of them and back to the mode the desktop had: the X11 counterpart of the
// Windows display-mode list, with the same choice among the modes.
#include <vector>

#include "shell/DisplayModes.h"
#include "text/GrowArray.h"

struct _XDisplay;

class RandrModeList {
public:
    // Lists nothing when the server has no RandR 1.2 or no output with a CRTC.
    explicit RandrModeList(_XDisplay* display);
    // Gives the desktop its mode back if a switch is still in force.
    ~RandrModeList();
    RandrModeList(const RandrModeList&) = delete;
    RandrModeList& operator=(const RandrModeList&) = delete;

    unsigned count() const { return modes.count(); }
    const DisplayMode& mode(unsigned index) const { return modes[index]; }

    // The main window's narrowing of what the output offers (as on Windows).
    void narrow() { narrowForFullscreen(modes); }
    bool setMode(unsigned index);
    // Switches to the entry nearest to the request, as on Windows.
    bool setClosestMode(int width, int height, int bits, int refreshRate);
    // Back to the mode (and screen size) before the first switch; true when nothing was
    // switched.
    bool restore();
    // The size of the output's mode in force; false when it cannot be read.
    bool modeInForce(int& width, int& height);
    // Whether a switch of ours is in force.
    bool switched() const { return switched_; }

private:
    void screenSize(int& width, int& height);
    bool saveOriginal();
    bool apply(unsigned long modeId, int x, int y, int screenWidth, int screenHeight);

    _XDisplay* display_;
    unsigned long root_ = 0;
    unsigned long output_ = 0;
    unsigned long crtc_ = 0;
    GrowArray<DisplayMode> modes;  // deviceModeIndex: the position in modeIds_
    std::vector<unsigned long> modeIds_;
    // The desktop's state before the first switch.
    bool switched_ = false;
    unsigned long originalMode_ = 0;
    int originalX_ = 0, originalY_ = 0;
    unsigned short originalRotation_ = 1;
    int originalWidth_ = 0, originalHeight_ = 0;  // the screen's size in pixels
    int originalMmWidth_ = 0, originalMmHeight_ = 0;
};
