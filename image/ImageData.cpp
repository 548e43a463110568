#include "image/ImageData.h"
#include "image/ChannelSwap.h"
#include "image/CpuFeatures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "text/ByteOrder.h"

// SSE2 is part of every x86-64 processor: its path needs no check at run time.
#if defined(__SSE2__) || defined(_M_X64)
#define LD_MIP_SSE2 1
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
// Twice the width where the processor has AVX2 (chosen at run time).
#if defined(__GNUC__) && defined(__x86_64__)
#define LD_MIP_AVX2 1
#include <immintrin.h>
#endif

bool isCompressedFormat(int f) { return f > 7; }
bool isUnpackedFormat(int f) { return f < 7; }
bool isFloatFormat(int f) { return f >= 4 && f <= 6; }
bool isPackedFormat(int f) { return f == 7; }

int formatChannelCount(int f)
{
    switch (f) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
    case 7:
    case 8:
        return 3;
    case 3:
    case 6:
    case 9:
    case 10:
        return 4;
    default:
        return 0;
    }
}

int formatBytesPerPixel(int f)
{
    static const int bytes[] = {0, 1, 3, 4, 4, 12, 16, 2};
    return f >= 0 && f <= 7 ? bytes[f] : 0;
}

int formatBytesPerBlock(int f) { return f == static_cast<int>(PixelFormat::Dxt1) ? 8 : 16; }
int formatBytesPerChannel(int f) { return f < 4 ? 1 : 4; }

int nearestPowerOfTwo(int n)
{
    if (n < 1)
        return 1;
    int t = 0;
    while (n >> (t + 1))
        ++t;
    // Rounding up from 2^30 would not fit: it stays 2^30.
    const bool up = t > 0 && ((n >> (t - 1)) & 1) && t < 30;
    return 1 << (up ? t + 1 : t);
}

void swapRedBlue(uint8_t* data, int count, int stride)
{
    if ((stride == 3 || stride == 4) && count > 0) {
        copySwapRedBlue(data, data, size_t(count), stride);
        return;
    }
    for (int i = 0; i < count; ++i, data += stride)
        std::swap(data[0], data[2]);
}

// NaN gives 0: callers scale the result to a byte, and converting NaN to an integer is
// undefined behaviour.
float clampUnit(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

ImageData::ImageData(const ImageData& other)
    : width(other.width), height(other.height), mipLevels(other.mipLevels), format(other.format)
{
    const size_t bytes = levelsByteSize(0, mipLevels, format);
    if (other.pixels && bytes > 0) {
        pixels = static_cast<uint8_t*>(std::malloc(bytes));
        if (pixels)
            std::memcpy(pixels, other.pixels, bytes);
    }
}

ImageData::~ImageData()
{
    if (pixels && ownsPixels)
        std::free(pixels);
}

void ImageData::releasePixels()
{
    if (pixels) {
        if (ownsPixels)
            std::free(pixels);
        pixels = nullptr;
    }
    ownsPixels = true;
}

void ImageData::reset()
{
    releasePixels();
    width = height = mipLevels = 0;
    format = PixelFormat::None;
}

void ImageData::attachPixels(uint8_t* data, int w, int h, PixelFormat f, bool owns, bool fullChain)
{
    releasePixels();
    pixels = data;
    width = w;
    height = h;
    format = f;
    ownsPixels = owns;
    mipLevels = fullChain ? fullMipChainLength() : 1;
}

void ImageData::replacePixels(uint8_t* block)
{
    releasePixels();
    pixels = block;
}

bool ImageData::allocate(int w, int h, PixelFormat f, size_t bytes, size_t filled)
{
    releasePixels();
    width = w;
    height = h;
    format = f;
    // No zero-fill of what the reader overwrites anyway: for a large picture that is a
    // pass over the whole block.
    pixels = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (pixels && filled < bytes)
        std::memset(pixels + filled, 0, bytes - filled);
    return pixels != nullptr;
}

int ImageData::levelWidth(int k) const { return k >= 31 ? 1 : std::max(1, width >> k); }
int ImageData::levelHeight(int k) const { return k >= 31 ? 1 : std::max(1, height >> k); }

int ImageData::fullMipChainLength() const
{
    int n = 0;
    for (int m = std::max(width, height); m > 0; m /= 2)
        ++n;
    return n;
}

namespace {
// Pixels, or 4x4 blocks, of up to levelCount levels from one of w x h down, the chain
// ending at 1x1.
size_t levelsArea(size_t w, size_t h, int levelCount, bool blocks)
{
    w *= 2;
    h *= 2;
    size_t total = 0;
    for (int i = 0; i < levelCount && !(w == 1 && h == 1); ++i) {
        if (w > 1)
            w /= 2;
        if (h > 1)
            h /= 2;
        total += blocks ? ((w + 3) / 4) * ((h + 3) / 4) : w * h;
    }
    return total;
}
}  // namespace

size_t ImageData::levelsByteSize(int firstLevel, int levelCount, PixelFormat f) const
{
    if (f == PixelFormat::None)
        f = format;
    const bool compressed = isCompressedFormat(f);
    return levelsArea(size_t(levelWidth(firstLevel)), size_t(levelHeight(firstLevel)), levelCount, compressed) *
           size_t(compressed ? formatBytesPerBlock(f) : formatBytesPerPixel(f));
}

size_t ImageData::levelsPixelCount(int firstLevel, int levelCount) const
{
    return levelsArea(size_t(levelWidth(firstLevel)), size_t(levelHeight(firstLevel)), levelCount, false);
}

uint8_t* ImageData::levelPixels(int k) const
{
    if (k < 0 || k >= mipLevels || !pixels)
        return nullptr;
    return pixels + levelsByteSize(0, k);
}

namespace {

// One half-size level by the 2x2 box filter. A source 1 wide or 1 high averages a pixel
// with itself in that direction. Sources need not be powers of two: 2x+1 stays inside.
void boxFilter8(const uint8_t* src, uint8_t* dst, int w, int h, int channels)
{
    const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    const size_t row = size_t(w) * channels;
    for (int y = 0; y < dh; ++y) {
        const uint8_t* r0 = src + size_t(2 * y) * row;
        const uint8_t* r1 = h > 1 ? r0 + row : r0;
        for (int x = 0; x < dw; ++x) {
            const size_t a = size_t(2 * x) * channels;
            const size_t b = w > 1 ? a + channels : a;
            for (int c = 0; c < channels; ++c)
                *dst++ = uint8_t((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) >> 2);
        }
    }
}

#ifdef LD_MIP_AVX2
// The SSE2 step of boxFilter8x4 below at twice the width: eight output pixels a step for
// as many as `dw` allows; returns how many it did. The 256-bit shuffles gather within each
// 128-bit half, so the results come out in the 64-bit order 0, 2, 1, 3 and are put back.
__attribute__((target("avx2"))) int boxFilterRowAvx2(const uint8_t* r0, const uint8_t* r1, uint8_t* dst, int dw)
{
    const __m256i one = _mm256_set1_epi8(1);
    int x = 0;
    for (; x + 8 <= dw; x += 8, r0 += 64, r1 += 64, dst += 32) {
        const __m256 a0 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0)));
        const __m256 a1 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + 32)));
        const __m256 b0 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1)));
        const __m256 b1 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + 32)));
        const __m256i leftA = _mm256_castps_si256(_mm256_shuffle_ps(a0, a1, 0x88));
        const __m256i rightA = _mm256_castps_si256(_mm256_shuffle_ps(a0, a1, 0xDD));
        const __m256i leftB = _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, 0x88));
        const __m256i rightB = _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, 0xDD));
        const __m256i rowA = _mm256_avg_epu8(leftA, rightA), rowB = _mm256_avg_epu8(leftB, rightB);
        const __m256i oddSum = _mm256_or_si256(_mm256_xor_si256(leftA, rightA), _mm256_xor_si256(leftB, rightB));
        const __m256i high = _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(rowA, rowB), oddSum), one);
        const __m256i out = _mm256_sub_epi8(_mm256_avg_epu8(rowA, rowB), high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_permute4x64_epi64(out, 0xD8));
    }
    return x;
}
#endif

// boxFilter8 for 4-byte pixels in a source at least 2 x 2, the case every 8-bit colour
// chain spends its time in. Two pixels side by side are one little-endian word; its even
// and odd bytes are spread into 16-bit lanes, where four values and the rounding 2 fit.
void boxFilter8x4(const uint8_t* src, uint8_t* dst, int w, int h)
{
#if defined(__BYTE_ORDER__)  // GCC and Clang define it; MSVC builds only for little-endian machines
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as little-endian words");
#endif
    constexpr uint64_t evenBytes = 0x00FF00FF00FF00FFull;
    constexpr uint64_t rounding = 0x0000000000020002ull;
    const int dw = w / 2, dh = h / 2;
    const size_t row = size_t(w) * 4;
#ifdef LD_MIP_AVX2
    const bool avx2 = cpuHasAvx2();
#endif
    for (int y = 0; y < dh; ++y) {
        const uint8_t* r0 = src + size_t(2 * y) * row;
        const uint8_t* r1 = r0 + row;
        int x = 0;
#ifdef LD_MIP_AVX2
        if (avx2) {
            x = boxFilterRowAvx2(r0, r1, dst, dw);
            r0 += size_t(x) * 8;
            r1 += size_t(x) * 8;
            dst += size_t(x) * 4;
        }
#endif
#ifdef LD_MIP_SSE2
        // Four output pixels a step, in bytes: the left and right pixels of each pair
        // gathered (even and odd words), averaged along each row and then across the two
        // with pavgb, which rounds up at each step. Against the exact (a + b + c + d + 2) / 4
        // that is one too high just when the two row averages have different low bits and
        // either pair had an odd sum; that bit is taken off.
        const __m128i one = _mm_set1_epi8(1);
        for (; x + 4 <= dw; x += 4, r0 += 32, r1 += 32, dst += 16) {
            const __m128 a0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0)));
            const __m128 a1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 16)));
            const __m128 b0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1)));
            const __m128 b1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 16)));
            const __m128i leftA = _mm_castps_si128(_mm_shuffle_ps(a0, a1, 0x88));
            const __m128i rightA = _mm_castps_si128(_mm_shuffle_ps(a0, a1, 0xDD));
            const __m128i leftB = _mm_castps_si128(_mm_shuffle_ps(b0, b1, 0x88));
            const __m128i rightB = _mm_castps_si128(_mm_shuffle_ps(b0, b1, 0xDD));
            const __m128i rowA = _mm_avg_epu8(leftA, rightA), rowB = _mm_avg_epu8(leftB, rightB);
            const __m128i oddSum = _mm_or_si128(_mm_xor_si128(leftA, rightA), _mm_xor_si128(leftB, rightB));
            const __m128i high = _mm_and_si128(_mm_and_si128(_mm_xor_si128(rowA, rowB), oddSum), one);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_sub_epi8(_mm_avg_epu8(rowA, rowB), high));
        }
#endif
        for (; x < dw; ++x, r0 += 8, r1 += 8, dst += 4) {
            uint64_t p, q;
            std::memcpy(&p, r0, 8);
            std::memcpy(&q, r1, 8);
            // Lanes R, B of the left pixel, then of the right one; G, A likewise.
            const uint64_t rb = (p & evenBytes) + (q & evenBytes);
            const uint64_t ga = ((p >> 8) & evenBytes) + ((q >> 8) & evenBytes);
            // Left plus right in the low two lanes, rounded, / 4.
            const uint64_t sumRb = ((rb + (rb >> 32) + rounding) >> 2) & evenBytes;
            const uint64_t sumGa = ((ga + (ga >> 32) + rounding) >> 2) & evenBytes;
            const uint32_t out = uint32_t(sumRb | sumGa << 8);
            std::memcpy(dst, &out, 4);
        }
    }
}

void boxFilterFloat(const uint8_t* src, uint8_t* dst, int w, int h, int channels)
{
    const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    const size_t row = size_t(w) * channels;
    auto at = [src](size_t i) {
        float v;
        std::memcpy(&v, src + i * sizeof(float), sizeof v);
        return v;
    };
    for (int y = 0; y < dh; ++y) {
        const size_t r0 = size_t(2 * y) * row;
        const size_t r1 = h > 1 ? r0 + row : r0;
        for (int x = 0; x < dw; ++x) {
            const size_t a = size_t(2 * x) * channels;
            const size_t b = w > 1 ? a + channels : a;
            for (int c = 0; c < channels; ++c) {
                const float v = (at(r0 + a + c) + at(r0 + b + c) + at(r1 + a + c) + at(r1 + b + c)) * 0.25f;
                std::memcpy(dst, &v, sizeof v);
                dst += sizeof v;
            }
        }
    }
}

void boxFilter565(const uint8_t* src, uint8_t* dst, int w, int h)
{
    const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
    auto at = [src, w](int x, int y) {
        const uint8_t* p = src + (size_t(y) * w + x) * 2;
        return loadLE16(p);
    };
    for (int y = 0; y < dh; ++y) {
        const int y0 = 2 * y, y1 = h > 1 ? y0 + 1 : y0;
        for (int x = 0; x < dw; ++x) {
            const int x0 = 2 * x, x1 = w > 1 ? x0 + 1 : x0;
            const unsigned p[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
            unsigned r = 0, g = 0, b = 0;
            for (unsigned v : p) {
                r += v >> 11;
                g += (v >> 5) & 0x3F;
                b += v & 0x1F;
            }
            const unsigned out = ((r / 4) << 11) | ((g / 4) << 5) | (b / 4);
            *dst++ = uint8_t(out);
            *dst++ = uint8_t(out >> 8);
        }
    }
}

}  // namespace

bool ImageData::buildMipChain()
{
    if (isCompressedFormat(format))
        return false;
    if (!pixels || formatBytesPerPixel(format) == 0)
        return true;
    const int full = fullMipChainLength();
    // One level, or a partial chain: make room for the full chain first, keeping level 0.
    if (mipLevels < full) {
        const size_t bytes = levelsByteSize(0, 2147483647);
        uint8_t* block;
        if (ownsPixels) {
            block = static_cast<uint8_t*>(std::realloc(pixels, bytes));
            if (!block)
                return false;
        } else {
            block = static_cast<uint8_t*>(std::malloc(bytes));
            if (!block)
                return false;
            std::memcpy(block, pixels, levelsByteSize(0, std::max(1, mipLevels)));
        }
        pixels = block;
        ownsPixels = true;
    }
    mipLevels = full;

    const int bpp = formatBytesPerPixel(format);
    uint8_t* src = pixels;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        uint8_t* dst = src + size_t(w) * h * bpp;
        if (format == PixelFormat::Rgb565)
            boxFilter565(src, dst, w, h);
        else if (isFloatFormat(format))
            boxFilterFloat(src, dst, w, h, formatChannelCount(format));
        else if (bpp == 4 && w > 1 && h > 1)
            boxFilter8x4(src, dst, w, h);
        else
            boxFilter8(src, dst, w, h, bpp);
        if (w > 1)
            w /= 2;
        if (h > 1)
            h /= 2;
        src = dst;
    }
    return true;
}
