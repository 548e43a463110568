/*
 * Checks image saving, from header fields down to single pixel bytes, and what remains on disk
 * when a save is refused or breaks off. Images are built from known bytes and written to memory or
 * to a path, then compared with layouts worked out by hand or loaded back. The layout tests are
 * needed beside the round trips, since a mistake shared by reader and writer would cancel out
 * there. In the memory tests a name such as x.dds only selects the format.
 */
#include "ImageTestUtil.h"
#include "support/WriteFailure.h"
#include "text/FailureReason.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// An ASSERT macro returns without a value, so it cannot be used in a function with a result. A
// failed save is therefore recorded and the calling test goes on with whatever bytes out holds.
Bytes encode(const ImageData& image, const char* name, bool rgbOrder = false)
{
    Bytes out;
    EXPECT_TRUE(image.saveToMemory(name, rgbOrder, out)) << name;
    return out;
}

TEST(Save, ChoosesTheWriterByExtensionIgnoringCase)
{
    ImageData image;
    makeImage(image, 2, 1, PixelFormat::Rgb8, pattern(6));
    std::remove("write_case.Tga");
    ASSERT_TRUE(image.save("write_case.Tga", true));
    Bytes file;
    ASSERT_TRUE(readFile("write_case.Tga", file));
    // The 18-byte header and two pixels of three bytes.
    EXPECT_EQ(file.size(), 18u + 6);
    // Image type 2 is uncompressed true colour, which shows that the TGA writer was the one
    // chosen.
    EXPECT_EQ(file[2], 2);
    std::remove("write_case.Tga");
    // A name without an extension and one with no writer must both be refused before a file is
    // created.
    for (const char* path : {"write_case", "write_case.jpg"}) {
        std::remove(path);
        EXPECT_FALSE(image.save(path, true));
        EXPECT_FALSE(fileExists(path));
    }
}

TEST(Save, UnsupportedFormatsCreateNoFile)
{
    ImageData dxt;
    // DXT1 packs 4x4 pixels into one 8-byte block, so this is a complete image.
    makeImage(dxt, 4, 4, PixelFormat::Dxt1, Bytes(8));
    ImageData floats;
    makeImage(floats, 1, 1, PixelFormat::Rgb32F, Bytes(12));
    ImageData gray;
    makeImage(gray, 1, 1, PixelFormat::Gray8, Bytes(1));
    const struct {
        const ImageData* image;
        const char* path;
    } cases[] = {{&dxt, "write_bad.tga"}, {&dxt, "write_bad.bmp"},    {&dxt, "write_bad.pcx"},
                 {&dxt, "write_bad.dds"}, {&floats, "write_bad.tga"}, {&floats, "write_bad.dds"},
                 {&gray, "write_bad.dds"}};
    for (const auto& c : cases) {
        // A file left by an earlier run would make the check for no file fail.
        std::remove(c.path);
        EXPECT_FALSE(c.image->save(c.path, false)) << c.path;
        EXPECT_FALSE(fileExists(c.path)) << c.path;
    }
    // An image without pixels is refused too, even though the extension has a writer.
    ImageData empty;
    Bytes out;
    EXPECT_FALSE(empty.saveToMemory("x.tga", false, out));
}

TEST(DdsWriter, HeaderAndLevels)
{
    ImageData image;
    // The full chain is 4x4, 2x2 and 1x1: 16 + 4 + 1 = 21 pixels of 4 bytes, or 84 bytes.
    makeImage(image, 4, 4, PixelFormat::Rgba8, pattern(84), true);
    ASSERT_EQ(image.getMipLevelCount(), 3);
    const Bytes file = encode(image, "x.dds");
    ASSERT_EQ(file.size(), 128u + 84);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'D', 'D', 'S', ' '}));
    // Offsets count from the start of the file, magic included. The flags 0x000A1007 combine the
    // basic fields (0x1007) with mip count (0x20000) and linear size (0x80000); the size at 20
    // covers level 0 only, 4 * 4 * 4 = 64. The masks at 92 to 100 put blue in the lowest byte, and
    // the caps at 108 mark a texture with mipmaps.
    const struct {
        size_t at;
        uint32_t value;
    } fields[] = {{4, 124},     {8, 0x000A1007}, {12, 4},           {16, 4},           {20, 64}, {24, 0},
                  {28, 3},      {76, 32},        {80, 0x40},        {84, 0},           {88, 32}, {92, 0x00FF0000},
                  {96, 0xFF00}, {100, 0xFF},     {104, 0xFF000000}, {108, 0x00401008}, {112, 0}, {124, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(get32(file, f.at), f.value) << f.at;
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), allBytes(image));

    ImageData one;
    makeImage(one, 4, 4, PixelFormat::Rgb565, pattern(32));
    // RGB order is requested on purpose: 5-6-5 pixels are packed words described by the masks, so
    // exchanging bytes would corrupt them.
    const Bytes f565 = encode(one, "x.dds", true);
    ASSERT_EQ(f565.size(), 128u + 32);
    // A single level is written as a count of 0, not 1.
    EXPECT_EQ(get32(f565, 28), 0u);
    EXPECT_EQ(get32(f565, 88), 16u);
    EXPECT_EQ(get32(f565, 92), 0xF800u);
    EXPECT_EQ(get32(f565, 96), 0x07E0u);
    EXPECT_EQ(get32(f565, 100), 0x001Fu);
    EXPECT_EQ(get32(f565, 104), 0u);
    EXPECT_EQ(Bytes(f565.begin() + 128, f565.end()), allBytes(one));  // never reordered
}

TEST(DdsWriter, RgbOrderIsExchangedInTheFileOnly)
{
    ImageData image;
    makeImage(image, 1, 1, PixelFormat::Rgb8, {1, 2, 3});
    const Bytes file = encode(image, "x.dds", true);
    // The file holds blue first, so an image in RGB order has bytes 1 and 3 of each pixel
    // exchanged on the way out.
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{3, 2, 1}));
    EXPECT_EQ(get32(file, 88), 24u);
    // The exchange must work on a copy, since the image is const and stays in use after a save.
    EXPECT_EQ(allBytes(image), (Bytes{1, 2, 3}));
}

TEST(TgaWriter, GrayIsColourMappedWithARamp)
{
    ImageData image;
    makeImage(image, 2, 2, PixelFormat::Gray8, {1, 2, 3, 4});
    const Bytes file = encode(image, "x.tga");
    // Header, 256 map entries of 3 bytes, then one index byte per pixel.
    ASSERT_EQ(file.size(), 18u + 768 + 4);
    // Bytes 5 and 6 are the map length, 0x0100 = 256, and byte 7 gives 24 bits per entry. Type 1
    // at byte 2 means colour mapped, and the final 0 puts the origin at the bottom.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 18),
              (Bytes{0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0}));
    // Entry i holds the value i in its channels, so that a grey value serves as its own index.
    // Entry 200 starts at 18 + 600 = 618.
    EXPECT_EQ(file[18 + 3 * 200], 200);
    EXPECT_EQ(file[18 + 3 * 200 + 2], 200);
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{3, 4, 1, 2}));  // bottom row first
}

TEST(TgaWriter, TrueColourRowsBottomUpInFileOrder)
{
    ImageData image;
    makeImage(image, 1, 2, PixelFormat::Rgba8, {1, 2, 3, 4, 5, 6, 7, 8});
    const Bytes file = encode(image, "x.tga", true);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], 0);
    // Two changes show at once: the second row comes first, and red and blue trade places while
    // alpha stays last. The row 5 6 7 8 becomes 7 6 5 8.
    EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{7, 6, 5, 8, 3, 2, 1, 4}));
}

TEST(BmpWriter, RowsArePaddedToFourBytes)
{
    ImageData image;
    makeImage(image, 3, 2, PixelFormat::Rgb8, pattern(18));
    const Bytes file = encode(image, "x.bmp");
    // A row of 3 pixels takes 9 bytes and is padded to 12; two rows and the 54-byte header make 54
    // + 24 = 78.
    ASSERT_EQ(file.size(), 78u);
    // 19778 is 0x4D42, the letters BM read as a little-endian word.
    EXPECT_EQ(get16(file, 0), 19778u);
    // The image size at 34 counts the padding, 2 * 12 = 24. The resolution of 2835 pixels per
    // metre is about 72 per inch.
    const struct {
        size_t at;
        uint32_t value;
    } fields[] = {{2, 78}, {6, 0},   {10, 54},   {14, 40},   {18, 3}, {22, 2},
                  {30, 0}, {34, 24}, {38, 2835}, {42, 2835}, {46, 0}, {50, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(get32(file, f.at), f.value) << f.at;
    EXPECT_EQ(get16(file, 26), 1u);
    EXPECT_EQ(get16(file, 28), 24u);
    const Bytes pixels = allBytes(image);
    // The last row of the image, bytes 9 to 17, is stored first. Its channels are unchanged
    // because the default order already matches the file.
    EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 63), Bytes(pixels.begin() + 9, pixels.end()));
    EXPECT_EQ(Bytes(file.begin() + 63, file.begin() + 66), Bytes(3, 0));

    ImageData gray;
    makeImage(gray, 1, 1, PixelFormat::Gray8, {77});
    const Bytes g = encode(gray, "x.bmp");
    // The palette has 256 entries of 4 bytes, and the single grey pixel is padded to a 4-byte row.
    ASSERT_EQ(g.size(), 54u + 1024 + 4);
    EXPECT_EQ(get32(g, 10), 1078u);
    EXPECT_EQ(get16(g, 28), 8u);
    // Entry 9 repeats its index in all four bytes, the reserved fourth one included.
    EXPECT_EQ(Bytes(g.begin() + 54 + 4 * 9, g.begin() + 54 + 4 * 10), Bytes(4, 9));
    EXPECT_EQ(g[1078], 77);
}

TEST(PcxWriter, RunLengthCoding)
{
    // A run is a byte of 0xC0 plus a count up to 63, then the value. 100 sevens split into 63 and
    // 37, giving FF 07 E5 07. A lone value of 0xC0 or more would be taken for a count, so it is
    // written as a run of one, C1 C5, while 0xBF can stand bare.
    const struct {
        Bytes row;
        Bytes coded;
    } cases[] = {
        {Bytes(100, 7), {0xFF, 0x07, 0xE5, 0x07}},
        {{0xC5, 0x00}, {0xC1, 0xC5, 0x00}},
        {Bytes(64, 0xC0), {0xFF, 0xC0, 0xC1, 0xC0}},
        {{1, 1, 2, 0xBF}, {0xC2, 1, 2, 0xBF}},
    };
    for (const auto& c : cases) {
        ImageData image;
        makeImage(image, int(c.row.size()), 1, PixelFormat::Gray8, c.row);
        const Bytes file = encode(image, "x.pcx");
        // A grey file ends with 769 bytes: the marker 0x0C and 256 palette entries of 3 bytes.
        ASSERT_EQ(file.size(), 128 + c.coded.size() + 769);
        EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 128 + long(c.coded.size())), c.coded);
        EXPECT_EQ(file[128 + c.coded.size()], 0x0C);
    }
}

TEST(PcxWriter, HeaderAndColourPlanes)
{
    ImageData image;
    makeImage(image, 2, 1, PixelFormat::Rgba8, {1, 2, 3, 4, 5, 6, 7, 8});
    const Bytes file = encode(image, "x.pcx", true);
    // Two pixels in three planes give 6 bytes. The values differ from their neighbours and lie
    // below 0xC0, so run coding leaves them as they are.
    ASSERT_EQ(file.size(), 128u + 6);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x0A, 5, 1, 8}));
    // The corner fields hold the last column and row, so 2x1 is stored as 1 and 0.
    EXPECT_EQ(get16(file, 8), 1u);
    EXPECT_EQ(get16(file, 10), 0u);
    EXPECT_EQ(get16(file, 12), 72u);
    EXPECT_EQ(get16(file, 14), 72u);
    EXPECT_EQ(file[16], 15);
    EXPECT_EQ(file[16 + 3 * 15], 0);
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(get16(file, 66), 2u);
    EXPECT_EQ(get16(file, 68), 1u);
    // Each row is split into its red, green and blue bytes in turn; the alpha values 4 and 8 are
    // dropped.
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{1, 5, 2, 6, 3, 7}));
    // Read as BGR, the same image has red in the third byte, so 3 and 7 now form the first plane.
    const Bytes bgr = encode(image, "x.pcx", false);
    EXPECT_EQ(Bytes(bgr.begin() + 128, bgr.end()), (Bytes{3, 7, 2, 6, 1, 5}));
}

// What each writer stores, read back by our reader, is the same picture: every format
// and pixel layout, both channel orders, odd widths (padding) and long runs.
TEST(RoundTrip, EveryWriterReadsBackToTheSamePixels)
{
    const char* names[] = {"x.dds", "x.tga", "x.bmp", "x.pcx"};
    const PixelFormat formats[] = {PixelFormat::Gray8, PixelFormat::Rgb8, PixelFormat::Rgba8, PixelFormat::Rgb565};
    // With 3 bytes per pixel, a width of 3 makes a 9-byte row that BMP must pad, and 1x1 is the
    // smallest image.
    const int sizes[][2] = {{3, 2}, {1, 1}, {130, 5}};
    for (const char* name : names)
        for (PixelFormat f : formats)
            for (const auto& size : sizes)
                for (bool rgbOrder : {false, true}) {
                    // DDS stores 8-bit colour and 5-6-5; the others grey and 8-bit colour.
                    const bool dds = std::string(name) == "x.dds";
                    if (dds ? f == PixelFormat::Gray8 : f == PixelFormat::Rgb565)
                        continue;
                    const int w = size[0], h = size[1];
                    const int bpp = formatBytesPerPixel(f);
                    // The seed changes with width and pixel size, so that different cases do not
                    // share one byte sequence.
                    Bytes data = pattern(size_t(w) * h * bpp, unsigned(w + bpp));
                    for (size_t i = 0; i < data.size() / 2; ++i)  // runs, also of values >= 0xC0
                        data[i] = data[i] < 0x80 ? 0x11 : 0xD0;
                    ImageData image;
                    makeImage(image, w, h, f, data);
                    Bytes file;
                    ASSERT_TRUE(image.saveToMemory(name, rgbOrder, file));
                    ImageData back;
                    // The reader gets the same channel order as the writer, so its exchange must
                    // undo the one made on saving and give back the original bytes.
                    ASSERT_TRUE(back.loadFromMemory(file.data(), file.size(), name, rgbOrder, Single));
                    SCOPED_TRACE(std::string(name) + " format " + std::to_string(int(f)) + " " +
                                 std::to_string(w) + "x" + std::to_string(h) + (rgbOrder ? " rgb" : " bgr"));
                    ASSERT_EQ(back.getWidth(), w);
                    ASSERT_EQ(back.getHeight(), h);
                    // Grey comes back as three equal channels; PCX drops alpha.
                    Bytes expected = data;
                    PixelFormat expectedFormat = f;
                    if (f == PixelFormat::Gray8) {
                        expected.clear();
                        for (uint8_t v : data)
                            expected.insert(expected.end(), 3, v);
                        expectedFormat = PixelFormat::Rgb8;
                    } else if (f == PixelFormat::Rgba8 && std::string(name) == "x.pcx") {
                        expected.clear();
                        for (size_t i = 0; i < data.size(); i += 4)
                            expected.insert(expected.end(), data.begin() + long(i), data.begin() + long(i) + 3);
                        expectedFormat = PixelFormat::Rgb8;
                    }
                    EXPECT_EQ(back.getFormat(), expectedFormat);
                    EXPECT_EQ(allBytes(back), expected);
                }
}

TEST(RoundTrip, DdsKeepsEveryLevel)
{
    ImageData image;
    // The levels are 8x4, 4x2, 2x1 and 1x1. The shorter side stays at 1 once it gets there, which
    // gives 43 pixels and 172 bytes.
    makeImage(image, 8, 4, PixelFormat::Rgba8, pattern(4 * (32 + 8 + 2 + 1)), true);
    Bytes file;
    ASSERT_TRUE(image.saveToMemory("x.dds", true, file));
    ImageData back;
    ASSERT_TRUE(back.loadFromMemory(file.data(), file.size(), "x.dds", true, Allocate));
    EXPECT_EQ(back.getMipLevelCount(), 4);
    EXPECT_EQ(allBytes(back), allBytes(image));
}

// Saving to a path and saving to memory must give identical bytes, so the layout checks made in
// memory hold for files too. The width of 5 gives 15-byte rows, which also brings BMP padding into
// the comparison.
TEST(RoundTrip, PathWritersMatchMemory)
{
    ImageData image;
    makeImage(image, 5, 3, PixelFormat::Rgb8, pattern(45));
    for (const char* path : {"write_path.dds", "write_path.tga", "write_path.bmp", "write_path.pcx"}) {
        ASSERT_TRUE(image.save(path, false)) << path;
        Bytes file, memory;
        ASSERT_TRUE(readFile(path, file));
        ASSERT_TRUE(image.saveToMemory(path, false, memory));
        EXPECT_EQ(file, memory) << path;
        ImageData back;
        ASSERT_TRUE(back.load(path, false, Single));
        EXPECT_EQ(allBytes(back), allBytes(image)) << path;
        std::remove(path);
    }
}

}  // namespace

// A save that cannot finish says so and leaves no file that would read back as a good one.
TEST(SaveFailures, ReadOnlyAndFullPlaces)
{
    ImageData image;
    // 12288 bytes of varied values: run coding finds little to shorten, so the PCX file also stays
    // far above the limit set below.
    makeImage(image, 64, 64, PixelFormat::Rgb8, pattern(64 * 64 * 3));
    for (const char* ext : {".dds", ".tga", ".bmp", ".pcx"}) {
        // Nobody, root included, creates files in /proc.
#if defined(_WIN32)
        const std::string readOnly = std::string("Z:/proc/ld_write_test") + ext;
#else
        const std::string readOnly = std::string("/proc/ld_write_test") + ext;
#endif
        EXPECT_FALSE(image.save(readOnly.c_str(), true)) << ext;
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(std::string(failureReason()).rfind("cannot create file", 0), 0u) << failureReason();
        EXPECT_FALSE(fileExistsAt(readOnly));
#if defined(__linux__)
        // A device that is always full takes the open and refuses the bytes.
        const std::string full = std::string("write_full") + ext;
        // symlink fails if the name is taken, so a link left by an earlier run has to go first.
        std::remove(full.c_str());
        ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
        EXPECT_FALSE(image.save(full.c_str(), true)) << ext;
        EXPECT_EQ(std::string(failureReason()).rfind("cannot write file: ", 0), 0u) << failureReason();
        // The save reached the device through the link. Cleaning up after the failure must not
        // remove the device itself.
        EXPECT_TRUE(fileExistsAt("/dev/full"));
        std::remove(full.c_str());

        // A regular file that stops growing part way is removed.
        const std::string cut = std::string("write_cut") + ext;
        {
            // 1000 bytes leave room for the header but not for the pixels, so the write breaks off
            // after the file exists. The braces end the limit's lifetime before the save is tried
            // again.
            FileSizeLimit limit(1000);
            // Without a working limit the save would succeed and the next check would fail for the
            // wrong reason.
            ASSERT_TRUE(limit.active());
            EXPECT_FALSE(image.save(cut.c_str(), true)) << ext;
        }
        EXPECT_EQ(std::string(failureReason()).rfind("cannot write file: ", 0), 0u) << failureReason();
        EXPECT_FALSE(fileExistsAt(cut)) << ext;
        // The same save with room succeeds and leaves no reason.
        EXPECT_TRUE(image.save(cut.c_str(), true)) << ext;
        EXPECT_STREQ(failureReason(), "");
        std::remove(cut.c_str());
#endif
    }
}
