// The frame-rate counter and the debug overlay, drawn with the font texture.
#include "app/FrameworkApp.h"

#include "app/FpsCounter.h"
#include "platform/SystemError.h"
#include "renderer/GraphicsDevice.h"

void FrameworkApp::selectOverlayState()
{
    if (!device)
        return;
    device->setTexture(fontTexture);
    device->setTextureEnv(EnvReplaceTexture);
    device->setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeAdd);
    device->apply();
}

void FrameworkApp::drawFps()
{
    selectOverlayState();
    // A frame too short to measure adds a sample that the median never picks.
    fpsCounter.add(frameTime > 0 ? 1.0f / frameTime : 0.0f);
    TextString text;
    text.appendFormat("%d", fpsCounter.value());
    drawText(text.text(), 0.02f, 0.02f, 0.035f, 0.05f);
}

void FrameworkApp::drawDebugOverlay()
{
    selectOverlayState();
    if (debugText.length() != 0) {
        TextString text("Debug:\n");
        text.append(debugText);
        drawText(text.text(), 0.02f, 0.3f, 0.025f, 0.04f);
    }

    TextString errors = graphicsErrors();
    const std::string system = platform::takeLastSystemError();
    if (!system.empty()) {
        if (errors.length() != 0)
            errors.append(",");
        errors.append(system.c_str());
    }
    if (errors.length() != 0) {
        TextString text("Errors:\n");
        text.append(errors);
        drawText(text.text(), 0.02f, 0.6f, 0.025f, 0.04f);
    }
}
