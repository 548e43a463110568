/*
 * Checks the in-memory image operations on pictures small enough to work out by hand: resampling,
 * format conversion, normal maps, grey conversion, mip level tinting and edge filtering among
 * them. A typical test fills an ImageData through makeImage, runs an operation that rewrites the
 * picture in place and compares raw bytes, with allBytes for the stored levels together and
 * levelBytes for one of them. A final true passed to makeImage says that the bytes hold a mip
 * chain. ASSERT_TRUE stops a test at a failed operation, because the reads after it rely on the
 * new size and format.
 */
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(CubicInterpolate, PassesThroughTheMiddleSamples)
{
    // t counts in 128ths from p1 to p2. The midpoint results fit (-p0 + 5 * p1 + 5 * p2 - p3) / 8
    // rounded down: 0, 255, 255, 0 gives 2550 / 8 = 318, and 255, 0, 0, 255 gives -63.75, which
    // becomes -64. Results may leave 0..255, so bytes need a clamp after the last pass.
    const struct {
        int p0, p1, p2, p3, t, result;
    } cases[] = {
        {10, 20, 30, 40, 0, 20},
        {10, 20, 30, 40, 64, 25},
        {0, 0, 128, 128, 64, 64},
        {50, 50, 50, 50, 127, 50},
        {0, 255, 255, 0, 64, 318},
        {255, 0, 0, 255, 64, -64},
        // Second-pass inputs: negative and beyond 255 (shifting a negative p1 is undefined).
        {-40, -32, -20, -5, 0, -32},
        {-40, -32, -20, -5, 64, -27},
        {-300, -287, 400, 600, 127, 393},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cubicInterpolate(c.p0, c.p1, c.p2, c.p3, c.t), c.result)
            << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3 << " t=" << c.t;
}

TEST(Resample, BilinearThreeByTwoToFourByTwo)
{
    // Rgb8 columns 0, 90, 180 in the top row and 255 in the bottom row's first channel.
    const Bytes data = {0, 1, 2, 90, 1, 2, 180, 1, 2, 255, 1, 2, 255, 1, 2, 255, 1, 2};
    ImageData image;
    makeImage(image, 3, 2, PixelFormat::Rgb8, data);
    // First and last columns map onto each other, so three target steps cover two source steps and
    // u grows by 2 / 3 of a pixel, held in 256ths.
    ASSERT_TRUE(image.resample(4, 2, ResampleFilter::Bilinear));
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getMipLevelCount(), 1);
    const Bytes out = allBytes(image);
    // Top row: u = x * 2 * 256 / 3 = 0, 170, 341, 512.
    EXPECT_EQ(out[0], 0);
    // u = 170 lies 170 / 256 of the way from 0 to 90, so the weights are 86 and 170: 15300 >> 8 =
    // 59.
    EXPECT_EQ(out[3], (86 * 0 + 170 * 90) >> 8);
    // u = 341 is 256 + 85, which means column 1 with 85 / 256 of column 2: (15390 + 15300) >> 8 =
    // 119.
    EXPECT_EQ(out[6], (171 * 90 + 85 * 180) >> 8);
    EXPECT_EQ(out[9], 180);
    // The last row samples 255/256 toward the last input row: first column 255 * 255 / 256.
    EXPECT_EQ(out[12], (255 * 255 * 256) >> 16);
    EXPECT_EQ(out[13], 1);
    EXPECT_EQ(out[14], 2);
    // The first output column equals the first input column, channel by channel, above.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), Bytes(data.begin(), data.begin() + 3));
}

TEST(Resample, OneRowHighSourceOrTargetStaysInside)
{
    // A single source row leaves no second row to blend with, and a single target row makes the
    // target size minus one, the divisor in the column formula above, zero. Both have to end up
    // with row 0.
    ImageData wide;
    makeImage(wide, 4, 1, PixelFormat::Gray8, {0, 100, 200, 255});
    ASSERT_TRUE(wide.resample(8, 1, ResampleFilter::Bilinear));
    EXPECT_EQ(allBytes(wide)[0], 0);
    EXPECT_EQ(allBytes(wide)[7], 255);
    // The picture is already 8 wide from the first call, so only the height grows here. Index 24 +
    // 7 is the last column of the fourth row.
    ASSERT_TRUE(wide.resample(8, 4, ResampleFilter::Bilinear));
    EXPECT_EQ(allBytes(wide)[24 + 7], 255);  // every row is row 0

    ImageData tall;
    makeImage(tall, 2, 4, PixelFormat::Rgba8, pattern(32));
    const Bytes row0(tall.getPixels(), tall.getPixels() + 8);
    ASSERT_TRUE(tall.resample(2, 1, ResampleFilter::Bilinear));
    EXPECT_EQ(allBytes(tall), row0);
}

TEST(Resample, NearestAndBicubic)
{
    ImageData image;
    makeImage(image, 4, 1, PixelFormat::Gray8, {10, 20, 30, 40});
    // Ends map to ends: target column 1 reads source column 1 * 3 / 1 = 3, which holds 40.
    ASSERT_TRUE(image.resample(2, 1, ResampleFilter::Nearest));
    EXPECT_EQ(allBytes(image), (Bytes{10, 40}));
    ASSERT_TRUE(image.resample(1, 3, ResampleFilter::Nearest));
    EXPECT_EQ(allBytes(image), (Bytes{10, 10, 10}));

    // A step overshoots in the cubic and is clamped to 0..255.
    ImageData step;
    makeImage(step, 4, 1, PixelFormat::Gray8, {0, 0, 255, 255});
    ASSERT_TRUE(step.resample(7, 1, ResampleFilter::Bicubic));
    const Bytes s = allBytes(step);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 255);
    // Column 3 of 7 falls at 3 * 3 / 6 = 1.5, midway between samples 1 and 2. With 0, 0, 255, 255
    // around it the cubic gives (5 * 255 - 255) / 8 = 127 after rounding down.
    EXPECT_EQ(s[3], 127);
    // A flat picture stays flat, edges included.
    ImageData flat;
    makeImage(flat, 5, 5, PixelFormat::Rgb8, Bytes(75, 77));
    ASSERT_TRUE(flat.resample(3, 8, ResampleFilter::Bicubic));
    EXPECT_EQ(allBytes(flat), Bytes(72, 77));
}

TEST(Resample, RefusesWhatIsNotEightBitUnpacked)
{
    for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Gray32F, PixelFormat::Dxt1}) {
        ImageData image;
        makeImage(image, 4, 4, f, Bytes(64, 1));
        EXPECT_FALSE(image.resample(2, 2, ResampleFilter::Bilinear));
        EXPECT_EQ(image.getWidth(), 4);
    }
    ImageData image;
    makeImage(image, 2, 2, PixelFormat::Gray8, Bytes(4));
    EXPECT_FALSE(image.resample(0, 2, ResampleFilter::Nearest));
}

TEST(ConvertTo, ThroughFloatsAndBack)
{
    ImageData image;
    makeImage(image, 1, 1, PixelFormat::Rgb8, {255, 255, 255});
    ASSERT_TRUE(image.convertTo(PixelFormat::Gray32F));
    float v;
    std::memcpy(&v, image.getPixels(), 4);
    // 255 has to become exactly 1.0, hence the exact comparison; the way back then ends at 255
    // again.
    EXPECT_EQ(v, 1.0f);
    ASSERT_TRUE(image.convertTo(PixelFormat::Rgb8));
    EXPECT_EQ(allBytes(image), (Bytes{255, 255, 255}));

    ImageData rgb;
    makeImage(rgb, 2, 1, PixelFormat::Rgb8, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(rgb.convertTo(PixelFormat::Rgba8));
    EXPECT_EQ(allBytes(rgb), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
    ASSERT_TRUE(rgb.convertTo(PixelFormat::Rgba8));

    ImageData gray;
    makeImage(gray, 1, 1, PixelFormat::Gray8, {51});
    ASSERT_TRUE(gray.convertTo(PixelFormat::Rgba32F));
    float f[4];
    std::memcpy(f, gray.getPixels(), 16);
    EXPECT_FLOAT_EQ(f[0], 0.2f);
    EXPECT_EQ(f[1], f[0]);
    EXPECT_EQ(f[2], f[0]);
    EXPECT_EQ(f[3], 1.0f);
    // Values beyond 0..1 are clamped on the way to 8 bits.
    const float over[3] = {2.0f, -1.0f, 0.5f};
    ImageData floats;
    Bytes fb(12);
    std::memcpy(fb.data(), over, 12);
    makeImage(floats, 1, 1, PixelFormat::Rgb32F, fb);
    ASSERT_TRUE(floats.convertTo(PixelFormat::Rgba8));
    // 0.5 * 255 = 127.5 is cut to 127, not rounded up, and the alpha that Rgb32F lacks becomes
    // 255.
    EXPECT_EQ(allBytes(floats), (Bytes{255, 0, 127, 255}));
}

TEST(ConvertTo, EveryStoredLevelAndRefusals)
{
    ImageData image;
    // Four bytes of the 2 x 2 level, then one of the 1 x 1 level. Only the last is 255, so level 1
    // turns white only if it is converted from its own place in the chain.
    makeImage(image, 2, 2, PixelFormat::Gray8, {0, 0, 0, 0, 255}, true);
    ASSERT_TRUE(image.convertTo(PixelFormat::Rgb8));
    EXPECT_EQ(levelBytes(image, 1), (Bytes{255, 255, 255}));
    ImageData packed;
    makeImage(packed, 1, 1, PixelFormat::Rgb565, Bytes(2));
    EXPECT_FALSE(packed.convertTo(PixelFormat::Rgb8));
    EXPECT_FALSE(image.convertTo(PixelFormat::Dxt1));
    EXPECT_FALSE(image.convertTo(PixelFormat::None));
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8);
}

TEST(HeightToNormalMap, FlatAndSlopedHeights)
{
    ImageData flat;
    makeImage(flat, 4, 4, PixelFormat::Gray8, Bytes(16, 90));
    ASSERT_TRUE(flat.heightToNormalMap(true));
    EXPECT_EQ(flat.getFormat(), PixelFormat::Rgb8);
    // Equal heights give the normal (0, 0, 1), stored around a centre of 127: x and y stay at 127
    // and z becomes 127 + 127 = 254.
    for (size_t i = 0; i < 16; ++i)
        ASSERT_EQ(Bytes(flat.getPixels() + 3 * i, flat.getPixels() + 3 * i + 3), (Bytes{127, 127, 254}));

    // 3 columns 100, 0, 0: at column 1 the left neighbours are 100 higher (dx = 400).
    Bytes heights;
    for (int y = 0; y < 3; ++y)
        heights.insert(heights.end(), {100, 0, 0});
    for (bool rgbOrder : {true, false}) {
        ImageData sloped;
        makeImage(sloped, 3, 3, PixelFormat::Gray8, heights);
        ASSERT_TRUE(sloped.heightToNormalMap(rgbOrder));
        // Bytes 3 to 5 are column 1 of the top row. The rows are alike, so there is no vertical
        // slope and y stays 127. x and z lie 107 and 69 above the centre; 107 * 107 + 69 * 69 =
        // 16210 is close to 127 * 127 = 16129, as a unit vector requires. Without rgbOrder x and z
        // trade places.
        const Bytes px(sloped.getPixels() + 3, sloped.getPixels() + 6);
        EXPECT_EQ(px, rgbOrder ? (Bytes{234, 127, 196}) : (Bytes{196, 127, 234}));
    }
}

// The strength of the slopes: 0 flattens them, a negative scale turns them round, and a
// scale that saturates the gradient gives the extreme byte rather than wrapping past it.
TEST(HeightToNormalMap, ScaledGradients)
{
    Bytes heights;
    for (int y = 0; y < 3; ++y)
        heights.insert(heights.end(), {100, 0, 0});
    auto normalAt1 = [&](float scale) {
        ImageData image;
        makeImage(image, 3, 3, PixelFormat::Gray8, heights);
        // EXPECT_TRUE and not ASSERT_TRUE: the ASSERT macros leave with a plain return, which does
        // not compile in a lambda that returns Bytes.
        EXPECT_TRUE(image.heightToNormalMap(true, scale));
        return Bytes(image.getPixels() + 3, image.getPixels() + 6);
    };
    EXPECT_EQ(normalAt1(1), (Bytes{234, 127, 196}));
    EXPECT_EQ(normalAt1(0), (Bytes{127, 127, 254}));
    const Bytes turned = normalAt1(-1);
    // 107 above the centre turned round is 107 below it, which is 20. The tolerance of 1 around 21
    // admits that, while z does not depend on the sign.
    EXPECT_NEAR(turned[0], 255 - 234, 1);
    EXPECT_EQ(turned[2], 196);
    const Bytes steep = normalAt1(1000);
    EXPECT_GE(steep[0], 250);
    EXPECT_LE(steep[2], 132);
    const Bytes steepDown = normalAt1(-1000);
    EXPECT_LE(steepDown[0], 5);
}

TEST(HeightToNormalMap, WrapsAroundAndRefusesColour)
{
    // Column 0 sees column 3 as its left neighbour.
    ImageData image;
    // With one row, the rows above and below wrap to the same row, so column 3 is counted 1 + 2 +
    // 1 times: 4 * 100 = 400, the gradient of the slope tested above, hence 234 again.
    makeImage(image, 4, 1, PixelFormat::Gray8, {0, 0, 0, 100});
    ASSERT_TRUE(image.heightToNormalMap(true));
    EXPECT_EQ(allBytes(image)[0], 234);

    ImageData rgb;
    makeImage(rgb, 1, 1, PixelFormat::Rgb8, {1, 2, 3});
    EXPECT_FALSE(rgb.heightToNormalMap(true));
    EXPECT_EQ(rgb.getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(allBytes(rgb), (Bytes{1, 2, 3}));
}

TEST(ToGray, WeightsAndChannelOrder)
{
    // Full red, green and blue give 77, 150 and 28, which add up to 255, so white stays 255. With
    // rgbOrder false the third byte is red, so 0, 0, 255 gives 77. Alpha has no influence, be it 9
    // or 0.
    const struct {
        Bytes pixel;
        PixelFormat f;
        bool rgbOrder;
        uint8_t gray;
    } cases[] = {
        {{255, 0, 0}, PixelFormat::Rgb8, true, 77},          {{255, 0, 0}, PixelFormat::Rgb8, false, 28},
        {{0, 255, 0}, PixelFormat::Rgb8, true, 150},         {{0, 0, 255, 9}, PixelFormat::Rgba8, false, 77},
        {{255, 255, 255, 0}, PixelFormat::Rgba8, true, 255},
    };
    for (const auto& c : cases) {
        ImageData image;
        makeImage(image, 1, 1, c.f, c.pixel);
        ASSERT_TRUE(image.toGray(c.rgbOrder, true));
        EXPECT_EQ(image.getFormat(), PixelFormat::Gray8);
        EXPECT_EQ(allBytes(image), (Bytes{c.gray}));
    }
    ImageData levels;
    makeImage(levels, 2, 1, PixelFormat::Rgba8, Bytes(12, 200), true);
    ASSERT_TRUE(levels.toGray(true, false));
    EXPECT_EQ(allBytes(levels), Bytes(3, 200));
    ImageData gray;
    makeImage(gray, 1, 1, PixelFormat::Gray8, {1});
    EXPECT_FALSE(gray.toGray(true, true));
}

TEST(MipLevelToAlpha, AlphaFallsFromOpaqueToClear)
{
    ImageData image;
    // The chain holds 65536 + 16384 + ... + 1 = 87381 pixels in 9 levels.
    makeImage(image, 256, 256, PixelFormat::Rgb8, pattern(3 * 87381), true);
    ASSERT_EQ(image.getMipLevelCount(), 9);
    const Bytes rgb = allBytes(image);
    ASSERT_TRUE(image.mipLevelToAlpha());
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgba8);
    // 256 - 32 * k, with the 256 of level 0 held at 255; the last level, k = 8, reaches 0.
    const uint8_t alphas[9] = {255, 224, 192, 160, 128, 96, 64, 32, 0};
    for (int k = 0; k < 9; ++k) {
        const Bytes level = levelBytes(image, k);
        for (size_t i = 3; i < level.size(); i += 4)
            ASSERT_EQ(level[i], alphas[k]) << k;
    }
    EXPECT_EQ(Bytes(image.getPixels(), image.getPixels() + 3), Bytes(rgb.begin(), rgb.begin() + 3));
    ImageData single;
    makeImage(single, 2, 2, PixelFormat::Rgb8, Bytes(12));
    EXPECT_FALSE(single.mipLevelToAlpha());
    EXPECT_EQ(single.getFormat(), PixelFormat::Rgb8);
}

TEST(TintMipLevels, EightBitMasksCycleFromLevelOne)
{
    // 128 x 1 Rgba8 has 8 levels: 0 untouched, then red, green, blue, yellow, magenta, cyan, red.
    ImageData image;
    // 128 + 64 + ... + 1 = 255 pixels, all white, so a tinted pixel shows its mask directly. Alpha
    // has to stay 255 throughout.
    makeImage(image, 128, 1, PixelFormat::Rgba8, Bytes(4 * 255, 0xFF), true);
    ASSERT_TRUE(image.tintMipLevels());
    const Bytes expected[8] = {{255, 255, 255, 255}, {255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                               {255, 255, 0, 255},   {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 0, 0, 255}};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(Bytes(image.levelPixels(k), image.levelPixels(k) + 4), expected[k]) << k;
}

TEST(TintMipLevels, PackedWordsAndFloats)
{
    ImageData packed;
    Bytes words;
    for (int i = 0; i < 4 + 2 + 1; ++i)
        put16(words, 0xFFFF);
    makeImage(packed, 4, 1, PixelFormat::Rgb565, words, true);
    ASSERT_TRUE(packed.tintMipLevels());
    const Bytes all = allBytes(packed);
    // The levels hold 4, 2 and 1 words of 2 bytes, so level 1 begins at byte 8 and level 2 at byte
    // 12. Masking white leaves just the red field, 0xF800, and then just the green one, 0x07E0.
    EXPECT_EQ(get16(all, 0), 0xFFFFu);
    EXPECT_EQ(get16(all, 8), 0xF800u);
    EXPECT_EQ(get16(all, 12), 0x07E0u);

    const float one[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    Bytes fb(32);
    std::memcpy(fb.data(), one, 32);
    ImageData floats;
    // 32 bytes for the 2 x 1 level and 16 for the 1 x 1 level, which is the first one to be
    // tinted.
    makeImage(floats, 2, 1, PixelFormat::Rgba32F, Bytes(fb.begin(), fb.end()) + Bytes(fb.begin(), fb.begin() + 16),
              true);
    ASSERT_TRUE(floats.tintMipLevels());
    float level1[4];
    std::memcpy(level1, floats.levelPixels(1), 16);
    EXPECT_EQ(level1[0], 1.0f);
    EXPECT_EQ(level1[1], 0.0f);
    EXPECT_EQ(level1[2], 0.0f);
    EXPECT_EQ(level1[3], 1.0f);

    ImageData gray;
    makeImage(gray, 2, 2, PixelFormat::Gray8, Bytes(5), true);
    EXPECT_FALSE(gray.tintMipLevels());
    ImageData single;
    makeImage(single, 2, 2, PixelFormat::Rgb8, Bytes(12));
    EXPECT_FALSE(single.tintMipLevels());
}

TEST(TintMipLevels, DxtEndpointsKeepTheBlockMode)
{
    // A Dxt1 block is four-colour when c0 > c1 and three-colour otherwise, so masking the
    // endpoints can flip the mode. In the second case green turns 0xF800 and 0x07E0 into 0 and
    // 0x07E0; exchanging them restores c0 > c1, and the xor with 0x55555555 flips the low bit of
    // each 2-bit index, trading 0 with 1 and 2 with 3. In the third case red leaves 0x0800 twice,
    // so c0 becomes 0x0801 to stay above c1.
    struct Case {
        int level;  // 1 red, 2 green
        unsigned c0, c1;
        uint32_t indexes;
        unsigned e0, e1;
        uint32_t outIndexes;
    } cases[] = {
        {2, 0xFFFF, 0x0000, 0x12345678, 0x07E0, 0x0000, 0x12345678},               // stays four-colour
        {2, 0xF800, 0x07E0, 0x12345678, 0x07E0, 0x0000, 0x12345678 ^ 0x55555555},  // swapped
        {1, 0x081F, 0x0800, 0xFFFFFFFF, 0x0801, 0x0800, 0xAAAAAAAA},               // became equal
        {2, 0x07E0, 0xF800, 0x12345678, 0x0000, 0x07E0, 0x12345678},               // three-colour kept
        {1, 0x1234, 0x1234, 0x0F0F0F0F, 0x1000, 0x1000, 0x0F0F0F0F},               // equal stays three-colour
    };
    for (const Case& c : cases) {
        // A 4 x 4 Dxt1 chain: three blocks, the case's block in every level.
        Bytes block;
        put16(block, c.c0);
        put16(block, c.c1);
        put32(block, c.indexes);
        ImageData image;
        makeImage(image, 4, 4, PixelFormat::Dxt1, block + block + block, true);
        ASSERT_TRUE(image.tintMipLevels());
        const Bytes level0 = levelBytes(image, 0), out = levelBytes(image, c.level);
        EXPECT_EQ(level0, block);
        EXPECT_EQ(get16(out, 0), c.e0) << std::hex << c.c0 << " " << c.c1;
        EXPECT_EQ(get16(out, 2), c.e1) << std::hex << c.c0 << " " << c.c1;
        EXPECT_EQ(get32(out, 4), c.outIndexes) << std::hex << c.c0 << " " << c.c1;
    }
    // Dxt5: the colour part is bytes 8..15; the alpha part is left alone.
    Bytes dxt5 = pattern(8, 4);
    put16(dxt5, 0xFFFF);
    put16(dxt5, 0x0000);
    put32(dxt5, 0);
    ImageData image;
    // The 2 x 2 and 1 x 1 levels take one 16-byte block each. Level 1 gets the red mask, so
    // endpoint 0xFFFF becomes 0xF800.
    makeImage(image, 2, 2, PixelFormat::Dxt5, dxt5 + dxt5, true);
    ASSERT_TRUE(image.tintMipLevels());
    const Bytes out = levelBytes(image, 1);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), Bytes(dxt5.begin(), dxt5.begin() + 8));
    EXPECT_EQ(get16(out, 8), 0xF800u);
}

TEST(ExpandRgb565, FieldsToBytes)
{
    Bytes words;
    // The 5-bit fields move up by 3 and the 6-bit field by 2, with the low bits left at zero: 31
    // becomes 248 and 63 becomes 252. 0x0821 has a 1 in each field and gives 8, 4, 8.
    for (unsigned w : {0xFFFFu, 0xF800u, 0x07E0u, 0x001Fu, 0x0821u})
        put16(words, w);
    ImageData image;
    makeImage(image, 5, 1, PixelFormat::Rgb565, words);
    ASSERT_TRUE(image.expandRgb565());
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(allBytes(image), (Bytes{248, 252, 248, 248, 0, 0, 0, 252, 0, 0, 0, 248, 8, 4, 8}));
    ImageData rgb;
    makeImage(rgb, 1, 1, PixelFormat::Rgb8, {1, 2, 3});
    // An image that is Rgb8 already counts as a success and keeps its bytes.
    EXPECT_TRUE(rgb.expandRgb565());
    EXPECT_EQ(allBytes(rgb), (Bytes{1, 2, 3}));
}

TEST(EdgeFilter, LaplacianClampedOrWrapped)
{
    // 3 x 3 with a bright centre: centre 4 * (4 * 50) capped at 255, neighbours 0.
    Bytes peak(9, 0);
    peak[4] = 50;
    ImageData image;
    // The extra byte is the 1 x 1 level of the chain. The filter leaves level 0 alone in the
    // image.
    makeImage(image, 3, 3, PixelFormat::Gray8, peak + Bytes(1), true);
    ASSERT_TRUE(image.edgeFilter(true));
    EXPECT_EQ(image.getMipLevelCount(), 1);
    EXPECT_EQ(allBytes(image), (Bytes{0, 0, 0, 0, 255, 0, 0, 0, 0}));

    // 1 x 3 column 10, 0, 0 at the top: clamped, above the top is itself.
    ImageData column;
    makeImage(column, 1, 3, PixelFormat::Gray8, {10, 0, 0});
    // At a width of 1 the left and right neighbours are the pixel itself in both modes, so the
    // modes differ only in what lies above the top and below the bottom.
    ASSERT_TRUE(column.edgeFilter(true));
    EXPECT_EQ(allBytes(column), (Bytes{40, 0, 0}));  // 4*10 - 10 - 0 - 10 - 10 = 10, times 4
    makeImage(column, 1, 3, PixelFormat::Gray8, {10, 0, 0});
    ASSERT_TRUE(column.edgeFilter(false));
    EXPECT_EQ(allBytes(column), (Bytes{80, 0, 0}));  // wrapped: 40 - 0 - 0 - 10 - 10 = 20

    // Floats take the same rule and the same cap of 255, not one of 1.
    const float heights[9] = {0, 0, 0, 0.5f, 0, 0, 0, 0, 100};
    Bytes fb(sizeof heights);
    std::memcpy(fb.data(), heights, sizeof heights);
    ImageData floats;
    makeImage(floats, 3, 3, PixelFormat::Gray32F, fb);
    ASSERT_TRUE(floats.edgeFilter(true));
    float out[9];
    std::memcpy(out, floats.getPixels(), sizeof out);
    EXPECT_EQ(out[3], 6.0f);    // 4 * (2 - 0.5): the clamped left neighbour is itself
    EXPECT_EQ(out[4], 0.0f);    // 0 - 0.5 on the left: negative
    EXPECT_EQ(out[8], 255.0f);  // 4 * (400 - 100 - 100) capped

    ImageData dxt;
    makeImage(dxt, 4, 4, PixelFormat::Dxt1, Bytes(8));
    EXPECT_FALSE(dxt.edgeFilter(true));
}

}  // namespace
