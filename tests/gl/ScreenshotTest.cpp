// Screenshots in the real main window, the same on both platforms: the next free
// "ScreenShotNN.tga" in the screenshot folder (the desktop on Windows, $XDG_PICTURES_DIR on
// X11, here a folder of the test's own), the client area's pixels in it, and nothing
// overwritten when all hundred names are taken.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "image/ImageData.h"
#include "support/GLTestApp.h"
#include "support/TestPlatform.h"
#ifdef _WIN32
#include <shlobj.h>
#else
#include <stdlib.h>

#include <filesystem>
#endif

namespace {

using testplatform::fileExists;

// A name buffer of the size Windows paths have.
constexpr size_t kPathSize = 260;

void touch(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
}

long fileSize(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

std::string screenshotName(const std::string& folder, int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%cScreenShot%02d.tga", testplatform::kPathSeparator, i);
    return folder + name;
}

// The client area's size.
void clientSize(GLTestApp& app, int& width, int& height)
{
#ifdef _WIN32
    RECT r;
    GetClientRect(app.mainWindow->handle(), &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
#else
    width = app.mainWindow->width();
    height = app.mainWindow->height();
#endif
}

// The folder screenshots go to, emptied of screenshots before and after; on X11 a folder
// of the case's own that $XDG_PICTURES_DIR names while it lives.
class ScreenshotFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        char path[MAX_PATH] = "";
        SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE);
        folder = path;
        ASSERT_FALSE(folder.empty());
        CreateDirectoryA(folder.c_str(), nullptr);
#else
        char made[] = "/tmp/ld-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(made), nullptr);
        folder = made;
        setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
#endif
        clear();
    }
    void TearDown() override
    {
        clear();
#ifndef _WIN32
        unsetenv("XDG_PICTURES_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
#endif
    }
    void clear()
    {
        for (int i = 0; i < 100; ++i)
            std::remove(screenshotName(folder, i).c_str());
    }

    testplatform::SettingsGuard guard;
    std::string folder;
};

TEST_F(ScreenshotFiles, FreeNameIsTheFirstMissingOneAndNoneWhenAllAreTaken)
{
    char name[kPathSize];
    ASSERT_TRUE(GLFrameworkApp::freeScreenshotName(folder.c_str(), name, sizeof(name)));
    EXPECT_EQ(std::string(name), screenshotName(folder, 0));

    for (int i = 0; i < 5; ++i)
        touch(screenshotName(folder, i));
    ASSERT_TRUE(GLFrameworkApp::freeScreenshotName(folder.c_str(), name, sizeof(name)));
    EXPECT_EQ(std::string(name), screenshotName(folder, 5));

    std::remove(screenshotName(folder, 2).c_str());
    ASSERT_TRUE(GLFrameworkApp::freeScreenshotName(folder.c_str(), name, sizeof(name)));
    EXPECT_EQ(std::string(name), screenshotName(folder, 2));

    for (int i = 0; i < 100; ++i)
        touch(screenshotName(folder, i));
    ASSERT_TRUE(GLFrameworkApp::freeScreenshotName(folder.c_str(), name, sizeof(name)) == false);
    std::remove(screenshotName(folder, 99).c_str());
    ASSERT_TRUE(GLFrameworkApp::freeScreenshotName(folder.c_str(), name, sizeof(name)));
    EXPECT_EQ(std::string(name), screenshotName(folder, 99));

    // A folder whose file name would not fit is refused, the buffer not overrun.
    const std::string longFolder(kPathSize - 10, 'a');
    char small[kPathSize + 8];
    std::memset(small, 'x', sizeof(small));
    EXPECT_FALSE(GLFrameworkApp::freeScreenshotName(longFolder.c_str(), small, kPathSize));
    for (size_t i = kPathSize; i < sizeof(small); ++i)
        EXPECT_EQ(small[i], 'x');
    EXPECT_FALSE(GLFrameworkApp::freeScreenshotName(folder.c_str(), name, folder.size() + 10));
}

TEST_F(ScreenshotFiles, AFreedNameIsTakenAgainAndAFullFolderSavesNothing)
{
    for (int i = 0; i < 5; ++i)
        touch(screenshotName(folder, i));
    std::remove(screenshotName(folder, 2).c_str());

    GLTestApp app;
    bool ran = false;
    app.onFrame = [&](GLTestApp& a, int) {
        ran = true;
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        a.takeScreenshot();
        EXPECT_TRUE(fileExists(screenshotName(folder, 2)));
        EXPECT_FALSE(fileExists(screenshotName(folder, 5)));
        ImageData image;
        EXPECT_TRUE(image.load(screenshotName(folder, 2).c_str(), true, Single));
        int width = 0, height = 0;
        clientSize(a, width, height);
        EXPECT_EQ(image.getWidth(), width);
        EXPECT_EQ(image.getHeight(), height);
        if (image.getPixels()) {
            EXPECT_EQ(image.getPixels()[0], 0);
            EXPECT_EQ(image.getPixels()[1], 255);
        }

        for (int i = 0; i < 100; ++i)
            if (!fileExists(screenshotName(folder, i)))
                touch(screenshotName(folder, i));
        a.takeScreenshot();
        EXPECT_EQ(fileSize(screenshotName(folder, 99)), 0) << "no name is free: nothing is overwritten";
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(ran) << "the program drew no frame";
}

}  // namespace
