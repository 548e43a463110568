// kimg as a program: conversions through DDS with mip chains keep level 0 exactly, the
// processing options give what the library gives, info agrees with an independent tool,
// and diff measures differences.
#include "ToolRun.h"
#include "image/ImageData.h"
#include "tools/content/Content.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <memory>

using nlohmann::json;

namespace {

using Bytes = std::vector<uint8_t>;

// A w x h picture of `format` whose bytes follow a pattern with runs and gradients.
void makePicture(ImageData& image, int w, int h, PixelFormat format)
{
    // The width is widened to size_t first, so the whole product is computed in that type. A 64x16
    // Rgb8 picture takes 64 * 16 * 3 = 3072 bytes.
    const size_t bytes = size_t(w) * h * formatBytesPerPixel(format);
    uint8_t* data = static_cast<uint8_t*>(std::malloc(bytes));
    // The first quarter is one constant run of 200s, and the rest changes from byte to byte, so a
    // format that packs runs meets both kinds of data. In the 3072-byte picture the run ends at
    // byte 768, where 768 * 37 = 0x6F00, xored with 768 >> 5 = 0x18, leaves 0x18 = 24 after the
    // cut to a byte.
    for (size_t i = 0; i < bytes; ++i)
        data[i] = i < bytes / 4 ? 200 : uint8_t((i * 37) ^ (i >> 5));
    image.attachPixels(data, w, h, format, true, false);
}

// Copies the bytes of mip level k alone, so that two images can be compared with one EXPECT_EQ. A
// level without pixels gives an empty vector, which differs from a level that has bytes but equals
// another absent one.
Bytes level(const ImageData& image, int k)
{
    const uint8_t* p = image.levelPixels(k);
    return p ? Bytes(p, p + image.levelsByteSize(k, 1)) : Bytes();
}

// Returns a new image that the caller owns; the tests wrap it in a unique_ptr. When loading fails
// the test is marked as failed, but the image is still returned, so callers never get null.
ImageData* loaded(const std::string& path, int mipMode = MipMode::Single)
{
    ImageData* image = new ImageData;
    // This must be EXPECT_TRUE: the ASSERT macros return without a value, which does not compile
    // in a function that returns a pointer.
    EXPECT_TRUE(image->load(path.c_str(), true, mipMode)) << path;
    return image;
}

// Runs info once over a space-separated list of files and parses what it prints. The result is an
// array with one entry per file, in the order given.
json infoJson(const std::string& files)
{
    const ToolRun run = kimg("info --json " + files);
    EXPECT_EQ(run.status, 0) << run.err;
    // The last argument turns exceptions off, so malformed output becomes a discarded value that
    // the callers' size checks catch, instead of a throw.
    return json::parse(run.out, nullptr, false);
}

TEST(KimgConvert, ThroughDdsWithMipsKeepsLevelZeroExactly)
{
    // Each row pairs a pixel format with a container that must give it back unchanged. The
    // extension is also what tells kimg which format to read or write.
    const struct {
        PixelFormat format;
        const char* ext;
    } cases[] = {
        {PixelFormat::Rgb8, "tga"},  {PixelFormat::Rgba8, "tga"}, {PixelFormat::Rgb8, "bmp"},
        {PixelFormat::Rgba8, "bmp"}, {PixelFormat::Rgb8, "pcx"},  {PixelFormat::Rgba8, "dds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pixelFormatName(c.format)) + " " + c.ext);
        ImageData source;
        // Both sides are already powers of two, so --mips has no reason to resize and level 0 can
        // be compared byte for byte with the source.
        makePicture(source, 64, 16, c.format);
        const std::string in = scratch(std::string("source.") + c.ext), dds = scratch("mips.dds"),
                          back = scratch(std::string("back.") + c.ext);
        ASSERT_TRUE(source.save(in.c_str(), true));
        ToolRun run = kimg("convert -q --mips " + in + " " + dds);
        ASSERT_EQ(run.status, 0) << run.err;
        // With -q a conversion that succeeds prints nothing on either stream.
        EXPECT_EQ(run.out + run.err, "");
        run = kimg("convert -q " + dds + " " + back);
        ASSERT_EQ(run.status, 0) << run.err;

        // The DDS file is loaded in Allocate mode to see the levels stored in it, while the file
        // converted back is loaded in the default Single mode, since only its level 0 is compared.
        std::unique_ptr<ImageData> chain(loaded(dds, MipMode::Allocate)), again(loaded(back));
        // Halving 64x16 gives 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1, a side stopping at 1, so there
        // are 7 levels with the base.
        EXPECT_EQ(chain->getMipLevelCount(), 7);
        EXPECT_EQ(level(*chain, 0), level(source, 0));
        EXPECT_EQ(level(*again, 0), level(source, 0));
        // The chain is the library's.
        ImageData built(source);
        // The chain is built on a copy, and levels 1 to 6 must then match what the tool stored.
        // Level 0 was compared above, so the loop starts at 1.
        ASSERT_TRUE(built.buildMipChain());
        for (int k = 1; k < 7; ++k)
            EXPECT_EQ(level(*chain, k), level(built, k)) << "level " << k;
        // diff works on the decoded pictures, so the two files may be compared whatever their
        // containers, and status 0 means that they are equal.
        EXPECT_EQ(kimg("diff " + in + " " + back).status, 0);
        for (const std::string& f : {in, dds, back})
            std::remove(f.c_str());
    }
}

TEST(KimgConvert, MipsRoundSizesToPowersOfTwoAsTheLoaderDoes)
{
    // The picture is 30x20, so neither side is a power of two. Each side goes to the nearest one:
    // 30 up to 32 and 20 down to 16.
    const std::string in = dataPath("image/colour_rgb24.tga"), out = scratch("npot.dds");
    // There is no -q here, because the test needs the message about the resize.
    const ToolRun run = kimg("convert --mips " + in + " " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    // The resize is reported on stderr although the status is 0, so stderr text alone does not
    // mean that a conversion failed.
    EXPECT_NE(run.err.find("resized 30x20 to 32x16 for the mip chain"), std::string::npos) << run.err;
    // The expected chain comes from loading the TGA itself in Generate mode, which resizes and
    // filters inside the library. The other image is read from the chain that kimg stored.
    std::unique_ptr<ImageData> expected(loaded(in, MipMode::Generate)), got(loaded(out, MipMode::Allocate));
    EXPECT_EQ(got->getWidth(), 32);
    EXPECT_EQ(got->getHeight(), 16);
    // A 32x16 base has six levels: 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1. Level 0 is included here
    // because the resize has changed it too.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(level(*got, k), level(*expected, k)) << "level " << k;
    std::remove(out.c_str());
}

// Each processing option against the library operation it stands for.
TEST(KimgConvert, ProcessingOptionsGiveTheLibrarysResults)
{
    // The table below keeps only c_str() pointers into these three strings, so they have to stay
    // alive and unchanged until the loop is done.
    const std::string colour = dataPath("image/colour_rgba32.tga");
    const std::string dxt1 = std::string(LD_FUZZ_CORPUS) + "/dds/seed_dxt1.dds";
    const std::string rgb565 = std::string(LD_FUZZ_CORPUS) + "/dds/rgb565.dds";
    // The two rows with empty options show what the container alone decides: an rgb565 picture is
    // expanded when it goes to TGA, but goes to DDS as it is, hence the lambda that does nothing.
    const struct {
        const char* input;
        const char* options;
        const char* ext;
        // Changes the loaded input in place into the picture that the tool should have written.
        std::function<void(ImageData&)> expected;
    } cases[] = {
        {colour.c_str(), "--format rgb8", "tga", [](ImageData& i) { i.convertTo(PixelFormat::Rgb8); }},
        // A grey file holds a palette of greys, which reads back as colour.
        {colour.c_str(), "--format gray8", "bmp",
         [](ImageData& i) {
             i.convertTo(PixelFormat::Gray8);
             i.convertTo(PixelFormat::Rgb8);
         }},
        {colour.c_str(), "--resize 16x8", "tga",
         [](ImageData& i) { i.resample(16, 8, ResampleFilter::Bilinear); }},
        {colour.c_str(), "--resize 64x33 --filter bicubic", "dds",
         [](ImageData& i) { i.resample(64, 33, ResampleFilter::Bicubic); }},
        {colour.c_str(), "--resize 7x5 --filter nearest", "tga",
         [](ImageData& i) { i.resample(7, 5, ResampleFilter::Nearest); }},
        {colour.c_str(), "--normalmap 1", "tga",
         [](ImageData& i) {
             // The colours have to become grey heights first, since the normals are worked out
             // from the heights.
             i.toGray(true, true);
             i.heightToNormalMap(true);
         }},
        {colour.c_str(), "--normalmap 3 --format rgba8", "dds",
         [](ImageData& i) {
             // The order matters: heights, then normals with the 3 from the option, then the
             // change of format. So --format names the format of the finished normal map, not that
             // of the heights.
             i.toGray(true, true);
             i.heightToNormalMap(true, 3);
             i.convertTo(PixelFormat::Rgba8);
         }},
        {dxt1.c_str(), "--decompress", "tga", [](ImageData& i) { i.decompressBlocks(); }},
        {rgb565.c_str(), "", "tga", [](ImageData& i) { i.expandRgb565(); }},
        {rgb565.c_str(), "", "dds", [](ImageData&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + c.options + " ." + c.ext);
        const std::string out = scratch(std::string("processed.") + c.ext);
        const ToolRun run = kimg(std::string("convert -q ") + c.options + " " + c.input + " " + out);
        ASSERT_EQ(run.status, 0) << run.err;
        // The input is loaded afresh for each row, so the changes one row makes cannot leak into
        // the next.
        std::unique_ptr<ImageData> expected(loaded(c.input)), got(loaded(out));
        c.expected(*expected);
        // Format and size are compared apart from the bytes, because equal bytes do not prove an
        // equal shape: 16x8 and 8x16 pictures hold the same number of them.
        EXPECT_EQ(got->getFormat(), expected->getFormat());
        EXPECT_EQ(got->getWidth(), expected->getWidth());
        EXPECT_EQ(got->getHeight(), expected->getHeight());
        EXPECT_EQ(level(*got, 0), level(*expected, 0));
        std::remove(out.c_str());
    }
}

#ifndef _WIN32
// ImageMagick's identify as the independent reader: "width height alpha".
std::string identify(const std::string& path)
{
    // The single quotes keep a path with spaces in one piece. Error text is thrown away, so when
    // the program is not installed the result is an empty string, which the test below uses to
    // skip itself.
    FILE* pipe = popen(("identify -format '%w %h %A' '" + path + "' 2>/dev/null").c_str(), "r");
    if (!pipe)
        return "";
    char text[256] = {};
    // The format string has no newline at its end, so the text stops right after the alpha word
    // and that word can be compared as it is.
    const size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    pclose(pipe);
    return std::string(text, n);
}

TEST(KimgInfo, AgreesWithImageMagick)
{
    // One call on a known picture finds out whether the tool is there, before any file is written.
    if (identify(dataPath("image/colour_rgb24.tga")).empty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    std::vector<std::string> files;
    for (const char* name :
         {"colour_rgb24.tga", "colour_rgb24_rle.tga", "colour_rgba32.tga", "colour_rgba32_rle.tga",
          "palette_8.tga", "colour_rgb24.bmp", "palette_8.bmp", "colour_rgb24.pcx", "palette_8.pcx"})
        files.push_back(dataPath(std::string("image/") + name));
    // And what kimg writes, read back by identify.
    for (const char* ext : {"dds", "tga", "bmp", "pcx"}) {
        // These four files are added after the fixtures, with the DDS one first among them. The
        // check of the level count at the end of the loop depends on that order.
        const std::string out = scratch(std::string("written.") + ext);
        // Only DDS gets --mips, since kimg refuses that option for other outputs with status 2.
        ASSERT_EQ(kimg(std::string("convert -q ") + (ext == std::string("dds") ? "--mips " : "") +
                       dataPath("image/colour_rgba32.tga") + " " + out)
                      .status,
                  0);
        files.push_back(out);
    }
    std::string list;
    for (const std::string& f : files)
        list += " " + f;
    const json all = infoJson(list);
    // This check has to be fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(all.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const json& d = all[i];
        EXPECT_EQ(d["file"], files[i]);
        const bool alpha = d["format"] == "rgba8";
        const std::string ours =
            std::to_string(d["width"].get<int>()) + " " + std::to_string(d["height"].get<int>());
        // For a text such as "30 20 False" the last space splits it into the size "30 20" and the
        // alpha word "False".
        const std::string theirs = identify(files[i]);
        // identify calls a picture with an alpha channel "True" or "Blend".
        EXPECT_EQ(theirs.substr(0, theirs.rfind(' ')), ours);
        // Both "False" and "Undefined" mean that there is no alpha channel; any other word counts
        // as alpha and must go with our rgba8.
        EXPECT_EQ(theirs.substr(theirs.rfind(' ') + 1) != "False" &&
                      theirs.substr(theirs.rfind(' ') + 1) != "Undefined",
                  alpha);
        EXPECT_EQ(d["fileBytes"].get<size_t>(), readText(files[i]).size());
        // There are 9 fixtures and 4 written files, 13 in all, so i + 4 == 13 picks index 9, the
        // DDS file made with --mips. Its 6 levels follow from a longest side of 32; the others
        // hold one level.
        EXPECT_EQ(d["levels"].get<int>(), i + 4 == files.size() ? 6 : 1);
    }
}
#endif

TEST(KimgInfo, LevelsFormatsAndBytesOfDdsFiles)
{
    const std::string corpus = std::string(LD_FUZZ_CORPUS) + "/dds/";
    const json all = infoJson(corpus + "seed_dxt1.dds " + corpus + "dxt3_chain.dds " + corpus + "rgb565.dds");
    ASSERT_EQ(all.size(), 3u);
    // The reader takes a header's mip count as the announcement of the full chain.
    EXPECT_EQ(all[0]["format"], "dxt1");
    EXPECT_EQ(all[0]["levels"], 4);
    // A dxt1 block covers 4x4 texels in 8 bytes. The 8x8 base takes 4 blocks, and the 4x4, 2x2 and
    // 1x1 levels take one whole block each: 32 + 24 = 56 bytes.
    EXPECT_EQ(all[0]["pixelBytes"], 4 * 8 + 3 * 8);
    EXPECT_EQ(all[1]["format"], "dxt3");
    EXPECT_EQ(all[1]["levels"], 3);
    // dxt3 blocks take 16 bytes, so 48 bytes over three levels is one block per level.
    EXPECT_EQ(all[1]["pixelBytes"], 48);
    EXPECT_EQ(all[2]["format"], "rgb565");
    EXPECT_EQ(all[2]["levels"], 1);
    EXPECT_EQ(all[2]["pixelBytes"], 8);
    const ToolRun text = kimg("info " + corpus + "seed_dxt1.dds");
    // The file size is the 56 bytes of pixels plus the 128 bytes of a DDS signature and header,
    // 184 in all.
    EXPECT_EQ(text.out, corpus + "seed_dxt1.dds: 8x8 dxt1, 4 levels, 56 bytes of pixels, 184 bytes\n");
}

TEST(KimgDiff, MeasuresDifferences)
{
    ImageData base;
    makePicture(base, 8, 4, PixelFormat::Rgb8);
    // The files use different containers on purpose, so an equal result has to come from the
    // texels and not from the file bytes.
    const std::string a = scratch("a.tga"), same = scratch("same.dds"), changed = scratch("changed.bmp"),
                      alpha = scratch("alpha.dds"), small = scratch("small.tga");
    ASSERT_TRUE(base.save(a.c_str(), true));
    ASSERT_TRUE(base.save(same.c_str(), true));
    ImageData other(base);
    // Flipping one bit changes the value by exactly 16 in either direction and cannot wrap. Here
    // byte 16 lies in the constant run and goes from 200 to 216.
    other.getPixels()[5 * 3 + 1] ^= 0x10;                              // texel 5, green, by 16
    other.getPixels()[9 * 3] = uint8_t(other.getPixels()[9 * 3] + 3);  // texel 9, red, by 3 (wrapping or not)
    ASSERT_TRUE(other.save(changed.c_str(), true));
    ImageData opaque(base);
    ASSERT_TRUE(opaque.convertTo(PixelFormat::Rgba8));
    ASSERT_TRUE(opaque.save(alpha.c_str(), true));
    ImageData smaller;
    makePicture(smaller, 4, 4, PixelFormat::Rgb8);
    ASSERT_TRUE(smaller.save(small.c_str(), true));

    ToolRun run = kimg("diff " + a + " " + same);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, a + " " + same + ": equal, 32 texels\n");
    EXPECT_EQ(kimg("diff " + a + " " + alpha).status, 0) << "a missing alpha counts as opaque";

    // Status 3 means that the pictures were read and differ, which keeps it apart from 1 for an
    // unreadable file and 2 for a wrong command line.
    run = kimg("diff --json " + a + " " + changed);
    EXPECT_EQ(run.status, 3);
    const json d = json::parse(run.out, nullptr, false);
    EXPECT_EQ(d["equal"], false);
    EXPECT_EQ(d["texels"], 32);
    EXPECT_EQ(d["differingTexels"], 2);
    // The red difference is measured from the pixels instead of being assumed to be 3, because
    // adding 3 to 254 would wrap to 1 and differ by 253. Byte 27 holds 231 here, so it becomes 234
    // and the difference is 3.
    const int red = std::abs(int(other.getPixels()[27]) - int(base.getPixels()[27]));
    EXPECT_EQ(d["maxDifference"], std::max(16, red));
    EXPECT_EQ(d["channelMaxDifference"], json::array({red, 16, 0}));
    // The mean runs over every channel of every texel, 32 * 3 = 96 values, so it is 19 / 96. A
    // channel's own mean divides by the 32 texels, which gives green 16 / 32 = 0.5.
    EXPECT_NEAR(d["meanDifference"].get<double>(), (16.0 + red) / 96, 1e-9);
    EXPECT_NEAR(d["channelMeanDifference"][1].get<double>(), 16.0 / 32, 1e-9);

    // Pictures of different sizes count as a difference, not as an error: the status is 3 and the
    // reason goes to stdout.
    run = kimg("diff " + a + " " + small);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("sizes differ, 8x4 and 4x4"), std::string::npos) << run.out;
    for (const std::string& f : {a, same, changed, alpha, small})
        std::remove(f.c_str());
}

}  // namespace
