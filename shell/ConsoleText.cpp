// The console's texts that are the same on every platform: the help, the processor line
// and the listing of the settings.
#include "shell/Console.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CpuInfo.h"
#include "app/MenuCommands.h"
#include "text/TextString.h"

namespace {

// Byte order after folding ASCII letters to lower case, as the C library's case-blind
// comparison does.
int compareFolded(const std::string& a, const std::string& b)
{
    // The loop needs no bound: it ends at the first differing character or where the shorter name
    // ends.
    for (size_t i = 0;; ++i) {
        // A name that is the start of another sorts before it: for "Width" and "width2" five
        // characters match, then the first has ended and the result is -1.
        if (i == a.size() || i == b.size())
            return a.size() == b.size() ? 0 : (i == a.size() ? -1 : 1);
        // tolower is defined only for unsigned char values and EOF, so a negative char must be
        // cast first.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
}

std::string buildHelpText()
{
    static const char* const lines[][2] = {
        {"clear", "clear the output screen"},
        {"help", "display this text"},
        {"list/ls", "list all variables"},
        {"set a b", "set the variable a to the integer value b"},
        {"set a \"b\"", "set the variable a to the string value b"},
        {"pos", "shows position"},
        {"setpos a,b,c", "set position to (a,b,c)"},
        {"angles", "shows viewing angles"},
        {"setangles a,b,c", "set viewing angles to (a,b,c)"},
        {"rm/del a", "delete variable a"},
        {"exit", "close the console"},
        {"quit", "close the application"},
        {"cpu", "show cpu info"},
        {"vendor", "show graphic card vendor"},
        {"renderer", "show renderer"},
        {"version", "show driver version"},
    };
    auto line = [](const char* left, const char* text) {
        char buffer[128];
        // The left column is padded to 16 characters: "clear" gets 11 blanks before the dash. The
        // longest entry, "setangles a,b,c", has 15; one over 16 would push its text out of line,
        // and a line over 127 characters would be cut and lose its "\r\n".
        std::snprintf(buffer, sizeof(buffer), "%-16s- %s\r\n", left, text);
        return std::string(buffer);
    };
    std::string help;
    for (auto& l : lines)
        help += line(l[0], l[1]);
    help += "\r\nOpenGL only:\r\n";
    help += line("extensions", "list supported OpenGL extensions");
    help += line("stats [on|off]", "OpenGL calls of the last frame; on/off: on screen");
    help += line("globjects", "count live OpenGL textures, programs and buffers");
    help += "\r\n";
    help += line("timedemo a [n]", "play demo a n times (1) at full speed, show frame times");
    // Appended as it comes, so this text has to bring its own line ends.
    help += menuCommandsHelp();
    return help;
}

}  // namespace

const char* consoleHelpText()
{
    // Built on the first call and not changed afterwards, so the returned pointer stays valid
    // until the program's statics are destroyed.
    static const std::string help = buildHelpText();
    return help.c_str();
}

void describeProcessor(TextString& reply)
{
    // strnlen keeps the read inside the array even when the text fills it without a terminating
    // zero; the std::string supplies the zero that c_str needs.
    reply.append(std::string(cpuInfo.vendor, strnlen(cpuInfo.vendor, sizeof(cpuInfo.vendor))).c_str());
    const std::string brand(cpuInfo.brand, strnlen(cpuInfo.brand, sizeof(cpuInfo.brand)));
    if (!brand.empty()) {
        reply.append(", ");
        reply.append(brand.c_str());
    }
    // Adding half a megahertz rounds to the nearest: 2399600000 Hz gives 2400, where plain
    // division would give 2399.
    const int64_t mhz = (measureCpuFrequency() + 500000) / 1000000;
    reply.appendFormat(", %dMHz", static_cast<int>(mhz));
}

// The list is taken by value, so sorting leaves the caller's order alone.
void formatSettingsList(std::vector<platform::SettingsValue> values, TextString& reply)
{
    // Sorted by name without regard to case; equal names keep their order.
    std::stable_sort(values.begin(), values.end(),
                     [](const platform::SettingsValue& a, const platform::SettingsValue& b) {
                         return compareFolded(a.name, b.name) < 0;
                     });
    size_t width = 0;
    for (const auto& v : values)
        width = std::max(width, v.name.size());
    for (const auto& v : values) {
        reply.append(v.name.c_str());
        // For "Width" and "RefreshRate" the width is 11, so they get 7 and 1 blanks and both
        // values start at column 12. The width is the longest name's, so this unsigned subtraction
        // cannot wrap.
        reply.append(std::string(width + 1 - v.name.size(), ' ').c_str());
        // The temporary strings behind c_str live until the append has returned.
        reply.append(v.isText ? ("\"" + v.text + "\"").c_str() : std::to_string(v.number).c_str());
        reply.append("\r\n");
    }
}
