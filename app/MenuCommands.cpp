/*
 * Turns a typed line into calls on MenuActions and a text answer. The first word picks the handler
 * and the trimmed rest becomes its arguments; the on/off preferences share one handler driven by a
 * table. Handlers check their arguments before they change anything, so a mistyped value only
 * brings a usage or error text. The window holds all the state; the one thing kept here between
 * calls is the help text.
 */
#include "app/MenuCommands.h"

#include <cstdio>
#include <string>

#include "text/TextString.h"
#include "text/TokenReader.h"

const char kAboutText[] = "This application was written by Kelva.\n"
                          "\n"
                          "E-mail: kelva@kelva.example\n"
                          "Messenger: 555 0142 17\n"
                          "Web: http://www.kelva.example/";

namespace {

// A row here is enough to make an on/off command work, but its help line is written separately in
// buildHelp.
struct PreferenceCommand {
    const char* word;
    Preference preference;
    const char* itemText;  // as the menu shows it
};
const PreferenceCommand kPreferenceCommands[] = {
    {"invertmouse", Preference::InvertMouse, "Invert mouse"},
    {"vsync", Preference::VSync, "VSync"},
    {"anisotropic", Preference::Anisotropic, "Anisotropic"},
    {"debuginfo", Preference::ShowDebugInfo, "Show debug info"},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text after the command word, without the blanks around it.
std::string argumentsAfter(const TokenReader& reader)
{
    // Has to run right after the command word is read, because it takes everything from the
    // reader's cursor on. Blanks inside the text stay, so "1024 x 768" arrives whole.
    const char* p = reader.buffer() + reader.cursor();
    while (isBlank(*p))
        ++p;
    std::string text(p);
    while (!text.empty() && isBlank(text.back()))
        text.pop_back();
    return text;
}

// A whole number of at most 9 digits starting at p; p moves past it.
bool readNumber(const char*& p, int& value)
{
    const char* start = p;
    value = 0;
    // Nine digits, at most 999999999, keep the value within a 32-bit int. A tenth digit makes the
    // check below fail, so a long number is refused and not cut in two. The value is overwritten
    // even when the result is false.
    while (*p >= '0' && *p <= '9' && p - start < 9)
        value = value * 10 + (*p++ - '0');
    return p > start && !(*p >= '0' && *p <= '9');
}

void skipBlanks(const char*& p)
{
    while (isBlank(*p))
        ++p;
}

// "1024 768", "1024 x 768", "1024x768".
bool parseSize(const std::string& text, int& width, int& height)
{
    // The x and the blanks are each optional, but something must part the numbers: in "1024768"
    // the width takes all seven digits, none are left for the height, and the parse fails.
    const char* p = text.c_str();
    if (!readNumber(p, width))
        return false;
    skipBlanks(p);
    if (*p == 'x' || *p == 'X')
        ++p;
    skipBlanks(p);
    if (!readNumber(p, height))
        return false;
    skipBlanks(p);
    return *p == 0;
}

void resolutionCommand(MenuActions& window, const std::string& arguments, TextString& reply)
{
    const int count = window.resolutionCount();
    if (arguments.empty()) {
        if (count == 0)
            reply.assign("No fullscreen resolutions");
        // With no match this is -1, which equals no index, so the list is shown without a
        // "(chosen)" mark.
        const int checked = window.chosenResolution();
        for (int i = 0; i < count; ++i) {
            int w = 0, h = 0;
            window.resolutionSize(i, w, h);
            reply.appendFormat(i == checked ? "%d x %d (chosen)\r\n" : "%d x %d\r\n", w, h);
        }
        return;
    }
    int width = 0, height = 0;
    if (!parseSize(arguments, width, height)) {
        reply.assign("Usage: resolution WIDTH x HEIGHT, as listed by resolution");
        return;
    }
    // Only a size from the window's own list is accepted, because chooseResolution takes an index.
    // If a size is listed twice, the first entry is used.
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0;
        window.resolutionSize(i, w, h);
        if (w == width && h == height) {
            window.chooseResolution(i);
            reply.appendFormat("Fullscreen resolution %d x %d, used by the next fullscreen window", w, h);
            return;
        }
    }
    reply.appendFormat("No fullscreen resolution %d x %d. Type resolution for the list.", width, height);
}

void preferenceCommand(MenuActions& window, const PreferenceCommand& c, const std::string& arguments,
                       TextString& reply)
{
    // Starting from the opposite of the present value makes the bare word a toggle; "on" and "off"
    // then override it.
    bool on = !window.preference(c.preference);
    if (equalsIgnoringCase(arguments.c_str(), "on")) {
        on = true;
    } else if (equalsIgnoringCase(arguments.c_str(), "off")) {
        on = false;
    } else if (!arguments.empty()) {
        reply.assign(("Usage: " + std::string(c.word) + " [on|off]").c_str());
        return;
    }
    window.setPreference(c.preference, on);
    // The value is read back, so the answer shows what the window now holds and not merely what
    // was asked for.
    reply.assign((std::string(c.itemText) + (window.preference(c.preference) ? " on" : " off")).c_str());
}

void describeMultisample(int level, TextString& reply)
{
    if (level == 0)
        reply.append("Multisample FSAA: Disabled");
    else
        reply.appendFormat("Multisample FSAA: %dx", level);
}

void multisampleCommand(MenuActions& window, const std::string& arguments, TextString& reply)
{
    if (arguments.empty()) {
        describeMultisample(window.multisampleLevel(), reply);
        return;
    }
    // Stays -1 when the argument is not understood, which the level check below turns into the
    // usage text. "4x" reads 4 and finds a lone x, giving level 4; "4xx" leaves -1, and "3" is
    // read but refused as a level.
    int level = -1;
    const char* p = arguments.c_str();
    if (equalsIgnoringCase(p, "disabled") || equalsIgnoringCase(p, "off")) {
        level = 0;
    } else {
        int n = 0;
        if (readNumber(p, n) && (*p == 0 || ((*p == 'x' || *p == 'X') && p[1] == 0)))
            level = n;
    }
    if (level != 0 && level != 2 && level != 4 && level != 6) {
        reply.assign("Usage: fsaa 0|2|4|6 (0 is disabled)");
        return;
    }
    // The answer is complete before the call that rebuilds the window.
    describeMultisample(level, reply);
    reply.append(", restarting graphics");
    window.chooseMultisample(level);
}

void mouseSpeedCommand(MenuActions& window, const std::string& arguments, TextString& reply)
{
    if (!arguments.empty()) {
        const char* p = arguments.c_str();
        int speed = 0;
        // The test for the end of the text refuses "5x", and the range test refuses 0 and 11.
        if (!readNumber(p, speed) || *p != 0 || speed < 1 || speed > 10) {
            reply.assign("Usage: mousespeed 1-10");
            return;
        }
        window.setMouseSensitivity(speed);
    }
    // Showing and setting both end here, with the speed as the window reports it.
    reply.appendFormat("Mouse speed %d", window.mouseSensitivity());
}

std::string buildHelp()
{
    static const char* const lines[][2] = {
        {"restart", "restart the graphics"},
        {"fullscreen", "switch between fullscreen and a window"},
        {"resolution", "list the fullscreen resolutions"},
        {"resolution w h", "use w x h for the next fullscreen window"},
        {"bind", "list the key bindings"},
        {"bind a k", "bind action a to the key named k"},
        {"mousespeed [n]", "show the mouse speed; n 1 to 10: set it"},
        {"invertmouse [x]", "toggle inverted mouse (x: on or off)"},
        {"vsync [x]", "toggle vertical sync (x: on or off)"},
        {"anisotropic [x]", "toggle anisotropic filtering (x: on or off)"},
        {"fsaa [n]", "show multisample FSAA; n 0, 2, 4, 6: set it"},
        {"debuginfo [x]", "toggle the debug output (x: on or off)"},
        {"about", "about this application"},
    };
    std::string help = "\r\nMenus and controls:\r\n";
    for (auto& l : lines) {
        char buffer[128];
        // The first column is padded to 16 characters to line up the dashes; the longest entry has
        // 15. A line that outgrew the buffer would be cut and lose its line break.
        std::snprintf(buffer, sizeof(buffer), "%-16s- %s\r\n", l[0], l[1]);
        help += buffer;
    }
    return help;
}

}  // namespace

bool runMenuCommand(MenuActions& window, const char* line, TextString& reply)
{
    if (!line)
        return false;
    TokenReader reader;
    reader.setText(line);
    // next() is given no size, so the word gets a buffer of the reader's own size.
    char word[TokenReader::kBufferSize] = "";
    if (!reader.next(word))
        return false;
    const std::string arguments = argumentsAfter(reader);

    if (equalsIgnoringCase(word, "restart")) {
        reply.assign("Restarting graphics");
        window.restartGraphics();
    } else if (equalsIgnoringCase(word, "fullscreen")) {
        // The state is asked before the toggle, since the answer names the mode being switched to.
        reply.assign(window.isFullscreenNow() ? "Switching to a window" : "Switching to fullscreen");
        window.toggleFullscreen();
    } else if (equalsIgnoringCase(word, "resolution")) {
        resolutionCommand(window, arguments, reply);
    } else if (equalsIgnoringCase(word, "fsaa")) {
        multisampleCommand(window, arguments, reply);
    } else if (equalsIgnoringCase(word, "mousespeed")) {
        mouseSpeedCommand(window, arguments, reply);
    } else if (equalsIgnoringCase(word, "about")) {
        TextString text(kAboutText);
        text.replace("\n", "\r\n");
        reply.assign(text);
    } else {
        // Reached only when none of the fixed words matched.
        for (const PreferenceCommand& c : kPreferenceCommands) {
            if (equalsIgnoringCase(word, c.word)) {
                preferenceCommand(window, c, arguments, reply);
                return true;
            }
        }
        return false;
    }
    return true;
}

const char* menuCommandsHelp()
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // for callers.
    static const std::string help = buildHelp();
    return help.c_str();
}
