// The program's start folder, from the rule and from a real start elsewhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/FrameworkApp.h"
#include "support/Process.h"
#include "support/SettingsKeyGuard.h"

namespace {

// A drive root keeps its backslash, since "C:" alone would mean the current folder on that drive;
// other folders lose theirs. A bare file name must give an empty string, and the "untouched"
// filling shows that it is really written.
TEST(WorkingDirectory, FolderOfTheProgramPath)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\demo.exe", "C:\\"},  {"C:\\Games\\Demo\\demo.exe", "C:\\Games\\Demo"},
        {"Z:\\d\\x.exe", "Z:\\d"}, {"\\\\server\\share\\x.exe", "\\\\server\\share"},
        {"demo.exe", ""},
    };
    for (const auto& c : cases) {
        char folder[256] = "untouched";
        FrameworkApp::programFolder(c.path, folder, sizeof(folder));
        EXPECT_STREQ(folder, c.folder) << c.path;
    }
}

TEST(WorkingDirectory, RealStartFromAnotherFolderMovesToTheProgramFolder)
{
    SettingsKeyGuard guard;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = thisProgramFolder();
    ProcessResult r = runProcess("\"" + folder + "\\app_probe.exe\" cwd", temp);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0u);
    std::string out = r.output;
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    // The closing line break makes the folder match to its end, so a subfolder of it would not
    // pass. Carriage returns are removed above for this.
    EXPECT_NE(out.find("cwd=" + folder + "\n"), std::string::npos) << out;
}

}  // namespace
