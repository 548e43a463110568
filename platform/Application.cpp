#include "platform/Application.h"

#include "platform/FrameWindow.h"

#include <cstdlib>

namespace platform {

namespace {
Application* theApplication = nullptr;
constexpr UINT kSysTimer = 0x0118;  // the caret-blink timer message
}  // namespace

Application::Application() : instance_(GetModuleHandleA(nullptr)) { theApplication = this; }

Application::~Application()
{
    if (theApplication == this)
        theApplication = nullptr;
}

Application* Application::current() { return theApplication; }

bool Application::InitInstance() { return true; }

bool Application::OnIdle(long) { return false; }

int Application::ExitInstance() { return static_cast<int>(current_.wParam); }

bool Application::messageWaiting()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

int Application::fetchMessage(MSG& msg) { return GetMessageA(&msg, nullptr, 0, 0); }

bool Application::pumpMessage()
{
    const int got = fetchMessage(current_);
    if (got < 0) {
        char text[96];
        wsprintfA(text, "GetMessage failed (error %lu)\n", GetLastError());
        OutputDebugStringA(text);
        current_ = MSG{};
        return ++messageErrors_ < kMaxMessageErrors;
    }
    messageErrors_ = 0;
    if (got == 0)
        return false;
    if (!mainWindow || !mainWindow->preTranslateMessage(current_)) {
        TranslateMessage(&current_);
        DispatchMessageA(&current_);
    }
    return true;
}

bool Application::isIdleMessage(const MSG& msg)
{
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.message == lastMouseMessage_ && msg.pt.x == lastMousePoint_.x && msg.pt.y == lastMousePoint_.y)
            return false;
        lastMousePoint_ = msg.pt;
        lastMouseMessage_ = msg.message;
        return true;
    }
    return msg.message != WM_PAINT && msg.message != kSysTimer;
}

bool Application::continueAfterMessages(bool quitReceived) { return !quitReceived; }

void Application::failRun()
{
    runFailed_ = true;
    PostQuitMessage(EXIT_FAILURE);
}

void Application::closeMainWindow()
{
    if (mainWindow && IsWindow(mainWindow->handle()))
        SendMessageA(mainWindow->handle(), WM_CLOSE, 0, 0);
    // A window whose close handler did not destroy it still goes.
    if (mainWindow)
        mainWindow->destroy();
    // The window's end posted a quit message of its own; it must not end the next loop.
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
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
            if (isIdleMessage(current_)) {
                idle = true;
                idleCount = 0;
            }
        } while (messageWaiting());
        if (!continueAfterMessages(quit)) {
            closeMainWindow();
            const int code = ExitInstance();
            return messageQueueFailed() || runFailed_ ? EXIT_FAILURE : code;
        }
    }
}

int runApplication(HINSTANCE instance)
{
    Application* app = Application::current();
    if (!app)
        return -1;
    app->setInstance(instance);
    if (!app->InitInstance()) {
        if (app->mainWindow)
            app->mainWindow->destroy();
        return app->ExitInstance();
    }
    return app->Run();
}

}  // namespace platform
