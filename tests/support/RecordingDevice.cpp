/*
 * Turns each device and render target call into a line of text in one shared log, so a test can
 * compare the exact order of operations. Render targets made by the device write into the device's
 * own log, which interleaves their lines with the device's. Creating calls also hand out names
 * from one counter, and the upload and target-creation results come from fields a test can set
 * beforehand. A test reads the lines through take(), which leaves the log empty for the next step.
 */
#include "support/RecordingDevice.h"

namespace {

// The longer overloads build on the shorter ones, so numbers are always separated by one space:
// line("uploadPixelShader", 2, 40) gives "uploadPixelShader 2 40". Enums and bools arrive
// converted to integers, so true prints as 1.
std::string line(const char* op, long long a) { return std::string(op) + " " + std::to_string(a); }
std::string line(const char* op, long long a, long long b) { return line(op, a) + " " + std::to_string(b); }
std::string line(const char* op, long long a, long long b, long long c)
{
    return line(op, a, b) + " " + std::to_string(c);
}

}  // namespace

bool RecordingRenderTarget::bindAsTexture()
{
    log.push_back("rt.bindAsTexture");
    return true;
}
bool RecordingRenderTarget::releaseAsTexture()
{
    log.push_back("rt.releaseAsTexture");
    return true;
}
bool RecordingRenderTarget::create(int32_t width, int32_t height, bool mipmapped, bool cubemap, int32_t format)
{
    log.push_back(line("rt.create", width, height, mipmapped) + " " + std::to_string(cubemap) + " " +
                  std::to_string(format));
    // A failed create still leaves its log line but keeps textureName as it was, which is 0 on a
    // new target.
    if (createResult)
        textureName = nameOnCreate;
    return createResult;
}
bool RecordingRenderTarget::destroy()
{
    log.push_back("rt.destroy");
    return true;
}
bool RecordingRenderTarget::makeCurrent()
{
    log.push_back("rt.makeCurrent");
    return true;
}
bool RecordingRenderTarget::endRendering()
{
    log.push_back("rt.endRendering");
    return true;
}
bool RecordingRenderTarget::isLost()
{
    log.push_back("rt.isLost");
    return false;
}
bool RecordingRenderTarget::selectCubeFace(int32_t face)
{
    log.push_back(line("rt.selectCubeFace", face));
    return true;
}

// The unit count and colour order are set before initStateCache(), so the cache is set up with the
// values the test chose.
RecordingDevice::RecordingDevice(int units, bool rgb)
{
    textureUnitCount = units;
    rgbOrder = rgb;
    initStateCache();
}

RecordingDevice::~RecordingDevice() {}

void RecordingDevice::createTextureObject(TextureRecord& record)
{
    log.push_back(line("createTextureObject", record.type));
    // Both branches draw from the same counter: a render target followed by a plain texture on a
    // new device get 1 and 2. The target's name is kept in nameOnCreate and shows up as its
    // texture name only after its create() succeeds, while a plain texture has its name at once.
    if (record.isRenderTarget) {
        auto* target = new RecordingRenderTarget(log, renderTargetCreateResult);
        target->nameOnCreate = nextName++;
        record.images[0] = target;
    } else {
        record.name = nextName++;
    }
}

void RecordingDevice::deleteTextureObject(TextureRecord& record)
{
    log.push_back(line("deleteTextureObject", record.name));
    // The device made the target in createTextureObject and deletes it here; clearing the slot
    // keeps the record from pointing at a freed object.
    if (record.isRenderTarget) {
        delete record.renderTarget();
        record.images[0] = nullptr;
    }
}

bool RecordingDevice::uploadTexture(TextureRecord& record)
{
    log.push_back(line("uploadTexture", record.name));
    return uploadResult;
}

void RecordingDevice::unbindAllTextures() { log.push_back("unbindAllTextures"); }

void RecordingDevice::createPixelShaderObject(PixelShaderRecord& record)
{
    log.push_back(line("createPixelShaderObject", record.type));
    record.name = nextName++;
}

void RecordingDevice::deletePixelShaderObject(PixelShaderRecord& record)
{
    log.push_back(line("deletePixelShaderObject", record.name));
}

void RecordingDevice::uploadPixelShader(PixelShaderRecord& record)
{
    log.push_back(line("uploadPixelShader", record.name, record.length));
    // Copies exactly record.length characters, so the text need not end in a zero and stays
    // readable after the record's buffer is gone.
    uploadedTexts.emplace_back(record.text, size_t(record.length));
}

void RecordingDevice::createVertexShaderObject(VertexShaderRecord& record)
{
    log.push_back("createVertexShaderObject");
    record.name = nextName++;
}

void RecordingDevice::deleteVertexShaderObject(VertexShaderRecord& record)
{
    log.push_back(line("deleteVertexShaderObject", record.name));
}

void RecordingDevice::uploadVertexShader(VertexShaderRecord& record)
{
    log.push_back(line("uploadVertexShader", record.name, record.length));
    uploadedTexts.emplace_back(record.text, size_t(record.length));
}

bool RecordingDevice::makeCurrent()
{
    log.push_back("makeCurrent");
    return true;
}
void RecordingDevice::activateTextureUnit(int32_t unit) { log.push_back(line("activateTextureUnit", unit)); }
void RecordingDevice::applyTexture(TextureID id) { log.push_back(line("applyTexture", id)); }
void RecordingDevice::applyTextureEnv(TextureEnvMode colorMode, TextureEnvMode alphaMode)
{
    log.push_back(line("applyTextureEnv", colorMode, alphaMode));
}
void RecordingDevice::applyTexGen(TexGenMode mode) { log.push_back(line("applyTexGen", mode)); }
void RecordingDevice::applyPixelShader(ShaderID id) { log.push_back(line("applyPixelShader", id)); }
void RecordingDevice::applyVertexShader(ShaderID id) { log.push_back(line("applyVertexShader", id)); }
void RecordingDevice::applyBlending(int32_t srcFactor, int32_t dstFactor, int32_t mode)
{
    // The suffix shows blendingSelected at the time of the call, so equal factors with blending on
    // and off give different lines: "applyBlending 1 0 0 on" against "applyBlending 1 0 0 off".
    log.push_back(line("applyBlending", srcFactor, dstFactor, mode) + (blendingSelected ? " on" : " off"));
}
void RecordingDevice::setVSync(bool on) { log.push_back(line("setVSync", on)); }
void RecordingDevice::setAnisotropic(TextureID id, bool on) { log.push_back(line("setAnisotropic", id, on)); }

std::vector<std::string> RecordingDevice::take()
{
    // Swapping with an empty vector hands over the lines and empties the log in one step. The log
    // object itself stays in place, so render targets holding a reference to it go on writing to
    // it.
    std::vector<std::string> result;
    result.swap(log);
    return result;
}
