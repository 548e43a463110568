/*
 * Keeps two copies of the drawing state, one selected for the next draw and one describing what
 * the API holds, and hands the selection to the virtual apply operations. A normal draw selects
 * state and then calls apply, which sends it and clears the selection. Textures and shaders live
 * in lists whose freed entries are marked by name 0 and reused, so a handle is valid only until
 * its deletion. Deletion therefore clears every selected or current reference before freeing the
 * object. Switching render targets goes through the same path, so that nothing stays bound across
 * the change.
 */
#include "renderer/GraphicsDevice.h"

#include "image/ImageData.h"
#include "image/VolumeImage.h"

GraphicsDevice::GraphicsDevice()
    : textureUnitCount(1), activeUnit(0), selectedPixelShader(-1), currentPixelShader(-1),
      selectedVertexShader(-1), currentVertexShader(-1), currentRenderTarget(-1), applyMask(StateAll),
      currentSrcFactor(-1), selectedSrcFactor(-1), currentDstFactor(-1), selectedDstFactor(-1),
      currentBlendMode(BlendModeAdd), selectedBlendMode(BlendModeAdd), blendingOn(false), blendingSelected(false),
      rgbOrder(false), colorMipMaps(false), anisotropic(false)
{
    for (int u = 0; u < MaxTextureUnits; ++u) {
        selectedTextures[u] = currentTextures[u] = -1;
        selectedColorEnv[u] = selectedAlphaEnv[u] = EnvNone;
        // Modulate is the API's own initial combine mode, so the current copy differs from the
        // selected EnvNone from the start.
        currentColorEnv[u] = currentAlphaEnv[u] = EnvModulate;
        selectedTexGen[u] = currentTexGen[u] = TexGenNone;
    }
}

GraphicsDevice::~GraphicsDevice() {}

void GraphicsDevice::setState(const StateBlock& block)
{
    int count = block.textureCount;
    if (count > MaxTextureUnits)
        count = MaxTextureUnits;
    // Units from the count upwards keep their earlier selection. A count of 20 is cut to 16, and a
    // negative one selects no textures.
    for (int u = 0; u < count; ++u)
        selectedTextures[u] = block.textures[u];
    selectedVertexShader = block.vertexShader;
    selectedPixelShader = block.pixelShader;
}

void GraphicsDevice::selectTexture(int32_t unit, TextureID id)
{
    if (unit >= 0 && unit < MaxTextureUnits)
        selectedTextures[unit] = id;
}

void GraphicsDevice::selectTextureEnv(int32_t unit, TextureEnvMode colorMode, TextureEnvMode alphaMode)
{
    if (unit >= 0 && unit < MaxTextureUnits) {
        selectedColorEnv[unit] = colorMode;
        selectedAlphaEnv[unit] = alphaMode;
    }
}

void GraphicsDevice::selectTexGen(int32_t unit, TexGenMode mode)
{
    if (unit >= 0 && unit < MaxTextureUnits)
        selectedTexGen[unit] = mode;
}

void GraphicsDevice::apply()
{
    // Combine modes are sent only when pixel shader state is unlocked and no shader is selected.
    const bool combine = (applyMask & StatePixelShader) != 0 && selectedPixelShader == -1;
    for (int u = 0; u < textureUnitCount; ++u) {
        // The texture, coordinate generation and combine calls take no unit number, so the unit
        // has to be made active first.
        activateTextureUnit(u);
        applyTexture(selectedTextures[u]);
        applyTexGen(selectedTexGen[u]);
        // A pixel shader decides the combining itself; the fixed-function state stays.
        if (combine)
            applyTextureEnv(selectedColorEnv[u], selectedAlphaEnv[u]);
    }
    if (applyMask & StatePixelShader)
        applyPixelShader(selectedPixelShader);
    if (applyMask & StateVertexShader)
        applyVertexShader(selectedVertexShader);
    if (applyMask & StateBlending)
        applyBlending(selectedSrcFactor, selectedDstFactor, selectedBlendMode);
    // Selections last for one apply: whatever the next draw needs must be selected again, or it is
    // drawn without it.
    reset();
}

void GraphicsDevice::reset()
{
    for (int u = 0; u < textureUnitCount; ++u) {
        selectedTextures[u] = -1;
        selectedColorEnv[u] = selectedAlphaEnv[u] = EnvNone;
        selectedTexGen[u] = TexGenNone;
    }
    // Only the flag is cleared; the selected factors and mode keep their last values.
    blendingSelected = false;
    selectedPixelShader = -1;
    selectedVertexShader = -1;
}

// Overwrites the cached copy without sending anything to the API, so it is right only when the
// context really is in this state. The lock mask is left as it is.
void GraphicsDevice::initStateCache()
{
    for (int u = 0; u < textureUnitCount; ++u) {
        currentTextures[u] = -1;
        currentColorEnv[u] = currentAlphaEnv[u] = EnvModulate;
        currentTexGen[u] = TexGenNone;
    }
    activeUnit = 0;
    currentSrcFactor = currentDstFactor = -1;
    currentBlendMode = BlendModeAdd;
    blendingOn = false;
    currentPixelShader = currentVertexShader = currentRenderTarget = -1;
    reset();
}

void GraphicsDevice::lockState(uint32_t mask)
{
    // From here on apply skips these categories, so the state sent below stays in force until
    // unlockState, even though reset clears the selection.
    applyMask &= ~mask;
    if (mask & StatePixelShader)
        applyPixelShader(selectedPixelShader);
    if (mask & StateVertexShader)
        applyVertexShader(selectedVertexShader);
    if (mask & StateBlending)
        applyBlending(selectedSrcFactor, selectedDstFactor, BlendModeAdd);
}

// Sends nothing itself; the next apply brings the unlocked categories up to date.
void GraphicsDevice::unlockState(uint32_t mask) { applyMask |= mask; }

bool GraphicsDevice::setRenderTarget(TextureID target)
{
    // False also means that the target was already current, not only that the switch failed.
    if (target == currentRenderTarget)
        return false;
    RenderTarget* next = nullptr;
    // The new target is checked before anything changes, so a bad handle leaves the old target in
    // use.
    if (target != -1) {
        const TextureRecord* record = findTexture(target);
        if (!record || record->name == 0 || !record->isRenderTarget || !record->renderTarget())
            return false;
        next = record->renderTarget();
    }
    if (currentRenderTarget != -1) {
        // Leave the finished target bound on unit 0 so that ending it releases it cleanly.
        activateTextureUnit(0);
        // Has to come before endRendering, which on X11 builds the mipmaps of whatever texture is
        // bound on the active unit.
        applyTexture(currentRenderTarget);
        const TextureRecord* current = findTexture(currentRenderTarget);
        if (current && current->renderTarget())
            current->renderTarget()->endRendering();
    }
    // Sends an empty selection while the old target is still current, which unbinds the textures,
    // including the next target's own, before drawing starts. Any selection the caller made before
    // the switch is lost.
    reset();
    apply();
    activateTextureUnit(0);
    const bool result = next ? next->makeCurrent() : makeCurrent();
    currentRenderTarget = target;
    return result;
}

bool GraphicsDevice::setRenderTargetFace(TextureID id, int32_t face)
{
    const TextureRecord* record = findTexture(id);
    if (!record || record->name == 0 || !record->isRenderTarget || !record->renderTarget())
        return false;
    return record->renderTarget()->selectCubeFace(face);
}

TextureRecord* GraphicsDevice::findTexture(TextureID id)
{
    // The sign is tested before the cast, since -1 would become a huge index. A free entry is
    // still returned, so callers also check its name.
    return id >= 0 && uint32_t(id) < textures.count() ? &textures[uint32_t(id)] : nullptr;
}

const TextureRecord* GraphicsDevice::findTexture(TextureID id) const
{
    return id >= 0 && uint32_t(id) < textures.count() ? &textures[uint32_t(id)] : nullptr;
}

TextureID GraphicsDevice::addTexture(const TextureRecord& record)
{
    TextureID id = -1;
    // The lowest free entry is taken first: with 0 and 2 in use, the new texture gets handle 1.
    for (uint32_t i = 0; i < textures.count(); ++i)
        if (textures[i].name == 0) {
            textures[i] = record;
            id = TextureID(i);
            break;
        }
    if (id == -1)
        id = TextureID(textures.append(record));
    // Called only once the record is in the list, because the operation finds the texture by its
    // handle.
    setAnisotropic(id, anisotropic);
    return id;
}

void GraphicsDevice::setAnisotropicLoaded(bool on)
{
    for (uint32_t i = 0; i < textures.count(); ++i)
        if (textures[i].name != 0)
            setAnisotropic(TextureID(i), on);
}

void GraphicsDevice::deleteTexture(TextureID id)
{
    TextureRecord* record = findTexture(id);
    if (!record || record->name == 0)
        return;
    // No cache entry may outlive the texture: OpenGL unbinds a deleted name, and the next
    // texture reuses the handle, which the cache would then take as already bound. The
    // units that hold it are turned off through the cache while the name is still valid.
    if (currentRenderTarget == id)
        setRenderTarget(-1);
    for (int32_t u = 0; u < textureUnitCount; ++u) {
        // The selection is cleared as well, or the next apply would try to bind the deleted
        // handle.
        if (selectedTextures[u] == id)
            selectedTextures[u] = -1;
        if (currentTextures[u] == id) {
            activateTextureUnit(u);
            applyTexture(-1);
        }
    }
    deleteTextureObject(*record);
    // A render target keeps a RenderTarget in images[0], so deleting it as an ImageData here would
    // use the wrong type.
    if (!record->isRenderTarget) {
        switch (record->type) {
        case Texture2D:
            delete record->image(0);
            break;
        case TextureCube:
            for (int i = 0; i < 6; ++i)
                delete record->image(i);
            break;
        case Texture3D:
            delete record->volume();
            break;
        }
    }
    for (void*& image : record->images)
        image = nullptr;
    // Marks the entry as free. It stays in the list, so the other handles keep their meaning.
    record->name = 0;
}

TextureID GraphicsDevice::nextTexture(TextureID id) const
{
    // Pass -1 to start, then each result in turn. With entries 0 and 2 in use the results are 0, 2
    // and -1.
    for (uint32_t i = id < 0 ? 0 : uint32_t(id) + 1; i < textures.count(); ++i)
        if (textures[i].name != 0)
            return TextureID(i);
    return -1;
}

ShaderID GraphicsDevice::addPixelShader(const PixelShaderRecord& record)
{
    for (uint32_t i = 0; i < pixelShaders.count(); ++i)
        if (pixelShaders[i].name == 0) {
            pixelShaders[i] = record;
            return ShaderID(i);
        }
    return ShaderID(pixelShaders.append(record));
}

void GraphicsDevice::deletePixelShader(ShaderID id)
{
    if (id < 0 || uint32_t(id) >= pixelShaders.count() || pixelShaders[uint32_t(id)].name == 0)
        return;
    // As for textures: the handle will be reused, so the cache must not keep it.
    if (selectedPixelShader == id)
        selectedPixelShader = -1;
    // The shader is switched off while its entry still holds a valid name, before the object is
    // deleted.
    if (currentPixelShader == id)
        applyPixelShader(-1);
    deletePixelShaderObject(pixelShaders[uint32_t(id)]);
    pixelShaders[uint32_t(id)].name = 0;
}

ShaderID GraphicsDevice::addVertexShader(const VertexShaderRecord& record)
{
    for (uint32_t i = 0; i < vertexShaders.count(); ++i)
        if (vertexShaders[i].name == 0) {
            vertexShaders[i] = record;
            return ShaderID(i);
        }
    return ShaderID(vertexShaders.append(record));
}

void GraphicsDevice::deleteVertexShader(ShaderID id)
{
    if (id < 0 || uint32_t(id) >= vertexShaders.count() || vertexShaders[uint32_t(id)].name == 0)
        return;
    if (selectedVertexShader == id)
        selectedVertexShader = -1;
    if (currentVertexShader == id)
        applyVertexShader(-1);
    deleteVertexShaderObject(vertexShaders[uint32_t(id)]);
    vertexShaders[uint32_t(id)].name = 0;
}

void GraphicsDevice::releaseAll()
{
    // Applying an empty selection first turns off the unlocked state, so little is still in use
    // when the deletions begin. Free entries are passed over by the delete calls, and the lists
    // keep their length.
    reset();
    apply();
    unbindAllTextures();
    for (uint32_t i = textures.count(); i-- > 0;)
        deleteTexture(TextureID(i));
    for (uint32_t i = pixelShaders.count(); i-- > 0;)
        deletePixelShader(ShaderID(i));
    for (uint32_t i = vertexShaders.count(); i-- > 0;)
        deleteVertexShader(ShaderID(i));
}
