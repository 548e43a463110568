// The OpenGL layer's own parts on X11: a GLX context in the main window, its errors, the
// swap, and where screenshots go.
#include <GL/glx.h>

#include "gl/GLFrameworkApp.h"

#include <sys/stat.h>

#include <cstdlib>

#include "glext/Extensions.h"
#include "glext/GLCalls.h"
#include "platform/x11/GLContext.h"
#include "renderer/GLGraphicsDevice.h"

namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size of an X window, 0 x 0 when it cannot be read.
void windowSize(Display* display, Window window, int& width, int& height)
{
    XWindowAttributes attributes{};
    width = height = 0;
    if (display && window && XGetWindowAttributes(display, window, &attributes)) {
        width = attributes.width;
        height = attributes.height;
    }
}

}  // namespace

bool GLFrameworkApp::createGraphics(platform::NativeWindow window, int multisample, bool, int)
{
    PixelFormatRequest request{};
    selectPixelFormat(request);
    Display* display = this->display();
    int width = 0, height = 0;
    windowSize(display, window, width, height);

    auto* context = new platform::GLContext();
    // Without a context nothing can be drawn: report it rather than run frames into nothing.
    if (!context->create(display, window, width, height, request, multisample)) {
        delete context;
        return false;
    }
    glContext = context;
    contextMadeCurrent();
    loadExtensions(display, DefaultScreen(display));
    setContextDefaults(GLX_ARB_multisample && multisample > 0);
    device = new GLGraphicsDevice(display, context->window(), context->context());
    return true;
}

bool GLFrameworkApp::destroyGraphics(platform::NativeWindow)
{
    if (device) {
        device->releaseAll();
        delete device;
        device = nullptr;
    }
    delete glContext;
    glContext = nullptr;
    return true;
}

TextString GLFrameworkApp::graphicsErrors()
{
    if (!glXGetCurrentContext())
        return TextString();
    return errorText(glGetError);
}

void GLFrameworkApp::swapBuffers()
{
    // The line shows the previous frame, so it is drawn before this frame's counts close.
    if (showStats && device && fontTexture != -1) {
        selectOverlayState();
        drawTextLine(statsText().text(), 0.02f, 0.95f, 0.014f, 0.03f);
    }
    if (glContext)
        glContext->swapBuffers();
    lastFrameCalls = glFrameCalls;
    lastFrameTime = frameTime;
    glFrameCalls = GLCallCounts();
}

// The context's window is a child covering the main window's client area.
void GLFrameworkApp::resizeContext(int width, int height)
{
    if (glContext)
        glContext->resize(width, height);
}

std::string GLFrameworkApp::picturesFolder()
{
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && pictures[0] == '/' && isFolder(pictures))
        return pictures;
    const char* home = std::getenv("HOME");
    if (home && home[0] && isFolder(std::string(home) + "/Pictures"))
        return std::string(home) + "/Pictures";
    return std::string();
}

void GLFrameworkApp::takeScreenshot()
{
    if (!glContext || !mainWindow)
        return;
    std::string folder = picturesFolder();
    if (folder.empty())
        folder = ".";
    char name[4096];
    if (!freeScreenshotName(folder.c_str(), name, sizeof(name)))
        return;
    int width = 0, height = 0;
    windowSize(glContext->display(), glContext->window(), width, height);
    saveScreenshot(name, width, height);
}
