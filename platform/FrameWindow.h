#pragma once
// A top-level window object: one C++ object per window, its messages delivered to the
// virtual windowProc. A frame window deletes itself once its window is gone; when it is
// the application's main window, its destruction ends the message loop.
#include <windows.h>

namespace platform {

class FrameWindow {
public:
    FrameWindow();
    virtual ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // Creates the window with the default frame class. preCreateWindow may adjust the
    // parameters first. Returns false when the window could not be created.
    bool create(const char* title, DWORD style, const RECT& rect, HWND parent = nullptr, HMENU menu = nullptr,
                DWORD exStyle = 0);
    bool destroy();
    HWND handle() const { return hwnd_; }
    // Posts WM_CLOSE to the window.
    void postClose();

    // Called before dispatching each message of the thread; true consumes it.
    virtual bool preTranslateMessage(MSG& msg);

    // The name of the default frame window class (registered on first use).
    static const char* frameClassName();

protected:
    // Adjusts creation parameters; the default adds the sunken client edge.
    virtual bool preCreateWindow(CREATESTRUCTA& cs);
    // Handles one message; the default passes it to defaultProc.
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the last message of the window; the default deletes the object.
    virtual void postNcDestroy();

private:
    static LRESULT CALLBACK dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    bool creating_ = false;  // a window that dies inside create() must not delete us
};

}  // namespace platform
