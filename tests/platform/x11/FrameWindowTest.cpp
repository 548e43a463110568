// gtest first: the X headers define None, Bool and True as macros.
#include <gtest/gtest.h>

#include "platform/x11/FrameWindow.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/x11/X11TestApp.h"

namespace {

// Writes down what reaches it, in order.
class RecordingWindow : public platform::FrameWindow {
public:
    // The flag belongs to the caller and must outlive the window, which sets it while destroying
    // itself.
    explicit RecordingWindow(bool* gone) : gone(gone) {}
    std::vector<std::string> log;
    // -1 stands for no motion seen so far.
    int motionX = -1, motionY = -1;

protected:
    bool onCreate() override
    {
        log.push_back("create");
        return true;
    }
    void onClose() override
    {
        log.push_back("close");
        FrameWindow::onClose();
    }
    // Entries read like "down 65 repeat" or "down 13 alt"; the tests compare these strings whole,
    // so the wording and the order of the suffixes matter.
    void onKeyDown(unsigned key, bool repeat, bool alt) override
    {
        log.push_back("down " + std::to_string(key) + (repeat ? " repeat" : "") + (alt ? " alt" : ""));
    }
    void onKeyUp(unsigned key) override { log.push_back("up " + std::to_string(key)); }
    void onChar(const char* text) override { log.push_back(std::string("char ") + text); }
    void onButton(unsigned button, bool pressed, int, int) override
    {
        log.push_back("button " + std::to_string(button) + (pressed ? " down" : " up"));
    }
    // Just the latest position is kept and nothing is logged, so stray pointer motion can't
    // disturb the order of the entries.
    void onMouseMove(int x, int y) override
    {
        motionX = x;
        motionY = y;
    }
    // The window owns itself once created: it raises the caller's flag and then frees itself.
    // Nothing may touch the object after this.
    void postNcDestroy() override
    {
        *gone = true;
        delete this;
    }
    bool* gone;
};

bool contains(const std::vector<std::string>& log, const std::string& entry)
{
    for (const std::string& e : log)
        if (e == entry)
            return true;
    return false;
}

class FrameWindowTest : public ::testing::Test {
protected:
    // Focus is taken so that the keys sent by xdotool reach this window, and XSync waits until the
    // server has handled the requests.
    void SetUp() override
    {
        ASSERT_NE(app.display(), nullptr) << "no X display";
        window = new RecordingWindow(&gone);
        ASSERT_TRUE(window->create("Render", 100, 100, 320, 240));
        window->takeFocus();
        XSync(app.display(), False);
    }
    void TearDown() override
    {
        // A window that went through postNcDestroy has already deleted itself, so deleting it here
        // again would free it twice.
        if (!gone)
            delete window;
    }
    X11TestApp app;
    RecordingWindow* window = nullptr;
    bool gone = false;
};

TEST_F(FrameWindowTest, RealKeysArriveAsVirtualKeysWithRepeatsAltAndTypedText)
{
    EXPECT_EQ(window->log.front(), "create");
    ASSERT_TRUE(xdotool("key Left F9 shift+a alt+Return"));
    // Held past the server's repeat delay.
    ASSERT_TRUE(xdotool("keydown a sleep 1 keyup a"));
    ASSERT_TRUE(xdotool("type 'ls -1'"));
    // 49 is the key code of "1", the last character typed, so its release marks the end of all the
    // input sent above.
    ASSERT_TRUE(app.pumpUntil([&] { return contains(window->log, "up 49"); }))
        << ::testing::PrintToString(window->log);

    // Presses and their text in order (xdotool releases chords in an order of its own),
    // repeats folded into one entry, and a release for every key pressed.
    std::vector<std::string> presses;
    int releases = 0;
    bool repeating = false;
    for (const std::string& e : window->log) {
        if (e.rfind("up ", 0) == 0) {
            ++releases;
            continue;
        }
        // A held key yields "down 65 repeat" and "char a" over and over, in a number that depends
        // on timing. The whole run becomes one "repeated"; the first "char a", before any repeat,
        // is kept.
        if (e == "down 65 repeat") {
            if (!repeating)
                presses.push_back("repeated");
            repeating = true;
            continue;
        }
        if (repeating && e == "char a")
            continue;
        // Any other press or text ends the run of repeats.
        repeating = false;
        presses.push_back(e);
    }
    // Codes are virtual keys: 37 is Left, 120 F9, 16 Shift, 18 Alt. Return pressed with Alt gives
    // no text entry.
    const std::vector<std::string> expected = {
        "create",      "down 37", "down 120", "down 16",  "down 65", "char A",  "down 18",
        "down 13 alt", "down 65", "char a",   "repeated", "down 76", "char l",  "down 83",
        "char s",      "down 32", "char  ",   "down 189", "char -",  "down 49", "char 1",
    };
    EXPECT_EQ(presses, expected) << ::testing::PrintToString(window->log);
    // Six releases from the first line (Left, F9, Shift, a, Alt, Return), one from the held a, and
    // five from the typed characters.
    EXPECT_EQ(releases, 12);
}

TEST_F(FrameWindowTest, TheWindowManagersCloseAndAPostedCloseEndTheMainWindowAndTheLoop)
{
    // The loop ends with its main window, so Run would not return below without this.
    app.mainWindow = window;
    // A close sent the way a window manager sends it, from another client.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window->handle();
    // Atoms are shared by all clients of a server, so interning them on the second connection
    // gives the values the window's own client knows.
    close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(other, window->handle(), False, NoEventMask, &close);
    XFlush(other);
    XCloseDisplay(other);

    EXPECT_EQ(app.Run(), 0) << "the main window's end quits the loop";
    EXPECT_TRUE(gone);
    EXPECT_EQ(app.mainWindow, nullptr);

    // A second window, closed by a posted close that comes after the idle frames.
    struct Closing : X11TestApp {
        platform::FrameWindow* target = nullptr;
        int idles = 0;
        bool OnIdle(long) override
        {
            // The count equals 3 just once, so a single close is posted however many idle calls
            // there are.
            if (++idles == 3)
                target->postClose();
            return true;
        }
    } loop;
    // The second window needs its own flag, since the fixture's flag already tells TearDown that
    // the first window is gone.
    bool secondGone = false;
    auto* second = new RecordingWindow(&secondGone);
    ASSERT_TRUE(second->create("Second", 0, 0, 64, 64));
    loop.mainWindow = second;
    loop.target = second;
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_TRUE(secondGone);
    EXPECT_GE(loop.idles, 3);
}

TEST_F(FrameWindowTest, AGrabbedPointerIsWarpedAndItsMotionReported)
{
    ASSERT_TRUE(window->grabPointer(true));
    window->warpPointer(160, 120);
    Window root, child;
    int rootX, rootY, x = -1, y = -1;
    unsigned mask;
    // Asks the server itself where the pointer is, relative to the window, independently of the
    // events the window has received.
    XQueryPointer(app.display(), window->handle(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
    ASSERT_TRUE(app.pumpUntil([&] { return window->motionX == 160 && window->motionY == 120; }));

    ASSERT_TRUE(xdotool("mousemove_relative -- 7 -5 click 1"));
    // The click comes after the move, so once its release is logged the motion has been handled
    // too.
    ASSERT_TRUE(app.pumpUntil([&] { return contains(window->log, "button 1 up"); }));
    // 160 + 7 = 167 across and 120 - 5 = 115 down, counted from the warped position.
    EXPECT_EQ(window->motionX, 167);
    EXPECT_EQ(window->motionY, 115);
    EXPECT_TRUE(contains(window->log, "button 1 down"));
    EXPECT_TRUE(window->grabPointer(false));
}

}  // namespace
