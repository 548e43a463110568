// The loader against a scripted driver: which flags it sets and which names it asks for.
#include "glext/Extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// One call of isExtensionSupported: the driver's string, which may be null, the name looked for,
// and the answer.
struct SupportCase {
    const char* extensions;
    const char* name;
    bool expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a failing
// parameter readably. Streaming a null char pointer is undefined, hence the "(null)" text.
void PrintTo(const SupportCase& c, std::ostream* os)
{
    *os << "\"" << (c.extensions ? c.extensions : "(null)") << "\" " << c.name;
}

class IsExtensionSupported : public ::testing::TestWithParam<SupportCase> {};

TEST_P(IsExtensionSupported, TestsOnlyTheCharacterAfterAMatch)
{
    const SupportCase& c = GetParam();
    EXPECT_EQ(isExtensionSupported(c.extensions, c.name), c.expected)
        << "\"" << (c.extensions ? c.extensions : "(null)") << "\" / " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsExtensionSupported,
    ::testing::Values(SupportCase{nullptr, "GL_EXT_texture3D", false}, SupportCase{"", "GL_EXT_texture3D", false},
                      SupportCase{"GL_EXT_texture3D", "GL_EXT_texture3D", true},
                      SupportCase{"GL_ARB_multitexture GL_EXT_texture3D", "GL_EXT_texture3D", true},
                      SupportCase{"GL_EXT_texture3D GL_ARB_multitexture", "GL_EXT_texture3D", true},
                      SupportCase{"GL_EXT_texture3Dx", "GL_EXT_texture3D", false},
                      SupportCase{"GL_EXT_texture3D_extra GL_ARB_multitexture", "GL_EXT_texture3D", false},
                      // A longer name first does not hide the exact one after it.
                      SupportCase{"GL_EXT_texture3D_extra GL_EXT_texture3D", "GL_EXT_texture3D", true},
                      // The character before a match is not tested.
                      SupportCase{"WGL_ARB_multisample", "GL_ARB_multisample", true},
                      SupportCase{"GL_ARB_multitexture", "GL_ARB_multisample", false},
                      SupportCase{"GL_EXT_texture", "GL_EXT_texture3D", false}));

// The scripted driver: answers every entry point with a distinct non-null address except
// those listed in nullEntries, and records the names asked for.
std::vector<std::string> requested;
// Names answered with null even when their extension is listed, to play a driver that advertises
// more than it delivers.
std::set<std::string> nullEntries;
bool offerArbString = true;
bool offerExtString = false;
const char* driverGLString = "";
const char* driverWGLString = "";
HDC lastDC = nullptr;
// Serves only as a range of distinct non-null addresses for fakeGetProcAddress. Nothing here is a
// function, so a test may compare the fetched pointers but must not call them.
char addresses[1024];

const char* WINAPI fakeWglStringARB(HDC dc)
{
    lastDC = dc;
    return driverWGLString;
}

// This variant takes no device context, so lastDC keeps its value when the loader uses it.
const char* WINAPI fakeWglStringEXT() { return driverWGLString; }

// F is a function pointer for the two string functions and a char pointer for the other entries;
// the step through void* serves both.
template <typename F>
PROC asProc(F f)
{
    return reinterpret_cast<PROC>(reinterpret_cast<void*>(f));
}

PROC WINAPI fakeGetProcAddress(LPCSTR name)
{
    requested.emplace_back(name);
    if (std::strcmp(name, "wglGetExtensionsStringARB") == 0)
        return offerArbString ? asProc(fakeWglStringARB) : nullptr;
    if (std::strcmp(name, "wglGetExtensionsStringEXT") == 0)
        return offerExtString ? asProc(fakeWglStringEXT) : nullptr;
    if (nullEntries.count(name))
        return nullptr;
    // The name has already been appended, so the first offset is 1. Addresses stay distinct for up
    // to 1024 requests in one load, well above the 316 table entries; load() clears the list, so
    // offsets then start over.
    return asProc(&addresses[requested.size() % sizeof(addresses)]);
}

const GLubyte* WINAPI fakeGetString(GLenum name)
{
    return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>(driverGLString) : nullptr;
}

// The flag list is expanded into its own names as strings, so a flag added to the table is covered
// without touching the test. The SGIS name is added by hand because it is a second spelling that
// sets the GL_EXT_texture_edge_clamp flag.
std::vector<std::string> allGLNames()
{
    std::vector<std::string> names;
#define LD_NAME(flag) names.emplace_back(#flag);
    LD_GL_EXTENSION_FLAGS(LD_NAME)
#undef LD_NAME
    names.emplace_back("GL_SGIS_texture_edge_clamp");
    return names;
}

std::vector<std::string> allWGLNames()
{
    std::vector<std::string> names;
#define LD_NAME(flag) names.emplace_back(#flag);
    LD_WGL_EXTENSION_FLAGS(LD_NAME)
#undef LD_NAME
    return names;
}

// Puts one space between names and none at the ends; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : " ") + n;
    return s;
}

class LoaderTest : public ::testing::Test {
protected:
    // The flags and entry pointers are globals that outlive a test, and the loader leaves pointers
    // of absent extensions alone. Without this clearing, a test could pass on what an earlier one
    // fetched.
    void SetUp() override
    {
        requested.clear();
        nullEntries.clear();
        offerArbString = true;
        offerExtString = false;
        driverGLString = "";
        driverWGLString = "";
        lastDC = nullptr;
        // Cleared by hand because a load can set it but does not take it back.
        wglExtensionsStringPresent = false;
#define LD_CLEAR_FLAG(flag) flag = false;
        LD_GL_EXTENSION_FLAGS(LD_CLEAR_FLAG)
        LD_WGL_EXTENSION_FLAGS(LD_CLEAR_FLAG)
#undef LD_CLEAR_FLAG
#define LD_CLEAR_ENTRY(type, name) name = nullptr;
#define LD_CLEAR_GROUP(condition, list) list(LD_CLEAR_ENTRY)
        LD_EXTENSION_ENTRY_GROUPS(LD_CLEAR_GROUP)
#undef LD_CLEAR_GROUP
#undef LD_CLEAR_ENTRY
    }

    // Runs the loader once on the given strings. Flags, pointers, nullEntries and the offer
    // switches carry over from earlier loads in the same test; only the list of requested names
    // starts afresh.
    void load(const std::string& gl, const std::string& wgl = "")
    {
        // The members keep the text alive after the call, since driverGLString and driverWGLString
        // merely point into it.
        glString = gl;
        wglString = wgl;
        driverGLString = glString.c_str();
        driverWGLString = wglString.c_str();
        requested.clear();
        loadExtensionsWith(dc, fakeGetProcAddress, fakeGetString);
    }

    // The entry points asked for, without the two WGL string look-ups.
    std::vector<std::string> entriesRequested() const
    {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, so this is a prefix test that drops
        // both the ARB and the EXT look-up.
        for (const auto& n : requested)
            if (n.rfind("wglGetExtensionsString", 0) != 0)
                out.push_back(n);
        return out;
    }

    // An invented handle: the fakes just record it, so that a test can see it reach the driver
    // unchanged.
    HDC dc = reinterpret_cast<HDC>(static_cast<INT_PTR>(0x1234));
    std::string glString, wglString;
};

TEST_F(LoaderTest, EveryExtensionPresentSetsAllFlagsAndFetchesEveryEntryInTableOrder)
{
    load(joined(allGLNames()), joined(allWGLNames()));

    // The two lists contribute 63 flags and wglExtensionsStringPresent the 64th. The extra SGIS
    // name has no flag of its own and adds nothing to the sum.
    int flags = 0;
#define LD_COUNT_SET(flag) flags += flag ? 1 : 0;
    LD_GL_EXTENSION_FLAGS(LD_COUNT_SET)
    LD_WGL_EXTENSION_FLAGS(LD_COUNT_SET)
#undef LD_COUNT_SET
    flags += wglExtensionsStringPresent ? 1 : 0;
    EXPECT_EQ(flags, 64);

    // Expands the table with its conditions ignored, since every extension is present. Comparing
    // whole vectors checks the order and the absence of extra requests, not just the set of names.
    std::vector<std::string> expected;
#define LD_EXPECT_ENTRY(type, name) expected.emplace_back(#name);
#define LD_EXPECT_GROUP(condition, list) list(LD_EXPECT_ENTRY)
    LD_EXTENSION_ENTRY_GROUPS(LD_EXPECT_GROUP)
#undef LD_EXPECT_GROUP
#undef LD_EXPECT_ENTRY
    EXPECT_EQ(expected.size(), 316u);
    EXPECT_EQ(requested.front(), "wglGetExtensionsStringARB");
    EXPECT_EQ(lastDC, dc);
    EXPECT_EQ(entriesRequested(), expected);

    int nonNull = 0;
#define LD_COUNT_ENTRY(type, name) nonNull += name ? 1 : 0;
#define LD_COUNT_GROUP(condition, list) list(LD_COUNT_ENTRY)
    LD_EXTENSION_ENTRY_GROUPS(LD_COUNT_GROUP)
#undef LD_COUNT_GROUP
#undef LD_COUNT_ENTRY
    EXPECT_EQ(nonNull, 316);
}

TEST_F(LoaderTest, NothingPresentFetchesNothing)
{
    load("");
    EXPECT_TRUE(entriesRequested().empty());
    // The flag tells that a string function was found, not that it returned any names: here it
    // returned an empty string.
    EXPECT_TRUE(wglExtensionsStringPresent);
    EXPECT_FALSE(GL_ARB_multitexture);
    EXPECT_FALSE(WGL_ARB_pbuffer);
}

TEST_F(LoaderTest, CompressionWithoutThe2DUploadEndsWithTheFlagClear)
{
    // The extension is listed but its 2D upload entry is missing. The loader still asks for all
    // seven entries and keeps the 1D pointer; only the compression flag is withdrawn, and the S3TC
    // flag stays set.
    nullEntries = {"glCompressedTexImage2DARB"};
    load("GL_ARB_texture_compression GL_EXT_texture_compression_s3tc");
    EXPECT_FALSE(GL_ARB_texture_compression);
    EXPECT_TRUE(GL_EXT_texture_compression_s3tc);
    EXPECT_EQ(entriesRequested().size(), 7u);
    EXPECT_NE(glCompressedTexImage1DARB, nullptr);
    EXPECT_EQ(glCompressedTexImage2DARB, nullptr);

    // With the entry available again the next load sets the flag, so the earlier failure leaves no
    // lasting mark.
    nullEntries.clear();
    load("GL_ARB_texture_compression");
    EXPECT_TRUE(GL_ARB_texture_compression);
}

TEST_F(LoaderTest, FragmentProgramAloneGetsTheProgramEntriesButNoVertexAttributes)
{
    load("GL_ARB_fragment_program");
    EXPECT_TRUE(GL_ARB_fragment_program);
    EXPECT_FALSE(GL_ARB_vertex_program);
    const auto names = entriesRequested();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names.front(), "glProgramStringARB");
    EXPECT_EQ(names.back(), "glIsProgramARB");
    EXPECT_NE(glBindProgramARB, nullptr);
    EXPECT_EQ(glVertexAttrib4fARB, nullptr);
    EXPECT_EQ(glVertexAttribPointerARB, nullptr);
}

TEST_F(LoaderTest, VertexProgramFetchesAttributesThenProgramEntries)
{
    load("GL_ARB_vertex_program");
    const auto names = entriesRequested();
    // 43 vertex attribute entries, at indexes 0 to 42, come before the same 19 program entries
    // that the fragment extension fetches alone: 43 + 19 = 62.
    ASSERT_EQ(names.size(), 62u);
    EXPECT_EQ(names[0], "glVertexAttrib1sARB");
    EXPECT_EQ(names[42], "glGetVertexAttribPointervARB");
    EXPECT_EQ(names[43], "glProgramStringARB");
}

TEST_F(LoaderTest, BlendEquationComesWithEitherBlendExtension)
{
    for (const char* ext : {"GL_EXT_blend_minmax", "GL_EXT_blend_subtract"}) {
        // Cleared on each pass because the loader does not reset pointers; otherwise the second
        // extension could pass with the pointer fetched for the first.
        glBlendEquationEXT = nullptr;
        load(ext);
        EXPECT_EQ(entriesRequested(), std::vector<std::string>{"glBlendEquationEXT"}) << ext;
        EXPECT_NE(glBlendEquationEXT, nullptr) << ext;
    }
    glBlendEquationEXT = nullptr;
    load("GL_EXT_blend_color");
    EXPECT_EQ(glBlendEquationEXT, nullptr);
}

TEST_F(LoaderTest, EitherEdgeClampNameSetsTheSharedFlag)
{
    for (const char* ext : {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"}) {
        load(ext);
        EXPECT_TRUE(GL_EXT_texture_edge_clamp) << ext;
    }
    // The flag is still set from the loop, so this shows both that the trailing X spoils the match
    // and that a load writes false over an old true.
    load("GL_EXT_texture_edge_clampX");
    EXPECT_FALSE(GL_EXT_texture_edge_clamp);
}

TEST_F(LoaderTest, WglNamesAreFoundInEitherString)
{
    load("GL_ARB_multitexture", "WGL_ARB_pbuffer");
    EXPECT_TRUE(WGL_ARB_pbuffer);
    EXPECT_FALSE(WGL_EXT_swap_control);

    // No WGL string entry point at all: the OpenGL string still names the extension.
    offerArbString = false;
    offerExtString = false;
    // The first load set this, and the loader would not clear it, so the check below needs a fresh
    // start.
    wglExtensionsStringPresent = false;
    load("GL_ARB_multitexture WGL_EXT_swap_control");
    EXPECT_FALSE(wglExtensionsStringPresent);
    EXPECT_TRUE(WGL_EXT_swap_control);
    EXPECT_FALSE(WGL_ARB_pbuffer);
    EXPECT_NE(wglSwapIntervalEXT, nullptr);
    // The unfiltered list shows the order: the ARB look-up comes first, and the EXT one follows
    // when it yields null.
    EXPECT_EQ(requested[0], "wglGetExtensionsStringARB");
    EXPECT_EQ(requested[1], "wglGetExtensionsStringEXT");
}

TEST_F(LoaderTest, ExtStringFunctionStandsInForTheArbOne)
{
    offerArbString = false;
    offerExtString = true;
    load("", "WGL_ARB_render_texture");
    EXPECT_TRUE(wglExtensionsStringPresent);
    EXPECT_TRUE(WGL_ARB_render_texture);
    EXPECT_EQ(entriesRequested(),
              (std::vector<std::string>{"wglBindTexImageARB", "wglReleaseTexImageARB", "wglSetPbufferAttribARB"}));
}

TEST_F(LoaderTest, ARerunRewritesFlagsButKeepsPointersOfAbsentExtensions)
{
    load("GL_ARB_multitexture GL_EXT_texture3D", "WGL_ARB_pbuffer");
    const auto activeTexture = glActiveTextureARB;
    ASSERT_NE(activeTexture, nullptr);

    // With neither string function offered, only the OpenGL string is left to search. It does not
    // name WGL_ARB_pbuffer, so that flag drops although the first load had set it.
    offerArbString = false;
    load("GL_EXT_texture3D");
    EXPECT_FALSE(GL_ARB_multitexture);
    EXPECT_FALSE(WGL_ARB_pbuffer);
    EXPECT_TRUE(GL_EXT_texture3D);
    EXPECT_EQ(glActiveTextureARB, activeTexture);
    // Set once, never cleared.
    EXPECT_TRUE(wglExtensionsStringPresent);
}

}  // namespace
