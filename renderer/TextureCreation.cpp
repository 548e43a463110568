/*
 * Builds textures from image files, formulas or random numbers and returns their TextureID, or -1
 * on failure. Flat images go through createTexture and volumes through createVolumeTexture, which
 * turn the flags into record settings, while cube maps fill their record directly. These routes
 * meet in finishTexture, which makes the API object, uploads and registers it, or deletes both
 * object and images. An image handed over therefore no longer belongs to the caller, even when -1
 * comes back. Mip chains are built before the upload. Render targets skip the upload and take
 * their texture name from the target itself.
 */
#include "renderer/GraphicsDevice.h"

#include "image/ImageData.h"
#include "image/VolumeImage.h"
#include "math/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Zeroing the whole record makes its image slots null and its switches false. The failure paths
// rely on the null slots, since a cube map may be given up with some faces still unset. The memset
// also means that the record must stay plain data.
TextureRecord emptyRecord(TextureType type)
{
    TextureRecord record;
    std::memset(&record, 0, sizeof record);
    record.type = type;
    return record;
}

// The largest size wins when several bits are set: TexBits64 with TexBits16 gives 64. With none
// set the result is 0.
int bitsFromFlags(int32_t flags)
{
    if (flags & TexBits128)
        return 128;
    if (flags & TexBits64)
        return 64;
    if (flags & TexBits32)
        return 32;
    if (flags & TexBits16)
        return 16;
    return 0;
}

// A signed unit value n as the byte trunc((n + 1) * 127.5); the fast square roots can
// overshoot 1 by a little, which must not wrap around.
uint8_t unitToByte(float n)
{
    const float v = (n + 1.0f) * 127.5f;
    // Written as a negated test so that a NaN also ends here; converting one to an integer is
    // undefined. In range, -1 gives 0, 0 gives 127 and 1 gives 255.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : uint8_t(v);
}

// Maps 0..1 to 0..255, cutting off the fraction: 0.5 gives 127. Values outside the range, and NaN,
// are held as in unitToByte.
uint8_t fractionToByte(float f)
{
    const float v = 255.0f * f;
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : uint8_t(v);
}

// A size of 1 has its centre at 0 and no radius: the creators take every distance ratio
// there as 0, so the one texel is the centre.

// A zeroed block of size^dimensions texels of `bytes` each, or null when the size is not
// positive or the block cannot be had.
uint8_t* allocateCube(int32_t size, int dimensions, int bytes)
{
    if (size <= 0 || size > maxImageDimension)
        return nullptr;
    uint64_t total = uint64_t(bytes);
    for (int d = 0; d < dimensions; ++d)
        total *= uint64_t(size);
    // Half of PTRDIFF_MAX is the limit. With a 32-bit ptrdiff_t that is 1073741823 bytes, so a
    // one-byte volume of size 1024, at 1073741824 bytes, is refused.
    if (total > uint64_t(PTRDIFF_MAX) / 2)
        return nullptr;
    return static_cast<uint8_t*>(std::calloc(size_t(total), 1));
}

ImageData* newImage(uint8_t* block, int32_t size, PixelFormat format)
{
    ImageData* image = new ImageData;
    image->attachPixels(block, size, size, format, true, false);
    return image;
}

VolumeImage* newVolume(uint8_t* block, int32_t size, int bytes)
{
    VolumeImage* volume = new VolumeImage;
    volume->attachPixels(block, size, size, size, bytes, true, false);
    return volume;
}

// The slots are void pointers, so the record type decides which class is deleted. Faces not yet
// loaded are null, and deleting null does nothing.
void deleteImages(TextureRecord& record)
{
    switch (record.type) {
    case Texture2D:
        delete record.image(0);
        break;
    case TextureCube:
        for (int i = 0; i < 6; ++i)
            delete record.image(i);
        break;
    case Texture3D:
        delete record.volume();
        break;
    }
    // Cleared so that the record holds no dangling pointers and a second call would delete
    // nothing.
    for (void*& image : record.images)
        image = nullptr;
}

}  // namespace

// Last step for records whose pixels come from memory. The record must be complete here, because
// the upload reads it and addTexture registers it as it stands. On failure the object goes first,
// then the images, so the caller has nothing to release.
TextureID GraphicsDevice::finishTexture(TextureRecord& record)
{
    createTextureObject(record);
    if (uploadTexture(record))
        return addTexture(record);
    deleteTextureObject(record);
    deleteImages(record);
    return -1;
}

// Takes over the image and may change its pixels before the upload. TexNoMipMaps is not looked at
// here; creators that honour it decide about the chain before calling.
TextureID GraphicsDevice::createTexture(ImageData* image, int32_t flags)
{
    if (!image)
        return -1;
    TextureRecord record = emptyRecord(Texture2D);
    record.bits = bitsFromFlags(flags);
    record.clampS = (flags & TexClampS) != 0;
    record.clampT = (flags & TexClampT) != 0;
    record.nearest = (flags & TexNearest) != 0;
    if (flags & TexNormalMap) {
        // An image that cannot be turned grey (compressed, packed, float) goes up as loaded.
        if (image->getFormat() == PixelFormat::Gray8 || image->toGray(rgbOrder, false)) {
            // The conversion works on the grey heights, and the chain is built afterwards so that
            // the smaller levels come from normals rather than from heights.
            image->heightToNormalMap(rgbOrder);
            image->buildMipChain();
        }
    }
    // Done after the normal-map step, which would otherwise replace the levels this one has worked
    // on.
    if (flags & TexMipLevelAlpha)
        image->mipLevelToAlpha();
    record.images[0] = image;
    return finishTexture(record);
}

TextureID GraphicsDevice::loadTexture(const char* path, int32_t flags)
{
    if (!path)
        return -1;
    ImageData* image = new ImageData;
    // A height map gets its chain after the normal-map conversion, so only room is made now.
    if (!image->load(path, rgbOrder, (flags & TexNormalMap) ? Allocate : Generate)) {
        delete image;
        return -1;
    }
    return createTexture(image, flags);
}

TextureID GraphicsDevice::loadCubeTexture(const char* negX, const char* posX, const char* negY, const char* posY,
                                          const char* negZ, const char* posZ)
{
    // Read in the order given; faces are stored +X, -X, +Y, -Y, +Z, -Z.
    const char* paths[6] = {negX, posX, negY, posY, negZ, posZ};
    // The arguments name the negative face of each pair first, but the record stores the positive
    // one first. So negX, read at i = 0, goes to slot 1 and posX to slot 0.
    const int slot[6] = {1, 0, 3, 2, 5, 4};
    TextureRecord record = emptyRecord(TextureCube);
    for (int i = 0; i < 6; ++i) {
        ImageData* face = new ImageData;
        if (!paths[i] || !face->load(paths[i], rgbOrder, Generate)) {
            delete face;
            // Frees the faces stored by earlier rounds; the current one is not in the record yet
            // and has just been deleted.
            deleteImages(record);
            return -1;
        }
        record.images[slot[i]] = face;
    }
    return finishTexture(record);
}

// Each texel holds the unit vector from the cube's centre through that texel, packed into bytes,
// so that a lookup with an unnormalised vector returns its direction.
TextureID GraphicsDevice::createNormalizationCubeMap(int32_t size)
{
    TextureRecord record = emptyRecord(TextureCube);
    // Half the face width in texel steps, used both as the centre and as the distance to the face.
    // For size 3 it is 1: on face 0 the middle texel has d = (1, 0, 0), and the first has (1, 1,
    // 1), stored as about 201 in each channel.
    const float c = float(size - 1) / 2.0f;
    for (int face = 0; face < 6; ++face) {
        uint8_t* block = allocateCube(size, 2, 3);
        if (!block) {
            deleteImages(record);
            return -1;
        }
        uint8_t* p = block;
        for (int r = 0; r < size; ++r)
            for (int s = 0; s < size; ++s, p += 3) {
                const float fr = float(r), fs = float(s);
                Vector3 d;
                // Faces run +X, -X, +Y, -Y, +Z, -Z, matching the record's slots. The signs follow
                // the cube map convention for how rows and columns run on each face; changing one
                // would mirror that face and break the seams.
                switch (face) {
                case 0:
                    d = Vector3(c, c - fr, c - fs);
                    break;
                case 1:
                    d = Vector3(-c, c - fr, fs - c);
                    break;
                case 2:
                    d = Vector3(fs - c, c, fr - c);
                    break;
                case 3:
                    d = Vector3(fs - c, -c, c - fr);
                    break;
                case 4:
                    d = Vector3(fs - c, c - fr, c);
                    break;
                default:
                    d = Vector3(c - fs, c - fr, -c);
                    break;
                }
                d.fastNormalize();
                // x, y, z in this order whatever the channel order: these are not colours.
                p[0] = unitToByte(d.x);
                p[1] = unitToByte(d.y);
                p[2] = unitToByte(d.z);
            }
        ImageData* image = newImage(block, size, PixelFormat::Rgb8);
        image->buildMipChain();
        record.images[face] = image;
    }
    return finishTexture(record);
}

// A round spot, brightest at the centre and falling linearly to 0 at distance c. For size 5, c is
// 2: the centre is 255, its direct neighbour 127 and the middle of an edge 0. Corners lie beyond c
// and are held at 0. With an even size no texel sits on the centre, so 255 is not reached.
TextureID GraphicsDevice::createFalloffTexture(int32_t size, int32_t flags)
{
    uint8_t* block = allocateCube(size, 2, 1);
    if (!block)
        return -1;
    const float c = float(size - 1) / 2.0f;
    uint8_t* p = block;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            const float dx = c - float(j), dy = c - float(i);
            const float r = c > 0.0f ? std::sqrt(dx * dx + dy * dy) / c : 0.0f;
            *p++ = fractionToByte(std::max(0.0f, 1.0f - r));
        }
    ImageData* image = newImage(block, size, PixelFormat::Gray8);
    if (!(flags & TexNoMipMaps))
        image->buildMipChain();
    return createTexture(image, flags);
}

// One random byte per texel goes into the first channel, and the other three repeat that byte from
// the right, lower and lower-right neighbours. One unfiltered fetch thus yields the four corners
// needed for bilinear interpolation in a shader.
TextureID GraphicsDevice::createNoiseTexture(int32_t size, int32_t flags)
{
    uint8_t* block = allocateCube(size, 2, 4);
    if (!block)
        return -1;
    // Widened before multiplying, since n * n * 4 can exceed a 32-bit int for large sizes.
    const size_t n = size_t(size);
    for (size_t t = 0; t < n * n; ++t)
        block[t * 4] = uint8_t(std::rand() & 0xFF);
    // A second pass, because a texel needs random bytes that come later in the block. It writes
    // channels 1 to 3 and reads channel 0, so the order of texels does not matter.
    for (size_t y = 0; y < n; ++y)
        for (size_t x = 0; x < n; ++x) {
            // Wraps at the edges, so the noise tiles: for size 4, the right neighbour of x = 3 is
            // x = 0.
            const size_t right = (x + 1) % n, below = (y + 1) % n;
            uint8_t* p = block + (y * n + x) * 4;
            p[1] = block[(y * n + right) * 4];
            p[2] = block[(below * n + x) * 4];
            p[3] = block[(below * n + right) * 4];
        }
    ImageData* image = newImage(block, size, PixelFormat::Rgba8);
    if (!(flags & TexNoMipMaps))
        image->buildMipChain();
    return createTexture(image, flags);
}

// Takes over the volume, which is deleted if the upload fails. Unlike createTexture, it builds the
// mip chain itself unless TexNoMipMaps is set.
TextureID GraphicsDevice::createVolumeTexture(VolumeImage* volume, int32_t flags)
{
    if (!volume)
        return -1;
    if (!(flags & TexNoMipMaps))
        volume->buildMipChain();
    TextureRecord record = emptyRecord(Texture3D);
    record.nearest = (flags & TexNearest) != 0;
    record.clampS = (flags & TexClampS) != 0;
    record.clampT = (flags & TexClampT) != 0;
    record.clampR = (flags & TexClampR) != 0;
    record.images[0] = volume;
    return finishTexture(record);
}

TextureID GraphicsDevice::loadVolumeTexture(const char* path, int32_t flags)
{
    if (!path)
        return -1;
    VolumeImage* volume = new VolumeImage;
    if (!volume->load(path)) {
        delete volume;
        return -1;
    }
    return createVolumeTexture(volume, flags);
}

namespace {

// Fills a one-byte volume with value(k, j, i) over x (k) fastest, then rows (j), then slices (i).
template <typename F>
uint8_t* fillVolume(int32_t size, F value)
{
    // A size that is refused returns null before value is called, so the callers' lambdas see
    // positive sizes alone.
    uint8_t* block = allocateCube(size, 3, 1);
    if (!block)
        return nullptr;
    uint8_t* p = block;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            for (int k = 0; k < size; ++k)
                *p++ = value(float(k), float(j), float(i));
    return block;
}

// Added to the caller's flags by the shape volumes, so that coordinates outside them take the
// border values instead of repeating the shape.
constexpr int32_t ClampAll = TexClampS | TexClampT | TexClampR;

}  // namespace

// The three-dimensional form of createFalloffTexture: 1 at the centre, falling linearly to 0 on
// the inscribed sphere and staying 0 outside it.
TextureID GraphicsDevice::createFalloffVolume(int32_t size, int32_t flags)
{
    const float c = float(size - 1) / 2.0f;
    uint8_t* block = fillVolume(size, [c](float k, float j, float i) {
        const float r = c > 0.0f ? fastLength(Vector3(c - k, c - j, c - i)) / c : 0.0f;
        return fractionToByte(std::max(0.0f, 1.0f - r));
    });
    return block ? createVolumeTexture(newVolume(block, size, 1), flags | ClampAll) : -1;
}

// The complement of createFalloffVolume: for size 5 the centre is 0, a direct neighbour 127 and
// everything from distance 2 outwards about 255.
TextureID GraphicsDevice::createDistanceVolume(int32_t size, int32_t flags)
{
    const float c = float(size - 1) / 2.0f;
    uint8_t* block = fillVolume(size, [c](float k, float j, float i) {
        const float r = c > 0.0f ? fastLength(Vector3(c - k, c - j, c - i)) / c : 0.0f;
        return fractionToByte(std::min(1.0f, r));
    });
    return block ? createVolumeTexture(newVolume(block, size, 1), flags | ClampAll) : -1;
}

TextureID GraphicsDevice::createSphereChordVolume(int32_t size, int32_t flags)
{
    // The length of the unit sphere's chord along z behind each voxel: the distance from the
    // voxel to the far surface, halved, seen from the front half.
    const float b = size > 1 ? 2.0f / float(size - 1) : 0.0f;
    uint8_t* block = fillVolume(size, [b](float k, float j, float i) {
        // Maps voxel indices to -1..1, so that the unit sphere just touches the volume's faces.
        // For size 5, b is 0.5 and index 2 is 0.
        const float z = i * b - 1.0f, y = j * b - 1.0f, x = k * b - 1.0f;
        // Negative outside the sphere's outline, where h becomes 0 and every case below yields 0.
        const float h2 = 1.0f - x * x - y * y;
        const float h = h2 > 0.0f ? std::sqrt(h2) : 0.0f;
        // Inside the sphere, from z to the far surface at h, halved to fit 0..1. On the axis h is
        // 1, so z = 0 gives 0.5, stored as 127.
        float l = (h - z) / 2.0f;
        // Behind the sphere nothing is left; in front of it the whole chord 2h counts, halved to
        // h. With x = y = 0.5, h is about 0.707, so z = -1 gives 180 rather than the longer
        // distance from the voxel itself.
        if (z > 0.0f && z >= h)
            l = 0.0f;
        else if (z <= 0.0f && z < -h)
            l = h;
        return fractionToByte(l);
    });
    return block ? createVolumeTexture(newVolume(block, size, 1), flags | ClampAll) : -1;
}

// Stores the direction from the centre, scaled by a linear falloff, with the falloff itself in the
// fourth channel. ClampAll is not added here, so wrapping is up to the caller's flags.
TextureID GraphicsDevice::createNormalizationVolume(int32_t size, int32_t flags)
{
    uint8_t* block = allocateCube(size, 3, 4);
    if (!block)
        return -1;
    const float c = float(size - 1) / 2.0f;
    uint8_t* p = block;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
            for (int k = 0; k < size; ++k, p += 4) {
                const Vector3 v(float(k) - c, float(j) - c, float(i) - c);
                const float d = squaredLength(v);
                const float inverse = fastInverseSqrt(d);
                // d * inverse is the squared length over the length, which is the length itself,
                // so f goes from 1 at the centre to 0 at distance c.
                const float f = std::max(0.0f, 1.0f - (c > 0.0f ? d * inverse / c : 0.0f));
                const Vector3 n = v * (inverse * f);
                // The first and third channels follow rgbOrder here, unlike in the normalization
                // cube map. For size 5, the voxel one step along x has f = 0.5 and n = (0.5, 0,
                // 0): x is stored as about 191, y and z as 127 and the fourth channel as about
                // 191.
                p[0] = unitToByte(rgbOrder ? n.x : n.z);
                p[1] = unitToByte(n.y);
                p[2] = unitToByte(rgbOrder ? n.z : n.x);
                p[3] = unitToByte(f);
            }
    return createVolumeTexture(newVolume(block, size, 4), flags);
}

// The volume form of createNoiseTexture. The neighbours come from the same slice, so one fetch
// covers bilinear interpolation within a slice, and blending between slices needs a second.
TextureID GraphicsDevice::createNoiseVolume(int32_t size, int32_t flags)
{
    uint8_t* block = allocateCube(size, 3, 4);
    if (!block)
        return -1;
    const size_t n = size_t(size);
    for (size_t t = 0; t < n * n * n; ++t)
        block[t * 4] = uint8_t(std::rand() & 0xFF);
    auto at = [block, n](size_t i, size_t j, size_t k) { return block[((i * n + j) * n + k) * 4]; };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k < n; ++k) {
                // Rows and columns wrap as in the flat noise: for size 4, the voxel at j = 3, k =
                // 3 takes its copies from k = 0, j = 0 and both.
                const size_t j1 = (j + 1) % n, k1 = (k + 1) % n;
                uint8_t* p = block + ((i * n + j) * n + k) * 4;
                p[1] = at(i, j, k1);
                p[2] = at(i, j1, k);
                p[3] = at(i, j1, k1);
            }
    return createVolumeTexture(newVolume(block, size, 4), flags);
}

TextureID GraphicsDevice::createRenderTarget(int32_t width, int32_t height, bool mipmapped, bool cubemap,
                                             int32_t format)
{
    TextureRecord record = emptyRecord(cubemap ? TextureCube : Texture2D);
    // Set before the object is created, because the render target is fetched from the record right
    // afterwards.
    record.isRenderTarget = true;
    createTextureObject(record);
    RenderTarget* target = record.renderTarget();
    if (!target)
        return -1;
    if (!target->create(width, height, mipmapped, cubemap, format)) {
        // The implementation deletes its render target with the record.
        deleteTextureObject(record);
        return -1;
    }
    // The texture belongs to the target, so its name is read after create has succeeded and before
    // the record is registered.
    record.name = target->getTextureName();
    return addTexture(record);
}
