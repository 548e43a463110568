#include "demo/LightingDemoApp.h"

#include <cmath>

#include "gl/Extensions.h"

void LightingDemoApp::selectPixelFormat(PixelFormatRequest& request)
{
    request.redBits = 8;
    request.greenBits = 8;
    request.blueBits = 8;
    request.alphaBits = 0;
    request.depthBits = 24;
}

TextString LightingDemoApp::graphicsErrors() { return TextString(); }

void LightingDemoApp::setViewport(int width, int height)
{
    if (hglrc)
        glViewport(0, 0, width, height);
}

void LightingDemoApp::beginFrame() {}

bool LightingDemoApp::drawFrame()
{
    auto level = [this](float phase) { return 0.5f + 0.5f * std::sin(time + phase); };
    glClearColor(level(0.0f), level(2.1f), level(4.2f), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void LightingDemoApp::swapBuffers() { SwapBuffers(hdc); }

void LightingDemoApp::takeScreenshot() {}

void LightingDemoApp::drawText(const char*, float, float, float, float) {}
