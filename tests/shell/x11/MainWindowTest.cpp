// The X11 main window driven through its message loop with events sent through the server:
// mouse-look's grab and the two Escapes, and the stored preferences and window rectangle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/ShellTestApp.h"
#include "support/TestPlatform.h"

#include <X11/Xlib.h>

namespace {

using testplatform::SettingsGuard;

// Keeps the whole stored record by name; a name that is absent yields a default one when indexed.
std::map<std::string, SettingsGuard::Stored> storedValues()
{
    std::map<std::string, SettingsGuard::Stored> m;
    for (auto& v : SettingsGuard::values())
        m[v.name] = v;
    return m;
}

// A left-button press at (x, y) of the window, as the server delivers one.
void sendClick(platform::FrameWindow* window, int x, int y)
{
    Display* display = window->display();
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = display;
    event.xbutton.window = window->handle();
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window->handle(), True, ButtonPressMask, &event);
    // Waits until the server has processed the request, so the press is already on its way to the
    // window when the function returns.
    XSync(display, False);
}

// Whether some client holds the pointer: another connection's grab then fails.
bool pointerGrabbedElsewhere()
{
    // A connection of its own is needed because a client that already holds the pointer may grab
    // it again without an error.
    Display* other = XOpenDisplay(nullptr);
    if (!other)
        return false;
    const int result = XGrabPointer(other, DefaultRootWindow(other), False, 0, GrabModeAsync, GrabModeAsync, None,
                                    None, CurrentTime);
    // The probe's own successful grab is given up at once, or it would take the pointer from the
    // window under test.
    if (result == GrabSuccess)
        XUngrabPointer(other, CurrentTime);
    XCloseDisplay(other);
    // Other failures do not count as a grab, nor does a display that cannot be opened.
    return result == AlreadyGrabbed;
}

class X11MainWindow : public ::testing::Test {
protected:
    SettingsGuard guard;
};

TEST_F(X11MainWindow, AClickGrabsThePointerTheFirstEscapeLetsGoAndASecondOneCloses)
{
    ShellTestApp app;
    std::vector<bool> captured, grabbed;
    app.onFrame = [&](TestApp& a, int frame) {
        // State is read before this frame's event is sent, so each entry shows the effect of the
        // previous frame: frame 1 is free and clicks, frame 2 is grabbed and sends Escape, frame 3
        // is free and sends the second Escape.
        captured.push_back(mainWindowOf(a).isMouseCaptured());
        grabbed.push_back(pointerGrabbedElsewhere());
        if (frame == 1)
            sendClick(a.mainWindow, 10, 10);
        if (frame == 2 || frame == 3)
            testplatform::postKey(a.mainWindow, 27, true);
        // The callback never ends the run, so only the second Escape can.
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    // Frame 3 still runs: the first Escape did not close.
    EXPECT_EQ(captured, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(grabbed, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(app.createCalls, 1);
}

TEST_F(X11MainWindow, StoredPreferencesAreReadAndTheWindowsRectangleIsStoredAtClose)
{
    SettingsGuard::setDword("ShowDebugInfo", 1);
    SettingsGuard::setDword("MouseSpeed", 9);
    // The rectangle is stored as edges: 740 - 100 gives the width of 640 and 530 - 50 the height
    // of 480.
    SettingsGuard::setDword("WindowedLeft", 100);
    SettingsGuard::setDword("WindowedTop", 50);
    SettingsGuard::setDword("WindowedRight", 740);
    SettingsGuard::setDword("WindowedBottom", 530);
    ShellTestApp app;
    bool debugSeen = false;
    int speed = 0, width = 0, height = 0;
    app.onFrame = [&](TestApp& a, int) {
        debugSeen = a.showDebugInfo;
        speed = mainWindowOf(a).mouseSensitivity();
        width = a.mainWindow->width();
        height = a.mainWindow->height();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(debugSeen);
    EXPECT_EQ(speed, 9);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    auto values = storedValues();
    EXPECT_EQ(values["MouseSpeed"].value, 9u);
    EXPECT_EQ(values["FullScreen"].value, 0u);
    // Only the differences are compared, so the test does not depend on where the window was
    // placed.
    EXPECT_EQ(int(values["WindowedRight"].value - values["WindowedLeft"].value), 640);
    EXPECT_EQ(int(values["WindowedBottom"].value - values["WindowedTop"].value), 480);
}

}  // namespace
