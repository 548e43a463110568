#pragma once
// The program's application object on X11: the base of FrameworkApp there. It holds the
// display connection and a queue of posted window messages beside X's event queue, and
// drives the frames the way the Windows base does: idle work while nothing waits, then
// every waiting event.
#include <deque>

// Xlib stays out of this header: its macros (None, Bool, True) clash with other code.
struct _XDisplay;

namespace platform {

class FrameWindow;

// What the graphics layer draws into: the X window's id.
using NativeWindow = unsigned long;

// What can be posted to a window, as WM_CLOSE and WM_QUIT are posted on Windows.
enum class PostedMessage { Close, Quit };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    virtual bool InitInstance();
    virtual int Run();
    virtual bool OnIdle(long count);
    virtual int ExitInstance();

    // The connection to $DISPLAY, opened on first use; null when there is none.
    _XDisplay* display();

    // Delivered by the message loop after the events already waiting.
    void post(FrameWindow* window, PostedMessage message);
    void postQuit(int exitCode);
    // A window that goes away drops its posted messages.
    void forget(FrameWindow* window);

    FrameWindow* mainWindow = nullptr;

protected:
    // Called after each run of pumped messages; quitReceived tells whether the run ended
    // with the quit message. The loop goes on while it returns true; the default stops at
    // the quit message.
    virtual bool continueAfterMessages(bool quitReceived);
    // Runs the main window's close sequence when the loop ends while it still exists, so
    // that nothing it stores on close is lost.
    void closeMainWindow();
    // The program cannot go on (no main window could be made): the loop ends at the next
    // quit message and the exit code is EXIT_FAILURE whatever ExitInstance returns.
    void failRun();
    // Waits for and handles one posted message or X event; false on the quit message.
    bool pumpMessage();
    bool messageWaiting();
    // Whether the message just pumped restarts idle processing: exposures and
    // repeated motion to the same place do not.
    bool lastMessageWasIdle() const { return lastIdle_; }
    int exitCode() const { return exitCode_; }

private:
    struct Posted {
        FrameWindow* window;
        PostedMessage message;
    };
    _XDisplay* display_ = nullptr;
    bool displayTried_ = false;
    std::deque<Posted> posted_;
    int exitCode_ = 0;
    bool runFailed_ = false;
    bool lastIdle_ = true;
    int lastMotionX_ = -1, lastMotionY_ = -1;
};

// The program entry's work: InitInstance, then Run (or ExitInstance when start-up fails).
int runApplication();

}  // namespace platform
