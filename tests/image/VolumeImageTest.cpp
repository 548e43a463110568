/*
 * Checks how a volume image sizes its mip levels, averages voxels into smaller levels and reads
 * DDS bytes. The tests either hand over a finished pixel block through attach, or put voxel bytes
 * behind a header from volumeHeader and load the result, so every expected size can be worked out
 * by hand. Levels lie one after another, largest first, which makes a one-byte 4 x 4 x 4 chain 64
 * + 8 + 1 = 73 bytes long.
 */
#include "ImageTestUtil.h"

#include "image/VolumeImage.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

Bytes volumeHeader(int w, int h, int d, uint32_t mipCount, uint32_t bitCount)
{
    Bytes b = ddsHeader(w, h, mipCount, nullptr, bitCount);
    // Byte 24, counted from the start of the file with its magic, is the depth field of a DDS
    // header.
    set32(b, 24, uint32_t(d));
    return b;
}

void attach(VolumeImage& v, int w, int h, int d, int bpp, const Bytes& data, bool fullChain = false)
{
    // The block is not freed here: it passes to v with the pointer.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(data.size()));
    std::memcpy(block, data.data(), data.size());
    v.attachPixels(block, w, h, d, bpp, true, fullChain);
}

TEST(VolumeImage, LevelArithmetic)
{
    VolumeImage cube;
    attach(cube, 4, 4, 4, 1, Bytes(73), true);
    EXPECT_EQ(cube.fullMipChainLength(), 3);
    EXPECT_EQ(cube.getMipLevelCount(), 3);
    EXPECT_EQ(cube.levelsByteSize(0, INT_MAX), 73u);
    // Level 2 starts behind 64 + 8 bytes; a level past the last one gives null.
    EXPECT_EQ(cube.levelPixels(2), cube.getPixels() + 72);
    EXPECT_EQ(cube.levelPixels(3), nullptr);

    VolumeImage flat;
    // The block holds level 0 alone, 48 bytes, yet the size and length queries below cover the
    // full chain. The longest side sets its length (8, 4, 2, 1), while shorter sides stop at 1.
    attach(flat, 8, 2, 1, 3, Bytes(3 * 16));
    EXPECT_EQ(flat.fullMipChainLength(), 4);
    const int sizes[4][3] = {{8, 2, 1}, {4, 1, 1}, {2, 1, 1}, {1, 1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(flat.levelWidth(k), sizes[k][0]);
        EXPECT_EQ(flat.levelHeight(k), sizes[k][1]);
        EXPECT_EQ(flat.levelDepth(k), sizes[k][2]);
    }
    EXPECT_EQ(flat.levelsByteSize(0, INT_MAX), 3u * (16 + 4 + 2 + 1));
    EXPECT_EQ(flat.levelsByteSize(1, 2), 3u * (4 + 2));
}

TEST(VolumeImage, MipChainRoundsTheEightVoxelAverage)
{
    VolumeImage v;
    // The voxels sum to 4, so without the rounding term the result would be 4 >> 3 = 0.
    attach(v, 2, 2, 2, 1, {0, 0, 0, 0, 0, 0, 0, 4});
    ASSERT_TRUE(v.buildMipChain());
    EXPECT_EQ(v.getMipLevelCount(), 2);
    EXPECT_EQ(v.levelPixels(1)[0], 1);  // (4 + 4) >> 3

    // 4 x 2 x 1, two channels: only x and y shrink, each voxel counted twice in z.
    VolumeImage wide;
    attach(wide, 4, 2, 1, 2, {10, 1, 20, 1, 30, 1, 40, 1, 50, 1, 60, 1, 70, 1, 80, 1});
    ASSERT_TRUE(wide.buildMipChain());
    EXPECT_EQ(wide.getMipLevelCount(), 3);
    const uint8_t* l1 = wide.levelPixels(1);
    // First channel: 2 * (10 + 20 + 50 + 60) = 280, and (280 + 4) >> 3 = 35; the right half gives
    // (440 + 4) >> 3 = 55.
    EXPECT_EQ(Bytes(l1, l1 + 4), (Bytes{35, 1, 55, 1}));
    const uint8_t* l2 = wide.levelPixels(2);
    EXPECT_EQ(Bytes(l2, l2 + 2), (Bytes{45, 1}));

    VolumeImage copy(wide);
    EXPECT_EQ(Bytes(copy.getPixels(), copy.getPixels() + 22), Bytes(wide.getPixels(), wide.getPixels() + 22));
    copy.reset();
    EXPECT_EQ(copy.getPixels(), nullptr);
    EXPECT_EQ(copy.getBytesPerPixel(), 0);
}

TEST(VolumeImage, LoadReadsRawVoxels)
{
    const Bytes voxels = pattern(4 * 4 * 2 * 4);
    const Bytes file = volumeHeader(4, 4, 2, 0, 32) + voxels;
    ASSERT_TRUE(writeFile("volume.dds", file));
    VolumeImage v;
    ASSERT_TRUE(v.load("volume.dds"));
    std::remove("volume.dds");
    EXPECT_EQ(v.getWidth(), 4);
    EXPECT_EQ(v.getDepth(), 2);
    EXPECT_EQ(v.getBytesPerPixel(), 4);
    EXPECT_EQ(v.getMipLevelCount(), 1);  // a mip count of 0 is one level
    EXPECT_EQ(Bytes(v.getPixels(), v.getPixels() + voxels.size()), voxels);
    EXPECT_FALSE(v.load("missing_volume.dds"));

    // A stored chain of 3 levels, and a count beyond the full chain taken as the full chain.
    const Bytes chain = volumeHeader(4, 4, 4, 3, 8) + pattern(73);
    ASSERT_TRUE(v.loadFromMemory(chain.data(), chain.size()));
    EXPECT_EQ(v.getMipLevelCount(), 3);
    const Bytes tooMany = volumeHeader(4, 4, 4, 40, 8) + pattern(73);
    ASSERT_TRUE(v.loadFromMemory(tooMany.data(), tooMany.size()));
    EXPECT_EQ(v.getMipLevelCount(), 3);
    // A partial chain is completed without running past the block.
    const Bytes partial = volumeHeader(8, 8, 8, 2, 8) + pattern(512 + 64);
    ASSERT_TRUE(v.loadFromMemory(partial.data(), partial.size()));
    EXPECT_EQ(v.getMipLevelCount(), 2);
    // Two further levels, 8 and 1 bytes, have to be added to the 576 that were loaded.
    ASSERT_TRUE(v.buildMipChain());
    EXPECT_EQ(v.getMipLevelCount(), 4);
}

TEST(VolumeImage, TruncatedAndLyingFilesFailCleanly)
{
    const Bytes good = volumeHeader(2, 2, 2, 0, 24) + pattern(24);
    // Every proper prefix is tried, from no bytes at all to one voxel byte short.
    for (size_t n = 0; n < good.size(); ++n) {
        VolumeImage v;
        ASSERT_FALSE(v.loadFromMemory(good.data(), n)) << n;
        ASSERT_EQ(v.getPixels(), nullptr);
    }
    // Besides zero and negative sides and a bit count that is no whole number of bytes, these hold
    // sizes that wrap: 65536 cubed times 4 is 2^50, which is 0 in 32 bits, and 0xFFFFFFF8 is a
    // multiple of 8 but reads as -8 when signed.
    const Bytes lies[] = {
        volumeHeader(0, 2, 2, 0, 24) + pattern(24),
        volumeHeader(2, 2, 0, 0, 24) + pattern(24),
        volumeHeader(2, -2, 2, 0, 24) + pattern(24),
        volumeHeader(2, 2, 2, 0, 7) + pattern(24),
        volumeHeader(65536, 65536, 65536, 1, 32) + pattern(24),
        volumeHeader(16384, 16384, 16384, 1, 32) + pattern(24),
        volumeHeader(2, 2, 2, 0, 0xFFFFFFF8) + pattern(24),
    };
    for (const Bytes& file : lies) {
        VolumeImage v;
        EXPECT_FALSE(v.loadFromMemory(file.data(), file.size()));
        EXPECT_EQ(v.getPixels(), nullptr);
        EXPECT_EQ(v.getWidth(), 0);
    }
}

}  // namespace
