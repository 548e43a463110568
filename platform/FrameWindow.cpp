#include "platform/FrameWindow.h"

#include "platform/Application.h"

namespace platform {

namespace {
constexpr char kFrameClass[] = "LdFrameWindow";
}

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow()
{
    // Deleting a window object whose window still exists destroys the window first; the
    // object is then past postNcDestroy's reach.
    if (hwnd_) {
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        HWND hwnd = hwnd_;
        hwnd_ = nullptr;
        Application* app = Application::current();
        if (app && app->mainWindow == this)
            app->mainWindow = nullptr;
        DestroyWindow(hwnd);
    }
}

const char* FrameWindow::frameClassName()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &FrameWindow::dispatch;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kFrameClass;
        registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return kFrameClass;
}

bool FrameWindow::create(const char* title, DWORD style, const RECT& rect, HWND parent, HMENU menu, DWORD exStyle)
{
    CREATESTRUCTA cs{};
    cs.lpCreateParams = this;
    cs.hInstance = GetModuleHandleA(nullptr);
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = rect.bottom - rect.top;
    cs.cx = rect.right - rect.left;
    cs.y = rect.top;
    cs.x = rect.left;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = frameClassName();
    cs.dwExStyle = exStyle;
    if (!preCreateWindow(cs))
        return false;
    creating_ = true;
    HWND hwnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, this);
    creating_ = false;
    return hwnd != nullptr;
}

void FrameWindow::postClose()
{
    if (hwnd_)
        PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

bool FrameWindow::destroy() { return hwnd_ && DestroyWindow(hwnd_); }

bool FrameWindow::preTranslateMessage(MSG&) { return false; }

bool FrameWindow::preCreateWindow(CREATESTRUCTA& cs)
{
    if (!(cs.style & WS_CHILD))
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return true;
}

LRESULT FrameWindow::windowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultProc(message, wParam, lParam);
}

LRESULT FrameWindow::defaultProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void FrameWindow::postNcDestroy() { delete this; }

LRESULT CALLBACK FrameWindow::dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* self = static_cast<FrameWindow*>(cs->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message != WM_NCDESTROY)
        return self->windowProc(message, wParam, lParam);

    LRESULT result = self->windowProc(message, wParam, lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    Application* app = Application::current();
    if (app && app->mainWindow == self) {
        app->mainWindow = nullptr;
        PostQuitMessage(0);
    }
    if (!self->creating_)
        self->postNcDestroy();
    return result;
}

}  // namespace platform
