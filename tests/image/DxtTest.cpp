#include "ImageTestUtil.h"
#include "image/DxtDecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

Bytes colourBlock(unsigned c0, unsigned c1, uint32_t indexes)
{
    Bytes b;
    put16(b, c0);
    put16(b, c1);
    put32(b, indexes);
    return b;
}

// Texel i (row-major) of a decoded 4x4 block of `channels`.
Bytes texel(const Bytes& out, int i, int channels)
{
    return Bytes(out.begin() + i * channels, out.begin() + (i + 1) * channels);
}

Bytes decode(const Bytes& blocks, int w, int h, int channels, PixelFormat f)
{
    Bytes out(size_t(w) * h * channels, 0xEE);
    decodeBlockLevel(out.data(), blocks.data(), w, h, channels, f);
    return out;
}

TEST(DecodeBlockLevel, FourAndThreeColourModes)
{
    // Red 31 and blue 31: indexes 0, 1, 2, 3 in the first row.
    const Bytes four = decode(colourBlock(0xF800, 0x001F, 0xE4), 4, 4, 3, PixelFormat::Dxt1);
    EXPECT_EQ(texel(four, 0, 3), (Bytes{248, 0, 0}));
    EXPECT_EQ(texel(four, 1, 3), (Bytes{0, 0, 248}));
    EXPECT_EQ(texel(four, 2, 3), (Bytes{165, 0, 83}));
    EXPECT_EQ(texel(four, 3, 3), (Bytes{83, 0, 165}));
    EXPECT_EQ(texel(four, 4, 3), (Bytes{248, 0, 0}));

    const Bytes three = decode(colourBlock(0x001F, 0xF800, 0xE4), 4, 4, 4, PixelFormat::Dxt1);
    EXPECT_EQ(texel(three, 0, 4), (Bytes{0, 0, 248, 255}));
    EXPECT_EQ(texel(three, 2, 4), (Bytes{124, 0, 124, 255}));
    EXPECT_EQ(texel(three, 3, 4), (Bytes{0, 0, 0, 0}));  // black and transparent
}

TEST(DecodeBlockLevel, Dxt3ColourIsAlwaysFourColour)
{
    // c0 <= c1 would be three-colour in DXT1, but not in DXT3 or DXT5.
    for (PixelFormat f : {PixelFormat::Dxt3, PixelFormat::Dxt5}) {
        const Bytes block = Bytes(8, 0xFF) + colourBlock(0x001F, 0xF800, 0xE4);
        const Bytes out = decode(block, 4, 4, 3, f);
        EXPECT_EQ(texel(out, 2, 3), (Bytes{83, 0, 165})) << int(f);
        EXPECT_EQ(texel(out, 3, 3), (Bytes{165, 0, 83})) << int(f);
    }
}

TEST(DecodeBlockLevel, Dxt3Alpha)
{
    Bytes alpha = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const Bytes out = decode(alpha + colourBlock(0, 0, 0), 4, 4, 4, PixelFormat::Dxt3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i * 4 + 3], i << 4) << i;
}

TEST(DecodeBlockLevel, Dxt5AlphaCodes)
{
    // Codes 0..7 in the first eight texels, then code 7 repeated.
    auto block = [](int a0, int a1) {
        Bytes b = {uint8_t(a0), uint8_t(a1)};
        uint64_t bits = 0;
        for (int i = 0; i < 16; ++i)
            bits |= uint64_t(i < 8 ? i : 7) << (3 * i);
        for (int i = 0; i < 6; ++i)
            b.push_back(uint8_t(bits >> (8 * i)));
        return b + colourBlock(0, 0, 0);
    };
    const struct {
        int a0, a1;
        int expected[8];
    } cases[] = {
        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
        {255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
        {100, 100, {100, 100, 100, 100, 100, 100, 0, 255}},
        {200, 10, {200, 10, 172, 145, 118, 91, 64, 37}},
    };
    for (const auto& c : cases) {
        const Bytes out = decode(block(c.a0, c.a1), 4, 4, 4, PixelFormat::Dxt5);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(out[k * 4 + 3], c.expected[k]) << c.a0 << " " << c.a1 << " code " << k;
    }
}

TEST(DecodeBlockLevel, SmallAndUnevenLevelsAreClipped)
{
    // A 6 x 5 level has 2 x 2 blocks; the edge blocks write only the texels inside.
    Bytes blocks;
    const unsigned colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (unsigned c : colours)
        blocks = blocks + colourBlock(c, 0, 0);
    const Bytes out = decode(blocks, 6, 5, 3, PixelFormat::Dxt1);
    EXPECT_EQ(texel(out, 5, 3), (Bytes{0, 252, 0}));              // (5, 0) in block 1
    EXPECT_EQ(texel(out, 4 * 6 + 0, 3), (Bytes{0, 0, 248}));      // (0, 4) in block 2
    EXPECT_EQ(texel(out, 4 * 6 + 5, 3), (Bytes{248, 252, 248}));  // (5, 4) in block 3

    const Bytes one = decode(colourBlock(0xFFFF, 0, 0x55), 1, 1, 3, PixelFormat::Dxt1);
    EXPECT_EQ(one, (Bytes{0, 0, 0}));
}

TEST(DecompressBlocks, EveryLevelToEightBit)
{
    // 4 x 4 Dxt1 chain of three blocks: white, red, blue.
    const Bytes chain = colourBlock(0xFFFF, 0, 0) + colourBlock(0xF800, 0, 0) + colourBlock(0x001F, 0, 0);
    ImageData image;
    makeImage(image, 4, 4, PixelFormat::Dxt1, chain, true);
    ASSERT_TRUE(image.decompressBlocks());
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(image.getMipLevelCount(), 3);
    Bytes white;
    for (int i = 0; i < 16; ++i)
        white.insert(white.end(), {248, 252, 248});
    EXPECT_EQ(levelBytes(image, 0), white);
    EXPECT_EQ(levelBytes(image, 1), (Bytes{248, 0, 0, 248, 0, 0, 248, 0, 0, 248, 0, 0}));
    EXPECT_EQ(levelBytes(image, 2), (Bytes{0, 0, 248}));

    ImageData dxt5;
    makeImage(dxt5, 4, 4, PixelFormat::Dxt5, Bytes{77, 0, 0, 0, 0, 0, 0, 0} + colourBlock(0, 0, 0));
    ASSERT_TRUE(dxt5.decompressBlocks());
    EXPECT_EQ(dxt5.getFormat(), PixelFormat::Rgba8);
    EXPECT_EQ(levelBytes(dxt5, 0)[63], 77);

    ImageData rgb;
    makeImage(rgb, 1, 1, PixelFormat::Rgb8, {1, 2, 3});
    EXPECT_TRUE(rgb.decompressBlocks());
    EXPECT_EQ(allBytes(rgb), (Bytes{1, 2, 3}));
}

// Texel by texel, as plainly as the format reads: what the decoder's whole-block path and
// its clipped edge path must both produce.
Bytes referenceDecode(const Bytes& blocks, int w, int h, int channels, PixelFormat f)
{
    Bytes out(size_t(w) * h * channels, 0xEE);
    const int blocksWide = (w + 3) / 4;
    const size_t blockBytes = size_t(formatBytesPerBlock(f));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* block = blocks.data() + (size_t(y / 4) * blocksWide + x / 4) * blockBytes;
            const uint8_t* colour = f == PixelFormat::Dxt1 ? block : block + 8;
            const int i = (y % 4) * 4 + x % 4;
            const unsigned c0 = unsigned(colour[0] | colour[1] << 8), c1 = unsigned(colour[2] | colour[3] << 8);
            const unsigned index = (colour[4 + i / 4] >> (2 * (i % 4))) & 3;
            const bool four = c0 > c1 || f != PixelFormat::Dxt1;
            const int e0[3] = {int(c0 >> 11) << 3, int((c0 >> 5) & 63) << 2, int(c0 & 31) << 3};
            const int e1[3] = {int(c1 >> 11) << 3, int((c1 >> 5) & 63) << 2, int(c1 & 31) << 3};
            uint8_t* t = &out[(size_t(y) * w + x) * channels];
            for (int c = 0; c < 3; ++c) {
                const int a = e0[c], b = e1[c];
                const int mixes[2][4] = {{a, b, (a + b + 1) / 2, 0},
                                         {a, b, (2 * a + b + 1) / 3, (a + 2 * b + 1) / 3}};
                t[c] = uint8_t(mixes[four][index]);
            }
            if (channels < 4)
                continue;
            if (f == PixelFormat::Dxt1) {
                t[3] = !four && index == 3 ? 0 : 255;
            } else if (f == PixelFormat::Dxt3) {
                t[3] = uint8_t(((block[i / 2] >> (4 * (i % 2))) & 15) << 4);
            } else {
                const int a0 = block[0], a1 = block[1];
                int code = 0;
                for (int bit = 0; bit < 3; ++bit)
                    code |= ((block[2 + (3 * i + bit) / 8] >> ((3 * i + bit) % 8)) & 1) << bit;
                int alpha;
                if (code < 2)
                    alpha = code == 0 ? a0 : a1;
                else if (a0 > a1)
                    alpha = ((8 - code) * a0 + (code - 1) * a1) / 7;
                else
                    alpha = code == 6 ? 0 : code == 7 ? 255 : ((6 - code) * a0 + (code - 1) * a1) / 5;
                t[3] = uint8_t(alpha);
            }
        }
    }
    return out;
}

// The decoders this build and processor can run: the scalar one always.
std::vector<DxtDecoder> availableDecoders()
{
    std::vector<DxtDecoder> decoders;
    for (DxtDecoder d : {DxtDecoder::Scalar, DxtDecoder::Ssse3})
        if (dxtDecoderAvailable(d))
            decoders.push_back(d);
    return decoders;
}

Bytes decodeWith(DxtDecoder decoder, const Bytes& blocks, int w, int h, int channels, PixelFormat f)
{
    Bytes out(size_t(w) * h * channels, 0xEE);
    decodeBlockLevel(out.data(), blocks.data(), w, h, channels, f, decoder);
    return out;
}

TEST(DecodeBlockLevel, WholeAndEdgeBlocksMatchATexelByTexelDecoder)
{
    // Whole blocks only, edge blocks only, and both, in levels down to 1 x 1.
    const int sizes[][2] = {{4, 4},  {16, 8}, {1, 1},  {2, 3},  {3, 2}, {5, 5},
                            {6, 13}, {13, 6}, {1, 17}, {17, 1}, {31, 9}};
    std::mt19937 random(11);
    for (PixelFormat f : {PixelFormat::Dxt1, PixelFormat::Dxt3, PixelFormat::Dxt5}) {
        const size_t blockBytes = size_t(formatBytesPerBlock(f));
        for (const auto& size : sizes) {
            const int w = size[0], h = size[1];
            const size_t count = size_t((w + 3) / 4) * ((h + 3) / 4);
            Bytes blocks(count * blockBytes);
            for (auto& b : blocks)
                b = uint8_t(random());
            // Equal endpoints in every third block: the three-colour and six-code modes
            // at their boundary.
            for (size_t k = 0; k < count; k += 3) {
                uint8_t* block = &blocks[k * blockBytes];
                uint8_t* colour = f == PixelFormat::Dxt1 ? block : block + 8;
                colour[2] = colour[0];
                colour[3] = colour[1];
                block[1] = block[0];
            }
            for (int channels : {3, 4}) {
                const Bytes expected = referenceDecode(blocks, w, h, channels, f);
                EXPECT_EQ(decode(blocks, w, h, channels, f), expected)
                    << "format " << int(f) << ", " << w << " x " << h << ", " << channels << " channels";
                for (DxtDecoder d : availableDecoders())
                    EXPECT_EQ(decodeWith(d, blocks, w, h, channels, f), expected)
                        << "decoder " << int(d) << ", format " << int(f) << ", " << w << " x " << h << ", "
                        << channels << " channels";
            }
        }
    }
}

TEST(DecodeBlockLevel, EveryEndpointPairMatchesATexelByTexelDecoder)
{
    // Block k of a 1024 x 1024 level (256 x 256 blocks) has alpha endpoints k & 255 and
    // k >> 8, colour endpoints k and k rotated by a byte: every pair of alpha endpoints and
    // every pair of red, green and blue endpoints (their fields in k and in the rotation are
    // different bits of k). Each block holds all eight alpha codes and all four colour
    // indexes, in an order that changes from block to block.
    const int size = 1024;
    Bytes blocks;
    blocks.reserve(size_t(size / 4) * (size / 4) * 16);
    for (unsigned k = 0; k < 0x10000; ++k) {
        uint64_t codes = 0;
        uint32_t indexes = 0;
        for (unsigned i = 0; i < 16; ++i) {
            codes |= uint64_t((i * 3 + k) & 7) << (3 * i);
            indexes |= ((i + k / 7) & 3) << (2 * i);
        }
        blocks.push_back(uint8_t(k));
        blocks.push_back(uint8_t(k >> 8));
        for (int i = 0; i < 6; ++i)
            blocks.push_back(uint8_t(codes >> (8 * i)));
        const Bytes colour = colourBlock(k, ((k << 8) | (k >> 8)) & 0xFFFF, indexes);
        blocks.insert(blocks.end(), colour.begin(), colour.end());
    }
    const Bytes expected = referenceDecode(blocks, size, size, 4, PixelFormat::Dxt5);
    for (DxtDecoder d : availableDecoders())
        EXPECT_TRUE(decodeWith(d, blocks, size, size, 4, PixelFormat::Dxt5) == expected) << "decoder " << int(d);
    // The colour blocks alone as DXT1: both orders of every endpoint pair, so both modes.
    Bytes colours;
    colours.reserve(blocks.size() / 2);
    for (size_t k = 0; k < blocks.size(); k += 16)
        colours.insert(colours.end(), blocks.begin() + k + 8, blocks.begin() + k + 16);
    for (int channels : {3, 4}) {
        const Bytes expected1 = referenceDecode(colours, size, size, channels, PixelFormat::Dxt1);
        for (DxtDecoder d : availableDecoders())
            EXPECT_TRUE(decodeWith(d, colours, size, size, channels, PixelFormat::Dxt1) == expected1)
                << "decoder " << int(d) << ", DXT1, " << channels << " channels";
    }
}

}  // namespace
