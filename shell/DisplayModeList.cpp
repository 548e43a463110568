/*
 * Reads the display's modes at construction and switches between them through two function
 * pointers. Sorting and filtering touch only the short entries in modes; deviceModes keeps the
 * full records in their original order, and deviceModeIndex leads from an entry to its record when
 * setMode needs it.
 */
#include "shell/DisplayModeList.h"

namespace {
BOOL platformEnumerate(DWORD modeNumber, DEVMODEA* mode)
{
    return EnumDisplaySettingsA(nullptr, modeNumber, mode);
}
LONG platformChange(DEVMODEA* mode, DWORD flags) { return ChangeDisplaySettingsA(mode, flags); }
}  // namespace

DisplayModeList::DisplayModeList() : DisplayModeList(&platformEnumerate, &platformChange) {}

DisplayModeList::DisplayModeList(EnumerateFn enumerate, ChangeFn change) : enumerate_(enumerate), change_(change)
{
    // The parameter hides the method of the same name, hence this->.
    this->enumerate();
}

void DisplayModeList::enumerate()
{
    for (DWORD i = 0;; ++i) {
        DEVMODEA dm{};
        // The platform requires the structure's size to be set before the call.
        dm.dmSize = sizeof(dm);
        if (!enumerate_(i, &dm))
            break;
        // Both lists grow by one per mode, so i is the mode number and also the record's position
        // in deviceModes.
        modes.append(DisplayMode{static_cast<int>(dm.dmPelsWidth), static_cast<int>(dm.dmPelsHeight),
                                 static_cast<int>(dm.dmBitsPerPel), static_cast<int>(dm.dmDisplayFrequency),
                                 static_cast<int>(i)});
        deviceModes.append(dm);
    }
    sortDisplayModes(modes);
}

void DisplayModeList::filter(int minWidth, int minHeight, int minBits, int maxWidth, int maxHeight, int maxBits,
                             int minRefreshRate, int maxRefreshRate)
{
    filterDisplayModes(modes, minWidth, minHeight, minBits, maxWidth, maxHeight, maxBits, minRefreshRate,
                       maxRefreshRate);
}

void DisplayModeList::keepClosestRefreshRate(int preferred) { ::keepClosestRefreshRate(modes, preferred); }

bool DisplayModeList::setMode(unsigned index)
{
    if (index >= modes.count())
        return false;
    // A copy, because the change function takes a pointer it could write through.
    DEVMODEA dm = deviceModes[static_cast<unsigned>(modes[index].deviceModeIndex)];
    // CDS_FULLSCREEN makes the change temporary and leaves the stored desktop mode alone, so
    // restore can return to it with a null mode.
    if (change_(&dm, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
        return false;
    // Noted only after a successful switch, as modeInForce falls back on this size.
    setWidth_ = modes[index].width;
    setHeight_ = modes[index].height;
    return true;
}

bool DisplayModeList::setClosestMode(int width, int height, int bits, int refreshRate)
{
    const int best = closestDisplayMode(modes, width, height, bits, refreshRate);
    // An empty list gives -1, which must be caught before the cast to unsigned.
    return best >= 0 && setMode(static_cast<unsigned>(best));
}

bool DisplayModeList::restore() { return change_(nullptr, 0) == DISP_CHANGE_SUCCESSFUL; }

bool DisplayModeList::modeInForce(int& width, int& height)
{
    DEVMODEA dm{};
    dm.dmSize = sizeof(dm);
    // A reported size counts only when both sides lie in 1 to 32767; otherwise the size set last
    // is used.
    if (enumerate_(ENUM_CURRENT_SETTINGS, &dm) && dm.dmPelsWidth > 0 && dm.dmPelsHeight > 0 &&
        dm.dmPelsWidth <= 0x7fff && dm.dmPelsHeight <= 0x7fff) {
        width = static_cast<int>(dm.dmPelsWidth);
        height = static_cast<int>(dm.dmPelsHeight);
        return true;
    }
    if (setWidth_ <= 0 || setHeight_ <= 0)
        return false;
    width = setWidth_;
    height = setHeight_;
    return true;
}
