/*
 * Checks that DDS, TGA, BMP and PCX files become the expected ImageData and that damaged or
 * unsupported ones are refused. A typical test joins a header helper, an optional palette and
 * pixel bytes into a file, passes it to load through the disk or to loadFromMemory with a name
 * whose extension picks the reader, and compares pixels. rgbOrder selects R, G, B or B, G, R
 * output. The mode selects the levels: Single keeps level 0, Allocate makes room for a chain and
 * Generate asks for a finished one. A refused file must leave the image empty and a reason in
 * failureReason.
 */
#include "ImageTestUtil.h"
#include "text/FailureReason.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

Bytes dxt1File(int mipCount, size_t dataBytes)
{
    // The level count in the header and the number of data bytes are separate arguments, so a test
    // can let them contradict each other.
    return ddsHeader(256, 256, uint32_t(mipCount), "DXT1", 0) + pattern(dataBytes);
}

TEST(Load, ChoosesTheReaderByExtensionIgnoringCase)
{
    const Bytes file = ddsHeader(2, 2, 0, nullptr, 24) + pattern(12);
    ASSERT_TRUE(writeFile("read_case.DDS", file));
    ImageData image;
    EXPECT_TRUE(image.load("read_case.DDS", false, Single));
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8);
    // The same valid bytes are stored under three names, so the name alone decides whether they
    // load.
    ASSERT_TRUE(writeFile("read_case", file));
    ASSERT_TRUE(writeFile("read_case.jpg", file));
    // The image still holds the picture read just before. A failed load has to drop it, which the
    // null pixel pointer shows.
    EXPECT_FALSE(image.load("read_case", false, Single));
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_FALSE(image.load("read_case.jpg", false, Single));
    EXPECT_STREQ(failureReason(), "not a .dds, .tga, .bmp or .pcx file name");
    EXPECT_FALSE(image.load("missing_file.tga", false, Single));
    // rfind with position 0 tests only whether the text begins with the prefix; the rest of the
    // message is left open.
    EXPECT_EQ(std::string(failureReason()).rfind("cannot open file: ", 0), 0u) << failureReason();
    EXPECT_TRUE(image.load("read_case.DDS", false, Single));
    EXPECT_STREQ(failureReason(), "") << "a success leaves no reason";
    EXPECT_FALSE(image.load("read_case.dds.", false, Single));
    std::remove("read_case.DDS");
    std::remove("read_case");
    std::remove("read_case.jpg");
}

TEST(Load, FailureLeavesAnEmptyImageNotThePreviousOne)
{
    ImageData image;
    makeImage(image, 1, 1, PixelFormat::Gray8, {5});
    // 4 x 4 at 24 bits needs 48 bytes after the header and there are none, so the reader fails on
    // an image that already holds a Gray8 pixel.
    const Bytes bad = ddsHeader(4, 4, 0, nullptr, 24);  // no pixel data
    EXPECT_FALSE(image.loadFromMemory(bad.data(), bad.size(), "x.dds", false, Generate));
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getFormat(), PixelFormat::None);
}

TEST(DdsReader, MipCountMeansTheWholeChain)
{
    // A header with 5 levels is taken to hold all 9: 43704 bytes must be there.
    const Bytes file = dxt1File(5, 43704);
    // The levels take 32768, 8192, 2048, 512, 128, 32, 8, 8 and 8 bytes, 43704 in all. The last
    // three are equal because a Dxt1 level takes at least one 8-byte block, even for 2 x 2 or 1 x
    // 1 pixels.
    ASSERT_TRUE(writeFile("read_dxt1.dds", file));
    ImageData image;
    ASSERT_TRUE(image.load("read_dxt1.dds", false, Generate));
    EXPECT_EQ(image.getFormat(), PixelFormat::Dxt1);
    EXPECT_EQ(image.getMipLevelCount(), 9);
    EXPECT_EQ(allBytes(image), Bytes(file.begin() + 128, file.end()));
    // Single keeps only level 0, 64 x 64 blocks of 8 bytes = 32768, found right after the 128-byte
    // header.
    ASSERT_TRUE(image.load("read_dxt1.dds", false, Single));
    EXPECT_EQ(image.getMipLevelCount(), 1);
    EXPECT_EQ(allBytes(image), Bytes(file.begin() + 128, file.begin() + 128 + 32768));
    std::remove("read_dxt1.dds");

    // With only the five levels present the chain the reader relies on is missing.
    const Bytes partial = dxt1File(5, 32768 + 8192 + 2048 + 512 + 128);
    // The five levels add up to 43648 bytes, 56 short of the full chain, so Generate refuses the
    // file. Single needs just the first 32768 bytes and still succeeds.
    EXPECT_FALSE(image.loadFromMemory(partial.data(), partial.size(), "a.dds", false, Generate));
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_TRUE(image.loadFromMemory(partial.data(), partial.size(), "a.dds", false, Single));
}

TEST(DdsReader, FormatsAndChannelOrder)
{
    struct Case {
        const char* fourCC;
        uint32_t bits;
        PixelFormat format;
        size_t bytes;
    } cases[] = {
        {"DXT1", 0, PixelFormat::Dxt1, 8},    {"DXT3", 0, PixelFormat::Dxt3, 16},
        {"DXT5", 0, PixelFormat::Dxt5, 16},   {nullptr, 16, PixelFormat::Rgb565, 32},
        {nullptr, 24, PixelFormat::Rgb8, 48}, {nullptr, 32, PixelFormat::Rgba8, 64},
    };
    for (const Case& c : cases) {
        const Bytes data = pattern(c.bytes, 3);
        const Bytes file = ddsHeader(4, 4, 0, c.fourCC, c.bits) + data;
        for (bool rgbOrder : {false, true}) {
            ImageData image;
            ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.dds", rgbOrder, Single)) << c.bits;
            EXPECT_EQ(image.getFormat(), c.format);
            Bytes expected = data;
            // 24 and 32-bit pixels lie in the file as B, G, R, so rgbOrder swaps the first and
            // third bytes of all 16. Compressed blocks and Rgb565 words do not pass the test on
            // bpp and are expected unchanged in both orders.
            const int bpp = formatBytesPerPixel(c.format);
            if (rgbOrder && (bpp == 3 || bpp == 4))
                swapRedBlue(expected.data(), 16, bpp);
            EXPECT_EQ(allBytes(image), expected) << c.bits << " " << rgbOrder;
        }
    }
}

TEST(DdsReader, Rgb8WithMipsWantedGetsRoomForTheChainAndBuildsIt)
{
    // The header announces no levels and the file carries only level 0, 16 pixels of 3 bytes. The
    // 2 x 2 and 1 x 1 levels have to be computed.
    const Bytes file = ddsHeader(4, 4, 0, nullptr, 24) + pattern(48);
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.dds", false, Generate));
    EXPECT_EQ(image.getMipLevelCount(), 3);
    ASSERT_NE(image.levelPixels(2), nullptr);
}

TEST(TgaReader, ThreeByTwoIsResampledAndGetsAChain)
{
    // The first header arguments are image type, width, height and depth, so this is a 3 x 2
    // picture. As 3 is no power of two, asking for a chain resamples it to 4 x 2, with levels of 4
    // x 2, 2 x 1 and 1 x 1. Single leaves the size alone.
    const Bytes file = tgaHeader(2, 3, 2, 24) + pattern(18);
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", true, Generate));
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getMipLevelCount(), 3);
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", true, Allocate));
    EXPECT_EQ(image.getMipLevelCount(), 1);  // resampled: buildMipChain completes it
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", true, Single));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getMipLevelCount(), 1);
}

TEST(Load, AllocateLeavesRoomForTheChainInPlace)
{
    // Power-of-two pictures keep their size: the TGA, BMP and PCX readers leave the full
    // chain length set and the block already holding it, so building the chain needs no
    // new block (and stays inside this one).
    const Bytes palette(768, 40);
    const struct {
        const char* name;
        Bytes file;
    } files[] = {
        {"x.tga", tgaHeader(2, 4, 2, 24) + pattern(24)},
        {"x.tga", tgaHeader(1, 4, 2, 8, 256, 24) + palette + pattern(8)},
        {"x.bmp", bmpHeader(4, 2, 32, 54) + pattern(32)},
        {"x.pcx", pcxHeader(4, 2, 8, 3) +
                      Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& f : files) {
        ImageData image;
        ASSERT_TRUE(image.loadFromMemory(f.file.data(), f.file.size(), f.name, true, Allocate)) << f.name;
        const int bpp = formatBytesPerPixel(image.getFormat());
        // Level 0 and the block's address are noted before buildMipChain runs. Afterwards the same
        // address shows that no new block was taken, and the same bytes show that the added levels
        // did not overwrite level 0.
        const Bytes level0(image.getPixels(), image.getPixels() + 8 * bpp);
        const uint8_t* block = image.getPixels();
        EXPECT_EQ(image.getMipLevelCount(), 3) << f.name;
        ASSERT_TRUE(image.buildMipChain());
        EXPECT_EQ(image.getPixels(), block) << f.name;
        EXPECT_EQ(levelBytes(image, 0), level0) << f.name;
        // The 1 x 1 level averages the two pixels of the 2 x 1 one, each counted twice.
        const Bytes middle = levelBytes(image, 1), last = levelBytes(image, 2);
        ASSERT_EQ(last.size(), size_t(bpp)) << f.name;
        // Adding 2 before the shift rounds to nearest, with halves going up: 10 and 13 give (20 +
        // 26 + 2) >> 2 = 12. The 2 x 1 level has no second row, so its only row fills both halves
        // of the four-sample average.
        for (int c = 0; c < bpp; ++c)
            EXPECT_EQ(last[c], (2 * middle[c] + 2 * middle[bpp + c] + 2) >> 2) << f.name;
    }
}

TEST(TgaReader, RowsAreAlwaysBottomUp)
{
    // Descriptor bit 5 (top-to-bottom) is not honoured.
    for (int descriptor : {0, 0x20}) {
        // One column of two rows. The first stored pixel, 1, 2, 3, is the bottom one, so the
        // output starts with 4, 5, 6, which reads 6, 5, 4 in R, G, B order.
        const Bytes file = tgaHeader(2, 1, 2, 24, 0, 0, 0, descriptor) + Bytes{1, 2, 3, 4, 5, 6};
        ImageData image;
        ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", true, Single));
        EXPECT_EQ(allBytes(image), (Bytes{6, 5, 4, 3, 2, 1})) << descriptor;
    }
}

TEST(TgaReader, SixteenBitPixels)
{
    Bytes data;
    // Bit 15 is alpha, followed by 5 bits each of red, green and blue. A full field gives 31 << 3
    // = 248, so 0x7FFF becomes 248 three times with alpha 0, 0x7C00 only red, and 0x83E0 green
    // with alpha 255.
    for (unsigned v : {0x8000u, 0x7FFFu, 0x7C00u, 0x83E0u})
        put16(data, v);
    const Bytes file = tgaHeader(2, 4, 1, 16) + data;
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", true, Single));
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgba8);
    EXPECT_EQ(allBytes(image), (Bytes{0, 0, 0, 255, 248, 248, 248, 0, 248, 0, 0, 0, 0, 248, 0, 255}));
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", false, Single));
    EXPECT_EQ(levelBytes(image, 0)[8 + 2], 248);  // red last in B, G, R order
}

TEST(TgaReader, ColourMappedAndTrueColourInBothOrders)
{
    Bytes palette(768);
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = uint8_t(i);            // B
        palette[3 * i + 1] = uint8_t(i / 2);    // G
        palette[3 * i + 2] = uint8_t(255 - i);  // R
    }
    // Index 0 picks R 255 with G and B 0; index 200 picks B 200, G 100 and R 55, three different
    // values that give away a wrong channel order.
    const Bytes mapped = tgaHeader(1, 2, 1, 8, 256, 24) + palette + Bytes{0, 200};
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(mapped.data(), mapped.size(), "x.tga", true, Single));
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(allBytes(image), (Bytes{255, 0, 0, 55, 100, 200}));
    ASSERT_TRUE(image.loadFromMemory(mapped.data(), mapped.size(), "x.tga", false, Single));
    EXPECT_EQ(allBytes(image), (Bytes{0, 0, 255, 200, 100, 55}));

    // Alpha stays last in both orders; only the first and third bytes trade places.
    const Bytes rgba = tgaHeader(2, 1, 1, 32) + Bytes{10, 20, 30, 40};
    ASSERT_TRUE(image.loadFromMemory(rgba.data(), rgba.size(), "x.tga", true, Single));
    EXPECT_EQ(allBytes(image), (Bytes{30, 20, 10, 40}));
    ASSERT_TRUE(image.loadFromMemory(rgba.data(), rgba.size(), "x.tga", false, Single));
    EXPECT_EQ(allBytes(image), (Bytes{10, 20, 30, 40}));
}

TEST(TgaReader, RunLengthPackets)
{
    // 5 x 1, 24-bit: a run of 3 then a raw packet of 2.
    const Bytes file = tgaHeader(10, 5, 1, 24) + Bytes{0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.tga", false, Single));
    EXPECT_EQ(allBytes(image), (Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A run longer than what is left of the image is clipped at its end.
    const Bytes longRun = tgaHeader(10, 2, 1, 8, 256, 24) + Bytes(768, 7) + Bytes{0xFF, 3};
    ASSERT_TRUE(image.loadFromMemory(longRun.data(), longRun.size(), "x.tga", false, Single));
    EXPECT_EQ(allBytes(image), Bytes(6, 7));
}

// One stored pixel of `depth` bits as the reader should give it: R, G, B(, A) with
// rgbOrder, B, G, R(, A) without; `palette` holds B, G, R(, X) entries `entryBytes` apart.
Bytes expectedPixel(const uint8_t* p, int depth, bool rgbOrder, const Bytes& palette, size_t entryBytes)
{
    uint8_t b = 0, g = 0, r = 0, a = 0;
    if (depth >= 24) {
        b = p[0];
        g = p[1];
        r = p[2];
        a = depth == 32 ? p[3] : 0;
    } else if (depth == 8) {
        // Entries lie 3 bytes apart in the TGA maps here and 4 in the BMP palettes, whose fourth
        // byte is not used.
        const uint8_t* e = &palette[p[0] * entryBytes];
        b = e[0];
        g = e[1];
        r = e[2];
    } else if (depth == 16) {
        const unsigned v = unsigned(p[0] | p[1] << 8);
        r = uint8_t(((v >> 10) & 31) << 3);
        g = uint8_t(((v >> 5) & 31) << 3);
        b = uint8_t((v & 31) << 3);
        a = v & 0x8000 ? 255 : 0;
    }
    Bytes out = {rgbOrder ? r : b, g, rgbOrder ? b : r};
    // Only the two depths that store alpha yield a fourth byte; 8 and 24-bit pixels end up with
    // three.
    if (depth == 16 || depth == 32)
        out.push_back(a);
    return out;
}

// Widths around the steps of the wide copies (16 pixels, 4 for four-byte pixels) and the
// tails after them.
const int rowWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 47, 48, 49, 61, 100};

TEST(TgaReader, EveryDepthRawAndRunLengthCodedAtEveryWidthInBothOrders)
{
    // The same pixels raw and as packets of changing lengths that run on from one row into
    // the next, runs and raw packets taking turns; each pixel checked against the file.
    Bytes palette = pattern(768, 99);
    // Packet lengths taken in turn, up to 128, the most a 7-bit count less one can express. Even k
    // makes a run and odd k a raw packet, and there are eight lengths, so 1, 16, 3 and 17 are
    // always runs while 2, 128, 40 and 5 are always raw.
    const size_t lengths[] = {1, 2, 16, 128, 3, 40, 17, 5};
    for (int depth : {8, 16, 24, 32}) {
        const size_t bpp = size_t(depth) / 8;
        for (int w : rowWidths) {
            const int h = 3;
            const size_t count = size_t(w) * h;
            const Bytes source = pattern(count * bpp, unsigned(w + depth));
            Bytes stored, coded;
            for (size_t i = 0, k = 0; i < count; ++k) {
                // Cutting n to what remains makes the last packet end exactly with the image. The
                // coded file then has no byte to spare, which the one-byte-short check below
                // relies on.
                const size_t n = std::min(lengths[k % 8], count - i);
                // p is pixel i of source. A run repeats only this pixel and skips the n - 1 after
                // it, so the picture that both files hold is stored, not source.
                const uint8_t* p = &source[i * bpp];
                if (k % 2 == 0) {
                    // The length less one with bit 7 set: a run of 16 gives 0x8F. The raw packet
                    // below leaves the bit clear, so 128 pixels give 0x7F.
                    coded.push_back(uint8_t(0x80 | (n - 1)));
                    coded.insert(coded.end(), p, p + bpp);
                    for (size_t j = 0; j < n; ++j)
                        stored.insert(stored.end(), p, p + bpp);
                } else {
                    coded.push_back(uint8_t(n - 1));
                    coded.insert(coded.end(), p, p + n * bpp);
                    stored.insert(stored.end(), p, p + n * bpp);
                }
                i += n;
            }
            // 8-bit pixels go with image types 1 and 9 and a map of 256 entries of 24 bits; the
            // other depths use types 2 and 10 with no map.
            const bool mapped = depth == 8;
            const Bytes map = mapped ? palette : Bytes();
            const Bytes raw =
                tgaHeader(mapped ? 1 : 2, w, h, depth, mapped ? 256 : 0, mapped ? 24 : 0) + map + stored;
            const Bytes rle =
                tgaHeader(mapped ? 9 : 10, w, h, depth, mapped ? 256 : 0, mapped ? 24 : 0) + map + coded;
            for (bool rgbOrder : {true, false}) {
                Bytes expected;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // The file starts with the bottom row, so output row y is stored row h - 1
                        // - y.
                        const Bytes e =
                            expectedPixel(&stored[(size_t(h - 1 - y) * w + x) * bpp], depth, rgbOrder, palette, 3);
                        expected.insert(expected.end(), e.begin(), e.end());
                    }
                for (const Bytes* file : {&raw, &rle}) {
                    ImageData image;
                    ASSERT_TRUE(image.loadFromMemory(file->data(), file->size(), "x.tga", rgbOrder, Single));
                    EXPECT_EQ(allBytes(image), expected) << depth << " bits, " << w << " wide, rgbOrder "
                                                         << rgbOrder << (file == &rle ? ", run-length coded" : "");
                }
            }
            // One byte short is refused, whatever the length.
            ImageData image;
            EXPECT_FALSE(image.loadFromMemory(raw.data(), raw.size() - 1, "x.tga", true, Single)) << w;
            EXPECT_FALSE(image.loadFromMemory(rle.data(), rle.size() - 1, "x.tga", true, Single)) << w;
        }
    }
}

TEST(BmpReader, EveryDepthAtEveryWidthBothRowOrdersAndChannelOrders)
{
    Bytes palette = pattern(1024, 98);
    for (int bits : {8, 24, 32}) {
        const size_t bpp = size_t(bits) / 8;
        for (int w : rowWidths) {
            const int h = 3;
            // File rows are rounded up to a multiple of 4 bytes: 3 pixels of 3 bytes take (9 + 3)
            // & ~3 = 12. The padding is filled by pattern as well, so it is not marked by zeros.
            const size_t padded = (w * bpp + 3) & ~size_t(3);
            const Bytes rows = pattern(padded * h, unsigned(w * 3 + bits));
            const Bytes map = bits == 8 ? palette : Bytes();
            for (bool topDown : {false, true}) {
                // A negative height marks rows stored from the top down. Pixel data begins at byte
                // 54, or at 54 + 1024 = 1078 when the 8-bit palette comes first.
                const Bytes file = bmpHeader(w, topDown ? -h : h, bits, uint32_t(54 + map.size())) + map + rows;
                for (bool rgbOrder : {true, false}) {
                    Bytes expected;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const size_t row = topDown ? size_t(y) : size_t(h - 1 - y);
                            const Bytes e =
                                expectedPixel(&rows[row * padded + x * bpp], bits, rgbOrder, palette, 4);
                            expected.insert(expected.end(), e.begin(), e.end());
                        }
                    ImageData image;
                    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.bmp", rgbOrder, Single));
                    EXPECT_EQ(allBytes(image), expected)
                        << bits << " bits, " << w << " wide, top-down " << topDown << ", rgbOrder " << rgbOrder;
                }
            }
        }
    }
}

TEST(Load, RoomForTheChainBeyondLevelZeroIsZero)
{
    // The readers write level 0 over unset memory; the levels after it start out zero.
    const struct {
        const char* name;
        Bytes file;
    } files[] = {
        {"x.tga", tgaHeader(2, 4, 2, 32) + pattern(32)},
        {"x.tga", tgaHeader(10, 4, 2, 24) + Bytes{0x87, 1, 2, 3}},
        {"x.bmp", bmpHeader(4, 2, 24, 54) + pattern(24)},
        {"x.pcx", pcxHeader(4, 2, 8, 3) +
                      Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& f : files) {
        ImageData image;
        ASSERT_TRUE(image.loadFromMemory(f.file.data(), f.file.size(), f.name, true, Allocate)) << f.name;
        ASSERT_EQ(image.getMipLevelCount(), 3) << f.name;
        for (int level = 1; level < 3; ++level)
            EXPECT_EQ(levelBytes(image, level), Bytes(image.levelsByteSize(level, 1), 0))
                << f.name << " " << level;
    }
}

TEST(BmpReader, RowsArePaddedInTheFileNotInTheImage)
{
    // 3 x 2, 24-bit: 9 bytes per row plus 3 of padding.
    const Bytes bottom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE};
    const Bytes top = {11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};
    const Bytes file = bmpHeader(3, 2, 24, 54) + bottom + top;
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.bmp", false, Single));
    EXPECT_EQ(allBytes(image), (Bytes{11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.bmp", true, Single));
    EXPECT_EQ(levelBytes(image, 0)[0], 13);
    // Top-down rows (negative height).
    const Bytes topDown = bmpHeader(3, -2, 24, 54) + top + bottom;
    ASSERT_TRUE(image.loadFromMemory(topDown.data(), topDown.size(), "x.bmp", false, Single));
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(levelBytes(image, 0)[0], 11);
    // The last row may come without its padding.
    const Bytes shortLast(file.begin(), file.end() - 3);
    EXPECT_TRUE(image.loadFromMemory(shortLast.data(), shortLast.size(), "x.bmp", false, Single));
}

TEST(BmpReader, PaletteAndThirtyTwoBit)
{
    Bytes palette(1024);
    for (int i = 0; i < 256; ++i) {
        palette[4 * i] = uint8_t(i);
        palette[4 * i + 1] = uint8_t(i ^ 0x55);
        palette[4 * i + 2] = uint8_t(255 - i);
    }
    // Two index bytes and two of padding, starting at 54 + 256 * 4 = 1078. Index 1 finds B 1, G 1
    // ^ 0x55 = 0x54 and R 254; the fourth byte of the entry does not reach the image.
    const Bytes file = bmpHeader(2, 1, 8, 1078) + palette + Bytes{1, 254, 0, 0};
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.bmp", true, Single));
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(allBytes(image), (Bytes{254, 0x54, 1, 1, 254 ^ 0x55, 254}));
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.bmp", false, Single));
    EXPECT_EQ(allBytes(image), (Bytes{1, 0x54, 254, 254, 254 ^ 0x55, 1}));

    const Bytes rgba = bmpHeader(1, 1, 32, 54) + Bytes{1, 2, 3, 4};
    ASSERT_TRUE(image.loadFromMemory(rgba.data(), rgba.size(), "x.bmp", true, Single));
    EXPECT_EQ(image.getFormat(), PixelFormat::Rgba8);
    EXPECT_EQ(allBytes(image), (Bytes{3, 2, 1, 4}));
}

TEST(PcxReader, TwentyFourBitPlanesInBothOrders)
{
    // 2 x 1: red plane 10 20, green 30 40, blue a run of two 0xC5.
    const Bytes file = pcxHeader(2, 1, 8, 3) + Bytes{10, 20, 30, 40, 0xC2, 0xC5};
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.pcx", true, Single));
    EXPECT_EQ(allBytes(image), (Bytes{10, 30, 0xC5, 20, 40, 0xC5}));
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.pcx", false, Single));
    EXPECT_EQ(allBytes(image), (Bytes{0xC5, 30, 10, 0xC5, 40, 20}));
}

TEST(PcxReader, EightBitRunsAndTrailingPalette)
{
    Bytes palette(768);
    // The entries are R, G, B here, the reverse of the TGA maps and BMP palettes above.
    for (int i = 0; i < 256; ++i) {
        palette[3 * i] = uint8_t(i);
        palette[3 * i + 1] = 1;
        palette[3 * i + 2] = uint8_t(255 - i);
    }
    // 0xC1 0xC5 is one pixel of 0xC5; 0xC3 0x02 three of 2.
    const Bytes file = pcxHeader(2, 2, 8, 1) + Bytes{0xC1, 0xC5, 0xC3, 0x02, 0x0C} + palette;
    ImageData image;
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.pcx", true, Single));
    EXPECT_EQ(allBytes(image), (Bytes{0xC5, 1, 0x3A, 2, 1, 253, 2, 1, 253, 2, 1, 253}));
    ASSERT_TRUE(image.loadFromMemory(file.data(), file.size(), "x.pcx", false, Single));
    EXPECT_EQ(levelBytes(image, 0)[0], 0x3A);
}

// Every reader fails cleanly, with an empty image, on files cut short before the data it
// relies on is complete.
TEST(Readers, TruncatedFilesFailCleanly)
{
    Bytes pal768(768, 9), pal1024(1024, 9);
    // needed is the header, 128 bytes for DDS and PCX, 18 for TGA or 54 for BMP, plus any palette
    // and the pixel data. The second DDS needs 64 + 16 + 4 + 1 = 85 pixels, because a level count
    // of 1 already stands for the whole chain with Generate. The run-length TGA has a run of 5
    // bytes and a raw packet of 17: 18 + 5 + 17 = 40. The BMPs count the last row without its
    // padding.
    struct Case {
        const char* name;
        Bytes file;
        size_t needed;  // shortest prefix that still reads
    } cases[] = {
        {"a.dds", ddsHeader(4, 4, 0, "DXT5", 0) + pattern(16), 144},
        {"a.dds", ddsHeader(8, 8, 1, nullptr, 32) + pattern(4 * 85), 128 + 4 * 85},
        {"a.tga", tgaHeader(2, 3, 2, 24) + pattern(18), 36},
        {"a.tga", tgaHeader(1, 2, 2, 8, 256, 24) + pal768 + Bytes{1, 2, 3, 4}, 790},
        {"a.tga", tgaHeader(10, 4, 2, 32) + Bytes{0x83, 1, 2, 3, 4,  0x03, 1,  2,  3,  4,  5,
                                                  6,    7, 8, 9, 10, 11,   12, 13, 14, 15, 16},
         40},
        {"a.bmp", bmpHeader(3, 2, 24, 54) + pattern(24), 54 + 12 + 9},
        {"a.bmp", bmpHeader(2, 2, 8, 1078) + pal1024 + pattern(8), 1078 + 4 + 2},
        {"a.pcx", pcxHeader(2, 2, 8, 3) + Bytes{1, 2, 3, 4, 0xC2, 5, 6, 7, 8, 9, 10, 11}, 140},
    };
    for (const Case& c : cases) {
        // Runs through each length from 0 to one byte below needed, so cuts fall inside headers,
        // palettes, packets and pixel rows.
        for (size_t n = 0; n < c.needed; ++n) {
            ImageData image;
            ASSERT_FALSE(image.loadFromMemory(c.file.data(), n, c.name, true, Generate)) << c.name << " " << n;
            // The reason depends on where the cut falls; either wording counts as a report of
            // missing bytes.
            ASSERT_TRUE(std::strstr(failureReason(), "truncated") || std::strstr(failureReason(), "shorter than"))
                << c.name << " " << n << ": " << failureReason();
            ASSERT_EQ(image.getPixels(), nullptr);
            ASSERT_EQ(image.getWidth(), 0);
        }
        ImageData image;
        // Exactly needed bytes must read, which shows that the loop above went right up to the
        // limit.
        EXPECT_TRUE(image.loadFromMemory(c.file.data(), c.needed, c.name, true, Generate)) << c.name;
    }
}

// Headers that lie about the picture, and files outside what the readers support; each
// failure leaves its reason.
TEST(Readers, LyingHeadersFailCleanly)
{
    Bytes pal768(768, 0), pal1024(1024, 0);
    // Filler behind small headers, so that a case is refused for the header field it gets wrong
    // and not for want of pixel bytes.
    const Bytes big(64, 0);
    // Some cases sit on either side of a check. A TGA 65535 wide is over the size limit, while
    // 16384 x 16384 is within it and must fail for having only 5 bytes of data. A height of
    // INT_MIN has no positive counterpart in an int, so it cannot simply be negated like other
    // top-down heights. In the PCX rows 0xC0 is a count of zero, and 0xC3 asks for three pixels
    // where a plane has two per row.
    struct Case {
        const char* what;
        // Compared with failureReason as a whole, so a message reworded in a reader has to be
        // reworded here too.
        const char* reason;
        const char* name;
        Bytes file;
    } cases[] = {
        {"dds magic", "not a DDS file", "a.dds",
         [] {
             // 1 x 1 at 24 bits needs 3 bytes, so the file is complete and only its first letter
             // is wrong.
             Bytes b = ddsHeader(1, 1, 0, nullptr, 24) + Bytes(3);
             b[0] = 'X';
             return b;
         }()},
        {"dds width 0", "image size out of range", "a.dds", ddsHeader(0, 4, 0, nullptr, 24) + big},
        {"dds negative height", "image size out of range", "a.dds", ddsHeader(4, -4, 0, nullptr, 24) + big},
        {"dds huge", "image size out of range", "a.dds", ddsHeader(1 << 30, 1 << 30, 1, "DXT1", 0) + big},
        {"dds bit count", "unsupported DDS pixel format", "a.dds", ddsHeader(2, 2, 0, nullptr, 8) + big},
        {"dds other fourCC", "unsupported DDS pixel format", "a.dds", ddsHeader(2, 2, 0, "ATI2", 0) + big},
        {"tga width 0", "image size out of range", "a.tga", tgaHeader(2, 0, 2, 24) + big},
        {"tga height 0", "image size out of range", "a.tga", tgaHeader(2, 2, 0, 24) + big},
        {"tga depth 15", "unsupported TGA pixel depth", "a.tga", tgaHeader(2, 2, 2, 15) + big},
        {"tga depth 1", "unsupported TGA pixel depth", "a.tga", tgaHeader(2, 2, 2, 1) + big},
        {"tga 8-bit without map", "8-bit TGA without a colour map", "a.tga", tgaHeader(3, 2, 2, 8) + big},
        {"tga 8-bit id but no map", "8-bit TGA without a colour map", "a.tga",
         tgaHeader(1, 2, 2, 8, 0, 0, 4) + pal768 + big},
        {"tga map missing", "truncated colour map", "a.tga", tgaHeader(1, 2, 2, 8, 256, 24) + Bytes(100)},
        {"tga id field, file ends in the map", "truncated colour map", "a.tga",
         tgaHeader(2, 1, 1, 24, 0, 0, 2) + Bytes{1, 2, 3, 4, 5}},
        {"tga too wide", "image size out of range", "a.tga",
         tgaHeader(10, 65535, 2, 32) + Bytes{0xFF, 1, 2, 3, 4}},
        {"tga huge rle", "truncated pixel data", "a.tga",
         tgaHeader(10, 16384, 16384, 32) + Bytes{0xFF, 1, 2, 3, 4}},
        {"tga rle runs out", "truncated pixel data", "a.tga", tgaHeader(10, 2, 2, 24) + Bytes{0x81, 1, 2, 3}},
        {"tga rle raw runs out", "truncated pixel data", "a.tga",
         tgaHeader(10, 4, 1, 24) + Bytes{0x03, 1, 2, 3, 4, 5, 6}},
        {"bmp signature", "not a BMP file", "a.bmp",
         [] {
             Bytes b = bmpHeader(1, 1, 24, 54) + Bytes(4);
             b[1] = 'A';
             return b;
         }()},
        {"bmp 16-bit", "unsupported BMP bit count", "a.bmp", bmpHeader(1, 1, 16, 54) + big},
        {"bmp 4-bit", "unsupported BMP bit count", "a.bmp", bmpHeader(1, 1, 4, 54 + 64) + big},
        {"bmp compressed 8-bit", "compressed BMP", "a.bmp", bmpHeader(1, 1, 8, 1078, 1) + pal1024 + big},
        {"bmp width 0", "image size out of range", "a.bmp", bmpHeader(0, 1, 24, 54) + big},
        {"bmp width negative", "image size out of range", "a.bmp", bmpHeader(-4, 1, 24, 54) + big},
        {"bmp height 0", "image size out of range", "a.bmp", bmpHeader(1, 0, 24, 54) + big},
        {"bmp height INT_MIN", "image size out of range", "a.bmp", bmpHeader(1, INT_MIN, 24, 54) + big},
        {"bmp huge", "image size out of range", "a.bmp", bmpHeader(1 << 20, 1 << 20, 32, 54) + big},
        {"bmp offset after a V5 header", "BMP pixel data not right after the header", "a.bmp",
         bmpHeader(1, 1, 24, 138) + big + big + big},
        {"bmp offset with short palette", "BMP pixel data not right after the header", "a.bmp",
         bmpHeader(1, 1, 8, 54 + 64) + pal1024 + big},
        {"pcx depth 4", "unsupported PCX depth", "a.pcx", pcxHeader(2, 2, 1, 4) + big},
        {"pcx depth 32", "unsupported PCX depth", "a.pcx", pcxHeader(2, 2, 8, 4) + big},
        {"pcx width 65536", "image size out of range", "a.pcx", pcxHeader(65536, 2, 8, 3) + big},
        {"pcx run of 0", "PCX run of length 0", "a.pcx", pcxHeader(2, 1, 8, 3) + Bytes{0xC0, 5, 1, 2, 3, 4, 5, 6}},
        {"pcx 8-bit run of 0", "PCX run of length 0", "a.pcx", pcxHeader(1, 1, 8, 1) + Bytes{0xC0, 5, 7} + pal768},
        {"pcx run across planes", "PCX run crosses the end of a row", "a.pcx",
         pcxHeader(2, 1, 8, 3) + Bytes{0xC3, 5, 1, 2, 3, 4}},
        {"pcx run value missing", "truncated pixel data", "a.pcx",
         pcxHeader(2, 1, 8, 3) + Bytes{1, 2, 3, 4, 5, 0xC1}},
        {"pcx 8-bit without palette", "truncated palette", "a.pcx", pcxHeader(2, 1, 8, 1) + Bytes{1, 2}},
        {"pcx 8-bit runs out", "truncated pixel data", "a.pcx", pcxHeader(4, 1, 8, 1) + Bytes{1, 2} + pal768},
        {"pcx huge", "truncated pixel data", "a.pcx", pcxHeader(16000, 16000, 8, 3) + Bytes{0xFF, 1}},
    };
    for (const Case& c : cases) {
        // Asking for a chain must not change the outcome: the same reason is expected with and
        // without it.
        for (int mode : {Single, Generate}) {
            ImageData image;
            EXPECT_FALSE(image.loadFromMemory(c.file.data(), c.file.size(), c.name, true, mode)) << c.what;
            EXPECT_STREQ(failureReason(), c.reason) << c.what;
            EXPECT_EQ(image.getPixels(), nullptr) << c.what;
            EXPECT_EQ(image.getFormat(), PixelFormat::None) << c.what;
        }
    }
}

TEST(Readers, PathVersionsReadTheSameAsMemory)
{
    // path serves as the name on disk and as the name from which loadFromMemory picks the reader.
    // The BMP holds 16 bytes against 12 in the TGA, as its two rows of 6 bytes are padded to 8.
    const struct {
        const char* path;
        Bytes file;
    } files[] = {
        {"read_path.dds", ddsHeader(2, 2, 0, nullptr, 32) + pattern(16)},
        {"read_path.tga", tgaHeader(2, 2, 2, 24) + pattern(12)},
        {"read_path.bmp", bmpHeader(2, 2, 24, 54) + pattern(16)},
        {"read_path.pcx", pcxHeader(2, 2, 8, 3) + Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(writeFile(f.path, f.file));
        ImageData fromFile, fromMemory;
        ASSERT_TRUE(fromFile.load(f.path, true, Single)) << f.path;
        ASSERT_TRUE(fromMemory.loadFromMemory(f.file.data(), f.file.size(), f.path, true, Single));
        EXPECT_EQ(allBytes(fromFile), allBytes(fromMemory)) << f.path;
        std::remove(f.path);
    }
}

}  // namespace
