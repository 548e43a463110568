// The display-mode list over scripted platform tables: enumeration, switching and restoring.
// The choice among the modes, the same on both platforms, is tested in DisplayModesTest.
#include <gtest/gtest.h>

#include <vector>

#include "shell/DisplayModeList.h"

namespace {

// Tests the list against two plain functions that stand in for the platform's calls to enumerate
// and change display modes. windowList() fills the shared table and builds a narrowed list from
// it; switching then ends in scriptedChange(), which records the request and answers with
// changeResult. The state is global because plain function pointers carry none, so a test sets
// what it depends on first. The last test asks the real display instead.
struct Mode {
    int w, h, bits, hz;
    DWORD flags = 0;
};
std::vector<Mode> table;
std::vector<std::pair<DEVMODEA, DWORD>> changes;  // (mode, flags) of each change request
// Set by a null mode with flags 0, which is how Windows is told to go back to the mode in the
// registry.
bool nullRestore = false;
LONG changeResult = DISP_CHANGE_SUCCESSFUL;

BOOL scriptedEnumerate(DWORD i, DEVMODEA* dm)
{
    // FALSE marks the end of the table, and an index such as ENUM_CURRENT_SETTINGS also lies past
    // it.
    if (i >= table.size())
        return FALSE;
    dm->dmPelsWidth = table[i].w;
    dm->dmPelsHeight = table[i].h;
    dm->dmBitsPerPel = table[i].bits;
    dm->dmDisplayFrequency = table[i].hz;
    dm->dmDisplayFlags = table[i].flags;
    return TRUE;
}

LONG scriptedChange(DEVMODEA* dm, DWORD flags)
{
    if (dm)
        changes.emplace_back(*dm, flags);
    else
        nullRestore = flags == 0;
    return changeResult;
}

// index is the mode's place in the platform's order. It tells apart modes that look equal here
// because they differ only in colour depth.
struct Entry {
    int w, h, hz, index;
    bool operator==(const Entry& o) const { return w == o.w && h == o.h && hz == o.hz && index == o.index; }
};
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << e.w << "x" << e.h << "@" << e.hz << "#" << e.index;
}

std::vector<Entry> entries(const DisplayModeList& list)
{
    std::vector<Entry> out;
    for (unsigned i = 0; i < list.count(); ++i)
        out.push_back(
            {list.mode(i).width, list.mode(i).height, list.mode(i).refreshRate, list.mode(i).deviceModeIndex});
    return out;
}

// The main window's narrowing: at least 640 x 480 and 32 bits, one rate near 85 Hz.
DisplayModeList windowList(std::vector<Mode> modes)
{
    table = std::move(modes);
    changes.clear();
    // Success by default; a test that wants a refusal sets it after building the list.
    changeResult = DISP_CHANGE_SUCCESSFUL;
    DisplayModeList list(&scriptedEnumerate, &scriptedChange);
    // The upper limits are the largest int, so they shut nothing out.
    list.filter(640, 480, 32, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    list.keepClosestRefreshRate(85);
    return list;
}

TEST(DisplayModeList, SortsBySizeKeepingThePlatformOrderWithinASize)
{
    table = {{1024, 768, 32, 60}, {800, 600, 32, 60}, {1024, 768, 16, 60},
             {640, 480, 32, 60},  {800, 600, 16, 75}, {768, 1024, 32, 60}};
    DisplayModeList list(&scriptedEnumerate, &scriptedChange);
    // 768 x 1024 comes last although it is narrower than 800 x 600, so the order is not by width.
    EXPECT_EQ(entries(list), (std::vector<Entry>{{640, 480, 60, 3},
                                                 {800, 600, 60, 1},
                                                 {800, 600, 75, 4},
                                                 {1024, 768, 60, 0},
                                                 {1024, 768, 60, 2},
                                                 {768, 1024, 60, 5}}));
}

TEST(DisplayModeList, SwitchingPassesTheWholePlatformRecordAndReportsRefusal)
{
    DisplayModeList list = windowList({{1024, 768, 32, 85, 7}, {800, 600, 32, 85, 9}});
    // Sorting puts 800 x 600 (flags 9) at 0 and 1024 x 768 (flags 7) at 1, the reverse of the
    // platform's order, so a 7 shows that the entry led back to its own record.
    ASSERT_TRUE(list.setMode(1));
    EXPECT_EQ(changes.back().first.dmDisplayFlags, 7u);  // the record behind entry 1 (#0)
    EXPECT_EQ(changes.back().second, static_cast<DWORD>(CDS_FULLSCREEN));

    // The closest entry goes to the platform the same way.
    changes.clear();
    // 800 x 600 is off by 20 + 10 = 30, 1024 x 768 by 244 + 178 = 422.
    ASSERT_TRUE(list.setClosestMode(780, 590, 32, 85));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first.dmDisplayFlags, 9u);
    EXPECT_EQ(changes[0].second, static_cast<DWORD>(CDS_FULLSCREEN));

    changes.clear();
    EXPECT_FALSE(list.setMode(list.count()));  // out of range: the platform is not asked
    EXPECT_TRUE(changes.empty());

    changeResult = DISP_CHANGE_BADMODE;
    EXPECT_FALSE(list.setMode(0));
    EXPECT_FALSE(list.setClosestMode(800, 600, 32, 85));
    changeResult = DISP_CHANGE_SUCCESSFUL;
    // Cleared, so that true can only come from the restore below.
    nullRestore = false;
    EXPECT_TRUE(list.restore());
    EXPECT_TRUE(nullRestore);

    DisplayModeList empty = windowList({});
    changes.clear();
    EXPECT_FALSE(empty.setClosestMode(800, 600, 32, 85));
    EXPECT_TRUE(changes.empty());
}

TEST(DisplayModeList, RealEnumerationListsTheDesktopMode)
{
    DisplayModeList list;
    // Limits this wide keep the desktop mode whatever its size, depth and rate.
    list.filter(1, 1, 1, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    bool found = false;
    for (unsigned i = 0; i < list.count(); ++i)
        found |= list.mode(i).width == GetSystemMetrics(SM_CXSCREEN) &&
                 list.mode(i).height == GetSystemMetrics(SM_CYSCREEN);
    EXPECT_TRUE(found) << list.count() << " modes";
}

}  // namespace
