// The main window driven for real through the application's message loop: placement,
// fullscreen requests against a scripted display, keyboard rules, mouse-look and what the
// close stores. Every case starts without a settings key (the guard restores it after).
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "FakeDisplay.h"
#include "app/TestApp.h"
#include "shell/MainWindow.h"
#include "support/SettingsKeyGuard.h"

namespace {

std::map<std::string, DWORD> storedValues()
{
    std::map<std::string, DWORD> m;
    for (auto& v : SettingsKeyGuard::values())
        m[v.name] = v.value;
    return m;
}

MainWindow& mainWindowOf(TestApp& app) { return *static_cast<MainWindow*>(app.mainWindow); }

// Records the camera turns that mouse-look asks for.
class TurningApp : public TestApp {
public:
    std::vector<Vector3> turns;
    void rotateCamera(float dx, float dy, float dz) override
    {
        turns.push_back(Vector3(dx, dy, dz));
        TestApp::rotateCamera(dx, dy, dz);
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

TEST(MainWindowRect, DefaultIsCentredOnTheScreenAndClippedToIt)
{
    struct Case {
        int screenWidth, screenHeight;
        RECT expected;
    } cases[] = {
        {1024, 768, {112, 84, 912, 684}},
        {640, 480, {0, 0, 640, 480}},
        {1280, 1024, {240, 212, 1040, 812}},
        {801, 601, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        RECT r = MainWindow::defaultRect(c.screenWidth, c.screenHeight);
        EXPECT_EQ(r.left, c.expected.left) << c.screenWidth;
        EXPECT_EQ(r.top, c.expected.top) << c.screenWidth;
        EXPECT_EQ(r.right, c.expected.right) << c.screenWidth;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.screenWidth;
    }
}

TEST_F(MainWindowTest, FirstStartIsABorderedWindowWithTheMouseFreeAndDefaultPreferences)
{
    FakeDisplay display;
    TestApp app;
    LONG style = 0, exStyle = 0;
    bool captured = true, fullscreen = true;
    app.onFrame = [&](TestApp& a, int) {
        HWND w = a.mainWindow->handle();
        style = GetWindowLongA(w, GWL_STYLE);
        exStyle = GetWindowLongA(w, GWL_EXSTYLE);
        captured = mainWindowOf(a).isMouseCaptured();
        fullscreen = mainWindowOf(a).isFullscreen();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_FALSE(captured);
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    EXPECT_TRUE(exStyle & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(app.showDebugInfo);
    // No mode was switched, so none is restored either.
    EXPECT_TRUE(FakeDisplay::changes.empty());
    auto values = storedValues();
    EXPECT_EQ(values["FullScreen"], 0u);
    EXPECT_EQ(values["MouseSpeed"], 5u);
}

TEST_F(MainWindowTest, EscapeFirstFreesTheCapturedMouseAndASecondOneCloses)
{
    FakeDisplay display;
    TestApp app;
    std::vector<bool> capturedAt;
    app.onFrame = [&](TestApp& a, int frame) {
        HWND w = a.mainWindow->handle();
        capturedAt.push_back(mainWindowOf(a).isMouseCaptured());
        if (frame == 1)
            PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        if (frame == 2 || frame == 3)
            PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    // Frame 3 still runs: the first Escape did not close.
    ASSERT_EQ(capturedAt.size(), 3u);
    EXPECT_EQ(capturedAt, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(app.createCalls, 1);
}

TEST_F(MainWindowTest, AltEnterTogglesOnItsFirstPressOnlyAndBackAgain)
{
    FakeDisplay display;
    TestApp app;
    constexpr LPARAM altHeld = 1 << 29, wasDown = 1 << 30;
    std::vector<std::pair<bool, RECT>> windows;  // fullscreen and rectangle per window
    std::vector<LONG> styles;
    RECT firstRect{};
    app.onFrame = [&](TestApp& a, int frame) {
        MainWindow& mw = mainWindowOf(a);
        HWND w = mw.handle();
        RECT r;
        GetWindowRect(w, &r);
        if (windows.empty() || a.createCalls != static_cast<int>(windows.size())) {
            windows.push_back({mw.isFullscreen(), r});
            styles.push_back(GetWindowLongA(w, GWL_STYLE));
        }
        if (frame == 1) {
            firstRect = r;
            // An auto-repeated Alt+Enter, and another key with Alt: neither acts.
            PostMessageA(w, WM_SYSKEYDOWN, VK_RETURN, altHeld | wasDown | 1);
            PostMessageA(w, WM_SYSKEYDOWN, 'B', altHeld | 1);
        } else if (frame == 2) {
            EXPECT_EQ(a.restartMode, NoRestart);
            PostMessageA(w, WM_SYSKEYDOWN, VK_RETURN, altHeld | 1);
        } else if (a.createCalls == 2 && mw.isFullscreen()) {
            EXPECT_TRUE(mw.isMouseCaptured());
            // While the toggle is held, repeats do nothing; its first press goes back.
            PostMessageA(w, WM_SYSKEYDOWN, VK_RETURN, altHeld | wasDown | 1);
            PostMessageA(w, WM_SYSKEYDOWN, VK_RETURN, altHeld | 1);
        } else if (a.createCalls == 3) {
            return false;
        }
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_FALSE(windows[0].first);
    EXPECT_TRUE(windows[1].first);
    EXPECT_FALSE(windows[2].first);
    // The fullscreen window covers the requested default mode, 1024 x 768, without border.
    EXPECT_EQ(windows[1].second.left, 0);
    EXPECT_EQ(windows[1].second.top, 0);
    EXPECT_EQ(windows[1].second.right, 1024);
    EXPECT_EQ(windows[1].second.bottom, 768);
    EXPECT_TRUE(styles[1] & WS_POPUP);
    EXPECT_FALSE(styles[1] & WS_CAPTION);
    // The window after it is back at the rectangle the first one stored.
    EXPECT_EQ(windows[2].second.left, firstRect.left);
    EXPECT_EQ(windows[2].second.bottom, firstRect.bottom);
    // Switched to 1024 x 768 x 32 at 85 Hz, restored once at the toggle; the fullscreen
    // window's own close restores again.
    ASSERT_GE(FakeDisplay::changes.size(), 2u);
    EXPECT_EQ(FakeDisplay::changes[0].width, 1024u);
    EXPECT_EQ(FakeDisplay::changes[0].height, 768u);
    EXPECT_EQ(FakeDisplay::changes[0].bits, 32u);
    EXPECT_EQ(FakeDisplay::changes[0].rate, 85u);
    EXPECT_EQ(FakeDisplay::changes[1].width, 0u);
    EXPECT_EQ(storedValues()["FullScreen"], 0u);
}

TEST_F(MainWindowTest, FullscreenCloseStoresFullScreenAndLeavesTheWindowedRectangle)
{
    FakeDisplay display;
    SettingsKeyGuard::setDword("FullScreen", 1);
    SettingsKeyGuard::setDword("WindowedLeft", 7);
    SettingsKeyGuard::setDword("Width", 800);
    SettingsKeyGuard::setDword("Height", 600);
    TestApp app;
    bool fullscreen = false;
    app.onFrame = [&](TestApp& a, int) {
        fullscreen = mainWindowOf(a).isFullscreen();
        PostMessageA(a.mainWindow->handle(), WM_KEYDOWN, VK_ESCAPE, 1);  // closes in fullscreen
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(fullscreen);
    ASSERT_EQ(FakeDisplay::changes.size(), 2u);
    EXPECT_EQ(FakeDisplay::changes[0].width, 800u);
    EXPECT_EQ(FakeDisplay::changes[0].rate, 85u);
    EXPECT_EQ(FakeDisplay::changes[1].width, 0u);  // the desktop mode back
    auto values = storedValues();
    EXPECT_EQ(values["FullScreen"], 1u);
    EXPECT_EQ(values["WindowedLeft"], 7u);
    EXPECT_FALSE(values.count("WindowedRight"));
}

// Answers the first message box of this process titled "Error" and returns its text.
std::string answerErrorBox()
{
    for (int i = 0; i < 400; ++i) {
        HWND box = FindWindowA("#32770", "Error");
        DWORD pid = 0;
        if (box)
            GetWindowThreadProcessId(box, &pid);
        if (box && pid == GetCurrentProcessId()) {
            char text[256] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return text;
        }
        Sleep(25);
    }
    return "(no box)";
}

TEST_F(MainWindowTest, RefusedModeShowsTheErrorBoxAndOpensABorderedDefaultWindowWithTheMouseCaptured)
{
    FakeDisplay display(DISP_CHANGE_FAILED);
    SettingsKeyGuard::setDword("FullScreen", 1);
    SettingsKeyGuard::setDword("WindowedLeft", 3);  // not read for a fullscreen start
    std::string boxText;
    std::thread answer([&] { boxText = answerErrorBox(); });
    TestApp app;
    RECT rect{};
    LONG style = 0;
    bool captured = false, fullscreen = true;
    app.onFrame = [&](TestApp& a, int) {
        GetWindowRect(a.mainWindow->handle(), &rect);
        style = GetWindowLongA(a.mainWindow->handle(), GWL_STYLE);
        captured = mainWindowOf(a).isMouseCaptured();
        fullscreen = mainWindowOf(a).isFullscreen();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    answer.join();
    EXPECT_EQ(boxText, "Could not set display mode");
    EXPECT_FALSE(fullscreen);
    EXPECT_TRUE(captured);
    EXPECT_TRUE(style & WS_CAPTION);
    RECT expected = MainWindow::defaultRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    // The refused switch left the display alone: nothing to restore.
    ASSERT_EQ(FakeDisplay::changes.size(), 1u);
    EXPECT_EQ(storedValues()["FullScreen"], 0u);
}

// Stops the creation of the main window ("Render") of this thread while `block` is set,
// the way a system out of window resources would.
bool blockMainWindow = false;
LRESULT CALLBACK refuseMainWindow(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && blockMainWindow) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        if (create->lpcs->lpszName && std::string(create->lpcs->lpszName) == "Render")
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A main window that cannot be created is reported, ends the loop (no frames, no
// restarts, no further windows) and makes the exit code a failure.
TEST_F(MainWindowTest, AMainWindowThatCannotBeCreatedIsReportedAndEndsTheProgramWithAFailure)
{
    const struct {
        const char* what;
        bool atStart;  // else at the restart after the first frame
        int windows;   // windows that got graphics
    } cases[] = {
        {"at start", true, 0},
        {"at a restart", false, 1},
    };
    for (const auto& c : cases) {
        SettingsKeyGuard::clear();
        HHOOK hook = SetWindowsHookExA(WH_CBT, refuseMainWindow, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        blockMainWindow = c.atStart;
        std::string boxText;
        std::thread answer([&] { boxText = answerErrorBox(); });
        TestApp app;
        int frames = 0;
        app.onFrame = [&](TestApp& a, int) {
            ++frames;
            blockMainWindow = true;
            a.restartMode = Windowed;
            PostMessageA(a.mainWindow->handle(), WM_CLOSE, 0, 0);
            return true;
        };
        EXPECT_NE(app.runProgram(), 0) << c.what;
        answer.join();
        UnhookWindowsHookEx(hook);
        blockMainWindow = false;
        EXPECT_EQ(boxText.rfind("Could not create the main window", 0), 0u) << c.what << ": " << boxText;
        EXPECT_EQ(app.createCalls, c.windows) << c.what;
        EXPECT_EQ(frames, c.atStart ? 0 : 1) << c.what;
        EXPECT_EQ(app.mainWindow, nullptr) << c.what;
    }
}

// A fullscreen window and its viewport cover the mode in force: the closest mode when
// the request is not offered, the platform's mode when it kept its own.
TEST_F(MainWindowTest, FullscreenWindowAndViewportAreSizedFromTheModeInForce)
{
    struct Case {
        const char* name;
        std::vector<FakeDisplay::Mode> modes;  // empty: the fake's own table
        FakeDisplay::Mode current;             // what the display reports in force
        LONG width, height;
    } cases[] = {
        {"only 1280 x 1024 offered", {{1280, 1024, 32, 60}}, {0, 0, 0, 0}, 1280, 1024},
        {"the platform kept its mode", {}, {1280, 1024, 32, 60}, 1280, 1024},
        {"the request itself", {}, {0, 0, 0, 0}, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisplay display;
        if (!c.modes.empty())
            FakeDisplay::modes = c.modes;
        FakeDisplay::current = c.current;
        SettingsKeyGuard::setDword("FullScreen", 1);
        TestApp app;
        RECT rect{}, client{};
        POINT centre{};
        app.onFrame = [&](TestApp& a, int) {
            GetWindowRect(a.mainWindow->handle(), &rect);
            GetClientRect(a.mainWindow->handle(), &client);
            centre = mainWindowOf(a).center();
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, c.width);
        EXPECT_EQ(rect.bottom, c.height);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);
        ASSERT_FALSE(app.viewports.empty());
        EXPECT_EQ(app.viewports.back(), std::make_pair(int(c.width), int(c.height)));
        EXPECT_EQ(centre.x, c.width / 2);
        EXPECT_EQ(centre.y, c.height / 2);
        SettingsKeyGuard::clear();
    }
}

// A stored rectangle the window could not be seen or used at gives way to the default
// centred one, which the close stores in its place; a usable one is kept.
TEST_F(MainWindowTest, UnusableStoredRectanglesAreReplacedByTheDefault)
{
    const RECT usable = {100, 80, 740, 560};
    struct Case {
        const char* name;
        RECT stored;
        bool kept;
    } cases[] = {
        {"inverted", {5000, 0, -5000, 600}, false},
        {"upside down", {0, 600, 800, 0}, false},
        {"too small", {100, 100, 150, 150}, false},
        {"off every monitor", {-9000, -9000, -8200, -8400}, false},
        {"beyond the coordinate range", {-2147483647 - 1, 0, 2147483647, 600}, false},
        {"partly off the screen", {-400, -100, 400, 500}, true},
        {"usable", usable, true},
    };
    const RECT def = MainWindow::defaultRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisplay display;
        SettingsKeyGuard::setDword("WindowedLeft", DWORD(c.stored.left));
        SettingsKeyGuard::setDword("WindowedRight", DWORD(c.stored.right));
        SettingsKeyGuard::setDword("WindowedTop", DWORD(c.stored.top));
        SettingsKeyGuard::setDword("WindowedBottom", DWORD(c.stored.bottom));
        TestApp app;
        RECT rect{};
        app.onFrame = [&](TestApp& a, int) {
            GetWindowRect(a.mainWindow->handle(), &rect);
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0);
        const RECT& expected = c.kept ? c.stored : def;
        EXPECT_EQ(rect.left, expected.left);
        EXPECT_EQ(rect.top, expected.top);
        EXPECT_EQ(rect.right, expected.right);
        EXPECT_EQ(rect.bottom, expected.bottom);
        auto values = storedValues();
        EXPECT_EQ(LONG(values["WindowedLeft"]), expected.left);
        EXPECT_EQ(LONG(values["WindowedRight"]), expected.right);
        EXPECT_EQ(LONG(values["WindowedTop"]), expected.top);
        EXPECT_EQ(LONG(values["WindowedBottom"]), expected.bottom);
        SettingsKeyGuard::clear();
    }
}

TEST_F(MainWindowTest, MouseLookTurnsByTheMouseSpeedAndRecentresEverySecondMove)
{
    struct Case {
        DWORD invert;
        float expectedX;
    } cases[] = {{0, -0.1f}, {1, 0.1f}};
    for (const Case& c : cases) {
        SettingsKeyGuard::clear();
        SettingsKeyGuard::setDword("MouseSpeed", 10);
        SettingsKeyGuard::setDword("InvertMouse", c.invert);
        FakeDisplay display;
        TurningApp app;
        size_t turnsBefore = 0;
        app.onFrame = [&](TestApp& a, int frame) {
            MainWindow& mw = mainWindowOf(a);
            HWND w = mw.handle();
            if (frame == 1) {
                // A move while the mouse is free turns nothing.
                PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
                PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
            } else if (frame == 2) {
                EXPECT_TRUE(mw.isMouseCaptured());
                turnsBefore = app.turns.size();
                POINT p = mw.center();
                p.y -= 20;  // 20 pixels up from the centre
                ScreenToClient(w, &p);
                PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
            } else if (frame == 3) {
                PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
                PostMessageA(w, WM_KEYDOWN, VK_ESCAPE, 1);
            }
            return true;
        };
        EXPECT_EQ(app.runProgram(), 0);
        // Capturing and re-centring move the real cursor to the centre; those moves turn by
        // nothing. The one scripted move turns by 20 x 10 x 0.0005.
        std::vector<Vector3> nonZero;
        for (size_t i = turnsBefore; i < app.turns.size(); ++i)
            if (app.turns[i].x != 0 || app.turns[i].y != 0)
                nonZero.push_back(app.turns[i]);
        ASSERT_EQ(nonZero.size(), 1u) << "invert " << c.invert;
        EXPECT_NEAR(nonZero[0].x, c.expectedX, 1e-6) << "invert " << c.invert;
        EXPECT_EQ(nonZero[0].y, 0.0f);
        EXPECT_EQ(nonZero[0].z, 0.0f);
    }
}

TEST_F(MainWindowTest, PositionChangesRecentreAndOnlyResizesChangeTheViewport)
{
    FakeDisplay display;
    TestApp app;
    POINT afterResize{}, afterMove{};
    size_t viewportsAfterResize = 0, viewportsAfterMove = 0;
    RECT client{};
    app.onFrame = [&](TestApp& a, int) {
        MainWindow& mw = mainWindowOf(a);
        HWND w = mw.handle();
        SetWindowPos(w, nullptr, 100, 50, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE);
        afterResize = mw.center();
        viewportsAfterResize = a.viewports.size();
        GetClientRect(w, &client);
        SetWindowPos(w, nullptr, 30, 20, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        afterMove = mw.center();
        viewportsAfterMove = a.viewports.size();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(afterResize.x, 100 + 320);
    EXPECT_EQ(afterResize.y, 50 + 240);
    ASSERT_GT(viewportsAfterResize, 0u);
    EXPECT_EQ(app.viewports[viewportsAfterResize - 1], std::make_pair(int(client.right), int(client.bottom)));
    EXPECT_EQ(afterMove.x, 30 + 320);
    EXPECT_EQ(afterMove.y, 20 + 240);
    EXPECT_EQ(viewportsAfterMove, viewportsAfterResize);
    // The close stores the outer rectangle where the window ended up.
    auto values = storedValues();
    EXPECT_EQ(values["WindowedLeft"], 30u);
    EXPECT_EQ(values["WindowedRight"], 670u);
    EXPECT_EQ(values["WindowedBottom"], 500u);
}

TEST_F(MainWindowTest, FailedGraphicsCloseTheProgramAndOnlyReadyGraphicsAreUnloaded)
{
    struct Case {
        bool createOk, loadOk;
        int loads, unloads;
    } cases[] = {
        {false, true, 0, 0},  // load is never tried without graphics
        {true, false, 1, 0},  // a failed load is not unloaded
        {true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SettingsKeyGuard::clear();
        FakeDisplay display;
        TestApp app;
        app.createGraphicsResult = c.createOk;
        app.loadResult = c.loadOk;
        bool ready = false;
        // Ready graphics draw until the test ends them; failed ones close on their own.
        app.onFrame = [&](TestApp& a, int frame) {
            ready = mainWindowOf(a).isGraphicsReady();
            return frame < (ready ? 2 : 1000);
        };
        EXPECT_EQ(app.runProgram(), 0) << c.createOk << c.loadOk;
        if (app.frames > 0) {
            EXPECT_EQ(ready, c.createOk && c.loadOk) << c.createOk << c.loadOk;
        }
        EXPECT_LT(app.frames, 1000) << c.createOk << c.loadOk;
        EXPECT_EQ(app.createCalls, 1) << c.createOk << c.loadOk;
        EXPECT_EQ(app.loadCalls, c.loads) << c.createOk << c.loadOk;
        EXPECT_EQ(app.unloadCalls, c.unloads) << c.createOk << c.loadOk;
        EXPECT_EQ(app.destroyCalls, 1) << c.createOk << c.loadOk;
        EXPECT_EQ(app.restartMode, NoRestart) << c.createOk << c.loadOk;
    }
}

TEST_F(MainWindowTest, StoredPreferencesAreReadOnEveryStart)
{
    FakeDisplay display;
    SettingsKeyGuard::setDword("ShowDebugInfo", 1);
    SettingsKeyGuard::setDword("MouseSpeed", 9);
    TestApp app;
    bool debugSeen = false;
    int speed = 0;
    app.onFrame = [&](TestApp& a, int) {
        debugSeen = a.showDebugInfo;
        speed = mainWindowOf(a).getMouseSpeed();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(debugSeen);
    EXPECT_EQ(speed, 9);
    EXPECT_EQ(storedValues()["MouseSpeed"], 9u);
}

}  // namespace
