// Draws into a render target in a process of its own and reports what the window then
// samples from it. Run by the render-target tests: on the Wine test bed a pixel buffer with
// alpha can end its process with an X error, which must not take the test runner with it.
//   gl_render_target_probe [noalpha] [cube]
// Prints "binding kept 1" when making the target left the cached texture binding true,
// "sampled R G B A" (window pixel after drawing the target as a texture) and exits 0, or
// prints what failed and exits 1.
#include "renderer/GLGraphicsDevice.h"
#include "renderer/GLRenderTarget.h"
#include "support/GLTestContext.h"

#include <cstdio>
#include <cstring>

namespace {

// The device with alpha-less render targets, for what the test bed can run.
class NoAlphaDevice : public GLGraphicsDevice {
public:
    using GLGraphicsDevice::GLGraphicsDevice;
    void createTextureObject(TextureRecord& record) override
    {
        GLGraphicsDevice::createTextureObject(record);
        if (record.isRenderTarget)
            static_cast<GLRenderTarget*>(record.renderTarget())->withAlpha = false;
    }
};

int fail(const char* what)
{
    std::printf("failed: %s (GL error 0x%x)\n", what, glGetError());
    std::fflush(stdout);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    bool cube = false, noAlpha = false;
    for (int i = 1; i < argc; ++i) {
        cube = cube || std::strcmp(argv[i], "cube") == 0;
        noAlpha = noAlpha || std::strcmp(argv[i], "noalpha") == 0;
    }
    GLTestContext gl;
    if (!gl.open())
        return fail("context");
    int result = 0;
    {
#ifdef _WIN32
        NoAlphaDevice noAlphaDevice(gl.dc, gl.context);
        GLGraphicsDevice plainDevice(gl.dc, gl.context);
#else
        NoAlphaDevice noAlphaDevice(gl.display, gl.drawable, gl.context);
        GLGraphicsDevice plainDevice(gl.display, gl.drawable, gl.context);
#endif
        GLGraphicsDevice& device = noAlpha ? noAlphaDevice : plainDevice;
        // A texture of the target's kind that the cache holds on the active unit: making the
        // target must leave OpenGL's binding as the cache describes it.
        const TextureID held =
            cube ? device.createNormalizationCubeMap(2) : device.createFalloffTexture(4, TexNoMipMaps);
        if (held < 0)
            return fail("texture");
        device.setTexture(held);
        device.apply();
        device.activateTextureUnit(0);
        const TextureID target = device.createRenderTarget(32, 32, false, cube, 0);
        if (target < 0)
            return fail("createRenderTarget");
        std::printf("created %d\n", target);
        const TextureRecord* cached = device.findTexture(device.currentTextures[device.activeUnit]);
        GLint bound = -1;
        glGetIntegerv(cube ? GL_TEXTURE_BINDING_CUBE_MAP_ARB : GL_TEXTURE_BINDING_2D, &bound);
        std::printf("binding kept %d\n", cached && GLuint(bound) == cached->name ? 1 : 0);
        std::fflush(stdout);
        // Every face of a cube target gets the colour: sampling needs a complete cube.
        for (int face = 0; face < (cube ? 6 : 1); ++face) {
            if (cube && !device.setRenderTargetFace(target, face))
                return fail("setRenderTargetFace");
            if (!device.setRenderTarget(target))
                return fail("setRenderTarget");
            std::printf("drawing into face %d\n", face);
            std::fflush(stdout);
            glViewport(0, 0, 32, 32);
            glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
            std::printf("cleared\n");
            std::fflush(stdout);
            if (cube) {
                // Binding takes the face's pixels; then draw the next one.
                if (!device.setRenderTarget(-1))
                    return fail("back to the window");
                device.setTexture(target);
                device.apply();
                device.apply();
            }
        }
        if (cube && !device.setRenderTarget(target))
            return fail("setRenderTarget");
        const bool lost = static_cast<GLRenderTarget*>(device.findTexture(target)->renderTarget())->isLost();
        if (!device.setRenderTarget(-1))
            return fail("back to the window");

        // Draw the target over the window and read the middle pixel back.
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        device.setTexture(target);
        device.setTextureEnv(EnvReplaceTexture);
        device.apply();
        glBegin(GL_QUADS);
        if (cube) {
            // The +X face: directions (1, -t, -s).
            glTexCoord3f(1, 1, 1), glVertex2f(-1, -1);
            glTexCoord3f(1, 1, -1), glVertex2f(1, -1);
            glTexCoord3f(1, -1, -1), glVertex2f(1, 1);
            glTexCoord3f(1, -1, 1), glVertex2f(-1, 1);
        } else {
            glTexCoord2f(0, 0), glVertex2f(-1, -1);
            glTexCoord2f(1, 0), glVertex2f(1, -1);
            glTexCoord2f(1, 1), glVertex2f(1, 1);
            glTexCoord2f(0, 1), glVertex2f(-1, 1);
        }
        glEnd();
        GLubyte pixel[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        device.apply();
        std::printf("lost %d\nsampled %d %d %d %d\n", lost ? 1 : 0, pixel[0], pixel[1], pixel[2], pixel[3]);
        const GLuint textureName = device.findTexture(target)->name;
        device.releaseAll();
        std::printf("released %d\n", glIsTexture(textureName) ? 0 : 1);
        result = glGetError() == GL_NO_ERROR ? 0 : fail("GL error");
    }
    std::fflush(stdout);
    return result;
}
