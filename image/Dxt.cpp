// Decoding of DXT1/3/5 blocks and the debug tint of their colour parts.

#include "image/ByteReader.h"
#include "image/CpuFeatures.h"
#include "image/DxtDecoder.h"
#include "image/ImageData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define LD_DXT_SSSE3 1
#include <tmmintrin.h>
#endif

namespace {

// Texels are handled as little-endian words: red in the low byte, alpha in the high one.
inline uint32_t texelWord(unsigned r, unsigned g, unsigned b, uint32_t alpha)
{
    return r | (g << 8) | (b << 16) | alpha;
}

// The four colours of a colour block. DXT3 and DXT5 colour blocks are always four-colour;
// only DXT1 has the three-colour mode with black (or transparent) for index 3. `opaque` is
// the alpha of every other entry: 255 for DXT1, 0 where an alpha part is ORed in later.
inline void colourTable(const uint8_t* colour, bool hasThreeColourMode, uint32_t opaque, uint32_t* table)
{
    const unsigned c0 = loadLE16(colour), c1 = loadLE16(colour + 2);
    const unsigned r0 = ((c0 >> 11) & 31) << 3, g0 = ((c0 >> 5) & 63) << 2, b0 = (c0 & 31) << 3;
    const unsigned r1 = ((c1 >> 11) & 31) << 3, g1 = ((c1 >> 5) & 63) << 2, b1 = (c1 & 31) << 3;
    table[0] = texelWord(r0, g0, b0, opaque);
    table[1] = texelWord(r1, g1, b1, opaque);
    const uint32_t third = texelWord((2 * r0 + r1 + 1) / 3, (2 * g0 + g1 + 1) / 3, (2 * b0 + b1 + 1) / 3, opaque);
    const uint32_t twoThirds =
        texelWord((r0 + 2 * r1 + 1) / 3, (g0 + 2 * g1 + 1) / 3, (b0 + 2 * b1 + 1) / 3, opaque);
    const uint32_t half = texelWord((r0 + r1 + 1) >> 1, (g0 + g1 + 1) >> 1, (b0 + b1 + 1) >> 1, opaque);
    const bool fourColour = c0 > c1 || !hasThreeColourMode;
    table[2] = fourColour ? third : half;
    table[3] = fourColour ? twoThirds : 0;
}

// x / 7 for x < 2048 (alpha sums reach 7 * 255) in a multiply and a shift: the compiler,
// not knowing the range, needs a longer sequence for a general 32-bit x.
inline unsigned divideBy7(unsigned x) { return (x * 2341) >> 14; }

// The eight DXT5 alpha codes, already shifted into the alpha byte.
inline void alphaTable(unsigned a0, unsigned a1, uint32_t* table)
{
    const bool eightCodes = a0 > a1;
    table[0] = a0 << 24;
    table[1] = a1 << 24;
    for (unsigned k = 2; k < 6; ++k) {
        const unsigned sevenths = divideBy7((8 - k) * a0 + (k - 1) * a1);
        const unsigned fifths = ((6 - k) * a0 + (k - 1) * a1) / 5;
        table[k] = (eightCodes ? sevenths : fifths) << 24;
    }
    // Six-code blocks end in 0 and 255.
    table[6] = (eightCodes ? divideBy7(2 * a0 + 5 * a1) : 0u) << 24;
    table[7] = (eightCodes ? divideBy7(a0 + 6 * a1) : 255u) << 24;
}

// The texels of one block as texel words, looked up from its tables by index.
template <PixelFormat F>
class BlockTexels {
public:
    explicit BlockTexels(const uint8_t* block)
    {
        const uint8_t* colour = F == PixelFormat::Dxt1 ? block : block + 8;
        colourTable(colour, F == PixelFormat::Dxt1, F == PixelFormat::Dxt1 ? 0xFF000000u : 0u, colours);
        // Two bits per texel, texel 0 in the lowest bits.
        indexes = loadLE32(colour + 4);
        if (F == PixelFormat::Dxt3) {
            // Four bits of alpha per texel, the upper nibble of the alpha byte.
            alphaBits = uint64_t(loadLE32(block)) | uint64_t(loadLE32(block + 4)) << 32;
        } else if (F == PixelFormat::Dxt5) {
            alphaTable(block[0], block[1], alphas);
            // Three bits of alpha code per texel in a 48-bit word.
            alphaBits = uint64_t(loadLE16(block + 2)) | uint64_t(loadLE32(block + 4)) << 16;
        }
    }

    // Texel i of the block, row-major.
    uint32_t operator[](int i) const
    {
        const uint32_t c = colours[(indexes >> (2 * i)) & 3];
        if (F == PixelFormat::Dxt3)
            return c | uint32_t((alphaBits >> (4 * i)) & 15) << 28;
        if (F == PixelFormat::Dxt5)
            return c | alphas[(alphaBits >> (3 * i)) & 7];
        return c;
    }

private:
    uint32_t colours[4];
    uint32_t alphas[8];
    uint32_t indexes;
    uint64_t alphaBits = 0;
};

// Four texel words as 12 bytes R, G, B.
inline void storeRgbRow(uint8_t* out, uint32_t t0, uint32_t t1, uint32_t t2, uint32_t t3)
{
    const uint64_t low = uint64_t(t0 & 0xFFFFFF) | uint64_t(t1 & 0xFFFFFF) << 24 | uint64_t(t2) << 48;
    const uint32_t high = ((t2 >> 16) & 0xFF) | t3 << 8;
    std::memcpy(out, &low, 8);
    std::memcpy(out + 8, &high, 4);
}

// Blocks over the right or bottom edge of a level write only the texels inside.
template <int Channels, PixelFormat F>
inline void writeClipped(uint8_t* out, const BlockTexels<F>& texel, int rows, int cols, size_t rowBytes)
{
    for (int ty = 0; ty < rows; ++ty, out += rowBytes) {
        for (int tx = 0; tx < cols; ++tx) {
            const uint32_t t = texel[4 * ty + tx];
            std::memcpy(out + tx * Channels, &t, Channels);
        }
    }
}

template <PixelFormat F, int Channels>
void decodeLevel(uint8_t* output, const uint8_t* blocks, int width, int height)
{
    constexpr size_t blockBytes = F == PixelFormat::Dxt1 ? 8 : 16;
    const int blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    const size_t rowBytes = size_t(width) * Channels;
    for (int by = 0; by < blocksHigh; ++by) {
        const int rows = std::min(4, height - by * 4);
        for (int bx = 0; bx < blocksWide; ++bx, blocks += blockBytes) {
            const BlockTexels<F> texel(blocks);
            uint8_t* out = output + size_t(by) * 4 * rowBytes + size_t(bx) * 4 * Channels;
            const int cols = std::min(4, width - bx * 4);
            if (rows == 4 && cols == 4) {
                // Whole rows straight from registers to the output (going through a local
                // tile would stall on loads of the bytes just stored).
                for (int ty = 0; ty < 4; ++ty, out += rowBytes) {
                    const uint32_t t0 = texel[4 * ty], t1 = texel[4 * ty + 1];
                    const uint32_t t2 = texel[4 * ty + 2], t3 = texel[4 * ty + 3];
                    if (Channels == 4) {
                        std::memcpy(out, &t0, 4);
                        std::memcpy(out + 4, &t1, 4);
                        std::memcpy(out + 8, &t2, 4);
                        std::memcpy(out + 12, &t3, 4);
                    } else {
                        storeRgbRow(out, t0, t1, t2, t3);
                    }
                }
            } else {
                writeClipped<Channels>(out, texel, rows, cols, rowBytes);
            }
        }
    }
}

template <PixelFormat F>
void decodeLevel(uint8_t* output, const uint8_t* blocks, int width, int height, int channels)
{
    if (channels == 4)
        decodeLevel<F, 4>(output, blocks, width, height);
    else
        decodeLevel<F, 3>(output, blocks, width, height);
}

#ifdef LD_DXT_SSSE3

// The colour part of a block as a table and an index per texel. Colour index i of a
// channel is byte i of its group of four in `table`: R0..R3, G0..G3, B0..B3, and the
// fourth group is left to the caller (DXT1 puts its alphas there). `index` holds the
// two-bit index of each texel in a byte, row-major.
struct ColourBlock {
    __m128i table, index;
};

// The interpolated colours of one mode: colour k of a channel is
// (w0 * e0 + w1 * e1 + 1) / d for endpoints e0, e1 with weights and divisor of that mode.
struct ColourMode {
    int8_t weights[16];   // w0, w1 of colours 0..3, twice (red and green, then blue)
    uint16_t divisor[8];  // 65536 / d, rounded up: the division is a multiply-high
    uint8_t alpha[16];    // bytes 12..15: the DXT1 alpha of each index; the rest 0
};
// Weights 3:0, 0:3, 2:1, 1:2 over 3; the three-colour mode of DXT1 has 2:0, 0:2, 1:1 over
// 2 (the midpoint) and 0:0 (black) for index 3, which is also transparent.
alignas(16) const ColourMode fourColours = {{3, 0, 0, 3, 2, 1, 1, 2, 3, 0, 0, 3, 2, 1, 1, 2},
                                            {21846, 21846, 21846, 21846, 21846, 21846, 21846, 21846},
                                            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}};
alignas(16) const ColourMode threeColours = {{2, 0, 0, 2, 1, 1, 0, 0, 2, 0, 0, 2, 1, 1, 0, 0},
                                             {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768},
                                             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}};

// `b` holds the colour block in its bytes 8..15.
__attribute__((target("ssse3"))) inline ColourBlock colourBlockSsse3(__m128i b, const ColourMode& mode)
{
    // Endpoint channels in lanes r0, r1, g0, g1, b0, b1: each field shifted to the top of the
    // low byte, the bits of the next field below it masked off.
    const __m128i endpoints = _mm_and_si128(
        _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi32(b, 0xAA), _mm_setr_epi16(1, 1, 32, 32, 2048, 2048, 0, 0)),
                       8),
        _mm_setr_epi16(0xF8, 0xF8, 0xFC, 0xFC, 0xF8, 0xF8, 0, 0));
    // The four colours, channel by channel (pmaddubsw on the byte pair e0, e1).
    const __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(mode.weights));
    const __m128i divisor = _mm_load_si128(reinterpret_cast<const __m128i*>(mode.divisor));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i rg = _mm_mulhi_epu16(
        _mm_add_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(endpoints, _mm_setr_epi8(0, 2, 0, 2, 0, 2, 0, 2, 4, 6, 4,
                                                                                  6, 4, 6, 4, 6)),
                                        weights),
                      one),
        divisor);
    const __m128i bb = _mm_mulhi_epu16(
        _mm_add_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(endpoints, _mm_set1_epi16(0x0A08)), weights), one),
        divisor);

    // Two-bit colour indexes: each texel's lane takes its row's byte, a multiply moves its
    // index to the top bits (by 14 minus its offset 0, 2, 4 or 6) and a shift brings it down.
    const __m128i colourShift =
        _mm_setr_epi16(1 << 14, 1 << 12, 1 << 10, 1 << 8, 1 << 14, 1 << 12, 1 << 10, 1 << 8);
    const __m128i indexLow =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi8(b, _mm_setr_epi8(12, 12, 12, 12, 12, 12, 12, 12, 13, 13,
                                                                         13, 13, 13, 13, 13, 13)),
                                       colourShift),
                       14);
    const __m128i indexHigh =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi8(b, _mm_setr_epi8(14, 14, 14, 14, 14, 14, 14, 14, 15, 15,
                                                                         15, 15, 15, 15, 15, 15)),
                                       colourShift),
                       14);
    return {_mm_packus_epi16(rg, bb), _mm_packus_epi16(indexLow, indexHigh)};
}

// Planes of sixteen texels (one byte each, row-major) to four rows of R, G, B, A, or of
// R, G, B when `Channels` is 3 (each row stored as exactly its 12 bytes).
template <int Channels>
__attribute__((target("ssse3"))) inline void storeBlockRows(uint8_t* out, size_t rowBytes, __m128i r, __m128i g,
                                                            __m128i bl, __m128i a)
{
    const __m128i rgLow = _mm_unpacklo_epi8(r, g), rgHigh = _mm_unpackhi_epi8(r, g);
    const __m128i baLow = _mm_unpacklo_epi8(bl, a), baHigh = _mm_unpackhi_epi8(bl, a);
    const __m128i rows[4] = {_mm_unpacklo_epi16(rgLow, baLow), _mm_unpackhi_epi16(rgLow, baLow),
                             _mm_unpacklo_epi16(rgHigh, baHigh), _mm_unpackhi_epi16(rgHigh, baHigh)};
    for (int i = 0; i < 4; ++i, out += rowBytes) {
        if (Channels == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), rows[i]);
        } else {
            const __m128i rgb =
                _mm_shuffle_epi8(rows[i], _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), rgb);
            const uint32_t last = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(rgb, 8)));
            std::memcpy(out + 8, &last, 4);
        }
    }
}

// A whole DXT1 block; index 3 of a three-colour block is black and transparent.
template <int Channels>
__attribute__((target("ssse3"))) inline void decodeDxt1BlockSsse3(uint8_t* out, const uint8_t* block,
                                                                  size_t rowBytes)
{
    const __m128i b = _mm_slli_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block)), 8);
    const ColourMode& mode = loadLE16(block) > loadLE16(block + 2) ? fourColours : threeColours;
    const ColourBlock c = colourBlockSsse3(b, mode);
    // The alpha of each index in the table's fourth group.
    const __m128i table = _mm_or_si128(_mm_and_si128(c.table, _mm_setr_epi32(-1, -1, -1, 0)),
                                       _mm_load_si128(reinterpret_cast<const __m128i*>(mode.alpha)));
    const __m128i r = _mm_shuffle_epi8(table, c.index);
    const __m128i g = _mm_shuffle_epi8(table, _mm_add_epi8(c.index, _mm_set1_epi8(4)));
    const __m128i bl = _mm_shuffle_epi8(table, _mm_add_epi8(c.index, _mm_set1_epi8(8)));
    const __m128i a = _mm_shuffle_epi8(table, _mm_add_epi8(c.index, _mm_set1_epi8(12)));
    storeBlockRows<Channels>(out, rowBytes, r, g, bl, a);
}

// A whole DXT5 block as four rows of RGBA, all sixteen texels at once: the tables are worked
// out in 16-bit lanes, the indexes spread to one byte per texel, and pshufb looks up all
// sixteen in each table. Texel by texel, the alpha step alone costs as much as a whole
// DXT1 block.
__attribute__((target("ssse3"))) inline void decodeDxt5BlockSsse3(uint8_t* out, const uint8_t* block,
                                                                  size_t rowBytes)
{
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));

    // Alpha codes as a0 * w0 + a1 * w1 in each lane (pmaddubsw on the byte pair a0, a1), then
    // the division by 7 or 5 as a multiply-high, exact for sums up to 7 * 255.
    const __m128i ends = _mm_shuffle_epi8(b, _mm_set1_epi16(0x0100));
    const __m128i sevenths =
        _mm_mulhi_epu16(_mm_maddubs_epi16(ends, _mm_setr_epi8(7, 0, 0, 7, 6, 1, 5, 2, 4, 3, 3, 4, 2, 5, 1, 6)),
                        _mm_set1_epi16(9363));
    // Six-code blocks end in 0 and 255.
    const __m128i fifths = _mm_or_si128(
        _mm_mulhi_epu16(_mm_maddubs_epi16(ends, _mm_setr_epi8(5, 0, 0, 5, 4, 1, 3, 2, 2, 3, 1, 4, 0, 0, 0, 0)),
                        _mm_set1_epi16(13108)),
        _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, 255));
    const __m128i eightCodes = _mm_cmpgt_epi16(_mm_maddubs_epi16(ends, _mm_set1_epi16(int16_t(0xFF01))),
                                               _mm_setzero_si128());  // a0 - a1 > 0
    const __m128i alpha16 = _mm_xor_si128(fifths, _mm_and_si128(_mm_xor_si128(sevenths, fifths), eightCodes));
    const __m128i alphas = _mm_packus_epi16(alpha16, alpha16);

    // Three-bit alpha codes: each texel's lane takes the two bytes holding its code, a multiply
    // moves the code to the top bits (by 13 minus its offset in the low byte) and a shift
    // brings it down. The pattern of offsets repeats every eight texels (three bytes).
    const __m128i alphaShift = _mm_setr_epi16(1 << 13, 1 << 10, 1 << 7, 1 << 12, 1 << 9, 1 << 6, 1 << 11, 1 << 8);
    const __m128i alphaLow = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_shuffle_epi8(b, _mm_setr_epi8(2, 3, 2, 3, 2, 3, 3, 4, 3, 4, 3, 4, 4, 5, 4, 5)),
                        alphaShift),
        13);
    const __m128i alphaHigh = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_shuffle_epi8(b, _mm_setr_epi8(5, 6, 5, 6, 5, 6, 6, 7, 6, 7, 6, 7, 7, 8, 7, 8)),
                        alphaShift),
        13);
    const __m128i a = _mm_shuffle_epi8(alphas, _mm_packus_epi16(alphaLow, alphaHigh));

    // DXT5 colour blocks are always four-colour.
    const ColourBlock c = colourBlockSsse3(b, fourColours);
    const __m128i r = _mm_shuffle_epi8(c.table, c.index);
    const __m128i g = _mm_shuffle_epi8(c.table, _mm_add_epi8(c.index, _mm_set1_epi8(4)));
    const __m128i bl = _mm_shuffle_epi8(c.table, _mm_add_epi8(c.index, _mm_set1_epi8(8)));
    storeBlockRows<4>(out, rowBytes, r, g, bl, a);
}

// A level of whole blocks by `Block`, the clipped ones at the right and bottom edges by
// the scalar decoder.
template <PixelFormat F, int Channels, void (*Block)(uint8_t*, const uint8_t*, size_t)>
__attribute__((target("ssse3"))) void decodeLevelSsse3(uint8_t* output, const uint8_t* blocks, int width,
                                                       int height)
{
    constexpr size_t blockBytes = F == PixelFormat::Dxt1 ? 8 : 16;
    const int blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    const size_t rowBytes = size_t(width) * Channels;
    for (int by = 0; by < blocksHigh; ++by) {
        const int rows = std::min(4, height - by * 4);
        for (int bx = 0; bx < blocksWide; ++bx, blocks += blockBytes) {
            uint8_t* out = output + size_t(by) * 4 * rowBytes + size_t(bx) * 4 * Channels;
            const int cols = std::min(4, width - bx * 4);
            if (rows == 4 && cols == 4)
                Block(out, blocks, rowBytes);
            else
                writeClipped<Channels>(out, BlockTexels<F>(blocks), rows, cols, rowBytes);
        }
    }
}

#endif

}  // namespace

// Little-endian texel words: the byte order of memory is the order of the channels.
#if defined(__BYTE_ORDER__)  // GCC and Clang define it; MSVC builds only for little-endian machines
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texel words assume a little-endian machine");
#endif

bool dxtDecoderAvailable(DxtDecoder decoder)
{
#ifdef LD_DXT_SSSE3
    if (decoder == DxtDecoder::Ssse3)
        return cpuHasSsse3();
#endif
    return decoder == DxtDecoder::Scalar;
}

void decodeBlockLevel(uint8_t* output, const uint8_t* blocks, int width, int height, int channels,
                      PixelFormat format, DxtDecoder decoder)
{
#ifdef LD_DXT_SSSE3
    if (decoder == DxtDecoder::Ssse3 && format == PixelFormat::Dxt5 && channels == 4) {
        decodeLevelSsse3<PixelFormat::Dxt5, 4, decodeDxt5BlockSsse3>(output, blocks, width, height);
        return;
    }
    if (decoder == DxtDecoder::Ssse3 && format == PixelFormat::Dxt1) {
        if (channels == 4)
            decodeLevelSsse3<PixelFormat::Dxt1, 4, decodeDxt1BlockSsse3<4>>(output, blocks, width, height);
        else
            decodeLevelSsse3<PixelFormat::Dxt1, 3, decodeDxt1BlockSsse3<3>>(output, blocks, width, height);
        return;
    }
#else
    (void)decoder;
#endif
    if (format == PixelFormat::Dxt1)
        decodeLevel<PixelFormat::Dxt1>(output, blocks, width, height, channels);
    else if (format == PixelFormat::Dxt3)
        decodeLevel<PixelFormat::Dxt3>(output, blocks, width, height, channels);
    else
        decodeLevel<PixelFormat::Dxt5>(output, blocks, width, height, channels);
}

void decodeBlockLevel(uint8_t* output, const uint8_t* blocks, int width, int height, int channels,
                      PixelFormat format)
{
#ifdef LD_DXT_SSSE3
    const DxtDecoder decoder = cpuHasSsse3() ? DxtDecoder::Ssse3 : DxtDecoder::Scalar;
#else
    const DxtDecoder decoder = DxtDecoder::Scalar;
#endif
    decodeBlockLevel(output, blocks, width, height, channels, format, decoder);
}

bool ImageData::decompressBlocks()
{
    if (!isCompressedFormat(format) || !pixels)
        return true;
    const PixelFormat target = format == PixelFormat::Dxt1 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    const int levels = std::max(1, mipLevels);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(levelsByteSize(0, levels, target)));
    if (!block)
        return false;
    for (int k = 0; k < levels; ++k)
        decodeBlockLevel(block + levelsByteSize(0, k, target), pixels + levelsByteSize(0, k), levelWidth(k),
                         levelHeight(k), formatChannelCount(target), format);
    replacePixels(block);
    format = target;
    return true;
}

// Masks both endpoints of a colour block and keeps the block in the mode it was in.
void tintColourBlock(uint8_t* colour, unsigned mask)
{
    const unsigned c0 = loadLE16(colour), c1 = loadLE16(colour + 2);
    unsigned m0 = c0 & mask, m1 = c1 & mask;
    const bool wasFour = c0 > c1;
    if ((m0 > m1) != wasFour) {
        std::swap(m0, m1);
        if (wasFour) {
            if (m0 == m1)
                ++m0;
            // Exchanged endpoints: indexes 0<->1 and 2<->3.
            for (int i = 4; i < 8; ++i)
                colour[i] ^= 0x55;
        }
    }
    colour[0] = uint8_t(m0);
    colour[1] = uint8_t(m0 >> 8);
    colour[2] = uint8_t(m1);
    colour[3] = uint8_t(m1 >> 8);
}
