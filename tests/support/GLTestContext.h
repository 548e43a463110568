#pragma once
// A real OpenGL context for tests: a hidden window with a pixel format (a GLX visual on X11),
// a context current on it and the extensions loaded for that context.
#include "glext/Extensions.h"

#include <gtest/gtest.h>

class GLTestContext {
public:
    GLTestContext() = default;
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;
    ~GLTestContext() { close(); }

    // Opens the window and context; false (with nothing left open) when any step fails.
    bool open(int colorBits = 24, int depthBits = 24);
    void close();

#ifdef _WIN32
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;

private:
    static const char* windowClass();
#else
    // The display connection, a window with a GLX visual, and its context.
    struct _XDisplay* display = nullptr;
    unsigned long window = 0;
    unsigned long drawable = 0;
    struct __GLXcontextRec* context = nullptr;
#endif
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
