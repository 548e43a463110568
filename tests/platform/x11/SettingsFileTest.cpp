/*
 * Exercises a settings store that keeps named integers and texts in a file, through create or
 * open, changes in memory, and close, which writes the file and reports failure. The fixture gives
 * each case its own temporary folder and catches reports in a static list. The reporter and the
 * write function are set for the class as a whole, not per store, so the fixture resets them after
 * each case. The format is also tested alone through parse, without any file.
 */
#include "platform/x11/SettingsFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::SettingsFile;
using platform::SettingsValue;

namespace {

// A private folder per case, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The Kelva folder doesn't exist yet; either the store or writeFile has to make it.
        path = dir + "/Kelva/settings";
        // The list is static and would otherwise carry over reports from the case before.
        reports.clear();
        SettingsFile::setReporter(&record);
    }
    void TearDown() override
    {
        SettingsFile::setReporter(nullptr);
        SettingsFile::setWriteFunction(nullptr);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // The reporter is a plain function without a context argument, so this is static and so is the
    // list it fills.
    static void record(const char* message) { reports.push_back(message); }

    // The result of mkdir is ignored, as the folder may already be there.
    void writeFile(const std::string& text)
    {
        mkdir((dir + "/Kelva").c_str(), 0700);
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that can't be opened reads as an empty string.
    std::string readFile(const std::string& name) const
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir((dir + "/Kelva").c_str())) {
            // Names that start with a dot are left out, among them the folder's own "." and "..".
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    std::string dir, path;
    static std::vector<std::string> reports;
};
std::vector<std::string> SettingsFileTest::reports;

TEST_F(SettingsFileTest, ValuesSurviveAWriteAndReadBackUnderAnyNameWithoutRegardToCase)
{
    {
        SettingsFile store(path);
        EXPECT_FALSE(store.open()) << "no file yet";
        ASSERT_TRUE(store.create());
        EXPECT_TRUE(store.setValue(37, "LeftKey"));
        EXPECT_TRUE(store.setValue(-5, "Negative"));
        // All 32 bits set is -1 as an int, which is what must come back below.
        EXPECT_TRUE(store.setValue(static_cast<int>(0xFFFFFFFFu), "AllBits"));
        // Quotes, backslashes and line breaks have a meaning in the file, so they test the
        // escaping on the way out and back.
        EXPECT_TRUE(store.setText("Greeting", "say \"hi\" \\ then\nleave"));
        EXPECT_TRUE(store.setValue(1, "odd name = # \"x\""));
        EXPECT_TRUE(store.setValue(40, "leftkey")) << "the same value, other case";
        ASSERT_TRUE(store.close()) << store.error();
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Readable and writable by the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SettingsFile store(path);
    ASSERT_TRUE(store.open());
    int v = 0;
    EXPECT_TRUE(store.queryValue(v, "LEFTKEY"));
    EXPECT_EQ(v, 40);
    EXPECT_TRUE(store.queryValue(v, "Negative"));
    EXPECT_EQ(v, -5);
    EXPECT_TRUE(store.queryValue(v, "AllBits"));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(store.queryValue(v, "odd name = # \"x\""));
    EXPECT_EQ(v, 1);
    v = 123;
    EXPECT_FALSE(store.queryValue(v, "Missing"));
    EXPECT_EQ(v, 123) << "a missing value leaves the int alone";

    std::vector<SettingsValue> values;
    ASSERT_TRUE(store.values(values));
    // Six values were set, but "leftkey" overwrote "LeftKey", which leaves five, in the order they
    // were first set.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].name, "LeftKey") << "the first spelling stays";
    EXPECT_TRUE(values[3].isText);
    EXPECT_EQ(values[3].text, "say \"hi\" \\ then\nleave");

    EXPECT_TRUE(store.deleteValue("greeting"));
    EXPECT_FALSE(store.deleteValue("greeting"));
    // Closing and opening again shows that the deletion reached the file, not just the values in
    // memory.
    ASSERT_TRUE(store.close());
    ASSERT_TRUE(store.open());
    ASSERT_TRUE(store.values(values));
    EXPECT_EQ(values.size(), 4u);
}

TEST_F(SettingsFileTest, DefaultPathFollowsXdgConfigHomeElseHome)
{
    // Copied into strings, because the pointers getenv returns may no longer hold after setenv.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string config = savedConfig ? savedConfig : "";
    struct Case {
        const char* config;  // null: unset
        const char* expected;
    } cases[] = {
        {"/xdg/conf", "/xdg/conf/Kelva/settings"},
        {nullptr, "/home/u/.config/Kelva/settings"},
        {"", "/home/u/.config/Kelva/settings"},
        {"relative/conf", "/home/u/.config/Kelva/settings"},
    };
    // HOME stays the same for all cases. An empty or relative XDG_CONFIG_HOME is treated like an
    // unset one and falls back to it.
    setenv("HOME", "/home/u", 1);
    for (const Case& c : cases) {
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsFile::defaultPath(), c.expected) << (c.config ? c.config : "(unset)");
    }
    setenv("HOME", savedHome.c_str(), 1);
    // A variable that was unset before is unset again rather than left empty.
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFileFormat, ParsesValuesCommentsAndLineEndsAndNamesTheBadLine)
{
    std::vector<SettingsValue> values;
    std::string error;
    ASSERT_TRUE(SettingsFile::parse(
        "# comment\n\n  Width = 1024\r\nName=\"a b\"\t\nWidth = -1\nBig = 4294967295\n", values, error))
        << error;
    // Four assignments, but Width appears twice and keeps its first place, so Name is at index 1
    // and Big at index 2.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].number, -1) << "a later line for the same name wins";
    EXPECT_EQ(values[1].text, "a b");
    // 4294967295 is accepted as an unsigned 32-bit number and stored with the same bits, which is
    // -1.
    EXPECT_EQ(values[2].number, -1);

    // Numbers may run from -2147483648 to 4294967295; the two cases just outside those ends must
    // fail. The others cover a missing sign, value or name, trailing characters, an open quote and
    // bad escapes in a name.
    struct Bad {
        const char* text;
        const char* line;
    } bad[] = {
        {"Width 1024\n", "line 1"},
        {"ok = 1\nWidth =\n", "line 2"},
        {"Width = 12x\n", "line 1"},
        {"Width = 4294967296\n", "line 1"},
        {"Width = -2147483649\n", "line 1"},
        {"Text = \"open\n", "line 1"},
        {"Text = \"a\" b\n", "line 1"},
        {"= 5\n", "line 1"},
        {"A\\q = 5\n", "line 1"},
        {"A\\x4 = 5\n", "line 1"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(SettingsFile::parse(b.text, values, error)) << b.text;
        // rfind with position 0 matches at the start only, so the message has to begin with the
        // line number.
        EXPECT_EQ(error.rfind(b.line, 0), 0u) << b.text << " gave " << error;
        // The list still holds three values from the good text when the first bad one is parsed,
        // so a failure has to clear it.
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(SettingsFileTest, AMalformedFileIsReportedOnceReadAsDefaultsAndKeptAsideOnTheNextWrite)
{
    const std::string broken = "LeftKey = 37\nthis is not a setting\n";
    writeFile(broken);
    // Two separate stores open the same broken file, yet just one report is expected: what was
    // already reported is remembered beyond a single store.
    for (int i = 0; i < 2; ++i) {
        SettingsFile store(path);
        // Opening succeeds although the second line is bad. Even the valid LeftKey line before it
        // isn't used.
        ASSERT_TRUE(store.open());
        int v = 5;
        EXPECT_FALSE(store.queryValue(v, "LeftKey")) << "the whole file reads as defaults";
        EXPECT_EQ(v, 5);
    }
    ASSERT_EQ(reports.size(), 1u) << "reported once";
    EXPECT_NE(reports[0].find(path), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("line 2"), std::string::npos) << reports[0];

    {
        SettingsFile store(path);
        ASSERT_TRUE(store.create());
        store.setValue(39, "RightKey");
        ASSERT_TRUE(store.close()) << store.error();
    }
    EXPECT_EQ(readFile(path + ".bad"), broken) << "nothing of the broken file is lost";
    // The second report comes from the write and tells where the broken file was put.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1].find(".bad"), std::string::npos) << reports[1];
    SettingsFile store(path);
    ASSERT_TRUE(store.open());
    int v = 0;
    EXPECT_TRUE(store.queryValue(v, "RightKey"));
    EXPECT_EQ(v, 39);
}

// Fails every write once `budget` bytes have gone through.
ssize_t budget = 0;
ssize_t failingWrite(int fd, const void* data, size_t size)
{
    if (budget <= 0) {
        errno = ENOSPC;
        return -1;
    }
    // Lets part of a write through: with a budget of 20, a request for 500 bytes writes 20 and the
    // next call fails with ENOSPC.
    const size_t n = std::min(size, static_cast<size_t>(budget));
    budget -= static_cast<ssize_t>(n);
    return ::write(fd, data, n);
}
// Writes one byte per call, as a slow pipe or a signal may.
ssize_t byteWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size > 0 ? 1 : 0); }

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryBehind)
{
    {
        SettingsFile store(path);
        ASSERT_TRUE(store.create());
        store.setValue(37, "LeftKey");
        store.setValue(39, "RightKey");
        ASSERT_TRUE(store.close());
    }
    const std::string before = readFile(path);

    // 0 fails before the first byte is written, 20 fails partway through the file.
    for (ssize_t allowed : {0, 20}) {
        budget = allowed;
        SettingsFile::setWriteFunction(&failingWrite);
        SettingsFile store(path);
        ASSERT_TRUE(store.create());
        store.setValue(1000, "LeftKey");
        // 500 characters make sure that the file is longer than the 20 bytes allowed.
        store.setText("Long", std::string(500, 'x').c_str());
        EXPECT_FALSE(store.close()) << "after " << allowed << " bytes";
        EXPECT_NE(store.error().find("No space"), std::string::npos) << store.error();
        EXPECT_EQ(readFile(path), before);
        // The settings file must be the only entry left, so nothing from the failed attempt
        // remains beside it.
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings"});
    }

    // Replaces the failing function; TearDown later puts back the default.
    SettingsFile::setWriteFunction(&byteWrite);
    SettingsFile store(path);
    ASSERT_TRUE(store.create());
    store.setValue(1000, "LeftKey");
    ASSERT_TRUE(store.close()) << "short writes go on until all is written";
    ASSERT_TRUE(store.open());
    int v = 0;
    EXPECT_TRUE(store.queryValue(v, "LeftKey"));
    EXPECT_EQ(v, 1000);
}

}  // namespace
