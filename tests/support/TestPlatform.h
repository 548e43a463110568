#pragma once
// What the application tests that run on both platforms need of the platform: a settings
// store of their own, key presses and closes posted to the main window through the real
// message path, a working folder of their own, and waits.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/FrameWindow.h"
#include "support/SettingsKeyGuard.h"
#else
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "app/Settings.h"
#include "platform/x11/FrameWindow.h"
#endif

#include <gtest/gtest.h>

namespace testplatform {

inline void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline bool fileExists(const std::string& path)
{
#ifdef _WIN32
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    return access(path.c_str(), F_OK) == 0;
#endif
}

inline void makeFolder(const std::string& path)
{
#ifdef _WIN32
    CreateDirectoryA(path.c_str(), nullptr);
#else
    std::error_code ignored;
    std::filesystem::create_directory(path, ignored);
#endif
}

inline void removeFolder(const std::string& path)
{
#ifdef _WIN32
    RemoveDirectoryA(path.c_str());
#else
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
#endif
}

#ifdef _WIN32
using ::DWORD;
using SettingsGuard = SettingsKeyGuard;
constexpr DWORD kNumberType = REG_DWORD;
constexpr char kPathSeparator = '\\';

// A key press (an auto-repeat when `repeat`; with Alt held as a system key), or a release.
inline void postKey(platform::FrameWindow* window, unsigned key, bool pressed, bool repeat = false,
                    bool alt = false)
{
    const LPARAM data = 1 | (repeat ? (1 << 30) : 0) | (alt ? (1 << 29) : 0) | (pressed ? 0 : (3u << 30));
    const UINT message = alt ? (pressed ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (pressed ? WM_KEYDOWN : WM_KEYUP);
    PostMessageA(window->handle(), message, key, data);
}
inline void postClose(platform::FrameWindow* window) { PostMessageA(window->handle(), WM_CLOSE, 0, 0); }
#else
using DWORD = uint32_t;
constexpr DWORD kNumberType = 4;
constexpr char kPathSeparator = '/';

// A settings file of the guard's own: $XDG_CONFIG_HOME points at a new folder while it
// lives, so every case starts without settings and leaves none behind.
class SettingsGuard {
public:
    SettingsGuard()
    {
        const char* previous = getenv("XDG_CONFIG_HOME");
        hadPrevious_ = previous != nullptr;
        if (previous)
            previous_ = previous;
        char folder[] = "/tmp/ld-settings-XXXXXX";
        if (mkdtemp(folder))
            folder_ = folder;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~SettingsGuard()
    {
        if (hadPrevious_)
            setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

    // Removes the settings file.
    static void clear()
    {
        const auto store = makeSettingsStore();
        std::vector<platform::SettingsValue> values;
        if (store->open() && store->values(values))
            for (const auto& v : values)
                store->deleteValue(v.name.c_str());
        store->close();
    }
    static void setDword(const char* name, DWORD value)
    {
        const auto store = makeSettingsStore();
        if (store->create()) {
            store->setValue(static_cast<int>(value), name);
            store->close();
        }
    }

    struct Stored {
        std::string name;
        DWORD type;  // kNumberType for numbers, 1 for texts
        DWORD value;
    };
    static std::vector<Stored> values()
    {
        std::vector<Stored> out;
        const auto store = makeSettingsStore();
        std::vector<platform::SettingsValue> values;
        if (store->open() && store->values(values))
            for (const auto& v : values)
                out.push_back({v.name, v.isText ? 1u : kNumberType, static_cast<DWORD>(v.number)});
        store->close();
        return out;
    }

private:
    std::string folder_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// The keysym of the key a virtual-key code names, for the keys the tests press.
inline KeySym keysymOf(unsigned key)
{
    if (key >= 'A' && key <= 'Z')
        return XK_a + (key - 'A');
    if (key >= '0' && key <= '9')
        return XK_0 + (key - '0');
    if (key >= 112 && key <= 123)
        return XK_F1 + (key - 112);
    switch (key) {
    case 8:
        return XK_BackSpace;
    case 9:
        return XK_Tab;
    case 13:
        return XK_Return;
    case 16:
        return XK_Shift_L;
    case 17:
        return XK_Control_L;
    case 27:
        return XK_Escape;
    case 32:
        return XK_space;
    case 37:
        return XK_Left;
    case 38:
        return XK_Up;
    case 39:
        return XK_Right;
    case 40:
        return XK_Down;
    }
    return NoSymbol;
}

// Sent to the window as the server would deliver it; a press of a key already down is
// what X gives for an auto-repeat, so `repeat` needs no bit of its own.
inline void postKey(platform::FrameWindow* window, unsigned key, bool pressed, bool repeat = false,
                    bool alt = false)
{
    (void)repeat;
    Display* display = window->display();
    XEvent event{};
    event.xkey.type = pressed ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window->handle();
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = 1;
    event.xkey.same_screen = True;
    event.xkey.state = alt ? Mod1Mask : 0;
    event.xkey.keycode = XKeysymToKeycode(display, keysymOf(key));
    XSendEvent(display, window->handle(), True, pressed ? KeyPressMask : KeyReleaseMask, &event);
    // The server sends the event back before it answers the sync: it waits in Xlib's queue
    // for the next pump, as a posted message waits in the Windows queue.
    XSync(display, False);
}
inline void postClose(platform::FrameWindow* window) { window->postClose(); }
#endif

// A folder of the case's own as the working directory, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
#ifdef _WIN32
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        path = std::string(base) + "cmd_" + test->name() + "_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path.c_str(), nullptr);
        GetCurrentDirectoryA(MAX_PATH, previous);
        SetCurrentDirectoryA(path.c_str());
#else
        path = (std::filesystem::temp_directory_path() /
                ("cmd_" + std::string(test->name()) + "_" + std::to_string(getpid())))
                   .string();
        std::filesystem::create_directory(path);
        previous_ = std::filesystem::current_path().string();
        std::filesystem::current_path(path);
#endif
    }
    ~TempFolder()
    {
#ifdef _WIN32
        SetCurrentDirectoryA(previous);
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((path + "\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((path + "\\" + found.cFileName).c_str());
            while (FindNextFileA(h, &found));
            FindClose(h);
        }
        RemoveDirectoryA(path.c_str());
#else
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path, ignored);
#endif
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const char* name) const { return path + kPathSeparator + name; }

    std::string path;

private:
#ifdef _WIN32
    char previous[MAX_PATH];
#else
    std::string previous_;
#endif
};

// The working directory.
inline std::string workingDirectory()
{
#ifdef _WIN32
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    return cwd;
#else
    return std::filesystem::current_path().string();
#endif
}

}  // namespace testplatform
