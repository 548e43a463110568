// Drives a running LightingDemo from outside, the way a user's menu and keys would, and
// reports what it measured (run in the same Wine prefix as the program):
//
//   soak_driver record RECORDING                     a recording made through the console
//   soak_driver soak RECORDING RESTARTS ROUNDTRIPS   the restart soak; prints its figures
//   soak_driver quit                                 the menu's Exit
//
// The soak: every kind of restart once (multisample levels, one Alt+Enter round trip, the
// multisample levels again), then RESTARTS x "Restart graphics", ROUNDTRIPS x Alt+Enter there
// and back and the multisample levels 2x, 4x, 6x and off again; the working set, the private
// bytes and the live OpenGL objects are taken after the first "Restart graphics" and after the
// last restart (and printed between the kinds) and must stay within the bounds below. Finally
// the console still answers and plays the recording back. Exit code 0 when everything held.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How much the working set and the private bytes may grow from the first restart to the
// last one, over the 73 restarts between them. Runs here grow by 0.1 MB at most once the
// warm-up has taken the heap to its high-water mark; a leak of 170 KB a restart goes past
// the private bound.
constexpr double kWorkingSetGrowthBytes = 16.0 * 1024 * 1024;
constexpr double kPrivateGrowthBytes = 12.0 * 1024 * 1024;
constexpr UINT kRestartGraphics = 101, kExit = 100;
constexpr UINT kMultisample2x = 306, kMultisample4x = 307, kMultisample6x = 308, kMultisampleOff = 305;
constexpr int kCommandLineId = 1000, kConsoleOutputId = 1001;

bool failed = false;
void check(bool ok, const std::string& what)
{
    if (!ok) {
        std::printf("soak: FAILED: %s\n", what.c_str());
        failed = true;
    }
}

struct Find {
    HWND except;
    HWND found;
};

BOOL CALLBACK findRender(HWND w, LPARAM p)
{
    auto* f = reinterpret_cast<Find*>(p);
    char title[16] = "";
    GetWindowTextA(w, title, sizeof(title));
    if (w != f->except && IsWindowVisible(w) && std::string(title) == "Render") {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

// The program's visible main window other than `except`, waiting for it up to 30 s.
HWND waitForWindow(HWND except)
{
    for (int i = 0; i < 600; ++i) {
        Find f{except, nullptr};
        EnumWindows(findRender, reinterpret_cast<LPARAM>(&f));
        if (f.found && (!except || !IsWindow(except)))
            return f.found;
        Sleep(50);
    }
    return nullptr;
}

struct Control {
    DWORD pid;
    int id;
    HWND found;
};

BOOL CALLBACK findChild(HWND w, LPARAM p)
{
    auto* c = reinterpret_cast<Control*>(p);
    if (GetDlgCtrlID(w) == c->id) {
        c->found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findInTopLevel(HWND w, LPARAM p)
{
    auto* c = reinterpret_cast<Control*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == c->pid)
        EnumChildWindows(w, findChild, p);
    return c->found ? FALSE : TRUE;
}

// A console control of the program, wherever its window keeps it.
HWND control(HWND window, int id)
{
    Control c{0, id, nullptr};
    GetWindowThreadProcessId(window, &c.pid);
    EnumWindows(findInTopLevel, reinterpret_cast<LPARAM>(&c));
    return c.found;
}

std::string textOf(HWND w)
{
    DWORD_PTR length = 0;
    SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::vector<char> buffer(length + 2);
    DWORD_PTR got = 0;
    SendMessageTimeoutA(w, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                        5000, &got);
    std::string text;
    for (size_t i = 0; i < got && buffer[i]; ++i)
        if (buffer[i] != '\r')  // another process's rich edit gives CR CR LF
            text += buffer[i];
    return text;
}

// Types a line into the console's command line, presses Enter and returns the reply.
std::string console(HWND window, const std::string& line)
{
    HWND input = control(window, kCommandLineId), output = control(window, kConsoleOutputId);
    if (!input || !output)
        return "(no console)";
    const std::string before = textOf(output);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()), SMTO_ABORTIFHUNG, 5000,
                        &result);
    SendMessageTimeoutA(input, WM_KEYDOWN, VK_RETURN, 1, SMTO_ABORTIFHUNG, 5000, &result);
    const std::string after = textOf(output);
    const std::string echo = "\n> " + line + "\n";
    if (after.size() < before.size() + echo.size())
        return "(no reply)";
    return after.substr(before.size() + echo.size());
}

struct Figures {
    double workingSet = 0, privateBytes = 0;
    std::string objects;
};

Figures measure(HWND window)
{
    Figures f;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (process && GetProcessMemoryInfo(process, &counters, sizeof(counters))) {
        f.workingSet = double(counters.WorkingSetSize);
        f.privateBytes = double(counters.PagefileUsage);
    }
    if (process)
        CloseHandle(process);
    f.objects = console(window, "globjects");
    return f;
}

void print(const char* when, const Figures& f)
{
    std::printf("soak: %s: working set %.1f MB, private %.1f MB, %s\n", when, f.workingSet / 1048576.0,
                f.privateBytes / 1048576.0, f.objects.c_str());
}

// Posts a command or key to the window and waits for the window that replaces it; the
// frames go on meanwhile (a short wait lets a few be drawn).
HWND restartWith(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessageA(window, message, wParam, lParam);
    HWND next = waitForWindow(window);
    check(next != nullptr, "no new window after a restart");
    Sleep(150);
    return next;
}

// Two positions, each held for some frames.
int record(const std::string& recording)
{
    HWND w = waitForWindow(nullptr);
    if (!w) {
        std::printf("soak: FAILED: the program's window did not appear\n");
        return 1;
    }
    check(console(w, "demorec " + recording) == "Demo recording initialized", "demorec");
    Sleep(200);
    console(w, "setpos 10,20,30");
    Sleep(200);
    console(w, "setpos 40,50,60");
    Sleep(200);
    check(console(w, "demostop") == "Demo recording stopped", "demostop of the recording");
    return failed ? 1 : 0;
}

int soak(const std::string& recording, int restarts, int roundTrips)
{
    HWND w = waitForWindow(nullptr);
    if (!w) {
        std::printf("soak: FAILED: the program's window did not appear\n");
        return 1;
    }
    // Alt+Enter as the keyboard sends it: Enter with the Alt bit (29), first press.
    const LPARAM altEnter = (1 << 29) | 1;
    auto roundTrip = [&] {
        w = restartWith(w, WM_SYSKEYDOWN, VK_RETURN, altEnter);
        check((GetWindowLongA(w, GWL_STYLE) & WS_POPUP) != 0, "Alt+Enter gave no fullscreen window");
        w = restartWith(w, WM_SYSKEYDOWN, VK_RETURN, altEnter);
        check((GetWindowLongA(w, GWL_STYLE) & WS_POPUP) == 0, "Alt+Enter gave no window back");
    };
    auto multisampleLevels = [&] {
        for (UINT id : {kMultisample2x, kMultisample4x, kMultisample6x, kMultisampleOff})
            w = restartWith(w, WM_COMMAND, id, 0);
    };
    // Once through every kind of restart first, so that the heap has reached its high-water
    // mark, which the allocator keeps, before the first figures. The multisample levels that
    // follow the first fullscreen round trip take the heap up by one step (6.5 MB here, 11 MB
    // in a first run on a fresh machine) that never recurs: the levels are gone through again
    // after it.
    multisampleLevels();
    roundTrip();
    multisampleLevels();
    print("after warming up", measure(w));

    const DWORD start = GetTickCount();
    w = restartWith(w, WM_COMMAND, kRestartGraphics, 0);
    const Figures first = measure(w);
    print("after restart 1", first);
    for (int i = 2; i <= restarts; ++i)
        w = restartWith(w, WM_COMMAND, kRestartGraphics, 0);
    const Figures afterRestarts = measure(w);
    print(("after restart " + std::to_string(restarts)).c_str(), afterRestarts);
    const DWORD restartsDone = GetTickCount();
    for (int i = 0; i < roundTrips; ++i)
        roundTrip();
    const DWORD roundTripsDone = GetTickCount();
    print(("after " + std::to_string(roundTrips) + " Alt+Enter round trips").c_str(), measure(w));
    multisampleLevels();
    const Figures last = measure(w);
    print("after the last restart", last);
    std::printf("soak: %d restarts in %.1f s, %d Alt+Enter round trips in %.1f s, multisample 2x, 4x, 6x, off "
                "three times\n",
                restarts, (restartsDone - start) / 1000.0, roundTrips, (roundTripsDone - restartsDone) / 1000.0);

    check(!first.objects.empty() && first.objects.rfind("textures ", 0) == 0,
          "globjects answered " + first.objects);
    check(last.objects == first.objects, "live OpenGL objects changed: " + first.objects + " -> " + last.objects);
    check(afterRestarts.objects == first.objects, "live OpenGL objects changed over the restarts");
    check(first.workingSet > 0, "no working set");
    const double growth = last.workingSet - first.workingSet;
    const double privateGrowth = last.privateBytes - first.privateBytes;
    std::printf("soak: growth from the first restart to the last: working set %.1f MB (bound %.0f MB), private "
                "%.1f MB (bound %.0f MB)\n",
                growth / 1048576.0, kWorkingSetGrowthBytes / 1048576.0, privateGrowth / 1048576.0,
                kPrivateGrowthBytes / 1048576.0);
    check(growth <= kWorkingSetGrowthBytes, "the working set grew beyond its bound");
    check(privateGrowth <= kPrivateGrowthBytes, "the private bytes grew beyond their bound");

    // Still answering, and the recording plays back as it was made.
    check(console(w, "setpos 1,2,3") == "Command OK", "setpos after the soak");
    check(console(w, "pos") == "(1.000000, 2.000000, 3.000000)", "pos after the soak");
    check(console(w, "demoplay " + recording) == "Demo play initialized", "demoplay of the recording");
    Sleep(300);
    const std::string played = console(w, "pos");
    // The recording began where the camera started, then held the two positions.
    check(played == "(0.000000, 0.000000, -600.000000)" || played == "(10.000000, 20.000000, 30.000000)" ||
              played == "(40.000000, 50.000000, 60.000000)",
          "the recording plays other positions: " + played);
    check(console(w, "demostop") == "Demo play stopped", "demostop of the playback");
    // The view the picture check expects: the camera's start.
    console(w, "setpos 0,0,-600");
    console(w, "setangles 0,0,0");
    RECT r;
    GetWindowRect(w, &r);
    std::printf("soak: window %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    std::printf("soak: %s\n", failed ? "FAILED" : "passed");
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc == 3)
        return record(argv[2]);
    if (mode == "soak" && argc == 5)
        return soak(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (mode == "quit" && argc == 2) {
        HWND w = waitForWindow(nullptr);
        if (!w)
            return 1;
        PostMessageA(w, WM_COMMAND, kExit, 0);
        return 0;
    }
    std::fprintf(stderr, "usage: soak_driver record RECORDING | soak RECORDING RESTARTS ROUNDTRIPS | quit\n");
    return 2;
}
