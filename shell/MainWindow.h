#pragma once
// The program's one top-level window: it reads the display and input preferences, switches
// to a fullscreen mode or places a bordered window at its stored rectangle, asks the
// application to create its graphics and load, turns keyboard and mouse messages into
// calls on the application (with mouse-look), and stores its placement when it closes.
// Windowed, it also carries the menu bar and the console. Its menu items run the
// operations of MenuActions, which the console's menu commands run too.
#include <windows.h>

#include <richedit.h>

#include "app/MenuCommands.h"
#include "platform/FrameWindow.h"

class FrameworkApp;
class DisplayModeList;
class TextString;
struct ControlSettings;

class MainWindow : public platform::FrameWindow, public MenuActions {
public:
    // Command identifiers of the window's menu items and accelerators.
    enum Command {
        CmdExit = 100,
        CmdRestartGraphics = 101,
        CmdToggleConsole = 102,
        CmdFullscreen = 200,
        CmdFirstResolution = 201,
        CmdLastResolution = 299,
        CmdConfigureControls = 300,
        CmdInvertMouse = 301,
        CmdVSync = 302,
        CmdAnisotropic = 303,
        CmdShowDebugInfo = 304,
        CmdFirstMultisample = 305,
        CmdLastMultisample = 308,
        CmdAbout = 400,
    };
    // Identifiers of the console controls.
    static constexpr int kCommandLineId = 1000;
    static constexpr int kConsoleOutputId = 1001;
    static constexpr int kCommandLineHeight = 24;
    static constexpr int kConsoleOutputHeight = 202;
    // Sent by a controls dialog from its own thread: wParam 0 reads the bindings and the
    // mouse speed into the ControlSettings at lParam, 1 sets them from it. The window
    // answers kControlsExchangeAnswer.
    static constexpr UINT kControlsExchangeMessage = WM_APP + 1;
    static constexpr LRESULT kControlsExchangeAnswer = 0x4B43;
    // The console history keeps at most this many characters; the oldest lines go first.
    static constexpr unsigned kConsoleHistoryLimit = 64 * 1024;

    // Creates the window. startMode is a RestartMode: UseStoredMode takes fullscreen from
    // the stored setting, Fullscreen forces it, anything else makes a window.
    MainWindow(FrameworkApp* app, int startMode);
    ~MainWindow() override;
    // A new main window, in the form of FrameworkApp::mainWindowFactory.
    static platform::FrameWindow* make(FrameworkApp* app, int startMode);

    // The default window rectangle: 800 x 600 centred on a screen of the given size and
    // clipped to it.
    static RECT defaultRect(int screenWidth, int screenHeight);
    // A stored window rectangle smaller than this (or inverted) is not used.
    static constexpr int kMinWindowWidth = 160;
    static constexpr int kMinWindowHeight = 120;
    static constexpr int kMaxWindowExtent = 32767;
    // Whether a stored rectangle can place the window: not inverted, at least the minimal
    // size and at most the window coordinate range, and overlapping the work area of some
    // monitor.
    static bool usableRect(const RECT& r);

    // Where the window's display-mode list comes from: the platform's modes by default.
    // Tests substitute lists with their own mode tables and switching results.
    using DisplayModeListFactory = DisplayModeList* (*)();
    static DisplayModeListFactory displayModeListFactory;

    bool isFullscreen() const { return fullscreen; }
    bool isGraphicsReady() const { return graphicsReady; }
    bool isMouseCaptured() const { return mouseCaptured; }
    bool isConsoleVisible() const { return consoleVisible; }
    // The console's input line (kCommandLineId) or output pane (kConsoleOutputId), and
    // the popup that holds them; null in a fullscreen window.
    HWND consoleControl(int id) const
    {
        return id == kCommandLineId ? commandLine : id == kConsoleOutputId ? consoleOutput : nullptr;
    }
    HWND consoleWindow() const { return consoleHost; }
    const RECT& storedRect() const { return windowedRect; }
    POINT center() const { return {centerX, centerY}; }
    int getMouseSpeed() const { return mouseSpeed; }
    void setMouseSpeed(int speed) { mouseSpeed = speed; }
    bool isMouseInverted() const { return prefs.invertMouse; }
    // The identifier of the checked resolution item, 0 when none is.
    int checkedResolution() const { return checkedResolutionId; }

    // What the menu items do.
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
    bool preCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void readSettings(bool useStoredFullscreen);
    void enterFullscreen();
    LRESULT onCreate(WPARAM wParam, LPARAM lParam);
    void onClose();
    void onWindowPosChanged(const WINDOWPOS& pos);
    void onKeyDown(unsigned key);
    void onSysKeyDown(unsigned key, LPARAM keyData);
    void onLeftButtonDown();
    void onMouseMove(LPARAM position);
    bool onCommand(unsigned id);
    void buildMenuBar();
    void setCheck(unsigned id, bool checked);
    void showAbout();
    LRESULT exchangeControls(bool store, ControlSettings& settings);
    void requestRestart(int mode);
    void captureMouse();
    void releaseMouse();
    void layoutConsole(const RECT& client);
    void toggleConsole();
    void createConsole();
    void onConsoleKey(int control, const MSGFILTER& filter);
    void runCommandLine();
    // Runs a line as a typed one: its echo and reply go to the history.
    void runLineIntoHistory(const char* line, TextString& reply);
    // Shows the history, keeping its newest part, scrolled to its end.
    void showHistory(TextString& history);
    // The application's kConsoleMessage.
    LRESULT onConsoleMessage(WPARAM what, LPARAM data);
    // Runs one typed line: a built-in command, or the application's. `output` is the
    // history before the line's echo.
    void runConsoleLine(const char* line, TextString& output, TextString& reply);

    FrameworkApp* app;
    DisplayModeList* displayModes = nullptr;
    int checkedResolutionId = 0;
    // The console's input line and output pane, and the borderless popup owned by this
    // window that holds them over the bottom of the client area; created with the console.
    HWND consoleHost = nullptr;
    HWND commandLine = nullptr;
    HWND consoleOutput = nullptr;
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
    PreferenceFlags prefs;
    bool graphicsReady = false;
    bool consoleVisible = false;
};
