/*
 * Builds a GLX rendering surface inside an existing X window and takes it down again. create picks
 * a framebuffer config, trying multisampling first, then makes a colormap, a child window and a
 * context in that order and makes the context current on the child. destroy undoes those steps in
 * reverse and also cleans up after a create that fails part way.
 */
#include "platform/x11/GLContext.h"

#include <X11/Xutil.h>

#include <cstring>

namespace platform {

namespace {

constexpr int kSampleBuffers = 100000;  // GLX_SAMPLE_BUFFERS_ARB
constexpr int kSamples = 100001;        // GLX_SAMPLES_ARB

// Whole-word search in a space-separated list: GLX_ARB_create_context is not found inside
// GLX_ARB_create_context_profile, because '_' follows it there. The entry check also stops an
// empty name, which strstr would match at the same spot without end.
bool wordIn(const char* list, const char* name)
{
    if (!list || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        const bool starts = p == list || p[-1] == ' ';
        const char next = p[length];
        if (starts && (next == ' ' || next == '\0'))
            return true;
    }
    return false;
}

// The first config the server ranks best for the attributes, with its visual; null when
// none fits.
GLXFBConfig chooseConfig(Display* display, int screen, const int* attributes)
{
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
    GLXFBConfig chosen = nullptr;
    // A config may have no X visual, and the child window needs one for its depth and colormap, so
    // such configs are passed over.
    for (int i = 0; configs && i < count && !chosen; ++i) {
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[i]);
        if (visual) {
            chosen = configs[i];
            XFree(visual);
        }
    }
    // This frees the array; the config handle copied out of it stays usable.
    if (configs)
        XFree(configs);
    return chosen;
}

}  // namespace

GLContext::~GLContext() { destroy(); }

int GLContext::attributes(const PixelFormatRequest& request, int samples, int* out, int capacity)
{
    const int pairs[][2] = {
        {GLX_X_RENDERABLE, True},
        {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT},
        {GLX_RENDER_TYPE, GLX_RGBA_BIT},
        {GLX_DOUBLEBUFFER, True},
        {GLX_RED_SIZE, request.redBits},
        {GLX_GREEN_SIZE, request.greenBits},
        {GLX_BLUE_SIZE, request.blueBits},
        {GLX_ALPHA_SIZE, request.alphaBits},
        {GLX_DEPTH_SIZE, request.depthBits},
        {GLX_STENCIL_SIZE, request.stencilBits},
        {kSampleBuffers, 1},
        {kSamples, samples},
    };
    static_assert(None == 0, "the chooser's list ends in None");
    // The multisample pairs stand last so that the count alone can leave them out. A new pair that
    // is not about multisampling must go before them, and both counts must grow.
    return writeAttributeList(pairs, samples > 0 ? 12 : 10, out, capacity);
}

bool GLContext::hasExtension(Display* display, int screen, const char* name)
{
    return wordIn(glXQueryExtensionsString(display, screen), name);
}

void* GLContext::procAddress(const char* name)
{
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool GLContext::create(Display* display, Window parent, int width, int height, const PixelFormatRequest& request,
                       int samples)
{
    destroy();
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    // Room for the longest list: 12 pairs and the closing None make 25 ints.
    int attributeList[32];
    GLXFBConfig config = nullptr;
    if (samples > 0 && hasExtension(display, screen, "GLX_ARB_multisample")) {
        attributes(request, samples, attributeList, 32);
        config = chooseConfig(display, screen, attributeList);
    }
    // Reached when multisampling was not asked for, is not offered or fits no config.
    if (!config) {
        attributes(request, 0, attributeList, 32);
        config = chooseConfig(display, screen, attributeList);
    }
    if (!config)
        return false;

    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (!visual)
        return false;
    // Nothing is owned before this point, so the returns above need no cleanup; destroy does
    // nothing until display_ is set.
    display_ = display;
    // The visual may differ from the parent's. The window then needs a colormap of its own and an
    // explicit border pixel, as inheriting the parent's would fail with BadMatch.
    colormap_ = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
    XSetWindowAttributes wa{};
    wa.colormap = colormap_;
    wa.border_pixel = 0;
    wa.background_pixmap = None;
    // No input selected: pointer and key events pass up to the parent.
    wa.event_mask = 0;
    // X refuses a window of zero width or height, so such a size becomes 1 until resize is called.
    window_ = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(width > 0 ? width : 1),
                            static_cast<unsigned>(height > 0 ? height : 1), 0, visual->depth, InputOutput,
                            visual->visual, CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &wa);
    XFree(visual);
    if (!window_) {
        destroy();
        return false;
    }
    XMapWindow(display, window_);

    context_ = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context_ || !makeCurrent()) {
        destroy();
        return false;
    }
    // The server may choose more samples than were asked for, so the real count is read back from
    // the config.
    int sampleBuffers = 0, sampleCount = 0;
    glXGetFBConfigAttrib(display, config, kSampleBuffers, &sampleBuffers);
    glXGetFBConfigAttrib(display, config, kSamples, &sampleCount);
    samples_ = sampleBuffers > 0 ? sampleCount : 0;
    return true;
}

void GLContext::destroy()
{
    if (!display_)
        return;
    if (context_) {
        // A context that is current would live on after glXDestroyContext, so it is released
        // first.
        if (glXGetCurrentContext() == context_)
            glXMakeCurrent(display_, None, nullptr);
        glXDestroyContext(display_, context_);
        context_ = nullptr;
    }
    if (window_) {
        XDestroyWindow(display_, window_);
        window_ = 0;
    }
    if (colormap_) {
        XFreeColormap(display_, colormap_);
        colormap_ = 0;
    }
    XFlush(display_);
    samples_ = 0;
    display_ = nullptr;
}

bool GLContext::makeCurrent() { return context_ && glXMakeCurrent(display_, window_, context_) == True; }

void GLContext::swapBuffers()
{
    if (context_)
        glXSwapBuffers(display_, window_);
}

void GLContext::resize(int width, int height)
{
    // A size of zero would be a BadValue error; the window keeps its old size instead.
    if (window_ && width > 0 && height > 0)
        XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

}  // namespace platform
