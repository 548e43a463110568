#pragma once
// The OpenGL implementation of the graphics device. All extension use follows the loader's
// flags; its context (hdc/hglrc on Windows, the GLX drawable and context on X11) must be
// current whenever the device is used.
#include "glext/Extensions.h"
#include "glext/GLCalls.h"
#include "renderer/GraphicsDevice.h"

class GLGraphicsDevice : public GraphicsDevice {
public:
    // Reads the texture-unit count of the current context and puts the state cache in
    // OpenGL's initial state.
#ifdef _WIN32
    GLGraphicsDevice(HDC hdc, HGLRC hglrc);
#else
    GLGraphicsDevice(struct _XDisplay* display, unsigned long drawable, struct __GLXcontextRec* context);
#endif
    ~GLGraphicsDevice() override;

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

    // glProgramLocalParameter4fARB for GL_VERTEX_PROGRAM_ARB or GL_FRAGMENT_PROGRAM_ARB,
    // sent only when the program bound to that target does not already hold the value.
    void setProgramParameter(GLenum target, GLuint index, float x, float y, float z, float w);

    // The unit OpenGL really has active, or -1 when unknown. activateTextureUnit only
    // records the unit the state model means (activeUnit); the switch is made when a call
    // on that unit follows.
    int32_t openGLUnit() const { return unitGeneration == contextGeneration() ? glUnit : -1; }

#ifdef _WIN32
    HDC hdc;
    HGLRC hglrc;
#else
    struct _XDisplay* display;
    unsigned long drawable;
    struct __GLXcontextRec* context;
#endif

private:
    // Makes OpenGL's active unit activeUnit before a call that works on it.
    void useActiveUnit();
    // The program a target has bound, as far as this device bound it (0: none or unknown).
    GLuint& boundProgram(GLenum target)
    {
        return target == GL_VERTEX_PROGRAM_ARB ? boundPrograms[0] : boundPrograms[1];
    }
    // Drops what is cached about a program name that is being deleted (names are reused).
    void forgetProgram(GLenum target, GLuint name);

    // The upload itself: sampling parameters and every level of the bound texture.
    bool sendTexture(TextureRecord& record);
    // Sets up one combine stage (colour or alpha) of the active unit for a mode.
    void configureCombineStage(bool alpha, TextureEnvMode mode);
    const PixelShaderRecord* findPixelShader(ShaderID id) const;

    // What each unit's combine stages were last configured with. The plain modes (modulate,
    // add, replace) leave the stages alone, so the current modes alone cannot tell whether
    // a stage needs configuring when combining is switched on. OpenGL's initial combine
    // stage computes the same as EnvModulate.
    TextureEnvMode combineColor[MaxTextureUnits];
    TextureEnvMode combineAlpha[MaxTextureUnits];

    int32_t glUnit = 0;
    uint32_t unitGeneration = 0;
    GLuint boundPrograms[2] = {0, 0};  // vertex, fragment

    // Program local parameters as last sent, per target and index, with the program they
    // went to; indexes from kCachedParameters up are always sent.
    static const GLuint kCachedParameters = 16;
    struct CachedParameter {
        GLuint program;
        float value[4];
    };
    CachedParameter parameters[2][kCachedParameters] = {};
};

// OpenGL target of a texture type (0 for a value outside the three types).
GLenum textureTarget(int32_t type);
// OpenGL internal format of a PixelFormat value for 2D and cube textures (0: none).
GLenum internalTextureFormat(int format);
// Pixel-transfer format of a channel count (0 outside 1..4).
GLenum transferFormat(int channels);
