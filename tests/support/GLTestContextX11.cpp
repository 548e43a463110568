// gtest before glx.h, whose macros (None, Bool) clash with it; glx.h before the loader's
// header, whose names clash with glx.h.
#include <gtest/gtest.h>

#include <GL/glx.h>

#include "support/GLTestContext.h"

bool GLTestContext::open(int colorBits, int depthBits)
{
    // Reopening starts from nothing, so a second open() does not leak the first display
    // connection.
    close();
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The total depth becomes a minimum per channel: 24 asks for at least 8 bits each of red,
    // green and blue, 16 for at least 5.
    const int channel = colorBits >= 24 ? 8 : 5;
    const int attributes[] = {GLX_X_RENDERABLE,
                              True,
                              GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              channel,
                              GLX_GREEN_SIZE,
                              channel,
                              GLX_BLUE_SIZE,
                              channel,
                              GLX_DEPTH_SIZE,
                              depthBits,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    // A null or empty list gives no visual, so configs[0] is read only when there is an entry.
    XVisualInfo* visual = configs && count > 0 ? glXGetVisualFromFBConfig(display, configs[0]) : nullptr;
    if (!visual) {
        if (configs)
            XFree(configs);
        close();
        return false;
    }
    XSetWindowAttributes wa{};
    // The window takes its visual from the chosen config, which may differ from the root window's,
    // so it needs a colormap made for that visual.
    wa.colormap = XCreateColormap(display, DefaultRootWindow(display), visual->visual, AllocNone);
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 64, 64, 0, visual->depth, InputOutput,
                           visual->visual, CWColormap, &wa);
    XFree(visual);
    drawable = window;
    context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    // The list is freed only here because the context creation above still reads configs[0].
    XFree(configs);
    if (!window || !context || !glXMakeCurrent(display, drawable, context)) {
        close();
        return false;
    }
    loadExtensions(display, DefaultScreen(display));
    // The defaults the application sets on each new context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

void GLTestContext::close()
{
    // Window and context exist only on an open display, so without one there is nothing to
    // release; this also makes a repeated close() harmless.
    if (!display)
        return;
    if (context) {
        // The context is released first, as GLX puts off destroying one that is still current.
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, context);
        context = nullptr;
    }
    if (window) {
        XDestroyWindow(display, window);
        window = drawable = 0;
    }
    XCloseDisplay(display);
    display = nullptr;
}
