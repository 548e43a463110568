// Display modes through XRandR on an Xorg server with the dummy driver, whose modes
// really switch (tools/xorg-dummy.conf: a 1280 x 1024 desktop with the usual VESA modes).
#include "shell/x11/RandrModeList.h"

// Before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

// Opens a connection for each test and notes the desktop's size before anything switches. Servers
// with fewer than two modes skip the tests.
class RandrModeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X server";
        int width = 0, height = 0;
        RandrModeList probe(display);
        if (probe.count() < 2 || !probe.modeInForce(width, height))
            GTEST_SKIP() << "this server switches no modes (" << probe.count() << " listed)";
        desktopWidth = width;
        desktopHeight = height;
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp failed or skipped, so the display may be null here.
        if (display)
            XCloseDisplay(display);
    }

    // The screen's size as the server now reports it.
    void screenSize(int& width, int& height)
    {
        Window root;
        int x, y;
        unsigned w, h, border, depth;
        // Asks the server each time; Xlib's DisplayWidth and DisplayHeight return values kept in
        // the connection and could still show the size before a switch.
        XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }

    Display* display = nullptr;
    int desktopWidth = 0, desktopHeight = 0;
};

TEST_F(RandrModeListTest, NarrowedListHasOneRatePerSizeOfAtLeast640x480In32Bits)
{
    RandrModeList list(display);
    list.narrow();
    ASSERT_GT(list.count(), 2u);
    for (unsigned i = 0; i < list.count(); ++i) {
        const DisplayMode& m = list.mode(i);
        SCOPED_TRACE(testing::Message() << m.width << "x" << m.height << "@" << m.refreshRate);
        EXPECT_GE(m.width, 640);
        EXPECT_GE(m.height, 480);
        EXPECT_EQ(m.bitsPerPixel, 32);  // depth 24 in 32-bit pixels
        EXPECT_GT(m.refreshRate, 0);
        if (i > 0) {
            const DisplayMode& p = list.mode(i - 1);
            // The list is ordered by area: 640 x 480 with 307200 pixels comes before 800 x 600
            // with 480000. Equal areas are allowed, but neighbours of the same size are not.
            EXPECT_LE(p.width * p.height, m.width * m.height);
            EXPECT_FALSE(p.width == m.width && p.height == m.height) << "two rates for one size";
        }
    }
}

TEST_F(RandrModeListTest, ClosestModeSwitchesTheScreenAndRestoreBringsTheDesktopBack)
{
    // The cases run on one list without restoring in between, so each choice is made while another
    // mode is in force. A request beyond all modes, 4000 x 3000, ends at the largest, 1280 x 1024.
    const struct {
        int width, height, refreshRate;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {800, 600, 85, 800, 600},
        {1024, 768, 60, 1024, 768},
        {1000, 700, 85, 1024, 768},  // nearest by size
        {4000, 3000, 85, 1280, 1024},
    };
    RandrModeList list(display);
    list.narrow();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_TRUE(list.setClosestMode(c.width, c.height, 32, c.refreshRate));
        EXPECT_TRUE(list.switched());
        int width = 0, height = 0;
        // The mode and the screen's size are separate in RandR, so both are checked: a switch that
        // changed only the mode would pass the first check and fail the second.
        ASSERT_TRUE(list.modeInForce(width, height));
        EXPECT_EQ(width, c.expectedWidth);
        EXPECT_EQ(height, c.expectedHeight);
        screenSize(width, height);
        EXPECT_EQ(width, c.expectedWidth);
        EXPECT_EQ(height, c.expectedHeight);
    }
    // Returns to the size noted in SetUp, whatever the number of switches since.
    ASSERT_TRUE(list.restore());
    EXPECT_FALSE(list.switched());
    int width = 0, height = 0;
    ASSERT_TRUE(list.modeInForce(width, height));
    EXPECT_EQ(width, desktopWidth);
    EXPECT_EQ(height, desktopHeight);
    screenSize(width, height);
    EXPECT_EQ(width, desktopWidth);
    EXPECT_EQ(height, desktopHeight);
}

TEST_F(RandrModeListTest, AListThatGoesWhileSwitchedRestoresTheDesktop)
{
    {
        // The inner block ends the list's life while it is still switched. No restore() is called,
        // so bringing the desktop back is left to the destructor.
        RandrModeList list(display);
        list.narrow();
        ASSERT_TRUE(list.setClosestMode(640, 480, 32, 85));
    }
    // A new list asks for the mode in force, so the answer does not rest on anything the destroyed
    // one remembered.
    RandrModeList after(display);
    int width = 0, height = 0;
    ASSERT_TRUE(after.modeInForce(width, height));
    EXPECT_EQ(width, desktopWidth);
    EXPECT_EQ(height, desktopHeight);
    // Out of range: nothing is asked of the server.
    EXPECT_FALSE(after.setMode(after.count()));
    EXPECT_FALSE(after.switched());
}

}  // namespace
