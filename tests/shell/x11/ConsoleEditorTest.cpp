/*
 * Feeds typed text and key codes to a console line editor and checks the line, cursor, command
 * memory and scrolled output that result. Text enters through type() and key(); takeLine() hands
 * the line out, clears it and adds it to the memory that Up and Down walk. Output takes a separate
 * path: appendEntry() adds a command with its reply, and visibleLines() returns the last lines,
 * moved back by the scroll position. Each test uses editors of its own, so no state passes between
 * them.
 */
#include "shell/x11/ConsoleEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values equal the Windows virtual-key codes of these keys.
constexpr unsigned kBackspace = 8, kEnter = 13, kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
                   kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;

TEST(ConsoleEditor, EditingKeysMoveTheCursorAndChangeTheLine)
{
    // The steps share one editor, so each builds on the one before: Left puts the cursor at 7,
    // Backspace removes the space before it and leaves "setpos1" with cursor 6, and typing a space
    // there restores the line.
    struct Step {
        const char* typed;  // null: press `key`
        unsigned key;
        const char* line;
        size_t cursor;
    } steps[] = {
        {"setpos 1", 0, "setpos 1", 8},    {nullptr, kLeft, "setpos 1", 7},  {nullptr, kBackspace, "setpos1", 6},
        {" ", 0, "setpos 1", 7},           {nullptr, kHome, "setpos 1", 0},  {nullptr, kBackspace, "setpos 1", 0},
        {nullptr, kDelete, "etpos 1", 0},  {nullptr, kLeft, "etpos 1", 0},   {"s", 0, "setpos 1", 1},
        {nullptr, kEnd, "setpos 1", 8},    {nullptr, kRight, "setpos 1", 8}, {nullptr, kDelete, "setpos 1", 8},
        {",2\x01\t", 0, "setpos 1,2", 10},  // control bytes are not typed
    };
    ConsoleEditor e;
    for (const Step& s : steps) {
        if (s.typed)
            e.type(s.typed);
        else
            EXPECT_EQ(e.key(s.key), ConsoleEditor::Action::Stay);
        EXPECT_EQ(e.line(), s.line) << (s.typed ? s.typed : std::to_string(s.key));
        EXPECT_EQ(e.cursor(), s.cursor) << (s.typed ? s.typed : std::to_string(s.key));
    }
    // Enter and Escape only report an action; the line stays until takeLine() fetches it.
    EXPECT_EQ(e.key(kEnter), ConsoleEditor::Action::Run);
    EXPECT_EQ(e.key(kEscape), ConsoleEditor::Action::Close);
    EXPECT_EQ(e.takeLine(), "setpos 1,2");
    EXPECT_EQ(e.line(), "");
    EXPECT_EQ(e.cursor(), 0u);
}

TEST(ConsoleEditor, UpAndDownWalkTheLinesTypedBeforeAndEndOnAnEmptyLine)
{
    ConsoleEditor e;
    for (const char* line : {"pos", "angles", "angles", "help"}) {
        e.type(line);
        e.takeLine();
    }
    e.key(kUp);
    EXPECT_EQ(e.line(), "help");
    EXPECT_EQ(e.cursor(), 4u);
    e.key(kUp);
    EXPECT_EQ(e.line(), "angles") << "a repeated line is kept once";
    e.key(kUp);
    EXPECT_EQ(e.line(), "pos");
    e.key(kUp);
    EXPECT_EQ(e.line(), "pos") << "the oldest stays";
    // From "pos", two Downs pass "angles" and reach "help"; a third leaves the memory for the
    // empty line.
    e.key(kDown);
    e.key(kDown);
    EXPECT_EQ(e.line(), "help");
    e.key(kDown);
    EXPECT_EQ(e.line(), "");
    e.key(kDown);
    EXPECT_EQ(e.line(), "");

    ConsoleEditor full;
    // Five lines more than fit push out "0" to "4". Up is then pressed more often than there are
    // lines left, so it stops at the oldest, "5".
    for (size_t i = 0; i < ConsoleEditor::kCommandMemory + 5; ++i) {
        full.type(std::to_string(i).c_str());
        full.takeLine();
    }
    for (size_t i = 0; i < ConsoleEditor::kCommandMemory + 5; ++i)
        full.key(kUp);
    EXPECT_EQ(full.line(), "5") << "the oldest go first";
}

TEST(ConsoleEditor, EntriesReadAsOnWindowsAndTheOutputScrollsWithinItsLines)
{
    ConsoleEditor e;
    // An empty reply is shown as "Command OK", and a reply's trailing line break is dropped.
    e.appendEntry("setpos 1,2,3", TextString());
    e.appendEntry("pos", TextString("(1.000000, 2.000000, 3.000000)\r\n"));
    EXPECT_STREQ(e.output.text(), "\r\n> setpos 1,2,3\r\nCommand OK\r\n> pos\r\n(1.000000, 2.000000, 3.000000)");
    EXPECT_EQ(e.visibleLines(2), (std::vector<std::string>{"> pos", "(1.000000, 2.000000, 3.000000)"}));

    for (int i = 0; i < 20; ++i)
        e.appendEntry("line " + std::to_string(i), TextString());
    EXPECT_EQ(e.visibleLines(3).back(), "Command OK");
    e.key(kPageUp);
    EXPECT_EQ(e.scroll(), 5);
    EXPECT_EQ(e.visibleLines(3).back(), "> line 17");
    for (int i = 0; i < 100; ++i)
        e.key(kPageUp);
    // The first line is empty because the output starts with a line break.
    EXPECT_EQ(e.visibleLines(3).front(), "") << "scrolling stops at the first line";
    e.key(kPageDown);
    e.appendEntry("new", TextString());
    EXPECT_EQ(e.scroll(), 0) << "a new entry shows the newest line";
    e.key(kPageDown);
    EXPECT_EQ(e.scroll(), 0);
}

}  // namespace
