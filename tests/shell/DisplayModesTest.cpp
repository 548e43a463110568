// The choice among the display modes that both platforms' mode lists make: the fullscreen
// window's narrowing and the closest mode to a request.
#include "shell/DisplayModes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Mode {
    int w, h, bits, hz;
};

struct Entry {
    int w, h, hz, index;
    bool operator==(const Entry& o) const { return w == o.w && h == o.h && hz == o.hz && index == o.index; }
};
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << e.w << "x" << e.h << "@" << e.hz << "#" << e.index;
}

// The modes as a platform lists them (each numbered by its place), sorted and narrowed as
// the main window does.
GrowArray<DisplayMode> windowList(const std::vector<Mode>& table)
{
    GrowArray<DisplayMode> modes;
    for (size_t i = 0; i < table.size(); ++i)
        modes.append(DisplayMode{table[i].w, table[i].h, table[i].bits, table[i].hz, static_cast<int>(i)});
    sortDisplayModes(modes);
    narrowForFullscreen(modes);
    return modes;
}

std::vector<Entry> entries(const GrowArray<DisplayMode>& modes)
{
    std::vector<Entry> out;
    for (unsigned i = 0; i < modes.count(); ++i)
        out.push_back({modes[i].width, modes[i].height, modes[i].refreshRate, modes[i].deviceModeIndex});
    return out;
}

TEST(DisplayModes, NarrowingKeepsOneRatePerResolution)
{
    const struct {
        const char* name;
        std::vector<Mode> modes;
        std::vector<Entry> expected;
    } cases[] = {
        {"nearest to 85 per resolution",
         {{1024, 768, 32, 60},
          {1024, 768, 32, 70},
          {1024, 768, 32, 85},
          {1024, 768, 32, 100},
          {800, 600, 32, 60},
          {800, 600, 32, 75}},
         {{800, 600, 75, 5}, {1024, 768, 85, 2}}},
        {"equal distance: the earlier one stays",
         {{1280, 1024, 32, 75}, {1280, 1024, 32, 95}},
         {{1280, 1024, 75, 0}}},
        {"the same rate twice stays twice",
         {{1024, 768, 32, 85}, {1024, 768, 32, 85}, {1024, 768, 32, 60}},
         {{1024, 768, 85, 0}, {1024, 768, 85, 1}}},
        {"16-bit and small modes never appear",
         {{640, 480, 16, 85}, {512, 384, 32, 85}, {640, 400, 32, 85}, {800, 600, 32, 85}, {1024, 768, 24, 85}},
         {{800, 600, 85, 3}}},
        {"nothing left", {{320, 200, 32, 70}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entries(windowList(c.modes)), c.expected);
    }
}

TEST(DisplayModes, ClosestModeWeighsDepthThenSizeThenRate)
{
    const GrowArray<DisplayMode> modes =
        windowList({{640, 480, 32, 85}, {800, 600, 32, 85}, {1152, 864, 32, 75}, {1280, 1024, 32, 60}});
    const struct {
        int w, h, bits, hz;
        int expectedWidth;
    } cases[] = {
        {1024, 768, 32, 85, 1152},  // |128|+|96| beats |224|+|168| and |256|+|256|
        {800, 600, 32, 60, 800},    // a listed resolution wins at the list's rate
        {1024, 768, 16, 85, 1152},  // a 16-bit request still gets a 32-bit mode
        {0, 0, 32, 85, 640},
        {4000, 3000, 32, 0, 1280},
        // Stored settings can hold any number: each difference is still |mode - request|,
        // summed in unsigned 32-bit arithmetic (here the width terms wrap round).
        {-2147482648, 768, 32, 85, 1152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedWidth);
        const int chosen = closestDisplayMode(modes, c.w, c.h, c.bits, c.hz);
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(modes[static_cast<unsigned>(chosen)].width, c.expectedWidth);
    }
    EXPECT_EQ(closestDisplayMode(GrowArray<DisplayMode>(), 800, 600, 32, 85), -1);
}

}  // namespace
