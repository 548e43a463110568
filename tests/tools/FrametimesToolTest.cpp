// tools/frametimes as its user runs it: summaries of real log files, the baseline
// comparison, the plot through gnuplot, and clear refusals of anything that is no log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// An exitCode of -1 means that the command could not be started or did not exit normally.
struct Result {
    int exitCode;
    std::string output;  // stdout and stderr
};

Result runTool(const std::string& args)
{
    // The shell splits args at blanks, so paths must contain none. Joining stderr to stdout lets
    // the tests compare error messages as output.
    const std::string command = std::string(LD_FRAMETIMES) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    char buffer[4096];
    // Read to the end before pclose, so the tool can write everything and does not lose its reader
    // halfway.
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, and the exit code in it is valid only if the process exited by
    // itself.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class FrametimesTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array. It
        // holds the real path afterwards.
        char pattern[] = "/tmp/frametimes_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it. Binary mode keeps CR LF as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool exists(const std::string& name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }

    std::string dir;
};

std::string pass(int count, const char* seconds)
{
    std::string text = "[Beginning of demo]\r\n";
    for (int i = 0; i < count; ++i)
        text += std::string(seconds) + "\r\n";
    return text;
}

TEST_F(FrametimesTool, PrintsEachPassEachLogAndTheWhole)
{
    const std::string a = write("a.log", pass(3, "0.010000") + pass(1, "0.040000"));
    const std::string b = write("b.log", pass(2, "0.020000"));
    const Result r = runTool(a + " " + b);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Totals come from all frames, not from averaging the passes: 4 frames in 0.070 s are 57.1
    // fps, while the mean of 100 and 25 would be 62.5. With so few frames, both lows are the rate
    // of the slowest one: 40 ms gives 25 fps.
    EXPECT_EQ(r.output, a +
                            ", pass 1:\n  3 frames, 0.030 seconds: 100.0 fps\n"
                            "  frame time min 10.000 ms, average 10.000 ms, max 10.000 ms\n"
                            "  1% low 100.0 fps, 0.1% low 100.0 fps\n" +
                            a +
                            ", pass 2:\n  1 frames, 0.040 seconds: 25.0 fps\n"
                            "  frame time min 40.000 ms, average 40.000 ms, max 40.000 ms\n"
                            "  1% low 25.0 fps, 0.1% low 25.0 fps\n" +
                            a +
                            ", all passes:\n  4 frames, 0.070 seconds: 57.1 fps\n"
                            "  frame time min 10.000 ms, average 17.500 ms, max 40.000 ms\n"
                            "  1% low 25.0 fps, 0.1% low 25.0 fps\n" +
                            b +
                            ", pass 1:\n  2 frames, 0.040 seconds: 50.0 fps\n"
                            "  frame time min 20.000 ms, average 20.000 ms, max 20.000 ms\n"
                            "  1% low 50.0 fps, 0.1% low 50.0 fps\n"
                            "overall, 2 logs:\n  6 frames, 0.110 seconds: 54.5 fps\n"
                            "  frame time min 10.000 ms, average 18.333 ms, max 40.000 ms\n"
                            "  1% low 25.0 fps, 0.1% low 25.0 fps\n");
}

TEST_F(FrametimesTool, ComparesWithABaselineAndPlots)
{
    const std::string now = write("now.log", pass(100, "0.010000") + pass(100, "0.010000"));
    const std::string old = write("old.log", pass(100, "0.020000"));
    const Result r = runTool(now + " --baseline " + old + " --plot " + dir + "/plot.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The ratios are the log over the baseline: 10 ms / 20 ms is 0.5, and 100 fps / 50 fps is 2.
    // The log has twice as many frames, which must not affect them.
    EXPECT_NE(r.output.find("compared with the baseline: average frame time 0.500 x, fps 2.000 x, "
                            "1% low 2.000 x, 0.1% low 2.000 x\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("baseline " + old + ":\n  100 frames, 2.000 seconds: 50.0 fps\n"), std::string::npos)
        << r.output;
    // The data gnuplot drew from: one block per pass, and the histogram of every frame.
    for (const char* file : {"plot.png", "plot.dat", "plot-histogram.dat", "plot-baseline.dat", "plot.gp"})
        EXPECT_TRUE(exists(file)) << file;
    std::ifstream png(dir + "/plot.png", std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // The eight bytes every PNG starts with. Existence alone would also accept an empty or broken
    // image.
    EXPECT_EQ(std::string(magic, 8), "\x89PNG\r\n\x1a\n");
    std::ifstream data(dir + "/plot.dat");
    std::string all((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("# pass 2"), std::string::npos);
    EXPECT_NE(all.find("\n99 10\n"), std::string::npos) << "frame 99 of a pass at 10 ms";
}

TEST_F(FrametimesTool, RefusesWhatIsNoLogWithAReasonAndAnErrorExit)
{
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty.log", "", "empty log"},
        {"text.log", "hello\r\n", "line 1: not a frame time: \"hello\""},
        {"negative.log", pass(1, "-0.5"), "line 2: negative frame time -0.5"},
        {"huge.log", pass(1, "1000000000.0"), "line 2: frame time 1000000000.0 s is out of range"},
        {"nobegin.log", "0.016\r\n", "line 1: frame time before the first [Beginning of demo] line"},
    };
    // Each text is used twice, first as the log and then as the baseline of a valid log. The exact
    // comparison also proves that no summary is printed before the refusal.
    for (const auto& c : cases) {
        const std::string path = write(c.name, c.text);
        const Result r = runTool(path);
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.output;
        EXPECT_EQ(r.output, "frametimes: " + path + ": " + c.message + "\n") << c.name;
        // A bad baseline is refused the same way, and no plot is drawn.
        const Result b =
            runTool(write("good.log", pass(1, "0.01")) + " --baseline " + path + " --plot " + dir + "/x.png");
        EXPECT_EQ(b.exitCode, 1) << c.name;
        EXPECT_EQ(b.output, "frametimes: baseline " + path + ": " + c.message + "\n") << c.name;
        EXPECT_FALSE(exists("x.png"));
    }
    const Result missing = runTool(dir + "/none.log");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "frametimes: " + dir + "/none.log: cannot open\n");
    // For a directory only the exit code is fixed, since the wording is left open. Without
    // arguments any code but 0 will do.
    const Result folder = runTool(dir);
    EXPECT_EQ(folder.exitCode, 1) << folder.output;
    EXPECT_NE(runTool("").exitCode, 0) << "no log named";
}

}  // namespace
