// The frame-rate counter and the debug and error overlay: the median of the ring, which
// texts the frame loop draws when, where, and with which drawing state.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "app/FpsCounter.h"
#include "support/GLTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// --- The counter ----------------------------------------------------------------------

FpsCounter counterOf(const std::vector<float>& samples)
{
    // A new counter must already give 0 before any sample is added, because the "empty ring" case
    // returns it untouched.
    FpsCounter c;
    for (float s : samples)
        c.add(s);
    return c;
}

// Equal samples count once and samples of zero or less are skipped. If fewer than eight distinct
// values remain, the largest one is shown, so 58, 62, 60 gives 62. The result is rounded to the
// nearest whole number and capped at INT_MAX.
TEST(FpsCounter, ShowsTheEighthSmallestDistinctSampleOfTheRing)
{
    std::vector<float> tens, ones;
    for (int i = 1; i <= 15; ++i) {
        tens.push_back(10.0f * i);
        ones.push_back(float(i));
    }
    // Fifteen samples but only fourteen distinct values: counting 10 once makes 80 the eighth.
    std::vector<float> withPair = {10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140};
    std::vector<float> shuffled = {150, 20, 130, 40, 110, 60, 90, 80, 70, 100, 50, 120, 30, 140, 10};
    const struct {
        const char* name;
        std::vector<float> samples;
        int shown;
    } cases[] = {
        {"10 to 150", tens, 80},
        {"any order", shuffled, 80},
        // In sorted order the eighth sample would be 70.
        {"one value twice", withPair, 80},
        {"rounded to nearest", {59.5f, 59.5f, 59.5f, 59.5f, 59.5f, 59.5f, 59.5f, 59.5f}, 60},
        {"rounded down", {1, 2, 3, 4, 5, 6, 7, 59.49f, 70, 80}, 59},
        // Fewer than eight distinct values: the largest of them.
        {"empty ring", {}, 0},
        {"one frame", {61.2f}, 61},
        {"three frames", {58, 62, 60}, 62},
        {"a steady rate", std::vector<float>(15, 75), 75},
        // Frames that could not be measured are not positive and are never shown.
        {"unmeasurable frames", {0, 0, 0, -5, 30}, 30},
        {"huge rates stay in range", {3e9f, 4e9f, 5e9f, 6e9f, 7e9f, 8e9f, 9e9f, 1e10f}, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counterOf(c.samples).value(), c.shown) << c.name;
    }

    // The ring keeps the last 15: a 16th sample replaces the first.
    FpsCounter c = counterOf(ones);
    // Fifteen additions bring the write position back to slot 0, which holds the oldest sample.
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.value(), 8);
    c.add(100);
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(c.samples[0], 100.0f);
    // The ring now holds 2 to 15 and 100. With the 1 gone, the eighth smallest moves from 8 to 9.
    EXPECT_EQ(c.value(), 9);
}

// --- In the frame loop ----------------------------------------------------------------

struct TextCall {
    int frame;
    std::string text;
    // Position and size are fractions of the client area, and the size is that of one character,
    // not of the whole text.
    float x, y, w, h;
};

// Records each text and then passes it on to the real drawing code, so a test can check both the
// calls and the resulting pixels and state.
class OverlayApp : public GLTestApp {
public:
    bool makeFont = true;
    uint8_t digitAlpha = 255;
    std::vector<TextCall> calls;
    std::function<void(OverlayApp&)> beforeSwap;

    bool load() override
    {
        // Loading succeeds without a font too, so the program still runs its frames and the test
        // can see that no text is drawn.
        if (makeFont)
            fontTexture = createCellFont(*device, digitAlpha);
        return true;
    }
    void drawText(const char* text, float x, float y, float w, float h) override
    {
        calls.push_back({frames, text, x, y, w, h});
        GLFrameworkApp::drawText(text, x, y, w, h);
    }
    void swapBuffers() override
    {
        // The hook has to run before the real swap, since the back buffer's contents are undefined
        // afterwards and glReadPixels would no longer be reliable.
        if (beforeSwap)
            beforeSwap(*this);
        GLFrameworkApp::swapBuffers();
    }
};

// The expected text comes from the system itself, so the comparison holds in whatever language
// Windows uses. A code without a message gives an empty string.
std::string systemMessage(DWORD code)
{
    char* message = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text and stores its address
    // through the buffer argument, hence the cast. LocalFree must release it, after the copy is
    // made.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&message), 0,
                   nullptr);
    std::string text = message ? message : "";
    LocalFree(message);
    // System messages end in a line break, which the overlay's text is expected not to have.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

class Overlay : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

// The rate varies from run to run, so any whole number is accepted and the place and size identify
// the counter.
bool isFps(const TextCall& c)
{
    return std::regex_match(c.text, std::regex("[0-9]+")) && c.x == 0.02f && c.y == 0.02f && c.w == 0.035f &&
           c.h == 0.05f;
}

// One text the overlay should draw in a frame: "fps" for the counter, else the text.
struct Expected {
    int frame;
    std::string text;
};

std::string describe(const std::vector<TextCall>& calls)
{
    std::string s;
    for (const TextCall& c : calls)
        s += std::to_string(c.frame) + ": \"" + c.text + "\" at " + std::to_string(c.x) + "," +
             std::to_string(c.y) + " size " + std::to_string(c.w) + "x" + std::to_string(c.h) + "\n";
    return s;
}

// Each case runs the whole program for two frames. Frame 1 sets the switches and provokes the
// errors; frame 2 shows what is repeated: the counter and debug text are, an error already shown
// is not.
TEST_F(Overlay, TextsAreDrawnOnlyWithAFontAndWhenSwitchedOn)
{
    const std::string notFound = systemMessage(ERROR_FILE_NOT_FOUND);
    const std::string denied = systemMessage(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(notFound.empty());
    const struct {
        const char* name;
        bool font;
        bool showFps;
        bool debugPreference;  // "ShowDebugInfo"
        const char* debugText;
        bool glError;     // provoked in frame 1
        // Zero means no error. A code the system has no text for is shown in decimal: 0x2000ABCD
        // becomes 536914893.
        DWORD lastError;  // left in frame 1
        std::vector<Expected> expected;
        // With the overlay not drawn, nobody collects the GL error, so it waits for the next
        // query.
        bool errorLeftPending;  // the GL error is still there in frame 2
    } cases[] = {
        {"no font", false, true, true, "text", true, ERROR_FILE_NOT_FOUND, {}, true},
        {"counter only", true, true, false, "text", true, ERROR_FILE_NOT_FOUND, {{1, "fps"}, {2, "fps"}}, true},
        {"counter off", true, false, false, "", false, 0, {}, false},
        {"overlay on, nothing to show", true, true, true, "", false, 0, {{1, "fps"}, {2, "fps"}}, false},
        {"overlay without the counter", true, false, true, "", true, 0, {{1, "Errors:\nGL_INVALID_ENUM"}}, false},
        {"debug text and a GL error",
         true,
         true,
         true,
         "hello\nworld",
         true,
         0,
         {{1, "fps"},
          {1, "Debug:\nhello\nworld"},
          {1, "Errors:\nGL_INVALID_ENUM"},
          {2, "fps"},
          {2, "Debug:\nhello\nworld"}},
         false},
        {"a system error once",
         true,
         true,
         true,
         "",
         false,
         ERROR_FILE_NOT_FOUND,
         {{1, "fps"}, {1, "Errors:\n" + notFound}, {2, "fps"}},
         false},
        {"both kinds",
         true,
         false,
         true,
         "",
         true,
         ERROR_ACCESS_DENIED,
         {{1, "Errors:\nGL_INVALID_ENUM," + denied}},
         false},
        {"a code without a text",
         true,
         false,
         true,
         "",
         false,
         0x2000ABCD,
         {{1, "Errors:\nSystem error 536914893"}},
         false},
    };
    for (const auto& c : cases) {
        SettingsKeyGuard::clear();
        SettingsKeyGuard::setDword("ShowDebugInfo", c.debugPreference ? 1 : 0);
        // The counter is global and carries samples from one case to the next, so the comparison
        // needs a copy taken just before this run.
        const FpsCounter ringBefore = fpsCounter;
        OverlayApp app;
        app.makeFont = c.font;
        bool pendingInFrame2 = false;
        // The overlay is drawn after this callback, so errors made here appear in the same frame.
        // Returning false ends the program, but that frame's texts are still drawn.
        app.onFrame = [&](GLTestApp& a, int frame) {
            if (frame == 1) {
                a.showFps = c.showFps;
                a.debugText.assign(c.debugText);
                if (c.glError)
                    glEnable(0x7FFF);
                // Set last, as the GL call above could change the thread's error code. Setting 0
                // also wipes whatever earlier calls left behind.
                SetLastError(c.lastError);
                return true;
            }
            pendingInFrame2 = a.graphicsErrors() == "GL_INVALID_ENUM";
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0) << c.name;
        EXPECT_EQ(app.showDebugInfo, c.debugPreference) << c.name;

        bool match = app.calls.size() == c.expected.size();
        // Order counts as well as content: counter, debug text, then errors. The loop stops at the
        // first difference.
        for (size_t i = 0; match && i < c.expected.size(); ++i) {
            const TextCall& call = app.calls[i];
            const Expected& e = c.expected[i];
            if (call.frame != e.frame)
                match = false;
            else if (e.text == "fps")
                match = isFps(call);
            else if (call.text != e.text)
                match = false;
            else if (e.text.rfind("Debug:", 0) == 0)
                match = call.x == 0.02f && call.y == 0.3f && call.w == 0.025f && call.h == 0.04f;
            else
                match = call.x == 0.02f && call.y == 0.6f && call.w == 0.025f && call.h == 0.04f;
        }
        EXPECT_TRUE(match) << c.name << ", drawn:\n" << describe(app.calls);
        EXPECT_EQ(pendingInFrame2, c.errorLeftPending) << c.name;
        if (!c.font || !c.showFps) {
            EXPECT_EQ(std::memcmp(&ringBefore, &fpsCounter, sizeof(FpsCounter)), 0)
                << c.name << ": the ring is not updated";
        }
    }
}

TEST_F(Overlay, TheCounterKeyHidesAndShowsTheCounter)
{
    OverlayApp app;
    app.onFrame = [](GLTestApp& a, int frame) {
        // Pressed in frames 1 and 3: hidden in frames 1 and 2, shown again in frame 3.
        if (frame == 1 || frame == 3)
            a.onKey(static_cast<unsigned>(a.showFpsKey), true);
        // The release is sent in every frame and must not toggle: if it did, frame 1 would show
        // the counter again.
        a.onKey(static_cast<unsigned>(a.showFpsKey), false);
        return frame < 3;
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_EQ(app.calls.size(), 1u) << describe(app.calls);
    EXPECT_EQ(app.calls[0].frame, 3);
    EXPECT_TRUE(isFps(app.calls[0]));
}

TEST_F(Overlay, TheCounterIsBlendedOverThePictureWithTheFont)
{
    OverlayApp app;
    app.digitAlpha = 128;
    // Starts with all channels at 255. The expected values reach 128 at most, so a pixel that was
    // never read cannot pass.
    uint32_t shown = 0xFFFFFFFF;
    std::string text;
    GraphicsDevice* device = nullptr;
    app.onFrame = [](GLTestApp&, int) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return false;
    };
    app.beforeSwap = [&](OverlayApp& a) {
        device = a.device;
        // A failed ASSERT leaves only this lambda. The text then stays empty, and the check after
        // the run stops the test.
        ASSERT_EQ(a.calls.size(), 1u);
        text = a.calls[0].text;
        RECT r;
        GetClientRect(a.mainWindow->handle(), &r);
        // The middle of the first digit's glyph.
        const int x = int((0.02f + 0.035f / 2) * r.right), y = int((0.02f + 0.05f / 2) * r.bottom);
        uint8_t p[4] = {};
        // GL counts rows from the bottom, the client area from the top: with 600 rows, y = 27 is
        // read from row 572.
        glReadPixels(x, r.bottom - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        shown = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];

        EXPECT_EQ(device->currentTextures[0], a.fontTexture);
        EXPECT_EQ(device->currentColorEnv[0], EnvReplaceTexture);
        EXPECT_EQ(device->currentAlphaEnv[0], EnvReplaceTexture);
        EXPECT_TRUE(device->blendingOn);
        EXPECT_EQ(device->currentSrcFactor, BlendSrcAlpha);
        EXPECT_EQ(device->currentDstFactor, BlendInvSrcAlpha);
        EXPECT_EQ(device->currentBlendMode, BlendModeAdd);
        // The checks above read the device's own record of the state; this one asks GL itself.
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_FALSE(text.empty());
    // Half the digit's cell colour over black.
    const unsigned code = static_cast<unsigned char>(text[0]);
    // The font is a grid of 16 columns indexed by character code: '7' is 55, so column 7, row 3.
    const uint32_t cell = cellColour(int(code % 16), int(code / 16));
    for (int shift : {16, 8, 0}) {
        // A channel of 200 at alpha 128 gives 100 over black. The tolerance of 1 allows for the
        // driver's rounding.
        const int expected = int((cell >> shift & 255) * 128 / 255);
        EXPECT_NEAR(int(shown >> shift & 255), expected, 1) << "channel at bit " << shift;
    }
}

}  // namespace
