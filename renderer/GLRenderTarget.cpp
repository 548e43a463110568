/*
 * Builds a texture-backed pixel buffer with its own rendering context through WGL calls. The
 * window's context must be current when creation starts, because the pixel format, the texture and
 * the object sharing all come from it. Drawing is then a cycle: release the buffer from the
 * texture, make its context current, draw, make another context current, and bind the buffer to
 * the texture for sampling. Destruction frees the pixel buffer's handles but leaves the texture
 * name alone.
 */
#include "renderer/GLRenderTarget.h"

#include "glext/GLCalls.h"

int renderTargetChannelBits(int32_t format)
{
    if (format == 0)
        return 8;
    // Formats 1 to 6 share a width but not a kind: 2 is 16-bit fixed point, while 5 is 16-bit
    // floating point.
    if (format >= 1 && format <= 6)
        return 16;
    if (format >= 7 && format <= 9)
        return 32;
    return 0;
}

#ifdef _WIN32

GLRenderTarget::~GLRenderTarget() { destroy(); }

bool GLRenderTarget::create(int32_t w, int32_t h, bool mipmapped, bool cubemap, int32_t format)
{
    // Tested before destroy, so an existing target survives when these entry points are absent.
    // The two optional calls, for lost buffers and cube faces, are tested where they are used.
    if (!wglChoosePixelFormatARB || !wglCreatePbufferARB || !wglGetPbufferDCARB || !wglReleasePbufferDCARB ||
        !wglDestroyPbufferARB || !wglBindTexImageARB || !wglReleaseTexImageARB)
        return false;
    destroy();
    width = w;
    height = h;
    const int bits = renderTargetChannelBits(format);
    const bool isFloat = isFloatRenderTargetFormat(format);

    // Read after destroy, which leaves no context current if the old pixel buffer's was; creation
    // then stops here.
    HDC dc = wglGetCurrentDC();
    HGLRC context = wglGetCurrentContext();
    if (!dc || !context)
        return false;

    // Name and value pairs, ended by a single 0. Format 5, for example, asks for floating-point
    // pixels with 16 bits in each colour channel.
    const int formatAttributes[] = {WGL_SUPPORT_OPENGL_ARB,
                                    1,
                                    WGL_DRAW_TO_PBUFFER_ARB,
                                    1,
                                    WGL_BIND_TO_TEXTURE_RGBA_ARB,
                                    1,
                                    WGL_PIXEL_TYPE_ARB,
                                    isFloat ? WGL_TYPE_RGBA_FLOAT_ATI : WGL_TYPE_RGBA_ARB,
                                    WGL_ACCELERATION_ARB,
                                    WGL_FULL_ACCELERATION_ARB,
                                    WGL_RED_BITS_ARB,
                                    bits,
                                    WGL_GREEN_BITS_ARB,
                                    bits,
                                    WGL_BLUE_BITS_ARB,
                                    bits,
                                    WGL_ALPHA_BITS_ARB,
                                    withAlpha ? bits : 0,
                                    WGL_DEPTH_BITS_ARB,
                                    24,
                                    WGL_STENCIL_BITS_ARB,
                                    0,
                                    WGL_DOUBLE_BUFFER_ARB,
                                    0,
                                    0};
    const float noFloatAttributes[] = {0};
    int pixelFormat = 0;
    UINT formatCount = 0;
    // The call can succeed without finding a match, so the count is tested too.
    if (!wglChoosePixelFormatARB(dc, formatAttributes, noFloatAttributes, 1, &pixelFormat, &formatCount) ||
        formatCount == 0)
        return false;

    const int bufferAttributes[] = {WGL_PBUFFER_LARGEST_ARB,
                                    1,
                                    WGL_TEXTURE_FORMAT_ARB,
                                    WGL_TEXTURE_RGBA_ARB,
                                    WGL_TEXTURE_TARGET_ARB,
                                    cubemap ? WGL_TEXTURE_CUBE_MAP_ARB : WGL_TEXTURE_2D_ARB,
                                    WGL_MIPMAP_TEXTURE_ARB,
                                    mipmapped ? 1 : 0,
                                    0};

    const GLenum target = cubemap ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
    // The texture is bound only to be set up: the device's cache still describes the
    // binding before it, which is put back at the end.
    GLint previous = 0;
    glGetIntegerv(cubemap ? GL_TEXTURE_BINDING_CUBE_MAP_ARB : GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &textureName);
    glBindTexture(target, textureName);

    pbuffer = wglCreatePbufferARB(dc, pixelFormat, width, height, bufferAttributes);
    // Each step runs only if the one before it worked, so testing the context alone covers all
    // three.
    pbufferDC = pbuffer ? wglGetPbufferDCARB(pbuffer) : nullptr;
    pbufferContext = pbufferDC ? wglCreateContext(pbufferDC) : nullptr;
    if (!pbufferContext) {
        destroy();
        // destroy does not touch the texture, so it is deleted here. Deleting a bound texture
        // resets the binding to 0, hence the rebinding afterwards.
        glDeleteTextures(1, &textureName);
        textureName = 0;
        glBindTexture(target, GLuint(previous));
        return false;
    }
    // Sharing has to be set up while the new context still owns no objects of its own.
    wglShareLists(context, pbufferContext);

    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmapped)
        glTexParameteri(target, GL_GENERATE_MIPMAP_SGIS, 1);
    glBindTexture(target, GLuint(previous));
    return true;
}

bool GLRenderTarget::destroy()
{
    // Handles go in reverse order of creation, since releasing the device context still needs the
    // pixel buffer. Each is nulled, so a second call does nothing.
    if (pbufferContext) {
        // Drawing may still go to the pixel buffer: leave no deleted context current.
        if (wglGetCurrentContext() == pbufferContext)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(pbufferContext);
        pbufferContext = nullptr;
    }
    if (pbufferDC) {
        wglReleasePbufferDCARB(pbuffer, pbufferDC);
        pbufferDC = nullptr;
    }
    if (pbuffer) {
        wglDestroyPbufferARB(pbuffer);
        pbuffer = nullptr;
    }
    return true;
}

bool GLRenderTarget::makeCurrent()
{
    contextMadeCurrent();
    return wglMakeCurrent(pbufferDC, pbufferContext) != FALSE;
}

// Nothing to undo: drawing leaves the pixel buffer when another context is made current.
bool GLRenderTarget::endRendering() { return true; }

// The buffer attaches to the texture object bound at that moment, so this target's texture must be
// bound first.
bool GLRenderTarget::bindAsTexture() { return pbuffer && wglBindTexImageARB(pbuffer, WGL_FRONT_LEFT_ARB) == TRUE; }

bool GLRenderTarget::releaseAsTexture()
{
    return pbuffer && wglReleaseTexImageARB(pbuffer, WGL_FRONT_LEFT_ARB) == TRUE;
}

bool GLRenderTarget::isLost()
{
    // Starts as lost, so a target without a pixel buffer or without the query reports itself lost.
    int lost = 1;
    if (pbuffer && wglQueryPbufferARB)
        wglQueryPbufferARB(pbuffer, WGL_PBUFFER_LOST_ARB, &lost);
    return lost != 0;
}

bool GLRenderTarget::selectCubeFace(int32_t face)
{
    if (!pbuffer || !wglSetPbufferAttribARB)
        return false;
    // The face constants are consecutive from +X, so face 3 selects -Y. The face must be 0 to 5.
    const int attributes[] = {WGL_CUBE_MAP_FACE_ARB, WGL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0};
    return wglSetPbufferAttribARB(pbuffer, attributes) == TRUE;
}

#endif
