/*
 * Sorts, narrows and searches a list of display modes and stores the chosen one in the settings.
 * Narrowing relies on the sorted order, because keepClosestRefreshRate compares only neighbouring
 * entries of the same size.
 */
#include "shell/DisplayModes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/Settings.h"

namespace {

int pixelCount(const DisplayMode& m) { return m.width * m.height; }

// |a - b| modulo 2^32. A request comes from the settings, which the console can set to
// anything, so the difference of two ints may not fit one.
uint32_t difference(int a, int b)
{
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    // Unsigned subtraction cannot overflow: for 2147483647 and -2147483648 it gives 4294967295.
    return a > b ? ua - ub : ub - ua;
}

}  // namespace

void sortDisplayModes(GrowArray<DisplayMode>& modes)
{
    // A stable sort, so modes with equal pixel counts keep their order.
    std::stable_sort(modes.begin(), modes.end(),
                     [](const DisplayMode& a, const DisplayMode& b) { return pixelCount(a) < pixelCount(b); });
}

void filterDisplayModes(GrowArray<DisplayMode>& modes, int minWidth, int minHeight, int minBits, int maxWidth,
                        int maxHeight, int maxBits, int minRefreshRate, int maxRefreshRate)
{
    // Runs backwards so that a removal shifts only entries already checked.
    for (unsigned i = modes.count(); i-- > 0;) {
        const DisplayMode& m = modes[i];
        if (m.width < minWidth || m.width > maxWidth || m.height < minHeight || m.height > maxHeight ||
            m.bitsPerPixel < minBits || m.bitsPerPixel > maxBits || m.refreshRate < minRefreshRate ||
            m.refreshRate > maxRefreshRate)
            modes.remove(i);
    }
}

void keepClosestRefreshRate(GrowArray<DisplayMode>& modes, int preferred)
{
    unsigned start = 0;
    while (start < modes.count()) {
        unsigned end = start + 1;
        int chosen = modes[start].refreshRate;
        while (end < modes.count() && modes[end].width == modes[start].width &&
               modes[end].height == modes[start].height) {
            // The strict comparison lets the earlier entry win a tie: with 80 before 90 and 85
            // preferred, 80 stays.
            if (std::abs(modes[end].refreshRate - preferred) < std::abs(chosen - preferred))
                chosen = modes[end].refreshRate;
            ++end;
        }
        for (unsigned i = end; i-- > start;) {
            if (modes[i].refreshRate != chosen) {
                modes.remove(i);
                // The run shrinks with each removal, so end still marks the start of the next
                // size.
                --end;
            }
        }
        start = end;
    }
}

int closestDisplayMode(const GrowArray<DisplayMode>& modes, int width, int height, int bits, int refreshRate)
{
    if (modes.count() == 0)
        return -1;
    int best = 0;
    // When no entry comes closer than this starting distance, the first entry is returned.
    uint32_t bestDistance = 2147483647u;
    for (unsigned i = 0; i < modes.count(); ++i) {
        const DisplayMode& m = modes[i];
        // One bit of depth weighs 65536, one pixel 256 and one hertz 1. For 800x600, 32 bits at 85
        // Hz, the same size with 16 bits is 1048576 away, but 1024x768 with 32 bits at 60 Hz only
        // 57344 + 43008 + 25 = 100377, so the latter wins.
        const uint32_t d = (difference(m.bitsPerPixel, bits) << 16) + 256u * difference(m.width, width) +
                           256u * difference(m.height, height) + difference(m.refreshRate, refreshRate);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void narrowForFullscreen(GrowArray<DisplayMode>& modes)
{
    // The filter has to come first: otherwise a 16-bit mode at 85 Hz could set the rate for its
    // size and drop the 32-bit mode at 75 Hz.
    filterDisplayModes(modes, 640, 480, 32, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff);
    keepClosestRefreshRate(modes, 85);
}

bool storeFullscreenMode(const DisplayMode& mode, int& refreshRate)
{
    const auto store = makeSettingsStore();
    if (!store->create())
        return false;
    store->setValue(mode.width, "Width");
    store->setValue(mode.height, "Height");
    char name[64];
    std::snprintf(name, sizeof(name), "RefreshRate_%dx%d", mode.width, mode.height);
    int rate = mode.refreshRate;
    // The rate starts as the mode's own, and a value stored for this size, as under
    // RefreshRate_1024x768, can replace it.
    store->queryValue(rate, name);
    store->setValue(rate, "RefreshRate");
    store->close();
    // Set only on success; when the store cannot be created, the caller's rate is unchanged.
    refreshRate = rate;
    return true;
}
