#include "gl/GLFrameworkApp.h"

#include "gl/Extensions.h"
#include "renderer/GLGraphicsDevice.h"

namespace {
constexpr DWORD kProbeStyle = WS_POPUP | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

constexpr GLenum kMultisample = 0x809D;  // GL_MULTISAMPLE_ARB
}  // namespace

PixelFormatProbeWindow::PixelFormatProbeWindow() { create("PFormat", kProbeStyle, RECT{0, 0, 10, 10}); }

// The base destructor destroys the window without coming back here.
PixelFormatProbeWindow::~PixelFormatProbeWindow() = default;

bool PixelFormatProbeWindow::probe(const PIXELFORMATDESCRIPTOR& descriptor)
{
    HDC dc = GetDC(handle());
    if (!dc)
        return false;
    bool ok = false;
    const int format = ChoosePixelFormat(dc, &descriptor);
    if (format != 0 && SetPixelFormat(dc, format, &descriptor)) {
        HGLRC context = wglCreateContext(dc);
        if (context) {
            if (wglMakeCurrent(dc, context)) {
                loadExtensions(dc);
                ok = true;
            }
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
    }
    ReleaseDC(handle(), dc);
    return ok;
}

GLFrameworkApp::GLFrameworkApp() = default;

GLFrameworkApp::~GLFrameworkApp() = default;

PIXELFORMATDESCRIPTOR GLFrameworkApp::legacyDescriptor(const PixelFormatRequest& request)
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = request.alphaBits != 0 ? 32 : 24;
    pfd.cDepthBits = static_cast<BYTE>(request.depthBits);
    pfd.cStencilBits = static_cast<BYTE>(request.stencilBits);
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

int GLFrameworkApp::pixelFormatAttributes(const PixelFormatRequest& request, int samples, int* out, int capacity)
{
    const int pairs[][2] = {
        {WGL_DRAW_TO_WINDOW_ARB, 1},
        {WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB},
        {WGL_DOUBLE_BUFFER_ARB, 1},
        {WGL_RED_BITS_ARB, request.redBits},
        {WGL_GREEN_BITS_ARB, request.greenBits},
        {WGL_BLUE_BITS_ARB, request.blueBits},
        {WGL_ALPHA_BITS_ARB, request.alphaBits},
        {WGL_DEPTH_BITS_ARB, request.depthBits},
        {WGL_STENCIL_BITS_ARB, request.stencilBits},
        {WGL_SAMPLE_BUFFERS_ARB, 1},
        {WGL_SAMPLES_ARB, samples},
    };
    const int used = samples > 0 ? 11 : 9;
    if (capacity < used * 2 + 1)
        return 0;
    int n = 0;
    for (int i = 0; i < used; ++i) {
        out[n++] = pairs[i][0];
        out[n++] = pairs[i][1];
    }
    out[n++] = 0;
    return n;
}

bool GLFrameworkApp::createGraphics(HWND window, int multisample, bool, int)
{
    PixelFormatRequest request{};
    selectPixelFormat(request);
    const PIXELFORMATDESCRIPTOR pfd = legacyDescriptor(request);

    {
        PixelFormatProbeWindow probeWindow;
        probeWindow.probe(pfd);
    }

    hdc = GetDC(window);
    if (!hdc)
        return false;

    const bool useMultisample = WGL_ARB_multisample && multisample > 0;
    int attributes[32];
    pixelFormatAttributes(request, useMultisample ? multisample : 0, attributes, 32);
    const float noFloatAttributes[] = {0};
    UINT formatCount = 0;
    pixelFormat = 0;
    if (!WGL_ARB_pixel_format || !wglChoosePixelFormatARB ||
        !wglChoosePixelFormatARB(hdc, attributes, noFloatAttributes, 1, &pixelFormat, &formatCount) ||
        formatCount == 0)
        pixelFormat = ChoosePixelFormat(hdc, &pfd);

    // Without a format or a current context nothing can be drawn: report it rather than
    // let the program run frames into nothing.
    if (pixelFormat == 0 || !SetPixelFormat(hdc, pixelFormat, &pfd)) {
        ReleaseDC(window, hdc);
        hdc = nullptr;
        return false;
    }
    hglrc = wglCreateContext(hdc);
    if (!hglrc || !wglMakeCurrent(hdc, hglrc)) {
        if (hglrc)
            wglDeleteContext(hglrc);
        hglrc = nullptr;
        ReleaseDC(window, hdc);
        hdc = nullptr;
        return false;
    }

    loadExtensions(hdc);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    const GLfloat rPlane[] = {0, 0, 1, 0};
    const GLfloat qPlane[] = {0, 0, 0, 1};
    glTexGenfv(GL_R, GL_OBJECT_PLANE, rPlane);
    glTexGenfv(GL_R, GL_EYE_PLANE, rPlane);
    glTexGenfv(GL_Q, GL_OBJECT_PLANE, qPlane);
    glTexGenfv(GL_Q, GL_EYE_PLANE, qPlane);
    if (useMultisample)
        glEnable(kMultisample);

    device = new GLGraphicsDevice(hdc, hglrc);
    return true;
}

bool GLFrameworkApp::destroyGraphics(HWND window)
{
    if (device) {
        device->releaseAll();
        delete device;
        device = nullptr;
    }
    wglMakeCurrent(nullptr, nullptr);
    if (hglrc) {
        wglDeleteContext(hglrc);
        hglrc = nullptr;
    }
    if (hdc) {
        ReleaseDC(window, hdc);
        hdc = nullptr;
    }
    return true;
}
