#pragma once
// The program's one top-level window on X11: it reads the display and input preferences
// from the same settings as on Windows, makes a bordered window at its stored rectangle
// or a fullscreen one, asks the application to create its graphics and load, turns keys
// and pointer motion into calls on the application (mouse-look with a grabbed, hidden and
// re-centred pointer), and stores its placement when it closes. X11 has no rich edit
// control and no menu bar: the console is drawn with OpenGL over the picture, and the
// menu's commands are console commands.
#include <memory>
#include <string>

#include "app/FrameworkApp.h"
#include "app/MenuCommands.h"
#include "platform/x11/FrameWindow.h"
#include "shell/x11/ConsoleEditor.h"

class RandrModeList;

class MainWindow : public platform::FrameWindow, public ConsoleHost, public MenuActions {
public:
    // startMode is a RestartMode: UseStoredMode takes fullscreen from the stored setting,
    // Fullscreen forces it, anything else makes a window.
    MainWindow(FrameworkApp* app, int startMode);
    ~MainWindow() override;

    // The factory the program's entry gives the application.
    static platform::FrameWindow* make(FrameworkApp* app, int startMode);

    bool isFullscreen() const { return fullscreen; }
    bool isGraphicsReady() const { return graphicsReady; }
    bool isMouseCaptured() const { return mouseCaptured; }
    bool isConsoleVisible() const { return consoleVisible; }
    const ConsoleEditor& console() const { return editor; }

    // Runs one console line as the Windows console does: a built-in command, or the
    // application's; the echo and the reply go to the output.
    void runLine(const char* line, TextString& reply) override;
    void showText(const char* text) override;
    void drawOverPicture() override;

    // The menu's operations, which the console's menu commands run (X11 has no menu bar).
    void restartGraphics() override;
    void toggleFullscreen() override;
    bool isFullscreenNow() const override { return fullscreen; }
    int resolutionCount() const override;
    void resolutionSize(int index, int& width, int& height) const override;
    int chosenResolution() const override;
    void chooseResolution(int index) override;
    bool preference(Preference p) const override;
    void setPreference(Preference p, bool on) override;
    int multisampleLevel() const override { return fsaaLevel; }
    void chooseMultisample(int level) override;
    int mouseSensitivity() const override { return mouseSpeed; }
    void setMouseSensitivity(int speed) override { mouseSpeed = speed; }

protected:
    bool onCreate() override;
    void onClose() override;
    void onSize(int width, int height) override;
    void onKeyDown(unsigned key, bool repeat, bool alt) override;
    void onKeyUp(unsigned key) override;
    void onChar(const char* text) override;
    void onButton(unsigned button, bool pressed, int x, int y) override;
    void onMouseMove(int x, int y) override;

private:
    void readSettings(bool useStoredFullscreen);
    void enterFullscreen(int screenWidth, int screenHeight);
    void requestRestart(int mode);
    void captureMouse();
    void releaseMouse();
    void toggleConsole();
    void builtIn(const char* line, TextString& reply, bool& cleared);

    FrameworkApp* app;
    ConsoleEditor editor;
    // The output's display modes, narrowed: switched to at a fullscreen creation, restored
    // at close.
    std::unique_ptr<RandrModeList> displayModes;
    int left = 0, top = 0, right = 0, bottom = 0;  // the stored windowed rectangle
    int fullscreenWidth = 1024;
    int fullscreenHeight = 768;
    int fullscreenRefreshRate = 85;
    bool fullscreen = false;
    bool mouseCaptured = false;
    int mouseSpeed = 5;
    int fsaaLevel = 0;
    bool colorMipMaps = false;
    PreferenceFlags prefs;
    bool graphicsReady = false;
    bool consoleVisible = false;
};
