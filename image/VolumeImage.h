#pragma once

#include <cstddef>
#include <cstdint>

// A block of width x height x depth voxels of bytesPerPixel 8-bit channels each, with its
// whole 3D mip chain in one allocation: levels back to back, level 0 first; within a level
// x runs fastest, then rows, then slices. Blocks are allocated with std::malloc.
class VolumeImage {
public:
    VolumeImage() = default;
    VolumeImage(const VolumeImage& other);
    VolumeImage& operator=(const VolumeImage&) = delete;
    ~VolumeImage();

    void releasePixels();
    void reset();
    void attachPixels(uint8_t* data, int width, int height, int depth, int bytesPerPixel, bool owns,
                      bool fullChain);

    uint8_t* getPixels() const { return pixels; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }
    int getMipLevelCount() const { return mipLevels; }
    int getBytesPerPixel() const { return bytesPerPixel; }
    int levelWidth(int k) const;
    int levelHeight(int k) const;
    int levelDepth(int k) const;
    int fullMipChainLength() const;
    size_t levelsByteSize(int firstLevel, int levelCount) const;
    uint8_t* levelPixels(int k) const;

    // Reads a DDS volume file as raw voxels. After a failure the volume is empty.
    bool load(const char* path);
    bool loadFromMemory(const uint8_t* data, size_t size);
    bool buildMipChain();

private:
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t bytesPerPixel = 0;
    int32_t mipLevels = 0;
    bool ownsPixels = true;
};
