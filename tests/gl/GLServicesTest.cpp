// The OpenGL layer's services in the real main window: error names, the driver-information
// commands, viewport, swap, screenshots on the desktop and overlay text. The screenshot
// cases that both platforms share are in ScreenshotTest.cpp.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/ImageData.h"
#include "renderer/GLGraphicsDevice.h"
#include "support/GLTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Runs the program and calls `body` in the first frame with the context current.
void inFirstFrame(const std::function<void(GLTestApp&)>& body)
{
    GLTestApp app;
    // Without this flag a program that ended before drawing would skip every check in the body and
    // still pass.
    bool ran = false;
    app.onFrame = [&](GLTestApp& a, int) {
        ran = true;
        // A failed ASSERT inside the body leaves just the body; the handler still returns false
        // and the program closes normally.
        body(a);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(ran) << "the program drew no frame";
}

SIZE clientSize(GLTestApp& app)
{
    RECT r;
    GetClientRect(app.mainWindow->handle(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Window pixel (x, y) counted from the top-left corner, as 0xRRGGBB.
uint32_t pixelFromTop(int x, int y, int height)
{
    // The bytes start at zero, so a read that fails gives black and not a leftover value.
    uint8_t p[4] = {};
    // OpenGL counts rows from the bottom: with a height of 600, y 0 from the top is row 599.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

class GLServices : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
};

// --- Errors -------------------------------------------------------------------------

TEST(GLErrorNames, EveryCodeHasItsNameAndOthersTheirNumber)
{
    // 0x4FF and 0x506 lie just outside the named codes, 0x500 to 0x505. Other codes are printed in
    // capital hexadecimal digits without padding.
    const struct {
        unsigned code;
        const char* text;
    } cases[] = {
        {0x500, "GL_INVALID_ENUM"},      {0x501, "GL_INVALID_VALUE"},
        {0x502, "GL_INVALID_OPERATION"}, {0x503, "GL_STACK_OVERFLOW"},
        {0x504, "GL_STACK_UNDERFLOW"},   {0x505, "GL_OUT_OF_MEMORY"},
        {0x506, "Unknown error: 0x506"}, {0x8031, "Unknown error: 0x8031"},
        {0x4FF, "Unknown error: 0x4FF"}, {0xABCDEF, "Unknown error: 0xABCDEF"},
    };
    for (const auto& c : cases) {
        TextString out;
        GLFrameworkApp::appendErrorName(out, c.code);
        EXPECT_STREQ(out.text(), c.text);
    }
}

TEST_F(GLServices, ProvokedErrorsAreNamedOnceThenCleared)
{
    // Mesa keeps one pending error at a time, so each case provokes one.
    const struct {
        const char* name;
        std::function<void()> provoke;
        const char* text;
    } cases[] = {
        {"bad enum", [] { glEnable(0x7FFF); }, "GL_INVALID_ENUM"},
        {"negative size", [] { glViewport(0, 0, -1, -1); }, "GL_INVALID_VALUE"},
        {"end without begin", [] { glEnd(); }, "GL_INVALID_OPERATION"},
        {"pop of an empty stack",
         [] {
             // A matrix stack keeps at least one matrix, so a pop at depth 1 fails and leaves the
             // stack as it was.
             glMatrixMode(GL_MODELVIEW);
             glPopMatrix();
         },
         "GL_STACK_UNDERFLOW"},
        {"push over the top",
         [] {
             glMatrixMode(GL_PROJECTION);
             GLint depth = 0;
             glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &depth);
             // From depth 1 and with a limit of 32, this makes 33 pushes: 31 fill the stack and
             // the last two overflow.
             for (int i = 0; i <= depth; ++i)
                 glPushMatrix();
             // Reads until the overflow has been taken, so that the pops below start with no error
             // pending.
             while (glGetError() != GL_STACK_OVERFLOW) {
             }
             // Put the stack back, then provoke the one error to be read.
             for (int i = 0; i < depth; ++i)
                 glPopMatrix();
             // Of the 32 pops in that example 31 bring the stack back to depth 1 and the last
             // underflows; this read drops that error, which would otherwise hide the overflow to
             // come.
             glGetError();
             for (int i = 0; i <= depth; ++i)
                 glPushMatrix();
             // One pop fewer than before: 31 pops undo the 31 pushes that succeeded, so the stack
             // is back at depth 1 and the overflow is the one error pending.
             for (int i = 0; i < depth - 1; ++i)
                 glPopMatrix();
         },
         "GL_STACK_OVERFLOW"},
    };
    inFirstFrame([&](GLTestApp& app) {
        // A leftover error from the start of the program would be reported in place of the first
        // provoked one.
        EXPECT_STREQ(app.graphicsErrors().text(), "") << "a fresh context has no error";
        for (const auto& c : cases) {
            c.provoke();
            EXPECT_STREQ(app.graphicsErrors().text(), c.text) << c.name;
            // The first read must have cleared the error, or the next case would see it.
            EXPECT_STREQ(app.graphicsErrors().text(), "") << c.name << ": read twice";
        }
    });
}

// Stand in for glGetError in errorText, which takes a plain function pointer; a lambda with
// captures could not be passed, so the script and its position are globals.
GLenum scriptedErrors[8];
int scriptedNext;
// The mask keeps the index within the eight entries even if errorText reads on past the script's
// 0.
GLenum APIENTRY readScripted() { return scriptedErrors[scriptedNext++ & 7]; }
GLenum APIENTRY readAlwaysFailing() { return GL_INVALID_OPERATION; }

TEST(GLErrorText, PendingErrorsAreJoinedWithCommasAndAStuckDriverEndsTheList)
{
    const GLenum two[] = {0x500, 0x501, 0};
    // Overwrites just the first entries, so the script has to carry its own 0; what follows it may
    // be left from an earlier script.
    std::memcpy(scriptedErrors, two, sizeof(two));
    scriptedNext = 0;
    EXPECT_STREQ(GLFrameworkApp::errorText(readScripted).text(), "GL_INVALID_ENUM,GL_INVALID_VALUE");
    // Two codes and the 0 that ends them make three reads: errorText must stop at the first 0.
    EXPECT_EQ(scriptedNext, 3);

    const GLenum three[] = {0x8031, 0x505, 0x502, 0};
    std::memcpy(scriptedErrors, three, sizeof(three));
    scriptedNext = 0;
    EXPECT_STREQ(GLFrameworkApp::errorText(readScripted).text(),
                 "Unknown error: 0x8031,GL_OUT_OF_MEMORY,GL_INVALID_OPERATION");

    // The old second and third codes are still in the array, so an empty text also shows that
    // nothing is read after a leading 0.
    scriptedErrors[0] = 0;
    scriptedNext = 0;
    EXPECT_STREQ(GLFrameworkApp::errorText(readScripted).text(), "");

    // A driver that never stops reporting must not hang the frame.
    TextString stuck = GLFrameworkApp::errorText(readAlwaysFailing);
    // Getting here at all proves that the loop is bounded. The bound itself is left open: the text
    // must merely begin with two repeats.
    EXPECT_EQ(std::string(stuck.text()).find("GL_INVALID_OPERATION,GL_INVALID_OPERATION"), 0u);
}

// --- Driver-information commands ----------------------------------------------------

TEST_F(GLServices, DriverCommandsReplyWithTheDriverStringsWhateverTheCase)
{
    inFirstFrame([](GLTestApp& app) {
        const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        std::string extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // With a single extension there would be no space to replace, and the line-break checks
        // below would prove nothing.
        ASSERT_NE(extensions.find(' '), std::string::npos);
        std::string extensionLines;
        // Every space becomes a CR LF pair, one at the end of the driver's string included: "A B "
        // gives "A", CR LF, "B", CR LF.
        for (char c : extensions)
            extensionLines += c == ' ' ? std::string("\r\n") : std::string(1, c);

        // The rows vary the case, put blanks before the word and a line end after it, and add
        // further words; the reply has to depend on the first word alone.
        const struct {
            const char* line;
            std::string reply;
        } cases[] = {
            {"vendor", vendor},
            {"VENDOR", vendor},
            {"Renderer", renderer},
            {"renderer now please", renderer},
            {"version", version},
            {"VERSION", version},
            {"  version\r\n", version},
            {"extensions", extensionLines},
            {"ExTeNsIoNs", extensionLines},
        };
        for (const auto& c : cases) {
            // The old text must be replaced: a command that appended its reply would give "stale"
            // followed by the vendor.
            TextString reply("stale");
            EXPECT_TRUE(app.processCommand(c.line, reply)) << c.line;
            EXPECT_EQ(std::string(reply.text()), c.reply) << c.line;
        }
        TextString reply;
        app.processCommand("extensions", reply);
        EXPECT_EQ(std::string(reply.text()).find(' '), std::string::npos);
        EXPECT_NE(std::string(reply.text()).find("GL_ARB_multitexture\r\n"), std::string::npos);
    });
}

TEST_F(GLServices, GlobjectsCountsTheTexturesProgramsAndBuffersAliveInTheContext)
{
    inFirstFrame([](GLTestApp& app) {
        // These entry points are loaded at run time and may be null, so they are checked before
        // the first call through them.
        ASSERT_NE(glGenProgramsARB, nullptr);
        ASSERT_NE(glGenBuffersARB, nullptr);
        auto counts = [&app] {
            TextString reply;
            EXPECT_TRUE(app.processCommand("GLObjects", reply));
            // The -1 values tell a number that was not parsed from a real count of 0.
            int t = -1, p = -1, b = -1;
            EXPECT_EQ(std::sscanf(reply.text(), "textures %d, programs %d, buffers %d", &t, &p, &b), 3)
                << reply.text();
            return std::vector<int>{t, p, b};
        };
        // The application may own objects of its own, so the test compares with this starting
        // count and not with fixed numbers.
        const std::vector<int> before = counts();
        // Objects exist once bound; a name past the counted range is not seen.
        GLuint textures[3], program, buffers[2];
        glGenTextures(3, textures);
        for (GLuint t : textures)
            glBindTexture(GL_TEXTURE_2D, t);
        glGenProgramsARB(1, &program);
        glBindProgramARB(GL_VERTEX_PROGRAM_ARB, program);
        glGenBuffersARB(2, buffers);
        for (GLuint b : buffers)
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, b);
        // Brings a fourth texture into being under a name one beyond the counted range, yet the
        // count below must rise by 3.
        glBindTexture(GL_TEXTURE_2D, GLFrameworkApp::kCountedNames + 1);
        EXPECT_EQ(counts(), (std::vector<int>{before[0] + 3, before[1] + 1, before[2] + 2}));

        glBindTexture(GL_TEXTURE_2D, 0);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glDeleteTextures(3, textures);
        const GLuint outside = GLFrameworkApp::kCountedNames + 1;
        // The counter cannot see this texture, so the final comparison would not notice if it were
        // left behind.
        glDeleteTextures(1, &outside);
        glDeleteProgramsARB(1, &program);
        glDeleteBuffersARB(2, buffers);
        EXPECT_EQ(counts(), before);
    });
}

TEST_F(GLServices, OtherLinesGoToTheApplicationsCommands)
{
    inFirstFrame([](GLTestApp& app) {
        // A longer word is a different token; neither layer knows these.
        for (const char* line :
             {"extensionsx", "vendors", "version2", "", "   ", "-", "ver sion", "\xC9xtensions"}) {
            TextString reply;
            // An unknown line must be refused and must also leave the reply empty.
            EXPECT_FALSE(app.processCommand(line, reply)) << line;
            EXPECT_STREQ(reply.text(), "") << line;
        }
        TextString reply;
        // A null line must be refused like an unknown command, without being read.
        EXPECT_FALSE(app.processCommand(nullptr, reply));
        // The application's own commands answer through this layer.
        EXPECT_TRUE(app.processCommand("setpos 1 -2 3", reply));
        // Reads back the position that the line before stored, which shows that both commands
        // reached the same application state.
        EXPECT_TRUE(app.processCommand("Pos", reply));
        EXPECT_STREQ(reply.text(), "(1.000000, -2.000000, 3.000000)");
        EXPECT_TRUE(app.processCommand("demostop", reply));
        // The same reply object held the position a moment ago, so this also shows that the old
        // text is gone.
        EXPECT_STREQ(reply.text(), "No demo active");
    });
}

// --- Viewport and swap --------------------------------------------------------------

TEST_F(GLServices, ViewportTakesTheSizeFromTheOriginAndLeavesTheProjection)
{
    inFirstFrame([](GLTestApp& app) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // An uneven scale cannot be mistaken for the identity or for an ordinary projection, so
        // any reset by setViewport would show.
        glScalef(2, 3, 4);
        GLfloat before[16], after[16];
        glGetFloatv(GL_PROJECTION_MATRIX, before);
        for (auto size : {SIZE{123, 45}, SIZE{1, 1}, SIZE{640, 480}}) {
            app.setViewport(size.cx, size.cy);
            // No viewport value can be -1, so a query that fails cannot look like a match.
            GLint v[4] = {-1, -1, -1, -1};
            glGetIntegerv(GL_VIEWPORT, v);
            EXPECT_EQ(v[0], 0);
            EXPECT_EQ(v[1], 0);
            EXPECT_EQ(v[2], size.cx);
            EXPECT_EQ(v[3], size.cy);
        }
        glGetFloatv(GL_PROJECTION_MATRIX, after);
        EXPECT_EQ(std::memcmp(before, after, sizeof(before)), 0);
        glLoadIdentity();
    });
}

TEST_F(GLServices, ResizingTheWindowSizesTheViewportToTheClientArea)
{
    GLTestApp app;
    GLint viewport[4] = {};
    SIZE client{};
    // Two frames are needed, which inFirstFrame cannot give: the first resizes the window and
    // returns true to go on, the next reads the viewport after the resize has been handled.
    app.onFrame = [&](GLTestApp& a, int frame) {
        if (frame == 1) {
            SetWindowPos(a.mainWindow->handle(), nullptr, 0, 0, 517, 333,
                         SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            return true;
        }
        glGetIntegerv(GL_VIEWPORT, viewport);
        client = clientSize(a);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_GT(client.cx, 0);
    // The window's frame takes part of the 517 pixels, so a viewport set from the outer size would
    // differ from the client width.
    EXPECT_LT(client.cx, 517);
    EXPECT_EQ(viewport[2], client.cx);
    EXPECT_EQ(viewport[3], client.cy);
}

// The window's pixel as the screen shows it, through GDI, as 0xRRGGBB.
uint32_t shownPixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    // COLORREF holds red in its lowest byte, so the channels are put back together in the other
    // order. A failed GetPixel returns CLR_INVALID, which unpacks to white and so equals neither
    // colour of the swap test.
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

TEST_F(GLServices, SwapBuffersShowsTheBackBufferInTheWindow)
{
    inFirstFrame([](GLTestApp& app) {
        const SIZE size = clientSize(app);
        HWND window = app.mainWindow->handle();
        // Two different colours, so that in the second round the window still shows red and the
        // wait has to see a real change to blue.
        for (uint32_t colour : {0xFF0000u, 0x0000FFu}) {
            // The channel bytes are passed without division, which works because each is 0 or 255
            // and glClearColor clamps 255 to 1.
            glClearColor(colour >> 16 & 255, 0, colour & 255, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // Waits until the clear is done, so that the check before the swap cannot pass merely
            // because drawing was late.
            glFinish();
            const uint32_t before = shownPixel(window, size.cx / 2, size.cy / 2);
            app.swapBuffers();
            glFinish();
            EXPECT_NE(before, colour) << "not shown before the swap";
            // The X server shows the swapped picture a moment later on a busy machine.
            uint32_t shown = shownPixel(window, size.cx / 2, size.cy / 2);
            // Gives up after 200 waits of 10 ms, about two seconds, and stops as soon as the
            // colour appears.
            for (int i = 0; i < 200 && shown != colour; ++i) {
                Sleep(10);
                shown = shownPixel(window, size.cx / 2, size.cy / 2);
            }
            EXPECT_EQ(shown, colour);
        }
    });
}

// --- Screenshots --------------------------------------------------------------------

std::string desktopFolder()
{
    // Stays empty if the lookup fails, which SetUp tests for. FALSE asks the shell not to create
    // the folder; SetUp does that.
    char path[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE);
    return path;
}

std::string screenshotName(const std::string& folder, int i)
{
    char name[32];
    // The number is padded to two digits, so 5 gives "\ScreenShot05.tga". The form has to match
    // the names that takeScreenshot writes.
    std::snprintf(name, sizeof(name), "\\ScreenShot%02d.tga", i);
    return folder + name;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void touch(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT leaves just this helper; the caller goes on, with the failure recorded.
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
}

// Removes the test's screenshots from the desktop before and after.
class Screenshots : public GLServices {
protected:
    void SetUp() override
    {
        desktop = desktopFolder();
        // Must come before clear(): with an empty folder the names would begin with a backslash
        // and point at the root of the current drive.
        ASSERT_FALSE(desktop.empty());
        CreateDirectoryA(desktop.c_str(), nullptr);
        clear();
    }
    void TearDown() override { clear(); }
    void clear()
    {
        // Frees all names from 00 to 99, whoever made the files, so that the next free name is
        // known. Deleting a missing file merely fails, and the result is ignored.
        for (int i = 0; i < 100; ++i)
            DeleteFileA(screenshotName(desktop, i).c_str());
    }
    std::string desktop;
};

// A picture whose every pixel differs from its neighbours: colour from position.
void drawPattern(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            // Red and green hold the low bytes of x and y, and blue the bits above them. At x 800,
            // y 599 that gives 32, 87 and 3 | 2 << 2 | 0x80 = 0x8B. The 0x80 keeps every pixel
            // from being black.
            p[2] = uint8_t((x >> 8) | (y >> 8) << 2 | 0x80);
        }
    // The rows in the vector are packed; with an alignment of 4, OpenGL would take a row of 2403
    // bytes to be 2404 long and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With both matrices at the identity this is the lower left corner of the viewport, so the
    // vector's row 0 becomes the bottom row of the window.
    glRasterPos2f(-1, -1);
    glDrawPixels(width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}

TEST_F(Screenshots, AWindowOfOddWidthIsSavedTopRowFirstUnderTheNextFreeName)
{
    // Takes the names 00 to 04, so the screenshot has to be number 05.
    for (int i = 0; i < 5; ++i)
        touch(screenshotName(desktop, i));

    GLTestApp app;
    SIZE client{};
    std::vector<uint8_t> read;
    app.onFrame = [&](GLTestApp& a, int frame) {
        HWND window = a.mainWindow->handle();
        if (frame == 1) {
            // Outer size for a client area of 801 x 600: a row of 2403 bytes.
            RECT outer, inner;
            GetWindowRect(window, &outer);
            GetClientRect(window, &inner);
            // Adds the frame's thickness, outer size less client size, to the wanted client size.
            // If 800 client pixels needed an outer width of 816, it would ask for 801 + 16 = 817.
            SetWindowPos(window, nullptr, 0, 0, 801 + (outer.right - outer.left) - inner.right,
                         600 + (outer.bottom - outer.top) - inner.bottom,
                         SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            return true;
        }
        client = clientSize(a);
        drawPattern(client.cx, client.cy);
        // A pack alignment of 4 must not put gaps into the file's rows.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        a.takeScreenshot();
        GLint alignment = 0;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4) << "the caller's pack alignment is kept";
        // The test's own read needs packed rows: the buffer has exactly 2403 bytes for each of the
        // 600 rows, with no room for padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        read.resize(size_t(client.cx) * client.cy * 3);
        glReadPixels(0, 0, client.cx, client.cy, GL_RGB, GL_UNSIGNED_BYTE, read.data());
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    ASSERT_EQ(client.cx, 801);
    ASSERT_EQ(client.cy, 600);

    const std::string name = screenshotName(desktop, 5);
    ASSERT_TRUE(exists(name));
    // One call must write one file.
    EXPECT_FALSE(exists(screenshotName(desktop, 6)));
    ImageData image;
    ASSERT_TRUE(image.load(name.c_str(), true, Single));
    ASSERT_EQ(image.getWidth(), 801);
    ASSERT_EQ(image.getHeight(), 600);
    ASSERT_EQ(image.getFormat(), PixelFormat::Rgb8);
    const size_t row = 801 * 3;
    // Rows are counted and not checked one by one, so that a flipped or shifted picture gives one
    // failure instead of up to 600.
    int wrongRows = 0;
    for (int y = 0; y < 600; ++y)
        if (std::memcmp(image.getPixels() + row * y, read.data() + row * (599 - y), row) != 0)
            ++wrongRows;
    EXPECT_EQ(wrongRows, 0);
    // The top-left pixel of the file is the window's top-left: x 0, y 599 from the bottom.
    const uint8_t* p = image.getPixels();
    EXPECT_EQ(p[0], 0);
    // 599 is 2 * 256 + 87, so green is 87 and blue is 0x80 | 2 << 2 = 0x88. A file saved bottom
    // row first would have 0 and 0x80 here.
    EXPECT_EQ(p[1], uint8_t(599));
    EXPECT_EQ(p[2], 0x80 | (599 >> 8) << 2);
}

// --- Overlay text -------------------------------------------------------------------

void selectFont(GraphicsDevice& device, TextureID font)
{
    // drawText is given no font, so the test selects it before drawing. The replace mode shows the
    // texture's colours unmixed, which lets the test compare exact pixels.
    device.setTexture(font);
    device.setTextureEnv(EnvReplaceTexture);
    device.apply();
}

TEST_F(GLServices, TextDrawsEachCharactersCellAtItsPlaceAndFeedsLines)
{
    struct Glyph {
        int column, line;  // place in the text, in characters
        unsigned code;
    };
    const struct {
        const char* text;
        float x, y, w, h;
        std::vector<Glyph> glyphs;
    } cases[] = {
        {"A\nB", 0.02f, 0.3f, 0.025f, 0.04f, {{0, 0, 'A'}, {0, 1, 'B'}}},
        {"Hi!", 0.5f, 0.1f, 0.05f, 0.08f, {{0, 0, 'H'}, {1, 0, 'i'}, {2, 0, '!'}}},
        // Codes above 127 take the lower half of the font; tab and CR are glyphs too.
        {"\xC8\t\r\xFF", 0.1f, 0.6f, 0.06f, 0.1f, {{0, 0, 0xC8}, {1, 0, '\t'}, {2, 0, '\r'}, {3, 0, 0xFF}}},
        {"ab\n\ncd", 0.3f, 0.4f, 0.04f, 0.05f, {{0, 0, 'a'}, {1, 0, 'b'}, {0, 2, 'c'}, {1, 2, 'd'}}},
        {"\x01", 0.0f, 0.0f, 0.05f, 0.05f, {{0, 0, 1}}},
    };
    inFirstFrame([&](GLTestApp& app) {
        const TextureID font = createCellFont(*app.device);
        ASSERT_NE(font, -1);
        const SIZE s = clientSize(app);
        for (const auto& c : cases) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            selectFont(*app.device, font);
            app.drawText(c.text, c.x, c.y, c.w, c.h);
            for (const Glyph& g : c.glyphs) {
                // In a window 800 pixels wide the "i" of "Hi!" starts at (0.5 + 0.05 * 1) * 800 =
                // 440.
                const float left = (c.x + c.w * g.column) * s.cx;
                const float top = (c.y + c.h * g.line) * s.cy;
                const float right = left + c.w * s.cx, bottom = top + c.h * s.cy;
                // The font has 16 cells to a row: code 0xC8 is 200, so it lies in column 8 of row
                // 12.
                const uint32_t expected = cellColour(int(g.code % 16), int(g.code / 16));
                const int cx = int((left + right) / 2), cy = int((top + bottom) / 2);
                EXPECT_EQ(pixelFromTop(cx, cy, s.cy), expected) << c.text << " code " << g.code;
                // Just inside the corners, the same cell.
                EXPECT_EQ(pixelFromTop(int(left + 1.5f), int(top + 1.5f), s.cy), expected) << c.text;
                EXPECT_EQ(pixelFromTop(int(right - 1.5f), int(bottom - 1.5f), s.cy), expected) << c.text;
                // Further along the line the neighbour is another glyph, so only the first column
                // must have black to its left. The bound of 2 keeps the tested pixel inside the
                // window.
                if (left >= 2 && g.column == 0) {
                    EXPECT_EQ(pixelFromTop(int(left - 1.5f), cy, s.cy), 0u) << c.text << ": left of the line";
                }
                if (top >= 2 && g.line == 0) {
                    EXPECT_EQ(pixelFromTop(cx, int(top - 1.5f), s.cy), 0u) << c.text << ": above the line";
                }
            }
        }
        // Nothing but the glyphs is drawn: an empty line after the text stays clear.
        glClear(GL_COLOR_BUFFER_BIT);
        selectFont(*app.device, font);
        app.drawText("\n", 0.1f, 0.1f, 0.1f, 0.1f);
        app.drawText("", 0.1f, 0.1f, 0.1f, 0.1f);
        app.drawText(nullptr, 0.1f, 0.1f, 0.1f, 0.1f);
        EXPECT_EQ(pixelFromTop(s.cx / 2, s.cy / 2, s.cy), 0u);
        // Covers every text drawn above, since errors stay pending until they are read.
        EXPECT_STREQ(app.graphicsErrors().text(), "");
    });
}

TEST_F(GLServices, TextLeavesTheOverlayProjectionCurrent)
{
    inFirstFrame([](GLTestApp& app) {
        // Sets up a moved model-view matrix and the texture matrix mode, neither of which is what
        // the test expects afterwards, so both results must come from drawText.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(5, 6, 7);
        glMatrixMode(GL_TEXTURE);
        app.drawText("x", 0.1f, 0.1f, 0.1f, 0.1f);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_PROJECTION);
        GLfloat modelview[16], projection[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // Identity model-view; glOrtho(0, 1, 1, 0, -1, 100): x to 2x-1, y to 1-2y.
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(modelview[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
        // Stored column by column: the translation is in elements 12 to 14, and the depth terms
        // come from -2 / (100 + 1) and -(100 - 1) / (100 + 1). Thus y 0 maps to 1, the top edge,
        // and y 1 to -1.
        const float expected[16] = {2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2.0f / 101, 0, -1, 1, -99.0f / 101, 1};
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(projection[i], expected[i], 1e-6) << i;
    });
}

}  // namespace
