#pragma once

// The copy with red and blue exchanged that the readers of B, G, R files spend their time
// in, with the implementations behind it so that tests can hold each one to the same
// results. Not part of the image library's interface.

#include <cstddef>
#include <cstdint>

enum class SwapKernel {
    Scalar,  // every compiler and processor
    Ssse3,   // byte shuffles, 16 pixels a step
};

// Whether this build and this processor can run `kernel`.
bool swapKernelAvailable(SwapKernel kernel);

// Copies `count` pixels of `bpp` (3 or 4) bytes from `src` to `dst`, bytes 0 and 2 of each
// exchanged. `dst` may be `src` (in place); otherwise the two must not overlap. Reads and
// writes only the count * bpp bytes of each. `kernel` must be available.
void copySwapRedBlue(const uint8_t* src, uint8_t* dst, size_t count, int bpp, SwapKernel kernel);
// The same through the fastest kernel available.
void copySwapRedBlue(const uint8_t* src, uint8_t* dst, size_t count, int bpp);
