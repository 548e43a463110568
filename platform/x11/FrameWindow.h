#pragma once
// A top-level X window object: one C++ object per window, its events delivered to virtual
// handlers. Keys arrive as the Windows virtual-key codes (auto-repeat as repeated presses
// without releases), so the code above this layer is the same on both platforms. A frame
// window deletes itself once its window is gone; when it is the application's main
// window, its destruction ends the message loop.
#include "platform/x11/Application.h"

union _XEvent;

namespace platform {

class FrameWindow {
public:
    FrameWindow();
    virtual ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    // Creates and maps the window; onCreate runs before this returns. An override-redirect
    // window (fullscreen) is placed by us, not by a window manager. False when there is no
    // display, the window could not be made or onCreate refused it.
    bool create(const char* title, int x, int y, int width, int height, bool overrideRedirect = false);
    // Destroys the window; the object is then deleted (postNcDestroy).
    bool destroy();
    unsigned long handle() const { return window_; }
    _XDisplay* display() const { return display_; }

    // The message loop's entry for X events of this window.
    void handleEvent(const _XEvent& event);
    // Posts a close request, as WM_CLOSE is posted on Windows.
    void postClose();
    // The message loop's entry for posted messages.
    void deliver(PostedMessage message);

    // Mouse-look: the pointer grabbed and confined to the window and the cursor hidden, or
    // both released.
    bool grabPointer(bool grab);
    // Moves the pointer to a point of the window.
    void warpPointer(int x, int y);
    int width() const { return width_; }
    int height() const { return height_; }
    // The window's origin on the screen, as last configured.
    int screenX() const { return x_; }
    int screenY() const { return y_; }

    // Maps the window and waits until it is shown; create does it after onCreate.
    void show();
    // Gives the window the keyboard focus (a window without a manager gets none by itself).
    void takeFocus();

    // The object of one of our windows, or null.
    static FrameWindow* fromHandle(unsigned long window);

protected:
    // Right after the window exists, before it is shown; false destroys it again.
    virtual bool onCreate();
    // The window manager's close button, or a posted close; the default destroys.
    virtual void onClose();
    virtual void onSize(int width, int height);
    virtual void onMove(int x, int y);
    // Keys as virtual-key codes; `repeat` marks an auto-repeated press, `alt` a held Alt.
    virtual void onKeyDown(unsigned key, bool repeat, bool alt);
    virtual void onKeyUp(unsigned key);
    // The text a key press types (Latin-1 bytes), for text entry; not sent for keys
    // that type nothing.
    virtual void onChar(const char* text);
    // Buttons 1 (left) to 3 (right), 4 and 5 the wheel; positions in window coordinates.
    virtual void onButton(unsigned button, bool pressed, int x, int y);
    virtual void onMouseMove(int x, int y);
    virtual void onFocus(bool gained);
    // Called after the window is gone; the default deletes the object.
    virtual void postNcDestroy();

private:
    void destroyed();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long invisibleCursor_ = 0;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool creating_ = false;
    bool shown_ = false;
    bool keyDown_[256] = {};
};

}  // namespace platform
