// Red and blue exchanged while copying: a scalar version for every machine and one of
// SSSE3 byte shuffles, chosen when the processor has them.

#include "image/ChannelSwap.h"
#include "image/CpuFeatures.h"

#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define LD_SWAP_SSSE3 1
#include <tmmintrin.h>
#endif

#if defined(__BYTE_ORDER__)  // GCC and Clang define it; MSVC builds only for little-endian machines
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as little-endian words");
#endif

namespace {

// Eight pixels (three words) per step: every output byte is the input byte two places
// later, the same one, or two places earlier, which for a little-endian word is a shift
// by 16 bits either way. The tail goes pixel by pixel. All loads of a step come before
// its stores, so it also works in place.
void copySwap24Scalar(const uint8_t* s, uint8_t* d, size_t count)
{
    // Bytes 0, 3, 6 / 1, 4, 7 / 2, 5 of a word.
    constexpr uint64_t b036 = 0x00FF0000FF0000FFull, b147 = 0xFF0000FF0000FF00ull, b25 = 0x0000FF0000FF0000ull;
    size_t i = 0;
    for (; i + 8 <= count; i += 8, s += 24, d += 24) {
        uint64_t a, b, c;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + 8, 8);
        std::memcpy(&c, s + 16, 8);
        // The 24 bytes moved two places down (later bytes into earlier) and two places up.
        const uint64_t downA = a >> 16 | b << 48, downB = b >> 16 | c << 48, downC = c >> 16;
        const uint64_t upA = a << 16, upB = b << 16 | a >> 48, upC = c << 16 | b >> 48;
        // Byte 8 starts word b two bytes into a pixel, byte 16 starts c one byte in.
        const uint64_t outA = (downA & b036) | (a & b147) | (upA & b25);
        const uint64_t outB = (downB & b147) | (b & b25) | (upB & b036);
        const uint64_t outC = (downC & b25) | (c & b036) | (upC & b147);
        std::memcpy(d, &outA, 8);
        std::memcpy(d + 8, &outB, 8);
        std::memcpy(d + 16, &outC, 8);
    }
    for (; i < count; ++i, s += 3, d += 3) {
        const uint8_t r = s[2], b = s[0];
        d[0] = r;
        d[1] = s[1];
        d[2] = b;
    }
}

void copySwap32Scalar(const uint8_t* s, uint8_t* d, size_t count)
{
    for (size_t i = 0; i < count; ++i, s += 4, d += 4) {
        uint32_t v;
        std::memcpy(&v, s, 4);
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(d, &v, 4);
    }
}

#ifdef LD_SWAP_SSSE3

// pshufb masks for 16 pixels of three bytes (three vectors): output vector k takes from
// input vector i the bytes whose source lies in it (0x80 clears the rest). Output byte n
// is input byte n + 2, n or n - 2 as n is the first, middle or last byte of its pixel.
struct ShuffleMask {
    uint8_t bytes[16];
};

constexpr ShuffleMask swap24Mask(int k, int i)
{
    ShuffleMask m{};
    for (int j = 0; j < 16; ++j) {
        const int out = 16 * k + j, src = out + 2 - 2 * (out % 3);
        m.bytes[j] = src >= 16 * i && src < 16 * i + 16 ? uint8_t(src - 16 * i) : uint8_t(0x80);
    }
    return m;
}

__attribute__((target("ssse3"))) inline __m128i loadMask(const ShuffleMask& m)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.bytes));
}

__attribute__((target("ssse3"))) void copySwap24Ssse3(const uint8_t* s, uint8_t* d, size_t count)
{
    // Output vector 0 draws on input vectors 0 and 1, vector 1 on all three, vector 2 on 1 and 2.
    static constexpr ShuffleMask m00 = swap24Mask(0, 0), m01 = swap24Mask(0, 1), m10 = swap24Mask(1, 0),
                                 m11 = swap24Mask(1, 1), m12 = swap24Mask(1, 2), m21 = swap24Mask(2, 1),
                                 m22 = swap24Mask(2, 2);
    const __m128i k00 = loadMask(m00), k01 = loadMask(m01), k10 = loadMask(m10), k11 = loadMask(m11),
                  k12 = loadMask(m12), k21 = loadMask(m21), k22 = loadMask(m22);
    size_t i = 0;
    for (; i + 16 <= count; i += 16, s += 48, d += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i o0 = _mm_or_si128(_mm_shuffle_epi8(a, k00), _mm_shuffle_epi8(b, k01));
        const __m128i o1 = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, k10), _mm_shuffle_epi8(b, k11)),
                                        _mm_shuffle_epi8(c, k12));
        const __m128i o2 = _mm_or_si128(_mm_shuffle_epi8(b, k21), _mm_shuffle_epi8(c, k22));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), o0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), o1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), o2);
    }
    copySwap24Scalar(s, d, count - i);
}

__attribute__((target("ssse3"))) void copySwap32Ssse3(const uint8_t* s, uint8_t* d, size_t count)
{
    const __m128i mask = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    size_t i = 0;
    for (; i + 16 <= count; i += 16, s += 64, d += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(a, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_shuffle_epi8(b, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm_shuffle_epi8(c, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), _mm_shuffle_epi8(e, mask));
    }
    for (; i + 4 <= count; i += 4, s += 16, d += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), mask));
    copySwap32Scalar(s, d, count - i);
}

#endif

}  // namespace

bool swapKernelAvailable(SwapKernel kernel)
{
    return kernel == SwapKernel::Scalar || (kernel == SwapKernel::Ssse3 && cpuHasSsse3());
}

void copySwapRedBlue(const uint8_t* src, uint8_t* dst, size_t count, int bpp, SwapKernel kernel)
{
#ifdef LD_SWAP_SSSE3
    if (kernel == SwapKernel::Ssse3) {
        if (bpp == 3)
            copySwap24Ssse3(src, dst, count);
        else
            copySwap32Ssse3(src, dst, count);
        return;
    }
#else
    (void)kernel;
#endif
    if (bpp == 3)
        copySwap24Scalar(src, dst, count);
    else
        copySwap32Scalar(src, dst, count);
}

void copySwapRedBlue(const uint8_t* src, uint8_t* dst, size_t count, int bpp)
{
    copySwapRedBlue(src, dst, count, bpp, cpuHasSsse3() ? SwapKernel::Ssse3 : SwapKernel::Scalar);
}
