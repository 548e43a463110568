#pragma once

#include "text/GrowArray.h"

#include <cstdint>

class ImageData;
class VolumeImage;

// Handles are indexes into the device's lists; -1 means none, and is what every creating
// operation returns on failure. Pixel and vertex shaders have separate handle spaces.
typedef int32_t TextureID;
typedef int32_t ShaderID;

enum TextureType : int32_t {
    Texture2D = 0,
    TextureCube = 1,
    Texture3D = 2,
};

// Fixed-function combine mode of one texture unit (colour and alpha separately). 0 is what
// reset() selects; 1 is the API's initial state.
enum TextureEnvMode : int32_t {
    EnvNone = 0,
    EnvModulate = 1,
    EnvDot3 = 2,
    EnvDot3NextUnit = 3,
    EnvAdd = 4,
    EnvReplaceTexture = 5,
    EnvReplacePrevious = 6,
    EnvBlendByPrimary = 7,
    EnvBlendByTexture = 8,
    EnvBlendByTextureAlpha = 9,
};

enum TexGenMode : int32_t {
    TexGenNone = 0,
    TexGenObjectLinear = 1,
    TexGenEyeLinear = 2,
};

// Categories of applyMask. Texture binding and coordinate generation are always applied;
// the combine modes go with StatePixelShader.
enum StateMask : uint32_t {
    StateBlending = 1,
    StatePixelShader = 2,
    StateVertexShader = 4,
    StateAll = 0xFFFFFFFFu,
};

// Creation flags of the texture creators.
enum TextureFlags : int32_t {
    TexNormalMap = 0x1,      // height map: grey, then normal map, then mip chain
    TexNoMipMaps = 0x2,      // procedural creators and createVolumeTexture: one level only
    TexNearest = 0x4,        // nearest filtering
    TexMipLevelAlpha = 0x8,  // Rgba8 copy whose alpha encodes the mip level
    TexBits16 = 0x10,        // precision request; the highest one set becomes `bits`
    TexBits32 = 0x20,
    TexBits64 = 0x40,
    TexBits128 = 0x80,
    TexClampS = 0x100,  // clamp to edge per coordinate (R only for volumes)
    TexClampT = 0x200,
    TexClampR = 0x400,
};

// Blend factors and blend modes. Callers use only the names; the values are OpenGL's own
// numbers (GL_ZERO, GL_FUNC_ADD and so on), which the OpenGL device passes on unchanged and
// checks at compile time. Defining them here keeps the state model, and everything that
// only selects state, free of the OpenGL implementation.
constexpr int32_t BlendZero = 0;                      // GL_ZERO
constexpr int32_t BlendOne = 1;                       // GL_ONE
constexpr int32_t BlendSrcColor = 0x300;              // GL_SRC_COLOR
constexpr int32_t BlendInvSrcColor = 0x301;           // GL_ONE_MINUS_SRC_COLOR
constexpr int32_t BlendDstColor = 0x306;              // GL_DST_COLOR
constexpr int32_t BlendInvDstColor = 0x307;           // GL_ONE_MINUS_DST_COLOR
constexpr int32_t BlendSrcAlpha = 0x302;              // GL_SRC_ALPHA
constexpr int32_t BlendInvSrcAlpha = 0x303;           // GL_ONE_MINUS_SRC_ALPHA
constexpr int32_t BlendDstAlpha = 0x304;              // GL_DST_ALPHA
constexpr int32_t BlendInvDstAlpha = 0x305;           // GL_ONE_MINUS_DST_ALPHA
constexpr int32_t BlendSrcAlphaSaturate = 0x308;      // GL_SRC_ALPHA_SATURATE
constexpr int32_t BlendModeAdd = 0x8006;              // GL_FUNC_ADD
constexpr int32_t BlendModeSubtract = 0x800A;         // GL_FUNC_SUBTRACT
constexpr int32_t BlendModeReverseSubtract = 0x800B;  // GL_FUNC_REVERSE_SUBTRACT

// Shader kinds, as the OpenGL target enumerations (kept here as numbers so that this
// header needs no GL header).
constexpr uint32_t FragmentProgramType = 0x8804;    // GL_FRAGMENT_PROGRAM_ARB
constexpr uint32_t AtiFragmentShaderType = 0x8920;  // GL_FRAGMENT_SHADER_ATI
constexpr uint32_t RegisterCombinersType = 0x8522;  // GL_REGISTER_COMBINERS_NV: name is a display list
constexpr uint32_t VertexProgramType = 0x8620;      // GL_VERTEX_PROGRAM_ARB

constexpr int MaxTextureUnits = 16;

// A colour buffer that can be drawn into and then sampled as a texture.
class RenderTarget {
public:
    virtual bool bindAsTexture() = 0;
    virtual bool releaseAsTexture() = 0;
    // format: 0 is 8 bits per channel, 1..6 16 bits, 7..9 32 bits; above 3 floating point.
    virtual bool create(int32_t width, int32_t height, bool mipmapped, bool cubemap, int32_t format) = 0;
    virtual bool destroy() = 0;
    virtual bool makeCurrent() = 0;
    virtual bool endRendering() = 0;
    virtual bool isLost() = 0;
    virtual bool selectCubeFace(int32_t face) = 0;
    virtual ~RenderTarget() {}
    // Not one of the operations above: the texture object that create made, which the
    // device stores as the record's name (0 before create).
    virtual uint32_t getTextureName() const = 0;
};

// One entry of the texture list. The images belong to the entry: Texture2D uses images[0]
// (an ImageData), TextureCube all six (ImageData faces +X, -X, +Y, -Y, +Z, -Z), Texture3D
// images[0] (a VolumeImage); a render-target entry keeps its RenderTarget in images[0].
struct TextureRecord {
    uint32_t name;  // API texture object; 0 marks a free entry
    TextureType type;
    void* images[6];
    int32_t bits;  // 0, 16, 32, 64 or 128
    bool clampS, clampT, clampR;
    bool nearest;
    bool isRenderTarget;

    ImageData* image(int i) const { return static_cast<ImageData*>(images[i]); }
    VolumeImage* volume() const { return static_cast<VolumeImage*>(images[0]); }
    RenderTarget* renderTarget() const { return static_cast<RenderTarget*>(images[0]); }
};

struct PixelShaderRecord {
    uint32_t name;     // API object (a display list for RegisterCombinersType); 0 = free entry
    const char* text;  // program text, only while the shader is being created
    int32_t length;    // bytes of text
    uint32_t type;     // FragmentProgramType, AtiFragmentShaderType or RegisterCombinersType
};

struct VertexShaderRecord {
    uint32_t name;  // API program object (always an assembly vertex program); 0 = free entry
    const char* text;
    int32_t length;
};

// Input of setState.
struct StateBlock {
    TextureID textures[MaxTextureUnits];
    int32_t textureCount;  // units 0 .. textureCount-1 take textures[]
    ShaderID vertexShader;
    ShaderID pixelShader;
};

// The API-independent drawing state: lists of textures and shaders behind integer handles,
// a selected copy of the state (what the next draw wants) and a current copy (what the API
// holds). apply() sends only the differences, through the 21 virtual operations an API
// implementation supplies, and then clears the selection.
//
// Left to the implementer, decided here:
// - Units other than 0 and coordinate generation are selected with selectTexture,
//   selectTextureEnv and selectTexGen.
// - The selected blend factors and mode start as -1, -1 and BlendModeAdd.
// - A handle outside its list is ignored wherever the device looks it up (deleteTexture,
//   setRenderTarget, setRenderTargetFace, the shader deletions); findTexture gives null.
// - setState clamps its count to 0..16.
// - setRenderTarget to a handle that is not a render target returns false and does nothing.
// - A failed createRenderTarget calls deleteTextureObject on its record, so the
//   implementation's deleteTextureObject must cope with a render target whose create failed.
// - The shader loaders read the file before creating the API object, so a missing or
//   unreadable file creates nothing. A short read counts as a failure.
// - The noise creators never seed the C library generator; callers may call srand.
// - Rgb565 images are the upload path's business: uploadTexture expands them (expandRgb565)
//   before sending them, as it decompresses blocks for a driver without compression.
class GraphicsDevice {
public:
    // Selection: records what the next draw needs; no API calls.
    void setTexture(TextureID id) { selectedTextures[0] = id; }
    void setTextureEnv(TextureEnvMode mode) { selectedColorEnv[0] = selectedAlphaEnv[0] = mode; }
    void setPixelShader(ShaderID id) { selectedPixelShader = id; }
    void setVertexShader(ShaderID id) { selectedVertexShader = id; }
    void setBlending(int32_t srcFactor, int32_t dstFactor, int32_t mode)
    {
        blendingSelected = true;
        selectedSrcFactor = srcFactor;
        selectedDstFactor = dstFactor;
        selectedBlendMode = mode;
    }
    void setState(const StateBlock& block);
    void setColorMipMaps(bool on) { colorMipMaps = on; }
    void setAnisotropicDefault(bool on) { anisotropic = on; }
    // Anisotropic filtering on or off for every loaded texture; free slots have no
    // texture object and are passed over.
    void setAnisotropicLoaded(bool on);
    // Per-unit selection; units outside 0..15 are ignored.
    void selectTexture(int32_t unit, TextureID id);
    void selectTextureEnv(int32_t unit, TextureEnvMode colorMode, TextureEnvMode alphaMode);
    void selectTexGen(int32_t unit, TexGenMode mode);

    // State control.
    void apply();
    void reset();
    void initStateCache();
    void lockState(uint32_t mask);
    void unlockState(uint32_t mask);
    bool setRenderTarget(TextureID target);
    bool setRenderTargetFace(TextureID id, int32_t face);

    // Resources.
    TextureID addTexture(const TextureRecord& record);
    void deleteTexture(TextureID id);
    TextureID nextTexture(TextureID id) const;
    ShaderID addPixelShader(const PixelShaderRecord& record);
    void deletePixelShader(ShaderID id);
    ShaderID addVertexShader(const VertexShaderRecord& record);
    void deleteVertexShader(ShaderID id);
    void releaseAll();
    // The entry of a handle, or null when the handle is outside the list.
    TextureRecord* findTexture(TextureID id);
    const TextureRecord* findTexture(TextureID id) const;

    // Texture creators. Each returns -1 on failure; the ones taking an image or volume own
    // it from the call on and delete it on failure.
    TextureID createTexture(ImageData* image, int32_t flags);
    TextureID loadTexture(const char* path, int32_t flags);
    // Paths in the order -X, +X, -Y, +Y, -Z, +Z.
    TextureID loadCubeTexture(const char* negX, const char* posX, const char* negY, const char* posY,
                              const char* negZ, const char* posZ);
    TextureID createNormalizationCubeMap(int32_t size);
    TextureID createFalloffTexture(int32_t size, int32_t flags);
    TextureID createNoiseTexture(int32_t size, int32_t flags);
    TextureID createVolumeTexture(VolumeImage* volume, int32_t flags);
    TextureID loadVolumeTexture(const char* path, int32_t flags);
    TextureID createFalloffVolume(int32_t size, int32_t flags);
    TextureID createDistanceVolume(int32_t size, int32_t flags);
    TextureID createSphereChordVolume(int32_t size, int32_t flags);
    TextureID createNormalizationVolume(int32_t size, int32_t flags);
    TextureID createNoiseVolume(int32_t size, int32_t flags);
    TextureID createRenderTarget(int32_t width, int32_t height, bool mipmapped, bool cubemap, int32_t format);

    // Shader programs. The file's bytes go to the driver as they are; its verdict on the
    // text is left in the API's error state.
    ShaderID loadPixelShader(uint32_t type, const char* path);
    ShaderID loadVertexShader(const char* path);
    ShaderID addPixelShader(uint32_t type, uint32_t name);

    // The API implementation, in this order.
    virtual void createTextureObject(TextureRecord& record) = 0;
    virtual void deleteTextureObject(TextureRecord& record) = 0;
    virtual bool uploadTexture(TextureRecord& record) = 0;
    virtual void unbindAllTextures() = 0;
    virtual void createPixelShaderObject(PixelShaderRecord& record) = 0;
    virtual void deletePixelShaderObject(PixelShaderRecord& record) = 0;
    virtual void uploadPixelShader(PixelShaderRecord& record) = 0;
    virtual void createVertexShaderObject(VertexShaderRecord& record) = 0;
    virtual void deleteVertexShaderObject(VertexShaderRecord& record) = 0;
    virtual void uploadVertexShader(VertexShaderRecord& record) = 0;
    // Frees the lists' storage; the API objects must already be gone (releaseAll).
    virtual ~GraphicsDevice();
    virtual bool makeCurrent() = 0;
    virtual void activateTextureUnit(int32_t unit) = 0;
    virtual void applyTexture(TextureID id) = 0;
    virtual void applyTextureEnv(TextureEnvMode colorMode, TextureEnvMode alphaMode) = 0;
    virtual void applyTexGen(TexGenMode mode) = 0;
    virtual void applyPixelShader(ShaderID id) = 0;
    virtual void applyVertexShader(ShaderID id) = 0;
    virtual void applyBlending(int32_t srcFactor, int32_t dstFactor, int32_t mode) = 0;
    virtual void setVSync(bool on) = 0;
    virtual void setAnisotropic(TextureID id, bool on) = 0;

    GrowArray<TextureRecord> textures;
    int32_t textureUnitCount;
    int32_t activeUnit;
    TextureID selectedTextures[MaxTextureUnits];
    TextureID currentTextures[MaxTextureUnits];
    TextureEnvMode selectedColorEnv[MaxTextureUnits];
    TextureEnvMode currentColorEnv[MaxTextureUnits];
    TextureEnvMode selectedAlphaEnv[MaxTextureUnits];
    TextureEnvMode currentAlphaEnv[MaxTextureUnits];
    TexGenMode selectedTexGen[MaxTextureUnits];
    TexGenMode currentTexGen[MaxTextureUnits];
    GrowArray<PixelShaderRecord> pixelShaders;
    ShaderID selectedPixelShader;
    ShaderID currentPixelShader;
    GrowArray<VertexShaderRecord> vertexShaders;
    ShaderID selectedVertexShader;
    ShaderID currentVertexShader;
    TextureID currentRenderTarget;  // -1: drawing goes to the window
    uint32_t applyMask;             // StateMask bits that apply() handles
    int32_t currentSrcFactor;
    int32_t selectedSrcFactor;
    int32_t currentDstFactor;
    int32_t selectedDstFactor;
    int32_t currentBlendMode;
    int32_t selectedBlendMode;
    bool blendingOn;
    bool blendingSelected;
    bool rgbOrder;      // channel order images must have for this API
    bool colorMipMaps;  // tint mip levels before upload
    bool anisotropic;   // new textures get maximum anisotropic filtering

protected:
    // Empty lists, one texture unit, the whole state at the API's initial values. The
    // implementation sets textureUnitCount and rgbOrder and calls initStateCache.
    GraphicsDevice();

private:
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // Shared tail of the creators: create, upload and add, or clean up and return -1.
    TextureID finishTexture(TextureRecord& record);
};
