#include "shell/DisplayModeList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {
BOOL platformEnumerate(DWORD modeNumber, DEVMODEA* mode)
{
    return EnumDisplaySettingsA(nullptr, modeNumber, mode);
}
LONG platformChange(DEVMODEA* mode, DWORD flags) { return ChangeDisplaySettingsA(mode, flags); }

int pixelCount(const DisplayMode& m) { return m.width * m.height; }

// |a - b| modulo 2^32. A request comes from the settings, which the console can set to
// anything, so the difference of two ints may not fit one.
uint32_t difference(int a, int b)
{
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    return a > b ? ua - ub : ub - ua;
}
}  // namespace

DisplayModeList::DisplayModeList() : DisplayModeList(&platformEnumerate, &platformChange) {}

DisplayModeList::DisplayModeList(EnumerateFn enumerate, ChangeFn change)
    : enumerate_(enumerate), change_(change)
{
    this->enumerate();
}

void DisplayModeList::enumerate()
{
    for (DWORD i = 0;; ++i) {
        DEVMODEA dm{};
        dm.dmSize = sizeof(dm);
        if (!enumerate_(i, &dm))
            break;
        modes.append(DisplayMode{static_cast<int>(dm.dmPelsWidth), static_cast<int>(dm.dmPelsHeight),
                                 static_cast<int>(dm.dmBitsPerPel),
                                 static_cast<int>(dm.dmDisplayFrequency), static_cast<int>(i)});
        deviceModes.append(dm);
    }
    // Equal sizes keep the platform's order of depths and rates.
    std::stable_sort(modes.begin(), modes.end(),
                     [](const DisplayMode& a, const DisplayMode& b) { return pixelCount(a) < pixelCount(b); });
}

void DisplayModeList::filter(int minWidth, int minHeight, int minBits, int maxWidth,
                             int maxHeight, int maxBits, int minRefreshRate, int maxRefreshRate)
{
    for (unsigned i = modes.count(); i-- > 0;) {
        const DisplayMode& m = modes[i];
        if (m.width < minWidth || m.width > maxWidth || m.height < minHeight ||
            m.height > maxHeight || m.bitsPerPixel < minBits || m.bitsPerPixel > maxBits ||
            m.refreshRate < minRefreshRate || m.refreshRate > maxRefreshRate)
            modes.remove(i);
    }
}

void DisplayModeList::keepClosestRefreshRate(int preferred)
{
    unsigned start = 0;
    while (start < modes.count()) {
        unsigned end = start + 1;
        int chosen = modes[start].refreshRate;
        while (end < modes.count() && modes[end].width == modes[start].width &&
               modes[end].height == modes[start].height) {
            if (std::abs(modes[end].refreshRate - preferred) < std::abs(chosen - preferred))
                chosen = modes[end].refreshRate;
            ++end;
        }
        for (unsigned i = end; i-- > start;) {
            if (modes[i].refreshRate != chosen) {
                modes.remove(i);
                --end;
            }
        }
        start = end;
    }
}

bool DisplayModeList::setMode(unsigned index)
{
    if (index >= modes.count())
        return false;
    DEVMODEA dm = deviceModes[static_cast<unsigned>(modes[index].deviceModeIndex)];
    if (change_(&dm, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
        return false;
    setWidth_ = modes[index].width;
    setHeight_ = modes[index].height;
    return true;
}

bool DisplayModeList::setClosestMode(int width, int height, int bits, int refreshRate)
{
    if (modes.count() == 0)
        return false;
    unsigned best = 0;
    uint32_t bestDistance = 2147483647u;
    for (unsigned i = 0; i < modes.count(); ++i) {
        const DisplayMode& m = modes[i];
        uint32_t d = (difference(m.bitsPerPixel, bits) << 16) + 256u * difference(m.width, width) +
                     256u * difference(m.height, height) + difference(m.refreshRate, refreshRate);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return setMode(best);
}

bool DisplayModeList::restore() { return change_(nullptr, 0) == DISP_CHANGE_SUCCESSFUL; }

bool DisplayModeList::modeInForce(int& width, int& height)
{
    DEVMODEA dm{};
    dm.dmSize = sizeof(dm);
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
