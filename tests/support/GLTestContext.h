#pragma once
// A real OpenGL context for tests: a hidden window with a pixel format, a context current on
// it and the extensions loaded for that context.
#include "glext/Extensions.h"

#include <gtest/gtest.h>

class GLTestContext {
public:
    GLTestContext() = default;
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;
    ~GLTestContext() { close(); }

    // Opens the window and context; false (with nothing left open) when any step fails.
    bool open(int colorBits = 24, int depthBits = 24)
    {
        close();
        window = CreateWindowExA(0, windowClass(), "GLTest",
                                 WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 64, 64,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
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
        loadExtensions(dc);
        // The defaults the application sets on each new context.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return true;
    }

    void close()
    {
        if (context) {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
            context = nullptr;
        }
        if (dc) {
            ReleaseDC(window, dc);
            dc = nullptr;
        }
        if (window) {
            DestroyWindow(window);
            window = nullptr;
        }
    }

    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;

private:
    static const char* windowClass()
    {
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
};

// Fixture: every test runs with a fresh context current.
class GLContextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.open()) << "no OpenGL context"; }
    void TearDown() override { gl.close(); }

    GLTestContext gl;
};

// The first OpenGL error since the last call (GL_NO_ERROR when none), clearing the rest.
inline GLenum takeGLError()
{
    const GLenum first = glGetError();
    // Bounded: without a current context some drivers report an error forever.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
}
