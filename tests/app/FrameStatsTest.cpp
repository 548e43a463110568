// Frame-time statistics: playback logs read into passes, and the summary of their times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameStats.h"

namespace {

const char kBegin[] = "[Beginning of demo]\r\n";

// A log of one pass: `count` frames of `seconds` each, the way the program writes it.
std::string pass(int count, const char* seconds)
{
    std::string text = kBegin;
    // The time is passed as text, so the exact digits reach the parser and malformed entries can
    // be built the same way.
    for (int i = 0; i < count; ++i)
        text += std::string(seconds) + "\r\n";
    return text;
}

TEST(FrameStats, HandMadeLogsGiveTheirSummaries)
{
    // The low figures are frame rates over the slowest share of frames. For the spike, the slowest
    // ten take 0.1 + 9 * 0.01 = 0.19 s, giving 10 / 0.19 = 52.6 fps. For 150 frames, 1.5 rounds up
    // to two, so 2 / 0.08 = 25 fps, and 0.15 rounds up to one, so 1 / 0.05 = 20 fps. Zero total
    // time gives 0 fps instead of a division by zero.
    const struct {
        const char* name;
        std::string log;
        size_t frames;
        double seconds, fps, minMs, averageMs, maxMs, low1, low01;
    } cases[] = {
        {"one frame", pass(1, "0.010000"), 1, 0.010, 100, 10, 10, 10, 100, 100},
        {"all equal", pass(200, "0.020000"), 200, 4.0, 50, 20, 20, 20, 50, 50},
        // 1 % of 1000 is the spike and nine ordinary frames; 0.1 % is the spike alone.
        {"one spike", pass(999, "0.010000") + "0.100000\r\n", 1000, 10.09, 1000 / 10.09, 10, 10.09, 100, 10 / 0.19,
         10},
        // 1 % of 150 frames rounds up to the two slowest.
        {"two slow of 150", pass(148, "0.010000") + "0.030000\r\n0.050000\r\n", 150, 1.56, 150 / 1.56, 10, 10.4,
         50, 25, 20},
        // Passes count together; the marker may also end in a bare line feed.
        {"two passes", pass(2, "0.010000") + "[Beginning of demo]\n0.030000\n0.030000", 4, 0.08, 50, 10, 20, 30,
         1 / 0.03, 1 / 0.03},
        {"frames too short to time", pass(3, "0.000000"), 3, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FrameLog log;
        std::string error;
        // A log that fails to parse ends the test at once, with the parser's message.
        ASSERT_TRUE(parseFrameLog(c.log, log, error)) << c.name << ": " << error;
        // all() joins the passes into one list, so two passes of two frames are summarised as four
        // frames.
        const FrameStats s = frameStats(log.all());
        EXPECT_EQ(s.frames, c.frames) << c.name;
        // Summing many decimal fractions in binary leaves small rounding errors, hence a tolerance
        // in place of equality.
        EXPECT_NEAR(s.seconds, c.seconds, 1e-9) << c.name;
        EXPECT_NEAR(s.fps, c.fps, 1e-6) << c.name;
        EXPECT_NEAR(s.minMs, c.minMs, 1e-6) << c.name;
        EXPECT_NEAR(s.averageMs, c.averageMs, 1e-6) << c.name;
        EXPECT_NEAR(s.maxMs, c.maxMs, 1e-6) << c.name;
        EXPECT_NEAR(s.low1Fps, c.low1, 1e-6) << c.name;
        EXPECT_NEAR(s.low01Fps, c.low01, 1e-6) << c.name;
    }
}

// Compares whole strings, so wording, decimals and line ends are all fixed. The spike log shows
// the rounding: 1000 / 10.09 = 99.108 prints as 99.1.
TEST(FrameStats, TheSummaryLinesReadTheWayTheyAreDocumented)
{
    FrameLog log;
    std::string error;
    ASSERT_TRUE(parseFrameLog(pass(999, "0.010000") + "0.100000\r\n", log, error)) << error;
    EXPECT_EQ(formatFrameStats(frameStats(log.all())),
              "1000 frames, 10.090 seconds: 99.1 fps\r\n"
              "frame time min 10.000 ms, average 10.090 ms, max 100.000 ms\r\n"
              "1% low 52.6 fps, 0.1% low 10.0 fps\r\n");
    // An empty list is valid input and gives zeros throughout, with no division by the frame count
    // or the total time.
    EXPECT_EQ(formatFrameStats(frameStats({})), "0 frames, 0.000 seconds: 0.0 fps\r\n"
                                                "frame time min 0.000 ms, average 0.000 ms, max 0.000 ms\r\n"
                                                "1% low 0.0 fps, 0.1% low 0.0 fps\r\n");
}

TEST(FrameStats, PassesAreSplitAtEachMarker)
{
    FrameLog log;
    std::string error;
    // The third pass begins with a blank line, which is skipped and starts no pass of its own. Its
    // time has one decimal, so the number of digits is not fixed.
    ASSERT_TRUE(parseFrameLog(pass(3, "0.010000") + pass(2, "0.020000") + kBegin + "\r\n0.5\r\n", log, error))
        << error;
    ASSERT_EQ(log.passes.size(), 3u);
    // Exact comparison works because the text and the literal 0.01 both convert to the same
    // nearest double.
    EXPECT_EQ(log.passes[0], std::vector<double>(3, 0.01));
    EXPECT_EQ(log.passes[1], std::vector<double>(2, 0.02));
    EXPECT_EQ(log.passes[2], std::vector<double>(1, 0.5));
    EXPECT_EQ(log.all().size(), 6u);
}

TEST(FrameStats, MalformedLogsAreRefusedWithTheirReason)
{
    const struct {
        const char* name;
        std::string log;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty log"},
        {"blank lines only", "\r\n \r\n", "no frame times in the log"},
        {"markers only", std::string(kBegin) + kBegin, "no frame times in the log"},
        {"text", "hello world\n", "line 1: not a frame time: \"hello world\""},
        {"text after times", pass(2, "0.01") + "0.01 0.02\r\n", "line 4: not a frame time: \"0.01 0.02\""},
        {"no begin line", "0.016000\r\n0.016000\r\n",
         "line 1: frame time before the first [Beginning of demo] line"},
        {"negative", pass(1, "0.01") + "-0.016000\r\n", "line 3: negative frame time -0.016000"},
        {"huge", pass(1, "99999999999999999999999.0"),
         "line 2: frame time 99999999999999999999999.0 s is out of range"},
        {"words strtod would take", pass(1, "inf"), "line 2: not a frame time: \"inf\""},
        {"nan", pass(1, "nan"), "line 2: not a frame time: \"nan\""},
        {"exponent", pass(1, "1e-3"), "line 2: not a frame time: \"1e-3\""},
        {"lone dot", pass(1, "."), "line 2: not a frame time: \".\""},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "line 1: not a frame time: \"?ELF??????\""},
    };
    for (const auto& c : cases) {
        // Log and error are new for each case, so no message can be left over from the one before.
        FrameLog log;
        std::string error;
        EXPECT_FALSE(parseFrameLog(c.log, log, error)) << c.name;
        // The full text is compared, including the line number and the quoted input.
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

}  // namespace
