#include "ImageTestUtil.h"

#include <gtest/gtest.h>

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
Bytes texel(const Bytes& out, int i, int channels) { return Bytes(out.begin() + i * channels, out.begin() + (i + 1) * channels); }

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
    EXPECT_EQ(texel(three, 3, 4), (Bytes{0, 0, 0, 0})); // black and transparent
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
    EXPECT_EQ(texel(out, 5, 3), (Bytes{0, 252, 0}));          // (5, 0) in block 1
    EXPECT_EQ(texel(out, 4 * 6 + 0, 3), (Bytes{0, 0, 248}));   // (0, 4) in block 2
    EXPECT_EQ(texel(out, 4 * 6 + 5, 3), (Bytes{248, 252, 248})); // (5, 4) in block 3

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

} // namespace
