// The demonstration in the real main window: its start values, the extension check and its
// message box, the program error boxes, the light passes with their program constants,
// and a model with fewer batches than textures. Each case runs the whole program in a
// folder layout of its own (Demo/ with the programs, Models/ and Textures/ beside it).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "demo/LightingDemoApp.h"
#include "glext/Extensions.h"
#include "image/ImageData.h"
#include "model/GLMesh.h"
#include "renderer/GLGraphicsDevice.h"
#include "shell/MainWindow.h"
#include "support/SettingsKeyGuard.h"

namespace {

const char* const kTextureNames[] = {"BrownFloor", "Demwall", "Demwall2", "BrownBase", "Angle1",
                                     "Angle2",     "Demon1",  "Demon2",   "DemWin6",   "Lampon2"};

// A device that notes which textures and blend states reach the API.
class WatchedDevice : public GLGraphicsDevice {
public:
    using GLGraphicsDevice::GLGraphicsDevice;
    void applyTexture(TextureID id) override
    {
        if (id != currentTextures[activeUnit])
            appliedTextures.push_back(id);
        GLGraphicsDevice::applyTexture(id);
    }
    void applyBlending(int32_t src, int32_t dst, int32_t mode) override
    {
        blendPerApply.push_back(blendingSelected && src == BlendOne && dst == BlendOne && mode == BlendModeAdd);
        GLGraphicsDevice::applyBlending(src, dst, mode);
    }
    std::vector<TextureID> appliedTextures;
    std::vector<bool> blendPerApply;  // additive blending selected, per apply
};

// The program's folder layout in a temporary folder, removed again at the end.
class DemoLayout {
public:
    DemoLayout()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        root = std::string(temp) + "ld_demo_" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(++serial);
        for (const char* d : {"", "\\Demo", "\\Models", "\\Models\\DmTutorial", "\\Textures"})
            CreateDirectoryA((root + d).c_str(), nullptr);
        for (const char* name : kTextureNames)
            copy(std::string(LD_DEMO_DATA "/Models/DmTutorial/") + name + ".dds",
                 "Models\\DmTutorial\\" + std::string(name) + ".dds");
        copy(LD_DEMO_DATA "/Models/DmTutorial/DmTutorial.kmdl", "Models\\DmTutorial\\DmTutorial.kmdl");
        copy(LD_DEMO_DATA "/Textures/font2.dds", "Textures\\font2.dds");
        copy(LD_DEMO_SOURCE "/Lighting.vsh", "Demo\\Lighting.vsh");
        copy(LD_DEMO_SOURCE "/Lighting.fsh", "Demo\\Lighting.fsh");
    }
    ~DemoLayout() { removeTree(root); }

    std::string path(const std::string& relative) const { return root + "\\" + relative; }
    std::string demoFolder() const { return path("Demo"); }
    void write(const std::string& relative, const std::string& text) const
    {
        FILE* f = std::fopen(path(relative).c_str(), "wb");
        ASSERT_NE(f, nullptr) << relative;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    void remove(const std::string& relative) const { DeleteFileA(path(relative).c_str()); }

    std::string root;

private:
    void copy(const std::string& from, const std::string& to) const
    {
        EXPECT_TRUE(CopyFileA(from.c_str(), path(to).c_str(), FALSE)) << from;
    }
    static void removeTree(const std::string& dir)
    {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                const std::string full = dir + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    removeTree(full);
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
        RemoveDirectoryA(dir.c_str());
    }
};

// Answers the first message box of this process from a thread of its own, noting its
// caption and text.
class BoxWatcher {
public:
    BoxWatcher() : thread([this] { watch(); }) {}
    ~BoxWatcher() { finish(); }
    // Waits for the thread to have answered a box, or to have given up.
    void finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    bool seen = false;
    std::string caption, text;
    bool errorIcon = false;

private:
    static BOOL CALLBACK findBox(HWND hwnd, LPARAM param)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        char cls[32] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        if (pid == GetCurrentProcessId() && std::string(cls) == "#32770" && IsWindowVisible(hwnd)) {
            *reinterpret_cast<HWND*>(param) = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    void watch()
    {
        for (int i = 0; i < 1500; ++i) {
            HWND box = nullptr;
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
            if (box) {
                char buffer[2048] = {};
                GetWindowTextA(box, buffer, sizeof buffer);
                caption = buffer;
                GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
                text = buffer;
                // The box's icon is the system's error icon.
                const HICON error = LoadIconA(nullptr, IDI_ERROR);
                for (int id : {0x0440, 0x0014}) {
                    const LRESULT icon = SendDlgItemMessageA(box, id, STM_GETICON, 0, 0);
                    errorIcon = errorIcon || (icon != 0 && reinterpret_cast<HICON>(icon) == error);
                }
                seen = true;
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return;
            }
            if (stop)
                return;
            Sleep(20);
        }
    }
    std::atomic<bool> stop{false};
    std::thread thread;
};

// The demonstration, started in a layout's Demo folder, with its device watched and an
// option to hide the fragment-program extension from it.
class DemoTestApp : public LightingDemoApp {
public:
    explicit DemoTestApp(const std::string& folder) : folder(folder) { mainWindowFactory = &MainWindow::make; }

    int runProgram()
    {
        if (!InitInstance())
            return ExitInstance();
        return Run();
    }
    bool init() override
    {
        const bool ok = LightingDemoApp::init();
        // The start made the test program's folder current; the demo loads from its own.
        SetCurrentDirectoryA(folder.c_str());
        return ok;
    }
    bool createGraphics(HWND window, int multisample, bool fullscreen, int refreshRate) override
    {
        if (!LightingDemoApp::createGraphics(window, multisample, fullscreen, refreshRate))
            return false;
        delete device;
        device = watched = new WatchedDevice(hdc, hglrc);
        if (hideFragmentProgram)
            GL_ARB_fragment_program = false;
        return true;
    }
    bool load() override
    {
        loadResult = LightingDemoApp::load();
        loaded = true;
        const GLubyte* error = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        programError = error ? reinterpret_cast<const char*>(error) : "";
        if (model)
            batchesLoaded = model->getBatchCount();
        return loadResult;
    }
    bool drawFrame() override
    {
        watched->appliedTextures.clear();
        watched->blendPerApply.clear();
        const bool ok = LightingDemoApp::drawFrame();
        ++frames;
        return onFrame(*this) && ok;
    }

    std::string folder;
    bool hideFragmentProgram = false;
    WatchedDevice* watched = nullptr;
    std::function<bool(DemoTestApp&)> onFrame = [](DemoTestApp&) { return false; };
    bool loaded = false;
    bool loadResult = false;
    std::string programError;
    uint32_t batchesLoaded = 0;
    int frames = 0;
};

class LightingDemo : public ::testing::Test {
protected:
    SettingsKeyGuard guard;
    DemoLayout layout;
};

TEST(LightingDemoStart, InitSetsTheFourLightsAndTheProjectionAndResetTheStartCamera)
{
    LightingDemoApp app;
    EXPECT_TRUE(app.init());
    const struct {
        Vector3 position;
        ColorRGBA colour;
    } expected[] = {
        {{-800, -120, 190}, {0, 0, 1, 1}},
        {{800, -120, -190}, {0, 0, 1, 1}},
        {{160, -40, 70}, {1, 0.7f, 0.1f, 1}},
        {{-160, -40, -70}, {1, 0.7f, 0.1f, 1}},
    };
    ASSERT_EQ(app.lights.count(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        const Light& l = app.lights[i];
        EXPECT_EQ(l.position.x, expected[i].position.x) << i;
        EXPECT_EQ(l.position.y, expected[i].position.y) << i;
        EXPECT_EQ(l.position.z, expected[i].position.z) << i;
        EXPECT_EQ(l.colour.r, expected[i].colour.r) << i;
        EXPECT_EQ(l.colour.g, expected[i].colour.g) << i;
        EXPECT_EQ(l.colour.b, expected[i].colour.b) << i;
        EXPECT_EQ(l.colour.a, 1.0f) << i;
    }
    EXPECT_EQ(app.projection, Matrix4::perspective(1.3962635f, 0.75f, 0.1f, 6000.0f));
    EXPECT_TRUE(app.exit());

    app.position = Vector3(5, 6, 7);
    app.angles = Vector3(0.1f, 0.2f, 0.3f);
    app.resetCamera();
    EXPECT_EQ(app.position.x, 0.0f);
    EXPECT_EQ(app.position.y, 0.0f);
    EXPECT_EQ(app.position.z, -600.0f);
    EXPECT_EQ(app.angles.x, 0.0f);
    EXPECT_EQ(app.angles.y, 0.0f);
    EXPECT_EQ(app.angles.z, 0.0f);

    // Eight bits per colour, no alpha, 24 depth bits; the stencil request stays as it was.
    PixelFormatRequest request = {1, 2, 3, 4, 5, 0};
    app.selectPixelFormat(request);
    EXPECT_EQ(request.redBits, 8);
    EXPECT_EQ(request.greenBits, 8);
    EXPECT_EQ(request.blueBits, 8);
    EXPECT_EQ(request.alphaBits, 0);
    EXPECT_EQ(request.depthBits, 24);
    EXPECT_EQ(request.stencilBits, 0);
}

TEST(LightingDemoStart, MissingExtensionsTextListsSupportedThenMissing)
{
    const std::string head = "The following required OpenGL extensions are supported:\n\n";
    const std::string middle = "\nToo bad, these required OpenGL extensions aren't supported by the graphic card "
                               "and driver you're using:\n\n";
    const std::string tail = "\nThis application will now exit.";
    const std::string vp = "GL_ARB_vertex_program\n", fp = "GL_ARB_fragment_program\n";
    const struct {
        bool vertex, fragment;
        std::string text;
    } cases[] = {
        {true, true, ""},
        {true, false, head + vp + middle + fp + tail},
        {false, true, head + fp + middle + vp + tail},
        {false, false, head + middle + vp + fp + tail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LightingDemoApp::missingExtensionsText(c.vertex, c.fragment).text(), c.text)
            << c.vertex << c.fragment;
}

TEST_F(LightingDemo, LoadsEverythingAndDrawsFourPassesWithTheLastLightsConstants)
{
    DemoTestApp app(layout.demoFolder());
    float vertex[2][4] = {}, fragment[3][4] = {};
    float forward[3] = {};
    Vector3 camera;
    uint32_t normalBatches = 0;
    size_t texturesPerFrame = 0, appliesPerFrame = 0;
    std::vector<bool> blends;
    std::vector<TextureID> applied;
    uint32_t litPixels = 0;
    // The top level of each batch's texture and of the font, as the context holds them.
    std::vector<std::vector<uint8_t>> uploaded;
    BoxWatcher box;
    app.onFrame = [&](DemoTestApp& a) {
        camera = a.position;
        forward[0] = a.view.m[2];
        forward[1] = a.view.m[6];
        forward[2] = a.view.m[10];
        for (int k = 0; k < 2; ++k)
            glGetProgramLocalParameterfvARB(GL_VERTEX_PROGRAM_ARB, k, vertex[k]);
        for (int k = 0; k < 3; ++k)
            glGetProgramLocalParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, k, fragment[k]);
        for (uint32_t i = 0; i < a.model->getBatchCount(); ++i)
            normalBatches += a.model->getBatch(i)->findAttribute(Normal, 0) ? 1 : 0;
        applied = a.watched->appliedTextures;
        blends = a.watched->blendPerApply;
        texturesPerFrame = applied.size();
        appliesPerFrame = blends.size();
        // The back buffer holds the lit room.
        RECT r;
        GetClientRect(WindowFromDC(a.hdc), &r);
        std::vector<uint8_t> pixels(size_t(r.right) * r.bottom * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, r.right, r.bottom, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t p = 0; p < pixels.size(); p += 4)
            litPixels += pixels[p] + pixels[p + 1] + pixels[p + 2] > 60 ? 1 : 0;
        std::vector<TextureID> handles(a.textures.data(), a.textures.data() + a.textures.count());
        handles.push_back(a.fontTexture);
        for (size_t k = 0; k < handles.size(); ++k) {
            const bool font = k == handles.size() - 1;
            std::vector<uint8_t> texels(256 * 256 * (font ? 4 : 3));
            if (const auto* record = a.device->findTexture(handles[k])) {
                glActiveTextureARB(GL_TEXTURE0_ARB);
                glBindTexture(GL_TEXTURE_2D, record->name);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glGetTexImage(GL_TEXTURE_2D, 0, font ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, texels.data());
            }
            uploaded.push_back(texels);
        }
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    box.finish();

    EXPECT_FALSE(box.seen) << box.caption << ": " << box.text;
    EXPECT_TRUE(app.loadResult);
    EXPECT_EQ(app.frames, 1);
    EXPECT_EQ(app.batchesLoaded, 10u);
    EXPECT_EQ(normalBatches, 10u);

    // After resetCamera the camera stands at (0, 0, -600) looking along +z.
    EXPECT_EQ(camera.x, 0.0f);
    EXPECT_EQ(camera.y, 0.0f);
    EXPECT_EQ(camera.z, -600.0f);
    EXPECT_EQ(forward[0], 0.0f);
    EXPECT_EQ(forward[1], 0.0f);
    EXPECT_EQ(forward[2], 1.0f);

    // The constants of the last pass are those of the last light.
    const float expectedVertex[2][4] = {{0, 0, -600, 0}, {-160, -40, -70, 0}};
    const float expectedFragment[3][4] = {{-160, -40, 530, 0}, {-160, -40, -70, 0}, {1, 0.7f, 0.1f, 1}};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(vertex[k][c], expectedVertex[k][c]) << "vertex constant " << k << "." << c;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(fragment[k][c], expectedFragment[k][c]) << "fragment constant " << k << "." << c;

    // Forty draws: ten batches for each of four lights, each with its own texture, and
    // additive blending for every light after the first.
    ASSERT_EQ(appliesPerFrame, 40u);
    for (size_t k = 0; k < 40; ++k)
        EXPECT_EQ(blends[k], k >= 10) << "apply " << k;
    ASSERT_EQ(texturesPerFrame, 40u);
    for (size_t k = 0; k < 40; ++k)
        EXPECT_EQ(applied[k], TextureID(k % 10)) << "draw " << k;

    EXPECT_GT(litPixels, 0u) << "the frame is black";

    // Batch j draws with the j-th file of the table and the overlay with the font: each
    // texture holds the pixels of its own file (the files all differ).
    ASSERT_EQ(uploaded.size(), 11u);
    for (size_t k = 0; k < 11; ++k) {
        const bool font = k == 10;
        const std::string file = font
                                     ? LD_DEMO_DATA "/Textures/font2.dds"
                                     : LD_DEMO_DATA "/Models/DmTutorial/" + std::string(kTextureNames[k]) + ".dds";
        ImageData image;
        ASSERT_TRUE(image.load(file.c_str(), true, Generate)) << file;
        const uint8_t* top = image.getPixels();
        EXPECT_TRUE(std::vector<uint8_t>(top, top + uploaded[k].size()) == uploaded[k]) << file;
    }

    // The close unloaded: no model, no texture list.
    EXPECT_EQ(app.model, nullptr);
    EXPECT_EQ(app.textures.count(), 0u);
}

// A steady frame makes at most 520 OpenGL calls, counted by class as they are made;
// "stats" answers with the counts of the frame before, and "stats on" puts them on screen
// for a dozen calls more. Steady: from the tenth frame on, the frame-rate counter has the
// samples it needs to show a short number and every state set once stays.
TEST_F(LightingDemo, ASteadyFrameMakesAtMost520CallsAndStatsSaysSo)
{
    DemoTestApp app(layout.demoFolder());
    const int steadyFrame = 12;
    GLCallCounts steady, withLine;
    std::string reply, shown;
    app.onFrame = [&](DemoTestApp& a) {
        TextString text;
        if (a.frames == steadyFrame) {
            steady = a.lastFrameCalls;
            EXPECT_TRUE(a.processCommand("stats", text));
            reply = text.text();
            EXPECT_TRUE(a.processCommand("stats on", text));
            shown = text.text();
        } else if (a.frames == steadyFrame + 2) {
            withLine = a.lastFrameCalls;
        }
        return a.frames < steadyFrame + 2;
    };
    BoxWatcher box;
    EXPECT_EQ(app.runProgram(), 0);
    box.finish();
    ASSERT_EQ(app.frames, steadyFrame + 2);
    std::printf("steady frame: %s\n", reply.c_str());

    EXPECT_LE(steady.calls(), 520u);
    // Forty batch draws; the counter's text, one glBegin..glEnd with eight calls a glyph.
    EXPECT_GE(steady.draws, 40u + 2u + 8u);
    EXPECT_LE(steady.draws, 40u + 2u + 8u * 4u);
    // Forty batch textures and the font; both programs once.
    EXPECT_EQ(steady.binds, 41u + 2u);
    // The vertex constants of the camera only when it moved, the light's only when they
    // differ from the light's before: at most five for each of the four lights.
    EXPECT_LE(steady.parameters, 20u);
    EXPECT_GT(steady.cacheHits, steady.cacheMisses);
    // The line costs one draw and a few state calls.
    EXPECT_EQ(withLine.draws, steady.draws + 1);
    EXPECT_LE(withLine.calls(), steady.calls() + 15u);

    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "%u calls: %u state, %u binds, %u parameters, %u draws; cache %u hits, %u misses; ",
                  steady.calls(), steady.state, steady.binds, steady.parameters, steady.draws, steady.cacheHits,
                  steady.cacheMisses);
    EXPECT_EQ(reply.rfind(expected, 0), 0u) << reply;
    EXPECT_EQ(reply.substr(reply.size() - 3), " ms") << reply;
    EXPECT_EQ(shown, "Statistics shown");
    EXPECT_TRUE(app.showStats);

    TextString text;
    EXPECT_TRUE(app.processCommand("stats sideways", text));
    EXPECT_STREQ(text.text(), "Usage: stats [on|off]");
    EXPECT_TRUE(app.processCommand("STATS OFF", text));
    EXPECT_STREQ(text.text(), "Statistics hidden");
    EXPECT_FALSE(app.showStats);
}

TEST_F(LightingDemo, WithoutTheFragmentProgramExtensionTheBoxListsBothAndNothingIsDrawn)
{
    DemoTestApp app(layout.demoFolder());
    app.hideFragmentProgram = true;
    BoxWatcher box;
    EXPECT_EQ(app.runProgram(), 0);
    box.finish();

    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, "Missing extensions");
    EXPECT_EQ(box.text, LightingDemoApp::missingExtensionsText(true, false).text());
    EXPECT_NE(box.text.find("supported:\n\nGL_ARB_vertex_program\n\nToo bad"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("using:\n\nGL_ARB_fragment_program\n\nThis application will now exit."),
              std::string::npos)
        << box.text;
    EXPECT_TRUE(box.errorIcon);
    EXPECT_TRUE(app.loaded);
    EXPECT_FALSE(app.loadResult);
    EXPECT_EQ(app.frames, 0);
    // Nothing was loaded before the check.
    EXPECT_EQ(app.batchesLoaded, 0u);
}

TEST_F(LightingDemo, AProgramTheDriverRefusesShowsItsErrorStringAndEndsTheLoad)
{
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"Demo\\Lighting.vsh", "!!ARBvp1.0\nMOV result.position, vertex.nowhere;\nEND\n"},
        {"Demo\\Lighting.fsh", "!!ARBfp1.0\nTEX result.color, fragment.texcoord[0], texture[0], 5D;\nEND\n"},
    };
    for (const auto& c : cases) {
        DemoLayout own;
        own.write(c.file, c.text);
        DemoTestApp app(own.demoFolder());
        BoxWatcher box;
        EXPECT_EQ(app.runProgram(), 0);
        box.finish();

        ASSERT_TRUE(box.seen) << c.file;
        EXPECT_EQ(box.caption, "Error") << c.file;
        EXPECT_FALSE(app.programError.empty()) << c.file;
        EXPECT_EQ(box.text, app.programError) << c.file;
        EXPECT_TRUE(box.errorIcon) << c.file;
        EXPECT_FALSE(app.loadResult) << c.file;
        EXPECT_EQ(app.frames, 0) << c.file;
    }
}

TEST_F(LightingDemo, AProgramFileThatCannotBeReadIsAnErrorToo)
{
    for (const char* name : {"Lighting.vsh", "Lighting.fsh"}) {
        DemoLayout own;
        own.remove(std::string("Demo\\") + name);
        DemoTestApp app(own.demoFolder());
        BoxWatcher box;
        EXPECT_EQ(app.runProgram(), 0);
        box.finish();

        ASSERT_TRUE(box.seen) << name;
        EXPECT_EQ(box.caption, "Error") << name;
        EXPECT_EQ(box.text, "Could not read the program file \"" + std::string(name) + "\".");
        EXPECT_FALSE(app.loadResult) << name;
        EXPECT_EQ(app.frames, 0) << name;
    }
}

// A texture, the model or the font that cannot be read ends the load with an "Error" box
// naming the file and the reader's reason, before any frame.
TEST_F(LightingDemo, ADataFileThatCannotBeReadIsNamedWithTheReadersReason)
{
    const struct {
        const char* file;  // in the layout
        bool remove;       // else written with `text`
        std::string text;
        const char* message;  // the box's text up to the reason
        const char* reason;   // the start of the reader's reason
    } cases[] = {
        {"Models\\DmTutorial\\Demwall2.dds", true, "",
         "Could not read the texture file \"../Models/DmTutorial/Demwall2.dds\": ", "cannot open file"},
        {"Models\\DmTutorial\\BrownFloor.dds", false, "DDS not really",
         "Could not read the texture file \"../Models/DmTutorial/BrownFloor.dds\": ",
         "file shorter than a DDS header"},
        {"Models\\DmTutorial\\DmTutorial.kmdl", true, "",
         "Could not read the model file \"../Models/DmTutorial/DmTutorial.kmdl\": ", "cannot open file"},
        {"Models\\DmTutorial\\DmTutorial.kmdl", false, std::string("\1\0\0\0\5\0\0\0", 8),
         "Could not read the model file \"../Models/DmTutorial/DmTutorial.kmdl\": ",
         "batch count larger than the file holds"},
        {"Textures\\font2.dds", true, "",
         "Could not read the font file \"../Textures/font2.dds\": ", "cannot open file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        DemoLayout own;
        if (c.remove)
            own.remove(c.file);
        else
            own.write(c.file, c.text);
        DemoTestApp app(own.demoFolder());
        BoxWatcher box;
        EXPECT_EQ(app.runProgram(), 0);
        box.finish();

        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_TRUE(box.errorIcon);
        EXPECT_EQ(box.text.compare(0, std::strlen(c.message), c.message), 0) << box.text;
        EXPECT_EQ(box.text.compare(std::strlen(c.message), std::strlen(c.reason), c.reason), 0) << box.text;
        EXPECT_EQ(box.text.back(), '.');
        EXPECT_FALSE(app.loadResult);
        EXPECT_EQ(app.batchesLoaded, 0u);
        EXPECT_EQ(app.frames, 0);
    }
}

TEST_F(LightingDemo, AModelWithFewerBatchesThanTexturesDrawsOnlyItsBatches)
{
    // The room's first three batches only.
    {
        const std::string path = layout.path("Models\\DmTutorial\\DmTutorial.kmdl");
        Mesh room;
        ASSERT_TRUE(room.load(path.c_str()));
        while (room.getBatchCount() > 3) {
            delete room.getBatch(room.getBatchCount() - 1);
            room.batches.remove(room.getBatchCount() - 1);
        }
        ASSERT_TRUE(room.save(path.c_str()));
    }
    DemoTestApp app(layout.demoFolder());
    std::vector<TextureID> applied;
    app.onFrame = [&](DemoTestApp& a) {
        applied = a.watched->appliedTextures;
        return false;
    };
    BoxWatcher box;
    EXPECT_EQ(app.runProgram(), 0);
    box.finish();

    EXPECT_FALSE(box.seen) << box.text;
    EXPECT_TRUE(app.loadResult);
    EXPECT_EQ(app.batchesLoaded, 3u);
    EXPECT_EQ(app.frames, 1);
    // Three draws per light; the textures of batches 3 to 9 are never bound.
    const std::vector<TextureID> expected = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    EXPECT_EQ(applied, expected);
}

}  // namespace
