#pragma once
// The OpenGL layer of the application: it gives the main window a double-buffered OpenGL
// context (multisampled when asked and offered), loads the extensions of that context and
// creates the graphics device that all drawing state goes through.
#include <windows.h>

#include "app/FrameworkApp.h"
#include "platform/FrameWindow.h"

// A never-visible window whose only use is a temporary context, so that the extension
// loader can fetch wglChoosePixelFormatARB before the real window's format is set (a
// window's pixel format can be set only once).
class PixelFormatProbeWindow : public platform::FrameWindow {
public:
    PixelFormatProbeWindow();
    ~PixelFormatProbeWindow() override;
    // Sets a format chosen for `descriptor`, makes a context current and loads the
    // extensions with it, then drops the context again. False when a step failed (the
    // extension flags then keep what they had).
    bool probe(const PIXELFORMATDESCRIPTOR& descriptor);

protected:
    void postNcDestroy() override {}
};

class GLFrameworkApp : public FrameworkApp {
public:
    GLFrameworkApp();
    ~GLFrameworkApp() override;

    bool createGraphics(HWND window, int multisample, bool fullscreen, int refreshRate) override;
    bool destroyGraphics(HWND window) override;

    // The legacy descriptor for a request: double-buffered RGBA on a window, 32 colour bits
    // with alpha, else 24.
    static PIXELFORMATDESCRIPTOR legacyDescriptor(const PixelFormatRequest& request);
    // The wglChoosePixelFormatARB attribute pairs for a request, ended by a single 0; the
    // two multisample pairs only when `samples` is above 0.
    static int pixelFormatAttributes(const PixelFormatRequest& request, int samples, int* out, int capacity);

    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    int pixelFormat = 0;
};
