// The application's console commands: camera position and angles, and demo recording and
// playback against real files, both on their own and through the running frame loop; key
// bindings through the main window's console and across a restart of the program. The
// same cases run on both platforms.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "TestApp.h"
#include "support/TestPlatform.h"

namespace {

// Reads in binary so that carriage returns and record bytes arrive unchanged on both platforms;
// the log checks expect "\r\n" literally. A file that cannot be opened gives an empty string,
// which then fails the caller's comparison.
std::string fileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using testplatform::DWORD;
using testplatform::SettingsGuard;
using testplatform::TempFolder;

bool exists(const std::string& path) { return testplatform::fileExists(path); }

// Removes a file, which the platform refuses while the file is open on Windows: there a
// true result also says that the program closed it.
bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

// Writes the records as they lie in memory, 20 bytes each, followed by extraBytes filler bytes
// that form no whole record. Two records and 5 extra bytes make a file of 45.
void writeRecords(const std::string& path, const std::vector<DemoRecord>& records, int extraBytes = 0)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // The assertion leaves only this helper, which must return void for it to compile; the calling
    // test carries on with the failure noted.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(records.data(), sizeof(DemoRecord), records.size(), f);
    for (int i = 0; i < extraBytes; ++i)
        std::fputc(0x7F, f);
    std::fclose(f);
}

// The division drops an incomplete record at the end, so a test that cares about stray bytes has
// to check the file's size as well.
std::vector<DemoRecord> readRecords(const std::string& path)
{
    const std::string bytes = fileContents(path);
    std::vector<DemoRecord> records(bytes.size() / sizeof(DemoRecord));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(DemoRecord));
    return records;
}

// Keeps the return value apart from the text, because a handled command may answer with nothing,
// as "setpos" does.
struct Reply {
    bool handled;
    std::string text;
};

// Calls processCommand directly, without the console around it, and copies the text out before the
// local reply is destroyed.
Reply run(FrameworkApp& app, const std::string& line)
{
    TextString reply;
    const bool handled = app.processCommand(line.c_str(), reply);
    return {handled, reply.text()};
}

// --- Camera -------------------------------------------------------------------------

TEST(CameraCommands, PositionAndAnglesAreShownAndSet)
{
    // The vectors are the whole camera state expected after the line, so a command that sets the
    // position is also checked for leaving the angles alone. In "setpos 1e5 2 3" the tokens are 1,
    // a word that counts as 0, and 2, which fills all three places and leaves the 3 unused. In
    // "setpos 1,,2" the gap between the commas gives 0.
    const struct {
        const char* line;
        const char* reply;
        Vector3 position, angles;
    } steps[] = {
        {"pos", "(0.000000, 0.000000, 0.000000)", {0, 0, 0}, {0, 0, 0}},
        {"setpos 1,2,-3", "", {1, 2, -3}, {0, 0, 0}},
        {"POS", "(1.000000, 2.000000, -3.000000)", {1, 2, -3}, {0, 0, 0}},
        {"setpos 4 5 -6", "", {4, 5, -6}, {0, 0, 0}},
        {"SetPos -10, 20, -30", "", {-10, 20, -30}, {0, 0, 0}},
        {"pos", "(-10.000000, 20.000000, -30.000000)", {-10, 20, -30}, {0, 0, 0}},
        {"setpos 0.5,-1.25 ,  7.", "", {0.5f, -1.25f, 7}, {0, 0, 0}},
        // A short line uses its last number again; no number at all gives 0.
        {"setpos 5", "", {5, 5, 5}, {0, 0, 0}},
        // The minus sign is a token of its own and is not repeated.
        {"setpos 5 -6", "", {5, -6, 6}, {0, 0, 0}},
        {"setpos", "", {0, 0, 0}, {0, 0, 0}},
        // Words are no numbers; an exponent splits into a number and a word.
        {"setpos x 2 y", "", {0, 2, 0}, {0, 0, 0}},
        {"setpos inf nan -infinity", "", {0, 0, 0}, {0, 0, 0}},
        {"setpos 1e5 2 3", "", {1, 0, 2}, {0, 0, 0}},
        {"setpos 1,,2", "", {1, 0, 2}, {0, 0, 0}},
        {"angles", "(0.000000, 0.000000, 0.000000)", {1, 0, 2}, {0, 0, 0}},
        {"setangles 0,1.5708,0", "", {1, 0, 2}, {0, 1.5708f, 0}},
        {"ANGLES", "(0.000000, 1.570800, 0.000000)", {1, 0, 2}, {0, 1.5708f, 0}},
        {"setangles -0.5 0.25 3", "", {1, 0, 2}, {-0.5f, 0.25f, 3}},
        {"angles extra words", "(-0.500000, 0.250000, 3.000000)", {1, 0, 2}, {-0.5f, 0.25f, 3}},
    };
    // The same application runs through all the steps, so every row starts from the state of the
    // row above and the order matters.
    TestApp app;
    for (const auto& s : steps) {
        const Reply r = run(app, s.line);
        EXPECT_TRUE(r.handled) << s.line;
        EXPECT_EQ(r.text, s.reply) << s.line;
        EXPECT_FLOAT_EQ(app.position.x, s.position.x) << s.line;
        EXPECT_FLOAT_EQ(app.position.y, s.position.y) << s.line;
        EXPECT_FLOAT_EQ(app.position.z, s.position.z) << s.line;
        EXPECT_FLOAT_EQ(app.angles.x, s.angles.x) << s.line;
        EXPECT_FLOAT_EQ(app.angles.y, s.angles.y) << s.line;
        EXPECT_FLOAT_EQ(app.angles.z, s.angles.z) << s.line;
    }
}

TEST(CameraCommands, OverlongAndHugeNumbersStayInsideTheirBuffersAndTheFloatRange)
{
    TestApp app;
    // 400 nines are far above the largest float, about 3.4e38, and longer than any sensible
    // number. The value must stop at that limit with its sign kept, and the number after it must
    // still be read as the third coordinate.
    const std::string digits(400, '9');
    EXPECT_TRUE(run(app, "setpos " + digits + " -" + digits + " 1").handled);
    EXPECT_EQ(app.position.x, FLT_MAX);
    EXPECT_EQ(app.position.y, -FLT_MAX);
    EXPECT_EQ(app.position.z, 1.0f);
    // The reply of an extreme position is written out whole.
    const Reply r = run(app, "pos");
    EXPECT_EQ(r.text.front(), '(');
    // The last 11 characters are the whole third coordinate with its separator and bracket, so
    // nothing was cut off at the end.
    EXPECT_EQ(r.text.substr(r.text.size() - 11), ", 1.000000)");
    // The largest float has 39 digits before the decimal point, and two coordinates hold it.
    EXPECT_GT(r.text.size(), 2 * 39u);
}

TEST(CameraCommands, OtherWordsAreNotTheApplicationsAndLeaveTheReply)
{
    TestApp app;
    // "demorecord x" begins with the command "demorec" and "posx" with "pos", but the whole word
    // has to match. The byte 0xF0 is negative where char is signed, which matters to code that
    // classifies characters.
    for (const char* line : {"", "   ", "posx", "pos2", "setposition 1 2 3", "hello", "1 2 3", "-", ",pos", "demo",
                             "demorecord x", "\xF0pos"}) {
        // The text put in beforehand shows that a refused line does not even clear the reply.
        TextString reply("untouched");
        EXPECT_FALSE(app.processCommand(line, reply)) << line;
        EXPECT_STREQ(reply.text(), "untouched") << line;
    }
    TextString reply;
    EXPECT_FALSE(app.processCommand(nullptr, reply));
}

// --- Demo commands ------------------------------------------------------------------

TEST(DemoCommands, EachStateAnswersAndTheFilesFollow)
{
    TempFolder temp;
    writeRecords(temp.file("two.dem"), {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, 5);  // 45 bytes
    writeRecords(temp.file("three.dem"), {{1, 1, 1, 0, 0}, {2, 2, 2, 0, 0}, {3, 3, 3, 0, 0}});
    // 19 bytes are one short of a record, so the file holds no frame and cannot be played.
    writeRecords(temp.file("short.dem"), {}, 19);
    const std::string recording = temp.file("my flight.v2.dem");

    TestApp app;
    // The steps form one session, and the two flags give the state after each line. While a
    // recording runs, that state is checked before the file name: a bare "demorec" or "demoplay"
    // then answers about the recording, not about the missing name.
    const struct {
        std::string line;
        const char* reply;
        bool recording, playing;
    } steps[] = {
        {"demostop", "No demo active", false, false},
        {"demorec", "No filename specified", false, false},
        {"demorec   ", "No filename specified", false, false},
        {"demoplay", "No filename specified", false, false},
        {"demoplay " + temp.file("missing.dem"), "Error playing demo", false, false},
        {"demoplay " + temp.file("short.dem"), "Error playing demo", false, false},
        {"demorec " + temp.file("no folder") + testplatform::kPathSeparator + "x.dem", "Error recording demo",
         false, false},
        // The rest of the line is the name: blanks and dots included.
        {"DemoRec " + recording, "Demo recording initialized", true, false},
        {"demorec " + temp.file("other.dem"), "Demo already being recorded", true, false},
        {"demorec", "Demo already being recorded", true, false},
        {"demoplay " + temp.file("two.dem"), "Stop demo recording first", true, false},
        {"demoplay", "Stop demo recording first", true, false},
        {"demostop", "Demo recording stopped", false, false},
        {"demostop", "No demo active", false, false},
        {"demoplay " + temp.file("two.dem"), "Demo play initialized", false, true},
        // A second playback replaces the first.
        {"DEMOPLAY " + temp.file("three.dem"), "Demo play initialized", false, true},
        {"demostop", "Demo play stopped", false, false},
        {"demostop", "No demo active", false, false},
    };
    for (const auto& s : steps) {
        const Reply r = run(app, s.line);
        EXPECT_TRUE(r.handled) << s.line;
        EXPECT_EQ(r.text, s.reply) << s.line;
        EXPECT_EQ(app.demoRecording, s.recording) << s.line;
        EXPECT_EQ(app.demoPlaying, s.playing) << s.line;
        // The playing flag leaves out the earlier line with the same text, which was refused
        // because a recording was running. 45 bytes divided by 20 give the two frames expected
        // here.
        if (s.line.rfind("demoplay " + temp.file("two.dem"), 0) == 0 && s.playing) {
            EXPECT_EQ(app.demoFrameCount, 2u) << "trailing bytes are ignored";
            EXPECT_EQ(app.demoFrames[1].angleY, 10.0f);
        }
        // Only the second playback is spelled in capitals; its three frames show that it replaced
        // the first demo's data instead of adding to it.
        if (s.line.rfind("DEMOPLAY", 0) == 0) {
            EXPECT_EQ(app.demoFrameCount, 3u);
        }
        // demoFile serves as the recording's file and as the playback's log, so it must be null
        // whenever neither is active.
        if (!s.recording && !s.playing) {
            EXPECT_EQ(app.demoFile, nullptr) << s.line << ": no file left open";
        }
    }
    EXPECT_TRUE(exists(recording));
    // The refused "demorec" must not have created or emptied the file it named.
    EXPECT_FALSE(exists(temp.file("other.dem")));
    EXPECT_TRUE(exists(temp.file("demo.log"))) << "the log goes to the working directory";
    EXPECT_TRUE(removeFile(temp.file("demo.log"))) << "the log is closed";
}

TEST(DemoCommands, RecordingDuringAPlaybackEndsThePlaybackAndClosesItsLog)
{
    TempFolder temp;
    writeRecords(temp.file("one.dem"), {{1, 2, 3, 4, 5}});
    TestApp app;
    ASSERT_EQ(run(app, "demoplay one.dem").text, "Demo play initialized");
    // This is the playback's log. The recording started next needs the same member for its own
    // file, so the log has to be closed first or its handle would be lost.
    FILE* log = app.demoFile;
    ASSERT_NE(log, nullptr);

    EXPECT_EQ(run(app, "demorec new.dem").text, "Demo recording initialized");
    EXPECT_TRUE(app.demoRecording);
    EXPECT_FALSE(app.demoPlaying);
    EXPECT_NE(app.demoFile, nullptr);
    EXPECT_TRUE(removeFile(temp.file("demo.log"))) << "the playback log was closed";
    EXPECT_EQ(run(app, "demostop").text, "Demo recording stopped");
    // The second "demostop" finds nothing, so the interrupted playback was ended and not merely
    // hidden behind the recording.
    EXPECT_EQ(run(app, "demostop").text, "No demo active");
    EXPECT_TRUE(exists(temp.file("new.dem")));

    // A playback that cannot start after another one leaves none running.
    ASSERT_EQ(run(app, "demoplay one.dem").text, "Demo play initialized");
    // The running playback is ended even though the new file cannot be opened, so a failed
    // "demoplay" does not fall back to the old demo.
    EXPECT_EQ(run(app, "demoplay gone.dem").text, "Error playing demo");
    EXPECT_FALSE(app.demoPlaying);
    EXPECT_EQ(app.demoFile, nullptr);
    EXPECT_EQ(run(app, "demostop").text, "No demo active");
}

TEST(DemoCommands, PlaybackWithoutALogStillPlays)
{
    TempFolder temp;
    writeRecords(temp.file("one.dem"), {{1, 2, 3, 4, 5}});
    // A folder that already has the log's name makes opening the log for writing fail.
    testplatform::makeFolder(temp.file("demo.log"));  // the log cannot be created
    TestApp app;
    EXPECT_EQ(run(app, "demoplay one.dem").text, "Demo play initialized");
    EXPECT_TRUE(app.demoPlaying);
    EXPECT_EQ(app.demoFile, nullptr);
    // Applies the next record without a frame loop; the only one holds 3 as its z position. With
    // demoFile null this step also has to manage without writing a log line.
    app.updateControls();
    EXPECT_EQ(app.position.z, 3.0f);
    EXPECT_EQ(run(app, "demostop").text, "Demo play stopped");
    testplatform::removeFolder(temp.file("demo.log"));
}

// The guard lives as long as each test, because these tests run the whole program, which reads its
// settings at the start and saves them at exit.
class DemoInTheFrameLoop : public ::testing::Test {
protected:
    SettingsGuard guard;
};

// Records a flight through the frame loop, plays a demo for seven frames and checks the
// recording, the visited records and the log.
TEST_F(DemoInTheFrameLoop, RecordedFramesAndPlayedFramesAndTheLog)
{
    TempFolder temp;
    const std::string recorded = temp.file("flight.dem");
    const std::string three = temp.file("three.dem");
    const std::vector<DemoRecord> threeRecords = {
        {10, 0, 0, 0.1f, 0.2f}, {20, 0, 0, 0.3f, 0.4f}, {30, 0, 0, 0.5f, 0.6f}};
    writeRecords(three, threeRecords, 7);

    // What drawFrame of frames 1 to 10 leaves, so that the recording step of frames 2 to
    // 11 sees it: six of the ten differ from the record before (a roll is not recorded).
    struct Camera {
        Vector3 position, angles;
    };
    // Entry 5 differs from entry 4 in the roll alone, and entries 1, 4 and 7 repeat the one
    // before, so these four must leave no record.
    const Camera cameras[10] = {
        {{101, 102, 103}, {0, 0, 0}},           {{101, 102, 103}, {0, 0, 0}},
        {{104, 102, 103}, {0, 0, 0}},           {{104, 102, 103}, {0.5f, 0, 0}},
        {{104, 102, 103}, {0.5f, 0, 0}},        {{104, 102, 103}, {0.5f, 0, 0.7f}},
        {{104, 102, 103}, {0.5f, 0.25f, 0.7f}}, {{104, 102, 103}, {0.5f, 0.25f, 0.7f}},
        {{104, 102, -1}, {0.5f, 0.25f, 0.7f}},  {{104, -2, -1}, {0.5f, 0.25f, 0.7f}},
    };

    TestApp app;
    std::vector<std::string> replies;
    std::vector<Camera> played;
    Vector3 afterStop;
    std::string logPath;
    // The callback runs after the frame's recording or playback step, so whatever it does takes
    // effect in the following frame. This one-frame shift fixes all the frame numbers below.
    app.onFrame = [&](TestApp& a, int frame) {
        if (frame == 1)
            replies.push_back(run(a, "demorec " + recorded).text);
        if (frame <= 10) {
            a.position = cameras[frame - 1].position;
            a.angles = cameras[frame - 1].angles;
        }
        if (frame == 11) {
            // The step of frame 11 has already recorded the tenth camera when this stops the
            // recording, so the last change is not lost.
            replies.push_back(run(a, "demostop").text);
            // The roll is set before the playback starts. Records carry no roll, so the 0.75 must
            // still be there in every played frame.
            replies.push_back(run(a, "setangles 0 0 0.75").text);
            replies.push_back(run(a, "demoplay " + three).text);
            // The working directory is asked for while the program runs, at the moment the log is
            // created there.
            logPath = testplatform::workingDirectory() + testplatform::kPathSeparator + "demo.log";
        }
        // The playback was started after the step of frame 11, so the first record appears in
        // frame 12, and frames 12 to 18 show seven of them.
        if (frame >= 12 && frame <= 18)
            played.push_back({a.position, a.angles});
        if (frame == 18)
            replies.push_back(run(a, "demostop").text);
        if (frame == 19)
            afterStop = a.position;
        return frame < 19;
    };
    EXPECT_EQ(app.runProgram(), 0);

    EXPECT_EQ(replies, (std::vector<std::string>{"Demo recording initialized", "Demo recording stopped", "",
                                                 "Demo play initialized", "Demo play stopped"}));

    const std::vector<DemoRecord> written = readRecords(recorded);
    // Six records of 20 bytes; the exact size also rules out a partial record, which readRecords
    // would drop unnoticed.
    EXPECT_EQ(fileContents(recorded).size(), 120u);
    // The cameras that differ from the last recorded one: the first, then a change of x at 2, of
    // the x angle at 3, of the y angle at 6, of z at 8 and of y at 9.
    const int changed[] = {0, 2, 3, 6, 8, 9};
    ASSERT_EQ(written.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Camera& c = cameras[changed[i]];
        EXPECT_EQ(written[i].positionX, c.position.x) << i;
        EXPECT_EQ(written[i].positionY, c.position.y) << i;
        EXPECT_EQ(written[i].positionZ, c.position.z) << i;
        EXPECT_EQ(written[i].angleX, c.angles.x) << i;
        EXPECT_EQ(written[i].angleY, c.angles.y) << i;
    }

    // Three records over seven frames go round twice and end on the first one again, which is why
    // the camera stays at x = 10 after the stop.
    const int visited[] = {0, 1, 2, 0, 1, 2, 0};
    ASSERT_EQ(played.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const DemoRecord& r = threeRecords[visited[i]];
        EXPECT_EQ(played[i].position.x, r.positionX) << i;
        EXPECT_EQ(played[i].angles.x, r.angleX) << i;
        EXPECT_EQ(played[i].angles.y, r.angleY) << i;
        EXPECT_EQ(played[i].angles.z, 0.75f) << i << ": the roll is kept";
    }
    EXPECT_EQ(afterStop.x, 10.0f) << "the camera stays at the last played record";

    const std::string log = fileContents(logPath);
    // Removed before the comparison so that a mismatch does not leave the log behind; its text is
    // already in memory.
    removeFile(logPath);
    const std::string time = "[0-9]+\\.[0-9]{6}\r\n";
    // The heading is written at the start of every pass through the demo, not once per playback.
    // Seven frames of three records therefore give groups of three, three and one time lines.
    const std::string begin = "\\[Beginning of demo\\]\r\n";
    EXPECT_TRUE(
        std::regex_match(log, std::regex(begin + time + time + time + begin + time + time + time + begin + time)))
        << log;
}

// The end of the program finishes what the commands left running: the recording is
// closed with every record in it, the playback log is closed and the demo released.
TEST_F(DemoInTheFrameLoop, TheEndOfTheProgramClosesARecordingAndAPlayback)
{
    TempFolder temp;
    {
        TestApp app;
        // No "demostop" is ever sent, so closing the file is left to the end of the program.
        app.onFrame = [&](TestApp& a, int frame) {
            if (frame == 1) {
                EXPECT_EQ(run(a, "demorec " + temp.file("rec.dem")).text, "Demo recording initialized");
            }
            a.position = Vector3(float(frame), 0, 0);  // recorded in frames 2 and 3
            return frame < 3;
        };
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_FALSE(app.demoRecording);
        EXPECT_EQ(app.demoFile, nullptr);
        const std::vector<DemoRecord> written = readRecords(temp.file("rec.dem"));
        // The positions set in frames 1 and 2 are recorded by the steps of frames 2 and 3. The one
        // set in frame 3 has no step after it, so there are two records and the second holds x =
        // 2.
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[1].positionX, 2.0f);
    }
    {
        writeRecords(temp.file("one.dem"), {{1, 2, 3, 4, 5}});
        TestApp app;
        std::string logPath;
        app.onFrame = [&](TestApp& a, int frame) {
            if (frame == 1) {
                EXPECT_EQ(run(a, "demoplay " + temp.file("one.dem")).text, "Demo play initialized");
                logPath = testplatform::workingDirectory() + testplatform::kPathSeparator + "demo.log";
            }
            return frame < 3;
        };
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(app.demoFile, nullptr);
        // The frames are released by the end of runProgram, before the application object itself
        // is destroyed.
        EXPECT_EQ(app.demoFrames, nullptr);
        // Two frames played; a one-record demo begins again every frame.
        const std::string log = fileContents(logPath);
        // The demo starts in frame 1, so only frames 2 and 3 play it, each with a heading and one
        // time line.
        EXPECT_TRUE(std::regex_match(log, std::regex("(\\[Beginning of demo\\]\r\n[0-9]+\\.[0-9]{6}\r\n){2}")))
            << log;
        EXPECT_TRUE(removeFile(logPath)) << "the log is closed";
    }
}

// --- Key bindings -------------------------------------------------------------------

std::string consoleLine(FrameworkApp& app, const char* line)
{
    TextString reply;
    // Takes the way of a line typed into the console, which also answers "bind", whereas run()
    // asks processCommand alone.
    app.runConsoleLine(line, reply);
    return reply.text();
}

// The guard keeps one settings scope around both program runs of the test, so that the second can
// read what the first saved.
class BindInTheMainWindow : public ::testing::Test {
protected:
    SettingsGuard guard;
};

// "bind" through the console, and the bindings it set saved at exit and read by the next
// start; the demo-mode key is never stored, as with the dialog.
TEST_F(BindInTheMainWindow, BindSetsAndListsBindingsWhichTheNextStartReads)
{
    // Through the console the list comes without the line break at its end, which bindCommand
    // itself does write. The lines for fly and Esc must have changed nothing.
    const char listAfter[] = "left        A\r\n"
                             "right       Right\r\n"
                             "forwards    Numpad 8\r\n"
                             "backwards   Down\r\n"
                             "up          Ctrl\r\n"
                             "down        Shift\r\n"
                             "reset       Enter\r\n"
                             "screenshot  F9\r\n"
                             "showfps     Space\r\n"
                             "console     Tab\r\n"
                             "demomode    G";
    std::vector<std::string> replies;
    {
        TestApp app;
        // All the lines run within the first frame, and returning false then ends the program
        // normally, which is when the bindings are saved.
        app.onFrame = [&](TestApp& a, int) {
            for (const char* line : {"bind left a", "BIND forwards numpad 8", "bind demomode G", "bind fly X",
                                     "bind left Esc", "bind"})
                replies.push_back(consoleLine(a, line));
            return false;
        };
        EXPECT_EQ(app.runProgram(), 0);
        EXPECT_EQ(app.leftKey, 'A');
        EXPECT_EQ(app.forwardsKey, 104);
    }
    // Has to stop the test on a wrong count, because the checks below index into the vector.
    ASSERT_EQ(replies.size(), 6u);
    EXPECT_EQ(replies[0], "left bound to A");
    EXPECT_EQ(replies[1], "forwards bound to Numpad 8");
    EXPECT_EQ(replies[2], "demomode bound to G (not stored: back to its default at the next start)");
    EXPECT_EQ(replies[3].rfind("Unknown action \"fly\". Actions: left, right, ", 0), 0u) << replies[3];
    EXPECT_EQ(replies[4].rfind("Unknown key \"Esc\". Keys: Tab, ", 0), 0u) << replies[4];
    EXPECT_EQ(replies[5], listAfter);
    std::map<std::string, DWORD> values;
    for (auto& v : SettingsGuard::values())
        values[v.name] = v.value;
    // Looking up a name with brackets adds it with the value 0 when it is missing, so an unsaved
    // binding fails here as 0. The demo-mode key is asked for with count() instead, which adds
    // nothing.
    EXPECT_EQ(values["LeftKey"], 65u);
    EXPECT_EQ(values["ForwardsKey"], 104u);
    EXPECT_FALSE(values.count("DemoModeKey"));

    // A second application object in the same process stands for the next start; it shares nothing
    // with the first but the saved settings.
    TestApp next;
    std::string list;
    Vector3 moved;
    next.onFrame = [&](TestApp& a, int frame) {
        if (frame == 1) {
            list = consoleLine(a, "bind");
            // The bound key moves the camera from the next frame on.
            a.keys[104] = true;
            return true;
        }
        // Read in the second frame, since the key flag set in the first can only act on a later
        // camera step.
        moved = a.position;
        return false;
    };
    EXPECT_EQ(next.runProgram(), 0);
    std::string expected = listAfter;
    // The 13 characters are the padded name of 12 and the key's letter. Demomode is the only line
    // that falls back to its default, F.
    expected.replace(expected.find("demomode    G"), 13, "demomode    F");
    EXPECT_EQ(list, expected);
    // Only some movement is asked for, because the distance depends on how long the frame took.
    EXPECT_GT(squaredLength(moved), 0.0f);
}

}  // namespace
