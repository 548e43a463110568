#pragma once
// The application object of the framework: start-up and shut-down, the frame loop with
// its timing, key bindings, input state and camera, and demo recording and playback.
// The graphics layer and the application derive from it and fill in the hooks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DemoFile.h"
#include "math/Matrix4.h"
#include "math/Vector.h"
#ifdef _WIN32
#include "platform/Application.h"
#else
#include "platform/x11/Application.h"
#endif
#include "platform/PixelFormat.h"
#include "text/TextString.h"

class GraphicsDevice;
enum class Preference;

// What the message loop does when the main window is gone.
enum RestartMode {
    NoRestart = 0,      // leave the loop: the program ends
    UseStoredMode = 1,  // new main window, windowed or fullscreen as stored
    Fullscreen = 2,
    Windowed = 3,
};

using platform::PixelFormatRequest;

#ifdef _WIN32
// Asks the main window's console, on the application's thread, to run a line as if it
// had been typed (wParam kConsoleRunLine, lParam a ConsoleLine*: the echo and the reply go
// to the history, the reply also into the ConsoleLine) or to show a text (wParam
// kConsoleShowText, lParam a C string). The window answers kConsoleAnswer.
constexpr UINT kConsoleMessage = WM_APP + 2;
constexpr WPARAM kConsoleRunLine = 0;
constexpr WPARAM kConsoleShowText = 1;
constexpr LRESULT kConsoleAnswer = 0x434C;
#endif
struct ConsoleLine {
    const char* line;
    TextString reply;
};

// The main window's console as the application reaches it where it is no window of its
// own (X11, where it is drawn over the picture).
class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;
    // Runs a line as if it had been typed: the echo and the reply go to the history.
    virtual void runLine(const char* line, TextString& reply) = 0;
    virtual void showText(const char* text) = 0;
    // Draws the console over the picture, after the overlay and before the swap.
    virtual void drawOverPicture() = 0;
};

class FrameworkApp : public platform::Application {
public:
    FrameworkApp();
    ~FrameworkApp() override;

    bool InitInstance() override;
    bool OnIdle(long count) override;
    int ExitInstance() override;

    // The hooks, in this order.
    virtual void selectPixelFormat(PixelFormatRequest& request) = 0;
    virtual void resetCamera();
    virtual void onKey(unsigned key, bool pressed);
    virtual void rotateCamera(float dx, float dy, float dz);
    virtual TextString graphicsErrors() = 0;
    virtual void updateControls();
    virtual void setCameraPosition(const Vector3& p);
    virtual bool startDemoRecording(const char* fileName);
    virtual void recordDemoFrame();
    virtual void stopDemoRecording();
    virtual bool loadDemo(const char* fileName);
    virtual void setViewport(int width, int height) = 0;
    virtual bool processCommand(const char* line, TextString& output);
    virtual void adjustDisplayMode(int& width, int& height, int& bits, int& refreshRate);
    virtual bool createGraphics(platform::NativeWindow window, int multisample, bool fullscreen,
                                int refreshRate) = 0;
    virtual bool init();
    virtual bool exit();
    virtual bool load();
    virtual bool unload();
    virtual void beginFrame() = 0;
    virtual bool drawFrame() = 0;
    virtual void swapBuffers() = 0;
    virtual bool destroyGraphics(platform::NativeWindow window) = 0;
    virtual void takeScreenshot() = 0;
    virtual void drawText(const char* text, float x, float y, float charWidth, float charHeight) = 0;

    // The frame-rate counter in the top-left corner: one sample of this frame, the median
    // of the recent ones drawn. The frame loop calls it when showFps is set and the font
    // exists.
    void drawFps();
    // The debug text, and the pending graphics and system errors, which are cleared by
    // reading them. The frame loop calls it when showDebugInfo is set and the font exists.
    void drawDebugOverlay();

    // Where the main window comes from: the program's entry sets it (the shell's main
    // window) before start-up. startMode is a RestartMode.
    // The X11 main window's console while it exists; null on Windows, whose console is
    // reached through kConsoleMessage.
    ConsoleHost* consoleHost = nullptr;

    using MainWindowFactory = platform::FrameWindow* (*)(FrameworkApp* app, int startMode);
    static MainWindowFactory mainWindowFactory;

    // The console lines of a command line: each argument that starts with '+' begins a
    // line (the '+' dropped), the arguments after it up to the next such one follow it
    // after a blank, in double quotes when they hold a blank. Arguments before the first
    // '+' and empty lines are left out.
    static std::vector<std::string> commandLineCommands(int argc, const char* const* argv);

    // The swap interval the user asked for; a timed playback holds it off while it runs.
    void setVSync(bool on);
    // What a main window's preference item does to the running program besides being
    // stored: VSync and debug info at once, anisotropic filtering on the loaded textures.
    void applyPreference(Preference p, bool on);
    bool isTimedemoRunning() const { return timedemo.running; }
    // Runs one line through the console as a typed line; without a console, through
    // processCommand alone. The reply ends up in `reply`.
    void runConsoleLine(const char* line, TextString& reply);
    // Shows a text in the console's history and writes it to the standard output.
    void showText(const char* text);

    // The working directory that the program at `modulePath` starts in: its folder,
    // or the drive root with its backslash for a program in a root.
    static void programFolder(const char* modulePath, char* folder, size_t size);

    TextString debugText;
    int restartMode = UseStoredMode;
    GraphicsDevice* device = nullptr;
    int fontTexture = -1;
    Vector3 position;
    Vector3 angles;
    Matrix4 projection;
    Matrix4 view;
    int64_t cpuFrequency = 0;
    int64_t prevCounter = 0;
    int64_t counter = 0;
    float frameTime = 0;
    float time = 0;
    float speed = 1024.0f;
    int soundVolume = 100;
    bool keys[256] = {};
    bool showFps = true;
    bool showDebugInfo = false;
    bool demoRecording = false;
    bool demoPlaying = false;
    FILE* demoFile = nullptr;
    DemoRecord* demoFrames = nullptr;
    unsigned demoFrameCount = 0;
    unsigned demoFrameIndex = 0;
    // The key bindings, set from kKeyBindings.
    int leftKey;
    int rightKey;
    int upKey;
    int downKey;
    int forwardsKey;
    int backwardsKey;
    int resetKey;
    int screenshotKey;
    int showFpsKey;
    int consoleKey;
    int demoModeKey;
    // Command-line lines not run yet; the frame loop runs them in order, holding while a
    // timed playback runs and while the window is being rebuilt.
    std::vector<std::string> queuedCommands;

protected:
    bool continueAfterMessages(bool quitReceived) override;
    // A new main window from the factory in the mode restartMode asks for. When none can
    // be made the run fails: no restart, the loop ends, the exit code is EXIT_FAILURE.
    void createMainWindow();
    // Every binding to its default key.
    void setDefaultBindings();
    void readSettings();
    void saveBindings();
    void playDemoFrame();
    // Closes the playback log and ends the playback; nothing when no demo plays.
    void stopDemoPlayback();
    // Font texture, replacing colour and alpha, blended by its alpha.
    void selectOverlayState();

    // "timedemo NAME [PASSES]": plays the demo PASSES times, one record per frame with
    // the swap interval off, then answers with the frame-time summary.
    void timedemoCommand(const char* arguments, TextString& output);
    // The timed playback's share of a played frame: its logged time, and the end after
    // the last pass.
    void timedemoFrame();
    // Ends the timed playback: the summary (when it finished) to the console, the
    // standard output and "timedemo.txt", and the swap interval back.
    void endTimedemo(bool finished);
    // Runs queued command-line lines until one starts a timed playback or a restart.
    void runQueuedCommands();

    struct Timedemo {
        bool running = false;
        // The run's first frame only shows its first view: the frame that started the run
        // also ran the command (and whatever came with it), so the log begins with the
        // time of this ordinary frame instead.
        bool warmUp = false;
        unsigned passes = 0;
        std::vector<double> times;  // logged frame times, seconds
    } timedemo;
    bool vsync = false;
    unsigned framesShown = 0;  // counted up to 2 only
};

// One key binding of the application: its field, the value name it is stored under (null
// for one that is not stored) and its key until the settings say otherwise. In the order
// of the controls dialog's lists.
struct KeyBinding {
    int FrameworkApp::*field;
    const char* valueName;
    int defaultKey;
};
constexpr int kKeyBindingCount = 11;
extern const KeyBinding kKeyBindings[kKeyBindingCount];
