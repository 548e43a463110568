/*
 * Turns the renderer's state requests into OpenGL calls and leaves out those the context already
 * satisfies. The apply methods compare a request with the cached state, send the difference and
 * then record it, so state changed behind their back makes them skip calls that are needed.
 * Per-unit work goes by activeUnit, and useActiveUnit makes the real switch just before OpenGL
 * needs it. Texture and program objects are left bound by their creation, because the uploads work
 * on whatever is bound; an upload must therefore follow the creation or another bind of the same
 * object. glFrameCalls counts state calls, binds, hits and misses on the way.
 */
#include "renderer/GLGraphicsDevice.h"

#include "image/ImageData.h"
#include "image/VolumeImage.h"
#include "renderer/GLRenderTarget.h"

// The blend constants go to glBlendFunc and glBlendEquationEXT as they are.
static_assert(BlendZero == GL_ZERO && BlendOne == GL_ONE, "blend factors");
static_assert(BlendSrcColor == GL_SRC_COLOR && BlendInvSrcColor == GL_ONE_MINUS_SRC_COLOR, "blend factors");
static_assert(BlendDstColor == GL_DST_COLOR && BlendInvDstColor == GL_ONE_MINUS_DST_COLOR, "blend factors");
static_assert(BlendSrcAlpha == GL_SRC_ALPHA && BlendInvSrcAlpha == GL_ONE_MINUS_SRC_ALPHA, "blend factors");
static_assert(BlendDstAlpha == GL_DST_ALPHA && BlendInvDstAlpha == GL_ONE_MINUS_DST_ALPHA, "blend factors");
static_assert(BlendSrcAlphaSaturate == GL_SRC_ALPHA_SATURATE, "blend factors");
static_assert(BlendModeAdd == GL_FUNC_ADD && BlendModeSubtract == GL_FUNC_SUBTRACT &&
                  BlendModeReverseSubtract == GL_FUNC_REVERSE_SUBTRACT,
              "blend modes");

GLenum textureTarget(int32_t type)
{
    switch (type) {
    case Texture2D:
        return GL_TEXTURE_2D;
    case TextureCube:
        return GL_TEXTURE_CUBE_MAP_ARB;
    case Texture3D:
        return GL_TEXTURE_3D_EXT;
    default:
        return 0;
    }
}

GLenum internalTextureFormat(int format)
{
    switch (static_cast<PixelFormat>(format)) {
    case PixelFormat::Gray8:
        // An intensity texture repeats its one value in red, green, blue and alpha, so a grey
        // image also acts as its own alpha. The pixels go in as GL_LUMINANCE (see transferFormat),
        // since GL_INTENSITY is no transfer format.
        return GL_INTENSITY;
    case PixelFormat::Rgb8:
        return GL_RGB8;
    case PixelFormat::Rgba8:
        return GL_RGBA8;
    case PixelFormat::Gray32F:
        return GL_INTENSITY_FLOAT32_ATI;
    case PixelFormat::Rgb32F:
        return GL_RGB_FLOAT32_ATI;
    case PixelFormat::Rgba32F:
        return GL_RGBA_FLOAT32_ATI;
    case PixelFormat::Dxt1:
        return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case PixelFormat::Dxt3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case PixelFormat::Dxt5:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default:
        return 0;
    }
}

GLenum transferFormat(int channels)
{
    switch (channels) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_DUDV_ATI;
    case 3:
        return GL_RGB;
    case 4:
        return GL_RGBA;
    default:
        return 0;
    }
}

#ifdef _WIN32
GLGraphicsDevice::GLGraphicsDevice(HDC dc, HGLRC context) : hdc(dc), hglrc(context)
#else
GLGraphicsDevice::GLGraphicsDevice(_XDisplay* display, unsigned long drawable, __GLXcontextRec* context)
    : display(display), drawable(drawable), context(context)
#endif
{
    rgbOrder = true;
    textureUnitCount = 1;
    if (GL_ARB_multitexture) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        // Kept within 1..MaxTextureUnits: the per-unit arrays have MaxTextureUnits entries, and
        // loops over the units rely on at least one.
        textureUnitCount = units < 1 ? 1 : units > MaxTextureUnits ? MaxTextureUnits : units;
    }
    for (int u = 0; u < MaxTextureUnits; ++u)
        combineColor[u] = combineAlpha[u] = EnvModulate;
    // The unit of a fresh context is unit 0, but this one may have been used before.
    glUnit = -1;
    // Taking over the present generation together with glUnit = -1 makes the first useActiveUnit
    // switch for certain, whatever unit the context was left on.
    unitGeneration = contextGeneration();
    initStateCache();
}

void GLGraphicsDevice::useActiveUnit()
{
    // The remembered unit holds only for the context generation it was set in. After a change it
    // is forgotten, so that the comparison below cannot skip a switch the context needs.
    if (unitGeneration != contextGeneration()) {
        unitGeneration = contextGeneration();
        glUnit = -1;
    }
    // Without glActiveTextureARB there is just the one unit, so nothing is switched and glUnit
    // stays as it was.
    if (glUnit == activeUnit || !glActiveTextureARB)
        return;
    glUnit = activeUnit;
    glActiveTextureARB(GL_TEXTURE0_ARB + activeUnit);
    ++glFrameCalls.state;
}

GLGraphicsDevice::~GLGraphicsDevice() {}

void GLGraphicsDevice::createTextureObject(TextureRecord& record)
{
    // Both kinds bind their new texture on OpenGL's active unit (the render target when it
    // is created, right after this).
    useActiveUnit();
    if (record.isRenderTarget) {
        // For a render target, images[0] holds the target object instead of pixels, and the record
        // owns it until deleteTextureObject. No texture name is generated here.
        record.images[0] = new GLRenderTarget();
        return;
    }
    glGenTextures(1, &record.name);
    // Stays bound on purpose: sendTexture never binds the record itself, so its parameters and
    // levels land in the texture bound here.
    glBindTexture(textureTarget(record.type), record.name);
}

void GLGraphicsDevice::deleteTextureObject(TextureRecord& record)
{
    // The render target is destroyed first, then deleted, and the slot is cleared so that the
    // record keeps no pointer to freed memory. For an ordinary texture only the OpenGL name goes;
    // its images are not freed here.
    if (record.isRenderTarget) {
        if (RenderTarget* target = record.renderTarget()) {
            target->destroy();
            delete target;
        }
        record.images[0] = nullptr;
    }
    if (record.name != 0)
        glDeleteTextures(1, &record.name);
}

bool GLGraphicsDevice::uploadTexture(TextureRecord& record)
{
    useActiveUnit();
    const bool uploaded = sendTexture(record);
    // createTextureObject bound the new name behind the cache's back; where the cache says
    // the active unit holds a texture on the same target, put that one back so that the
    // cache stays true.
    const TextureRecord* cached = findTexture(currentTextures[activeUnit]);
    // Say the cache has 2D texture A on this unit and B, also 2D, was just uploaded. Without
    // binding A again, applyTexture(A) would count as a hit and drawing would sample B. A cached
    // texture of another type needs nothing, because each target has its own binding. This also
    // runs after a failed upload, since the bind has happened by then.
    if (cached && cached != &record && cached->type == record.type && !cached->isRenderTarget)
        glBindTexture(textureTarget(cached->type), cached->name);
    return uploaded;
}

namespace {

// Wrapping and filtering of the bound texture. False when the type cannot be uploaded:
// without the extension there is no 3D upload entry point to call.
bool setSamplingParameters(const TextureRecord& record, GLenum target)
{
    const auto wrap = [](bool clamp) { return clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; };
    if (record.type == Texture2D) {
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap(record.clampS));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap(record.clampT));
    } else if (record.type == TextureCube) {
        // Cube maps ignore the record's clamp flags: repeating would filter texels from the
        // opposite edge into the border of a face and show as seams.
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // sendTexture dereferences record.volume() and calls glTexImage3DEXT on the strength of
        // this check, so it has to stay ahead of the upload.
        if (!GL_EXT_texture3D || !glTexImage3DEXT || !record.volume())
            return false;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap(record.clampS));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap(record.clampT));
        glTexParameteri(target, GL_TEXTURE_WRAP_R_EXT, wrap(record.clampR));
    }

    const GLint magFilter = record.nearest ? GL_NEAREST : GL_LINEAR;
    // A cube map takes its level count from face 0, so the faces are expected to have equally many
    // levels. A missing first image counts as 0 levels.
    const int levels = record.type == Texture3D ? record.volume()->getMipLevelCount()
                       : record.image(0)        ? record.image(0)->getMipLevelCount()
                                                : 0;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    // A mipmapping filter on a texture with a single level would leave it incomplete, and OpenGL
    // then samples as if texturing were off. So one level uses the magnification filter. With
    // several levels, `nearest` affects magnification only: 5 levels and nearest give GL_NEAREST
    // for magnifying and GL_LINEAR_MIPMAP_LINEAR for minifying.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : magFilter);
    return true;
}

void uploadVolume(const VolumeImage& volume, GLenum target)
{
    const int bytes = volume.getBytesPerPixel();
    const GLint internal = bytes == 3 ? GL_RGB8 : bytes == 4 ? GL_RGBA8 : GL_INTENSITY;
    // Ends at the first level without pixels, even when the mip count promises more.
    for (int k = 0; k < volume.getMipLevelCount() && volume.levelPixels(k); ++k)
        glTexImage3DEXT(target, k, internal, volume.levelWidth(k), volume.levelHeight(k), volume.levelDepth(k), 0,
                        transferFormat(bytes), GL_UNSIGNED_BYTE, volume.levelPixels(k));
}

// Converts an image in place to a format this context can take, tinting its levels when
// asked.
void prepareForUpload(ImageData& image, bool colorMipMaps)
{
    // 16-bit pixels have no OpenGL upload format of ours: widen them to Rgb8.
    if (image.getFormat() == PixelFormat::Rgb565)
        image.expandRgb565();
    // uploadLevels chooses its path by the format the image has after this, so decompressing here
    // is what keeps it from calling glCompressedTexImage2DARB on a context without both
    // extensions.
    if (isCompressedFormat(image.getFormat()) && !(GL_ARB_texture_compression && GL_EXT_texture_compression_s3tc))
        image.decompressBlocks();
    // Comes last, so the tint is applied to the pixels in the format that is really uploaded.
    if (colorMipMaps)
        image.tintMipLevels();
}

// Every level of one 2D image or cube face; `bits` 16 asks for a 16-bit internal format.
void uploadLevels(const ImageData& image, GLenum levelTarget, int bits)
{
    const PixelFormat format = image.getFormat();
    if (isUnpackedFormat(format)) {
        const GLint internal = bits == 16 ? GL_RGB5 : GLint(internalTextureFormat(int(format)));
        // `type` and `transfer` describe the pixels in memory, `internal` how OpenGL stores them.
        // An Rgba32F image, unless 16 bits are asked for, goes as GL_FLOAT and GL_RGBA into
        // GL_RGBA_FLOAT32_ATI.
        const GLenum type = isFloatFormat(format) ? GL_FLOAT : GL_UNSIGNED_BYTE;
        const GLenum transfer = transferFormat(formatChannelCount(format));
        for (int k = 0; k < image.getMipLevelCount() && image.levelPixels(k); ++k)
            glTexImage2D(levelTarget, k, internal, image.levelWidth(k), image.levelHeight(k), 0, transfer, type,
                         image.levelPixels(k));
    } else if (isCompressedFormat(format)) {
        const GLenum internal = internalTextureFormat(int(format));
        // OpenGL rejects a compressed level whose byte count does not fit its size and format, so
        // the size is worked out for level k alone. An 8 by 8 Dxt1 level is 2 by 2 blocks of 8
        // bytes, 32 bytes in all.
        for (int k = 0; k < image.getMipLevelCount() && image.levelPixels(k); ++k)
            glCompressedTexImage2DARB(levelTarget, k, internal, image.levelWidth(k), image.levelHeight(k), 0,
                                      GLsizei(image.levelsByteSize(k, 1, format)), image.levelPixels(k));
    }
}

}  // namespace

bool GLGraphicsDevice::sendTexture(TextureRecord& record)
{
    const GLenum target = textureTarget(record.type);
    // An unknown type or an unusable 3D texture ends here, before any level is sent.
    if (target == 0 || !setSamplingParameters(record, target))
        return false;
    if (record.type == Texture3D) {
        uploadVolume(*record.volume(), target);
        return true;
    }
    const int faces = record.type == TextureCube ? 6 : 1;
    for (int i = 0; i < faces; ++i) {
        ImageData* image = record.image(i);
        // A missing image is passed over and does not make the upload fail; true does not promise
        // that all faces were sent.
        if (!image)
            continue;
        prepareForUpload(*image, colorMipMaps);
        // The six face targets are consecutive constants in the order +X, -X, +Y, -Y, +Z, -Z, so i
        // = 3 gives the negative Y face. The images must be stored in that order.
        const GLenum levelTarget =
            record.type == TextureCube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + i) : target;
        uploadLevels(*image, levelTarget, record.bits);
    }
    return true;
}

void GLGraphicsDevice::unbindAllTextures()
{
    for (int u = 0; u < textureUnitCount; ++u) {
        // useActiveUnit goes by activeUnit, so the unit has to be recorded first. Afterwards the
        // last unit stays selected, and a caller that means another one must activate it again.
        activateTextureUnit(u);
        useActiveUnit();
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (GL_EXT_texture3D)
            glBindTexture(GL_TEXTURE_3D_EXT, 0);
        if (GL_ARB_texture_cube_map)
            glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
    }
}

void GLGraphicsDevice::createPixelShaderObject(PixelShaderRecord& record)
{
    if (record.type == FragmentProgramType && glGenProgramsARB) {
        glGenProgramsARB(1, &record.name);
        // The name becomes a program object with its first bind, and uploadPixelShader then writes
        // to it. boundProgram has to follow each bind, because setProgramParameter files its
        // values under that name.
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, record.name);
        boundProgram(GL_FRAGMENT_PROGRAM_ARB) = record.name;
    } else if (record.type == AtiFragmentShaderType && glGenFragmentShadersATI) {
        record.name = glGenFragmentShadersATI(1);
        glBindFragmentShaderATI(record.name);
    }
}

void GLGraphicsDevice::deletePixelShaderObject(PixelShaderRecord& record)
{
    // Register combiner shaders are display lists, which applyPixelShader replays with glCallList,
    // so they are deleted as lists and not as programs.
    if (record.type == RegisterCombinersType)
        glDeleteLists(record.name, 1);
    else if (record.type == FragmentProgramType && glDeleteProgramsARB) {
        forgetProgram(GL_FRAGMENT_PROGRAM_ARB, record.name);
        glDeleteProgramsARB(1, &record.name);
    } else if (record.type == AtiFragmentShaderType && glDeleteFragmentShaderATI)
        glDeleteFragmentShaderATI(record.name);
}

void GLGraphicsDevice::uploadPixelShader(PixelShaderRecord& record)
{
    // The text goes to the program bound to the target; record.name is not consulted. The record's
    // own program must be bound at this point.
    if (glProgramStringARB)
        glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, record.length, record.text);
}

void GLGraphicsDevice::createVertexShaderObject(VertexShaderRecord& record)
{
    if (!glGenProgramsARB)
        return;
    glGenProgramsARB(1, &record.name);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, record.name);
    boundProgram(GL_VERTEX_PROGRAM_ARB) = record.name;
}

void GLGraphicsDevice::deleteVertexShaderObject(VertexShaderRecord& record)
{
    if (!glDeleteProgramsARB)
        return;
    forgetProgram(GL_VERTEX_PROGRAM_ARB, record.name);
    glDeleteProgramsARB(1, &record.name);
}

void GLGraphicsDevice::forgetProgram(GLenum target, GLuint name)
{
    // Deleting the bound program binds 0 in its place.
    if (boundProgram(target) == name)
        boundProgram(target) = 0;
    // Suppose program 7 was sent (1, 0, 0, 1) at index 3 and is deleted, and a new program is
    // given the name 7. Its parameters start at zero, but a slot left in place would match and the
    // same value would never be sent. Program 0 marks a slot as empty, as setProgramParameter does
    // not use the cache for it.
    for (CachedParameter& p : parameters[target == GL_VERTEX_PROGRAM_ARB ? 0 : 1])
        if (p.program == name)
            p.program = 0;
}

void GLGraphicsDevice::setProgramParameter(GLenum target, GLuint index, float x, float y, float z, float w)
{
    if (!glProgramLocalParameter4fARB)
        return;
    const GLuint program = boundProgram(target);
    // With an unknown program (0) or an index from 16 up the value is sent without touching the
    // cache.
    if (index < kCachedParameters && program != 0) {
        CachedParameter& p = parameters[target == GL_VERTEX_PROGRAM_ARB ? 0 : 1][index];
        // A slot remembers one program only. Program 5 setting index 2 twice to the same value
        // sends it once; if program 6 sets index 2 in between, the slot is taken over and program
        // 5 has to send again. A NaN never compares equal, so it is sent each time.
        if (p.program == program && p.value[0] == x && p.value[1] == y && p.value[2] == z && p.value[3] == w) {
            ++glFrameCalls.cacheHits;
            return;
        }
        p = CachedParameter{program, {x, y, z, w}};
    }
    ++glFrameCalls.cacheMisses;
    glProgramLocalParameter4fARB(target, index, x, y, z, w);
    ++glFrameCalls.parameters;
}

void GLGraphicsDevice::uploadVertexShader(VertexShaderRecord& record)
{
    if (glProgramStringARB)
        glProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, record.length, record.text);
}

// The X11 versions of the context's own calls are in GLGraphicsDeviceX11.cpp.
#ifdef _WIN32
bool GLGraphicsDevice::makeCurrent()
{
    contextMadeCurrent();
    wglMakeCurrent(hdc, hglrc);
    return true;
}
#endif

// Only recorded: the apply walk visits every unit, and most have nothing to change.
void GLGraphicsDevice::activateTextureUnit(int32_t unit) { activeUnit = unit; }

void GLGraphicsDevice::applyTexture(TextureID id)
{
    TextureID& current = currentTextures[activeUnit];
    // A hit returns before useActiveUnit, so afterwards OpenGL's active unit need not be
    // activeUnit. Code that goes on to work on the bound texture must call useActiveUnit itself,
    // as setAnisotropic does.
    if (id == current) {
        ++glFrameCalls.cacheHits;
        return;
    }
    ++glFrameCalls.cacheMisses;
    const TextureRecord* from = findTexture(current);
    const TextureRecord* to = findTexture(id);
    if (from || to)
        useActiveUnit();
    // The outgoing render target is released before the new texture is bound, and an incoming one
    // is attached only after its name is bound below.
    if (from && from->isRenderTarget && from->renderTarget())
        from->renderTarget()->releaseAsTexture();
    if (!to) {
        if (from) {
            glDisable(textureTarget(from->type));
            ++glFrameCalls.state;
        }
    } else {
        const GLenum target = textureTarget(to->type);
        if (!from) {
            glEnable(target);
            // Fixed-function texturing uses the enabled target of highest rank, cube before 3D
            // before 2D. Going from a cube map to a 2D texture without disabling the cube target
            // would keep the cube map in use.
            ++glFrameCalls.state;
        } else if (from->type != to->type) {
            glDisable(textureTarget(from->type));
            glEnable(target);
            glFrameCalls.state += 2;
        }
        glBindTexture(target, to->name);
        ++glFrameCalls.binds;
        if (to->isRenderTarget && to->renderTarget())
            to->renderTarget()->bindAsTexture();
    }
    // Recorded even when the id has no texture, so asking for the same missing id again is a hit.
    current = id;
}

void GLGraphicsDevice::configureCombineStage(bool alpha, TextureEnvMode mode)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA_ARB : GL_COMBINE_RGB_ARB;
    const GLenum source0 = alpha ? GL_SOURCE0_ALPHA_ARB : GL_SOURCE0_RGB_ARB;
    const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA_ARB : GL_OPERAND0_RGB_ARB;
    const GLint operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    GLint function = 0;
    // Zero marks an unused source; the loop at the end stops at the first one.
    GLint sources[3] = {0, 0, 0};
    switch (mode) {
    case EnvModulate:
        function = GL_MODULATE, sources[0] = GL_PREVIOUS_ARB, sources[1] = GL_TEXTURE;
        break;
    case EnvDot3:
        // GL_DOT3_RGBA_ARB writes the dot product to alpha as well, so the alpha stage has no
        // effect. Returning early leaves combineAlpha naming what that stage really holds.
        if (alpha)
            return;
        function = GL_DOT3_RGBA_ARB, sources[0] = GL_PREVIOUS_ARB, sources[1] = GL_TEXTURE;
        break;
    case EnvDot3NextUnit:
        if (alpha)
            return;
        function = GL_DOT3_RGBA_ARB;
        // Reads this unit's texture and the next one's: on unit 0 these are GL_TEXTURE0_ARB and
        // GL_TEXTURE1_ARB. The unit after the active one must therefore exist and have its texture
        // applied.
        sources[0] = GL_TEXTURE0_ARB + activeUnit;
        sources[1] = GL_TEXTURE0_ARB + activeUnit + 1;
        break;
    case EnvAdd:
        function = GL_ADD, sources[0] = GL_PREVIOUS_ARB, sources[1] = GL_TEXTURE;
        break;
    case EnvReplaceTexture:
        function = GL_REPLACE, sources[0] = GL_TEXTURE;
        break;
    case EnvReplacePrevious:
        function = GL_REPLACE, sources[0] = GL_PREVIOUS_ARB;
        break;
    case EnvBlendByPrimary:
        // GL_INTERPOLATE_ARB computes source0 * source2 + source1 * (1 - source2). With texture
        // 0.8, previous 0.4 and primary 0.25 the result is 0.2 + 0.3 = 0.5. The next two modes use
        // the same formula with other sources.
        function = GL_INTERPOLATE_ARB, sources[0] = GL_TEXTURE, sources[1] = GL_PREVIOUS_ARB,
        sources[2] = GL_PRIMARY_COLOR_ARB;
        break;
    case EnvBlendByTexture:
        function = GL_INTERPOLATE_ARB, sources[0] = GL_PRIMARY_COLOR_ARB, sources[1] = GL_PREVIOUS_ARB,
        sources[2] = GL_TEXTURE;
        break;
    case EnvBlendByTextureAlpha:
        // The weight belongs to the previous result: texture alpha 1 shows only the previous
        // colour, alpha 0 only the texture.
        function = GL_INTERPOLATE_ARB, sources[0] = GL_PREVIOUS_ARB, sources[1] = GL_TEXTURE,
        sources[2] = GL_TEXTURE;
        break;
    default:
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, function);
    ++glFrameCalls.state;
    // The source and operand constants for arguments 0 to 2 are consecutive, so adding n selects
    // the argument.
    for (int n = 0; n < 3 && sources[n] != 0; ++n) {
        glTexEnvi(GL_TEXTURE_ENV, source0 + n, sources[n]);
        // The interpolation weight is the texture's alpha in both stages.
        const bool weightAlpha = mode == EnvBlendByTextureAlpha && n == 2;
        glTexEnvi(GL_TEXTURE_ENV, operand0 + n, weightAlpha ? GL_SRC_ALPHA : operand);
        glFrameCalls.state += 2;
    }
    (alpha ? combineAlpha : combineColor)[activeUnit] = mode;
}

void GLGraphicsDevice::applyTextureEnv(TextureEnvMode colorMode, TextureEnvMode alphaMode)
{
    const int u = activeUnit;
    if (colorMode == currentColorEnv[u] && alphaMode == currentAlphaEnv[u]) {
        ++glFrameCalls.cacheHits;
        return;
    }
    ++glFrameCalls.cacheMisses;
    useActiveUnit();
    ++glFrameCalls.state;
    // A plain environment mode sets colour and alpha together, so it serves only when both ask for
    // the same one of these three. Other pairs need the combine stages.
    if (colorMode == alphaMode &&
        (colorMode == EnvModulate || colorMode == EnvAdd || colorMode == EnvReplaceTexture)) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                  colorMode == EnvModulate ? GL_MODULATE
                  : colorMode == EnvAdd    ? GL_ADD
                                           : GL_REPLACE);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
        // The stages keep their setup while a plain mode is active. Going from dot3 colour with
        // modulate alpha to plain modulate and back costs only the mode switch, as both stages
        // still match.
        if (colorMode != combineColor[u])
            configureCombineStage(false, colorMode);
        if (alphaMode != combineAlpha[u])
            configureCombineStage(true, alphaMode);
    }
    currentColorEnv[u] = colorMode;
    currentAlphaEnv[u] = alphaMode;
}

void GLGraphicsDevice::applyTexGen(TexGenMode mode)
{
    TexGenMode& current = currentTexGen[activeUnit];
    if (mode == current) {
        ++glFrameCalls.cacheHits;
        return;
    }
    ++glFrameCalls.cacheMisses;
    useActiveUnit();
    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum enables[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    if (mode == TexGenNone) {
        for (GLenum e : enables)
            glDisable(e);
        glFrameCalls.state += 4;
    } else {
        // The four enables stay on between generating modes. From none to object linear takes 8
        // calls, 4 enables and 4 modes; from there to eye linear takes 4.
        if (current == TexGenNone) {
            for (GLenum e : enables)
                glEnable(e);
            glFrameCalls.state += 4;
        }
        if (mode == TexGenObjectLinear || mode == TexGenEyeLinear) {
            for (GLenum c : coordinates)
                glTexGeni(c, GL_TEXTURE_GEN_MODE, mode == TexGenObjectLinear ? GL_OBJECT_LINEAR : GL_EYE_LINEAR);
            glFrameCalls.state += 4;
        }
    }
    current = mode;
}

const PixelShaderRecord* GLGraphicsDevice::findPixelShader(ShaderID id) const
{
    return id >= 0 && uint32_t(id) < pixelShaders.count() ? &pixelShaders[uint32_t(id)] : nullptr;
}

void GLGraphicsDevice::applyPixelShader(ShaderID id)
{
    if (id == currentPixelShader) {
        ++glFrameCalls.cacheHits;
        return;
    }
    ++glFrameCalls.cacheMisses;
    const PixelShaderRecord* from = findPixelShader(currentPixelShader);
    const PixelShaderRecord* to = findPixelShader(id);
    if (!to) {
        if (from) {
            // The shader type itself is handed to glEnable and glDisable, so the type constants
            // must have the values of OpenGL's capabilities.
            glDisable(from->type);
            ++glFrameCalls.state;
        }
    } else {
        if (!from) {
            glEnable(to->type);
            ++glFrameCalls.state;
        } else if (from->type != to->type) {
            glDisable(from->type);
            glEnable(to->type);
            glFrameCalls.state += 2;
        }
        if (to->type == FragmentProgramType && glBindProgramARB) {
            glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, to->name);
            boundProgram(GL_FRAGMENT_PROGRAM_ARB) = to->name;
        } else if (to->type == AtiFragmentShaderType && glBindFragmentShaderATI) {
            glBindFragmentShaderATI(to->name);
        } else if (to->type == RegisterCombinersType) {
            // The list replays the recorded combiner setup; there is no object to bind for this
            // type.
            glCallList(to->name);
        }
        ++glFrameCalls.binds;
    }
    currentPixelShader = id;
}

void GLGraphicsDevice::applyVertexShader(ShaderID id)
{
    if (id == currentVertexShader) {
        ++glFrameCalls.cacheHits;
        return;
    }
    ++glFrameCalls.cacheMisses;
    const bool valid = id >= 0 && uint32_t(id) < vertexShaders.count();
    if (!valid) {
        glDisable(GL_VERTEX_PROGRAM_ARB);
        ++glFrameCalls.state;
    } else {
        // Vertex programs are already enabled when another shader was current, so changing from
        // one to another only binds. Recording the bound name below lets setProgramParameter work
        // for the new program, so parameters are set after this call.
        if (currentVertexShader == -1) {
            glEnable(GL_VERTEX_PROGRAM_ARB);
            ++glFrameCalls.state;
        }
        if (glBindProgramARB) {
            glBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertexShaders[uint32_t(id)].name);
            boundProgram(GL_VERTEX_PROGRAM_ARB) = vertexShaders[uint32_t(id)].name;
            ++glFrameCalls.binds;
        }
    }
    currentVertexShader = id;
}

void GLGraphicsDevice::applyBlending(int32_t srcFactor, int32_t dstFactor, int32_t mode)
{
    // The state count tells at the end whether anything was sent, so a call scores one hit or one
    // miss however many changes it made. New factors plus enabling add 2 to the state count but 1
    // to the misses.
    const uint32_t before = glFrameCalls.state;
    if (blendingSelected) {
        if (srcFactor != currentSrcFactor || dstFactor != currentDstFactor) {
            currentSrcFactor = srcFactor;
            currentDstFactor = dstFactor;
            glBlendFunc(GLenum(srcFactor), GLenum(dstFactor));
            ++glFrameCalls.state;
        }
        // Without the blend-equation extensions the equation stays addition; the cache
        // keeps saying so.
        if (mode != currentBlendMode && glBlendEquationEXT) {
            currentBlendMode = mode;
            glBlendEquationEXT(GLenum(mode));
            ++glFrameCalls.state;
        }
        if (!blendingOn) {
            glEnable(GL_BLEND);
            blendingOn = true;
            ++glFrameCalls.state;
        }
    } else if (blendingOn) {
        // The factors and equation passed in are ignored while blending is off, and the cached
        // ones stay valid; switching on again with the same values needs just glEnable.
        glDisable(GL_BLEND);
        blendingOn = false;
        ++glFrameCalls.state;
    }
    ++(glFrameCalls.state == before ? glFrameCalls.cacheHits : glFrameCalls.cacheMisses);
}

#ifdef _WIN32
void GLGraphicsDevice::setVSync(bool on)
{
    if (WGL_EXT_swap_control && wglSwapIntervalEXT)
        wglSwapIntervalEXT(on ? 1 : 0);
}
#endif

void GLGraphicsDevice::setAnisotropic(TextureID id, bool on)
{
    const TextureRecord* record = findTexture(id);
    if (!GL_EXT_texture_filter_anisotropic || !record || record->type != Texture2D)
        return;
    applyTexture(id);
    // Needed although applyTexture came first: on a hit it returns without switching, and the
    // parameter would go to the texture of another unit.
    useActiveUnit();
    GLfloat maximum = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    // 1 is OpenGL's initial value and means no anisotropic filtering. The setting is stored in the
    // texture, which stays applied on the active unit.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, on ? maximum : 1.0f);
}
