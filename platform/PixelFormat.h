#pragma once
// What the application asks of the pixel format, the same on every platform, and the
// attribute list that both the WGL and the GLX chooser take: name and value pairs ended
// by a zero.

namespace platform {

// Bit counts the application asks of the pixel format.
struct PixelFormatRequest {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

// Writes the first `used` of `pairs` and the ending zero into `out`. The count of ints
// written, 0 when `capacity` is too small.
inline int writeAttributeList(const int (*pairs)[2], int used, int* out, int capacity)
{
    if (capacity < used * 2 + 1)
        return 0;
    int n = 0;
    for (int i = 0; i < used; ++i) {
        out[n++] = pairs[i][0];
        out[n++] = pairs[i][1];
    }
    out[n++] = 0;
    return n;
}

}  // namespace platform
