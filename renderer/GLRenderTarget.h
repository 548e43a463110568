#pragma once
// A render target that is bound as a texture. On Windows it is a pixel buffer: drawing goes
// to the pixel buffer's own context, which shares objects with the window's, and binding it
// as a texture samples what was drawn. GLX pixel buffers cannot be bound as textures, so on
// X11 it is a framebuffer object (GL_EXT_framebuffer_object) in the window's own context
// with the texture as its colour buffer and a depth buffer beside it.
#include "glext/Extensions.h"
#include "renderer/GraphicsDevice.h"

class GLRenderTarget : public RenderTarget {
public:
    GLRenderTarget() = default;
    GLRenderTarget(const GLRenderTarget&) = delete;
    GLRenderTarget& operator=(const GLRenderTarget&) = delete;
    ~GLRenderTarget() override;

    bool bindAsTexture() override;
    bool releaseAsTexture() override;
    // Needs a current context (the window's) and the pixel-buffer and render-texture
    // extensions (the framebuffer-object extension on X11); false, with nothing left
    // behind, when no target can be made.
    bool create(int32_t width, int32_t height, bool mipmapped, bool cubemap, int32_t format) override;
    bool destroy() override;
    bool makeCurrent() override;
    bool endRendering() override;
    bool isLost() override;
    bool selectCubeFace(int32_t face) override;
    uint32_t getTextureName() const override { return textureName; }

    // Set before create to ask for a colour buffer without alpha (the Wine test bed cannot
    // flush pixel buffers with alpha); the default has as many alpha bits as colour bits.
    bool withAlpha = true;

    int32_t width = 0;
    int32_t height = 0;
    uint32_t textureName = 0;
#ifdef _WIN32
    HPBUFFERARB pbuffer = nullptr;
    HDC pbufferDC = nullptr;
    HGLRC pbufferContext = nullptr;
#else
    uint32_t framebuffer = 0;
    uint32_t depthBuffer = 0;
    bool cubemap = false;
    bool mipmapped = false;
#endif
};

// Bits per channel of a render-target format: 8 for 0, 16 for 1..6, 32 for 7..9, else 0.
int renderTargetChannelBits(int32_t format);
// Formats above 3 are floating point.
inline bool isFloatRenderTargetFormat(int32_t format) { return format > 3; }
