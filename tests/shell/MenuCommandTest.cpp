// The menu's commands typed into the console of a real main window: each line runs what
// its menu item runs (the stored setting, the check mark, the device's calls, a rebuilt
// window). Lines are run through the window's console as the application hands it a line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "ShellTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Returns a snapshot, so call it after the step under test. Indexing the result with a missing
// name yields 0, so a test that must tell "absent" from "stored as 0" uses find instead.
std::map<std::string, DWORD> storedValues()
{
    std::map<std::string, DWORD> m;
    for (auto& v : SettingsKeyGuard::values())
        m[v.name] = v.value;
    return m;
}

// The id is a command id, not a position in the menu.
bool isChecked(HWND window, unsigned id)
{
    return (GetMenuState(GetMenu(window), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Runs the line synchronously and copies the reply out before the local TextString goes away, so
// effects can be checked as soon as it returns.
std::string consoleLine(FrameworkApp& app, const char* line)
{
    TextString reply;
    app.runConsoleLine(line, reply);
    return reply.text();
}

class MenuCommandTest : public ::testing::Test {
protected:
    // A fixture is built anew for each test, so every test has its own guard, which outlives the
    // apps in the test body.
    SettingsKeyGuard guard;
};

TEST_F(MenuCommandTest, PreferenceAndResolutionLinesDoWhatTheirItemsDo)
{
    // A stored value of 99 means that nothing was written. The unavailable 1280 x 800 therefore
    // leaves Width absent and the check mark on item 203, the third resolution, 1024 x 768.
    const struct {
        const char* line;
        const char* reply;
        const char* value;
        DWORD stored;
        unsigned item;
        bool checked;
        // The exact calls expected, in order; an empty list means the line must not touch the
        // device. Anisotropic filtering is set once per texture, hence two calls for the two
        // textures loaded.
        std::vector<std::string> device;
    } cases[] = {
        {"vsync", "VSync on", "VSync", 1, MainWindow::CmdVSync, true, {"setVSync 1"}},
        {"vsync off", "VSync off", "VSync", 0, MainWindow::CmdVSync, false, {"setVSync 0"}},
        {"anisotropic on",
         "Anisotropic on",
         "Anisotropic",
         1,
         MainWindow::CmdAnisotropic,
         true,
         {"setAnisotropic 0 1", "setAnisotropic 1 1"}},
        {"invertmouse", "Invert mouse on", "InvertMouse", 1, MainWindow::CmdInvertMouse, true, {}},
        {"DebugInfo ON", "Show debug info on", "ShowDebugInfo", 1, MainWindow::CmdShowDebugInfo, true, {}},
        {"resolution 800 x 600",
         "Fullscreen resolution 800 x 600, used by the next fullscreen window",
         "Width",
         800,
         202,
         true,
         {}},
        {"resolution 1280x1024",
         "Fullscreen resolution 1280 x 1024, used by the next fullscreen window",
         "Height",
         1024,
         204,
         true,
         {}},
        {"resolution 1280 x 800",
         "No fullscreen resolution 1280 x 800. Type resolution for the list.",
         "Width",
         99,
         203,
         true,
         {}},
        {"vsync sometimes", "Usage: vsync [on|off]", "VSync", 99, MainWindow::CmdVSync, false, {}},
    };
    for (const auto& c : cases) {
        // Each row needs the defaults: a bare "vsync" toggles, and it gives "on" only when no
        // earlier row left the setting stored.
        SettingsKeyGuard::clear();
        FakeDisplay display;
        ShellTestApp app;
        app.texturesToLoad = 2;
        std::string reply;
        // Starts as the opposite of the expected state, so the check fails if no frame ever ran.
        bool checked = !c.checked;
        std::vector<std::string> device;
        bool inverted = false, debug = false;
        app.onFrame = [&](TestApp& t, int) {
            auto& a = static_cast<ShellTestApp&>(t);
            reply = consoleLine(a, c.line);
            checked = isChecked(a.mainWindow->handle(), c.item);
            device = a.recording->take();
            inverted = mainWindowOf(a).isMouseInverted();
            debug = a.showDebugInfo;
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(reply, c.reply) << c.line;
        const auto values = storedValues();
        const auto it = values.find(c.value);
        // Uses find, because indexing would turn a missing value into 0 and hide the difference
        // from a stored "off".
        EXPECT_EQ(it == values.end() ? 99u : it->second, c.stored) << c.line;
        EXPECT_EQ(checked, c.checked) << c.line;
        EXPECT_EQ(device, c.device) << c.line;
        // Only the invertmouse row may change this flag, and only the DebugInfo row the next one;
        // for the other rows both must stay false.
        EXPECT_EQ(inverted, std::string(c.value) == "InvertMouse") << c.line;
        EXPECT_EQ(debug, std::string(c.value) == "ShowDebugInfo") << c.line;
        EXPECT_EQ(app.restartMode, NoRestart) << c.line;
    }
}

TEST_F(MenuCommandTest, TheResolutionListIsTheMenusWithItsCheckMark)
{
    FakeDisplay display;
    SettingsKeyGuard::setDword("Width", 800);
    SettingsKeyGuard::setDword("Height", 600);
    ShellTestApp app;
    std::vector<std::string> replies;
    // Both lists come from the same window, which shows that the mark moves from 800 x 600 to 640
    // x 480 at once, without a restart.
    app.onFrame = [&](TestApp& a, int) {
        replies.push_back(consoleLine(a, "resolution"));
        consoleLine(a, "resolution 640 x 480");
        replies.push_back(consoleLine(a, "resolution"));
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(replies, (std::vector<std::string>{
                           "640 x 480\r\n800 x 600 (chosen)\r\n1024 x 768\r\n1280 x 1024",
                           "640 x 480 (chosen)\r\n800 x 600\r\n1024 x 768\r\n1280 x 1024",
                       }));
}

TEST_F(MenuCommandTest, RestartFullscreenAndMultisampleLinesRebuildTheWindow)
{
    // Each line causes one rebuild, so windows and levels hold one entry more than lines. "fsaa
    // 4", "fsaa 0" gives three windows with levels 0, 4, 0.
    const struct {
        const char* name;
        DWORD storedFullscreen;
        std::vector<const char*> lines;  // one per window, the last one's window ends the run
        std::vector<bool> windows;       // fullscreen, per window created
        std::vector<int> levels;         // multisample level, per window
    } cases[] = {
        {"restart windowed", 0, {"restart"}, {false, false}, {0, 0}},
        {"restart fullscreen", 1, {"restart"}, {true, true}, {0, 0}},
        {"fullscreen and back", 0, {"fullscreen", "fullscreen"}, {false, true, false}, {0, 0, 0}},
        {"fsaa", 0, {"fsaa 4", "fsaa 0"}, {false, false, false}, {0, 4, 0}},
        {"fsaa in fullscreen", 1, {"fsaa 2x"}, {true, true}, {0, 2}},
    };
    for (const auto& c : cases) {
        SettingsKeyGuard::clear();
        SettingsKeyGuard::setDword("FullScreen", c.storedFullscreen);
        FakeDisplay display;
        ShellTestApp app;
        std::vector<bool> windows;
        app.onFrame = [&](TestApp& a, int frame) {
            // A window may draw several frames, but createCalls grows only with a new one, so each
            // window gets its line once.
            if (windows.size() < static_cast<size_t>(a.createCalls)) {
                windows.push_back(mainWindowOf(a).isFullscreen());
                // The window after the last line has nothing left to run. With two lines, the
                // third window makes the size 3 and ends the run before the index below could pass
                // the end.
                if (windows.size() > c.lines.size())
                    return false;
                consoleLine(a, c.lines[windows.size() - 1]);
            }
            // The limit stops a run whose rebuild never comes; the check on app.frames then
            // reports it.
            return frame < 1000;
        };
        EXPECT_EQ(app.runProgram(), 0) << c.name;
        EXPECT_EQ(windows, c.windows) << c.name;
        EXPECT_EQ(app.multisampleLevels, c.levels) << c.name;
        EXPECT_LT(app.frames, 1000) << c.name;
        EXPECT_EQ(app.destroyCalls, app.createCalls) << c.name;
    }
    // The level stays stored; leaving fullscreen gave the desktop its mode back.
    EXPECT_EQ(storedValues()["FSAALevel"], 2u);
    // Calling back() on an empty vector is undefined, so this must stop the test first. The
    // settings are cleared for each case, so the values here come from the last one, "fsaa in
    // fullscreen".
    ASSERT_FALSE(FakeDisplay::changes.empty());
    EXPECT_EQ(FakeDisplay::changes.back().width, 0u);
}

TEST_F(MenuCommandTest, MouseSpeedIsTheDialogsAndIsStoredWhenTheWindowCloses)
{
    FakeDisplay display;
    ShellTestApp app;
    std::vector<std::string> replies;
    int speed = 0;
    app.onFrame = [&](TestApp& a, int) {
        // Zero lies outside 1-10, so it gets the usage text and the last line still reports 8.
        for (const char* line : {"mousespeed", "mousespeed 8", "mousespeed 0", "mousespeed"})
            replies.push_back(consoleLine(a, line));
        speed = mainWindowOf(a).getMouseSpeed();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(replies, (std::vector<std::string>{"Mouse speed 5", "Mouse speed 8", "Usage: mousespeed 1-10",
                                                 "Mouse speed 8"}));
    EXPECT_EQ(speed, 8);
    // Read after the run, since the speed is written when the window closes.
    EXPECT_EQ(storedValues()["MouseSpeed"], 8u);
}

// Command-line lines after one that rebuilds the window wait for the new window, so that
// they reach it and a quit among them ends the program.
TEST_F(MenuCommandTest, QueuedLinesAfterARebuildRunInTheNewWindow)
{
    // Which window each line the application answers runs in.
    struct App : ShellTestApp {
        std::vector<int> windowOfLine;
        bool processCommand(const char* line, TextString& reply) override
        {
            // createCalls is the number of the current window, counted from 1. Only the pings are
            // recorded here; fsaa, restart and quit are handled without reaching this override.
            windowOfLine.push_back(createCalls);
            return ShellTestApp::processCommand(line, reply);
        }
    };
    FakeDisplay display;
    App app;
    app.commands = {{"ping", "pong"}};
    // Window 1 runs "fsaa 4", window 2 the first ping and the restart, window 3 the second ping
    // and the quit. The restart keeps the level, so the levels are 0, 4, 4.
    app.queuedCommands = {"fsaa 4", "ping", "restart", "ping", "quit"};
    // Never ends the run early by itself, so finishing below 1000 frames proves that the quit
    // worked.
    app.onFrame = [&](TestApp&, int frame) { return frame < 1000; };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_LT(app.frames, 1000) << "the quit reached a window";
    EXPECT_EQ(app.multisampleLevels, (std::vector<int>{0, 4, 4}));
    EXPECT_EQ(app.commandLines, (std::vector<std::string>{"ping", "ping"}));
    EXPECT_EQ(app.windowOfLine, (std::vector<int>{2, 3}));
    EXPECT_TRUE(app.queuedCommands.empty());
}

}  // namespace
