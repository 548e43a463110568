#pragma once
// The demonstration: a textured room lit per pixel by four coloured point lights. An
// assembly vertex program and fragment program do the lighting, and the room is drawn
// once per light, the first pass opaque and the others added on top.
#include "gl/GLFrameworkApp.h"
#include "math/Vector.h"
#include "renderer/GraphicsDevice.h"
#include "text/GrowArray.h"
#include "text/TextString.h"

class GLMesh;

struct Light {
    ColorRGBA colour;
    Vector3 position;
};

class LightingDemoApp : public GLFrameworkApp {
public:
    LightingDemoApp() = default;
    // Frees a model that a load which gave up halfway left behind (no unload follows a
    // failed load). Its batches hold no buffer objects, so no context is needed.
    ~LightingDemoApp() override;

    void selectPixelFormat(PixelFormatRequest& request) override;
    void resetCamera() override;
    bool init() override;
    bool exit() override;
    bool load() override;
    bool unload() override;
    bool drawFrame() override;

    // The text of the "Missing extensions" box for the two required extensions' presence;
    // empty when both are present.
    static TextString missingExtensionsText(bool vertexProgramPresent, bool fragmentProgramPresent);

    GLMesh* model = nullptr;
    GrowArray<Light> lights;
    GrowArray<TextureID> textures;
    ShaderID vertexProgram = -1;
    ShaderID fragmentProgram = -1;

private:
    // After a program load: false, having told the user, when the driver refused the text
    // (or the file could not be read).
    bool programLoaded(ShaderID id, const char* path);
    // Shows the "Error" box for a data file that could not be read, naming it and the
    // reader's reason, drops what the load made so far and returns false.
    bool dataFileMissing(const char* kind, const char* path);
    // The main window: the one our context draws into (the application's window pointer is
    // set only once the window's creation, which runs load, has returned).
    platform::NativeWindow window() const;
};
