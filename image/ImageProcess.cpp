// In-place processing of images between reading a file and handing levels to the
// graphics API.

#include "image/ImageData.h"
#include "math/Vector.h"
#include "text/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Rewrites an image's pixels in memory: scaling, format changes, grey, normal maps, edge detection
// and marking of mip levels. The usual path is to check the format, malloc a second block, fill it
// from the old pixels, hand it to replacePixels and only then update format, size or mipLevels.
// That order matters, because the loops read the old block through those fields and a failed
// allocation must leave the image as it was. toGray and tintMipLevels write into the existing
// block instead. resample and edgeFilter use level 0 alone and leave a single level; the others
// work along the chain.
void tintColourBlock(uint8_t* colour, unsigned mask);  // Dxt.cpp

namespace {

bool is8BitUnpacked(PixelFormat f)
{
    return f == PixelFormat::Gray8 || f == PixelFormat::Rgb8 || f == PixelFormat::Rgba8;
}

// Position of output index i on the source axis, scaled by `scale`: 0 .. new-1 onto
// 0 .. old-1, and position 0 for a new size of 1.
int sourcePosition(int i, int oldSize, int newSize, int scale)
{
    // A new size of 1 would make the divisor below zero. Otherwise both ends map exactly onto both
    // ends: old size 4, new size 8, scale 256 and i = 3 give 3 * 3 * 256 / 7 = 329, which is
    // source pixel 1 plus 73/256.
    if (newSize <= 1)
        return 0;
    return int(int64_t(i) * (oldSize - 1) * scale / (newSize - 1));
}

// Copies the bytes instead of casting the pointer, since a byte buffer read through a float
// pointer would break the aliasing rules and might be misaligned.
float readFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void writeFloat(uint8_t* p, float v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

int cubicInterpolate(int p0, int p1, int p2, int p3, int t)
{
    // 64-bit: the second pass gets row results beyond 0..255, and p1 may be negative, so
    // the shifted forms would overflow or be undefined. Right shifts stay arithmetic.
    const int64_t a3 = int64_t(p3) - p2 - p0 + p1;
    // With u = t/128 the curve is a3*u^3 + a2*u^2 + a1*u + p1. The coefficients cancel so that it
    // gives p1 at u = 0 and p2 at u = 1, and neighbouring spans therefore meet.
    const int64_t a2 = int64_t(p0) - p1 - a3;
    const int64_t a1 = int64_t(p2) - p0;
    const int64_t tt = t;
    // Everything is scaled by 128^3 = 2^21 so that one shift at the end suffices. The result may
    // leave the range of its inputs: 0, 100, 100, 0 at t = 64 gives 125, so a caller that wants
    // bytes must clamp.
    return int((tt * (tt * (tt * a3 + 128 * a2) + 16384 * a1) + int64_t(p1) * (int64_t(1) << 21)) >> 21);
}

// Scales level 0 to the new size for the three 8-bit unpacked formats. Each filter writes the
// output strictly in order through d, so every pass of an x loop must advance it by one pixel.
bool ImageData::resample(int newWidth, int newHeight, ResampleFilter filter)
{
    if (!is8BitUnpacked(format) || !pixels || newWidth < 1 || newHeight < 1)
        return false;
    const int c = formatBytesPerPixel(format);
    const int W = width, H = height;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(size_t(newWidth) * newHeight * c));
    if (!out)
        return false;
    auto P = [this, W, c](int x, int y) { return pixels + (size_t(y) * W + x) * c; };
    uint8_t* d = out;

    switch (filter) {
    case ResampleFilter::Nearest:
        for (int y = 0; y < newHeight; ++y) {
            const int sy = sourcePosition(y, H, newHeight, 1);
            for (int x = 0; x < newWidth; ++x, d += c)
                std::memcpy(d, P(sourcePosition(x, W, newWidth, 1), sy), size_t(c));
        }
        break;
    case ResampleFilter::Bilinear:
        for (int y = 0; y < newHeight; ++y) {
            int v = sourcePosition(y, H, newHeight, 256);
            // The last row samples 255/256 of the way between the last two source rows;
            // a source or target 1 row high has no such pair and stays on row 0.
            if (y == newHeight - 1)
                v = std::max(0, v - 1);
            // The position is 8-bit fixed point: 329 splits into pixel 1 and fraction 73. At the
            // last source column or row the fraction is 0, so the limited second index only keeps
            // the read inside the picture and adds no weight.
            const int y0 = v >> 8, fy = v & 255, y1 = std::min(y0 + 1, H - 1);
            for (int x = 0; x < newWidth; ++x, d += c) {
                const int u = sourcePosition(x, W, newWidth, 256);
                const int x0 = u >> 8, fx = u & 255, x1 = std::min(x0 + 1, W - 1);
                const uint8_t *p00 = P(x0, y0), *p10 = P(x1, y0), *p01 = P(x0, y1), *p11 = P(x1, y1);
                // The four weights add up to 256 * 256 = 65536, which the shift by 16 removes, so
                // the result stays within 0..255 and needs no clamp.
                for (int i = 0; i < c; ++i)
                    d[i] = uint8_t(((256 - fx) * (256 - fy) * p00[i] + fx * (256 - fy) * p10[i] +
                                    (256 - fx) * fy * p01[i] + fx * fy * p11[i]) >>
                                   16);
            }
        }
        break;
    case ResampleFilter::Bicubic: {
        // Five ints per output column: the four source columns, clamped at the picture's edges,
        // and the fraction in 1/128 steps. They do not depend on the row, so they are worked out
        // once and reused for each output row.
        std::vector<int> cols(size_t(newWidth) * 5);
        for (int x = 0; x < newWidth; ++x) {
            const int u = sourcePosition(x, W, newWidth, 128), x0 = u >> 7;
            for (int k = 0; k < 4; ++k)
                cols[size_t(x) * 5 + k] = std::clamp(x0 - 1 + k, 0, W - 1);
            cols[size_t(x) * 5 + 4] = u & 127;
        }
        for (int y = 0; y < newHeight; ++y) {
            const int v = sourcePosition(y, H, newHeight, 128), y0 = v >> 7, fy = v & 127;
            int rows[4];
            for (int k = 0; k < 4; ++k)
                rows[k] = std::clamp(y0 - 1 + k, 0, H - 1);
            for (int x = 0; x < newWidth; ++x, d += c) {
                const int* cx = &cols[size_t(x) * 5];
                // Four horizontal passes, one per source row, feed one vertical pass. The row
                // results stay unclamped so that overshoot is carried into the second pass; only
                // the final value is limited to a byte.
                for (int i = 0; i < c; ++i) {
                    int r[4];
                    for (int k = 0; k < 4; ++k)
                        r[k] = cubicInterpolate(P(cx[0], rows[k])[i], P(cx[1], rows[k])[i], P(cx[2], rows[k])[i],
                                                P(cx[3], rows[k])[i], cx[4]);
                    d[i] = uint8_t(std::clamp(cubicInterpolate(r[0], r[1], r[2], r[3], fy), 0, 255));
                }
            }
        }
        break;
    }
    default:
        // Reached for a filter value outside the enum; the unused block is freed and the image
        // stays untouched.
        std::free(out);
        return false;
    }
    replacePixels(out);
    width = newWidth;
    height = newHeight;
    // The new block has room for level 0 only, so any former chain is gone.
    mipLevels = 1;
    return true;
}

// Converts between the unpacked formats 1 to 6, 8-bit or float. 5-6-5 and DXT images are refused,
// even when source and target are the same.
bool ImageData::convertTo(PixelFormat target)
{
    const int from = static_cast<int>(format), to = static_cast<int>(target);
    if (from < 1 || from > 6 || to < 1 || to > 6 || !pixels)
        return false;
    if (from == to)
        return true;
    // The readers leave mipLevels at 0 until load() settles it; that still means one level of
    // pixels. Levels lie back to back without gaps, so a single loop over the total count converts
    // the whole chain.
    const int levels = std::max(1, mipLevels);
    const size_t count = levelsPixelCount(0, levels);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(levelsByteSize(0, levels, target)));
    if (!block)
        return false;
    if (format == PixelFormat::Rgb8 && target == PixelFormat::Rgba8) {
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(block + 4 * i, pixels + 3 * i, 3);
            block[4 * i + 3] = 255;
        }
    } else {
        const int inChannels = formatChannelCount(from), outChannels = formatChannelCount(to);
        const bool inFloat = isFloatFormat(from), outFloat = isFloatFormat(to);
        const uint8_t* s = pixels;
        uint8_t* d = block;
        for (size_t i = 0; i < count; ++i) {
            // Each pixel passes through four floats. The preset 1 in the last place becomes the
            // alpha when the source has none, which is 255 in an 8-bit target.
            float v[4] = {0, 0, 0, 1};
            for (int ch = 0; ch < inChannels; ++ch) {
                // Bytes are brought to 0..1 and floats are taken as they are, so a float of 1.0
                // corresponds to byte 255.
                v[ch] = inFloat ? readFloat(s) : *s * (1.0f / 255.0f);
                s += inFloat ? 4 : 1;
            }
            if (inChannels == 1)
                v[1] = v[2] = v[0];
            if (outChannels == 1)
                v[0] = 0.3f * v[0] + 0.59f * v[1] + 0.11f * v[2];
            // Byte output is limited to 0..1 first and then truncated, not rounded: 0.5 becomes
            // 127, and 1.7 becomes 255.
            for (int ch = 0; ch < outChannels; ++ch) {
                if (outFloat) {
                    writeFloat(d, v[ch]);
                    d += 4;
                } else {
                    *d++ = uint8_t(clampUnit(v[ch]) * 255.0f);
                }
            }
        }
    }
    replacePixels(block);
    format = target;
    return true;
}

// Sobel gradient of the 8-bit heights with wrap-around edges, mapped to a normal whose
// components -1..1 become bytes 0..255.
bool ImageData::heightToNormalMap(bool rgbOrder, float scale)
{
    // Gradients beyond this are flat against the picture plane anyway; the bound keeps
    // the squares inside 32 bits.
    constexpr float maxGradient = 32767.0f;
    auto scaled = [scale, maxGradient](int g) {
        return scale == 1.0f ? g : int(std::lround(std::max(-maxGradient, std::min(maxGradient, g * scale))));
    };
    // A fast inverse square root a little too large must not wrap a saturated byte.
    auto toByte = [](int v) { return uint8_t(std::max(0, std::min(255, v))); };
    if (format != PixelFormat::Gray8 || !pixels)
        return false;
    const int levels = std::max(1, mipLevels);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(levelsByteSize(0, levels, PixelFormat::Rgb8)));
    if (!block)
        return false;
    const uint8_t* src = pixels;
    uint8_t* d = block;
    for (int k = 0; k < levels; ++k) {
        // Each level gets its normals from its own heights, not from the normals of the level
        // above. The wrap-around also copes with a level 1 pixel wide or high: both neighbours are
        // then the pixel itself and that gradient is 0.
        const int W = levelWidth(k), H = levelHeight(k);
        auto h = [src, W](int x, int y) { return int(src[size_t(y) * W + x]); };
        for (int y = 0; y < H; ++y) {
            const int up = (y + H - 1) % H, down = (y + 1) % H;
            for (int x = 0; x < W; ++x, d += 3) {
                const int left = (x + W - 1) % W, right = (x + 1) % W;
                // Left minus right, so ground rising to the right tilts the normal to the left; dy
                // likewise takes the row above minus the row below.
                const int dx = scaled((h(left, up) + 2 * h(left, y) + h(left, down)) -
                                      (h(right, up) + 2 * h(right, y) + h(right, down)));
                const int dy = scaled((h(left, up) + 2 * h(x, up) + h(right, up)) -
                                      (h(left, down) + 2 * h(x, down) + h(right, down)));
                // The normal is (dx, dy, 256) divided by its length; 65536 is 256 squared and
                // keeps the root above zero. The factor 1044480 is 255 * 4096, so e is the inverse
                // length in fixed point. With an exact root, flat ground gives e = 4080 and the
                // bytes 127, 127, 255; dx = 1020 with dy = 0 gives e = 993, X = 251 and Z = 158.
                const int e = int(fastInverseSqrt(float(dx * dx + dy * dy + 65536)) * 1044480.0f);
                const uint8_t X = toByte((dx * e + 1044480) >> 13);
                const uint8_t Y = toByte((dy * e + 1044480) >> 13);
                const uint8_t Z = toByte((e + 4080) >> 5);
                d[0] = rgbOrder ? X : Z;
                d[1] = Y;
                d[2] = rgbOrder ? Z : X;
            }
        }
        src += size_t(W) * H;
    }
    replacePixels(block);
    format = PixelFormat::Rgb8;
    return true;
}

// Works in place and over the whole chain, writing to the current block whether or not the image
// owns it. An alpha channel is dropped.
bool ImageData::toGray(bool rgbOrder, bool shrinkStorage)
{
    if ((format != PixelFormat::Rgb8 && format != PixelFormat::Rgba8) || !pixels)
        return false;
    const int bpp = formatBytesPerPixel(format);
    const int levels = std::max(1, mipLevels);
    const size_t count = levelsPixelCount(0, levels);
    const int r = rgbOrder ? 0 : 2, b = 2 - r;
    // Pixel i is written to byte i but read from byte i * bpp on, so the write position does not
    // overtake pixels still to be read. The loop must run forwards.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * bpp;
        // The weights add up to 256 and 128 rounds to nearest, so white stays 255.
        pixels[i] = uint8_t((77 * p[r] + 151 * p[1] + 28 * p[b] + 128) >> 8);
    }
    format = PixelFormat::Gray8;
    if (shrinkStorage) {
        // Shrinking is optional: if this allocation fails, the grey levels simply stay at the
        // front of the larger block and the call still succeeds.
        uint8_t* block = static_cast<uint8_t*>(std::malloc(count));
        if (block) {
            std::memcpy(block, pixels, count);
            replacePixels(block);
        }
    }
    return true;
}

bool ImageData::mipLevelToAlpha()
{
    // A single level is refused, which also keeps the division by mipLevels - 1 below from
    // dividing by zero.
    if ((format != PixelFormat::Rgb8 && format != PixelFormat::Rgba8) || mipLevels <= 1 || !pixels)
        return false;
    const int bpp = formatBytesPerPixel(format);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(levelsByteSize(0, mipLevels, PixelFormat::Rgba8)));
    if (!block)
        return false;
    const uint8_t* s = pixels;
    uint8_t* d = block;
    for (int k = 0; k < mipLevels; ++k) {
        // Alpha falls from 255 at level 0 to 0 at the last level; five levels get 255, 192, 128,
        // 64 and 0. An alpha already in the image is overwritten.
        const uint8_t alpha = uint8_t(255 - k * 255 / (mipLevels - 1));
        const size_t count = size_t(levelWidth(k)) * levelHeight(k);
        for (size_t i = 0; i < count; ++i, s += bpp, d += 4) {
            std::memcpy(d, s, 3);
            d[3] = alpha;
        }
    }
    replacePixels(block);
    format = PixelFormat::Rgba8;
    return true;
}

bool ImageData::tintMipLevels()
{
    const int channels = formatChannelCount(format);
    if ((channels != 3 && channels != 4) || mipLevels <= 1 || !pixels)
        return false;
    // Red, green, blue, yellow, magenta, cyan: channel masks and the 5-6-5 word masks.
    static const bool keep[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    static const unsigned mask565[6] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF};
    // Level 0 keeps its colours. The six tints repeat, so level 7 looks like level 1 again.
    for (int k = 1; k < mipLevels; ++k) {
        const int colour = (k - 1) % 6;
        uint8_t* level = levelPixels(k);
        const size_t count = size_t(levelWidth(k)) * levelHeight(k);
        if (isCompressedFormat(format)) {
            // Sizes round up to whole blocks: a 2x2 or 1x1 level still occupies one.
            const size_t blocks = size_t((levelWidth(k) + 3) / 4) * ((levelHeight(k) + 3) / 4);
            const size_t blockBytes = size_t(formatBytesPerBlock(format));
            // DXT3 and DXT5 blocks begin with 8 bytes of alpha, which must be stepped over to
            // reach the colour part.
            const size_t colourOffset = format == PixelFormat::Dxt1 ? 0 : 8;
            for (size_t i = 0; i < blocks; ++i)
                tintColourBlock(level + i * blockBytes + colourOffset, mask565[colour]);
        } else if (format == PixelFormat::Rgb565) {
            for (size_t i = 0; i < count; ++i) {
                // The word is stored low byte first, so the low half of the mask goes with the
                // first byte. For red, 0xF800 clears the first byte and keeps the top five bits of
                // the second.
                level[2 * i] &= uint8_t(mask565[colour]);
                level[2 * i + 1] &= uint8_t(mask565[colour] >> 8);
            }
        } else if (isFloatFormat(format)) {
            // Floats have no bit masks: a masked-out channel becomes 0, the others stay.
            for (size_t i = 0; i < count; ++i)
                for (int ch = 0; ch < 3; ++ch)
                    if (!keep[colour][ch])
                        writeFloat(level + (i * channels + ch) * 4, 0.0f);
        } else {
            for (size_t i = 0; i < count; ++i)
                for (int ch = 0; ch < 3; ++ch)
                    if (!keep[colour][ch])
                        level[i * channels + ch] = 0;
        }
    }
    return true;
}

bool ImageData::expandRgb565()
{
    // An image in another format, or without pixels, needs no expansion and counts as success;
    // false here means that memory ran out.
    if (format != PixelFormat::Rgb565 || !pixels)
        return true;
    const size_t count = levelsPixelCount(0, std::max(1, mipLevels));
    uint8_t* block = static_cast<uint8_t*>(std::malloc(count * 3));
    if (!block)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned w = loadLE16(pixels + 2 * i);
        // The freed low bits stay 0 instead of repeating the high ones, so a full word 0xFFFF
        // becomes 248, 252, 248 and not pure white.
        block[3 * i] = uint8_t((w >> 8) & 0xF8);
        block[3 * i + 1] = uint8_t((w >> 3) & 0xFC);
        block[3 * i + 2] = uint8_t((w << 3) & 0xF8);
    }
    replacePixels(block);
    format = PixelFormat::Rgb8;
    return true;
}

bool ImageData::edgeFilter(bool clampEdges)
{
    const int f = static_cast<int>(format);
    if (f < 1 || f > 6 || !pixels)
        return false;
    const int channels = formatChannelCount(f);
    const bool isFloat = isFloatFormat(f);
    const int bpc = formatBytesPerChannel(f);
    const int W = width, H = height;
    // A separate block is needed because each result depends on neighbours that must still hold
    // their old values.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(W) * H * channels * bpc));
    if (!block)
        return false;
    auto wrap = [clampEdges](int i, int n) {
        if (clampEdges)
            return std::clamp(i, 0, n - 1);
        // Adding n first keeps the remainder from going negative: with n = 4, -1 becomes 3 and 4
        // becomes 0. Clamping would give 0 and 3.
        return (i + n) % n;
    };
    auto at = [&](int x, int y, int ch) {
        const size_t i = (size_t(y) * W + x) * channels + ch;
        return isFloat ? readFloat(pixels + 4 * i) : float(pixels[i]);
    };
    for (int y = 0; y < H; ++y) {
        const int up = wrap(y - 1, H), down = wrap(y + 1, H);
        for (int x = 0; x < W; ++x) {
            const int left = wrap(x - 1, W), right = wrap(x + 1, W);
            for (int ch = 0; ch < channels; ++ch) {
                const size_t i = (size_t(y) * W + x) * channels + ch;
                if (isFloat) {
                    const float l =
                        4 * at(x, y, ch) - at(x, up, ch) - at(x, down, ch) - at(left, y, ch) - at(right, y, ch);
                    writeFloat(block + 4 * i, l < 0 ? 0.0f : std::min(4 * l, 255.0f));
                } else {
                    const int l = 4 * pixels[i] - pixels[(size_t(up) * W + x) * channels + ch] -
                                  pixels[(size_t(down) * W + x) * channels + ch] -
                                  pixels[(size_t(y) * W + left) * channels + ch] -
                                  pixels[(size_t(y) * W + right) * channels + ch];
                    // Four times the pixel minus its four neighbours, then amplified by 4. A pixel
                    // of 100 among 90s gives 40 and is stored as 160; among 60s it gives 160 and
                    // saturates at 255. Pixels darker than their surroundings come out as 0.
                    block[i] = uint8_t(l < 0 ? 0 : std::min(4 * l, 255));
                }
            }
        }
    }
    replacePixels(block);
    // Only level 0 was filtered and stored, so a chain has to be built anew afterwards.
    mipLevels = 1;
    return true;
}
