// The free camera on the real application object: keys held for whole frames move it
// along the view's axes at `speed` units per second, whatever the frame rate. The same
// cases run on both platforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestApp.h"
#include "app/CpuInfo.h"
#include "support/TestPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;
using testplatform::postKey;

// Spins until `seconds` have passed since `start`.
void waitUntil(const Clock::time_point& start, double seconds)
{
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    }
}

// Counter ticks per second against the steady clock over 50 ms, each end taken between two
// counter reads that lie close together. The application's own start-up measurement spans a
// few milliseconds, and on a loaded machine one preemption inside it puts the clock off many
// times over (a second of its time then lasts a minute); the case below times a second of it.
int64_t steadyTicksPerSecond()
{
    auto mark = [](uint64_t& ticks) {
        for (int attempt = 0;; ++attempt) {
            const uint64_t before = readTimeStampCounter();
            const Clock::time_point now = Clock::now();
            const uint64_t after = readTimeStampCounter();
            if (after - before < 20000 || attempt == 1000) {
                ticks = before + (after - before) / 2;
                return now;
            }
        }
    };
    uint64_t t0 = 0, t1 = 0;
    const Clock::time_point c0 = mark(t0);
    testplatform::sleepMs(50);
    const Clock::time_point c1 = mark(t1);
    return static_cast<int64_t>(static_cast<double>(t1 - t0) / std::chrono::duration<double>(c1 - c0).count());
}

class Camera : public ::testing::Test {
protected:
    testplatform::SettingsGuard guard;
};

TEST_F(Camera, OneSecondOfForwardsMovesSpeedUnitsAtAnyFrameRate)
{
    const int64_t ticksPerSecond = steadyTicksPerSecond();
    for (double fps : {10.0, 60.0, 1000.0}) {
        SCOPED_TRACE(fps);
        TestApp app;
        app.onInit = [&](TestApp& a) { a.cpuFrequency = ticksPerSecond; };
        float moved = 0;    // the frame time during which the key was held
        float longest = 0;  // a loaded machine stretches frames past 1/fps; the last one overshoots
        Clock::time_point frameStart = Clock::now();
        app.onFrame = [&](TestApp& a, int frame) {
            if (frame == 1) {
                a.onKey(a.forwardsKey, true);
            } else {
                moved += a.frameTime;
                longest = std::max(longest, a.frameTime);
            }
            waitUntil(frameStart, 1.0 / fps);
            frameStart = Clock::now();
            return moved < 1.0f;
        };
        EXPECT_EQ(app.runProgram(), 0);
        const float slack = std::max(2.0f / static_cast<float>(fps), longest) + 0.02f;
        EXPECT_NEAR(moved, 1.0f, slack);
        // The view of a TestApp stays the identity: forward is +z.
        EXPECT_NEAR(app.position.z, 1024.0f * moved, 1024.0f * moved * 0.005f);
        EXPECT_NEAR(app.position.z, 1024.0f, 1024.0f * (slack + 0.01f));
        EXPECT_EQ(app.position.x, 0.0f);
        EXPECT_EQ(app.position.y, 0.0f);
    }
}

TEST_F(Camera, HeldKeysCombineAlongTheViewAxes)
{
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    // A view turned about y: side, up and forward are its rows.
    Matrix4 view = Matrix4::rotationY(0.5f);
    const Vector3 side(view.m[0], view.m[4], view.m[8]);
    const Vector3 up(view.m[1], view.m[5], view.m[9]);
    const Vector3 forward(view.m[2], view.m[6], view.m[10]);
    ASSERT_NEAR(std::fabs(side.x), c, 1e-6f);
    ASSERT_NEAR(std::fabs(side.z), s, 1e-6f);

    struct Case {
        const char* name;
        std::vector<int TestApp::*> held;
        Vector3 direction;  // expected direction of travel (unit length)
    };
    const float d = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {
        {"forwards", {&TestApp::forwardsKey}, forward},
        {"backwards", {&TestApp::backwardsKey}, -forward},
        {"left", {&TestApp::leftKey}, -side},
        {"right", {&TestApp::rightKey}, side},
        {"up", {&TestApp::upKey}, up},
        {"down", {&TestApp::downKey}, -up},
        {"forwards and right", {&TestApp::forwardsKey, &TestApp::rightKey}, (forward + side) * d},
        {"forwards and backwards", {&TestApp::forwardsKey, &TestApp::backwardsKey}, Vector3()},
        {"all six",
         {&TestApp::forwardsKey, &TestApp::backwardsKey, &TestApp::leftKey, &TestApp::rightKey, &TestApp::upKey,
          &TestApp::downKey},
         Vector3()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestApp app;
        float moved = 0;
        app.onFrame = [&](TestApp& a, int frame) {
            if (frame == 1) {
                a.view = view;
                for (int TestApp::*key : k.held)
                    a.onKey(a.*key, true);
            } else {
                moved += a.frameTime;
            }
            return frame < 6;
        };
        EXPECT_EQ(app.runProgram(), 0);
        Vector3 expected = k.direction * (1024.0f * moved);
        float tolerance = 1024.0f * moved * 0.004f + 1e-4f;
        EXPECT_NEAR(app.position.x, expected.x, tolerance);
        EXPECT_NEAR(app.position.y, expected.y, tolerance);
        EXPECT_NEAR(app.position.z, expected.z, tolerance);
        if (k.direction == Vector3()) {
            EXPECT_EQ(app.position, Vector3());
        }
    }
}

TEST_F(Camera, ResetHeldWithForwardsStaysWithinOneStepOfTheStart)
{
    TestApp app;
    float largestStep = 0;
    float worst = 0;
    app.onFrame = [&](TestApp& a, int frame) {
        if (frame == 1) {
            a.position = Vector3(500, 0, 0);
            a.onKey(a.forwardsKey, true);
            a.onKey(a.resetKey, true);
        } else {
            largestStep = std::max(largestStep, a.frameTime * a.speed);
            worst = std::max(worst, length(a.position));
        }
        testplatform::sleepMs(2);
        return frame < 20;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_GT(worst, 0.0f);
    EXPECT_LE(worst, largestStep * 1.002f);
    EXPECT_EQ(app.position.x, 0.0f);
}

TEST_F(Camera, AutoRepeatedSpaceTogglesTheCounterEachTime)
{
    TestApp app;
    std::vector<bool> shown;
    app.onFrame = [&](TestApp& a, int frame) {
        if (frame == 1) {
            postKey(a.mainWindow, 32, true);
            // Auto-repeats: presses of a key that is down.
            postKey(a.mainWindow, 32, true, true);
            postKey(a.mainWindow, 32, true, true);
        }
        shown.push_back(a.showFps);
        return frame < 3;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
}

TEST(KeyInput, FlagsTakeTheCodeModulo256ActionsTheWholeCode)
{
    TestApp app;
    app.onKey(32 + 256, true);  // flags slot 32, but is not the Space key
    EXPECT_TRUE(app.keys[32]);
    EXPECT_TRUE(app.showFps);
    app.onKey(120 + 512, true);
    EXPECT_TRUE(app.keys[120]);
    EXPECT_EQ(app.screenshots, 0);

    app.onKey(32, false);  // releases do nothing but clear the flag
    EXPECT_FALSE(app.keys[32]);
    EXPECT_TRUE(app.showFps);
    app.onKey(120, true);
    EXPECT_EQ(app.screenshots, 1);

    // A key bound to both actions only toggles the counter.
    app.screenshotKey = app.showFpsKey;
    app.onKey(32, true);
    EXPECT_FALSE(app.showFps);
    EXPECT_EQ(app.screenshots, 1);
}

TEST(CameraRotation, TenTurnsOfATenthAddUp)
{
    TestApp app;
    for (int i = 0; i < 10; ++i)
        app.rotateCamera(0.1f, 0, 0);
    EXPECT_NEAR(app.angles.x, 1.0f, 1e-6f);
    EXPECT_EQ(app.angles.y, 0.0f);
    app.rotateCamera(0, -0.25f, 2.0f);
    EXPECT_EQ(app.angles.y, -0.25f);
    EXPECT_NEAR(app.angles.z, 2.0f, 1e-6f);
}

}  // namespace
