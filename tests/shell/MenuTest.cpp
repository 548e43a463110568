// The windowed main window's menu bar, read in-process, and what each item does: the
// setting it stores, its check mark and its effect on the device, the application or
// the next window. The display is a FakeDisplay mode table; every case starts without a
// settings key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeDisplay.h"
#include "ShellTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Indexing the returned map by name yields 0 for a value that was never stored, so callers can
// look up a setting without first checking that it exists.
std::map<std::string, DWORD> storedValues()
{
    std::map<std::string, DWORD> m;
    for (auto& v : SettingsKeyGuard::values())
        m[v.name] = v.value;
    return m;
}

// One line per item, depth-first: "path/text id" plus " checked"; separators are "path/-".
void describe(HMENU menu, const std::string& path, std::vector<std::string>& out)
{
    // A failed GetMenuItemCount gives -1, which the loop treats like an empty menu.
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char text[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        // GetMenuItemInfoA reads cch as the buffer's capacity and writes the text's length back
        // into it, so the structure and the buffer are set up anew for each item.
        info.cch = sizeof(text);
        // TRUE makes i a position instead of a command identifier; separators and submenus can
        // only be reached reliably that way. An item that cannot be read still adds a line, so the
        // comparison fails instead of the item going unnoticed.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) {
            out.push_back(path + "?");
            continue;
        }
        if (info.fType & MFT_SEPARATOR) {
            out.push_back(path + "-");
        } else if (info.hSubMenu) {
            out.push_back(path + text);
            // The submenu's own line comes first, then its items with the longer path:
            // "Multisample FSAA" under "&Preferences/" passes on "&Preferences/Multisample FSAA/",
            // which gives "&Preferences/Multisample FSAA/2x 306".
            describe(info.hSubMenu, path + text + "/", out);
        } else {
            out.push_back(path + text + " " + std::to_string(info.wID) +
                          ((info.fState & MFS_CHECKED) ? " checked" : ""));
        }
    }
}

// A window without a menu bar gives an empty list, since GetMenu then returns null.
std::vector<std::string> menuOf(HWND window)
{
    std::vector<std::string> out;
    if (HMENU bar = GetMenu(window))
        describe(bar, "", out);
    return out;
}

// MF_BYCOMMAND searches the submenus too, so the bar's handle is enough. The identifier must
// belong to an existing item: for an absent one GetMenuState returns -1, which has the MF_CHECKED
// bit set.
bool isChecked(HWND window, unsigned id)
{
    return (GetMenuState(GetMenu(window), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Google Test builds a new fixture for each test, so the guard spans one whole test body. Tests
// that loop over several cases call SettingsKeyGuard::clear() themselves, or one case's values
// would reach the next.
class MenuTest : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

// Runs the program for one frame per case and compares the whole menu, order included, with one
// base list. A case names only the lines in which it differs from that list.
TEST_F(MenuTest, TheBarListsEveryItemWithItsTextIdentifierAndCheckMark)
{
    // The fake display's 32-bit modes of at least 640 x 480, one rate each, by size.
    const std::vector<std::string> withStoredPreferences = {
        "&File",
        "&File/&Restart graphics 101",
        "&File/-",
        "&File/Toggle &console 102",
        "&File/-",
        "&File/E&xit 100",
        "Fullscreen",
        "Fullscreen/Fullscreen mode\tAlt-Enter 200",
        "Fullscreen/-",
        "Fullscreen/640 x 480 201",
        "Fullscreen/800 x 600 202 checked",
        "Fullscreen/1024 x 768 203",
        "Fullscreen/1280 x 1024 204",
        "&Preferences",
        "&Preferences/Configure controls ... 300",
        "&Preferences/Invert mouse 301 checked",
        "&Preferences/-",
        "&Preferences/VSync 302 checked",
        "&Preferences/Anisotropic 303",
        "&Preferences/Multisample FSAA",
        "&Preferences/Multisample FSAA/Disabled 305",
        "&Preferences/Multisample FSAA/-",
        "&Preferences/Multisample FSAA/2x 306",
        "&Preferences/Multisample FSAA/4x 307 checked",
        "&Preferences/Multisample FSAA/6x 308",
        "&Preferences/-",
        "&Preferences/Show debug info 304 checked",
        "&Help",
        "&Help/&About 400",
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, DWORD>> stored;
        // The key must equal a base line exactly, " checked" included; a key that matches no line
        // is ignored without a message.
        std::map<std::string, std::string> changedLines;  // against the list above
        // Identifier of the size item that carries the check mark, or 0 when none does, as for a
        // stored 1000 x 700 that is not among the four sizes.
        int checkedResolution;
    } cases[] = {
        {"stored preferences",
         {{"InvertMouse", 1},
          {"VSync", 1},
          {"FSAALevel", 4},
          {"ShowDebugInfo", 1},
          {"Width", 800},
          {"Height", 600}},
         {},
         202},
        {"first start",
         {},
         {{"Fullscreen/800 x 600 202 checked", "Fullscreen/800 x 600 202"},
          {"Fullscreen/1024 x 768 203", "Fullscreen/1024 x 768 203 checked"},
          {"&Preferences/Invert mouse 301 checked", "&Preferences/Invert mouse 301"},
          {"&Preferences/VSync 302 checked", "&Preferences/VSync 302"},
          {"&Preferences/Multisample FSAA/Disabled 305", "&Preferences/Multisample FSAA/Disabled 305 checked"},
          {"&Preferences/Multisample FSAA/4x 307 checked", "&Preferences/Multisample FSAA/4x 307"},
          {"&Preferences/Show debug info 304 checked", "&Preferences/Show debug info 304"}},
         203},
        {"a stored size the display does not offer",
         {{"Width", 1000}, {"Height", 700}},
         {{"Fullscreen/800 x 600 202 checked", "Fullscreen/800 x 600 202"},
          {"&Preferences/Invert mouse 301 checked", "&Preferences/Invert mouse 301"},
          {"&Preferences/VSync 302 checked", "&Preferences/VSync 302"},
          {"&Preferences/Multisample FSAA/Disabled 305", "&Preferences/Multisample FSAA/Disabled 305 checked"},
          {"&Preferences/Multisample FSAA/4x 307 checked", "&Preferences/Multisample FSAA/4x 307"},
          {"&Preferences/Show debug info 304 checked", "&Preferences/Show debug info 304"}},
         0},
    };
    for (const Case& c : cases) {
        SettingsKeyGuard::clear();
        for (auto& v : c.stored)
            SettingsKeyGuard::setDword(v.first, v.second);
        // Declared before the application, so it is destroyed after it and the fake modes are
        // there for the application's whole life.
        FakeDisplay display;
        ShellTestApp app;
        std::vector<std::string> menu;
        // No case expects -1, so a run in which the frame callback never came fails below.
        int checked = -1;
        // The menu has to be read inside a frame, while the window exists. Returning false ends
        // the run after this one look.
        app.onFrame = [&](TestApp& a, int) {
            menu = menuOf(a.mainWindow->handle());
            checked = mainWindowOf(a).checkedResolution();
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0);
        std::vector<std::string> expected = withStoredPreferences;
        // Lines are replaced in place, which keeps the order. On first start, for example,
        // "Fullscreen/1024 x 768 203" gains " checked" and the 800 x 600 line loses it, so the
        // mark moves from 202 to 203.
        for (auto& line : expected) {
            auto it = c.changedLines.find(line);
            if (it != c.changedLines.end())
                line = it->second;
        }
        EXPECT_EQ(menu, expected) << c.name;
        EXPECT_EQ(checked, c.checkedResolution) << c.name;
    }
}

TEST_F(MenuTest, AFullscreenWindowHasNoMenuBar)
{
    FakeDisplay display;
    SettingsKeyGuard::setDword("FullScreen", 1);
    ShellTestApp app;
    bool fullscreen = false;
    // Starts as a non-null dummy that is never used as a menu, so the null check at the end passes
    // only if the frame really asked the window.
    HMENU bar = reinterpret_cast<HMENU>(1);
    app.onFrame = [&](TestApp& a, int) {
        fullscreen = mainWindowOf(a).isFullscreen();
        bar = GetMenu(a.mainWindow->handle());
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(fullscreen);
    EXPECT_EQ(bar, nullptr);
}

TEST_F(MenuTest, ModesBeyondTheIdentifierRangeAreLeftOut)
{
    // The mode table is static and shared with the other tests, so it is put back after the run.
    auto savedModes = FakeDisplay::modes;
    FakeDisplay::modes.clear();
    // Widths run from 640 to 640 + 8 * 119 = 1592. Each size differs and meets the 640 x 480
    // minimum, so only the identifier range can shorten the list.
    for (DWORD i = 0; i < 120; ++i)
        FakeDisplay::modes.push_back({640 + 8 * i, 480, 32, 60});
    FakeDisplay display;
    ShellTestApp app;
    std::vector<std::string> menu;
    app.onFrame = [&](TestApp& a, int) {
        menu = menuOf(a.mainWindow->handle());
        // An identifier of the range without an item changes nothing.
        SendMessageA(a.mainWindow->handle(), WM_COMMAND, 299, 0);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    // Restored before the ASSERT below, which leaves the function at once when it fails and would
    // leave the 120 modes to later tests.
    FakeDisplay::modes = savedModes;
    std::vector<std::string> resolutions;
    // rfind with position 0 tests for a prefix, and " x " picks out the sizes, leaving out the
    // fullscreen item and the separator of the same submenu.
    for (auto& line : menu)
        if (line.rfind("Fullscreen/", 0) == 0 && line.find(" x ") != std::string::npos)
            resolutions.push_back(line);
    // Identifiers 201 to 299 hold 99 sizes; 300 already belongs to the first preference item. The
    // last one listed is therefore 640 + 8 * 98 = 1424 wide. The ASSERT also keeps front() and
    // back() off an empty vector.
    ASSERT_EQ(resolutions.size(), 99u);
    EXPECT_EQ(resolutions.front(), "Fullscreen/640 x 480 201");
    EXPECT_EQ(resolutions.back(), "Fullscreen/1424 x 480 299");
    // 299 is the 99th mode, which exists: it was stored.
    EXPECT_EQ(storedValues()["Width"], 1424u);
}

// Sends each item's command twice in one window, first on and then off, and after each compares
// the stored value, the check mark, the application's state and the recorded device calls.
TEST_F(MenuTest, PreferenceItemsToggleTheirSettingCheckMarkAndEffect)
{
    struct Case {
        unsigned id;
        const char* value;
        // The device calls of switching on and off again (three textures, the middle one
        // deleted).
        std::vector<std::string> deviceOn, deviceOff;
    } cases[] = {
        {MainWindow::CmdInvertMouse, "InvertMouse", {}, {}},
        {MainWindow::CmdVSync, "VSync", {"setVSync 1"}, {"setVSync 0"}},
        {MainWindow::CmdAnisotropic,
         "Anisotropic",
         {"setAnisotropic 0 1", "setAnisotropic 2 1"},
         {"setAnisotropic 0 0", "setAnisotropic 2 0"}},
        {MainWindow::CmdShowDebugInfo, "ShowDebugInfo", {}, {}},
    };
    for (const Case& c : cases) {
        SettingsKeyGuard::clear();
        FakeDisplay display;
        ShellTestApp app;
        app.texturesToLoad = 3;
        struct State {
            // 99 is neither of the expected values 0 and 1, so a look that never happened cannot
            // pass as one.
            DWORD stored = 99;
            bool checked = false, inverted = false, debug = false, deviceFlag = false;
            std::vector<std::string> device;
        } on, off;
        // Taking the device calls also empties the record, so the second look sees only the calls
        // that switching off caused.
        auto look = [&](ShellTestApp& a, State& s) {
            HWND w = a.mainWindow->handle();
            s.stored = storedValues()[c.value];
            s.checked = isChecked(w, c.id);
            s.inverted = mainWindowOf(a).isMouseInverted();
            s.debug = a.showDebugInfo;
            s.deviceFlag = a.device->anisotropic;
            s.device = a.recording->take();
        };
        app.onFrame = [&](TestApp& t, int) {
            auto& a = static_cast<ShellTestApp&>(t);
            HWND w = a.mainWindow->handle();
            // Leaves textures 0 and 2, which is why the expected calls skip 1: an effect applied
            // to every slot would show up as an extra "setAnisotropic 1 1".
            a.device->deleteTexture(1);
            // Discards what was recorded so far, so that the first look holds only the command's
            // own calls.
            a.recording->take();
            // SendMessage returns only after the window has handled the command, so its results
            // can be read on the next line.
            SendMessageA(w, WM_COMMAND, c.id, 0);
            look(a, on);
            SendMessageA(w, WM_COMMAND, c.id, 0);
            look(a, off);
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(on.stored, 1u) << c.value;
        EXPECT_TRUE(on.checked) << c.value;
        EXPECT_EQ(on.device, c.deviceOn) << c.value;
        EXPECT_EQ(off.stored, 0u) << c.value;
        EXPECT_FALSE(off.checked) << c.value;
        EXPECT_EQ(off.device, c.deviceOff) << c.value;
        // Compared for every item and not just its own, so a command that also flips a neighbour's
        // setting fails.
        EXPECT_EQ(on.inverted, c.id == MainWindow::CmdInvertMouse) << c.value;
        EXPECT_EQ(on.debug, c.id == MainWindow::CmdShowDebugInfo) << c.value;
        EXPECT_FALSE(off.inverted || off.debug) << c.value;
        // The device's flag for textures made later waits for the next window, and none
        // of these items rebuilds it.
        EXPECT_FALSE(on.deviceFlag || off.deviceFlag) << c.value;
        EXPECT_EQ(app.restartMode, NoRestart) << c.value;
    }
}

// What the window hands the device between createGraphics and load.
class CreationProbeApp : public ShellTestApp {
public:
    std::vector<std::string> deviceCalls;
    bool anisotropic = false, colorMipMaps = false;
    bool load() override
    {
        // Must come before the base class's load(), which empties the record itself and would take
        // the creation calls with it.
        deviceCalls = recording->take();
        anisotropic = device->anisotropic;
        colorMipMaps = device->colorMipMaps;
        return ShellTestApp::load();
    }
};

TEST_F(MenuTest, StoredPreferencesArePassedToTheNewWindowsDeviceBeforeLoading)
{
    // The flag selects whether the values are stored and is also the expected state of both device
    // fields. VSync is a device call in both cases, even with nothing stored, while the other two
    // arrive as fields and record no call.
    struct Case {
        bool stored;
        std::vector<std::string> deviceCalls;
    } cases[] = {{false, {"setVSync 0"}}, {true, {"setVSync 1"}}};
    for (const Case& c : cases) {
        SettingsKeyGuard::clear();
        if (c.stored) {
            SettingsKeyGuard::setDword("VSync", 1);
            SettingsKeyGuard::setDword("Anisotropic", 1);
            SettingsKeyGuard::setDword("ColorMipMaps", 7);  // any non-zero value is on
        }
        FakeDisplay display;
        CreationProbeApp app;
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(app.deviceCalls, c.deviceCalls) << c.stored;
        EXPECT_EQ(app.anisotropic, c.stored);
        EXPECT_EQ(app.colorMipMaps, c.stored);
    }
}

// Posts one command from the first window and notes the mode of each window that follows. Exit
// must end the run with one window; a restart must bring a second one with the same fullscreen
// state as the first.
TEST_F(MenuTest, FileItemsExitOrRebuildTheWindowInItsOwnMode)
{
    struct Case {
        const char* name;
        DWORD storedFullscreen;
        unsigned id;
        std::vector<bool> windows;  // fullscreen, per window created
    } cases[] = {
        {"exit", 0, MainWindow::CmdExit, {false}},
        {"restart windowed", 0, MainWindow::CmdRestartGraphics, {false, false}},
        {"restart fullscreen", 1, MainWindow::CmdRestartGraphics, {true, true}},
    };
    for (const Case& c : cases) {
        SettingsKeyGuard::clear();
        SettingsKeyGuard::setDword("FullScreen", c.storedFullscreen);
        FakeDisplay display;
        ShellTestApp app;
        std::vector<bool> windows;
        app.onFrame = [&](TestApp& a, int frame) {
            // createCalls runs ahead of the list only on the first frame of a new window, so each
            // window is noted once however many frames it lives.
            if (windows.size() < static_cast<size_t>(a.createCalls)) {
                windows.push_back(mainWindowOf(a).isFullscreen());
                // The command is posted, not sent, so the message loop handles it after this
                // callback has returned and the window is not torn down beneath it. A second
                // window ends the run.
                if (windows.size() == 1)
                    PostMessageA(a.mainWindow->handle(), WM_COMMAND, c.id, 0);
                else
                    return false;
            }
            // A limit for a command that has no effect: the run then stops at frame 1000 and the
            // frame check below fails, where the test would otherwise hang.
            return frame < 1000;
        };
        EXPECT_EQ(app.runProgram(), 0) << c.name;
        EXPECT_EQ(windows, c.windows) << c.name;
        EXPECT_LT(app.frames, 1000) << c.name;
        // Each window's graphics must be torn down once, also those replaced by a restart.
        EXPECT_EQ(app.destroyCalls, app.createCalls) << c.name;
    }
}

// Picks sizes in a windowed run, noting the settings and marks after each, then goes fullscreen to
// see which mode is really set.
TEST_F(MenuTest, AResolutionItemStoresItsModeAndMovesTheCheckMarkWithoutSwitching)
{
    FakeDisplay display;
    SettingsKeyGuard::setDword("RefreshRate_1024x768", 100);
    ShellTestApp app;
    struct Step {
        unsigned id;
        DWORD width, height, rate;
        std::vector<unsigned> checked;
    } steps[] = {
        {201, 640, 480, 60, {201}},
        {201, 640, 480, 60, {201}},  // the checked item stays checked
        {202, 800, 600, 85, {202}},
        {203, 1024, 768, 100, {203}},  // the stored per-size rate wins over the list's 85
    };
    std::vector<std::map<std::string, DWORD>> stored;
    std::vector<std::vector<unsigned>> checks;
    // Starts at a value other than the expected 0, so the check also proves that the first
    // window's frame ran.
    size_t switchesBefore = 99;
    bool fullscreenSeen = false;
    app.onFrame = [&](TestApp& a, int) {
        HWND w = a.mainWindow->handle();
        if (a.createCalls == 1) {
            for (const Step& s : steps) {
                SendMessageA(w, WM_COMMAND, s.id, 0);
                // A copy is kept per step because each choice overwrites Width, Height and
                // RefreshRate of the one before.
                stored.push_back(storedValues());
                std::vector<unsigned> on;
                // The fake display's four sizes have the identifiers 201 to 204. Collecting all
                // that are checked shows a mark left behind as well as one missing.
                for (unsigned id = 201; id <= 204; ++id)
                    if (isChecked(w, id))
                        on.push_back(id);
                checks.push_back(on);
            }
            // Counted before the fullscreen command is posted, as opening that window does change
            // the mode.
            switchesBefore = FakeDisplay::changes.size();
            PostMessageA(w, WM_COMMAND, MainWindow::CmdFullscreen, 0);
            return true;
        }
        fullscreenSeen = mainWindowOf(a).isFullscreen();
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_EQ(stored.size(), 4u);
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i]["Width"], steps[i].width) << i;
        EXPECT_EQ(stored[i]["Height"], steps[i].height) << i;
        EXPECT_EQ(stored[i]["RefreshRate"], steps[i].rate) << i;
        EXPECT_EQ(checks[i], steps[i].checked) << i;
    }
    // Nothing switched while windowed; "Fullscreen mode" then opened at the chosen size,
    // the list's own entry for it.
    EXPECT_EQ(switchesBefore, 0u);
    EXPECT_TRUE(fullscreenSeen);
    // Guards the element access below; with no recorded change there would be no first entry to
    // read.
    ASSERT_FALSE(FakeDisplay::changes.empty());
    EXPECT_EQ(FakeDisplay::changes[0].width, 1024u);
    EXPECT_EQ(FakeDisplay::changes[0].height, 768u);
    EXPECT_EQ(FakeDisplay::changes[0].rate, 85u);
}

TEST_F(MenuTest, MultisampleItemsStoreTheLevelAndRebuildTheWindowWithIt)
{
    FakeDisplay display;
    ShellTestApp app;
    // Each choice differs from the level in force, starting from 0: 4x, 2x, 6x and then disabled,
    // so each must rebuild the window.
    const unsigned items[] = {307, 306, 308, 305};
    std::vector<int> storedLevels;
    std::vector<unsigned> checkedItems;  // per rebuilt window
    app.onFrame = [&](TestApp& t, int) {
        auto& a = static_cast<ShellTestApp&>(t);
        HWND w = a.mainWindow->handle();
        // createGraphics adds one level per window, so the list's size is the number of the
        // current window.
        const size_t window = a.multisampleLevels.size();  // 1-based
        // From the second window on, this checks the choice made in the one before: window 1 posts
        // 307, and window 2 finds level 4 stored and 307 checked.
        if (window > 1) {
            storedLevels.push_back(static_cast<int>(storedValues()["FSAALevel"]));
            for (unsigned id = 305; id <= 308; ++id)
                if (isChecked(w, id))
                    checkedItems.push_back(id);
            EXPECT_FALSE(mainWindowOf(a).isFullscreen());
        }
        // Four choices make five windows. Stopping at the fifth also keeps the index below within
        // items, 0 to 3.
        if (window > 4)
            return false;
        PostMessageA(w, WM_COMMAND, items[window - 1], 0);
        // The window goes at once; further frames of it do nothing.
        return true;
    };
    EXPECT_EQ(app.runProgram(), 0);
    // The leading 0 is the first window, opened with nothing stored; the other four follow the
    // order of items.
    EXPECT_EQ(app.multisampleLevels, (std::vector<int>{0, 4, 2, 6, 0}));
    EXPECT_EQ(storedLevels, (std::vector<int>{4, 2, 6, 0}));
    EXPECT_EQ(checkedItems, (std::vector<unsigned>{307, 306, 308, 305}));
}

// The About box of this process, once it shows.
HWND findAboutBox()
{
    // "#32770" is the system's window class for dialogs, message boxes included. The search covers
    // the whole desktop, so the process is compared to rule out another program's box of the same
    // title.
    HWND box = FindWindowA("#32770", "About");
    DWORD pid = 0;
    if (box)
        GetWindowThreadProcessId(box, &pid);
    // A box that exists but is not visible yet counts as not found, so its position and text are
    // not read too early.
    return box && pid == GetCurrentProcessId() && IsWindowVisible(box) ? box : nullptr;
}

TEST_F(MenuTest, AboutShowsAnInformationBoxOnAThreadOfItsOwnWhileFramesGoOn)
{
    FakeDisplay display;
    ShellTestApp app;
    HWND box = nullptr, owner = nullptr;
    DWORD boxThread = 0;
    std::string text;
    int framesWithBox = 0;
    bool boxInsideMain = false;
    DWORD ownerThread = 0;
    app.onFrame = [&](TestApp& a, int frame) {
        HWND w = a.mainWindow->handle();
        if (frame == 1) {
            PostMessageA(w, WM_COMMAND, MainWindow::CmdAbout, 0);
            return true;
        }
        // The box appears at some later time on another thread, so each frame looks once and
        // sleeps 5 ms, giving up at frame 2000 after about 10 seconds of sleep.
        if (!box) {
            box = findAboutBox();
            if (!box) {
                Sleep(5);
                return frame < 2000;
            }
            boxThread = GetWindowThreadProcessId(box, nullptr);
            owner = GetWindow(box, GW_OWNER);
            // Read while the box is up: its owner goes with the box's thread.
            ownerThread = GetWindowThreadProcessId(owner, nullptr);
            RECT b{}, m{};
            GetWindowRect(box, &b);
            GetWindowRect(w, &m);
            // Only the box's centre has to lie within the main window, so a box larger than the
            // window still passes.
            const POINT centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
            boxInsideMain = PtInRect(&m, centre) != 0;
            char buffer[512] = {};
            GetDlgItemTextA(box, 0xFFFF, buffer, sizeof(buffer));
            text = buffer;
        }
        // The frame that finds the box counts as the first. Reaching five while it is still open
        // shows that it does not block the main loop.
        if (++framesWithBox < 5)
            return true;
        // Posted because the box belongs to another thread; IDOK closes it as its button would.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    // Everything below describes the box, so the test stops here if none was found.
    ASSERT_NE(box, nullptr);
    EXPECT_NE(boxThread, GetCurrentThreadId());
    // Owned by a window of its own thread, placed on the main window.
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(ownerThread, boxThread);
    EXPECT_NE(owner, app.windows.at(0));
    EXPECT_TRUE(boxInsideMain) << "the box lies on the main window";
    EXPECT_EQ(text.rfind("This application was written by Kelva.\n\n", 0), 0u) << text;
    EXPECT_EQ(framesWithBox, 5);
}

}  // namespace
