/*
 * Checks the pixel-format functions and ImageData: sizes per format, the layout of mip levels, who
 * owns the pixel block, and the box filter behind buildMipChain. Images are set up through
 * makeImage or attachPixels, and their bytes are compared with values worked out by hand or by a
 * plain filter in the test. Levels lie one after another in a single block, largest first, so each
 * level's offset is the sum of the sizes before it. Tests of pure size arithmetic attach null
 * pixels, since width, height and format are enough for them.
 */
#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>

namespace {

// The format is a plain int so that the table can also hold numbers such as -1, which name no
// pixel format.
struct FormatRow {
    int f;
    bool compressed, unpacked, isFloat, packed;
    int channels, bytesPerPixel, bytesPerBlock, bytesPerChannel;
};

TEST(PixelFormat, PredicatesAndNumbersPerValue)
{
    // Compressed formats report 0 bytes per pixel, so sizes must come from their blocks. Channels
    // times bytes per channel gives the pixel size for formats 1 to 6 but not for 7, which packs 3
    // channels into 2 bytes. The value 11, one above Dxt5, still counts as compressed but has no
    // channels, and -1 answers like 0.
    const FormatRow rows[] = {
        {0, false, true, false, false, 0, 0, 16, 1},  {1, false, true, false, false, 1, 1, 16, 1},
        {2, false, true, false, false, 3, 3, 16, 1},  {3, false, true, false, false, 4, 4, 16, 1},
        {4, false, true, true, false, 1, 4, 16, 4},   {5, false, true, true, false, 3, 12, 16, 4},
        {6, false, true, true, false, 4, 16, 16, 4},  {7, false, false, false, true, 3, 2, 16, 4},
        {8, true, false, false, false, 3, 0, 8, 4},   {9, true, false, false, false, 4, 0, 16, 4},
        {10, true, false, false, false, 4, 0, 16, 4}, {11, true, false, false, false, 0, 0, 16, 4},
        {-1, false, true, false, false, 0, 0, 16, 1},
    };
    for (const FormatRow& r : rows) {
        SCOPED_TRACE(r.f);
        EXPECT_EQ(isCompressedFormat(r.f), r.compressed);
        EXPECT_EQ(isUnpackedFormat(r.f), r.unpacked);
        EXPECT_EQ(isFloatFormat(r.f), r.isFloat);
        EXPECT_EQ(isPackedFormat(r.f), r.packed);
        EXPECT_EQ(formatChannelCount(r.f), r.channels);
        EXPECT_EQ(formatBytesPerPixel(r.f), r.bytesPerPixel);
        EXPECT_EQ(formatBytesPerBlock(r.f), r.bytesPerBlock);
        EXPECT_EQ(formatBytesPerChannel(r.f), r.bytesPerChannel);
    }
    EXPECT_EQ(static_cast<int>(PixelFormat::Dxt5), 10);
    EXPECT_EQ(formatChannelCount(PixelFormat::Rgb565), 3);
}

TEST(FreeFunctions, NearestPowerOfTwo)
{
    // A value halfway between two powers goes up: 48 gives 64 and 768 gives 1024, while 40 gives
    // 32. The largest int gives 1 << 30, because the nearer power, 1 << 31, does not fit in an
    // int.
    const int cases[][2] = {
        {1, 1},   {2, 2},     {3, 4},      {5, 4},       {6, 8},         {7, 8},         {40, 32},
        {48, 64}, {640, 512}, {768, 1024}, {1024, 1024}, {16384, 16384}, {12288, 16384}, {0x7FFFFFFF, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(nearestPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(FreeFunctions, SwapRedBlueAndClampUnit)
{
    Bytes b = {1, 2, 3, 4, 5, 6, 7, 8};
    swapRedBlue(b.data(), 2, 4);
    EXPECT_EQ(b, (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
    // One pixel of three bytes: bytes 0 and 2 are exchanged back, and everything from byte 3 on
    // must stay as it was.
    swapRedBlue(b.data(), 1, 3);
    EXPECT_EQ(b, (Bytes{1, 2, 3, 4, 7, 6, 5, 8}));
    EXPECT_EQ(clampUnit(-0.5f), 0.0f);
    EXPECT_EQ(clampUnit(0.25f), 0.25f);
    EXPECT_EQ(clampUnit(7.0f), 1.0f);
    EXPECT_EQ(clampUnit(std::numeric_limits<float>::infinity()), 1.0f);
    // Every ordered comparison with NaN is false, so the result hangs on how the clamp's
    // comparisons are arranged. Reordering them could let NaN through or turn it into 1.
    EXPECT_EQ(clampUnit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(ImageData, NewImageIsEmpty)
{
    ImageData image;
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getHeight(), 0);
    EXPECT_EQ(image.getMipLevelCount(), 0);
    EXPECT_EQ(image.getFormat(), PixelFormat::None);
    EXPECT_EQ(image.levelPixels(0), nullptr);
}

TEST(ImageData, LevelArithmeticOf256x64Rgba8)
{
    ImageData image;
    // The nine levels hold 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 2 + 1 = 21847 pixels, which
    // at 4 bytes each make 87388.
    makeImage(image, 256, 64, PixelFormat::Rgba8, Bytes(87388), true);
    EXPECT_EQ(image.fullMipChainLength(), 9);
    EXPECT_EQ(image.getMipLevelCount(), 9);
    // INT_MAX as the count means all levels from the first one on; the sum must stop at the 1 x 1
    // level.
    EXPECT_EQ(image.levelsByteSize(0, INT_MAX), 87388u);
    EXPECT_EQ(image.levelsPixelCount(0, INT_MAX), 87388u / 4);
    // The height reaches 1 at level 6 and stays there while the width goes on halving.
    const int sizes[9][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    size_t offset = 0;
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(image.levelWidth(k), sizes[k][0]);
        EXPECT_EQ(image.levelHeight(k), sizes[k][1]);
        EXPECT_EQ(image.levelPixels(k), image.getPixels() + offset);
        EXPECT_EQ(image.levelsByteSize(k, 1), size_t(sizes[k][0]) * sizes[k][1] * 4);
        offset += size_t(sizes[k][0]) * sizes[k][1] * 4;
    }
    EXPECT_EQ(image.levelPixels(9), nullptr);
    EXPECT_EQ(image.levelsByteSize(6, INT_MAX), (4u + 2 + 1) * 4);
    // The format argument replaces the image's own: the same two levels are measured at one byte
    // per pixel instead of four.
    EXPECT_EQ(image.levelsByteSize(0, 2, PixelFormat::Gray8), 16384u + 4096);
    EXPECT_EQ(image.levelsByteSize(0, 0), 0u);
}

TEST(ImageData, FullChainLengths)
{
    // The longer side decides the length, and halving rounds down: 3 x 1 goes straight to 1 x 1,
    // and 640 passes through 5 and 2 to reach 1 as the tenth level.
    const int cases[][3] = {{256, 256, 9}, {256, 64, 9}, {1, 1, 1}, {1, 2, 2}, {3, 1, 2}, {640, 480, 10}};
    for (const auto& c : cases) {
        ImageData image;
        // The last argument declares that a full chain is stored, so the level count must equal
        // the computed length.
        image.attachPixels(nullptr, c[0], c[1], PixelFormat::Rgb8, false, true);
        EXPECT_EQ(image.fullMipChainLength(), c[2]) << c[0] << "x" << c[1];
        EXPECT_EQ(image.getMipLevelCount(), c[2]);
    }
}

// Sides are rounded up to whole blocks of 4 pixels. A 5 x 3 Dxt1 level takes 2 x 1 blocks, 16
// bytes, and the 2 x 2 and 1 x 1 levels still take one block each. The 8 x 2 Dxt5 chain has 2 + 1
// + 1 + 1 = 5 blocks of 16 bytes.
TEST(ImageData, CompressedLevelsOccupyWholeBlocks)
{
    struct Case {
        int w, h;
        PixelFormat f;
        int levels;
        size_t bytes;
    } cases[] = {
        {4, 4, PixelFormat::Dxt1, 3, 24},        {1, 1, PixelFormat::Dxt1, 1, 8},
        {5, 3, PixelFormat::Dxt1, 1, 16},        {4, 4, PixelFormat::Dxt5, 3, 48},
        {256, 256, PixelFormat::Dxt1, 9, 43704}, {256, 256, PixelFormat::Dxt1, 1, 32768},
        {256, 256, PixelFormat::Dxt3, 9, 87408}, {8, 2, PixelFormat::Dxt5, 4, 16 * 5},
    };
    for (const Case& c : cases) {
        ImageData image;
        // Only one level is declared as stored, yet the size of more can be asked for: the answer
        // is what those levels would take, not what is there.
        image.attachPixels(nullptr, c.w, c.h, c.f, false, false);
        EXPECT_EQ(image.levelsByteSize(0, c.levels), c.bytes) << c.w << "x" << c.h;
    }
}

TEST(ImageData, OwnershipCopyAndReset)
{
    uint8_t foreign[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ImageData image;
    // The first false says that the image does not own the block. It is a stack array, so freeing
    // it would be an error; the copy below must hold bytes of its own.
    image.attachPixels(foreign, 2, 2, PixelFormat::Rgb8, false, false);
    ImageData copy(image);
    EXPECT_NE(copy.getPixels(), image.getPixels());
    EXPECT_EQ(allBytes(copy), Bytes(foreign, foreign + 12));
    EXPECT_EQ(copy.getMipLevelCount(), 1);
    image.releasePixels();  // must not free the foreign block
    EXPECT_EQ(image.getPixels(), nullptr);
    // Releasing drops the pixels but keeps the dimensions, whereas reset() below also clears the
    // size and the format.
    EXPECT_EQ(image.getWidth(), 2);
    copy.reset();
    EXPECT_EQ(copy.getPixels(), nullptr);
    EXPECT_EQ(copy.getWidth(), 0);
    EXPECT_EQ(copy.getFormat(), PixelFormat::None);
    EXPECT_EQ(foreign[0], 1);
}

TEST(MipChain, OneByOneStaysUnchanged)
{
    ImageData image;
    makeImage(image, 1, 1, PixelFormat::Rgba8, {9, 8, 7, 6});
    // The one level is already the whole chain, so this succeeds with nothing to add.
    EXPECT_TRUE(image.buildMipChain());
    EXPECT_EQ(image.getMipLevelCount(), 1);
    EXPECT_EQ(allBytes(image), (Bytes{9, 8, 7, 6}));
}

TEST(MipChain, BoxFilterRoundingPerStorageKind)
{
    // 8-bit: (1 + 2 + 2 + 2 + 2) >> 2 = 2.
    ImageData gray;
    makeImage(gray, 2, 2, PixelFormat::Gray8, {1, 2, 2, 2});
    ASSERT_TRUE(gray.buildMipChain());
    EXPECT_EQ(levelBytes(gray, 1), (Bytes{2}));

    // 5-6-5: green fields 1, 2, 2, 2 truncate to 1; red 31,31,31,30 to 30.
    auto word = [](unsigned r, unsigned g, unsigned b) { return (r << 11) | (g << 5) | b; };
    // Each field is averaged by itself and truncated, without the + 2 used for 8-bit channels:
    // with it, green would give 9 >> 2 = 2 instead of 1. Blue 0, 3, 3, 3 sums to 9 and gives 2.
    const unsigned words[4] = {word(31, 1, 0), word(31, 2, 3), word(31, 2, 3), word(30, 2, 3)};
    Bytes b565;
    for (unsigned w : words)
        put16(b565, w);
    ImageData packed;
    makeImage(packed, 2, 2, PixelFormat::Rgb565, b565);
    ASSERT_TRUE(packed.buildMipChain());
    const Bytes level = levelBytes(packed, 1);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(get16(level, 0), word(30, 1, 2));

    // Floats: plain average.
    const float f[4] = {1.0f, 2.0f, 2.0f, 2.5f};
    Bytes bf(16);
    std::memcpy(bf.data(), f, 16);
    ImageData floats;
    makeImage(floats, 2, 2, PixelFormat::Gray32F, bf);
    ASSERT_TRUE(floats.buildMipChain());
    float out;
    std::memcpy(&out, floats.levelPixels(1), 4);
    // 7.5 / 4 and all the inputs are exact in binary, so comparing floats for equality is sound
    // here.
    EXPECT_EQ(out, 1.875f);
}

TEST(MipChain, OneHighSourceCountsEachPixelTwice)
{
    ImageData image;
    // There is no second row, so the first one stands in for it. The sum still has four samples,
    // and the same rounding and shift apply as for taller levels.
    makeImage(image, 2, 1, PixelFormat::Rgb8, {10, 0, 255, 13, 1, 0});
    ASSERT_TRUE(image.buildMipChain());
    EXPECT_EQ(image.getMipLevelCount(), 2);
    EXPECT_EQ(levelBytes(image, 1), (Bytes{12, 1, 128}));  // (20 + 26 + 2) >> 2, (0 + 2 + 2) >> 2, (510 + 2) >> 2
}

TEST(MipChain, FullChainOf4x2RgbaRewritesEveryLevel)
{
    Bytes level0 = pattern(4 * 2 * 4, 7);
    Bytes chain = level0;
    chain.resize(4 * (8 + 2 + 1), 0xEE);  // stale levels that must be replaced
    ImageData image;
    makeImage(image, 4, 2, PixelFormat::Rgba8, chain, true);
    ASSERT_TRUE(image.buildMipChain());
    ASSERT_EQ(image.getMipLevelCount(), 3);
    const Bytes l1 = levelBytes(image, 1), l2 = levelBytes(image, 2);
    for (int x = 0; x < 2; ++x)
        for (int c = 0; c < 4; ++c) {
            // 16 is the length in bytes of one row, 4 pixels of 4 bytes, so the last two terms
            // read the pixels below the first two.
            const int sum = level0[(2 * x) * 4 + c] + level0[(2 * x + 1) * 4 + c] + level0[16 + (2 * x) * 4 + c] +
                            level0[16 + (2 * x + 1) * 4 + c];
            EXPECT_EQ(l1[x * 4 + c], (sum + 2) >> 2);
        }
    // Level 1 is 2 x 1, so each of its pixels counts twice. The last level is made from the
    // already rounded level 1, not from level 0.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(l2[c], (2 * l1[c] + 2 * l1[4 + c] + 2) >> 2);
}

TEST(MipChain, ForeignBlockIsCopiedNotGrown)
{
    // The array has room for level 0 alone while the chain needs 4 + 1 bytes, and a block the
    // image does not own cannot be grown. The new last byte is (0 + 4 + 8 + 12 + 2) >> 2 = 6.
    uint8_t foreign[4] = {0, 4, 8, 12};
    ImageData image;
    image.attachPixels(foreign, 2, 2, PixelFormat::Gray8, false, false);
    ASSERT_TRUE(image.buildMipChain());
    EXPECT_NE(image.getPixels(), foreign);
    EXPECT_EQ(allBytes(image), (Bytes{0, 4, 8, 12, 6}));
}

TEST(MipChain, NonPowerOfTwoSizesAndCopiesStayInsideTheBlock)
{
    // Sizes the loader never produces; the sanitizers check that no byte outside is touched.
    for (int w : {3, 5, 7})
        for (int h : {1, 3, 6}) {
            ImageData image;
            makeImage(image, w, h, PixelFormat::Rgb8, pattern(size_t(w) * h * 3));
            ASSERT_TRUE(image.buildMipChain());
            EXPECT_EQ(image.getMipLevelCount(), image.fullMipChainLength());
            EXPECT_EQ(image.levelWidth(image.getMipLevelCount() - 1), 1);
        }
    ImageData roomy;
    // The image takes ownership of this block, which has 4 spare bytes after its single 16-byte
    // level. A full chain takes 16 + 4 + 1 = 21 bytes.
    roomy.attachPixels(static_cast<uint8_t*>(std::calloc(16 + 4, 1)), 4, 4, PixelFormat::Gray8, true, false);
    // The copy allocates only the one level stored, not the room the original had: the
    // block must grow first.
    ImageData copy(roomy);
    EXPECT_TRUE(copy.buildMipChain());
    EXPECT_EQ(copy.getMipLevelCount(), 3);
}

TEST(MipChain, CompressedImagesAreRefused)
{
    ImageData image;
    makeImage(image, 4, 4, PixelFormat::Dxt1, Bytes(8, 0x5A));
    // A refusal must leave the image as it was: same level count and same bytes.
    EXPECT_FALSE(image.buildMipChain());
    EXPECT_EQ(image.getMipLevelCount(), 1);
    EXPECT_EQ(allBytes(image), Bytes(8, 0x5A));
}

TEST(MipChain, FourBytePixelsMatchAPlainBoxFilterAtEverySize)
{
    // Random bytes reach every carry of the rounding; odd, thin and square sizes reach the
    // 2 x 2 loop for four-byte pixels (eight output pixels a step, four, then one at a time)
    // as well as the one for 1-wide and 1-high levels.
    const int sizes[][2] = {{2, 2},  {8, 8},  {64, 16}, {5, 7},   {7, 5},   {2, 9},  {9, 2},  {1, 6}, {6, 1},
                            {33, 3}, {22, 6}, {70, 5},  {128, 4}, {15, 15}, {17, 2}, {27, 4}, {59, 3}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        ImageData image;
        makeImage(image, w, h, PixelFormat::Rgba8, pattern(size_t(w) * h * 4, unsigned(w * 100 + h)));
        // From here on each expected level is computed from the previous expected one, never from
        // the image, so an error in one level cannot hide in the next comparison.
        Bytes expected = levelBytes(image, 0);
        ASSERT_TRUE(image.buildMipChain());
        int lw = w, lh = h;
        for (int level = 1; level < image.getMipLevelCount(); ++level) {
            // A copy is needed because expected is resized and overwritten while its old content
            // is still being read.
            const Bytes source = expected;
            const int nw = std::max(1, lw / 2), nh = std::max(1, lh / 2);
            expected.assign(size_t(nw) * nh * 4, 0);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // The limit matters for a side of length 1, where the same row or column
                        // is read twice. With an odd side the last one is dropped: width 5 gives 2
                        // output pixels, made from columns 0 to 3.
                        const int x1 = std::min(2 * x + 1, lw - 1), y1 = std::min(2 * y + 1, lh - 1);
                        auto at = [&](int px, int py) { return int(source[(size_t(py) * lw + px) * 4 + c]); };
                        expected[(size_t(y) * nw + x) * 4 + c] =
                            uint8_t((at(2 * x, 2 * y) + at(x1, 2 * y) + at(2 * x, y1) + at(x1, y1) + 2) >> 2);
                    }
            lw = nw;
            lh = nh;
            EXPECT_EQ(levelBytes(image, level), expected) << w << " x " << h << " level " << level;
        }
    }
}

}  // namespace
