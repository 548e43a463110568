// The windowed main window's menu bar and its preference commands. Every preference
// item stores its setting at once; some take effect at once, the others when the window
// is created again.
#include <cstdio>

#include "app/FrameworkApp.h"
#include "app/Settings.h"
#include "platform/Thread.h"
#include "shell/DisplayModeList.h"
#include "shell/MainWindow.h"

namespace {

constexpr unsigned kMaxResolutionItems = MainWindow::CmdLastResolution - MainWindow::CmdFirstResolution + 1;
// The menu item of each preference, in the order of the enumeration.
constexpr unsigned kPreferenceItems[] = {MainWindow::CmdInvertMouse, MainWindow::CmdVSync,
                                         MainWindow::CmdAnisotropic, MainWindow::CmdShowDebugInfo};

void appendItem(HMENU menu, unsigned id, const char* text, bool checked = false)
{
    AppendMenuA(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, text);
}

void appendSeparator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

void appendPopup(HMENU menu, HMENU popup, const char* text)
{
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
}

// The box runs its own loop, so frames go on behind it. Its owner is a hidden window of
// this thread lying over the main window: the box is placed on the main window, and the
// two threads' input is not tied together as an owner on the other thread would tie it.
unsigned aboutThread(void* mainWindow)
{
    RECT r{};
    GetWindowRect(static_cast<HWND>(mainWindow), &r);
    HWND owner = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    MessageBoxA(owner, kAboutText, "About", MB_OK | MB_ICONINFORMATION);
    if (owner)
        DestroyWindow(owner);
    return 0;
}

}  // namespace

void MainWindow::buildMenuBar()
{
    HMENU bar = CreateMenu();

    HMENU file = CreatePopupMenu();
    appendItem(file, CmdRestartGraphics, "&Restart graphics");
    appendSeparator(file);
    appendItem(file, CmdToggleConsole, "Toggle &console");
    appendSeparator(file);
    appendItem(file, CmdExit, "E&xit");
    appendPopup(bar, file, "&File");

    // Modes beyond the identifier range are not offered: the list is sorted by size, so
    // these are the largest ones.
    HMENU modes = CreatePopupMenu();
    appendItem(modes, CmdFullscreen, "Fullscreen mode\tAlt-Enter");
    appendSeparator(modes);
    checkedResolutionId = 0;
    const unsigned count =
        displayModes->count() < kMaxResolutionItems ? displayModes->count() : kMaxResolutionItems;
    for (unsigned i = 0; i < count; ++i) {
        const DisplayMode& m = displayModes->mode(i);
        char text[32];
        std::snprintf(text, sizeof(text), "%d x %d", m.width, m.height);
        const bool checked = m.width == fullscreenWidth && m.height == fullscreenHeight;
        appendItem(modes, CmdFirstResolution + i, text, checked);
        if (checked)
            checkedResolutionId = static_cast<int>(CmdFirstResolution + i);
    }
    appendPopup(bar, modes, "Fullscreen");

    HMENU preferences = CreatePopupMenu();
    appendItem(preferences, CmdConfigureControls, "Configure controls ...");
    appendItem(preferences, CmdInvertMouse, "Invert mouse", prefs.invertMouse);
    appendSeparator(preferences);
    appendItem(preferences, CmdVSync, "VSync", prefs.vsync);
    appendItem(preferences, CmdAnisotropic, "Anisotropic", prefs.anisotropic);
    HMENU fsaa = CreatePopupMenu();
    appendItem(fsaa, CmdFirstMultisample, "Disabled", fsaaLevel == 0);
    appendSeparator(fsaa);
    appendItem(fsaa, CmdFirstMultisample + 1, "2x", fsaaLevel == 2);
    appendItem(fsaa, CmdFirstMultisample + 2, "4x", fsaaLevel == 4);
    appendItem(fsaa, CmdFirstMultisample + 3, "6x", fsaaLevel == 6);
    appendPopup(preferences, fsaa, "Multisample FSAA");
    appendSeparator(preferences);
    appendItem(preferences, CmdShowDebugInfo, "Show debug info", prefs.showDebugInfo);
    appendPopup(bar, preferences, "&Preferences");

    HMENU help = CreatePopupMenu();
    appendItem(help, CmdAbout, "&About");
    appendPopup(bar, help, "&Help");

    SetMenu(handle(), bar);
}

void MainWindow::setCheck(unsigned id, bool checked)
{
    CheckMenuItem(GetMenu(handle()), id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

int MainWindow::resolutionCount() const
{
    if (!displayModes)
        return 0;
    return static_cast<int>(displayModes->count() < kMaxResolutionItems ? displayModes->count()
                                                                        : kMaxResolutionItems);
}

void MainWindow::resolutionSize(int index, int& width, int& height) const
{
    if (index < 0 || index >= resolutionCount())
        return;
    const DisplayMode& m = displayModes->mode(static_cast<unsigned>(index));
    width = m.width;
    height = m.height;
}

// The checked item; a fullscreen window has no menu, so there the stored size decides
// as the menu would.
int MainWindow::chosenResolution() const
{
    if (checkedResolutionId != 0)
        return checkedResolutionId - CmdFirstResolution;
    int chosen = -1;
    for (int i = 0; i < resolutionCount(); ++i) {
        const DisplayMode& m = displayModes->mode(static_cast<unsigned>(i));
        if (m.width == fullscreenWidth && m.height == fullscreenHeight)
            chosen = i;
    }
    return chosen;
}

// Stores the mode for the next fullscreen window; the display stays as it is.
void MainWindow::chooseResolution(int index)
{
    // A command for an item that this window's list does not have (a posted identifier,
    // say) must not read past the list.
    if (index < 0 || index >= resolutionCount())
        return;
    const DisplayMode& m = displayModes->mode(static_cast<unsigned>(index));

    int rate = 0;
    storeFullscreenMode(m, rate);

    const int id = CmdFirstResolution + index;
    if (checkedResolutionId != 0 && checkedResolutionId != id)
        setCheck(static_cast<unsigned>(checkedResolutionId), false);
    setCheck(static_cast<unsigned>(id), true);
    checkedResolutionId = id;
}

bool MainWindow::preference(Preference p) const { return prefs.*preferenceSetting(p).field; }

void MainWindow::setPreference(Preference p, bool on)
{
    const PreferenceSetting& setting = preferenceSetting(p);
    prefs.*setting.field = on;
    storeSetting(setting.valueName, on ? 1 : 0);
    setCheck(kPreferenceItems[static_cast<int>(p)], on);
    app->applyPreference(p, on);
}

// A new sample count needs a new pixel format, so the window is rebuilt with it.
void MainWindow::chooseMultisample(int level)
{
    fsaaLevel = level;
    storeSetting("FSAALevel", fsaaLevel);
    requestRestart(fullscreen ? Fullscreen : Windowed);
}

void MainWindow::showAbout() { platform::startThread(&aboutThread, handle()); }
