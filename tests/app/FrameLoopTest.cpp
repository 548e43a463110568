// The application object driven for real: main window, message loop, restarts and the
// settings store. Every case starts without settings (the guard restores them after). The
// cases run on both platforms but those about Windows' own window calls and queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <numeric>

#include "TestApp.h"
#include "support/TestPlatform.h"

namespace {

using testplatform::DWORD;
using testplatform::postKey;
using SettingsKeyGuard = testplatform::SettingsGuard;

// Snapshot of the store keyed by name, so a test can look values up and erase them without
// touching the store. Indexing the map with an absent name adds a blank entry instead of failing,
// so presence has to be checked with count().
std::map<std::string, SettingsKeyGuard::Stored> storedValues()
{
    std::map<std::string, SettingsKeyGuard::Stored> m;
    for (auto& v : SettingsKeyGuard::values())
        m[v.name] = v;
    return m;
}

class FrameLoop : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the guard exists before the test body and
    // outlives the TestApp declared in it. Whatever the application stores on its way out is
    // written before the guard restores the settings.
    SettingsKeyGuard guard;
};

// Checks the defaults twice: as the running application sees them during a frame, and as they
// stand in the store after runProgram returns.
TEST_F(FrameLoop, FirstStartUsesDefaultsAndExitStoresExactlyTheTenBindings)
{
    TestApp app;
    // -1 matches neither expected value, so the checks fail if the frame callback never runs.
    int seenConsoleKey = -1, seenVolume = -1;
    app.onFrame = [&](TestApp& a, int) {
        seenConsoleKey = a.consoleKey;
        seenVolume = a.soundVolume;
        // Returning false ends the run after this first frame.
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(seenConsoleKey, 9);
    EXPECT_EQ(seenVolume, 100);
    EXPECT_EQ(app.demoModeKey, 70);
    EXPECT_FLOAT_EQ(app.speed, 1024.0f);

    auto values = storedValues();
    const std::pair<const char*, DWORD> expected[] = {
        {"LeftKey", 37},      {"RightKey", 39}, {"UpKey", 17},          {"DownKey", 16},    {"ForwardsKey", 38},
        {"BackwardsKey", 40}, {"ResetKey", 13}, {"ScreenshotKey", 120}, {"ShowFpsKey", 32}, {"ConsoleKey", 9},
    };
    for (auto& [name, value] : expected) {
        // ASSERT stops here on a missing name; the lookups below would otherwise insert it and
        // compare a blank entry.
        ASSERT_TRUE(values.count(name)) << name;
        EXPECT_EQ(values[name].type, testplatform::kNumberType) << name;
        EXPECT_EQ(values[name].value, value) << name;
        // Names already accounted for are dropped, so what is left in the map at the end is
        // everything that is not a binding.
        values.erase(name);
    }
    // The volume had no stored value, and using its default of 100 must not create one.
    EXPECT_FALSE(values.count("SoundVolume"));
    // Besides the bindings only the window's own values are written.
    for (auto& [name, v] : values) {
        // This is a list of permitted names, not required ones: a leftover value must be in it,
        // but none of them has to be present.
        static const char* const windowValues[] = {"WindowedLeft",   "WindowedRight", "WindowedTop",
                                                   "WindowedBottom", "FullScreen",    "MouseSpeed"};
        EXPECT_NE(std::find_if(std::begin(windowValues), std::end(windowValues),
                               [&](const char* w) { return name == w; }),
                  std::end(windowValues))
            << "unexpected value " << name;
    }
}

// Two of the ten bindings are stored beforehand and a third, RightKey, is left out, which shows
// that a missing value falls back to its own default without disturbing the others.
TEST_F(FrameLoop, StoredBindingsAndVolumeAreReadAndVolumeIsNotRewritten)
{
    // The values are set before the application object exists, so they are in place whenever it
    // reads them.
    SettingsKeyGuard::setDword("ConsoleKey", 192);
    SettingsKeyGuard::setDword("LeftKey", 65);
    SettingsKeyGuard::setDword("SoundVolume", 50);
    TestApp app;
    app.onFrame = [](TestApp&, int) { return false; };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(app.consoleKey, 192);
    EXPECT_EQ(app.leftKey, 65);
    EXPECT_EQ(app.rightKey, 39);
    EXPECT_EQ(app.soundVolume, 50);
    auto values = storedValues();
    EXPECT_EQ(values["ConsoleKey"].value, 192u);
    EXPECT_EQ(values["SoundVolume"].value, 50u);
}

TEST_F(FrameLoop, DrawFrameFalseAfterNFramesGivesExactlyNShownFrames)
{
    TestApp app;
    // Frames are numbered from 1: frames 1 to 6 return true and frame 7 returns false. The frame
    // that returns false is still finished and swapped, hence seven swaps and not six.
    app.onFrame = [](TestApp&, int frame) { return frame < 7; };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(app.frames, 7);
    EXPECT_EQ(app.beginFrames, 7);
    EXPECT_EQ(app.swaps, 7);
    EXPECT_EQ(app.createCalls, 1);
    EXPECT_EQ(app.loadCalls, 1);
    EXPECT_EQ(app.unloadCalls, 1);
    EXPECT_EQ(app.destroyCalls, 1);
    // The list holds the steps of a single frame although seven were run. Controls are updated
    // before the frame is begun, and the swap comes after drawing.
    EXPECT_EQ(app.order, (std::vector<std::string>{"updateControls", "beginFrame", "drawFrame", "swapBuffers"}));
    EXPECT_EQ(app.mainWindow, nullptr);
    EXPECT_EQ(storedValues().count("ConsoleKey"), 1u);

    // Frame times are positive and the clock is their running sum.
    for (float t : app.frameTimes)
        EXPECT_GT(t, 0.0f);
    // The sum is built in float and in frame order, the same way as the clock. Adding in double or
    // in another order would round differently and break the exact comparison below.
    float sum = 0;
    for (float t : app.frameTimes)
        sum += t;
    EXPECT_EQ(app.time, sum);
}

// One runProgram call spans two windows: a close with restartMode set leads to a new window
// instead of the end of the program. Graphics and loaded data are released and built again, while
// the camera, the clock and the frame count carry on.
TEST_F(FrameLoop, RestartBuildsANewWindowAndKeepsCameraAndClock)
{
    TestApp app;
    Vector3 position, angles;
    float timeAtRestart = 0;
    app.onFrame = [&](TestApp& a, int frame) {
        // The mode is set before the close is posted, because it decides whether that close
        // restarts or ends the program. The close is only queued, so frame 3 still completes.
        if (frame == 3) {
            a.position = Vector3(1, 2, 3);
            a.angles = Vector3(0.5f, -0.25f, 0.125f);
            position = a.position;
            angles = a.angles;
            timeAtRestart = a.time;
            a.restartMode = Windowed;
            testplatform::postClose(a.mainWindow);
        }
        // First frame in the new window. The request must have been reset to NoRestart by now, or
        // the next close would restart again.
        if (frame == 4) {
            EXPECT_EQ(a.position, position);
            EXPECT_EQ(a.angles, angles);
            EXPECT_GT(a.time, timeAtRestart);
            EXPECT_EQ(a.restartMode, NoRestart);
        }
        // Counts across both windows: three frames before the restart and three after it make six.
        return frame < 6;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(app.frames, 6);
    // ASSERT because windows[0] and windows[1] are indexed below.
    ASSERT_EQ(app.createCalls, 2);
    EXPECT_EQ(app.destroyCalls, 2);
    EXPECT_EQ(app.unloadCalls, 2);
    EXPECT_EQ(app.loadCalls, 2);
    EXPECT_NE(app.windows[0], app.windows[1]);
#ifdef _WIN32
    EXPECT_FALSE(IsWindow(app.windows[0]));
#else
    EXPECT_EQ(platform::FrameWindow::fromHandle(app.windows[0]), nullptr);
#endif
}

TEST_F(FrameLoop, FailedGraphicsOrLoadClosesWithoutUnloadAndStillSaves)
{
    // With failCreate the load step is never reached, so loadCalls stays 0; otherwise graphics
    // succeed and load itself fails after one call. Neither pass has anything to unload, yet
    // destroyGraphics is expected once in both.
    for (bool failCreate : {true, false}) {
        SCOPED_TRACE(failCreate ? "createGraphics fails" : "load fails");
        TestApp app;
        app.createGraphicsResult = !failCreate;
        app.loadResult = false;
        // The callback never asks to stop, so only the close posted by the failed start can end
        // the run.
        app.onFrame = [](TestApp&, int) { return true; };
        // A failed start still runs frames until the posted close arrives.
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(app.loadCalls, failCreate ? 0 : 1);
        EXPECT_EQ(app.unloadCalls, 0);
        EXPECT_EQ(app.destroyCalls, 1);
        EXPECT_EQ(storedValues()["LeftKey"].value, 37u);
        // Without this the second pass could find the LeftKey stored by the first and succeed
        // without saving anything.
        SettingsKeyGuard::clear();
    }
}

// Input is posted to the window's queue rather than handed to the application, so the whole path
// from message to key handler is exercised. Frame 1 posts the keys and frame 2 posts the Escape
// that ends the run.
TEST_F(FrameLoop, WindowMessagesReachTheApplication)
{
    TestApp app;
    // Client size measured during frame 1, while the window exists, to compare with the last
    // viewport set.
    std::pair<int, int> client;
    app.onFrame = [&](TestApp& a, int frame) {
        platform::FrameWindow* w = a.mainWindow;
        if (frame == 1) {
#ifdef _WIN32
            RECT r{};
            GetClientRect(w->handle(), &r);
            client = {int(r.right), int(r.bottom)};
#else
            client = {w->width(), w->height()};
#endif
            postKey(w, 'A', true);
            postKey(w, 'A', false);
            postKey(w, 32, true);                // Space: frame-rate counter off
            postKey(w, 120, true);               // F9: screenshot
            postKey(w, 'B', true, false, true);  // with Alt: swallowed
        }
        if (frame == 2)
            postKey(w, 27, true);  // Escape closes
        // The callback never ends the run, so Escape has to.
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    // Key calls arrive in posting order, with presses and releases told apart; 'B' is absent
    // because of Alt.
    EXPECT_EQ(app.keyCalls, (std::vector<std::pair<unsigned, bool>>{
                                {'A', true}, {'A', false}, {32, true}, {120, true}, {27, true}}));
    EXPECT_FALSE(app.showFps);
    EXPECT_EQ(app.screenshots, 1);
    // 'A' was pressed and released, so its state is up again. Escape got no release and stays
    // down.
    EXPECT_FALSE(app.keys['A']);
    EXPECT_TRUE(app.keys[27]);
    // Calling back() on an empty vector is undefined, so the test stops here if no viewport was
    // set.
    ASSERT_FALSE(app.viewports.empty());
    EXPECT_EQ(app.viewports.back(), client);
}

#ifdef _WIN32
TEST_F(FrameLoop, FirstWindowIsCentredAt800By600AndItsRectangleIsStored)
{
    TestApp app;
    RECT rect{};
    app.onFrame = [&](TestApp& a, int) {
        // Position and title are read inside the frame because the window is gone once runProgram
        // returns.
        GetWindowRect(a.mainWindow->handle(), &rect);
        char title[64] = {};
        GetWindowTextA(a.mainWindow->handle(), title, sizeof(title));
        EXPECT_STREQ(title, "Render");
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    RECT expected = MainWindow::defaultRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    auto values = storedValues();
    // Coordinates are stored as unsigned 32-bit values; the cast brings back the sign, so a left
    // edge of -8, stored as 4294967288, compares as -8.
    EXPECT_EQ(int(values["WindowedLeft"].value), rect.left);
    EXPECT_EQ(int(values["WindowedBottom"].value), rect.bottom);
    EXPECT_EQ(values["FullScreen"].value, 0u);
    EXPECT_EQ(values["MouseSpeed"].value, 5u);
}

// Fails the next `failures` message fetches the way GetMessage reports an error.
class FailingQueueApp : public TestApp {
public:
    // Zero means normal fetching. A test sets it from within a frame, so that startup is not
    // affected.
    int failures = 0;
    // While failures remain, the base class is not called: no message leaves the queue and msg is
    // not filled in. The waiting message is therefore still there once fetching works again.
    int fetchMessage(MSG& msg) override
    {
        if (failures > 0) {
            --failures;
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        return TestApp::fetchMessage(msg);
    }
};

// Every way the message loop can end runs the main window's close sequence (unload,
// graphics released, window settings stored) before the bindings are saved; a failed
// fetch now and then is passed over, a queue that keeps failing ends with a failure code.
TEST_F(FrameLoop, EveryEndOfTheLoopRunsTheCloseSequence)
{
    // Three failures are survived and the run goes on to frame 5, where the callback stops it.
    // With 1 << 30 failures the loop gives up long before they run out, still at frame 1. A posted
    // quit message also ends it at frame 1, but with its own code 0.
    struct Case {
        const char* name;
        int failures;   // failed fetches once frame 1 has posted a message
        bool postQuit;  // frame 1 posts a quit message of its own instead
        int exitCode;
        int frames;  // frames run before the end
    } cases[] = {
        {"three failed fetches", 3, false, 0, 5},
        {"a queue that keeps failing", 1 << 30, false, EXIT_FAILURE, 1},
        {"a quit message from elsewhere", 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingQueueApp app;
        app.onFrame = [&](TestApp& a, int frame) {
            if (frame == 1) {
                if (c.postQuit) {
                    PostQuitMessage(0);
                } else {
                    static_cast<FailingQueueApp&>(a).failures = c.failures;
                    // WM_NULL has no effect when handled; it just gives the loop something to
                    // fetch, so that the failures come into play.
                    PostMessageA(a.mainWindow->handle(), WM_NULL, 0, 0);
                }
            }
            return frame < 5;
        };
        EXPECT_EQ(app.runProgram(), c.exitCode);
        EXPECT_EQ(app.frames, c.frames);
        EXPECT_EQ(app.unloadCalls, 1);
        EXPECT_EQ(app.destroyCalls, 1);
        EXPECT_EQ(app.mainWindow, nullptr);
        auto values = storedValues();
        EXPECT_EQ(values.count("WindowedLeft"), 1u);
        EXPECT_EQ(values.count("LeftKey"), 1u);
        // Stored values must not carry over, or the next case could pass on what this one saved.
        SettingsKeyGuard::clear();
    }
}

#endif

}  // namespace
