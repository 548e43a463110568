// The frame-rate counter and the debug overlay, drawn with the font texture.
#include "app/FrameworkApp.h"

#include "app/FpsCounter.h"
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
    const DWORD code = GetLastError();
    if (code != 0) {
        char* message = nullptr;
        const DWORD length = FormatMessageA(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
            reinterpret_cast<char*>(&message), 0, nullptr);
        TextString text;
        if (length != 0 && message)
            text.assign(message);
        else
            text.appendFormat("System error %d", static_cast<int>(code));
        // The system's texts end in a line break, which would draw as a blank line and
        // a carriage-return glyph.
        text.trimRight("\r\n");
        if (errors.length() != 0)
            errors.append(",");
        errors.append(text);
        if (message)
            LocalFree(message);
        SetLastError(0);
    }
    if (errors.length() != 0) {
        TextString text("Errors:\n");
        text.append(errors);
        drawText(text.text(), 0.02f, 0.6f, 0.025f, 0.04f);
    }
}
