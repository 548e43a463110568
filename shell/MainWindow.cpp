#include "shell/MainWindow.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/FrameworkApp.h"
#include "app/RegistryKey.h"
#include "platform/SystemError.h"
#include "renderer/GraphicsDevice.h"
#include "shell/ControlsDialog.h"
#include "shell/DisplayModeList.h"

namespace {
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr unsigned kEscape = 27;
constexpr unsigned kEnter = 13;

void readBool(RegistryKey& key, bool& field, const char* name)
{
    int value = field ? 1 : 0;
    key.queryValue(value, name);
    field = value != 0;
}

DisplayModeList* platformDisplayModes() { return new DisplayModeList(); }

// Mouse-look re-centres the cursor on every second move; the toggle outlives windows so
// that a restart does not change the rhythm.
bool recentreToggle = false;
}  // namespace

MainWindow::DisplayModeListFactory MainWindow::displayModeListFactory = &platformDisplayModes;

RECT MainWindow::defaultRect(int screenWidth, int screenHeight)
{
    RECT r;
    r.left = std::max(0, (screenWidth - 800) / 2);
    r.right = std::min(screenWidth, (screenWidth + 800) / 2);
    r.top = std::max(0, (screenHeight - 600) / 2);
    r.bottom = std::min(screenHeight, (screenHeight + 600) / 2);
    return r;
}

platform::FrameWindow* MainWindow::make(FrameworkApp* app, int startMode)
{
    return new MainWindow(app, startMode);
}

namespace {
BOOL CALLBACK overlapsWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    auto& r = *reinterpret_cast<std::pair<RECT, bool>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    RECT common;
    if (GetMonitorInfoA(monitor, &info) && IntersectRect(&common, &r.first, &info.rcWork)) {
        r.second = true;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

bool MainWindow::usableRect(const RECT& r)
{
    // In 64 bits: stored values may be anything, and right - left must not overflow.
    // Beyond the coordinate range of windows a size means nothing either.
    const int64_t width = int64_t(r.right) - r.left, height = int64_t(r.bottom) - r.top;
    if (width < kMinWindowWidth || height < kMinWindowHeight || width > kMaxWindowExtent ||
        height > kMaxWindowExtent)
        return false;
    std::pair<RECT, bool> search(r, false);
    EnumDisplayMonitors(nullptr, nullptr, &overlapsWorkArea, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

MainWindow::MainWindow(FrameworkApp* app, int startMode) : app(app)
{
    fullscreen = startMode == Fullscreen;
    windowedRect = defaultRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    readSettings(startMode == UseStoredMode);

    displayModes = displayModeListFactory();
    displayModes->filter(640, 480, 32, 0x7fffffff, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff);
    displayModes->keepClosestRefreshRate(85);

    if (fullscreen)
        enterFullscreen();
    else
        mouseCaptured = false;

    centerX = (windowedRect.left + windowedRect.right) / 2;
    centerY = (windowedRect.top + windowedRect.bottom) / 2;
    if (mouseCaptured)
        SetCursorPos(centerX, centerY);

    if (!create("Render", fullscreen ? kFullscreenStyle : kWindowedStyle, windowedRect)) {
        // The application ends the run; the user learns why, and gets the desktop back.
        const std::string why = platform::describeFailure("Could not create the main window");
        if (fullscreen)
            displayModes->restore();
        MessageBoxA(nullptr, why.c_str(), "Error", MB_OK | MB_ICONERROR);
    }
}

MainWindow::~MainWindow()
{
    // The console's popup is owned by this window and goes with it, its controls with
    // it; the object only forgets them. The display list normally went in the close
    // handler already.
    commandLine = consoleOutput = consoleHost = nullptr;
    delete displayModes;
}

void MainWindow::readSettings(bool useStoredFullscreen)
{
    RegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return;
    if (useStoredFullscreen)
        readBool(key, fullscreen, "FullScreen");
    for (const PreferenceSetting& s : kPreferenceSettings)
        readBool(key, prefs.*s.field, s.valueName);
    key.queryValue(fsaaLevel, "FSAALevel");
    readBool(key, colorMipMaps, "ColorMipMaps");
    key.queryValue(fullscreenWidth, "Width");
    key.queryValue(fullscreenHeight, "Height");
    key.queryValue(fullscreenRefreshRate, "RefreshRate");
    if (!fullscreen) {
        int left = windowedRect.left, right = windowedRect.right;
        int top = windowedRect.top, bottom = windowedRect.bottom;
        key.queryValue(left, "WindowedLeft");
        key.queryValue(right, "WindowedRight");
        key.queryValue(top, "WindowedTop");
        key.queryValue(bottom, "WindowedBottom");
        // A rectangle the window could not be seen or used at keeps the default one,
        // which the close then stores in its place.
        const RECT stored = {left, top, right, bottom};
        if (usableRect(stored))
            windowedRect = stored;
    }
    key.queryValue(mouseSpeed, "MouseSpeed");
    key.close();
}

// Switches the display before the window exists. A refused mode leaves a bordered
// window at the rectangle chosen so far (the default one: a fullscreen start never reads
// the stored rectangle), with the mouse still captured.
void MainWindow::enterFullscreen()
{
    mouseCaptured = true;
    app->adjustDisplayMode(fullscreenWidth, fullscreenHeight, fullscreenBits, fullscreenRefreshRate);
    if (displayModes->setClosestMode(fullscreenWidth, fullscreenHeight, fullscreenBits, fullscreenRefreshRate)) {
        // The window (and with it the viewport) covers the mode actually in force, which
        // need not be the one asked for.
        int width = fullscreenWidth, height = fullscreenHeight;
        displayModes->modeInForce(width, height);
        windowedRect = {0, 0, width, height};
        return;
    }
    MessageBoxA(nullptr, "Could not set display mode", "Error", MB_OK | MB_ICONERROR);
    fullscreen = false;
}

bool MainWindow::preCreateWindow(CREATESTRUCTA& cs)
{
    if (!FrameWindow::preCreateWindow(cs))
        return false;
    if (fullscreen)
        cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return true;
}

LRESULT MainWindow::onCreate(WPARAM wParam, LPARAM lParam)
{
    if (defaultProc(WM_CREATE, wParam, lParam) == -1)
        return -1;
    // The menu bar and the console controls belong to windowed windows only.
    if (!fullscreen) {
        buildMenuBar();
        createConsole();
    }
    app->restartMode = NoRestart;
    ShowWindow(handle(), SW_SHOW);

    graphicsReady = app->createGraphics(handle(), fsaaLevel, fullscreen, fullscreenRefreshRate);
    if (!graphicsReady) {
        PostMessageA(handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    SetForegroundWindow(handle());
    SetFocus(handle());

    app->setVSync(prefs.vsync);
    if (app->device) {
        app->device->setAnisotropicDefault(prefs.anisotropic);
        app->device->setColorMipMaps(colorMipMaps);
    }
    app->showDebugInfo = prefs.showDebugInfo;

    graphicsReady = app->load();
    if (!graphicsReady) {
        PostMessageA(handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    if (mouseCaptured)
        ShowCursor(FALSE);
    return 0;
}

void MainWindow::onClose()
{
    if (graphicsReady)
        app->unload();
    app->destroyGraphics(handle());

    RegistryKey key;
    if (key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                   nullptr) == ERROR_SUCCESS) {
        if (fullscreen) {
            displayModes->restore();
        } else {
            GetWindowRect(handle(), &windowedRect);
            key.setValue(windowedRect.left, "WindowedLeft");
            key.setValue(windowedRect.right, "WindowedRight");
            key.setValue(windowedRect.top, "WindowedTop");
            key.setValue(windowedRect.bottom, "WindowedBottom");
        }
        key.setValue(fullscreen ? 1 : 0, "FullScreen");
        key.setValue(mouseSpeed, "MouseSpeed");
        key.close();
    } else if (fullscreen) {
        // Without the settings the desktop must still come back.
        displayModes->restore();
    }

    delete displayModes;
    displayModes = nullptr;
    if (mouseCaptured)
        ShowCursor(TRUE);
    destroy();
}

void MainWindow::onWindowPosChanged(const WINDOWPOS& pos)
{
    centerX = pos.x + pos.cx / 2;
    centerY = pos.y + pos.cy / 2;
    RECT client;
    GetClientRect(handle(), &client);
    // The console lies in a window of its own, which follows every move as well.
    if (!fullscreen)
        layoutConsole(client);
    if (pos.flags & SWP_NOSIZE)
        return;
    app->setViewport(client.right - client.left, client.bottom - client.top);
}

void MainWindow::onKeyDown(unsigned key)
{
    app->onKey(key, true);
    if (key == kEscape) {
        if (!fullscreen && mouseCaptured)
            releaseMouse();
        else
            PostMessageA(handle(), WM_CLOSE, 0, 0);
    } else if (static_cast<int>(key) == app->consoleKey) {
        toggleConsole();
    }
}

void MainWindow::requestRestart(int mode)
{
    app->restartMode = mode;
    PostMessageA(handle(), WM_CLOSE, 0, 0);
}

// Alt+Enter on its first press only: bit 29 (Alt held) set and bit 30 (key was down) clear.
void MainWindow::onSysKeyDown(unsigned key, LPARAM keyData)
{
    const unsigned flags = HIWORD(static_cast<DWORD>(keyData));
    if (key != kEnter || !(flags & 0x2000) || (flags & 0x4000))
        return;
    toggleFullscreen();
}

void MainWindow::restartGraphics() { requestRestart(fullscreen ? Fullscreen : Windowed); }

// Leaving fullscreen gives the desktop its mode back at once, before the window goes.
void MainWindow::toggleFullscreen()
{
    if (fullscreen) {
        if (displayModes)
            displayModes->restore();
        requestRestart(Windowed);
    } else {
        requestRestart(Fullscreen);
    }
}

void MainWindow::captureMouse()
{
    SetCursorPos(centerX, centerY);
    mouseCaptured = true;
    ShowCursor(FALSE);
}

void MainWindow::releaseMouse()
{
    ShowCursor(TRUE);
    mouseCaptured = false;
}

void MainWindow::onLeftButtonDown()
{
    if (!mouseCaptured)
        captureMouse();
}

void MainWindow::onMouseMove(LPARAM position)
{
    if (!mouseCaptured)
        return;
    POINT p = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ClientToScreen(handle(), &p);
    const float s = static_cast<float>(mouseSpeed) * 0.0005f;
    app->rotateCamera(static_cast<float>(centerY - p.y) * s * (prefs.invertMouse ? 1.0f : -1.0f),
                      static_cast<float>(centerX - p.x) * s, 0.0f);
    // The move that the re-centring causes is the next message; it must not jump again.
    recentreToggle = !recentreToggle;
    if (recentreToggle)
        SetCursorPos(centerX, centerY);
}

bool MainWindow::onCommand(unsigned id)
{
    switch (id) {
    case CmdExit:
        PostMessageA(handle(), WM_CLOSE, 0, 0);
        return true;
    case CmdRestartGraphics:
        restartGraphics();
        return true;
    case CmdToggleConsole:
        toggleConsole();
        return true;
    case CmdFullscreen:
        // Only a window has the item.
        if (fullscreen)
            restartGraphics();
        else
            toggleFullscreen();
        return true;
    case CmdInvertMouse:
        setPreference(Preference::InvertMouse, !prefs.invertMouse);
        return true;
    case CmdVSync:
        setPreference(Preference::VSync, !prefs.vsync);
        return true;
    case CmdAnisotropic:
        setPreference(Preference::Anisotropic, !prefs.anisotropic);
        return true;
    case CmdShowDebugInfo:
        setPreference(Preference::ShowDebugInfo, !prefs.showDebugInfo);
        return true;
    case CmdConfigureControls:
        ControlsDialog::open(app);
        return true;
    case CmdAbout:
        showAbout();
        return true;
    default:
        break;
    }
    if (id >= CmdFirstResolution && id <= CmdLastResolution) {
        chooseResolution(static_cast<int>(id - CmdFirstResolution));
        return true;
    }
    if (id >= CmdFirstMultisample && id <= CmdLastMultisample) {
        chooseMultisample(2 * static_cast<int>(id) - 610);
        return true;
    }
    return false;
}

// Runs on this window's thread for a controls dialog on its own.
LRESULT MainWindow::exchangeControls(bool store, ControlSettings& settings)
{
    for (int b = 0; b < kKeyBindingCount; ++b) {
        int* field = ControlsDialog::binding(*app, b);
        if (!store)
            settings.keys[b] = *field;
        else if (settings.keys[b] >= 0)
            *field = settings.keys[b];
    }
    if (store)
        mouseSpeed = settings.mouseSpeed;
    else
        settings.mouseSpeed = mouseSpeed;
    return kControlsExchangeAnswer;
}

LRESULT MainWindow::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(wParam, lParam);
    case WM_SIZE:
        app->setViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        // No default processing: the viewport and the console follow from here, not
        // from WM_SIZE/WM_MOVE.
        onWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_CLOSE:
        onClose();
        return 0;
    case WM_KEYDOWN:
        onKeyDown(static_cast<unsigned>(wParam));
        return 0;
    case WM_KEYUP:
        app->onKey(static_cast<unsigned>(wParam), false);
        return 0;
    case WM_SYSKEYDOWN:
        // Every other system key is swallowed: F10 and keys held with Alt never reach
        // the application.
        onSysKeyDown(static_cast<unsigned>(wParam), lParam);
        return 0;
    case WM_LBUTTONDOWN:
        onLeftButtonDown();
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KILLFOCUS:
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(lParam);
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == EN_MSGFILTER &&
            (header->idFrom == kCommandLineId || header->idFrom == kConsoleOutputId)) {
            onConsoleKey(static_cast<int>(header->idFrom), *reinterpret_cast<const MSGFILTER*>(lParam));
            return 0;
        }
        return defaultProc(message, wParam, lParam);
    }
    case kConsoleMessage:
        return onConsoleMessage(wParam, lParam);
    case kControlsExchangeMessage:
        return exchangeControls(wParam != 0, *reinterpret_cast<ControlSettings*>(lParam));
    case WM_COMMAND:
        if (onCommand(LOWORD(wParam)))
            return 0;
        return defaultProc(message, wParam, lParam);
    default:
        return defaultProc(message, wParam, lParam);
    }
}
