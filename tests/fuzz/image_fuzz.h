#pragma once

// Shared body of the image readers' fuzzers: read the input as a file of one format in
// both mip modes and both channel orders; every picture read must then survive the
// operations that the texture code applies, and one saved in the same format must read
// back to the same pixels.

#include "image/ImageData.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline void fuzzImageReader(const uint8_t* data, size_t size, const char* name)
{
    for (int mode : {Single, Allocate, Generate}) {
        const bool rgbOrder = mode != Allocate;
        ImageData image;
        if (!image.loadFromMemory(data, size, name, rgbOrder, mode)) {
            if (image.getPixels() || image.getWidth() || image.getFormat() != PixelFormat::None)
                __builtin_trap();  // a failure must leave an empty image
            continue;
        }
        if (!image.getPixels() || image.getMipLevelCount() < 1)
            __builtin_trap();
        if (mode == Single) {
            std::vector<uint8_t> file;
            if (image.saveToMemory(name, rgbOrder, file)) {
                ImageData back;
                if (!back.loadFromMemory(file.data(), file.size(), name, rgbOrder, Single) ||
                    back.getFormat() != image.getFormat() ||
                    std::memcmp(back.getPixels(), image.getPixels(), image.levelsByteSize(0, 1)) != 0)
                    __builtin_trap();
            }
        }
        ImageData copy(image);
        copy.tintMipLevels();
        copy.decompressBlocks();
        copy.expandRgb565();
        copy.mipLevelToAlpha();
        if (copy.toGray(rgbOrder, mode == Allocate))
            copy.heightToNormalMap(rgbOrder);
        copy.buildMipChain();
    }
}
