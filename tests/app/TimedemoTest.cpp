// Timed playback and the console lines of the command line: the lines an argument list
// gives, the timedemo command's answers, and a timed run through the real frame loop and
// main window, with the queue of command-line lines held while it runs. The same cases run
// on both platforms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "shell/ShellTestApp.h"
#include "support/TestPlatform.h"

namespace {

using SettingsKeyGuard = testplatform::SettingsGuard;
using testplatform::kPathSeparator;

// Binary mode keeps each \r\n as it stands in the file, which the patterns below spell out. A file
// that cannot be opened gives an empty string, so a missing log shows up as a failed match.
std::string fileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Record i holds (i, 2i, 3i) as its position, so a frame's position.x alone tells which record is
// being shown: x = 7 means record 7. The records go out as raw memory, so the file follows the
// layout of DemoRecord.
void writeDemo(const std::string& path, int records)
{
    std::vector<DemoRecord> r;
    for (int i = 0; i < records; ++i)
        r.push_back({float(i), float(2 * i), float(3 * i), 0.01f * i, 0.02f * i});
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the caller names it in a command.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(r.data()), std::streamsize(r.size() * sizeof(DemoRecord)));
}

// The case's own folder as working directory: <temp>/Demo, beside <temp>/Demos as in the
// installed layout.
class DemoFolder {
public:
    // Needs a running test, whose name goes into the folder name. The process id keeps test
    // processes running at the same time apart. Two objects alive in one test would share a
    // folder, so a loop must let the first go before making the next.
    DemoFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
#ifdef _WIN32
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        root = std::string(base) + "td_" + test->name() + "_" + std::to_string(GetCurrentProcessId());
#else
        root = (std::filesystem::temp_directory_path() /
                ("td_" + std::string(test->name()) + "_" + std::to_string(getpid())))
                   .string();
#endif
        testplatform::makeFolder(root);
        testplatform::makeFolder(root + kPathSeparator + "Demo");
        testplatform::makeFolder(root + kPathSeparator + "Demos");
        // Taken before the move below, since the destructor has to lead back to it.
        previous = testplatform::workingDirectory();
#ifdef _WIN32
        SetCurrentDirectoryA((root + "\\Demo").c_str());
#else
        std::filesystem::current_path(root + "/Demo");
#endif
    }
    // Goes back to the earlier folder first, because Windows does not delete a folder that is a
    // process's working directory. Errors are dropped: a leftover folder fails no test, and the
    // error_code forms keep file system errors from being thrown out of a destructor.
    ~DemoFolder()
    {
#ifdef _WIN32
        SetCurrentDirectoryA(previous.c_str());
        std::system(("rmdir /s /q \"" + root + "\" >nul 2>nul").c_str());
#else
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(root, ignored);
#endif
    }
    std::string file(const std::string& name) const
    {
        return root + kPathSeparator + "Demo" + kPathSeparator + name;
    }
    std::string root;

private:
    std::string previous;
};

// Expects the line to be taken as a known command, which includes one that answers with an error:
// "timedemo missing.dem" must still return true and give its message in the reply.
std::string run(FrameworkApp& app, const std::string& line)
{
    TextString reply;
    EXPECT_TRUE(app.processCommand(line.c_str(), reply)) << line;
    return reply.text();
}

TEST(CommandLine, EachPlusArgumentBeginsAConsoleLine)
{
    const std::string longValue(10 * 1024, 'x');
    // The program name and 700 pairs make 1401 arguments. Joined with blanks, each pair takes 14
    // characters, so the line is close to 10 KB.
    std::vector<const char*> many = {"LightingDemo.exe"};
    for (int i = 0; i < 700; ++i) {
        many.push_back("+setpos");
        many.push_back("1,2,3");
    }
    const struct {
        const char* name;
        std::vector<const char*> args;
        std::vector<std::string> lines;
    } cases[] = {
        {"none", {"LightingDemo.exe"}, {}},
        {"several, in order",
         {"x.exe", "+setpos", "0,0,-600", "+timedemo", "bench.dem", "3", "+quit"},
         {"setpos 0,0,-600", "timedemo bench.dem 3", "quit"}},
        {"one quoted argument is one line",
         {"x.exe", "+timedemo bench.dem 3", "+pos"},
         {"timedemo bench.dem 3", "pos"}},
        {"commas and minus signs",
         {"x.exe", "+setangles", "-0.5,", "1.5708", ",0"},
         {"setangles -0.5, 1.5708 ,0"}},
        {"an argument with blanks gets its quotes back",
         {"x.exe", "+set", "greeting", "hello world"},
         {"set greeting \"hello world\""}},
        {"quotes inside an argument stay as they are", {"x.exe", "+set", "a", "\"b c\""}, {"set a \"b c\""}},
        {"a plus inside a line is no new line", {"x.exe", "+set", "sum", "1+2"}, {"set sum 1+2"}},
        {"words before the first plus are not commands", {"x.exe", "stray", "words", "+pos"}, {"pos"}},
        {"an empty plus is no line", {"x.exe", "+", "+pos", "+  ", "+"}, {"pos"}},
        {"an empty plus takes the words after it", {"x.exe", "+", "pos"}, {"pos"}},
        {"an unknown command is passed on as it is", {"x.exe", "+frobnicate", "now"}, {"frobnicate now"}},
        {"a missing argument", {"x.exe", "+pos", nullptr, "+quit"}, {"pos", "quit"}},
    };
    // The list has no closing null pointer: the count alone bounds it. A null inside it is passed
    // over, as the last case expects.
    for (const auto& c : cases)
        EXPECT_EQ(FrameworkApp::commandLineCommands(int(c.args.size()), c.args.data()), c.lines) << c.name;

    const std::vector<std::string> lines = FrameworkApp::commandLineCommands(int(many.size()), many.data());
    ASSERT_EQ(lines.size(), 700u) << "a 10 KB command line";
    EXPECT_EQ(lines.front(), "setpos 1,2,3");
    EXPECT_EQ(lines.back(), "setpos 1,2,3");
    // Here the length sits in a single argument of 10240 characters, which has to arrive uncut and
    // must not swallow the +quit behind it.
    const char* huge[] = {"x.exe", "+set", "a", longValue.c_str(), "+quit"};
    EXPECT_EQ(FrameworkApp::commandLineCommands(5, huge),
              (std::vector<std::string>{"set a " + longValue, "quit"}));
}

// The steps share one app and run in order, so each starts from the state the one before it left.
// Moving or removing a step changes what the later ones should answer.
TEST(TimedemoCommand, AnswersEachCaseAndStartsOnlyWithAFile)
{
    DemoFolder folder;
    writeDemo(folder.file("ten.dem"), 10);
    writeDemo(folder.file("my flight.dem"), 4);
    writeDemo(folder.root + kPathSeparator + "Demos" + kPathSeparator + "installed.dem", 3);
    TestApp app;
    const struct {
        std::string line;
        const char* reply;
        bool running;
        unsigned records;
    } steps[] = {
        {"timedemo", "No filename specified", false, 0},
        {"timedemo   ", "No filename specified", false, 0},
        {"timedemo missing.dem", "Error playing demo", false, 0},
        {"timedemo ten.dem 0", "Passes must be from 1 to 10000", false, 0},
        {"timedemo ten.dem 10001", "Passes must be from 1 to 10000", false, 0},
        {"timedemo ten.dem 99999999999999999999", "Passes must be from 1 to 10000", false, 0},
        {"timedemo 3", "Error playing demo", false, 0},  // a name alone, not a count
        {"TimeDemo ten.dem", "Timedemo initialized: 10 records, 1 passes", true, 10},
        // A new run replaces the running one.
        {"timedemo my flight.dem 2", "Timedemo initialized: 4 records, 2 passes", true, 4},
        {"demostop", "Demo play stopped", false, 4},
        // A bare name is also found among the installed camera paths.
        {"timedemo installed.dem 5", "Timedemo initialized: 3 records, 5 passes", true, 3},
        {"demoplay ten.dem", "Demo play initialized", false, 10},
        {"demorec rec.dem", "Demo recording initialized", false, 10},
        {"timedemo ten.dem", "Stop demo recording first", false, 10},
        {"timedemo", "Stop demo recording first", false, 10},
        {"demostop", "Demo recording stopped", false, 10},
    };
    // The record count stays after a stop, hence 4 following the first demostop. Ordinary playback
    // loads its ten records but does not count as a timed run. While recording, even a bare
    // "timedemo" gets the recording answer, so that check comes before the one for the file name.
    for (const auto& s : steps) {
        EXPECT_EQ(run(app, s.line), s.reply) << s.line;
        EXPECT_EQ(app.isTimedemoRunning(), s.running) << s.line;
        // Zero stands for "not checked" and marks the steps before the first demo is loaded.
        if (s.records) {
            EXPECT_EQ(app.demoFrameCount, s.records) << s.line;
        }
    }
    EXPECT_EQ(app.demoFile, nullptr);
}

// The console's own commands and the application's, with a recording device: the
// application's processCommand answers, not the shell tests' table.
class TimedemoApp : public ShellTestApp {
public:
    bool processCommand(const char* line, TextString& reply) override
    {
        return FrameworkApp::processCommand(line, reply);
    }
};

// Needs a living main window made by MainWindow::make, which TestApp sets as its factory; the
// casts rely on that. The run below therefore calls it from inside a frame and keeps the copy.
std::string consoleHistory(TestApp& app)
{
#ifdef _WIN32
    HWND output = static_cast<MainWindow*>(app.mainWindow)->consoleControl(MainWindow::kConsoleOutputId);
    // One more than the text length, as GetWindowTextA also writes a terminating null. The count
    // it returns leaves that null out, so the string does not contain it.
    std::vector<char> buffer(size_t(GetWindowTextLengthA(output)) + 1);
    const int n = GetWindowTextA(output, buffer.data(), int(buffer.size()));
    return std::string(buffer.data(), n > 0 ? size_t(n) : 0);
#else
    return static_cast<MainWindow*>(app.mainWindow)->console().output.text();
#endif
}

class TimedemoRun : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

// Command-line lines: a position, a timed run of a ten-record demo twice, another position
// and quit, run from the end of the second frame on. The run logs twenty frames, holds the rest of the queue until it ends, turns
// the swap interval off for its frames and gives the stored one back, and answers with its
// summary in the console and in timedemo.txt.
TEST_F(TimedemoRun, TwoPassesOfTenRecordsHoldTheQueueAndLogTwentyFrames)
{
    // With a stored setting of on, the calls must be 0 then 1; with off, 0 then 0. The second
    // round shows that the stored value comes back rather than a fixed "on".
    for (const bool storedVSync : {true, false}) {
        SettingsKeyGuard::clear();
        // Has to be stored before the program starts, so that the run finds it as the setting to
        // return to.
        SettingsKeyGuard::setDword("VSync", storedVSync ? 1 : 0);
        DemoFolder folder;
        writeDemo(folder.file("ten.dem"), 10);
        TimedemoApp app;
        // The program works in its own folder: the demo is named in full, the log and the
        // summary are found there.
        const std::string demo = folder.file("ten.dem");
        app.queuedCommands = {"setpos 1,2,3", "nonsense here", "timedemo " + demo + " 2", "setpos 7,8,9", "quit"};
        std::string workFolder;
        std::vector<size_t> queued;
        std::vector<float> playedX;
        std::vector<std::string> deviceCalls;
        std::string history;
        // Takes its samples while frame 23 is being drawn for the last time. The summary in the
        // console and the restored swap interval must therefore be there by then, although the two
        // waiting lines run only after that frame.
        app.onFrame = [&](TestApp& a, int frame) {
            queued.push_back(a.queuedCommands.size());
            playedX.push_back(a.position.x);
            for (const std::string& call : static_cast<TimedemoApp&>(a).recording->take())
                deviceCalls.push_back(call);
            history = consoleHistory(a);
            // Asked for during the run, because the program picks its working folder itself and
            // leaves the one DemoFolder set.
            workFolder = testplatform::workingDirectory();
            return frame < 100;  // quit ends the program long before
        };
        EXPECT_EQ(app.runProgram(), 0);

        EXPECT_EQ(app.frames, 23) << "two first frames, the run's first view, twenty played frames, then the "
                                     "rest of the queue and quit";
        // Stops here on a wrong count, as the loop below reads up to index 22 of both lists.
        ASSERT_EQ(queued.size(), 23u);
        EXPECT_EQ(queued[0], 5u) << "nothing runs before two frames are shown";
        EXPECT_EQ(queued[1], 5u) << "nothing runs before two frames are shown";
        // Frame 3 (f = 2) shows record 0 as the first view, replacing the x = 1 from the first
        // setpos. Frames 4 to 13 then play records 0 to 9, and frames 14 to 23 play them again: f
        // = 13 gives (13 - 3) % 10 = 0.
        for (int f = 2; f < 23; ++f) {
            EXPECT_EQ(queued[f], 2u) << "frame " << f + 1 << ": the queue waits for the run";
            EXPECT_EQ(playedX[f], float(f == 2 ? 0 : (f - 3) % 10)) << "frame " << f + 1;
        }
        EXPECT_TRUE(app.queuedCommands.empty());
        EXPECT_EQ(app.position.x, 7.0f) << "the position after the run is the next line's";
        EXPECT_FALSE(app.isTimedemoRunning());
        EXPECT_EQ(deviceCalls,
                  (std::vector<std::string>{"setVSync 0", storedVSync ? "setVSync 1" : "setVSync 0"}));

        const std::string log = fileContents(workFolder + kPathSeparator + "demo.log");
        // The log lies outside the DemoFolder, whose destructor will not remove it. Left behind,
        // it could be mistaken for the next round's.
        std::remove((workFolder + kPathSeparator + "demo.log").c_str());
        const std::string time = "[0-9]+\\.[0-9]{6}\r\n", begin = "\\[Beginning of demo\\]\r\n";
        std::string pass;
        for (int i = 0; i < 10; ++i)
            pass += time;
        // The whole log has to match: two passes of one heading and ten times, 22 lines in all.
        // One time too many or too few fails.
        EXPECT_TRUE(std::regex_match(log, std::regex(begin + pass + begin + pass))) << log;

        const std::string summary = fileContents(workFolder + kPathSeparator + "timedemo.txt");
        std::remove((workFolder + kPathSeparator + "timedemo.txt").c_str());
        const std::string number = "[0-9]+\\.[0-9]+";
        EXPECT_TRUE(std::regex_match(
            summary, std::regex("20 frames, " + number + " seconds: " + number + " fps\r\n" + "frame time min " +
                                number + " ms, average " + number + " ms, max " + number + " ms\r\n" + "1% low " +
                                number + " fps, 0.1% low " + number + " fps\r\n")))
            << summary;
        // The console shows each line's echo and reply, and the summary when the run ended.
        const std::string shown = summary.substr(0, summary.size() - 2);
        const size_t unknown =
            history.find("> nonsense here\r\nInvalid command. Type help for a list of valid commands.");
        const size_t started =
            history.find("> timedemo " + demo + " 2\r\nTimedemo initialized: 10 records, 2 passes");
        // Looks for the summary at the start of a line and without its own closing \r\n, so it
        // does not matter what follows it in the console.
        const size_t ended = history.find("\r\n" + shown);
        EXPECT_NE(unknown, std::string::npos) << history;
        EXPECT_NE(started, std::string::npos) << history;
        EXPECT_NE(ended, std::string::npos) << history;
        // The order shows that the unknown command did not stop the queue and that the summary
        // came after the start. A text not found would be npos, the largest value, which the
        // checks above rule out first.
        EXPECT_LT(unknown, started);
        EXPECT_LT(started, ended);
    }
}

}  // namespace
