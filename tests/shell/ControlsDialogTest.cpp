// The controls dialog opened from the menu of a real window: its layout, the bindings it
// shows, and what OK and Cancel leave in the application, the window and (at exit) the
// settings key. The dialog runs on its own thread; the test drives it from the frames of
// the user-interface thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "ShellTestApp.h"
#include "shell/ControlsDialog.h"
#include "shell/ControlsDialogTemplate.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Runs a real main window and works the dialog from outside, with window messages sent from the
// frame callback. A test that visits the dialog once fills in the callbacks of a DialogSession,
// whose run() posts the menu command, waits for the dialog, hands it over and ends the program
// after it is gone. Tests that restart the window or click again write their own frame callback,
// and the last one opens the dialog with no program running. What a callback sees is kept in
// locals and checked after the run.
std::map<std::string, DWORD> storedValues()
{
    std::map<std::string, DWORD> m;
    for (auto& v : SettingsKeyGuard::values())
        m[v.name] = v.value;
    return m;
}

// Takes a window of the system's dialog class only if this process owns it. Null also covers a
// dialog that exists but is not shown yet, so callers ask again later.
HWND findControlsDialog()
{
    HWND box = FindWindowA("#32770", "Controls");
    DWORD pid = 0;
    if (box)
        GetWindowThreadProcessId(box, &pid);
    return box && pid == GetCurrentProcessId() && IsWindowVisible(box) ? box : nullptr;
}

// The list belongs to the dialog's thread, so each message waits until that thread answers.
// CB_GETCURSEL gives a negative number when nothing is selected.
std::string selectedName(HWND dialog, int id)
{
    const LRESULT i = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (i < 0)
        return "(none)";
    // CB_GETLBTEXT takes no buffer size: a name must fit in 63 characters and the terminator.
    char text[64] = {};
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}

void select(HWND dialog, int id, const char* name)
{
    // Starting at -1 searches the whole list, and the exact form keeps F1 from matching a longer
    // name such as F10. An unknown name gives -1, which clears the selection. CB_SETCURSEL sends
    // no CBN_SELCHANGE to the dialog.
    const LRESULT i = SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(name));
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// Opens the dialog from the menu, calls `use` once with it (on the user-interface
// thread, between frames), and ends the program once the dialog is gone and `done`
// agrees. Frames go on meanwhile.
struct DialogSession {
    ShellTestApp app;
    HWND dialog = nullptr;
    DWORD dialogThread = 0;
    int framesWithDialog = 0;
    std::function<void(HWND)> use;
    // Called with the main window on the first frame, before the dialog is opened.
    std::function<void(HWND)> prepare;
    // Asked on each frame after the dialog is gone, until it answers true; a test can let more
    // frames pass by answering false.
    std::function<bool(ShellTestApp&)> done = [](ShellTestApp&) { return true; };

    // Needs use to be set, and use has to post the command that closes the dialog; otherwise the
    // run goes on to the frame limit.
    void run()
    {
        // Has to outlive runProgram(), since its destructor puts the former display factory back.
        FakeDisplay display;
        bool used = false;
        app.onFrame = [&](TestApp& t, int frame) {
            auto& a = static_cast<ShellTestApp&>(t);
            if (frame == 1) {
                if (prepare)
                    prepare(a.mainWindow->handle());
                PostMessageA(a.mainWindow->handle(), WM_COMMAND, MainWindow::CmdConfigureControls, 0);
                return true;
            }
            // Ends a run whose dialog fails to open or close. With 2 ms of sleep a frame, that
            // takes 40 seconds or more.
            if (frame > 20000)
                return false;
            if (!used) {
                HWND d = findControlsDialog();
                if (!d) {
                    Sleep(2);
                    return true;
                }
                dialog = d;
                dialogThread = GetWindowThreadProcessId(d, nullptr);
                used = true;
                use(d);
                return true;
            }
            if (IsWindow(dialog)) {
                ++framesWithDialog;
                Sleep(2);
                return true;
            }
            // The callback answers true to go on and false to end the program, while done answers
            // true to stop, hence the negation.
            return !done(a);
        };
        EXPECT_EQ(app.runProgram(), 0);
    }
};

class ControlsDialogTest : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

TEST_F(ControlsDialogTest, OpensOnItsOwnThreadWithTheBindingsNamesAndItsLayout)
{
    DialogSession s;
    std::map<int, std::string> shown;
    std::map<int, RECT> rects;
    std::vector<int> listSizes;
    LRESULT rangeMin = 0, rangeMax = 0, pos = 0;
    // A value no window has, so the null expected below can only come from GetWindow().
    HWND owner = reinterpret_cast<HWND>(1);
    std::string trackbarClass;
    RECT unit{};
    s.use = [&](HWND d) {
        for (int id = 1004; id <= 1014; ++id) {
            shown[id] = selectedName(d, id);
            listSizes.push_back(static_cast<int>(SendDlgItemMessageA(d, id, CB_GETCOUNT, 0, 0)));
        }
        for (int id : {IDOK, IDCANCEL, 1004, 1006, 1012, 1015}) {
            RECT r;
            GetWindowRect(GetDlgItem(d, id), &r);
            // From screen to dialog client coordinates; the two points are the corners of the
            // rectangle.
            MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
            rects[id] = r;
        }
        // The dialog's size in dialog units. MapDialogRect turns it into pixels by the dialog's
        // own font, so right and bottom give the scale for the position checks.
        unit = {0, 0, 229, 230};
        MapDialogRect(d, &unit);
        rangeMin = SendDlgItemMessageA(d, 1015, TBM_GETRANGEMIN, 0, 0);
        rangeMax = SendDlgItemMessageA(d, 1015, TBM_GETRANGEMAX, 0, 0);
        pos = SendDlgItemMessageA(d, 1015, TBM_GETPOS, 0, 0);
        char cls[64] = {};
        GetClassNameA(GetDlgItem(d, 1015), cls, sizeof(cls));
        trackbarClass = cls;
        owner = GetWindow(d, GW_OWNER);
        // Comes last, as the dialog's thread may close the window at once.
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    };
    s.run();
    ASSERT_NE(s.dialog, nullptr);
    EXPECT_NE(s.dialogThread, GetCurrentThreadId());
    // Windows destroys an owned window along with its owner, so an owned dialog would not outlast
    // a restart of the main window.
    EXPECT_EQ(owner, nullptr);
    // The defaults of the bindings.
    const std::map<int, std::string> expected = {
        {1004, "Left"},  {1005, "Right"}, {1006, "Up"},    {1007, "Down"}, {1008, "Ctrl"}, {1009, "Shift"},
        {1010, "Enter"}, {1011, "F9"},    {1012, "Space"}, {1013, "Tab"},  {1014, "F"},
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(listSizes, std::vector<int>(11, 82));
    EXPECT_EQ(rangeMin, 1);
    EXPECT_EQ(rangeMax, 10);
    EXPECT_EQ(pos, 5);
    EXPECT_STRCASEEQ(trackbarClass.c_str(), "msctls_trackbar32");
    // Positions in dialog units, scaled as the dialog scaled its own size.
    struct Place {
        int id, x, y, cx;
    } places[] = {{IDOK, 172, 7, 50}, {IDCANCEL, 172, 24, 50}, {1004, 13, 60, 52},
                  {1006, 52, 33, 52}, {1012, 135, 156, 52},    {1015, 13, 195, 201}};
    // At 6 pixels to 4 horizontal units, the width 229 becomes 344 pixels, and OK's x of 172
    // becomes 172 * 344 / 229, rounded to 258.
    for (const Place& p : places) {
        EXPECT_EQ(rects[p.id].left, MulDiv(p.x, unit.right, 229)) << p.id;
        EXPECT_EQ(rects[p.id].top, MulDiv(p.y, unit.bottom, 230)) << p.id;
        EXPECT_EQ(rects[p.id].right - rects[p.id].left, MulDiv(p.cx, unit.right, 229)) << p.id;
    }
}

TEST_F(ControlsDialogTest, OpensCentredOnTheMainWindow)
{
    DialogSession s;
    RECT main{}, dialog{};
    s.prepare = [&](HWND w) {
        // Away from the screen's centre, so that centring on the screen would not pass.
        SetWindowPos(w, nullptr, 40, 30, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(w, &main);
    };
    s.use = [&](HWND d) {
        GetWindowRect(d, &dialog);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    };
    s.run();
    ASSERT_NE(s.dialog, nullptr);
    // One pixel of slack for the halves lost when an odd sum or size is divided by two.
    EXPECT_NEAR((dialog.left + dialog.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (main.top + main.bottom) / 2, 1);
}

TEST_F(ControlsDialogTest, OkHandsTheChosenKeysAndMouseSpeedOverAndTheExitStoresThem)
{
    DialogSession s;
    s.use = [&](HWND d) {
        select(d, 1006, "Numpad 8");
        select(d, 1013, "F1");
        select(d, 1014, "G");
        SendDlgItemMessageA(d, 1015, TBM_SETPOS, TRUE, 8);
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    };
    int speedAfter = 0;
    s.done = [&](ShellTestApp& a) {
        speedAfter = mainWindowOf(a).getMouseSpeed();
        return true;
    };
    s.run();
    ASSERT_NE(s.dialog, nullptr);
    // The virtual-key codes of the names chosen above: Numpad 8 is 104, F1 is 112 and G is 71.
    EXPECT_EQ(s.app.forwardsKey, 104);
    EXPECT_EQ(s.app.consoleKey, 112);
    EXPECT_EQ(s.app.demoModeKey, 71);
    EXPECT_EQ(s.app.leftKey, 37);
    EXPECT_EQ(s.app.showFpsKey, 32);
    EXPECT_EQ(speedAfter, 8);
    auto values = storedValues();
    EXPECT_EQ(values["ForwardsKey"], 104u);
    EXPECT_EQ(values["ConsoleKey"], 112u);
    EXPECT_EQ(values["MouseSpeed"], 8u);
    // The demo key reaches the application but not the settings key. The check uses count()
    // because values[...] would add a missing name with the value 0.
    EXPECT_FALSE(values.count("DemoModeKey"));
}

TEST_F(ControlsDialogTest, TheNewForwardsKeyMovesTheCameraFromTheNextFrameOn)
{
    DialogSession s;
    s.use = [&](HWND d) {
        // Up is the default, so Numpad 8 moves the camera only if the new binding is in force.
        select(d, 1006, "Numpad 8");
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    };
    float zBefore = 0, zAfter = 0;
    int phase = 0;
    s.done = [&](ShellTestApp& a) {
        HWND w = a.mainWindow->handle();
        if (phase == 0) {
            zBefore = a.position.z;
            // No key-up follows, so the key stays down. Phases 1 to 4 only let frames pass, which
            // gives the posted key time to be read and to move the camera before phase 5 looks.
            PostMessageA(w, WM_KEYDOWN, VK_NUMPAD8, 1);
        } else if (phase == 5) {
            zAfter = a.position.z;
            return true;
        }
        ++phase;
        return false;
    };
    s.run();
    EXPECT_NE(zAfter, zBefore);
}

TEST_F(ControlsDialogTest, CancelLeavesTheBindingsAndTheMouseSpeedAsTheyWere)
{
    DialogSession s;
    s.use = [&](HWND d) {
        // Both differ from what is in force (Left and 5), so a Cancel that applied them would
        // show.
        select(d, 1004, "A");
        SendDlgItemMessageA(d, 1015, TBM_SETPOS, TRUE, 2);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
    };
    int speedAfter = 0;
    s.done = [&](ShellTestApp& a) {
        speedAfter = mainWindowOf(a).getMouseSpeed();
        return true;
    };
    s.run();
    ASSERT_NE(s.dialog, nullptr);
    EXPECT_EQ(s.app.leftKey, 37);
    EXPECT_EQ(speedAfter, 5);
    EXPECT_EQ(storedValues()["LeftKey"], 37u);
}

TEST_F(ControlsDialogTest, AKeyOutsideTheTableShowsAnEmptyListAndSurvivesOkAndTheSpeedIsClamped)
{
    SettingsKeyGuard::setDword("ConsoleKey", 192);
    SettingsKeyGuard::setDword("MouseSpeed", 25);
    DialogSession s;
    std::string consoleShown;
    LRESULT speedShown = 0;
    s.use = [&](HWND d) {
        consoleShown = selectedName(d, 1013);
        speedShown = SendDlgItemMessageA(d, 1015, TBM_GETPOS, 0, 0);
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    };
    int speedAfter = 0;
    s.done = [&](ShellTestApp& a) {
        speedAfter = mainWindowOf(a).getMouseSpeed();
        return true;
    };
    s.run();
    EXPECT_EQ(consoleShown, "(none)");
    EXPECT_EQ(speedShown, 10);
    // With nothing selected in the list, OK keeps the old key. The speed does change: 25 is shown
    // as 10, the top of the slider's range, and OK hands that 10 over.
    EXPECT_EQ(s.app.consoleKey, 192);
    EXPECT_EQ(speedAfter, 10);
    EXPECT_EQ(storedValues()["ConsoleKey"], 192u);
}

TEST_F(ControlsDialogTest, OkAfterARestartReachesTheNewMainWindow)
{
    FakeDisplay display;
    ShellTestApp app;
    HWND dialog = nullptr;
    int speedAfter = 0;
    bool okSent = false;
    app.onFrame = [&](TestApp& a, int frame) {
        // Fetched on each frame, as the restart replaces the main window.
        HWND w = a.mainWindow->handle();
        if (frame > 20000)
            return false;
        if (frame == 1) {
            PostMessageA(w, WM_COMMAND, MainWindow::CmdConfigureControls, 0);
            return true;
        }
        if (!dialog) {
            dialog = findControlsDialog();
            if (dialog)
                PostMessageA(w, WM_COMMAND, MainWindow::CmdRestartGraphics, 0);
            else
                Sleep(2);
            return true;
        }
        // The dialog stays open across the restart; OK goes once the second window runs.
        if (a.createCalls < 2)
            return true;
        if (!okSent) {
            SendDlgItemMessageA(dialog, 1015, TBM_SETPOS, TRUE, 3);
            select(dialog, 1004, "J");
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            okSent = true;
            return true;
        }
        if (IsWindow(dialog)) {
            Sleep(2);
            return true;
        }
        // The dialog was opened from the first window, so a speed of 3 here shows that OK went to
        // the one now in place.
        speedAfter = mainWindowOf(a).getMouseSpeed();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(app.createCalls, 2);
    EXPECT_TRUE(okSent);
    EXPECT_EQ(speedAfter, 3);
    EXPECT_EQ(app.leftKey, 74);
    EXPECT_EQ(storedValues()["MouseSpeed"], 3u);
}

// Lists all matching windows where findControlsDialog() gives one, so that two open at once can be
// counted. EnumWindows needs a plain function, so the vector travels through its second parameter.
std::vector<HWND> controlsDialogs()
{
    std::vector<HWND> found;
    EnumWindows(
        [](HWND w, LPARAM out) {
            char title[32] = {}, cls[32] = {};
            GetWindowTextA(w, title, sizeof(title));
            GetClassNameA(w, cls, sizeof(cls));
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(title) == "Controls" &&
                std::string(cls) == "#32770")
                reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(ControlsDialogTest, ASecondClickKeepsTheOneDialogAndAfterItClosesAClickOpensANewOne)
{
    FakeDisplay display;
    ShellTestApp app;
    HWND first = nullptr, second = nullptr;
    size_t most = 0;
    int waited = 0;
    // Each step waits for the effect of the one before: a dialog open, the second click given
    // time, the dialog gone, a dialog open again, and that one gone too.
    enum { Opening, Clicked, Closing, Reopening, Done } step = Opening;
    app.onFrame = [&](TestApp& a, int frame) {
        HWND w = a.mainWindow->handle();
        if (frame > 20000)
            return false;
        if (frame == 1) {
            PostMessageA(w, WM_COMMAND, MainWindow::CmdConfigureControls, 0);
            return true;
        }
        Sleep(5);
        const std::vector<HWND> open = controlsDialogs();
        // Taken over all frames, so a second dialog counts even if it is seen on just one of them.
        most = std::max(most, open.size());
        switch (step) {
        case Opening:
            if (!open.empty()) {
                first = open[0];
                PostMessageA(w, WM_COMMAND, MainWindow::CmdConfigureControls, 0);
                step = Clicked;
            }
            return true;
        case Clicked:
            // Long enough for a second dialog to show, were one started.
            if (++waited < 200)
                return true;
            for (HWND d : open)
                PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
            step = Closing;
            return true;
        case Closing:
            if (open.empty()) {
                PostMessageA(w, WM_COMMAND, MainWindow::CmdConfigureControls, 0);
                step = Reopening;
            }
            return true;
        case Reopening:
            if (open.empty())
                return true;
            second = open[0];
            PostMessageA(second, WM_COMMAND, IDCANCEL, 0);
            step = Done;
            return true;
        case Done:
            return !open.empty();
        }
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(step, Done);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(most, 1u) << "one dialog at a time";
    EXPECT_NE(second, nullptr) << "a click after the close opens the dialog again";
}

// Only the main window's thread sets the bindings: a dialog that finds no main window to
// answer (the program is past its last one) shows the bindings of the moment it was opened
// and leaves them alone on OK.
TEST_F(ControlsDialogTest, WithoutAMainWindowOkSetsNothingFromTheDialogsThread)
{
    // Never run, so there is no main window. The dialog gets its address, so the object has to
    // stay until the dialog's thread is done.
    TestApp app;
    app.leftKey = 37;
    ASSERT_TRUE(ControlsDialog::open(&app));
    HWND dialog = nullptr;
    for (int i = 0; i < 1000 && !dialog; ++i) {
        dialog = findControlsDialog();
        Sleep(10);
    }
    ASSERT_NE(dialog, nullptr);
    // The lists are filled once the dialog gave up looking for a main window.
    std::string shown;
    // Shown and filled are two separate moments: until the fill, the list has no selection and
    // reads as (none).
    for (int i = 0; i < 1000 && (shown = selectedName(dialog, 1004)) == "(none)"; ++i)
        Sleep(10);
    EXPECT_EQ(shown, "Left");
    select(dialog, 1004, "J");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 1000 && IsWindow(dialog); ++i)
        Sleep(10);
    EXPECT_FALSE(IsWindow(dialog));
    // The thread is done once another dialog may open.
    Sleep(200);
    EXPECT_EQ(app.leftKey, 37);
}

}  // namespace
