// Fullscreen on a display that really switches: these cases run inside a Wine virtual
// desktop (1280 x 1024 at the start), whose modes the platform enumerates and changes.
#include <gtest/gtest.h>

#include "app/TestApp.h"
#include "shell/DisplayModeList.h"
#include "shell/MainWindow.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Asks the display again on every call and caches nothing, so readings taken before, during and
// after a run can be compared. The null device name selects the display the calling thread runs
// on.
SIZE currentMode()
{
    DEVMODEA dm{};
    // The caller must fill in the structure size before the call.
    dm.dmSize = sizeof(dm);
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm);
    return {static_cast<LONG>(dm.dmPelsWidth), static_cast<LONG>(dm.dmPelsHeight)};
}

TEST(Fullscreen, TheDesktopOffersSeveralModesToChooseFrom)
{
    DisplayModeList list;
    list.filter(640, 480, 32, 2147483647, 2147483647, 2147483647, 0, 2147483647);
    list.keepClosestRefreshRate(85);
    EXPECT_GE(list.count(), 4u);
    std::printf("display modes of the test desktop: %u of at least 640 x 480 x 32\n", list.count());
}

TEST(Fullscreen, AStoredFullscreenStartSwitchesTheDisplayAndTheCloseRestoresIt)
{
    SettingsKeyGuard guard;
    SettingsKeyGuard::setDword("FullScreen", 1);
    SettingsKeyGuard::setDword("Width", 800);
    SettingsKeyGuard::setDword("Height", 600);
    const SIZE desktop = currentMode();
    // With a desktop already 800 wide, the width check below would pass without any switch, so the
    // test stops here.
    ASSERT_NE(desktop.cx, 800);

    TestApp app;
    SIZE during{};
    RECT rect{};
    LONG style = 0;
    bool captured = false;
    // Everything is sampled inside a frame, while the fullscreen window exists. The callback keeps
    // returning true, so it is the posted Escape that ends the run, through the window's own
    // close.
    app.onFrame = [&](TestApp& a, int) {
        during = currentMode();
        GetWindowRect(a.mainWindow->handle(), &rect);
        style = GetWindowLongA(a.mainWindow->handle(), GWL_STYLE);
        captured = static_cast<MainWindow*>(a.mainWindow)->isMouseCaptured();
        PostMessageA(a.mainWindow->handle(), WM_KEYDOWN, VK_ESCAPE, 1);
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(during.cx, 800);
    EXPECT_EQ(during.cy, 600);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(captured);
    // Read only after runProgram has returned, when the close should have put the desktop mode
    // back.
    const SIZE after = currentMode();
    EXPECT_EQ(after.cx, desktop.cx);
    EXPECT_EQ(after.cy, desktop.cy);
}

}  // namespace
