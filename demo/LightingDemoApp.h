#pragma once
// The demonstration program's application object. Until its scene arrives it clears its
// OpenGL context to a colour that changes with time, so that the frame loop, the context
// and the window can be seen working.
#include "gl/GLFrameworkApp.h"

class LightingDemoApp : public GLFrameworkApp {
public:
    void selectPixelFormat(PixelFormatRequest& request) override;
    TextString graphicsErrors() override;
    void setViewport(int width, int height) override;
    void beginFrame() override;
    bool drawFrame() override;
    void swapBuffers() override;
    void takeScreenshot() override;
    void drawText(const char* text, float x, float y, float charWidth, float charHeight) override;
};
