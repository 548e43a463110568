#include "demo/LightingDemoApp.h"

#include "platform/ErrorMessage.h"

#include "glext/Extensions.h"
#include "glext/GLCalls.h"
#include "model/GLMesh.h"
#include "renderer/GLGraphicsDevice.h"
#include "text/FailureReason.h"

#include <string>

namespace {

// One texture per model batch, in batch order.
const char* const kTexturePaths[] = {
    "../Models/DmTutorial/BrownFloor.dds", "../Models/DmTutorial/Demwall.dds", "../Models/DmTutorial/Demwall2.dds",
    "../Models/DmTutorial/BrownBase.dds",  "../Models/DmTutorial/Angle1.dds",  "../Models/DmTutorial/Angle2.dds",
    "../Models/DmTutorial/Demon1.dds",     "../Models/DmTutorial/Demon2.dds",  "../Models/DmTutorial/DemWin6.dds",
    "../Models/DmTutorial/Lampon2.dds",
};
const char* const kModelPath = "../Models/DmTutorial/DmTutorial.kmdl";
const char* const kFontPath = "../Textures/font2.dds";
const char* const kVertexProgramPath = "Lighting.vsh";
const char* const kFragmentProgramPath = "Lighting.fsh";

const Light kLights[] = {
    {ColorRGBA(0, 0, 1), Vector3(-800, -120, 190)},
    {ColorRGBA(0, 0, 1), Vector3(800, -120, -190)},
    {ColorRGBA(1, 0.7f, 0.1f), Vector3(160, -40, 70)},
    {ColorRGBA(1, 0.7f, 0.1f), Vector3(-160, -40, -70)},
};

}  // namespace

LightingDemoApp::~LightingDemoApp() { delete model; }

void LightingDemoApp::selectPixelFormat(PixelFormatRequest& request)
{
    request.redBits = 8;
    request.greenBits = 8;
    request.blueBits = 8;
    request.alphaBits = 0;
    request.depthBits = 24;
}

void LightingDemoApp::resetCamera()
{
    position = Vector3(0, 0, -600);
    angles = Vector3(0, 0, 0);
}

bool LightingDemoApp::init()
{
    for (const Light& light : kLights)
        lights.append(light);
    // 80 degrees across, 4:3.
    projection = Matrix4::perspective(1.3962635f, 0.75f, 0.1f, 6000.0f);
    return true;
}

bool LightingDemoApp::exit() { return true; }

TextString LightingDemoApp::missingExtensionsText(bool vertexProgramPresent, bool fragmentProgramPresent)
{
    TextString supported, missing;
    (vertexProgramPresent ? supported : missing).append("GL_ARB_vertex_program\n");
    (fragmentProgramPresent ? supported : missing).append("GL_ARB_fragment_program\n");
    TextString text;
    if (missing.length() == 0)
        return text;
    text.append("The following required OpenGL extensions are supported:\n\n");
    text.append(supported);
    text.append("\nToo bad, these required OpenGL extensions aren't supported by the graphic card and "
                "driver you're using:\n\n");
    text.append(missing);
    text.append("\nThis application will now exit.");
    return text;
}

#ifdef _WIN32
platform::NativeWindow LightingDemoApp::window() const { return hdc ? WindowFromDC(hdc) : nullptr; }
#else
// On X11 the message has no owner.
platform::NativeWindow LightingDemoApp::window() const { return 0; }
#endif

bool LightingDemoApp::programLoaded(ShaderID id, const char* path)
{
    if (glGetError() != GL_NO_ERROR) {
        const GLubyte* message = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        platform::showErrorMessage(window(), message ? reinterpret_cast<const char*>(message) : "", "Error");
        return false;
    }
    // The driver never saw a file that could not be read; without its program the room
    // cannot be lit, so that is an error too.
    if (id < 0) {
        TextString text("Could not read the program file \"");
        text.append(path);
        text.append("\".");
        platform::showErrorMessage(window(), text.text(), "Error");
        return false;
    }
    return true;
}

bool LightingDemoApp::dataFileMissing(const char* kind, const char* path)
{
    // The reader says why right after it failed; a texture the graphics refused has none.
    const std::string reason = failureReason();
    TextString text;
    text.appendFormat("Could not read the %s file \"%s\"", kind, path);
    text.append(reason.empty() ? "." : (": " + reason + ".").c_str());
    platform::showErrorMessage(window(), text.text(), "Error");
    delete model;
    model = nullptr;
    textures.clear();
    return false;
}

bool LightingDemoApp::load()
{
    const TextString missing = missingExtensionsText(GL_ARB_vertex_program, GL_ARB_fragment_program);
    if (missing.length() != 0) {
        platform::showErrorMessage(window(), missing.text(), "Missing extensions");
        return false;
    }

    // What a load that gave up halfway left behind.
    delete model;
    model = nullptr;
    textures.clear();

    // Without any of its files the room would be drawn black or bare and nobody told why.
    for (const char* path : kTexturePaths) {
        const TextureID texture = device->loadTexture(path, 0);
        if (texture < 0)
            return dataFileMissing("texture", path);
        textures.append(texture);
    }

    model = new GLMesh();
    if (!model->load(kModelPath))
        return dataFileMissing("model", kModelPath);
    for (uint32_t i = 0; i < model->getBatchCount(); ++i)
        model->getBatch(i)->computeNormals();

    fontTexture = device->loadTexture(kFontPath, 0);
    if (fontTexture < 0)
        return dataFileMissing("font", kFontPath);

    vertexProgram = device->loadVertexShader(kVertexProgramPath);
    if (!programLoaded(vertexProgram, kVertexProgramPath))
        return false;
    fragmentProgram = device->loadPixelShader(GL_FRAGMENT_PROGRAM_ARB, kFragmentProgramPath);
    if (!programLoaded(fragmentProgram, kFragmentProgramPath))
        return false;
    return true;
}

bool LightingDemoApp::unload()
{
    // The textures and programs themselves go with the graphics device.
    delete model;
    model = nullptr;
    textures.clear();
    return true;
}

bool LightingDemoApp::drawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so every later light pass adds to exactly the surfaces the first
    // one left visible.
    glDepthFunc(GL_LEQUAL);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    view = Matrix4::rotationZXY(-angles.x, -angles.y, -angles.z);
    view.translate(-position);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);

    // The clear, the depth test and its function, and the two matrices.
    glFrameCalls.state += 7;
    if (!model || !device)
        return true;
    // The OpenGL layer makes every device this program draws with.
    GLGraphicsDevice* gl = static_cast<GLGraphicsDevice*>(device);

    // The overlay of the previous frame left its own matrices behind.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glFrameCalls.state += 6;

    // A batch beyond the loaded textures has no texture of its own and is skipped.
    const uint32_t batches = model->getBatchCount() < textures.count() ? model->getBatchCount() : textures.count();
    for (uint32_t i = 0; i < lights.count(); ++i) {
        const Light& light = lights[i];
        const Vector3& l = light.position;
        const Vector3 toLight = l - position;
        for (uint32_t j = 0; j < batches; ++j) {
            device->setTexture(textures[j]);
            device->setVertexShader(vertexProgram);
            device->setPixelShader(fragmentProgram);
            if (i > 0)
                device->setBlending(BlendOne, BlendOne, BlendModeAdd);
            device->apply();
            // Through the device's cache: only the first batch of a light changes them.
            gl->setProgramParameter(GL_VERTEX_PROGRAM_ARB, 0, position.x, position.y, position.z, 0);
            gl->setProgramParameter(GL_VERTEX_PROGRAM_ARB, 1, l.x, l.y, l.z, 0);
            gl->setProgramParameter(GL_FRAGMENT_PROGRAM_ARB, 0, toLight.x, toLight.y, toLight.z, 0);
            gl->setProgramParameter(GL_FRAGMENT_PROGRAM_ARB, 1, l.x, l.y, l.z, 0);
            gl->setProgramParameter(GL_FRAGMENT_PROGRAM_ARB, 2, light.colour.r, light.colour.g, light.colour.b,
                                    light.colour.a);
            static_cast<GLDrawBatch*>(model->getBatch(j))->draw();
        }
    }
    glDisable(GL_CULL_FACE);
    ++glFrameCalls.state;
    return true;
}
