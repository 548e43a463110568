#pragma once
// The program's one top-level window: it reads the display and input preferences, asks
// the application to create its graphics and load, turns keyboard and window messages
// into calls on the application, and stores its placement when it closes.
#include <windows.h>

#include "platform/FrameWindow.h"

class FrameworkApp;

class MainWindow : public platform::FrameWindow {
public:
    // Creates the window. startMode is a RestartMode: UseStoredMode takes fullscreen from
    // the stored setting, Fullscreen forces it, anything else makes a window.
    MainWindow(FrameworkApp* app, int startMode);
    ~MainWindow() override;

    // The default window rectangle: 800 x 600 centred on a screen of the given size and
    // clipped to it.
    static RECT defaultRect(int screenWidth, int screenHeight);

    bool isFullscreen() const { return fullscreen; }
    bool isGraphicsReady() const { return graphicsReady; }

protected:
    bool preCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void readSettings(bool useStoredFullscreen);
    LRESULT onCreate(WPARAM wParam, LPARAM lParam);
    void onClose();
    void onKeyDown(unsigned key);

    FrameworkApp* app;
    RECT windowedRect{};
    int fullscreenWidth = 1024;
    int fullscreenHeight = 768;
    int fullscreenBits = 32;
    int fullscreenRefreshRate = 85;
    int centerX = 0;
    int centerY = 0;
    bool fullscreen = false;
    bool mouseCaptured = false;
    int mouseSpeed = 5;
    int fsaaLevel = 0;
    bool colorMipMaps = false;
    bool invertMouse = false;
    bool vsync = false;
    bool anisotropic = false;
    bool showDebugInfo = false;
    bool graphicsReady = false;
    bool consoleVisible = false;
};
