/*
 * Switches one monitor output to another display mode through XRandR and puts the desktop back
 * afterwards. The constructor picks the output and its CRTC and lists the output's modes.
 * setClosestMode chooses an entry and passes it to setMode, which records the desktop's state
 * before the first switch and leaves the work to apply. restore feeds that recorded state through
 * the same apply; the destructor calls it too, so the Display must still be open then if a switch
 * is in force.
 */
#include "shell/x11/RandrModeList.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

namespace {

// Bits per pixel of the screen's depth as stored (depth 24 is kept in 32-bit pixels),
// which is what the modes' colour depth means on Windows.
int bitsPerPixel(Display* display)
{
    const int depth = DefaultDepth(display, DefaultScreen(display));
    int count = 0;
    int bits = depth;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == depth)
                bits = formats[i].bits_per_pixel;
        XFree(formats);
    }
    return bits;
}

// Divides the pixel clock by the pixels of one full scan, blanking included: 65 MHz over 1344 x
// 806 gives about 60.004, rounded to 60. Doublescan sends each line twice and interlace half the
// lines per field, so the line count is corrected first. Unusable timings give 0.
int refreshRate(const XRRModeInfo& mode)
{
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    if (mode.hTotal == 0 || lines <= 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(mode.dotClock) / (mode.hTotal * lines)));
}

}  // namespace

RandrModeList::RandrModeList(Display* display) : display_(display)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Outputs and CRTCs came with RandR 1.2, so an older server, like a null display, leaves the
    // list empty.
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 2))
        return;
    root_ = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root_);
    if (!resources)
        return;
    // The primary output, else the first connected one that shows a picture.
    RROutput output = XRRGetOutputPrimary(display, root_);
    XRROutputInfo* info = output ? XRRGetOutputInfo(display, resources, output) : nullptr;
    // A connected output without a CRTC stays in info until the next turn frees it, and may still
    // be there after the loop, hence the second test of crtc below.
    for (int i = 0; (!info || !info->crtc) && i < resources->noutput; ++i) {
        if (info)
            XRRFreeOutputInfo(info);
        output = resources->outputs[i];
        info = XRRGetOutputInfo(display, resources, output);
        if (info && info->connection != RR_Connected) {
            XRRFreeOutputInfo(info);
            info = nullptr;
        }
    }
    if (info && info->crtc) {
        output_ = output;
        crtc_ = info->crtc;
        const int bits = bitsPerPixel(display);
        for (int m = 0; m < info->nmode; ++m) {
            for (int r = 0; r < resources->nmode; ++r) {
                const XRRModeInfo& mode = resources->modes[r];
                if (mode.id != info->modes[m])
                    continue;
                // The last field is the position the mode's id is about to take in modeIds_.
                // Sorting moves the modes but not the ids, and setMode still finds the right id
                // through it.
                modes.append(DisplayMode{static_cast<int>(mode.width), static_cast<int>(mode.height), bits,
                                         refreshRate(mode), static_cast<int>(modeIds_.size())});
                modeIds_.push_back(mode.id);
            }
        }
        sortDisplayModes(modes);
    }
    if (info)
        XRRFreeOutputInfo(info);
    XRRFreeScreenResources(resources);
}

RandrModeList::~RandrModeList() { restore(); }

// The root window's size now: Xlib's screen record keeps the size it was opened with.
void RandrModeList::screenSize(int& width, int& height)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(display_, root_, &root, &x, &y, &w, &h, &border, &depth);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

// Remembers the desktop's state before the first switch.
bool RandrModeList::saveOriginal()
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    XRRCrtcInfo* crtc = resources ? XRRGetCrtcInfo(display_, resources, crtc_) : nullptr;
    if (crtc) {
        originalMode_ = crtc->mode;
        originalX_ = crtc->x;
        originalY_ = crtc->y;
        originalRotation_ = crtc->rotation;
        const int screen = DefaultScreen(display_);
        screenSize(originalWidth_, originalHeight_);
        // A stored 0 makes apply use 96 dots per inch and keeps it from dividing by a zero size.
        originalMmWidth_ = originalWidth_ > 0 ? DisplayWidthMM(display_, screen) : 0;
        originalMmHeight_ = originalHeight_ > 0 ? DisplayHeightMM(display_, screen) : 0;
        XRRFreeCrtcInfo(crtc);
    }
    if (resources)
        XRRFreeScreenResources(resources);
    return crtc != nullptr;
}

// The screen grows before the CRTC takes a larger mode and shrinks after it took a smaller
// one, so that the CRTC always lies inside the screen. The screen is made the mode's size:
// the desktop neither pans nor shows beside the picture.
bool RandrModeList::apply(unsigned long modeId, int x, int y, int screenWidth, int screenHeight)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources)
        return false;
    int currentWidth = 0, currentHeight = 0;
    screenSize(currentWidth, currentHeight);
    const bool grow = screenWidth > currentWidth || screenHeight > currentHeight;
    // The physical size keeps the pixels' size (96 per inch where the server knows none).
    const int mmWidth =
        originalMmWidth_ > 0 ? originalMmWidth_ * screenWidth / originalWidth_ : screenWidth * 254 / 960;
    // A screen 1080 high and 300 mm tall, switched to 768, becomes 300 * 768 / 1080 = 213 mm; with
    // no known size, 768 * 254 / 960 gives 203 mm.
    const int mmHeight =
        originalMmHeight_ > 0 ? originalMmHeight_ * screenHeight / originalHeight_ : screenHeight * 254 / 960;
    // Other clients' requests wait until the ungrab, so none is handled between the steps of the
    // change.
    XGrabServer(display_);
    if (grow)
        XRRSetScreenSize(display_, root_, screenWidth, screenHeight, mmWidth, mmHeight);
    RROutput output = output_;
    const bool done = XRRSetCrtcConfig(display_, resources, crtc_, CurrentTime, x, y, modeId, originalRotation_,
                                       &output, 1) == RRSetConfigSuccess;
    if (done && !grow && (screenWidth != currentWidth || screenHeight != currentHeight))
        XRRSetScreenSize(display_, root_, screenWidth, screenHeight, mmWidth, mmHeight);
    XUngrabServer(display_);
    // Sends the ungrab, which could otherwise sit in Xlib's buffer and keep other clients blocked,
    // and waits until the server has handled it.
    XSync(display_, False);
    XRRFreeScreenResources(resources);
    return done;
}

bool RandrModeList::setMode(unsigned index)
{
    if (index >= modes.count() || !crtc_)
        return false;
    // Saving again on a second switch would make restore return to the first switched mode instead
    // of the desktop's.
    if (!switched_ && !saveOriginal())
        return false;
    const DisplayMode& m = modes[index];
    if (!apply(modeIds_[static_cast<unsigned>(m.deviceModeIndex)], 0, 0, m.width, m.height))
        return false;
    switched_ = true;
    return true;
}

bool RandrModeList::setClosestMode(int width, int height, int bits, int refreshRate)
{
    const int best = closestDisplayMode(modes, width, height, bits, refreshRate);
    return best >= 0 && setMode(static_cast<unsigned>(best));
}

bool RandrModeList::restore()
{
    if (!switched_)
        return true;
    // Cleared before the attempt, so a later call, such as the destructor's after an explicit
    // restore, does nothing and returns true.
    switched_ = false;
    return apply(originalMode_, originalX_, originalY_, originalWidth_, originalHeight_);
}

// Asks the server for the CRTC's present size. When that fails, or the CRTC is off and reports 0,
// width and height keep the caller's values and the result is false.
bool RandrModeList::modeInForce(int& width, int& height)
{
    if (!crtc_)
        return false;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root_);
    if (!resources)
        return false;
    bool known = false;
    if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display_, resources, crtc_)) {
        if (crtc->width > 0 && crtc->height > 0) {
            width = static_cast<int>(crtc->width);
            height = static_cast<int>(crtc->height);
            known = true;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return known;
}
