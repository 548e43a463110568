#pragma once
// The demonstration program's application object. Until its graphics layer arrives it
// paints a colour that changes with time, so that the frame loop can be seen running.
#include "app/FrameworkApp.h"

class LightingDemoApp : public FrameworkApp {
public:
    void selectPixelFormat(PixelFormatRequest& request) override;
    TextString graphicsErrors() override;
    void setViewport(int width, int height) override;
    bool createGraphics(HWND window, int multisample, bool fullscreen, int refreshRate) override;
    void beginFrame() override;
    bool drawFrame() override;
    void swapBuffers() override;
    bool destroyGraphics(HWND window) override;
    void takeScreenshot() override;
    void drawText(const char* text, float x, float y, float charWidth, float charHeight) override;

private:
    HWND window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
