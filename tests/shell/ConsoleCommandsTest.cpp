// The console's commands and their replies, the same on both platforms: lines run in a
// real windowed main window's console (typed into the rich edit line and read back from the
// output pane on Windows, run by the console drawn over the picture on X11), and what the
// commands leave in the settings store.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ShellTestApp.h"
#include "app/CpuInfo.h"
#include "support/TestPlatform.h"
#ifdef _WIN32
#include "FakeDisplay.h"
#endif

namespace {

using testplatform::SettingsGuard;

// Scripted lines go through a whole program run, and the tests compare the text that each line
// added to the console's output. replies() hangs a callback on the app, which builds a Console in
// the first frame, feeds it the lines in order, cuts each reply out of the growing output and then
// ends the program. Console and setText have one version per platform with the same interface, so
// the tests need no platform checks of their own. Settings that a run should find are stored
// before replies() is called, and storedValues() reads what is left afterwards.
const char kInvalid[] = "Invalid command. Type help for a list of valid commands.";

#ifdef _WIN32
// The reported length leaves out the terminator, hence the extra byte, which also keeps the buffer
// from being empty. A count of 0, for an empty control or a failed call, gives an empty string.
std::string textOf(HWND w)
{
    std::vector<char> buffer(static_cast<size_t>(GetWindowTextLengthA(w)) + 1);
    int n = GetWindowTextA(w, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

// Building one presses the console key, which toggles the console, so build one per run: a second
// on the same window would hide the console again.
struct Console {
    HWND window, line, output;
    explicit Console(TestApp& app)
        : window(app.mainWindow->handle()), line(mainWindowOf(app).consoleControl(MainWindow::kCommandLineId)),
          output(mainWindowOf(app).consoleControl(MainWindow::kConsoleOutputId))
    {
        SendMessageA(window, WM_KEYDOWN, app.consoleKey, 1);
    }
    // Types the line and presses Enter; returns the output pane's text afterwards.
    std::string run(const std::string& text)
    {
        SetWindowTextA(line, text.c_str());
        // SendMessage returns after the control has handled the key, so the reply can be read at
        // once without pumping messages.
        SendMessageA(line, WM_KEYDOWN, VK_RETURN, 1);
        return pane();
    }
    std::string pane() { return textOf(output); }
};

void setText(const char* name, const char* value)
{
    HKEY key;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // The size counts the terminator, as REG_SZ data should: "x" is stored as 2 bytes.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(key);
}
#else
// Needs no key press, since runLine takes the line directly. It refers to the app's window and
// must not outlive it.
struct Console {
    MainWindow& window;
    explicit Console(TestApp& app) : window(mainWindowOf(app)) {}
    // Runs the line as Enter runs the typed line (an empty one runs nothing); returns the
    // output's text afterwards.
    std::string run(const std::string& text)
    {
        if (!text.empty()) {
            // The reply handed back here is dropped on purpose: the tests judge what reached the
            // output, echo included, as on Windows.
            TextString reply;
            window.runLine(text.c_str(), reply);
        }
        return pane();
    }
    std::string pane() { return window.console().output.text(); }
};

void setText(const char* name, const char* value)
{
    const auto store = makeSettingsStore();
    // If the store can't be created nothing is written, and the test that counts on the value
    // fails in its own comparison.
    if (store->create()) {
        store->setText(name, value);
        store->close();
    }
}
#endif

// A snapshot of the settings keyed by name, so that tests can look a value up whatever order the
// guard returns them in.
std::map<std::string, SettingsGuard::Stored> storedValues()
{
    std::map<std::string, SettingsGuard::Stored> m;
    for (auto& v : SettingsGuard::values())
        m[v.name] = v;
    return m;
}

// Runs the lines in a fresh program with the console open and returns the reply to each
// (what the output gained after the line's echo). `after` looks at the console at the end.
std::vector<std::string> replies(ShellTestApp& app, const std::vector<std::string>& lines,
                                 std::function<void(Console&)> after = nullptr)
{
#ifdef _WIN32
    FakeDisplay display;
#endif
    std::vector<std::string> out;
    // The callback refers to this function's locals, which is fine while runProgram() runs below.
    // To run the same app again, set a new onFrame first.
    app.onFrame = [&](TestApp& a, int) {
        Console c(a);
        std::string before = c.pane();
        for (const std::string& l : lines) {
            std::string now = c.run(l);
            // The whole earlier output must still stand in front of the echo. From an empty
            // output, "foo" gives "\r\n> foo\r\n" and then the reply, which is what remains after
            // the echo's length.
            const std::string echo = before + "\r\n> " + l + "\r\n";
            // A line that breaks the pattern, as "clear" does by dropping the earlier text, still
            // yields one entry, so replies keep the index of their line and a failure shows the
            // full output.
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
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_EQ(app.runProgram(), 0);
    return out;
}

// The fixture is built anew for each test, and the guard with it. Expectations such as the empty
// "list" below rely on starting without stored values.
class ConsoleCommands : public ::testing::Test {
protected:
    SettingsGuard guard;
};

TEST_F(ConsoleCommands, CommandsAnswerWithTheirRepliesAndOtherLinesGoToTheApplication)
{
    ShellTestApp app;
    // Maps a whole line to the application's answer. The answer to "ping" ends in a line break, a
    // tab and a blank to show that the console trims them.
    app.commands = {{"ping", "pong\r\n\t "}, {"nop", ""}, {"setpos 1, 2,-3", "moved"}};
    struct Case {
        std::string line, reply;
    } cases[] = {
        {"foo", kInvalid},           {"ping", "pong"},  // trailing breaks, tabs and blanks trimmed
        {"nop", "Command OK"},                          // known to the application, nothing to say
        {"setpos 1, 2,-3", "moved"},                    // the whole line, unchanged
        {"PING", kInvalid},                             // the application's words are its own business
        {"set", "Command OK"},       {"set a", "Command OK"}, {"rm", "Command OK"}, {"del nothing", "Command OK"},
        {"list", "Command OK"},  // nothing stored yet
        {"   ", kInvalid},           {"!", kInvalid},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    std::vector<std::string> got = replies(app, lines);
    // Fatal, because the loop indexes the table by the position of the reply.
    ASSERT_EQ(got.size(), lines.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], cases[i].reply) << "line '" << cases[i].line << "'";
    // Built-in words never reach the application; everything else does, as typed.
    EXPECT_EQ(app.commandLines,
              (std::vector<std::string>{"foo", "ping", "nop", "setpos 1, 2,-3", "PING", "   ", "!"}));
    // "set a" has no value to store: it is answered with "Command OK" but must not create the
    // variable.
    EXPECT_FALSE(storedValues().count("a"));
}

TEST_F(ConsoleCommands, HelpListsTheCommandsInAnyCase)
{
    const std::string help = "clear           - clear the output screen\r\n"
                             "help            - display this text\r\n"
                             "list/ls         - list all variables\r\n"
                             "set a b         - set the variable a to the integer value b\r\n"
                             "set a \"b\"       - set the variable a to the string value b\r\n"
                             "pos             - shows position\r\n"
                             "setpos a,b,c    - set position to (a,b,c)\r\n"
                             "angles          - shows viewing angles\r\n"
                             "setangles a,b,c - set viewing angles to (a,b,c)\r\n"
                             "rm/del a        - delete variable a\r\n"
                             "exit            - close the console\r\n"
                             "quit            - close the application\r\n"
                             "cpu             - show cpu info\r\n"
                             "vendor          - show graphic card vendor\r\n"
                             "renderer        - show renderer\r\n"
                             "version         - show driver version\r\n"
                             "\r\n"
                             "OpenGL only:\r\n"
                             "extensions      - list supported OpenGL extensions\r\n"
                             "stats [on|off]  - OpenGL calls of the last frame; on/off: on screen\r\n"
                             "globjects       - count live OpenGL textures, programs and buffers\r\n"
                             "\r\n"
                             "timedemo a [n]  - play demo a n times (1) at full speed, show frame times\r\n"
                             "\r\n"
                             "Menus and controls:\r\n"
                             "restart         - restart the graphics\r\n"
                             "fullscreen      - switch between fullscreen and a window\r\n"
                             "resolution      - list the fullscreen resolutions\r\n"
                             "resolution w h  - use w x h for the next fullscreen window\r\n"
                             "bind            - list the key bindings\r\n"
                             "bind a k        - bind action a to the key named k\r\n"
                             "mousespeed [n]  - show the mouse speed; n 1 to 10: set it\r\n"
                             "invertmouse [x] - toggle inverted mouse (x: on or off)\r\n"
                             "vsync [x]       - toggle vertical sync (x: on or off)\r\n"
                             "anisotropic [x] - toggle anisotropic filtering (x: on or off)\r\n"
                             "fsaa [n]        - show multisample FSAA; n 0, 2, 4, 6: set it\r\n"
                             "debuginfo [x]   - toggle the debug output (x: on or off)\r\n"
                             "about           - about this application";
    ShellTestApp app;
    // The third line shows that words after "help" are ignored. The text has no line break at its
    // end, as trailing ones are trimmed from replies.
    EXPECT_EQ(replies(app, {"help", "HeLp", "HELP me"}), (std::vector<std::string>{help, help, help}));
    EXPECT_TRUE(app.commandLines.empty());
}

// Names are padded to the longest one plus a blank: beside "Width" (5 letters), "a" gets 5 blanks.
// The order ignores case, since by character code "Alpha" and "Width" would both come before "a".
TEST_F(ConsoleCommands, ListShowsEveryValueSortedWithTheValuesInOneColumn)
{
    SettingsGuard::setDword("Width", 1280);
    setText("a", "x");
    ShellTestApp app;
    std::vector<std::string> got =
        replies(app, {"list", "set beta 2", "set Alpha \"A\"", "ls", "rm a", "DEL beta", "list"});
    // Replies 0, 3 and 6 are the listings; the ones between belong to the lines that change the
    // values.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], "a     \"x\"\r\nWidth 1280");
    EXPECT_EQ(got[3], "a     \"x\"\r\nAlpha \"A\"\r\nbeta  2\r\nWidth 1280");
    EXPECT_EQ(got[6], "Alpha \"A\"\r\nWidth 1280");
}

TEST_F(ConsoleCommands, ClearLeavesOnlyItsOwnEchoAndAnEmptyLineAddsNothing)
{
    ShellTestApp app;
    std::string afterClear, afterEmpty;
    // The returned replies are ignored, because "clear" removes the text they are measured
    // against. The output itself is compared instead, before and after an empty line.
    replies(app, {"help", "foo", "clear"}, [&](Console& c) {
        afterClear = c.pane();
        afterEmpty = c.run("");
    });
    EXPECT_EQ(afterClear, "\r\n> clear\r\nCommand OK");
    EXPECT_EQ(afterEmpty, afterClear);
}

TEST_F(ConsoleCommands, CpuNamesTheVendorTheBrandAndTheClockInWholeMegahertz)
{
    ShellTestApp app;
    std::vector<std::string> got = replies(app, {"cpu", "CPU"});
    ASSERT_EQ(got.size(), 2u);
    std::string expected = std::string(cpuInfo.vendor);
    if (cpuInfo.brand[0])
        expected += ", " + std::string(cpuInfo.brand);
    for (const std::string& r : got) {
        ASSERT_EQ(r.compare(0, expected.size(), expected), 0) << r;
        std::smatch m;
        // Kept in a named string because the match results point into it and are read further
        // down.
        std::string tail = r.substr(expected.size());
        // The whole tail has to match, so a fraction such as "2999.5MHz" or any text after the
        // unit fails.
        ASSERT_TRUE(std::regex_match(tail, m, std::regex(", ([0-9]+)MHz"))) << r;
        // Measured anew; the start-up measurement is the yardstick.
        const double mhz = std::stod(m[1]);
        // The start-up figure is in hertz. At 3,000,000,000 the reply may lie between 2250 and
        // 3750, which leaves room for a clock that changes between the two measurements.
        EXPECT_NEAR(mhz, static_cast<double>(app.cpuFrequency) / 1e6,
                    0.25 * static_cast<double>(app.cpuFrequency) / 1e6);
    }
}

}  // namespace
