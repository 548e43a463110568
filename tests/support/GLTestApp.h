#pragma once
// A GLFrameworkApp with the remaining hooks kept minimal, so that the real main window, its
// OpenGL context, the graphics device and the layer's services can be driven from tests
// frame by frame.
#include <functional>

#include "gl/GLFrameworkApp.h"

class GLTestApp : public GLFrameworkApp {
public:
    // Called from drawFrame with the 1-based frame number; its result is drawFrame's.
    std::function<bool(GLTestApp&, int frame)> onFrame = [](GLTestApp&, int) { return false; };
    PixelFormatRequest request = {8, 8, 8, 0, 24, 0};
    bool loadResult = true;
    int frames = 0;

    int runProgram()
    {
        if (!InitInstance())
            return ExitInstance();
        return Run();
    }

    void selectPixelFormat(PixelFormatRequest& r) override { r = request; }
    bool load() override { return loadResult; }
    bool drawFrame() override { return onFrame(*this, ++frames); }
};
