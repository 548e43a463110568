// A message that Windows shows in a box: on X11 a line on standard error, and the pending
// error that the error overlay shows at its next frame (and then no more).
#include <gtest/gtest.h>

#include <string>

#include "platform/ErrorMessage.h"
#include "platform/SystemError.h"

namespace {

TEST(ErrorMessage, GoesToStandardErrorAndToTheOverlaysPendingErrorOnce)
{
    platform::takeLastSystemError();
    testing::internal::CaptureStderr();
    platform::showErrorMessage(0, "Could not read the program file \"Lighting.fsh\".", "Error");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Could not read the program file \"Lighting.fsh\".\n");
    EXPECT_EQ(platform::takeLastSystemError(), "Error: Could not read the program file \"Lighting.fsh\".");
    EXPECT_EQ(platform::takeLastSystemError(), "");

    // Several lines stay whole on both sides; the newest message is the one pending.
    testing::internal::CaptureStderr();
    platform::showErrorMessage(0, "first", "Error");
    platform::showErrorMessage(0, "a\nb", "Missing extensions");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: first\nMissing extensions: a\nb\n");
    EXPECT_EQ(platform::takeLastSystemError(), "Missing extensions: a\nb");
}

}  // namespace
