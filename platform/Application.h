#pragma once
// The program's application object: the base of FrameworkApp. One instance exists per
// process; the program entry drives it through InitInstance and Run.
#include <windows.h>

namespace platform {

class FrameWindow;

// What the graphics layer draws into: the window's handle.
using NativeWindow = HWND;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application of the process, or null.
    static Application* current();

    // Start-up; false makes the entry skip Run and call ExitInstance.
    virtual bool InitInstance();
    // The message loop; returns the process exit code. It pumps messages and calls
    // OnIdle while the queue is empty, until continueAfterMessages says to stop.
    virtual int Run();
    // Idle-time work; true asks for more idle calls before the next message.
    virtual bool OnIdle(long count);
    // Shut-down; the result becomes the exit code.
    virtual int ExitInstance();

    HINSTANCE instance() const { return instance_; }
    void setInstance(HINSTANCE instance) { instance_ = instance; }

    // The top-level window whose destruction ends the message loop, or null.
    FrameWindow* mainWindow = nullptr;

    // Consecutive failed message fetches after which the loop gives up.
    static constexpr int kMaxMessageErrors = 100;

protected:
    // Called after each run of pumped messages; quitReceived tells whether the run ended
    // with the quit message. The loop goes on while it returns true; the default stops at
    // the quit message.
    virtual bool continueAfterMessages(bool quitReceived);
    // Fetches the next message as GetMessage does: positive for a message, 0 for the quit
    // message, -1 for an error.
    virtual int fetchMessage(MSG& msg);
    // Removes and dispatches one message; false when it was the quit message or when
    // fetching failed kMaxMessageErrors times in a row. A single failed fetch is reported
    // and passed over: it is no reason to end the program.
    bool pumpMessage();
    // The loop ended because the queue kept failing, not through the quit message.
    bool messageQueueFailed() const { return messageErrors_ >= kMaxMessageErrors; }
    // The program cannot go on (no main window could be made): the loop ends at the next
    // quit message and the exit code is EXIT_FAILURE whatever ExitInstance returns.
    void failRun();
    // Runs the main window's close sequence when the loop ends while it still exists
    // (a quit message from elsewhere, or a failing queue), so that nothing it stores on
    // close is lost.
    void closeMainWindow();
    // Whether the message just pumped should restart idle processing: repeated mouse
    // moves at the same point, paints and the caret-blink timer do not.
    bool isIdleMessage(const MSG& msg);
    static bool messageWaiting();
    // The message that pumpMessage removed last.
    const MSG& currentMessage() const { return current_; }

private:
    HINSTANCE instance_;
    MSG current_{};
    int messageErrors_ = 0;
    bool runFailed_ = false;
    POINT lastMousePoint_{-1, -1};
    UINT lastMouseMessage_ = 0;
};

// The program entry's work: InitInstance, then Run (or ExitInstance when start-up fails).
int runApplication(HINSTANCE instance);

}  // namespace platform
