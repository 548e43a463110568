#pragma once
// A FrameworkApp whose graphics hooks only count and record, so that the frame loop,
// the main window and the settings can be driven for real without a graphics card.
#include <functional>
#include <string>
#include <vector>

#include "app/FrameworkApp.h"
#ifdef _WIN32
#include "platform/FrameWindow.h"
#include "shell/MainWindow.h"
#else
#include "platform/x11/FrameWindow.h"
#include "shell/x11/MainWindow.h"
#endif

class TestApp : public FrameworkApp {
public:
    TestApp() { mainWindowFactory = &MainWindow::make; }

    // Called from drawFrame with the 1-based frame number; its result is drawFrame's.
    std::function<bool(TestApp&, int frame)> onFrame = [](TestApp&, int) { return false; };
    // Called from init(), after the clock's measurement and before the main window.
    std::function<void(TestApp&)> onInit = [](TestApp&) {};
    bool createGraphicsResult = true;
    bool loadResult = true;

    int frames = 0;
    int beginFrames = 0;
    int swaps = 0;
    int createCalls = 0;
    int destroyCalls = 0;
    int loadCalls = 0;
    int unloadCalls = 0;
    int screenshots = 0;
    std::vector<platform::NativeWindow> windows;
    std::vector<float> frameTimes;
    std::vector<std::pair<int, int>> viewports;
    std::vector<std::pair<unsigned, bool>> keyCalls;
    std::vector<std::string> order;  // hook calls of one frame, for the last frame

    // Runs the whole program the way the entry does; returns the exit code.
    int runProgram()
    {
        if (!InitInstance())
            return ExitInstance();
        return Run();
    }

    bool init() override
    {
        onInit(*this);
        return true;
    }
    void selectPixelFormat(PixelFormatRequest& r) override { r = {8, 8, 8, 8, 24, 8}; }
    TextString graphicsErrors() override { return TextString(); }
    void setViewport(int w, int h) override { viewports.emplace_back(w, h); }
    bool createGraphics(platform::NativeWindow window, int, bool, int) override
    {
        ++createCalls;
        windows.push_back(window);
        return createGraphicsResult;
    }
    bool load() override
    {
        ++loadCalls;
        return loadResult;
    }
    bool unload() override
    {
        ++unloadCalls;
        return true;
    }
    void updateControls() override
    {
        order.assign(1, "updateControls");
        FrameworkApp::updateControls();
    }
    void beginFrame() override
    {
        order.push_back("beginFrame");
        ++beginFrames;
    }
    bool drawFrame() override
    {
        order.push_back("drawFrame");
        ++frames;
        frameTimes.push_back(frameTime);
        return onFrame(*this, frames);
    }
    void swapBuffers() override
    {
        order.push_back("swapBuffers");
        ++swaps;
    }
    bool destroyGraphics(platform::NativeWindow) override
    {
        ++destroyCalls;
        return true;
    }
    void onKey(unsigned key, bool pressed) override
    {
        keyCalls.emplace_back(key, pressed);
        FrameworkApp::onKey(key, pressed);
    }
    void takeScreenshot() override { ++screenshots; }
    void drawText(const char*, float, float, float, float) override {}
};
