#include "platform/x11/Application.h"

#include <cstdlib>

#include <X11/Xlib.h>

#include <X11/XKBlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/SystemError.h"
#include "platform/x11/FrameWindow.h"

namespace platform {

namespace {
Application* theApplication = nullptr;

// X reports protocol errors asynchronously; they become the pending system error that the
// overlay shows, instead of ending the process as Xlib's default handler does.
int keepXError(Display* display, XErrorEvent* error)
{
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof(text));
    reportSystemError("X error: " + std::string(text) + " (request " + std::to_string(error->request_code) + ")");
    return 0;
}
}  // namespace

Application::Application() { theApplication = this; }

Application::~Application()
{
    if (theApplication == this)
        theApplication = nullptr;
    if (display_)
        XCloseDisplay(display_);
}

Application* Application::current() { return theApplication; }

bool Application::InitInstance() { return true; }

bool Application::OnIdle(long) { return false; }

int Application::ExitInstance() { return exitCode_; }

Display* Application::display()
{
    if (!displayTried_) {
        displayTried_ = true;
        // A server busy with other clients can refuse a connection for a moment (its
        // listening queue full): a few more tries before there is no display.
        for (int attempt = 0; attempt < 10 && !display_; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
            display_ = XOpenDisplay(nullptr);
            if (!display_ && (!XDisplayName(nullptr) || !XDisplayName(nullptr)[0]))
                break;  // no DISPLAY at all: nothing to wait for
        }
        XSetErrorHandler(&keepXError);
        // Held keys then repeat as presses alone, the way Windows repeats key-downs.
        if (display_)
            XkbSetDetectableAutoRepeat(display_, True, nullptr);
    }
    return display_;
}

void Application::post(FrameWindow* window, PostedMessage message) { posted_.push_back({window, message}); }

void Application::postQuit(int exitCode)
{
    exitCode_ = exitCode;
    posted_.push_back({nullptr, PostedMessage::Quit});
}

void Application::forget(FrameWindow* window)
{
    for (Posted& p : posted_)
        if (p.window == window && p.message == PostedMessage::Close)
            p.window = nullptr;
}

bool Application::messageWaiting()
{
    if (!posted_.empty())
        return true;
    return display_ && XPending(display_) > 0;
}

bool Application::pumpMessage()
{
    // Posted messages come before input, as on Windows.
    if (!posted_.empty()) {
        const Posted p = posted_.front();
        posted_.pop_front();
        lastIdle_ = true;
        if (p.message == PostedMessage::Quit)
            return false;
        if (p.window)
            p.window->deliver(p.message);
        return true;
    }
    // Nothing posted and no display: nothing will ever come.
    if (!display_)
        return false;
    XEvent event;
    XNextEvent(display_, &event);
    lastIdle_ = event.type != Expose && event.type != NoExpose && event.type != GraphicsExpose;
    if (event.type == MotionNotify) {
        lastIdle_ = event.xmotion.x != lastMotionX_ || event.xmotion.y != lastMotionY_;
        lastMotionX_ = event.xmotion.x;
        lastMotionY_ = event.xmotion.y;
    }
    if (FrameWindow* window = FrameWindow::fromHandle(event.xany.window))
        window->handleEvent(event);
    return true;
}

bool Application::continueAfterMessages(bool quitReceived) { return !quitReceived; }

void Application::failRun()
{
    runFailed_ = true;
    postQuit(EXIT_FAILURE);
}

void Application::closeMainWindow()
{
    if (mainWindow)
        mainWindow->deliver(PostedMessage::Close);
    // A window whose close handler did not destroy it still goes.
    if (mainWindow)
        mainWindow->destroy();
    // The window's end posted a quit message of its own; it must not end the next loop.
    for (auto it = posted_.begin(); it != posted_.end(); ++it)
        if (it->message == PostedMessage::Quit) {
            posted_.erase(it);
            break;
        }
}

int Application::Run()
{
    bool idle = true;
    long idleCount = 0;
    for (;;) {
        while (idle && !messageWaiting()) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        bool quit = false;
        do {
            if (!pumpMessage()) {
                quit = true;
                break;
            }
            if (lastIdle_) {
                idle = true;
                idleCount = 0;
            }
        } while (messageWaiting());
        if (!continueAfterMessages(quit)) {
            closeMainWindow();
            const int code = ExitInstance();
            return runFailed_ ? EXIT_FAILURE : code;
        }
    }
}

int runApplication()
{
    Application* app = Application::current();
    if (!app)
        return -1;
    if (!app->InitInstance()) {
        if (app->mainWindow)
            app->mainWindow->destroy();
        return app->ExitInstance();
    }
    return app->Run();
}

}  // namespace platform
