// The key names, and the parsing of the "bind" and menu commands, on their own: the
// names both ways, every reply, and what each line changes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/BindCommand.h"
#include "app/KeyNames.h"
#include "app/MenuCommands.h"
#include "text/TextString.h"

namespace {

// Repeated codes collapse in the set, so 82 is the number of distinct codes. Since the last pinned
// index is 81, an entry added, dropped or moved shows up either in the count or in a shifted
// index.
TEST(KeyNames, TheTableListsEightyTwoDistinctKeysInItsOrder)
{
    std::set<int> codes;
    for (const KeyName& k : keyNames)
        codes.insert(k.code);
    EXPECT_EQ(codes.size(), 82u);
    // The rows pin both ends of the runs in which index and code rise together: digits sit at code
    // minus 34 (48 at 14, 57 at 23) and letters at code minus 41 (65 at 24, 90 at 49). From index
    // 60 to 64 the codes run 107, 109, 106, 111, 108, so the table is not in code order and an
    // index cannot be computed from a code in general.
    struct Case {
        int index, code;
        const char* name;
    } cases[] = {
        {0, 9, "Tab"},        {3, 13, "Enter"},      {13, 40, "Down"},      {14, 48, "0"},
        {23, 57, "9"},        {24, 65, "A"},         {29, 70, "F"},         {49, 90, "Z"},
        {50, 96, "Numpad 0"}, {58, 104, "Numpad 8"}, {59, 105, "Numpad 9"}, {60, 107, "+"},
        {61, 109, "-"},       {62, 106, "*"},        {63, 111, "/"},        {64, 108, "Separator"},
        {65, 110, "Decimal"}, {66, 112, "F1"},       {74, 120, "F9"},       {77, 123, "F12"},
        {78, 19, "Pause"},    {79, 20, "Caps Lock"}, {80, 144, "Num Lock"}, {81, 145, "Scroll Lock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyNames[c.index].code, c.code) << c.name;
        EXPECT_STREQ(keyNames[c.index].name, c.name) << c.index;
        EXPECT_EQ(findKeyName(c.code), c.index) << c.name;
    }
    // A code outside the table gives -1, which must be checked before it is used as an index into
    // keyNames.
    EXPECT_EQ(findKeyName(192), -1);
    EXPECT_EQ(findKeyName(0), -1);
}

TEST(KeyNames, NamesAreFoundWhateverTheirCaseAndBlanks)
{
    // Blanks count for nothing, so "numpad8", "Numpad 8" and "NUMPAD  8" all give 104. Apart from
    // case and blanks the whole name has to match: "Lef" is too short and "Leftt" too long for
    // Left, and both give -1. A name of blanks only is treated as an empty one.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"A", 65},
        {"a", 65},
        {"z", 90},
        {"7", 55},
        {"f1", 112},
        {"F12", 123},
        {"space", 32},
        {"SPACE", 32},
        {"left", 37},
        {"Up", 38},
        {"ctrl", 17},
        {"Numpad 8", 104},
        {"numpad8", 104},
        {"NUMPAD  8", 104},
        {"capslock", 20},
        {"Caps Lock", 20},
        {" Tab ", 9},
        {"+", 107},
        {"/", 111},
        {"scroll lock", 145},
        // Not keys of the table.
        {"", -1},
        {"   ", -1},
        {"F13", -1},
        {"Esc", -1},
        {"Numpad", -1},
        {"AA", -1},
        {"Lef", -1},
        {"Leftt", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findKeyCode(c.name), c.code) << '"' << c.name << '"';
    // A null name is answered like an unknown one instead of being read.
    EXPECT_EQ(findKeyCode(nullptr), -1);
    // Every table name finds its own code.
    for (const KeyName& k : keyNames)
        EXPECT_EQ(findKeyCode(k.name), k.code) << k.name;
}

// The default bindings, in the actions' order.
struct Bindings {
    // The position is the action's index and the value a key code: entry 4 (up) is 17, Ctrl, and
    // entry 10 (demomode) is 70, F. The array runs parallel to stored, so a new action needs an
    // entry in both at the same place.
    int keys[kBindingActionCount] = {37, 39, 38, 40, 17, 16, 13, 120, 32, 9, 70};
    // Only demomode is marked as not stored, which is what adds the remark about the next start to
    // its reply.
    bool stored[kBindingActionCount] = {true, true, true, true, true, true, true, true, true, true, false};

    // Starts with an empty reply on each call, but bindCommand writes into keys, so a binding made
    // by one call is still there for the next call on the same object. Tests that need the
    // defaults make a new Bindings.
    std::string run(const char* arguments)
    {
        TextString reply;
        bindCommand(arguments, keys, stored, reply);
        return reply.text();
    }
};

TEST(BindCommand, ListsEveryBindingByActionInTheDialogsOrder)
{
    Bindings b;
    b.keys[3] = 222;  // a code without a name, as "set" can store it
    // Action names are padded to 12 characters, two more than the longest, "screenshot". The last
    // line ends in a line break like the others, and a code without a name is shown by its number
    // instead of being left out.
    const std::string expected = "left        Left\r\n"
                                 "right       Right\r\n"
                                 "forwards    Up\r\n"
                                 "backwards   key code 222\r\n"
                                 "up          Ctrl\r\n"
                                 "down        Shift\r\n"
                                 "reset       Enter\r\n"
                                 "screenshot  F9\r\n"
                                 "showfps     Space\r\n"
                                 "console     Tab\r\n"
                                 "demomode    F\r\n";
    // An empty line, a line of blanks and a null pointer all count as no arguments and ask for the
    // list.
    EXPECT_EQ(b.run(""), expected);
    EXPECT_EQ(b.run("   "), expected);
    EXPECT_EQ(b.run(nullptr), expected);
}

TEST(BindCommand, BindsKnownNamesAndAnswersEveryOtherLineWithoutChangingABinding)
{
    const std::string actions =
        "left, right, forwards, backwards, up, down, reset, screenshot, showfps, console, demomode";
    const std::string keyList =
        "Tab, Shift, Ctrl, Enter, Backspace, Space, Home, End, Insert, Delete, Left, Right, Up, "
        "Down, 0-9, A-Z, Numpad 0-Numpad 9, +, -, *, /, Separator, Decimal, F1-F12, Pause, "
        "Caps Lock, Num Lock, Scroll Lock";
    // A null reply stands for the unknown-action answer, which the loop builds from the first word
    // of the line. A reply starting with "Unknown key" is only the beginning of the expected text,
    // and keyList is added to it. "leftkey A" is there because an action's name must match as a
    // whole word, not as a prefix.
    const struct {
        const char* arguments;
        const char* reply;
        int action, key;  // the binding that changes, -1 for none
    } cases[] = {
        {"left a", "left bound to A", 0, 65},
        {"FORWARDS numpad 8", "forwards bound to Numpad 8", 2, 104},
        {"  screenshot   F12  ", "screenshot bound to F12", 7, 123},
        {"console space", "console bound to Space; the key is also bound to showfps", 9, 32},
        {"reset +", "reset bound to +", 6, 107},
        {"demomode G", "demomode bound to G (not stored: back to its default at the next start)", 10, 71},
        {"up", "up is bound to Ctrl", -1, 0},
        {"Down", "down is bound to Shift", -1, 0},
        {"jump space", nullptr, -1, 0},
        {"left F13", "Unknown key \"F13\". Keys: ", -1, 0},
        {"left numpad", "Unknown key \"numpad\". Keys: ", -1, 0},
        {"leftkey A", nullptr, -1, 0},
    };
    for (const auto& c : cases) {
        // Each line gets its own default bindings, so no case depends on the ones before it.
        Bindings b;
        const Bindings before;
        const std::string reply = b.run(c.arguments);
        if (c.reply && std::string(c.reply).find("Unknown key") == 0)
            EXPECT_EQ(reply, c.reply + keyList) << c.arguments;
        else if (c.reply)
            EXPECT_EQ(reply, c.reply) << c.arguments;
        else
            EXPECT_EQ(reply, "Unknown action \"" +
                                 std::string(c.arguments).substr(0, std::string(c.arguments).find(' ')) +
                                 "\". Actions: " + actions)
                << c.arguments;
        // Compares all actions, not just the bound one. For "console space" entry 9 becomes 32
        // while entry 8, showfps, must keep its own 32: a key taken twice is reported but not
        // removed from its other action. With action -1 no index matches, so the whole array has
        // to equal the defaults.
        for (int i = 0; i < kBindingActionCount; ++i)
            EXPECT_EQ(b.keys[i], i == c.action ? c.key : before.keys[i]) << c.arguments << " action " << i;
    }
}

TEST(BindCommand, ActionNamesAreFoundWhateverTheirCase)
{
    // Each name must lead back to its own index, because the position in kBindingActions is also
    // the position in the key array.
    for (int i = 0; i < kBindingActionCount; ++i)
        EXPECT_EQ(findBindingAction(kBindingActions[i]), i);
    EXPECT_EQ(findBindingAction("ShowFps"), 8);
    EXPECT_EQ(findBindingAction("DEMOMODE"), 10);
    // An abbreviation is not accepted, even when only one action begins with it.
    EXPECT_EQ(findBindingAction("demo"), -1);
    EXPECT_EQ(findBindingAction(""), -1);
}

// A window whose menu operations are written down.
class FakeWindow : public MenuActions {
public:
    // Holds the operations that change something, in the order they were called. The queries are
    // not recorded, so an empty list means that a command only read the window's state.
    std::vector<std::string> calls;
    bool fullscreen = false;
    std::vector<std::pair<int, int>> modes = {{640, 480}, {800, 600}, {1024, 768}};
    // An index into modes, or -1 when none of them is chosen.
    int chosen = 2;
    // Indexed by the numeric value of Preference; the command cases show 0 for invertmouse, 1 for
    // vsync, 2 for anisotropic and 3 for debuginfo. Reordering the enumeration would break these
    // numbers.
    bool prefs[4] = {};
    int level = 0;
    int speed = 5;

    void restartGraphics() override { calls.push_back("restart"); }
    // Leaves the fullscreen flag as it is, so the reply has to come from the state before the
    // switch or from the direction of the switch, not from a changed flag.
    void toggleFullscreen() override { calls.push_back("toggleFullscreen"); }
    bool isFullscreenNow() const override { return fullscreen; }
    int resolutionCount() const override { return static_cast<int>(modes.size()); }
    void resolutionSize(int i, int& w, int& h) const override
    {
        // The checked access throws for an index outside the list, so a command that passes a
        // wrong index fails the test instead of reading past the vector.
        w = modes.at(i).first;
        h = modes.at(i).second;
    }
    int chosenResolution() const override { return chosen; }
    void chooseResolution(int i) override
    {
        calls.push_back("chooseResolution " + std::to_string(i));
        chosen = i;
    }
    bool preference(Preference p) const override { return prefs[static_cast<int>(p)]; }
    // Stores the new value as well as noting the call, because a later toggle in the same window
    // has to start from it.
    void setPreference(Preference p, bool on) override
    {
        calls.push_back("setPreference " + std::to_string(static_cast<int>(p)) + (on ? " on" : " off"));
        prefs[static_cast<int>(p)] = on;
    }
    int multisampleLevel() const override { return level; }
    void chooseMultisample(int l) override
    {
        calls.push_back("chooseMultisample " + std::to_string(l));
        level = l;
    }
    int mouseSensitivity() const override { return speed; }
    void setMouseSensitivity(int s) override
    {
        calls.push_back("setMouseSensitivity " + std::to_string(s));
        speed = s;
    }
};

TEST(MenuCommands, EachLineRunsItsMenuOperationAndAnswers)
{
    // A line with an empty call list must answer without touching the window. A size that is well
    // formed but not listed, 1000 x 700, gets a different answer from a malformed one. 8000000000
    // does not fit in 32 bits and must end in the usage text, not wrap round to some other width.
    // The x between the numbers may be left out or stand without blanks.
    const struct {
        const char* line;
        const char* reply;
        std::vector<std::string> calls;
    } cases[] = {
        {"restart", "Restarting graphics", {"restart"}},
        {"RESTART now", "Restarting graphics", {"restart"}},
        {"fullscreen", "Switching to fullscreen", {"toggleFullscreen"}},
        {"resolution", "640 x 480\r\n800 x 600\r\n1024 x 768 (chosen)\r\n", {}},
        {"resolution 800 x 600",
         "Fullscreen resolution 800 x 600, used by the next fullscreen window",
         {"chooseResolution 1"}},
        {"resolution 640x480",
         "Fullscreen resolution 640 x 480, used by the next fullscreen window",
         {"chooseResolution 0"}},
        {"Resolution 1024 768",
         "Fullscreen resolution 1024 x 768, used by the next fullscreen window",
         {"chooseResolution 2"}},
        {"resolution 1000 x 700", "No fullscreen resolution 1000 x 700. Type resolution for the list.", {}},
        {"resolution big", "Usage: resolution WIDTH x HEIGHT, as listed by resolution", {}},
        {"resolution 800", "Usage: resolution WIDTH x HEIGHT, as listed by resolution", {}},
        {"resolution 800 x 600 x 32", "Usage: resolution WIDTH x HEIGHT, as listed by resolution", {}},
        {"resolution 8000000000 x 600", "Usage: resolution WIDTH x HEIGHT, as listed by resolution", {}},
        {"vsync", "VSync on", {"setPreference 1 on"}},
        {"vsync off", "VSync off", {"setPreference 1 off"}},
        {"VSync ON", "VSync on", {"setPreference 1 on"}},
        {"vsync maybe", "Usage: vsync [on|off]", {}},
        {"invertmouse", "Invert mouse on", {"setPreference 0 on"}},
        {"anisotropic on", "Anisotropic on", {"setPreference 2 on"}},
        {"debuginfo", "Show debug info on", {"setPreference 3 on"}},
        {"fsaa", "Multisample FSAA: Disabled", {}},
        {"fsaa 4", "Multisample FSAA: 4x, restarting graphics", {"chooseMultisample 4"}},
        {"fsaa 2x", "Multisample FSAA: 2x, restarting graphics", {"chooseMultisample 2"}},
        {"fsaa 6", "Multisample FSAA: 6x, restarting graphics", {"chooseMultisample 6"}},
        {"fsaa 0", "Multisample FSAA: Disabled, restarting graphics", {"chooseMultisample 0"}},
        {"fsaa disabled", "Multisample FSAA: Disabled, restarting graphics", {"chooseMultisample 0"}},
        {"fsaa 3", "Usage: fsaa 0|2|4|6 (0 is disabled)", {}},
        {"fsaa 4y", "Usage: fsaa 0|2|4|6 (0 is disabled)", {}},
        {"fsaa -2", "Usage: fsaa 0|2|4|6 (0 is disabled)", {}},
        {"mousespeed", "Mouse speed 5", {}},
        {"mousespeed 10", "Mouse speed 10", {"setMouseSensitivity 10"}},
        {"mousespeed 1", "Mouse speed 1", {"setMouseSensitivity 1"}},
        {"mousespeed 0", "Usage: mousespeed 1-10", {}},
        {"mousespeed 11", "Usage: mousespeed 1-10", {}},
        {"mousespeed fast", "Usage: mousespeed 1-10", {}},
        {"about",
         "This application was written by Kelva.\r\n\r\nE-mail: kelva@kelva.example\r\nMessenger: 555 0142 17\r\n"
         "Web: http://www.kelva.example/",
         {}},
    };
    for (const auto& c : cases) {
        // With a new window per line all preferences begin as off, which is why each bare toggle
        // in the table switches on.
        FakeWindow w;
        TextString reply;
        // True means that the line belonged to the menu commands, so usage errors return true as
        // well.
        EXPECT_TRUE(runMenuCommand(w, c.line, reply)) << c.line;
        EXPECT_EQ(std::string(reply.text()), c.reply) << c.line;
        EXPECT_EQ(w.calls, c.calls) << c.line;
    }
}

TEST(MenuCommands, TogglesFollowTheWindowsStateAndOtherLinesAreLeftAlone)
{
    // One window serves all the steps, so each toggle sees what the one before it left: vsync
    // begins on, goes off, comes back on, and "vsync on" then keeps it on.
    FakeWindow w;
    w.fullscreen = true;
    w.prefs[1] = true;
    w.level = 4;
    // With no chosen mode the list must come out without the "(chosen)" mark.
    w.chosen = -1;
    const struct {
        const char* line;
        const char* reply;
    } steps[] = {
        {"fullscreen", "Switching to a window"},
        {"vsync", "VSync off"},
        {"vsync", "VSync on"},
        {"vsync on", "VSync on"},
        {"fsaa", "Multisample FSAA: 4x"},
        {"resolution", "640 x 480\r\n800 x 600\r\n1024 x 768\r\n"},
    };
    for (const auto& s : steps) {
        TextString reply;
        EXPECT_TRUE(runMenuCommand(w, s.line, reply)) << s.line;
        EXPECT_EQ(std::string(reply.text()), s.reply) << s.line;
    }
    w.modes.clear();
    TextString reply;
    EXPECT_TRUE(runMenuCommand(w, "resolution", reply));
    EXPECT_STREQ(reply.text(), "No fullscreen resolutions");

    // The vsync steps have recorded calls, which must go before the check that refused lines make
    // none.
    w.calls.clear();
    // Longer words that begin with a command, such as "vsyncx" and "restarting", are not that
    // command. "bind" is refused here too although the help lists it, so the caller has to handle
    // it elsewhere.
    for (const char* line : {"", "   ", "bind", "vsyncx", "restarting", "help", "pos", "fullscreenmode"}) {
        TextString r;
        EXPECT_FALSE(runMenuCommand(w, line, r)) << line;
        // A refused line leaves the reply empty, so the caller can offer it to another handler.
        EXPECT_EQ(r.length(), 0u) << line;
    }
    TextString r;
    EXPECT_FALSE(runMenuCommand(w, nullptr, r));
    EXPECT_TRUE(w.calls.empty());
}

TEST(MenuCommands, HelpListsEachCommandInTheConsolesLayout)
{
    const std::string help = menuCommandsHelp();
    EXPECT_EQ(help.rfind("\r\nMenus and controls:\r\n", 0), 0u);
    // The line break in front of the word ties it to the start of a line, so a mention inside a
    // description does not count. For the first command the break at the end of the heading
    // serves.
    for (const char* word : {"restart", "fullscreen", "resolution", "bind", "mousespeed", "invertmouse", "vsync",
                             "anisotropic", "fsaa", "debuginfo", "about"})
        EXPECT_NE(help.find("\r\n" + std::string(word)), std::string::npos) << word;
    // Every line: a left column of 16 characters, then "- ".
    size_t at = std::string("\r\nMenus and controls:\r\n").size();
    // Steps from line to line, beginning behind the heading; end + 2 skips the carriage return and
    // the line feed. The assertion has to stop the walk at a line without an ending, since npos +
    // 2 wraps round to 1 and would start the scan again near the beginning.
    while (at < help.size()) {
        const size_t end = help.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(help.substr(at + 16, 2), "- ") << help.substr(at, end - at);
        at = end + 2;
    }
}

}  // namespace
