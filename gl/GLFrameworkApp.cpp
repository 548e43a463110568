/*
 * Brings up and tears down the OpenGL context of a window and gives the application its console
 * commands, error text, text overlay and screenshots. On Windows createGraphics first loads the
 * WGL extensions through a throwaway window, then uses them to choose the real pixel format, makes
 * the context, sets its defaults and creates the device; destroyGraphics takes these down again,
 * device first. Drawing code adds to the shared glFrameCalls during a frame, and swapBuffers moves
 * the totals to lastFrameCalls and clears them. The stats command and the overlay both read that
 * finished copy through statsText.
 */
#include "gl/GLFrameworkApp.h"

#include "glext/GLCalls.h"

#ifdef _WIN32
#include <shlobj.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "glext/Extensions.h"
#include "image/ImageData.h"
#include "platform/Process.h"
#include "renderer/GLGraphicsDevice.h"
#include "text/TokenReader.h"

namespace {
#ifdef _WIN32
// Windows asks for both clip styles on a window that OpenGL draws into. WS_VISIBLE is absent and
// WS_DISABLED keeps input away, since the window serves only to carry a context.
constexpr DWORD kProbeStyle = WS_POPUP | WS_DISABLED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
#endif

// A context in a bad state (or lost) may report an error on every read; the overlay must
// not hang the frame on it. Each error flag is reported once, so this is far above what a
// working driver ever holds.
constexpr int kMaxErrorsPerRead = 32;

// glGetString gives null when no context is current; the empty string lets callers hand the result
// straight to a TextString.
const char* driverString(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

#ifdef _WIN32
PixelFormatProbeWindow::PixelFormatProbeWindow() { create("PFormat", kProbeStyle, RECT{0, 0, 10, 10}); }

// The base destructor destroys the window without coming back here.
PixelFormatProbeWindow::~PixelFormatProbeWindow() = default;

// The WGL extension functions can be looked up only while some context is current, and a window's
// pixel format can be set only once. So this window takes the plain format and the real one stays
// free for a better choice. True means a context was current and loadExtensions ran.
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
            contextMadeCurrent();
            if (wglMakeCurrent(dc, context)) {
                loadExtensions(dc);
                ok = true;
            }
            // Runs even if making the context current failed. It leaves the thread without a
            // context, so the context can be deleted and then its device context released.
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(context);
        }
    }
    ReleaseDC(handle(), dc);
    return ok;
}

#endif

GLFrameworkApp::GLFrameworkApp() = default;

GLFrameworkApp::~GLFrameworkApp() = default;

// The platform's own parts (context, errors of the current context, swap and the
// screenshot's folder and size) are here for Windows and in GLFrameworkAppX11.cpp for X11.
#ifdef _WIN32
PIXELFORMATDESCRIPTOR GLFrameworkApp::legacyDescriptor(const PixelFormatRequest& request)
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    // This descriptor takes only a total for the colour: 32 bits with any alpha, else 24. The
    // request's separate red, green and blue sizes count only in pixelFormatAttributes.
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
    // The two multisample pairs stand last so that a count of 9 leaves them out. With them the
    // list is 22 values and the closing zero WGL expects, which fits the 32 that createGraphics
    // provides.
    return platform::writeAttributeList(pairs, samples > 0 ? 11 : 9, out, capacity);
}

bool GLFrameworkApp::createGraphics(HWND window, int multisample, bool, int)
{
    PixelFormatRequest request{};
    selectPixelFormat(request);
    const PIXELFORMATDESCRIPTOR pfd = legacyDescriptor(request);

    {
        // The block destroys the probe window before the real one is touched. Its result is not
        // checked, because the choice below can fall back to ChoosePixelFormat.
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
    // Zero is never a valid format, so it marks failure for the test further down.
    // wglChoosePixelFormatARB can succeed and still find no match, which is why formatCount is
    // tested as well as the return value.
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
    contextMadeCurrent();
    // Each failure from here back releases what was already made and clears the members, so
    // destroyGraphics finds nothing left to release a second time.
    if (!hglrc || !wglMakeCurrent(hdc, hglrc)) {
        if (hglrc)
            wglDeleteContext(hglrc);
        hglrc = nullptr;
        ReleaseDC(window, hdc);
        hdc = nullptr;
        return false;
    }

    // Loaded again for the real context: WGL function addresses may differ between contexts with
    // different pixel formats.
    loadExtensions(hdc);

    setContextDefaults(useMultisample);
    device = new GLGraphicsDevice(hdc, hglrc);
    return true;
}

bool GLFrameworkApp::destroyGraphics(HWND window)
{
    // The device goes first, while the context is still current, because OpenGL deletes objects
    // only in the current context. Clearing each member makes a second call harmless.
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

#endif

#ifdef _WIN32
// The context draws into the window itself.
void GLFrameworkApp::resizeContext(int, int) {}
#endif

void GLFrameworkApp::setContextDefaults(bool multisample)
{
    // Rows of pixels are uploaded without padding. Under the default of 4, a row of 3 RGB pixels,
    // 9 bytes, would be read as 12 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CW);
    // OpenGL starts the R and Q planes at zero, unlike S and T. With these, object linear
    // generation gives r = z and q = w. Eye planes are transformed by the modelview matrix of the
    // moment, which is still the identity in a new context.
    const GLfloat rPlane[] = {0, 0, 1, 0};
    const GLfloat qPlane[] = {0, 0, 0, 1};
    glTexGenfv(GL_R, GL_OBJECT_PLANE, rPlane);
    glTexGenfv(GL_R, GL_EYE_PLANE, rPlane);
    glTexGenfv(GL_Q, GL_OBJECT_PLANE, qPlane);
    glTexGenfv(GL_Q, GL_EYE_PLANE, qPlane);
    if (multisample)
        glEnable(GL_MULTISAMPLE_ARB);
}

void GLFrameworkApp::appendErrorName(TextString& out, unsigned code)
{
    static const char* const names[] = {"GL_INVALID_ENUM",   "GL_INVALID_VALUE",   "GL_INVALID_OPERATION",
                                        "GL_STACK_OVERFLOW", "GL_STACK_UNDERFLOW", "GL_OUT_OF_MEMORY"};
    // The six codes are consecutive from 0x0500, in the order of the table: 0x0502 gives index 2,
    // GL_INVALID_OPERATION. A code outside them, such as 0x0506, is written as a number.
    if (code >= GL_INVALID_ENUM && code <= GL_OUT_OF_MEMORY)
        out.append(names[code - GL_INVALID_ENUM]);
    else
        out.appendFormat("Unknown error: 0x%X", code);
}

#ifdef _WIN32
TextString GLFrameworkApp::graphicsErrors()
{
    // glGetError means nothing without a current context, so that case reads as no errors.
    if (!wglGetCurrentContext())
        return TextString();
    return errorText(glGetError);
}

#endif

// Reading clears the flags, so errors returned here are not seen by a later call. Two pending
// errors give "GL_INVALID_ENUM,GL_INVALID_VALUE"; none gives an empty text.
TextString GLFrameworkApp::errorText(GLenum(APIENTRY* read)())
{
    TextString errors;
    for (int i = 0; i < kMaxErrorsPerRead; ++i) {
        const GLenum code = read();
        if (code == GL_NO_ERROR)
            break;
        if (i > 0)
            errors.append(",");
        appendErrorName(errors, code);
    }
    return errors;
}

// The first word, in any case, picks the command. True means the line was recognised, even if its
// option was wrong; other lines go unchanged to the base class.
bool GLFrameworkApp::processCommand(const char* line, TextString& output)
{
    if (!line)
        return false;
    TokenReader reader;
    reader.setText(line);
    char word[TokenReader::kBufferSize] = "";
    if (reader.next(word, isAlphabetical)) {
        if (equalsIgnoringCase(word, "stats")) {
            char option[TokenReader::kBufferSize] = "";
            if (!reader.next(option, isAlphabetical)) {
                output.assign(statsText().text());
            } else if (equalsIgnoringCase(option, "on") || equalsIgnoringCase(option, "off")) {
                showStats = equalsIgnoringCase(option, "on");
                output.assign(showStats ? "Statistics shown" : "Statistics hidden");
            } else {
                output.assign("Usage: stats [on|off]");
            }
            return true;
        }
        if (equalsIgnoringCase(word, "extensions")) {
            output.assign(driverString(GL_EXTENSIONS));
            // The driver returns the names in one string separated by blanks; line breaks make it
            // a readable list.
            output.replace(" ", "\r\n");
            return true;
        }
        if (equalsIgnoringCase(word, "globjects")) {
            countObjects(output);
            return true;
        }
        const struct {
            const char* command;
            GLenum name;
        } strings[] = {{"vendor", GL_VENDOR}, {"renderer", GL_RENDERER}, {"version", GL_VERSION}};
        for (const auto& s : strings) {
            if (equalsIgnoringCase(word, s.command)) {
                output.assign(driverString(s.name));
                return true;
            }
        }
    }
    return FrameworkApp::processCommand(line, output);
}

// Describes the last finished frame, not the one being drawn. The time is kept in seconds, so
// 0.0167 is shown as 16.70 ms.
TextString GLFrameworkApp::statsText() const
{
    const GLCallCounts& c = lastFrameCalls;
    char text[160];
    std::snprintf(text, sizeof text,
                  "%u calls: %u state, %u binds, %u parameters, %u draws; cache %u hits, %u misses; %.2f ms",
                  c.calls(), c.state, c.binds, c.parameters, c.draws, c.cacheHits, c.cacheMisses,
                  double(lastFrameTime) * 1000.0);
    return TextString(text);
}

void GLFrameworkApp::countObjects(TextString& output)
{
    if (!hasContext()) {
        output.assign("No graphics");
        return;
    }
    // Names are handed out from 1 up and reused, so the live objects of this context lie
    // among the first names; the device and the demo create a few dozen.
    int textures = 0, programs = 0, buffers = 0;
    // Objects with names above kCountedNames are not counted. A name that was generated but never
    // bound is not yet an object and does not count either.
    for (GLuint name = 1; name <= kCountedNames; ++name) {
        textures += glIsTexture(name) ? 1 : 0;
        // The entry point is null when the driver lacks the extension; the count then stays 0.
        if (glIsProgramARB)
            programs += glIsProgramARB(name) ? 1 : 0;
        if (glIsBufferARB)
            buffers += glIsBufferARB(name) ? 1 : 0;
    }
    output.assign("");
    output.appendFormat("textures %d, programs %d, buffers %d", textures, programs, buffers);
}

#ifdef _WIN32
void GLFrameworkApp::swapBuffers()
{
    // The line shows the previous frame, so it is drawn before this frame's counts close.
    if (showStats && device && fontTexture != -1) {
        // drawTextLine sets matrices and arrays but no texture or blending, so the overlay state
        // must be selected first.
        selectOverlayState();
        drawTextLine(statsText().text(), 0.02f, 0.95f, 0.014f, 0.03f);
    }
    if (hdc)
        SwapBuffers(hdc);
    // The overlay's own calls were added to glFrameCalls above, so they are part of the totals
    // shown next frame. Clearing comes last, so the next frame starts from zero.
    lastFrameCalls = glFrameCalls;
    lastFrameTime = frameTime;
    glFrameCalls = GLCallCounts();
}

#endif

void GLFrameworkApp::setViewport(int width, int height)
{
    if (!hasContext())
        return;
    resizeContext(width, height);
    glViewport(0, 0, width, height);
}

bool GLFrameworkApp::freeScreenshotName(const char* folder, char* name, size_t size)
{
    const int n = std::snprintf(name, size, "%s%cScreenShot00.tga", folder, platform::kPathSeparator);
    // snprintf returns the length it needed, so a value of size or more means the name was cut
    // off.
    if (n < 0 || static_cast<size_t>(n) >= size)
        return false;
    char* digits = name + n - 6;  // the "00" before ".tga"
    // Tries 00 to 99 in order, writing the digits in place: 7 becomes "07", 42 becomes "42". When
    // all hundred exist the result is false and no picture is taken.
    for (int i = 0; i < 100; ++i) {
        digits[0] = static_cast<char>('0' + i / 10);
        digits[1] = static_cast<char>('0' + i % 10);
        FILE* f = std::fopen(name, "rb");
        if (!f)
            return true;
        std::fclose(f);
    }
    return false;
}

#ifdef _WIN32
void GLFrameworkApp::takeScreenshot()
{
    if (!hglrc || !mainWindow)
        return;
    char folder[MAX_PATH];
    if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_DESKTOPDIRECTORY, FALSE))
        return;
    char name[MAX_PATH];
    if (!freeScreenshotName(folder, name, sizeof(name)))
        return;

    RECT client;
    if (!GetClientRect(mainWindow->handle(), &client))
        return;
    saveScreenshot(name, client.right - client.left, client.bottom - client.top);
}
#endif

void GLFrameworkApp::saveScreenshot(const char* name, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Worked out in size_t so that large windows do not overflow an int. At 1024 by 768 a row is
    // 3072 bytes and the picture 2359296.
    const size_t row = static_cast<size_t>(width) * 3;
    const size_t bytes = row * static_cast<size_t>(height);
    auto* read = static_cast<uint8_t*>(std::malloc(bytes));
    auto* flipped = static_cast<uint8_t*>(std::malloc(bytes));
    // free accepts null, so both are freed whichever allocation failed.
    if (!read || !flipped) {
        std::free(read);
        std::free(flipped);
        return;
    }

    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // The buffer has no room for row padding. At a width of 767 a row is 2301 bytes, and an
    // alignment of 4 would make OpenGL write 2304 for it, past the end. The old value is put back
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, read);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);

    // OpenGL reads bottom row first; the file wants the window's top row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped + row * static_cast<size_t>(y), read + row * static_cast<size_t>(height - 1 - y), row);
    std::free(read);

    ImageData image;
    image.attachPixels(flipped, width, height, PixelFormat::Rgb8, true, false);
    image.save(name, true);
}

// Positions and sizes are fractions of the viewport, from the top left corner with y downwards.
// The modelview and projection matrices are overwritten, not saved, so scene code must load its
// own again, as LightingDemoApp::drawFrame does. The font texture must already be selected.
void GLFrameworkApp::drawText(const char* text, float x, float y, float charWidth, float charHeight)
{
    if (!text)
        return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 100);

    const float cell = 1.0f / 16;
    const float lineStart = x;
    glFrameCalls.state += 5;
    // These two are glBegin and glEnd; each character adds its four texture coordinates and four
    // vertices.
    glFrameCalls.draws += 2;
    glBegin(GL_QUADS);
    for (const char* p = text; *p; ++p) {
        // The cast keeps bytes above 127 from turning negative. The font is a grid of 16 by 16
        // cells in code order: 'A', 65, is column 1 of row 4, so u = 0.0625 and v = 0.25.
        const unsigned c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            y += charHeight;
            x = lineStart;
            continue;
        }
        const float u = static_cast<float>(c % 16) * cell;
        const float v = static_cast<float>(c / 16) * cell;
        glTexCoord2f(u, v);
        glVertex2f(x, y);
        glTexCoord2f(u + cell, v);
        glVertex2f(x + charWidth, y);
        glTexCoord2f(u + cell, v + cell);
        glVertex2f(x + charWidth, y + charHeight);
        glTexCoord2f(u, v + cell);
        glVertex2f(x, y + charHeight);
        glFrameCalls.draws += 8;
        x += charWidth;
    }
    glEnd();
}

// Draws the whole text with one draw call, where drawText makes eight calls a character. A line
// feed gets no special treatment here, and the text must not be null.
void GLFrameworkApp::drawTextLine(const char* text, float x, float y, float charWidth, float charHeight)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 100);
    const float cell = 1.0f / 16;
    std::vector<float> corners, cells;
    for (const char* p = text; *p; ++p, x += charWidth) {
        const unsigned c = static_cast<unsigned char>(*p);
        const float u = static_cast<float>(c % 16) * cell, v = static_cast<float>(c / 16) * cell;
        corners.insert(corners.end(), {x, y, x + charWidth, y, x + charWidth, y + charHeight, x, y + charHeight});
        cells.insert(cells.end(), {u, v, u + cell, v, u + cell, v + cell, u, v + cell});
    }
    clientActiveTexture(GL_TEXTURE0_ARB);
    // OpenGL keeps only the addresses and reads the vectors at glDrawArrays, so they must not grow
    // between here and there.
    glVertexPointer(2, GL_FLOAT, 0, corners.data());
    glTexCoordPointer(2, GL_FLOAT, 0, cells.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Two floats make a vertex: 5 characters give 40 floats, 20 vertices and 5 quads.
    glDrawArrays(GL_QUADS, 0, GLsizei(corners.size() / 2));
    // Left enabled, the arrays would point later draws at vectors that are freed on return.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glFrameCalls.state += 11;
    ++glFrameCalls.draws;
}

// Defaults for an application with nothing of its own to load or draw; LightingDemoApp overrides
// load, unload and drawFrame.
bool GLFrameworkApp::load() { return true; }
bool GLFrameworkApp::unload() { return true; }
void GLFrameworkApp::beginFrame() {}
bool GLFrameworkApp::drawFrame() { return false; }
