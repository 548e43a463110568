#pragma once

#include "renderer/GraphicsDevice.h"

#include <string>
#include <vector>

// A render target that only records what is asked of it.
class RecordingRenderTarget : public RenderTarget {
public:
    explicit RecordingRenderTarget(std::vector<std::string>& log, bool createResult)
        : log(log), createResult(createResult)
    {}
    bool bindAsTexture() override;
    bool releaseAsTexture() override;
    bool create(int32_t width, int32_t height, bool mipmapped, bool cubemap, int32_t format) override;
    bool destroy() override;
    bool makeCurrent() override;
    bool endRendering() override;
    bool isLost() override;
    bool selectCubeFace(int32_t face) override;
    uint32_t getTextureName() const override { return textureName; }

    std::vector<std::string>& log;
    bool createResult;
    uint32_t nameOnCreate = 0;
    uint32_t textureName = 0;  // nameOnCreate after a successful create
};

// The 21 operations of the API side, each appending one line ("applyTexture 3") to `log`
// and doing nothing else: the cache comparisons belong to a real implementation, so the
// log shows exactly what the state model asks for. Creating operations hand out object
// names 1, 2, 3 ... (the state model needs non-zero names to tell live entries from free
// ones); uploadTexture answers `uploadResult`.
class RecordingDevice : public GraphicsDevice {
public:
    explicit RecordingDevice(int units = 4, bool rgb = true);
    ~RecordingDevice() override;

    void createTextureObject(TextureRecord& record) override;
    void deleteTextureObject(TextureRecord& record) override;
    bool uploadTexture(TextureRecord& record) override;
    void unbindAllTextures() override;
    void createPixelShaderObject(PixelShaderRecord& record) override;
    void deletePixelShaderObject(PixelShaderRecord& record) override;
    void uploadPixelShader(PixelShaderRecord& record) override;
    void createVertexShaderObject(VertexShaderRecord& record) override;
    void deleteVertexShaderObject(VertexShaderRecord& record) override;
    void uploadVertexShader(VertexShaderRecord& record) override;
    bool makeCurrent() override;
    void activateTextureUnit(int32_t unit) override;
    void applyTexture(TextureID id) override;
    void applyTextureEnv(TextureEnvMode colorMode, TextureEnvMode alphaMode) override;
    void applyTexGen(TexGenMode mode) override;
    void applyPixelShader(ShaderID id) override;
    void applyVertexShader(ShaderID id) override;
    void applyBlending(int32_t srcFactor, int32_t dstFactor, int32_t mode) override;
    void setVSync(bool on) override;
    void setAnisotropic(TextureID id, bool on) override;

    // The log since the last call, which empties it.
    std::vector<std::string> take();

    std::vector<std::string> log;
    uint32_t nextName = 1;
    bool uploadResult = true;
    bool renderTargetCreateResult = true;
    // Program texts as uploaded (the device frees its buffer right after).
    std::vector<std::string> uploadedTexts;
};
