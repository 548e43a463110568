/*
 * Builds the Win32 side of the test context as a chain in which each step needs the one before:
 * window, device context, pixel format, WGL context. A step that fails once the window exists goes
 * through close(), which checks each handle by itself and so also releases a half-built chain.
 */
#include "support/GLTestContext.h"

bool GLTestContext::open(int colorBits, int depthBits)
{
    close();
    window = CreateWindowExA(0, windowClass(), "GLTest", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 64,
                             64, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return false;
    dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = static_cast<BYTE>(colorBits);
    pfd.cDepthBits = static_cast<BYTE>(depthBits);
    const int format = dc ? ChoosePixelFormat(dc, &pfd) : 0;
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) {
        close();
        return false;
    }
    context = wglCreateContext(dc);
    if (!context || !wglMakeCurrent(dc, context)) {
        close();
        return false;
    }
    // Has to follow wglMakeCurrent, since WGL looks up extension functions for the current
    // context.
    loadExtensions(dc);
    // The defaults the application sets on each new context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

void GLTestContext::close()
{
    if (context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        context = nullptr;
    }
    // The device context goes back before the window is destroyed, because ReleaseDC needs the
    // window it came from.
    if (dc) {
        ReleaseDC(window, dc);
        dc = nullptr;
    }
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
}

const char* GLTestContext::windowClass()
{
    // The static initializer runs once per process, so later opens reuse the name without
    // registering the class again.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LdGLTestWindow";
        RegisterClassA(&wc);
        return wc.lpszClassName;
    }();
    return name;
}
