#include "platform/x11/FrameWindow.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <vector>

#include "platform/x11/KeySyms.h"

namespace platform {

namespace {

std::vector<FrameWindow*>& windows()
{
    static std::vector<FrameWindow*> list;
    return list;
}

void forgetWindow(FrameWindow* w)
{
    auto& list = windows();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == w) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

constexpr long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | StructureNotifyMask | FocusChangeMask | ExposureMask;

// The keysym a key stands for: its first level, so that Shift and Caps Lock do not change
// the key, except on the keypad, whose digits are its second level under Num Lock.
KeySym keySymOf(XKeyEvent& key)
{
    const KeySym base = XLookupKeysym(&key, 0);
    if (key.state & Mod2Mask) {
        const KeySym shifted = XLookupKeysym(&key, 1);
        if (IsKeypadKey(shifted))
            return shifted;
    }
    return base;
}

}  // namespace

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow()
{
    // Deleting an object whose window still exists destroys the window, without coming
    // back to postNcDestroy.
    if (window_) {
        creating_ = true;
        destroy();
    }
}

FrameWindow* FrameWindow::fromHandle(Window window)
{
    for (FrameWindow* w : windows())
        if (w->window_ == window)
            return w;
    return nullptr;
}

bool FrameWindow::create(const char* title, int x, int y, int width, int height, bool overrideRedirect)
{
    Application* app = Application::current();
    display_ = app ? app->display() : nullptr;
    if (!display_ || width <= 0 || height <= 0)
        return false;
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, screen);
    attributes.event_mask = kEventMask;
    attributes.override_redirect = overrideRedirect ? True : False;
    window_ = XCreateWindow(display_, RootWindow(display_, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    if (!window_)
        return false;
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    windows().push_back(this);

    XStoreName(display_, window_, title);
    XChangeProperty(display_, window_, atom(display_, "_NET_WM_NAME"), atom(display_, "UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title),
                    static_cast<int>(std::strlen(title)));
    Atom deleteWindow = atom(display_, "WM_DELETE_WINDOW");
    XSetWMProtocols(display_, window_, &deleteWindow, 1);
    // Ask a window manager to keep the requested place.
    XSizeHints hints{};
    hints.flags = PPosition | PSize | USPosition;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display_, window_, &hints);

    // A window that dies inside create() must not delete the object.
    creating_ = true;
    const bool ok = onCreate();
    if (!ok || !window_) {
        if (window_)
            destroy();
        creating_ = false;
        return false;
    }
    creating_ = false;
    show();
    return true;
}

void FrameWindow::show()
{
    if (!window_ || shown_)
        return;
    shown_ = true;
    XMapRaised(display_, window_);
    // Wait for the map, so that focus, grabs and drawing work from the first frame; the
    // other events stay queued.
    XEvent event;
    const Window self = window_;
    XIfEvent(
        display_, &event,
        [](Display*, XEvent* e, XPointer arg) -> Bool {
            return e->type == MapNotify && e->xmap.window == *reinterpret_cast<Window*>(arg);
        },
        reinterpret_cast<XPointer>(const_cast<Window*>(&self)));
}

void FrameWindow::takeFocus()
{
    if (!window_ || !shown_)
        return;
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XFlush(display_);
}

bool FrameWindow::destroy()
{
    if (!window_)
        return false;
    if (invisibleCursor_) {
        XUngrabPointer(display_, CurrentTime);
        XFreeCursor(display_, invisibleCursor_);
        invisibleCursor_ = 0;
    }
    XDestroyWindow(display_, window_);
    XFlush(display_);
    destroyed();
    return true;
}

// What WM_NCDESTROY does on Windows: the object lets go of the window, a main window ends
// the message loop, and the object goes unless it is being made or deleted right now.
void FrameWindow::destroyed()
{
    forgetWindow(this);
    window_ = 0;
    shown_ = false;
    Application* app = Application::current();
    if (app) {
        app->forget(this);
        if (app->mainWindow == this) {
            app->mainWindow = nullptr;
            app->postQuit(0);
        }
    }
    if (!creating_)
        postNcDestroy();
}

void FrameWindow::postClose()
{
    if (Application* app = Application::current())
        app->post(this, PostedMessage::Close);
}

void FrameWindow::deliver(PostedMessage message)
{
    if (message == PostedMessage::Close && window_)
        onClose();
}

bool FrameWindow::grabPointer(bool grab)
{
    if (!window_)
        return false;
    if (!grab) {
        XUngrabPointer(display_, CurrentTime);
        XUndefineCursor(display_, window_);
        XFlush(display_);
        return true;
    }
    if (!invisibleCursor_) {
        static const char empty[8] = {};
        Pixmap blank = XCreateBitmapFromData(display_, window_, empty, 8, 8);
        XColor black{};
        invisibleCursor_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
        XFreePixmap(display_, blank);
    }
    XDefineCursor(display_, window_, invisibleCursor_);
    const int result =
        XGrabPointer(display_, window_, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, window_, invisibleCursor_, CurrentTime);
    XFlush(display_);
    return result == GrabSuccess;
}

void FrameWindow::warpPointer(int x, int y)
{
    if (!window_)
        return;
    XWarpPointer(display_, None, window_, 0, 0, 0, 0, x, y);
    XFlush(display_);
}

void FrameWindow::handleEvent(const XEvent& e)
{
    XEvent event = e;
    switch (event.type) {
    case KeyPress: {
        const unsigned keycode = event.xkey.keycode & 255;
        const bool repeat = keyDown_[keycode];
        keyDown_[keycode] = true;
        const int key = virtualKeyFromKeysym(keySymOf(event.xkey));
        if (key != 0)
            onKeyDown(static_cast<unsigned>(key), repeat, (event.xkey.state & Mod1Mask) != 0);
        // The object may be gone after a key that closed the window.
        if (fromHandle(e.xany.window) != this)
            return;
        char text[16];
        KeySym sym;
        const int n = XLookupString(&event.xkey, text, sizeof(text) - 1, &sym, nullptr);
        if (n > 0 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F) {
            text[n] = 0;
            onChar(text);
        }
        break;
    }
    case KeyRelease: {
        keyDown_[event.xkey.keycode & 255] = false;
        const int key = virtualKeyFromKeysym(keySymOf(event.xkey));
        if (key != 0)
            onKeyUp(static_cast<unsigned>(key));
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        onButton(event.xbutton.button, event.type == ButtonPress, event.xbutton.x, event.xbutton.y);
        break;
    case MotionNotify:
        onMouseMove(event.xmotion.x, event.xmotion.y);
        break;
    case ConfigureNotify:
        if (event.xconfigure.window != window_)
            break;
        if (event.xconfigure.x != x_ || event.xconfigure.y != y_) {
            x_ = event.xconfigure.x;
            y_ = event.xconfigure.y;
            onMove(x_, y_);
        }
        if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
            width_ = event.xconfigure.width;
            height_ = event.xconfigure.height;
            onSize(width_, height_);
        }
        break;
    case FocusIn:
    case FocusOut:
        onFocus(event.type == FocusIn);
        break;
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == atom(display_, "WM_DELETE_WINDOW"))
            onClose();
        break;
    default:
        break;
    }
}

bool FrameWindow::onCreate() { return true; }
void FrameWindow::onClose() { destroy(); }
void FrameWindow::onSize(int, int) {}
void FrameWindow::onMove(int, int) {}
void FrameWindow::onKeyDown(unsigned, bool, bool) {}
void FrameWindow::onKeyUp(unsigned) {}
void FrameWindow::onChar(const char*) {}
void FrameWindow::onButton(unsigned, bool, int, int) {}
void FrameWindow::onMouseMove(int, int) {}
void FrameWindow::onFocus(bool) {}
void FrameWindow::postNcDestroy() { delete this; }

}  // namespace platform
