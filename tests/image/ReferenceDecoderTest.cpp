// Our decoders against independent ones: ImageMagick's files read by stb_image, and DXT
// blocks decoded by libsquish.

#include "ImageTestUtil.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#include <squish.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <random>

namespace {

// The picture stb_image decodes from `file`, with `channels` channels, R, G, B(, A).
Bytes stbPixels(const std::string& file, int channels, int& w, int& h)
{
    int n = 0;
    unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, channels);
    if (!p)
        return {};
    Bytes out(p, p + size_t(w) * h * channels);
    stbi_image_free(p);
    return out;
}

TEST(ReferenceDecoders, ImageMagickFilesDecodeLikeStbImage)
{
    const struct {
        const char* file;       // made by ImageMagick (make_fixtures.sh)
        const char* reference;  // what stb_image decodes: the file itself, or its lossless source
        int channels;
    } cases[] = {
        {"colour_rgb24.tga", "colour_rgb24.tga", 3},
        {"colour_rgb24_rle.tga", "colour_rgb24_rle.tga", 3},
        {"colour_rgba32.tga", "colour_rgba32.tga", 4},
        {"colour_rgba32_rle.tga", "colour_rgba32_rle.tga", 4},
        {"colour_rgba32.tga", "colour.png", 4},
        {"colour_rgb24_rle.tga", "colour.png", 3},
        {"colour_rgb24.bmp", "colour_rgb24.bmp", 3},
        {"colour_rgb24.bmp", "colour.png", 3},
        {"palette_8.tga", "palette.png", 3},
        {"palette_8.tga", "palette_8.tga", 3},
        {"palette_8.bmp", "palette_8.bmp", 3},
        // stb_image reads no PCX: compare with the lossless source picture instead.
        {"colour_rgb24.pcx", "colour.png", 3},
        {"palette_8.pcx", "palette.png", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        int w = 0, h = 0;
        const Bytes expected = stbPixels(fixture(c.reference), c.channels, w, h);
        ASSERT_FALSE(expected.empty()) << stbi_failure_reason();
        for (bool rgbOrder : {true, false}) {
            ImageData image;
            ASSERT_TRUE(image.load(fixture(c.file).c_str(), rgbOrder, Single));
            ASSERT_EQ(image.getWidth(), w);
            ASSERT_EQ(image.getHeight(), h);
            ASSERT_EQ(formatChannelCount(image.getFormat()), c.channels);
            Bytes ours = allBytes(image);
            if (!rgbOrder)
                swapRedBlue(ours.data(), w * h, c.channels);
            EXPECT_EQ(ours, expected);
        }
    }
}

// libsquish expands 5- and 6-bit endpoints by replicating their high bits and rounds the
// interpolated colours down; we leave the low bits zero and round to nearest, as the
// graphics hardware does. Colours may therefore differ by up to 7 (red, blue) and 3
// (green); alpha has to agree exactly (DXT3: libsquish replicates the 4 bits as well).
void expectLikeSquish(PixelFormat f, int squishFlag, unsigned seed)
{
    std::mt19937 random(seed);
    const size_t blockBytes = size_t(formatBytesPerBlock(f));
    int threeColourBlocks = 0;
    for (int n = 0; n < 4000; ++n) {
        Bytes block(blockBytes);
        for (auto& b : block)
            b = uint8_t(random());
        const uint8_t* colour = block.data() + blockBytes - 8;
        if (get16(Bytes(colour, colour + 2), 0) <= get16(Bytes(colour + 2, colour + 4), 0))
            ++threeColourBlocks;
        Bytes ours(64);
        decodeBlockLevel(ours.data(), block.data(), 4, 4, 4, f);
        uint8_t theirs[64];
        squish::Decompress(theirs, block.data(), squishFlag);
        for (int i = 0; i < 64; ++i) {
            const int channel = i % 4;
            if (channel == 3) {
                const int expected = f == PixelFormat::Dxt3 ? (theirs[i] & 0xF0) : theirs[i];
                ASSERT_EQ(ours[i], expected) << "block " << n << " texel " << i / 4;
            } else {
                const int tolerance = channel == 1 ? 3 : 7;
                ASSERT_LE(std::abs(int(ours[i]) - int(theirs[i])), tolerance)
                    << "block " << n << " texel " << i / 4 << " channel " << channel;
            }
        }
    }
    EXPECT_GT(threeColourBlocks, 1000);  // blocks with c0 <= c1 were among them
}

TEST(ReferenceDecoders, Dxt1BlocksDecodeLikeLibsquish) { expectLikeSquish(PixelFormat::Dxt1, squish::kDxt1, 1); }
TEST(ReferenceDecoders, Dxt3BlocksDecodeLikeLibsquish) { expectLikeSquish(PixelFormat::Dxt3, squish::kDxt3, 2); }
TEST(ReferenceDecoders, Dxt5BlocksDecodeLikeLibsquish) { expectLikeSquish(PixelFormat::Dxt5, squish::kDxt5, 3); }

}  // namespace
