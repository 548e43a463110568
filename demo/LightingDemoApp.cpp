#include "demo/LightingDemoApp.h"

#include <cmath>

void LightingDemoApp::selectPixelFormat(PixelFormatRequest& request)
{
    request = {8, 8, 8, 0, 24, 0};
}

TextString LightingDemoApp::graphicsErrors() { return TextString(); }

void LightingDemoApp::setViewport(int width, int height)
{
    width_ = width;
    height_ = height;
}

bool LightingDemoApp::createGraphics(HWND window, int, bool, int)
{
    window_ = window;
    return true;
}

void LightingDemoApp::beginFrame() {}

bool LightingDemoApp::drawFrame()
{
    if (!window_)
        return true;
    HDC dc = GetDC(window_);
    auto level = [this](float phase) {
        return static_cast<BYTE>(127.5f + 127.5f * std::sin(time + phase));
    };
    HBRUSH brush = CreateSolidBrush(RGB(level(0.0f), level(2.1f), level(4.2f)));
    RECT r{0, 0, width_, height_};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
    return true;
}

void LightingDemoApp::swapBuffers() { GdiFlush(); }

bool LightingDemoApp::destroyGraphics(HWND)
{
    window_ = nullptr;
    return true;
}

void LightingDemoApp::takeScreenshot() {}

void LightingDemoApp::drawText(const char*, float, float, float, float) {}
