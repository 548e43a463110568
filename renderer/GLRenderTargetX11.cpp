// Render targets on X11: a framebuffer object in the window's context whose colour buffer
// is the target's texture (one face of it for a cube), with a depth buffer of its own.
// Rendering ends by binding the window's framebuffer again; mipmaps are made then.
#include <GL/glx.h>

#include "renderer/GLRenderTarget.h"

#include <cstring>

namespace {

// The entry points of GL_EXT_framebuffer_object, fetched once per process: only the render
// targets use them, and GLX entry points do not depend on the context.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSEXTPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC framebufferRenderbuffer = nullptr;
    PFNGLGENERATEMIPMAPEXTPROC generateMipmap = nullptr;

    bool complete() const
    {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
               checkFramebufferStatus && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer &&
               renderbufferStorage && framebufferRenderbuffer && generateMipmap;
    }
};

template <typename T>
void fetch(T& pointer, const char* name)
{
    pointer = reinterpret_cast<T>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Whether the current context offers the extension: its name as a whole word of the list.
bool contextHasFramebufferObjects()
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const char* name = "GL_EXT_framebuffer_object";
    const size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

const FramebufferCalls* framebufferCalls()
{
    if (!contextHasFramebufferObjects())
        return nullptr;
    static const FramebufferCalls calls = [] {
        FramebufferCalls c;
        fetch(c.genFramebuffers, "glGenFramebuffersEXT");
        fetch(c.deleteFramebuffers, "glDeleteFramebuffersEXT");
        fetch(c.bindFramebuffer, "glBindFramebufferEXT");
        fetch(c.framebufferTexture2D, "glFramebufferTexture2DEXT");
        fetch(c.checkFramebufferStatus, "glCheckFramebufferStatusEXT");
        fetch(c.genRenderbuffers, "glGenRenderbuffersEXT");
        fetch(c.deleteRenderbuffers, "glDeleteRenderbuffersEXT");
        fetch(c.bindRenderbuffer, "glBindRenderbufferEXT");
        fetch(c.renderbufferStorage, "glRenderbufferStorageEXT");
        fetch(c.framebufferRenderbuffer, "glFramebufferRenderbufferEXT");
        fetch(c.generateMipmap, "glGenerateMipmapEXT");
        return c;
    }();
    return calls.complete() ? &calls : nullptr;
}

// The texture's internal format for a render-target format: 8-bit fixed point, else 16
// or 32 bits per channel, floating point above 3; without alpha when asked.
GLenum internalFormat(int32_t format, bool alpha)
{
    const int bits = renderTargetChannelBits(format);
    if (isFloatRenderTargetFormat(format)) {
        if (bits == 16)
            return alpha ? GL_RGBA16F_ARB : GL_RGB16F_ARB;
        return alpha ? GL_RGBA32F_ARB : GL_RGB32F_ARB;
    }
    if (bits == 16)
        return alpha ? GL_RGBA16 : GL_RGB16;
    return alpha ? GL_RGBA8 : GL_RGB8;
}

GLint boundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return bound;
}

}  // namespace

GLRenderTarget::~GLRenderTarget() { destroy(); }

bool GLRenderTarget::create(int32_t w, int32_t h, bool mipmaps, bool cube, int32_t format)
{
    const FramebufferCalls* fb = glXGetCurrentContext() ? framebufferCalls() : nullptr;
    if (!fb || w <= 0 || h <= 0 || renderTargetChannelBits(format) == 0)
        return false;
    destroy();
    width = w;
    height = h;
    cubemap = cube;
    mipmapped = mipmaps;

    const GLenum target = cubemap ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
    // The texture is bound only to be set up: the device's cache still describes the
    // binding before it, which is put back at the end.
    GLint previous = 0;
    glGetIntegerv(cubemap ? GL_TEXTURE_BINDING_CUBE_MAP_ARB : GL_TEXTURE_BINDING_2D, &previous);
    const GLint previousFramebuffer = boundFramebuffer();
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &textureName);
    glBindTexture(target, textureName);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    const GLenum colour = internalFormat(format, withAlpha);
    const GLenum type = isFloatRenderTargetFormat(format) ? GL_FLOAT : GL_UNSIGNED_BYTE;
    for (int face = 0; face < (cubemap ? 6 : 1); ++face)
        glTexImage2D(cubemap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face : GL_TEXTURE_2D, 0, GLint(colour), width,
                     height, 0, GL_RGBA, type, nullptr);
    if (mipmapped)
        fb->generateMipmap(target);

    fb->genRenderbuffers(1, &depthBuffer);
    fb->bindRenderbuffer(GL_RENDERBUFFER_EXT, depthBuffer);
    fb->renderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24_ARB, width, height);
    fb->bindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
    fb->genFramebuffers(1, &framebuffer);
    fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    fb->framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                             cubemap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB : GL_TEXTURE_2D, textureName, 0);
    fb->framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthBuffer);
    const bool complete = fb->checkFramebufferStatus(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT &&
                          glGetError() == GL_NO_ERROR;
    fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(previousFramebuffer));
    glBindTexture(target, GLuint(previous));
    if (!complete) {
        destroy();
        glDeleteTextures(1, &textureName);
        textureName = 0;
        return false;
    }
    return true;
}

bool GLRenderTarget::destroy()
{
    const FramebufferCalls* fb = framebuffer || depthBuffer ? framebufferCalls() : nullptr;
    if (fb) {
        // Drawing may still go to the target: leave no deleted framebuffer bound.
        if (framebuffer && GLuint(boundFramebuffer()) == framebuffer)
            fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
        fb->deleteFramebuffers(1, &framebuffer);
        fb->deleteRenderbuffers(1, &depthBuffer);
    }
    framebuffer = depthBuffer = 0;
    return true;
}

bool GLRenderTarget::makeCurrent()
{
    const FramebufferCalls* fb = framebuffer ? framebufferCalls() : nullptr;
    if (!fb)
        return false;
    fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    return true;
}

// The window's framebuffer again; a mipmapped target's smaller levels follow its picture.
bool GLRenderTarget::endRendering()
{
    const FramebufferCalls* fb = framebuffer ? framebufferCalls() : nullptr;
    if (!fb)
        return false;
    fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    if (mipmapped) {
        // The device left this target bound on the active unit.
        fb->generateMipmap(cubemap ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D);
    }
    return true;
}

// The texture is the colour buffer: binding it is all that sampling needs.
bool GLRenderTarget::bindAsTexture() { return framebuffer != 0; }
bool GLRenderTarget::releaseAsTexture() { return framebuffer != 0; }

// Framebuffer objects keep their contents: they are never lost.
bool GLRenderTarget::isLost() { return framebuffer == 0; }

bool GLRenderTarget::selectCubeFace(int32_t face)
{
    const FramebufferCalls* fb = framebuffer ? framebufferCalls() : nullptr;
    if (!fb || !cubemap || face < 0 || face > 5)
        return false;
    const GLint previous = boundFramebuffer();
    fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    fb->framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                             GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, textureName, 0);
    fb->bindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(previous));
    return true;
}
