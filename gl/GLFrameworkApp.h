#pragma once
// The OpenGL layer of the application: it gives the main window a double-buffered OpenGL
// context (multisampled when asked and offered), loads the extensions of that context and
// creates the graphics device that all drawing state goes through. It also answers the
// driver-information console commands, reports pending OpenGL errors, presents frames,
// sizes the viewport, saves screenshots to the desktop and draws overlay text.
#ifdef _WIN32
#include <windows.h>
#endif

#include <GL/gl.h>

#include <string>

#include "app/FrameworkApp.h"
#include "glext/GLCalls.h"
#ifdef _WIN32
#include "platform/FrameWindow.h"
#endif

namespace platform {
class GLContext;
}

#ifdef _WIN32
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
#endif

class GLFrameworkApp : public FrameworkApp {
public:
    GLFrameworkApp();
    ~GLFrameworkApp() override;

    bool createGraphics(platform::NativeWindow window, int multisample, bool fullscreen, int refreshRate) override;
    bool destroyGraphics(platform::NativeWindow window) override;

    // The pending OpenGL errors by name, comma-separated; empty when none. Reading them
    // clears them.
    TextString graphicsErrors() override;
    // "extensions", "vendor", "renderer", "version" and "globjects"; "stats" (the previous
    // frame's OpenGL calls by class, the cache's hits and misses and the frame time) and
    // "stats on" / "stats off" (that line at the bottom of the picture); any other line goes
    // to the base.
    bool processCommand(const char* line, TextString& output) override;
    void swapBuffers() override;
    void setViewport(int width, int height) override;
    // The window's picture as the first free "ScreenShotNN.tga" on the desktop (on X11 in
    // $XDG_PICTURES_DIR, else ~/Pictures, else the working folder); fails silently.
    void takeScreenshot() override;
    // Glyphs of the font texture the caller has selected, a 16 x 16 grid of cells indexed
    // by character code. Positions and sizes are fractions of the client area from its
    // top-left corner; a line feed returns to x one line lower. Leaves both matrices set
    // to the overlay's and GL_PROJECTION as the matrix mode.
    void drawText(const char* text, float x, float y, float charWidth, float charHeight) override;
    bool load() override;
    bool unload() override;
    void beginFrame() override;
    // Nothing to draw: the window closes after the first frame.
    bool drawFrame() override;

    // The errors that `read` reports until it returns GL_NO_ERROR, joined by ",".
    static TextString errorText(GLenum(APIENTRY* read)());
    // The name of an OpenGL error code, or "Unknown error: 0x..." for any other code.
    static void appendErrorName(TextString& out, unsigned code);
    // The name of the first "ScreenShotNN.tga" (00 to 99) in `folder` that does not exist
    // yet; false when all hundred exist or the name does not fit into MAX_PATH.
    static bool freeScreenshotName(const char* folder, char* name, size_t size);

    // The statistics line: the calls counted in the previous frame.
    TextString statsText() const;
    // One line of text like drawText, but from client arrays in one draw call, so that the
    // statistics cost the frame they describe a dozen calls rather than eight per glyph.
    void drawTextLine(const char* text, float x, float y, float charWidth, float charHeight);
    // "globjects": the textures, ARB programs and buffer objects alive in the current
    // context among the names 1 to kCountedNames, by glIs*.
    static constexpr unsigned kCountedNames = 4096;
    void countObjects(TextString& output);

    GLCallCounts lastFrameCalls;
    float lastFrameTime = 0;
    bool showStats = false;

#ifdef _WIN32
    // The legacy descriptor for a request: double-buffered RGBA on a window, 32 colour bits
    // with alpha, else 24.
    static PIXELFORMATDESCRIPTOR legacyDescriptor(const PixelFormatRequest& request);
    // The wglChoosePixelFormatARB attribute pairs for a request, ended by a single 0; the
    // two multisample pairs only when `samples` is above 0.
    static int pixelFormatAttributes(const PixelFormatRequest& request, int samples, int* out, int capacity);

    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    int pixelFormat = 0;

    bool hasContext() const { return hglrc != nullptr; }
#else
    // The GLX context of the main window; null without graphics.
    platform::GLContext* glContext = nullptr;

    bool hasContext() const { return glContext != nullptr; }
    // The screenshot folder: $XDG_PICTURES_DIR, else ~/Pictures when it exists, else the
    // working folder (empty).
    static std::string picturesFolder();
#endif

protected:
    // Keeps the context's drawable the size of the client area.
    void resizeContext(int width, int height);
    // The state every new context starts with: byte-aligned uploads, clockwise front
    // faces, the R and Q texture-generation planes, and multisampling when asked.
    static void setContextDefaults(bool multisample);
    // The back buffer of `width` x `height` pixels as a TGA file, top row first.
    void saveScreenshot(const char* name, int width, int height);
};
