// libFuzzer target: the menu and "bind" commands of a typed line, on a window of
// recorded operations and a set of bindings. A line runs at most one operation, only
// with values the menu could give it (a listed resolution, a level of the menu, a speed
// the dialog allows), and the same line in capitals does the same; "bind" changes at
// most one binding, and only to a key of the names table.
//   build/fuzz/fuzz/menu_command_fuzz -max_total_time=600 build/fuzz/corpus-menu_command_fuzz tests/fuzz/corpus/menu_command
#include <cstdint>
#include <string>

#include "app/BindCommand.h"
#include "app/KeyNames.h"
#include "app/MenuCommands.h"
#include "text/TextString.h"

namespace {

class Window : public MenuActions {
public:
    int calls = 0;
    bool fullscreen = false;
    bool prefs[4] = {};
    int level = 0, speed = 5, chosen = 1;
    static constexpr int kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};

    void restartGraphics() override { ++calls; }
    void toggleFullscreen() override { ++calls; }
    bool isFullscreenNow() const override { return fullscreen; }
    int resolutionCount() const override { return 3; }
    void resolutionSize(int i, int& w, int& h) const override
    {
        if (i < 0 || i >= 3)
            __builtin_trap();
        w = kSizes[i][0];
        h = kSizes[i][1];
    }
    int chosenResolution() const override { return chosen; }
    void chooseResolution(int i) override
    {
        if (i < 0 || i >= 3)
            __builtin_trap();
        chosen = i;
        ++calls;
    }
    bool preference(Preference p) const override { return prefs[static_cast<int>(p)]; }
    void setPreference(Preference p, bool on) override
    {
        prefs[static_cast<int>(p)] = on;
        ++calls;
    }
    int multisampleLevel() const override { return level; }
    void chooseMultisample(int l) override
    {
        if (l != 0 && l != 2 && l != 4 && l != 6)
            __builtin_trap();
        level = l;
        ++calls;
    }
    int mouseSensitivity() const override { return speed; }
    void setMouseSensitivity(int s) override
    {
        if (s < 1 || s > 10)
            __builtin_trap();
        speed = s;
        ++calls;
    }
};

struct Outcome {
    bool handled;
    int calls;
    std::string reply;
};

Outcome runMenu(const std::string& line)
{
    Window w;
    TextString reply;
    const bool handled = runMenuCommand(w, line.c_str(), reply);
    if (!handled && (w.calls != 0 || reply.length() != 0))
        __builtin_trap();
    if (w.calls > 1)
        __builtin_trap();
    return {handled, w.calls, reply.text()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\0'));

    const Outcome menu = runMenu(line);
    std::string upper = line;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    const Outcome menuUpper = runMenu(upper);
    if (menuUpper.handled != menu.handled || menuUpper.calls != menu.calls)
        __builtin_trap();

    int keys[kBindingActionCount] = {37, 39, 38, 40, 17, 16, 13, 120, 32, 9, 70};
    const int before[kBindingActionCount] = {37, 39, 38, 40, 17, 16, 13, 120, 32, 9, 70};
    const bool stored[kBindingActionCount] = {true, true, true, true, true, true, true, true, true, true, false};
    TextString reply;
    bindCommand(line.c_str(), keys, stored, reply);
    if (reply.length() == 0)
        __builtin_trap();
    int changed = 0;
    for (int i = 0; i < kBindingActionCount; ++i) {
        if (keys[i] == before[i])
            continue;
        ++changed;
        if (findKeyName(keys[i]) < 0)
            __builtin_trap();
    }
    if (changed > 1)
        __builtin_trap();
    return 0;
}
