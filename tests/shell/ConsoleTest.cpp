// The console of a real windowed main window: shown and hidden by its keys, lines typed
// into the rich edit command line and run with Enter, the replies read back from the
// output pane (WM_GETTEXT), and what the commands leave in the settings key. The replies of
// the commands that both platforms share are tested in ConsoleCommandsTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "ShellTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Each test runs a program whose frame callback drives the console's controls with window messages
// and records what it sees; most checks follow once the run has ended. SendMessage and
// SetWindowPos act before they return, so one frame can hold a whole sequence of steps. Tests
// about replies go through replies(), which opens the console itself, while those about
// visibility, focus or layout use Console directly and decide when to open it. Window handles kept
// past the run serve for comparison alone, and storedValues() reads the settings key as raw data.
const char kInvalid[] = "Invalid command. Type help for a list of valid commands.";

std::string textOf(HWND w)
{
    std::vector<char> buffer(static_cast<size_t>(GetWindowTextLengthA(w)) + 1);
    int n = GetWindowTextA(w, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

// Construction leaves the console as it is, hidden or shown, so a test can look at the state
// before the first key press. The handles belong to the running window, so build one inside the
// frame callback.
struct Console {
    HWND window, line, output;
    explicit Console(TestApp& app)
        : window(app.mainWindow->handle()), line(mainWindowOf(app).consoleControl(MainWindow::kCommandLineId)),
          output(mainWindowOf(app).consoleControl(MainWindow::kConsoleOutputId))
    {}
    // Goes straight to the given control whatever has the focus, and returns once the key has been
    // handled.
    void key(HWND control, WPARAM vk) { SendMessageA(control, WM_KEYDOWN, vk, 1); }
    // Types the line and presses Enter; returns the output pane's text afterwards.
    std::string run(const std::string& text)
    {
        SetWindowTextA(line, text.c_str());
        key(line, VK_RETURN);
        return textOf(output);
    }
};

// Runs the lines in a fresh program with the console open and returns the reply to each
// (what the pane gained after the line's echo). `after` looks at the window at the end.
std::vector<std::string> replies(ShellTestApp& app, const std::vector<std::string>& lines,
                                 std::function<void(Console&)> after = nullptr)
{
    FakeDisplay display;
    std::vector<std::string> out;
    app.onFrame = [&](TestApp& a, int) {
        Console c(a);
        // The key toggles, so it is pressed once here; `after` then finds the console still open.
        SendMessageA(c.window, WM_KEYDOWN, a.consoleKey, 1);
        std::string before = textOf(c.output);
        for (const std::string& l : lines) {
            std::string now = c.run(l);
            const std::string echo = before + "\r\n> " + l + "\r\n";
            // After "set neg", for instance, the pane must be the old text, "\r\n> set neg\r\n"
            // and the reply. Anything else is returned whole and marked, so the list stays in step
            // with the lines.
            if (now.compare(0, echo.size(), echo) == 0)
                out.push_back(now.substr(echo.size()));
            else
                out.push_back("(pane: " + now + ")");
            before = now;
        }
        if (after)
            after(c);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    return out;
}

// `number` is filled for REG_DWORD values. Other types keep their raw bytes in `text`, including a
// stored terminator, so tests can check that it was written.
struct Stored {
    DWORD type = 0;
    DWORD number = 0;
    std::string text;
};

std::map<std::string, Stored> storedValues()
{
    std::map<std::string, Stored> m;
    HKEY key;
    // Without the key there are no values, and the empty map says so.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return m;
    for (DWORD i = 0;; ++i) {
        char name[1024];
        BYTE data[1024] = {};
        // The call overwrites both sizes with the actual lengths, so they are set again for each
        // value. Data over 1023 bytes makes the call fail and ends the listing, so values read
        // back here must stay below that.
        DWORD nameSize = sizeof(name), type = 0, size = sizeof(data) - 1;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        Stored s;
        s.type = type;
        // The buffer starts zeroed, so a number stored with fewer than 4 bytes reads as if padded
        // with zeros.
        if (type == REG_DWORD)
            memcpy(&s.number, data, 4);
        else
            s.text = std::string(reinterpret_cast<char*>(data), size);
        m[name] = s;
    }
    RegCloseKey(key);
    return m;
}

// A new guard for each test, built before its body and destroyed after it.
class ConsoleTest : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

// Unquoted values become numbers from their leading digits: "12abc" gives 12 and "x" gives 0. A
// quote makes the value a string, even when the closing quote is absent.
TEST_F(ConsoleTest, SetStoresNumbersAndQuotedStrings)
{
    // The strings are built with explicit lengths because they contain the terminator: "hello
    // world" is 11 characters and 12 stored bytes.
    struct Case {
        std::string line, name;
        DWORD type;
        DWORD number;
        std::string text;
    } cases[] = {
        {"set Width 1280", "Width", REG_DWORD, 1280, ""},
        {"SET neg -5", "neg", REG_DWORD, static_cast<DWORD>(-5), ""},
        {"set word x", "word", REG_DWORD, 0, ""},
        {"set mixed 12abc", "mixed", REG_DWORD, 12, ""},
        {"set greeting \"hello world\"", "greeting", REG_SZ, 0, std::string("hello world\0", 12)},
        {"set open \"open", "open", REG_SZ, 0, std::string("open\0", 5)},
        {"set empty \"\"", "empty", REG_SZ, 0, std::string("\0", 1)},
    };
    ShellTestApp app;
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    lines.push_back("set");
    // Runs after "SET neg -5", so the last check can tell whether a "set" without a value disturbs
    // the number already there.
    lines.push_back("set neg");
    std::vector<std::string> got = replies(app, lines);
    for (const std::string& r : got)
        EXPECT_EQ(r, "Command OK");
    auto values = storedValues();
    for (const Case& c : cases) {
        // Has to come before the lookups by [], which would add an empty entry for an absent name.
        ASSERT_TRUE(values.count(c.name)) << c.line;
        EXPECT_EQ(values[c.name].type, c.type) << c.line;
        if (c.type == REG_DWORD)
            EXPECT_EQ(values[c.name].number, c.number) << c.line;
        else
            EXPECT_EQ(values[c.name].text, c.text) << c.line;
    }
    // "set neg" alone left the number alone.
    EXPECT_EQ(values["neg"].number, static_cast<DWORD>(-5));
}

TEST_F(ConsoleTest, ListShowsOtherTypesByNameOnlyAndStringsWithoutTerminators)
{
    HKEY key;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // Three bytes of binary data: the listing shows the name and its padding, with no value.
    const BYTE blob[3] = {1, 2, 3};
    RegSetValueExA(key, "blob", 0, REG_BINARY, blob, 3);
    RegSetValueExA(key, "bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);  // no terminator
    const BYTE shortNumber[2] = {7, 0};
    // Two bytes where a number normally has four; 07 00 must be listed as 7.
    RegSetValueExA(key, "short", 0, REG_DWORD, shortNumber, 2);
    // The temporary string lives until the call returns. 601 is the 600 characters plus the
    // terminator, which must not show up in the listing.
    RegSetValueExA(key, "zlong", 0, REG_SZ, reinterpret_cast<const BYTE*>(std::string(600, 'q').c_str()), 601);
    RegCloseKey(key);
    ShellTestApp app;
    std::vector<std::string> got = replies(app, {"list"});
    ASSERT_EQ(got.size(), 1u);
    // The longest names have 5 letters, so values start in the seventh column and the four-letter
    // names are followed by two blanks.
    EXPECT_EQ(got[0], "bare  \"abc\"\r\nblob  \r\nshort 7\r\nzlong \"" + std::string(600, 'q') + "\"");
}

TEST_F(ConsoleTest, TheConsoleKeyShowsItEscapeInEitherControlAndExitHideIt)
{
    FakeDisplay display;
    ShellTestApp app;
    // One snapshot per step: 0 at creation, 1 after the console key, 2 after Escape in the line, 3
    // after the menu command, 4 after Escape in the output, 5 after "exit".
    struct Seen {
        bool lineVisible, outputVisible, flag;
        HWND focus;
    };
    std::vector<Seen> seen;
    size_t keysBeforeEscape = 0;
    std::vector<std::pair<unsigned, bool>> keysDuringEscape;
    HWND commandLine = nullptr;
    app.onFrame = [&](TestApp& a, int) {
        Console c(a);
        auto look = [&] {
            // IsWindowVisible also asks for visible parents, so a control inside a hidden popup
            // counts as hidden.
            seen.push_back({IsWindowVisible(c.line) != 0, IsWindowVisible(c.output) != 0,
                            mainWindowOf(a).isConsoleVisible(), GetFocus()});
        };
        look();  // created hidden
        SendMessageA(c.window, WM_KEYDOWN, a.consoleKey, 1);
        look();
        // Marks the end of the key calls so far, so that just those caused by the Escape are
        // examined.
        keysBeforeEscape = a.keyCalls.size();
        c.key(c.line, VK_ESCAPE);
        keysDuringEscape.assign(a.keyCalls.begin() + static_cast<long>(keysBeforeEscape), a.keyCalls.end());
        look();
        SendMessageA(c.window, WM_COMMAND, MainWindow::CmdToggleConsole, 0);
        look();
        c.key(c.output, VK_ESCAPE);
        look();
        SendMessageA(c.window, WM_KEYDOWN, a.consoleKey, 1);
        c.run("exit");
        look();
        // Saved for the focus check, because the Console object is gone once the callback returns.
        commandLine = c.line;
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_EQ(seen.size(), 6u);
    HWND window = app.windows.at(0);
    for (size_t i = 0; i < seen.size(); ++i) {
        const bool open = i == 1 || i == 3;
        EXPECT_EQ(seen[i].lineVisible, open) << i;
        EXPECT_EQ(seen[i].outputVisible, open) << i;
        EXPECT_EQ(seen[i].flag, open) << i;
        // Shown, the command line takes the keys; hidden, the window has them back.
        if (i > 0) {
            // Step 0 is left out: before the first toggle the console has not yet moved the focus.
            EXPECT_EQ(seen[i].focus, open ? commandLine : window) << i;
        }
    }
    // The Escape went to the control, not to the camera or the close rule.
    EXPECT_TRUE(keysDuringEscape.empty());
    // Escape and "exit" hid the console without making the program create its window again.
    EXPECT_EQ(app.createCalls, 1);
}

TEST_F(ConsoleTest, QuitClosesTheProgram)
{
    FakeDisplay display;
    ShellTestApp app;
    int frames = 0;
    app.onFrame = [&](TestApp& a, int frame) {
        frames = frame;
        if (frame == 1) {
            Console c(a);
            SendMessageA(c.window, WM_KEYDOWN, a.consoleKey, 1);
            c.run("quit");
        }
        // An upper bound for the case that "quit" has no effect: the run then stops at frame 500
        // and the check on `frames` fails, where it would otherwise go on forever.
        return frame < 500;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_LT(frames, 500);
    // Tells a real end from a run that stopped in order to restart.
    EXPECT_EQ(app.restartMode, NoRestart);
    EXPECT_EQ(app.destroyCalls, 1);
}

// The console is not opened here, so the layout has to hold while it is hidden too.
TEST_F(ConsoleTest, TheControlsLieOverTheBottomOfTheClientAreaAfterEveryResize)
{
    FakeDisplay display;
    ShellTestApp app;
    struct Layout {
        RECT client, line, output;
    };
    std::vector<Layout> layouts;
    LONG lineStyle = 0, outputStyle = 0;
    char lineClass[32] = {};
    app.onFrame = [&](TestApp& a, int) {
        Console c(a);
        auto look = [&] {
            Layout l;
            GetClientRect(c.window, &l.client);
            GetWindowRect(c.line, &l.line);
            GetWindowRect(c.output, &l.output);
            // Window rectangles come in screen coordinates. Mapping from a null window treats the
            // RECT as two points and makes it relative to the client area, ready to compare with
            // the client rectangle.
            MapWindowPoints(nullptr, c.window, reinterpret_cast<POINT*>(&l.line), 2);
            MapWindowPoints(nullptr, c.window, reinterpret_cast<POINT*>(&l.output), 2);
            layouts.push_back(l);
        };
        look();
        SetWindowPos(c.window, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        look();
        lineStyle = GetWindowLongA(c.line, GWL_STYLE);
        outputStyle = GetWindowLongA(c.output, GWL_STYLE);
        GetClassNameA(c.line, lineClass, sizeof(lineClass));
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_EQ(layouts.size(), 2u);
    // The line takes the bottom 24 pixels and the output the 202 above it. With a client height of
    // 360 the line spans 336 to 360 and the output 134 to 336.
    for (const Layout& l : layouts) {
        EXPECT_EQ(l.line.left, 0);
        EXPECT_EQ(l.line.right, l.client.right);
        EXPECT_EQ(l.line.top, l.client.bottom - 24);
        EXPECT_EQ(l.line.bottom, l.client.bottom);
        EXPECT_EQ(l.output.left, 0);
        EXPECT_EQ(l.output.right, l.client.right);
        EXPECT_EQ(l.output.top, l.client.bottom - 24 - 202);
        EXPECT_EQ(l.output.bottom, l.client.bottom - 24);
    }
    // Makes sure the resize took effect; otherwise the second layout would prove nothing.
    EXPECT_NE(layouts[0].client.bottom, layouts[1].client.bottom);
    // Compared without case, as Windows treats window class names.
    EXPECT_STRCASEEQ(lineClass, "RichEdit20A");
    EXPECT_FALSE(lineStyle & ES_MULTILINE);
    EXPECT_TRUE(outputStyle & ES_MULTILINE);
    EXPECT_TRUE(outputStyle & ES_READONLY);
}

// The controls lie in a borderless popup owned by the main window (so that they reach the
// screen over an OpenGL picture), which covers the part of them inside the client area
// and follows the window: moves, resizes, minimising and restoring.
TEST_F(ConsoleTest, TheConsolePopupIsOwnedByTheWindowAndFollowsIt)
{
    FakeDisplay display;
    ShellTestApp app;
    // `after` names the step that led to the snapshot; it selects the expectations below and
    // labels failures.
    struct Look {
        const char* after;
        RECT client, host;  // both in screen coordinates
        bool hostVisible;
    };
    std::vector<Look> looks;
    HWND owner = nullptr, parent = nullptr, lineParent = nullptr;
    LONG style = 0;
    app.onFrame = [&](TestApp& a, int) {
        MainWindow& mw = mainWindowOf(a);
        Console c(a);
        HWND host = mw.consoleWindow();
        auto look = [&](const char* after) {
            Look l{after, {}, {}, IsWindowVisible(host) != 0};
            GetClientRect(c.window, &l.client);
            MapWindowPoints(c.window, nullptr, reinterpret_cast<POINT*>(&l.client), 2);
            GetWindowRect(host, &l.host);
            looks.push_back(l);
        };
        owner = GetWindow(host, GW_OWNER);
        // For an owned popup GetParent returns the owner, which is not a parent in the sense meant
        // here, so that result counts as none.
        parent = GetParent(host) == owner ? nullptr : GetParent(host);
        lineParent = GetParent(c.line);
        style = GetWindowLongA(host, GWL_STYLE);
        look("creation");
        SendMessageA(c.window, WM_KEYDOWN, a.consoleKey, 1);
        look("showing");
        SetWindowPos(c.window, nullptr, 60, 40, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
        look("a move");
        SetWindowPos(c.window, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        look("a resize");
        // An outer height of 200 leaves a client area lower than the 226 pixels of the two
        // controls, so the popup has to stop at its top edge.
        SetWindowPos(c.window, nullptr, 0, 0, 400, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        look("a resize below the console's height");
        ShowWindow(c.window, SW_MINIMIZE);
        look("minimising");
        ShowWindow(c.window, SW_RESTORE);
        look("restoring");
        // The second press of the same key hides the console again.
        SendMessageA(c.window, WM_KEYDOWN, a.consoleKey, 1);
        look("hiding");
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(owner, app.windows.at(0));
    EXPECT_EQ(parent, nullptr);
    EXPECT_FALSE(style & (WS_CHILD | WS_CAPTION | WS_BORDER | WS_THICKFRAME));
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_NE(lineParent, app.windows.at(0));
    ASSERT_EQ(looks.size(), 8u);
    for (const Look& l : looks) {
        SCOPED_TRACE(l.after);
        // Compared as strings, because == on two char pointers would compare addresses.
        const bool shown = l.after != std::string("creation") && l.after != std::string("minimising") &&
                           l.after != std::string("hiding");
        EXPECT_EQ(l.hostVisible, shown);
        // A minimised window has no useful client area to compare with, so its visibility is all
        // that is checked.
        if (l.after == std::string("minimising"))
            continue;
        EXPECT_EQ(l.host.left, l.client.left);
        EXPECT_EQ(l.host.right, l.client.right);
        EXPECT_EQ(l.host.bottom, l.client.bottom);
        // With a client height of 400 the popup starts 174 below the client's top; with 150 the
        // subtraction would end 76 above it, and the maximum holds it at the top.
        EXPECT_EQ(l.host.top, std::max(l.client.top, l.client.bottom - 24 - 202));
    }
    // The move and the resizes really moved the client area the popup follows.
    EXPECT_NE(looks[2].client.left, looks[1].client.left);
    EXPECT_NE(looks[3].client.bottom, looks[2].client.bottom);
    // Confirms that the low window really was lower than 24 + 202, so the limited top edge was put
    // to the test.
    EXPECT_LT(looks[4].client.bottom - looks[4].client.top, 226);
}

TEST_F(ConsoleTest, AFullscreenWindowHasNoConsoleAndTheConsoleKeyDoesNothing)
{
    FakeDisplay display;
    // Stored before the program starts, so that it comes up in fullscreen.
    SettingsKeyGuard::setDword("FullScreen", 1);
    ShellTestApp app;
    // Both variables start with the wrong answer, so the test also fails if the frame callback
    // doesn't run.
    HWND line = reinterpret_cast<HWND>(1);
    bool visible = true;
    app.onFrame = [&](TestApp& a, int) {
        SendMessageA(a.mainWindow->handle(), WM_KEYDOWN, a.consoleKey, 1);
        SendMessageA(a.mainWindow->handle(), WM_COMMAND, MainWindow::CmdToggleConsole, 0);
        line = mainWindowOf(a).consoleControl(MainWindow::kCommandLineId);
        visible = mainWindowOf(a).isConsoleVisible();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(line, nullptr);
    EXPECT_FALSE(visible);
}

// The "set" lines keep 255 characters of name and of value, while a line for the application
// arrives uncut, all 5000 characters of it.
TEST_F(ConsoleTest, OverlongLinesAreCutToTheTokenBuffersAndStillAnswered)
{
    ShellTestApp app;
    const std::string longName(600, 'n');
    const std::string longWord(5000, 'w');
    const std::string longValue = "\"" + std::string(1000, 'v') + "\"";
    std::vector<std::string> got = replies(app, {"set " + longName + " 5", longWord, "set s " + longValue});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "Command OK");
    EXPECT_EQ(got[1], kInvalid);
    EXPECT_EQ(got[2], "Command OK");
    // The two "set" lines are built in, so the long word is the one line the application sees.
    ASSERT_EQ(app.commandLines.size(), 1u);
    EXPECT_EQ(app.commandLines[0], longWord);
    auto values = storedValues();
    ASSERT_TRUE(values.count(std::string(255, 'n')));
    EXPECT_EQ(values[std::string(255, 'n')].number, 5u);
    // The value text is cut to 255 characters with its opening quote.
    EXPECT_EQ(values["s"].text, std::string(254, 'v') + std::string(1, '\0'));
}

TEST_F(ConsoleTest, TheHistoryKeepsItsNewestLinesWithinItsLimitAndTheLastOnesInView)
{
    ShellTestApp app;
    // Many short lines, as command replies are.
    std::string big;
    // Each copy is at least about a third of the limit, so four of them overrun it and the oldest
    // text has to go.
    while (big.size() < MainWindow::kConsoleHistoryLimit / 3)
        big += std::string(60, 'b') + "\r\n";
    big += "end";
    app.commands = {{"big", big}};
    std::string pane;
    LRESULT lines = 0, first = 0;
    replies(app, {"big", "big", "big", "big", "foo"}, [&](Console& c) {
        // Taken before the extra lines below, so it can be compared with the history rebuilt from
        // the five lines.
        pane = textOf(c.output);
        for (int i = 0; i < 20; ++i)
            c.run("nop" + std::to_string(i));
        lines = SendMessageA(c.output, EM_GETLINECOUNT, 0, 0);
        first = SendMessageA(c.output, EM_GETFIRSTVISIBLELINE, 0, 0);
    });
    std::string whole;
    for (int i = 0; i < 4; ++i)
        whole += "\r\n> big\r\n" + big;
    whole += "\r\n> foo\r\n" + std::string(kInvalid);
    // The newest part of the whole history, from a line break on, and no more of it cut
    // than the line that crossed the limit.
    ASSERT_LE(pane.size(), MainWindow::kConsoleHistoryLimit);
    // The text is cut in whole lines of 62 characters, 60 letters and a line break, so less than
    // 64 is lost beyond what the limit demands.
    EXPECT_GT(pane.size(), MainWindow::kConsoleHistoryLimit - 64);
    // The pane must equal the tail of the full history. The subtraction can't wrap, as the pane is
    // within the limit and the history is longer than that.
    EXPECT_EQ(whole.compare(whole.size() - pane.size(), pane.size(), pane), 0);
    EXPECT_EQ(pane.compare(0, 2, "\r\n"), 0);
    // Fifteen lines fit in the view: with 100 lines the first visible index is 85, which puts the
    // last line, index 99, at the bottom.
    EXPECT_EQ(first, lines - 15);
}

}  // namespace
