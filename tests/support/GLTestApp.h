#pragma once
// A GLFrameworkApp with the remaining hooks kept minimal, so that the real main window, its
// OpenGL context, the graphics device and the layer's services can be driven from tests
// frame by frame.
#include <cstdlib>
#include <functional>

#include "gl/GLFrameworkApp.h"
#include "image/ImageData.h"
#include "renderer/GraphicsDevice.h"
#ifdef _WIN32
#include "shell/MainWindow.h"
#else
#include "shell/x11/MainWindow.h"
#endif

class GLTestApp : public GLFrameworkApp {
public:
    GLTestApp() { mainWindowFactory = &MainWindow::make; }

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

// The colour of cell (column, row) of the cell font, as 0xRRGGBB: every cell differs.
inline uint32_t cellColour(int column, int row)
{
    return uint32_t(column * 16 + 8) << 16 | uint32_t(row * 16 + 8) << 8 | 0xC4;
}

// A 256 x 256 font texture of 16 x 16-pixel cells, each filled with its cell colour; the
// digits' row (codes 48 to 63) has `digitAlpha`, every other row is opaque. Nearest
// filtering, so that a magnified glyph shows its cell's colour up to its edges.
inline TextureID createCellFont(GraphicsDevice& device, uint8_t digitAlpha = 255)
{
    const int size = 256;
    auto* pixels = static_cast<uint8_t*>(std::malloc(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t c = cellColour(x / 16, y / 16);
            uint8_t* p = pixels + (y * size + x) * 4;
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = y / 16 == 3 ? digitAlpha : 255;
        }
    auto* image = new ImageData;
    image->attachPixels(pixels, size, size, PixelFormat::Rgba8, true, false);
    return device.createTexture(image, TexNearest | TexClampS | TexClampT);
}
