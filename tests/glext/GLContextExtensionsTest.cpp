// The loader on the real driver of the test bed.
#include "support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at white space. A null string counts as empty, since building a std::string from null is
// undefined.
std::vector<std::string> words(const char* text)
{
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Present when a listed name ends with it: the loader's rule, worked out independently.
bool listed(const std::vector<std::string>& names, const std::string& name)
{
    // The size check comes first because the subtraction is unsigned and would wrap for a shorter
    // listed name. "WGL_ARB_multisample" (19 characters) matches "GL_ARB_multisample" (18) from
    // offset 1.
    for (const auto& n : names)
        if (n.size() >= name.size() && n.compare(n.size() - name.size(), name.size(), name) == 0)
            return true;
    return false;
}

// Asks the driver directly instead of relying on what the loader stored. The result is null when
// there is no ARB string function, which words() turns into an empty list.
const char* driverWGLString(HDC dc)
{
    auto arb = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB")));
    return arb ? arb(dc) : nullptr;
}

using RealContextExtensions = GLContextTest;

TEST_F(RealContextExtensions, FlagsMatchTheDriverStrings)
{
    const auto gl = words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    // The local vector gl hides the fixture's member of that name, so this-> is needed to reach
    // the device context.
    const auto wgl = words(driverWGLString(this->gl.dc));
    ASSERT_FALSE(gl.empty());
    EXPECT_TRUE(wglExtensionsStringPresent);

    std::string present;
// Two flags do not follow from their own name alone: edge clamp also accepts the SGIS name, and
// compression needs its 2D upload pointer as well. The name is compared at run time because the
// preprocessor cannot compare text.
#define LD_CHECK_GL(flag) \
    if (std::string(#flag) == "GL_EXT_texture_edge_clamp") \
        EXPECT_EQ(flag, listed(gl, #flag) || listed(gl, "GL_SGIS_texture_edge_clamp")); \
    else if (std::string(#flag) == "GL_ARB_texture_compression") \
        EXPECT_EQ(flag, listed(gl, #flag) && glCompressedTexImage2DARB != nullptr); \
    else \
        EXPECT_EQ(flag, listed(gl, #flag)) << #flag; \
    if (flag) \
        present += std::string(" ") + #flag;
// A WGL name counts when either the WGL or the OpenGL string lists it.
#define LD_CHECK_WGL(flag) \
    EXPECT_EQ(flag, listed(wgl, #flag) || listed(gl, #flag)) << #flag; \
    if (flag) \
        present += std::string(" ") + #flag;
    LD_GL_EXTENSION_FLAGS(LD_CHECK_GL)
    LD_WGL_EXTENSION_FLAGS(LD_CHECK_WGL)
#undef LD_CHECK_WGL
#undef LD_CHECK_GL
    std::printf("Flags set on this context:%s\n", present.c_str());
    std::printf("GL_VERSION: %s\nGL_RENDERER: %s\n", glGetString(GL_VERSION), glGetString(GL_RENDERER));
    std::printf("WGL extension string: %s\n", driverWGLString(this->gl.dc));
}

TEST_F(RealContextExtensions, EveryEntryPointOfAPresentExtensionIsFetched)
{
    int checked = 0;
#define LD_CHECK_ENTRY(type, name) \
    EXPECT_NE(name, nullptr) << #name; \
    ++checked;
// Groups whose condition is false are passed over, as their pointers may rightly be null.
#define LD_CHECK_GROUP(condition, list) \
    if (condition) { \
        list(LD_CHECK_ENTRY) \
    }
    LD_EXTENSION_ENTRY_GROUPS(LD_CHECK_GROUP)
#undef LD_CHECK_GROUP
#undef LD_CHECK_ENTRY
    std::printf("%d entry points checked\n", checked);
    // Guards against an empty pass: with no extension present, no pointer would have been tested.
    EXPECT_GT(checked, 0);
}

TEST_F(RealContextExtensions, FetchedEntryPointsWork)
{
    if (!GL_ARB_multitexture)
        GTEST_SKIP() << "no GL_ARB_multitexture";
    // Unit 0 is the OpenGL default, so reading back unit 1 shows that the call through the fetched
    // pointer took effect.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    EXPECT_EQ(takeGLError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
