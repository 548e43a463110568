#include "renderer/GraphicsDevice.h"

#include "image/ImageData.h"
#include "image/VolumeImage.h"

// Creators are filled in next; until then each reports failure and frees what it was given.
TextureID GraphicsDevice::finishTexture(TextureRecord&) { return -1; }
TextureID GraphicsDevice::createTexture(ImageData* image, int32_t) { delete image; return -1; }
TextureID GraphicsDevice::loadTexture(const char*, int32_t) { return -1; }
TextureID GraphicsDevice::loadCubeTexture(const char*, const char*, const char*, const char*, const char*,
                                          const char*) { return -1; }
TextureID GraphicsDevice::createNormalizationCubeMap(int32_t) { return -1; }
TextureID GraphicsDevice::createFalloffTexture(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createNoiseTexture(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createVolumeTexture(VolumeImage* volume, int32_t) { delete volume; return -1; }
TextureID GraphicsDevice::loadVolumeTexture(const char*, int32_t) { return -1; }
TextureID GraphicsDevice::createFalloffVolume(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createDistanceVolume(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createSphereChordVolume(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createNormalizationVolume(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createNoiseVolume(int32_t, int32_t) { return -1; }
TextureID GraphicsDevice::createRenderTarget(int32_t, int32_t, bool, bool, int32_t) { return -1; }
