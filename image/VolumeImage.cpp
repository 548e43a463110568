/*
 * Holds a 3D image as one block of voxels, with mip levels packed one after another from largest
 * to smallest. Pixels arrive by copying, by attaching a caller's buffer or by loading a DDS
 * volume, and an ownership flag decides whether the block is freed here. Level offsets and buffer
 * sizes come from levelsByteSize, which reads the current dimensions, so these have to be set
 * before any size is computed. buildMipChain fills the smaller levels from level 0 and enlarges
 * the block when needed.
 */
#include "image/VolumeImage.h"

#include "image/DdsHeader.h"
#include "image/ImageData.h"
#include "text/FailureReason.h"
#include "text/WholeFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

VolumeImage::VolumeImage(const VolumeImage& other)
    : width(other.width), height(other.height), depth(other.depth), bytesPerPixel(other.bytesPerPixel),
      mipLevels(other.mipLevels)
{
    // Computed from this object's own fields, which the initializer list has already copied.
    const size_t bytes = levelsByteSize(0, mipLevels);
    if (other.pixels && bytes > 0) {
        pixels = static_cast<uint8_t*>(std::malloc(bytes));
        if (pixels)
            std::memcpy(pixels, other.pixels, bytes);
    }
}

VolumeImage::~VolumeImage()
{
    if (pixels && ownsPixels)
        std::free(pixels);
}

void VolumeImage::releasePixels()
{
    if (pixels) {
        if (ownsPixels)
            std::free(pixels);
        pixels = nullptr;
    }
    // Ownership returns to the default, so a block allocated next, as in loadFromMemory, is freed
    // later. The dimensions are left alone; reset clears those too.
    ownsPixels = true;
}

void VolumeImage::reset()
{
    releasePixels();
    width = height = depth = bytesPerPixel = mipLevels = 0;
}

// With owns set, data must come from malloc, because it is released with free. With fullChain set,
// it must already hold every level down to 1x1x1. The current block is released first, so an owned
// block must not be attached again.
void VolumeImage::attachPixels(uint8_t* data, int w, int h, int d, int bpp, bool owns, bool fullChain)
{
    releasePixels();
    pixels = data;
    width = w;
    height = h;
    depth = d;
    bytesPerPixel = bpp;
    ownsPixels = owns;
    // Must follow the dimension assignments, which fullMipChainLength reads.
    mipLevels = fullChain ? fullMipChainLength() : 1;
}

// Shifting an int by its full width or more is undefined, and any int size has shrunk to 1 by
// level 31 anyway.
int VolumeImage::levelWidth(int k) const { return k >= 31 ? 1 : std::max(1, width >> k); }
int VolumeImage::levelHeight(int k) const { return k >= 31 ? 1 : std::max(1, height >> k); }
int VolumeImage::levelDepth(int k) const { return k >= 31 ? 1 : std::max(1, depth >> k); }

int VolumeImage::fullMipChainLength() const
{
    int n = 0;
    // Counts halvings of the largest side: 4x2x1 gives 4, 2, 1, so three levels.
    for (int m = std::max({width, height, depth}); m > 0; m /= 2)
        ++n;
    return n;
}

size_t VolumeImage::levelsByteSize(int firstLevel, int levelCount) const
{
    // Starting at double size lets the first pass halve down to firstLevel itself. For 4x2x1 the
    // passes add 8, 2 and 1 voxels, then stop at 1x1x1 however large levelCount is.
    size_t w = 2 * size_t(levelWidth(firstLevel)), h = 2 * size_t(levelHeight(firstLevel));
    size_t d = 2 * size_t(levelDepth(firstLevel));
    size_t total = 0;
    for (int i = 0; i < levelCount && !(w == 1 && h == 1 && d == 1); ++i) {
        if (w > 1)
            w /= 2;
        if (h > 1)
            h /= 2;
        if (d > 1)
            d /= 2;
        total += w * h * d;
    }
    return total * size_t(std::max(0, bytesPerPixel));
}

uint8_t* VolumeImage::levelPixels(int k) const
{
    if (k < 0 || k >= mipLevels || !pixels)
        return nullptr;
    return pixels + levelsByteSize(0, k);
}

bool VolumeImage::load(const char* path)
{
    reset();
    clearFailureReason();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes))
        return false;
    // The voxels are copied out, so the temporary file buffer may go away on return.
    return loadFromMemory(bytes.data(), bytes.size());
}

// The header is trusted only as far as it can be checked: sizes bounded, at least one
// byte per voxel, a mip count no longer than the full chain, and every voxel present.
bool VolumeImage::loadFromMemory(const uint8_t* data, size_t size)
{
    reset();
    clearFailureReason();
    ByteReader in(data, size);
    DdsHeader h{};
    if (!readDdsHeader(in, h))
        return false;
    const uint32_t fileHeight = h.height, fileWidth = h.width, fileDepth = h.depth, mipCount = h.mipCount;
    const uint32_t bpp = h.rgbBitCount / 8;
    auto ok = [](uint32_t n) { return n >= 1 && n <= uint32_t(maxImageDimension); };
    if (!ok(fileWidth) || !ok(fileHeight) || !ok(fileDepth))
        return failBecause("volume size out of range");
    if (bpp < 1 || bpp > 16)
        return failBecause("unsupported bytes per voxel");
    // The chain length and byte size below read these members, so they are set before the data is
    // known to be complete. Each later failure has to call reset to leave an empty image.
    width = int(fileWidth);
    height = int(fileHeight);
    depth = int(fileDepth);
    bytesPerPixel = int(bpp);
    // A count of 0 becomes 1, and for an 8x8x8 volume a count of 9 becomes 4.
    const int levels = int(std::clamp<uint32_t>(mipCount, 1, uint32_t(fullMipChainLength())));
    const size_t bytes = levelsByteSize(0, levels);
    const uint8_t* src = in.take(bytes);
    if (!src) {
        reset();
        return failBecause("truncated voxel data");
    }
    if (!(pixels = static_cast<uint8_t*>(std::malloc(bytes)))) {
        reset();
        return failBecause("out of memory");
    }
    std::memcpy(pixels, src, bytes);
    mipLevels = levels;
    return true;
}

bool VolumeImage::buildMipChain()
{
    if (!pixels || bytesPerPixel <= 0)
        return true;
    const int full = fullMipChainLength();
    // One level or a partial chain: make room for the full chain, keeping level 0.
    if (mipLevels < full) {
        // The huge count means every level, since the sum ends at 1x1x1.
        const size_t bytes = levelsByteSize(0, 2147483647);
        uint8_t* block;
        if (ownsPixels) {
            // If realloc fails, the old block is still valid, so pixels changes only after the
            // check below.
            block = static_cast<uint8_t*>(std::realloc(pixels, bytes));
        } else {
            // A buffer owned elsewhere must not be resized, so its levels are copied into a new
            // block.
            block = static_cast<uint8_t*>(std::malloc(bytes));
            if (block)
                std::memcpy(block, pixels, levelsByteSize(0, std::max(1, mipLevels)));
        }
        if (!block)
            return false;
        pixels = block;
        ownsPixels = true;
    }
    mipLevels = full;

    const size_t c = size_t(bytesPerPixel);
    uint8_t* src = pixels;
    int w = width, h = height, d = depth;
    while (w > 1 || h > 1 || d > 1) {
        // The next level starts right after the current one, matching the offsets from
        // levelPixels.
        uint8_t* dst = src + size_t(w) * h * d * c;
        const int dw = std::max(1, w / 2), dh = std::max(1, h / 2), dd = std::max(1, d / 2);
        const size_t row = size_t(w) * c, slice = row * h;
        // An axis already at size 1 gets step 0, so its sample is read twice instead of reading
        // outside the level, and the average still divides by eight.
        const size_t sx = w > 1 ? c : 0, sy = h > 1 ? row : 0, sz = d > 1 ? slice : 0;
        uint8_t* out = dst;
        for (int z = 0; z < dd; ++z)
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x) {
                    const uint8_t* p = src + size_t(2 * z) * slice + size_t(2 * y) * row + size_t(2 * x) * c;
                    // Each channel is averaged separately over 2x2x2 voxels. Adding 4 before the
                    // shift rounds to nearest: a sum of 12 gives 2, and eight samples of 255 give
                    // 255.
                    for (size_t ch = 0; ch < c; ++ch, ++p)
                        *out++ = uint8_t((p[0] + p[sx] + p[sy] + p[sy + sx] + p[sz] + p[sz + sx] + p[sz + sy] +
                                          p[sz + sy + sx] + 4) >>
                                         3);
                }
        w = dw;
        h = dh;
        d = dd;
        src = dst;
    }
    return true;
}
