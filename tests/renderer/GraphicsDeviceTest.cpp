#include "RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicsDeviceState, FreshDeviceHoldsTheInitialState)
{
    RecordingDevice device(4);
    EXPECT_EQ(device.activeUnit, 0);
    EXPECT_EQ(device.currentColorEnv[3], EnvModulate);
    EXPECT_EQ(device.selectedColorEnv[3], EnvNone);
    EXPECT_EQ(device.currentBlendMode, BlendModeAdd);
    EXPECT_EQ(device.applyMask, uint32_t(StateAll));
    EXPECT_TRUE(device.take().empty());
}

} // namespace
