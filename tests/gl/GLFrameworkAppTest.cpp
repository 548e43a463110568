// Context creation for the real main window: pixel-format requests, multisampling from the
// "FSAALevel" setting, the default states of a new context, the device, and the release.
#include <gtest/gtest.h>

#include <vector>

#include "glext/Extensions.h"
#include "renderer/GLGraphicsDevice.h"
#include "support/GLTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// legacyDescriptor is called directly on a request, so this test needs neither a window nor a
// context.
TEST(PixelFormatRequest, LegacyDescriptorTakesColourDepthFromAlpha)
{
    // The last two rows show that the red, green and blue bits play no part in the colour depth:
    // one alpha bit with no colour bits asks for 32, and a request of all zeros still gives 24.
    struct Case {
        PixelFormatRequest request;
        int colorBits;
    } cases[] = {
        {{8, 8, 8, 0, 24, 0}, 24},
        {{8, 8, 8, 8, 24, 8}, 32},
        {{0, 0, 0, 1, 16, 0}, 32},
        {{0, 0, 0, 0, 0, 0}, 24},
    };
    for (const Case& c : cases) {
        PIXELFORMATDESCRIPTOR pfd = GLFrameworkApp::legacyDescriptor(c.request);
        EXPECT_EQ(pfd.nSize, 40);
        EXPECT_EQ(pfd.nVersion, 1);
        EXPECT_EQ(pfd.dwFlags, 0x25u);
        EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
        EXPECT_EQ(pfd.cColorBits, c.colorBits) << c.request.alphaBits;
        EXPECT_EQ(pfd.cDepthBits, c.request.depthBits);
        EXPECT_EQ(pfd.cStencilBits, c.request.stencilBits);
        // The four fields are unsigned bytes added as int, so the sum can be 0 only when every one
        // of them is 0.
        EXPECT_EQ(pfd.cRedBits + pfd.cAlphaBits + pfd.cAccumBits + pfd.cAuxBuffers, 0);
    }
}

TEST(PixelFormatRequest, AttributeListHasTheMultisamplePairsOnlyWithSamples)
{
    const PixelFormatRequest request = {8, 8, 8, 0, 24, 0};
    // Nine attribute and value pairs, 18 ints, without the terminating 0 that each expected list
    // adds for itself.
    const std::vector<int> common = {0x2001, 1,      0x2003, 0x2027, 0x2011, 1,      0x2015, 8,      0x2017,
                                     8,      0x2019, 8,      0x201B, 0,      0x2022, 24,     0x2023, 0};
    int out[32];
    // The returned count includes the terminating 0, so this list has 19 ints.
    int n = GLFrameworkApp::pixelFormatAttributes(request, 0, out, 32);
    std::vector<int> expected = common;
    expected.push_back(0);
    EXPECT_EQ(std::vector<int>(out, out + n), expected);

    // Two more pairs go in before the terminator, which makes 18 + 4 + 1 = 23 ints. The limit of
    // 22 tried below is therefore one int too small, and the result must be 0.
    n = GLFrameworkApp::pixelFormatAttributes(request, 4, out, 32);
    expected = common;
    expected.insert(expected.end(), {0x2041, 1, 0x2042, 4, 0});
    EXPECT_EQ(std::vector<int>(out, out + n), expected);

    // A list that does not fit is not written.
    EXPECT_EQ(GLFrameworkApp::pixelFormatAttributes(request, 4, out, 22), 0);
}

// Values copied out while the context is current, because runProgram releases the context before
// the test can compare them.
struct ContextState {
    bool current = false;
    bool deviceMade = false;
    // Starts at -1 so that a query that wrote nothing cannot pass for level 0, where 0 samples are
    // expected.
    int samples = -1;
    bool multisampleOn = false;
    int unpackAlignment = 0;
    int frontFace = 0;
    int redBits = 0;
    int depthBits = 0;
    // Rows in order: R object plane, R eye plane, Q object plane, Q eye plane.
    float planes[4][4] = {};
};

ContextState runAndInspect(GLTestApp& app)
{
    ContextState s;
    // The handler refers to this function's locals, so a caller must not run the same app again
    // with it. Returning false ends the program after the first frame.
    app.onFrame = [&](GLTestApp& a, int) {
        // With no context both sides would be null and compare equal, hence the second condition.
        s.current = wglGetCurrentContext() == a.hglrc && a.hglrc != nullptr;
        s.deviceMade = dynamic_cast<GLGraphicsDevice*>(a.device) != nullptr;
        glGetIntegerv(GL_SAMPLES_ARB, &s.samples);
        s.multisampleOn = glIsEnabled(GL_MULTISAMPLE_ARB) == GL_TRUE;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpackAlignment);
        glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
        glGetIntegerv(GL_RED_BITS, &s.redBits);
        glGetIntegerv(GL_DEPTH_BITS, &s.depthBits);
        glGetTexGenfv(GL_R, GL_OBJECT_PLANE, s.planes[0]);
        glGetTexGenfv(GL_R, GL_EYE_PLANE, s.planes[1]);
        glGetTexGenfv(GL_Q, GL_OBJECT_PLANE, s.planes[2]);
        glGetTexGenfv(GL_Q, GL_EYE_PLANE, s.planes[3]);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    return s;
}

class GLContext : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

TEST_F(GLContext, NewContextHasTheDefaultStatesAndADeviceAndTheCloseReleasesThem)
{
    GLTestApp app;
    ContextState s = runAndInspect(app);
    EXPECT_TRUE(s.current);
    EXPECT_TRUE(s.deviceMade);
    // OpenGL itself starts with an alignment of 4 and counter-clockwise front faces, so these two
    // values can only come from the application's own setup.
    EXPECT_EQ(s.unpackAlignment, 1);
    EXPECT_EQ(s.frontFace, GL_CW);
    EXPECT_EQ(s.redBits, 8);
    EXPECT_GE(s.depthBits, 24);
    // OpenGL's initial R and Q planes are all zeros, so these values too must have been set. Eye
    // planes are stored through the inverse of the model-view matrix in force at the call; with
    // the identity they read back as given.
    const float r[4] = {0, 0, 1, 0}, q[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.planes[0][i], r[i]);
        EXPECT_EQ(s.planes[1][i], r[i]);
        EXPECT_EQ(s.planes[2][i], q[i]);
        EXPECT_EQ(s.planes[3][i], q[i]);
    }
    // The app object is still alive after runProgram, so its fields show what the close reset.
    EXPECT_EQ(app.device, nullptr);
    EXPECT_EQ(app.hglrc, nullptr);
    EXPECT_EQ(app.hdc, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(GLContext, FsaaLevelChoosesTheSampleCount)
{
    for (int level : {0, 2, 4}) {
        SettingsKeyGuard::clear();
        // The level must be stored before runProgram creates the context that it applies to.
        SettingsKeyGuard::setDword("FSAALevel", static_cast<DWORD>(level));
        GLTestApp app;
        ContextState s = runAndInspect(app);
        ASSERT_TRUE(s.current) << level;
        std::printf("FSAALevel %d: GL_SAMPLES %d\n", level, s.samples);
        // GL_MULTISAMPLE_ARB is on by default in every context, so only the sample count
        // tells level 0 apart.
        if (level == 0) {
            EXPECT_EQ(s.samples, 0);
        } else {
            ASSERT_TRUE(WGL_ARB_multisample) << "the test context offers multisampling";
            // The sample count asked for is a minimum: the driver's smallest format with at
            // least that many samples is chosen (llvmpipe's smallest has 4).
            EXPECT_GE(s.samples, level);
            EXPECT_LE(s.samples, 4);
            EXPECT_TRUE(s.multisampleOn);
        }
    }
}

TEST_F(GLContext, ARequestNoFormatMeetsFallsBackToTheLegacyChoice)
{
    // No format has 16 bits per colour channel: the extended choice finds none and the
    // legacy descriptor (24 colour bits) decides.
    GLTestApp app;
    app.request = {16, 16, 16, 0, 24, 0};
    ContextState s = runAndInspect(app);
    EXPECT_TRUE(s.current);
    // Without alpha the legacy descriptor asks for 24 colour bits, 8 per channel. Reading 8 here
    // instead of 16 shows that the fallback picked the format.
    EXPECT_EQ(s.redBits, 8);
    EXPECT_TRUE(s.deviceMade);
}

}  // namespace
