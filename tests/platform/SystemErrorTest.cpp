/*
 * Checks how Windows error codes become text and how the thread's pending error is consumed. The
 * cases set the error with SetLastError and compare what the helpers return, using systemErrorText
 * as the reference for the other two. Each case sets the error it needs first, because that value
 * is shared by the whole thread.
 */
#include "platform/SystemError.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemError, TextHasNoClosingLineBreak)
{
    for (DWORD code :
         {DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_ACCESS_DENIED), DWORD(ERROR_INVALID_WINDOW_HANDLE)}) {
        const std::string text = platform::systemErrorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '\n') << code;
        EXPECT_NE(text.back(), '\r') << code;
    }
    // A code the system has no message for still says which it was.
    EXPECT_EQ(platform::systemErrorText(0x2000FFFF), "System error 536936447");
}

TEST(SystemError, PendingErrorIsTakenOnce)
{
    SetLastError(0);
    EXPECT_EQ(platform::takeLastSystemError(), "");
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::takeLastSystemError(), platform::systemErrorText(ERROR_FILE_NOT_FOUND));
    // Taking the error also resets it to 0, which is why the second take gives an empty string.
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(platform::takeLastSystemError(), "");
}

TEST(SystemError, FailureNamesTheCallAndTheReason)
{
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(platform::describeFailure("CreateWindowEx"),
              "CreateWindowEx: " + platform::systemErrorText(ERROR_ACCESS_DENIED));
    // With no error pending, the call's name stands alone, without a colon.
    SetLastError(0);
    EXPECT_EQ(platform::describeFailure("CreateWindowEx"), "CreateWindowEx");
}

}  // namespace
