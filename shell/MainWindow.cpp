#include "shell/MainWindow.h"

#include <algorithm>

#include "app/FrameworkApp.h"
#include "app/RegistryKey.h"

namespace {
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr unsigned kEscape = 27;

void readBool(RegistryKey& key, bool& field, const char* name)
{
    int value = field ? 1 : 0;
    key.queryValue(value, name);
    field = value != 0;
}
}  // namespace

RECT MainWindow::defaultRect(int screenWidth, int screenHeight)
{
    RECT r;
    r.left = std::max(0, (screenWidth - 800) / 2);
    r.right = std::min(screenWidth, (screenWidth + 800) / 2);
    r.top = std::max(0, (screenHeight - 600) / 2);
    r.bottom = std::min(screenHeight, (screenHeight + 600) / 2);
    return r;
}

MainWindow::MainWindow(FrameworkApp* app, int startMode) : app(app)
{
    fullscreen = startMode == Fullscreen;
    windowedRect = defaultRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    readSettings(startMode == UseStoredMode);

    // Fullscreen display modes are not switched yet: every window is created windowed.
    fullscreen = false;
    mouseCaptured = false;

    centerX = (windowedRect.left + windowedRect.right) / 2;
    centerY = (windowedRect.top + windowedRect.bottom) / 2;
    if (mouseCaptured)
        SetCursorPos(centerX, centerY);

    create("Render", fullscreen ? kFullscreenStyle : kWindowedStyle, windowedRect);
}

MainWindow::~MainWindow() = default;

void MainWindow::readSettings(bool useStoredFullscreen)
{
    RegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return;
    if (useStoredFullscreen)
        readBool(key, fullscreen, "FullScreen");
    readBool(key, vsync, "VSync");
    readBool(key, anisotropic, "Anisotropic");
    key.queryValue(fsaaLevel, "FSAALevel");
    readBool(key, invertMouse, "InvertMouse");
    readBool(key, colorMipMaps, "ColorMipMaps");
    readBool(key, showDebugInfo, "ShowDebugInfo");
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
        windowedRect = {left, top, right, bottom};
    }
    key.queryValue(mouseSpeed, "MouseSpeed");
    key.close();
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
    app->restartMode = NoRestart;
    ShowWindow(handle(), SW_SHOW);

    graphicsReady = app->createGraphics(handle(), fsaaLevel, fullscreen, fullscreenRefreshRate);
    if (!graphicsReady) {
        PostMessageA(handle(), WM_CLOSE, 0, 0);
        return 0;
    }
    SetForegroundWindow(handle());
    SetFocus(handle());
    app->showDebugInfo = showDebugInfo;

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
    if (key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE,
                   KEY_ALL_ACCESS, nullptr) == ERROR_SUCCESS) {
        if (!fullscreen) {
            GetWindowRect(handle(), &windowedRect);
            key.setValue(windowedRect.left, "WindowedLeft");
            key.setValue(windowedRect.right, "WindowedRight");
            key.setValue(windowedRect.top, "WindowedTop");
            key.setValue(windowedRect.bottom, "WindowedBottom");
        }
        key.setValue(fullscreen ? 1 : 0, "FullScreen");
        key.setValue(mouseSpeed, "MouseSpeed");
        key.close();
    }

    if (mouseCaptured)
        ShowCursor(TRUE);
    destroy();
}

void MainWindow::onKeyDown(unsigned key)
{
    app->onKey(key, true);
    if (key == kEscape)
        PostMessageA(handle(), WM_CLOSE, 0, 0);
}

LRESULT MainWindow::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate(wParam, lParam);
    case WM_SIZE:
        app->setViewport(LOWORD(lParam), HIWORD(lParam));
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
        // System keys never reach the application (F10, keys held with Alt).
        return 0;
    default:
        return defaultProc(message, wParam, lParam);
    }
}
