#pragma once

// The implementations behind decodeBlockLevel, so that tests can hold each one to the same
// results. Not part of the image library's interface.

#include "image/ImageData.h"

#include <cstdint>

enum class DxtDecoder {
    Scalar,  // every format, every compiler
    Ssse3,   // whole DXT1 blocks, and DXT5 blocks into four channels; the rest as Scalar
};

// Whether this build and this processor can run `decoder`.
bool dxtDecoderAvailable(DxtDecoder decoder);

// decodeBlockLevel through `decoder`, which must be available.
void decodeBlockLevel(uint8_t* output, const uint8_t* blocks, int width, int height, int channels,
                      PixelFormat format, DxtDecoder decoder);
