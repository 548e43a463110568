#pragma once
// An OpenGL context on X11 through GLX: a child window with a double-buffered visual that
// covers its parent's client area (the parent keeps the input, which passes up through
// the child), and a direct context current on it. It asks for the same colour, depth
// and stencil bits as the Windows pixel format, multisampled through GLX_ARB_multisample
// when asked and offered, and without multisampling when no such visual exists.
#include <X11/Xlib.h>

#include <GL/glx.h>

#include "platform/PixelFormat.h"

namespace platform {

class GLContext {
public:
    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // False when no visual fits even without multisampling, or no context could be made
    // current; then nothing is left behind.
    bool create(Display* display, Window parent, int width, int height, const PixelFormatRequest& request,
                int samples);
    void destroy();
    bool isCreated() const { return context_ != nullptr; }

    bool makeCurrent();
    void swapBuffers();
    // Follows the parent's new size.
    void resize(int width, int height);

    Display* display() const { return display_; }
    Window window() const { return window_; }
    GLXContext context() const { return context_; }
    // The multisample count of the chosen visual; 0 when it has no sample buffers.
    int samples() const { return samples_; }

    // The glXChooseFBConfig attribute pairs for a request, ended by None; the two
    // multisample pairs only when `samples` is above 0. The count of ints written, 0 when
    // `capacity` is too small.
    static int attributes(const PixelFormatRequest& request, int samples, int* out, int capacity);
    // Whether the GLX extension string of the screen names `name` (a whole word).
    static bool hasExtension(Display* display, int screen, const char* name);
    // An entry point by name through glXGetProcAddressARB.
    static void* procAddress(const char* name);

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    Colormap colormap_ = 0;
    GLXContext context_ = nullptr;
    int samples_ = 0;
};

}  // namespace platform
