// The loader on X11: the OpenGL table through a scripted driver, the GLX extensions from
// their own string, and the real driver of the test bed through glXGetProcAddressARB.
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> requested;
const char* driverGLString = "";

void* fakeGetProcAddress(const char* name)
{
    requested.insert(name);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + requested.size()));
}

const GLubyte* fakeGetString(GLenum name)
{
    return reinterpret_cast<const GLubyte*>(name == GL_EXTENSIONS ? driverGLString : "");
}

TEST(GlxLoader, GlxFlagsComeFromTheGlxStringAndFetchTheirEntries)
{
    struct Case {
        const char* gl;
        const char* glx;
        bool multisample, ext, mesa;
    } cases[] = {
        {"GL_ARB_multitexture", "GLX_ARB_multisample GLX_EXT_swap_control GLX_MESA_swap_control", true, true,
         true},
        {"GL_ARB_multitexture", "GLX_MESA_swap_control", false, false, true},
        // GLX names in the OpenGL string do not count.
        {"GL_ARB_multitexture GLX_EXT_swap_control", "", false, false, false},
        {"", nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        requested.clear();
        driverGLString = c.gl;
        glXSwapIntervalEXT = nullptr;
        glXSwapIntervalMESA = nullptr;
        loadExtensionsWith(c.glx, &fakeGetProcAddress, &fakeGetString);
        EXPECT_EQ(GLX_ARB_multisample, c.multisample) << c.glx;
        EXPECT_EQ(GLX_EXT_swap_control, c.ext) << c.glx;
        EXPECT_EQ(GLX_MESA_swap_control, c.mesa) << c.glx;
        EXPECT_EQ(requested.count("glXSwapIntervalEXT") == 1, c.ext);
        EXPECT_EQ(requested.count("glXSwapIntervalMESA") == 1, c.mesa);
        EXPECT_EQ(glXSwapIntervalEXT != nullptr, c.ext);
        EXPECT_EQ(GL_ARB_multitexture, c.gl[0] != 0);
        EXPECT_EQ(requested.count("glActiveTextureARB") == 1, c.gl[0] != 0)
            << "the OpenGL table is walked as on Windows";
    }
}

// What the demonstration needs, on Mesa's llvmpipe through GLX.
TEST_F(GLContextTest, TheRealDriverGivesTheProgramExtensionsAndTheirEntryPoints)
{
    EXPECT_TRUE(GL_ARB_vertex_program);
    EXPECT_TRUE(GL_ARB_fragment_program);
    EXPECT_TRUE(GL_ARB_multitexture);
    EXPECT_TRUE(GL_ARB_texture_compression);
    EXPECT_TRUE(GL_EXT_texture_compression_s3tc);
    EXPECT_TRUE(GLX_ARB_multisample);
    EXPECT_NE(glProgramStringARB, nullptr);
    EXPECT_NE(glActiveTextureARB, nullptr);
    EXPECT_NE(glCompressedTexImage2DARB, nullptr);
    // The pointer really is the driver's: selecting unit 1 and reading it back.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1_ARB);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

}  // namespace
