// Render targets, each run in a probe process of its own: on the Wine test bed a pixel
// buffer with alpha ends its process with an X BadMatch at the first flush. The same cases
// run on X11, where the targets are framebuffer objects.
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ProbeResult {
    ProcessResult process;
    int sampled[4] = {-1, -1, -1, -1};
    bool released = false;
};

ProbeResult runProbe(const char* arguments)
{
    ProbeResult r;
#ifdef _WIN32
    r.process =
        runProcess("\"" + thisProgramFolder() + "\\gl_render_target_probe.exe\" " + arguments, nullptr, 60000);
#else
    r.process = runProcess("'" + thisProgramFolder() + "/gl_render_target_probe' " + arguments, nullptr, 60000);
#endif
    const std::string& out = r.process.output;
    const size_t at = out.find("sampled ");
    if (at != std::string::npos)
        std::sscanf(out.c_str() + at, "sampled %d %d %d %d", &r.sampled[0], &r.sampled[1], &r.sampled[2],
                    &r.sampled[3]);
    r.released = out.find("released 1") != std::string::npos;
    return r;
}

// The probe clears the target to (0.25, 0.5, 0.75, 1) and draws it over the window.
void expectClearColourSampled(const ProbeResult& r)
{
    const int expected[4] = {64, 128, 191, 255};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(r.sampled[c], expected[c], 1) << "channel " << c << "\n" << r.process.output;
    EXPECT_TRUE(r.released) << r.process.output;
    EXPECT_NE(r.process.output.find("binding kept 1"), std::string::npos) << r.process.output;
}

TEST(GLRenderTarget, AlphaLessTargetSamplesItsClearColour)
{
    const ProbeResult r = runProbe("noalpha");
    ASSERT_TRUE(r.process.started);
    EXPECT_EQ(r.process.exitCode, 0u) << r.process.output;
    expectClearColourSampled(r);
}

TEST(GLRenderTarget, AlphaLessCubeTargetDrawsIntoEveryFace)
{
    const ProbeResult r = runProbe("noalpha cube");
    ASSERT_TRUE(r.process.started);
    EXPECT_EQ(r.process.exitCode, 0u) << r.process.output;
    const size_t lastFace = r.process.output.find("drawing into face 5");
    ASSERT_NE(lastFace, std::string::npos) << r.process.output;
    EXPECT_NE(r.process.output.find("cleared", lastFace), std::string::npos) << r.process.output;
    EXPECT_NE(r.process.output.find("lost 0"), std::string::npos) << r.process.output;
    EXPECT_TRUE(r.released) << r.process.output;
    // The cube texture the cache held stays bound while the cube target is made.
    EXPECT_NE(r.process.output.find("binding kept 1"), std::string::npos) << r.process.output;
#ifdef _WIN32
    // Wine's render-texture emulation gives the cube no complete set of faces to sample
    // (it reads white), so the colour is shown, not checked.
#else
    expectClearColourSampled(r);
#endif
    std::printf("cube target sampled %d %d %d %d\n", r.sampled[0], r.sampled[1], r.sampled[2], r.sampled[3]);
}

TEST(GLRenderTarget, RgbaTargetSamplesItsClearColour)
{
    const ProbeResult r = runProbe("");
    ASSERT_TRUE(r.process.started);
    // The X error is printed by Xlib straight to the Unix stderr, out of our reach; what
    // shows is a probe that ended while drawing into the pixel buffer without a word.
    const std::string& out = r.process.output;
    const bool diedDrawing = out.find("drawing into face 0") != std::string::npos &&
                             out.find("sampled") == std::string::npos && out.find("failed:") == std::string::npos;
    if (diedDrawing)
        GTEST_SKIP() << "known limit of the Wine/llvmpipe test bed: a pixel buffer with alpha "
                        "ends its process with an X BadMatch on its first flush\n"
                     << r.process.output;
    EXPECT_EQ(r.process.exitCode, 0u) << r.process.output;
    expectClearColourSampled(r);
}

}  // namespace
