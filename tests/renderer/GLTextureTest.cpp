// Texture uploads on a real context: formats, levels, sampling parameters and pixel data as
// OpenGL reports them back.
#include "GLDeviceFixture.h"

#include "image/ImageData.h"
#include "image/VolumeImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sends generated images, cubes and volumes through the device and asks OpenGL what arrived:
// internal formats, level sizes, sampling parameters and pixels. Helpers size, fill and read back
// levels. A test hands its image to the device and goes on reading it through the same pointer
// while the texture lives, without deleting it. OpenGL's queries work on the bound texture, so
// each test binds the name from the device's record before asking.
size_t levelBytes(PixelFormat format, int w, int h)
{
    // Blocks cover 4x4 texels and a partly used block counts whole: 16x8 gives 4 * 2 = 8 blocks,
    // and a 2x1 level still takes one.
    if (isCompressedFormat(format))
        return size_t((w + 3) / 4) * ((h + 3) / 4) * formatBytesPerBlock(format);
    return size_t(w) * h * formatBytesPerPixel(format);
}

// An image of pseudo-random bytes; with `chain` it holds every mip level.
ImageData* makeImage(PixelFormat format, int w, int h, bool chain, unsigned seed = 1)
{
    // Each side halves on its own and stops at 1, so 16x8 runs through 8x4, 4x2 and 2x1 to 1x1,
    // five levels. Without a chain the loop ends after the first.
    size_t total = 0;
    for (int lw = w, lh = h;; lw = lw > 1 ? lw / 2 : 1, lh = lh > 1 ? lh / 2 : 1) {
        total += levelBytes(format, lw, lh);
        if (!chain || (lw == 1 && lh == 1))
            break;
    }
    auto* pixels = static_cast<uint8_t*>(std::malloc(total));
    // A fixed seed makes the C library repeat the same bytes, so a failure can be reproduced.
    std::srand(seed);
    for (size_t i = 0; i < total; ++i)
        pixels[i] = uint8_t(std::rand());
    // Random bytes read as floats could be NaN or huge. Each group of four is replaced by a float
    // from 0 to 1 made from its first byte: 51 becomes 0.2.
    if (isFloatFormat(format))
        for (size_t i = 0; i + 4 <= total; i += 4) {
            const float f = float(pixels[i]) / 255.0f;
            std::memcpy(pixels + i, &f, 4);
        }
    auto* image = new ImageData();
    image->attachPixels(pixels, w, h, format, true, chain);
    return image;
}

// Returns one level of the bound texture, converted to bytes by OpenGL. The buffer has no room for
// row padding, so the pack alignment must not add any: an RGB row of 2 texels takes 6 bytes here
// but 8 under an alignment of 4.
std::vector<uint8_t> readBack(GLenum target, int level, GLenum format, int w, int h, int channels)
{
    std::vector<uint8_t> out(size_t(w) * h * channels);
    glGetTexImage(target, level, format, GL_UNSIGNED_BYTE, out.data());
    return out;
}

using GLTextures = GLDeviceTest;

// One upload to try: the image's format, the creation flags, and the internal format that every
// level must then report.
struct FormatCase {
    PixelFormat format;
    int flags;
    GLint internal;
};

TEST_F(GLTextures, UploadGivesTheInternalFormatLevelsAndSizes)
{
    // TexBits16 alone lowers Rgb8 to GL_RGB5, but with TexBits32 beside it the 32-bit choice wins.
    // Rgb565 expects GL_RGB8 because its pixels are widened before they are sent.
    const FormatCase cases[] = {
        {PixelFormat::Gray8, 0, GL_INTENSITY},
        {PixelFormat::Rgb8, 0, GL_RGB8},
        {PixelFormat::Rgba8, 0, GL_RGBA8},
        {PixelFormat::Rgb8, TexBits16, GL_RGB5},
        {PixelFormat::Rgba8, TexBits16 | TexBits32, GL_RGBA8},
        {PixelFormat::Gray32F, 0, GL_INTENSITY_FLOAT32_ATI},
        {PixelFormat::Rgb32F, 0, GL_RGB_FLOAT32_ATI},
        {PixelFormat::Rgba32F, 0, GL_RGBA_FLOAT32_ATI},
        {PixelFormat::Rgb565, 0, GL_RGB8},
        {PixelFormat::Dxt1, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
        {PixelFormat::Dxt3, 0, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
        {PixelFormat::Dxt5, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
    };
    ASSERT_TRUE(GL_ARB_texture_compression && GL_EXT_texture_compression_s3tc);
    for (const FormatCase& c : cases) {
        // Names the case in every failure message, since all rows share the same assertions.
        SCOPED_TRACE(::testing::Message() << "format " << int(c.format) << " flags " << c.flags);
        ImageData* image = makeImage(c.format, 16, 8, true);
        const int levels = image->getMipLevelCount();
        ASSERT_EQ(levels, 5);
        const TextureID id = device->createTexture(image, c.flags);
        ASSERT_GE(id, 0);
        glBindTexture(GL_TEXTURE_2D, device->findTexture(id)->name);
        for (int k = 0; k < levels; ++k) {
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, k, GL_TEXTURE_INTERNAL_FORMAT), c.internal) << k;
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, k, GL_TEXTURE_WIDTH), image->levelWidth(k)) << k;
            EXPECT_EQ(levelParameter(GL_TEXTURE_2D, k, GL_TEXTURE_HEIGHT), image->levelHeight(k)) << k;
        }
        // A level that was never defined has width 0, so this shows that the upload stopped at the
        // image's last level.
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, levels, GL_TEXTURE_WIDTH), 0);
        EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
        device->deleteTexture(id);
    }
}

TEST_F(GLTextures, UnpackedPixelsArriveAsSent)
{
    for (PixelFormat format : {PixelFormat::Gray8, PixelFormat::Rgb8, PixelFormat::Rgba8}) {
        ImageData* image = makeImage(format, 8, 4, true, 7);
        // The copy is taken before the upload, so the comparison is with the bytes as they were
        // handed over. 99 is more levels than the image has and stands for the whole chain.
        const std::vector<uint8_t> sent(image->getPixels(), image->getPixels() + image->levelsByteSize(0, 99));
        const TextureID id = device->createTexture(image, 0);
        glBindTexture(GL_TEXTURE_2D, device->findTexture(id)->name);
        const int channels = formatChannelCount(format);
        // A Gray8 image becomes an intensity texture, which gives its value back in the red
        // channel.
        const GLenum transfer = channels == 1 ? GL_RED : channels == 3 ? GL_RGB : GL_RGBA;
        for (int k = 0; k < image->getMipLevelCount(); ++k) {
            const auto got =
                readBack(GL_TEXTURE_2D, k, transfer, image->levelWidth(k), image->levelHeight(k), channels);
            // The bytes of all levels before k are where level k starts. For 8x4 RGB, level 0
            // takes 96 bytes and level 1 takes 24, so level 2 starts at 120.
            const size_t offset = image->levelsByteSize(0, k);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), sent.begin() + offset))
                << "format " << int(format) << " level " << k;
        }
    }
}

TEST_F(GLTextures, SixteenBitPixelsAreWidenedBeforeUpload)
{
    ImageData* image = makeImage(PixelFormat::Rgb565, 4, 4, false);
    // Pure red, green and blue words, then white.
    const uint16_t words[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    // Writes each word low byte first, so 0xF800 is stored as 00 F8. The image is four texels
    // wide, so every row holds the same four colours.
    for (int i = 0; i < 16; ++i) {
        image->getPixels()[2 * i] = uint8_t(words[i % 4]);
        image->getPixels()[2 * i + 1] = uint8_t(words[i % 4] >> 8);
    }
    const TextureID id = device->createTexture(image, 0);
    ASSERT_GE(id, 0);
    // The widening happens in the caller's image, which changes its format, and not in a separate
    // copy.
    EXPECT_EQ(image->getFormat(), PixelFormat::Rgb8);
    glBindTexture(GL_TEXTURE_2D, device->findTexture(id)->name);
    const auto got = readBack(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 3);
    // The top bits move up and the low bits stay zero: a full 5-bit channel of 31 becomes 0xF8 and
    // a full 6-bit one of 63 becomes 0xFC, so white is not quite 255. These 12 bytes are the first
    // row.
    const uint8_t expected[12] = {0xF8, 0, 0, 0, 0xFC, 0, 0, 0, 0xF8, 0xF8, 0xFC, 0xF8};
    EXPECT_TRUE(std::equal(expected, expected + 12, got.begin()));
}

// Mesa's decoder is an independent check, but not a bit-exact one. Ours widens the 5- and
// 6-bit endpoint channels and the 4-bit DXT3 alphas by shifting (low bits zero); Mesa
// repeats the top bits into the low ones (DXT3 alpha a becomes 17a, ours 16a), and it rounds
// the interpolated colours and DXT5 alphas where ours truncates. So colours may differ by the
// widening (up to 7) plus one of rounding, DXT5 alphas by one, DXT3 alphas only by the
// widening.
constexpr int colourSlack = 8;

TEST_F(GLTextures, CompressedUploadReadsBackAsOurDecoderDoes)
{
    ASSERT_TRUE(GL_ARB_texture_compression && GL_EXT_texture_compression_s3tc);
    for (PixelFormat format : {PixelFormat::Dxt1, PixelFormat::Dxt3, PixelFormat::Dxt5}) {
        SCOPED_TRACE(::testing::Message() << "format " << int(format));
        // Random blocks reach many endpoint pairs and index patterns; the seed differs for each
        // format.
        ImageData* image = makeImage(format, 16, 16, false, 3 + int(format));
        // Only the copy is decoded. The original must stay compressed, because it is the one to be
        // uploaded.
        ImageData decoded(*image);
        ASSERT_TRUE(decoded.decompressBlocks());
        // Taken from the decoded copy, so that the bytes read back have the same layout and can be
        // compared index by index.
        const int channels = formatChannelCount(decoded.getFormat());

        const TextureID id = device->createTexture(image, 0);
        ASSERT_GE(id, 0);
        EXPECT_EQ(image->getFormat(), format) << "sent compressed";
        glBindTexture(GL_TEXTURE_2D, device->findTexture(id)->name);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_ARB), GL_TRUE);
        // A size equal to that of the blocks shows that the driver stored them in the same
        // compressed form: 16x16 is 16 blocks.
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB),
                  GLint(levelBytes(format, 16, 16)));
        const auto got = readBack(GL_TEXTURE_2D, 0, channels == 3 ? GL_RGB : GL_RGBA, 16, 16, channels);
        int worst = 0, differing = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            const int ours = decoded.getPixels()[i], theirs = got[i];
            const bool alpha = channels == 4 && i % 4 == 3;
            if (alpha && format == PixelFormat::Dxt3) {
                // Repeating a 4-bit alpha gives a multiple of 17, so dividing by 17 recovers it
                // exactly. For a = 10, Mesa reads 170 and ours must be 170 / 17 * 16 = 160.
                EXPECT_EQ(theirs % 17, 0) << "texel " << i / 4;
                EXPECT_EQ(ours, theirs / 17 * 16) << "texel " << i / 4;
            } else if (alpha) {
                EXPECT_LE(std::abs(theirs - ours), 1) << "texel " << i / 4;
            } else {
                // Colours are only tallied here and judged once after the loop, so a bad decoder
                // gives one failure per format and not hundreds.
                worst = std::max(worst, std::abs(theirs - ours));
                differing += theirs != ours;
            }
        }
        EXPECT_LE(worst, colourSlack);
        std::printf("format %d: %d of %zu colour bytes differ from Mesa, by at most %d\n", int(format), differing,
                    got.size(), worst);
    }
}

TEST_F(GLTextures, WithoutCompressionSupportBlocksAreDecompressedFirst)
{
    // Each extension is switched off alone, since lacking either one must be enough to force
    // decompression.
    for (bool* flag : {&GL_EXT_texture_compression_s3tc, &GL_ARB_texture_compression}) {
        // These flags are global, so the old value is put back right after the upload, before an
        // assertion can leave the test and let the change reach later ones.
        const bool saved = *flag;
        *flag = false;
        ImageData* image = makeImage(PixelFormat::Dxt5, 8, 8, true, 11);
        ImageData decoded(*image);
        decoded.decompressBlocks();
        const TextureID id = device->createTexture(image, 0);
        *flag = saved;
        ASSERT_GE(id, 0);
        EXPECT_EQ(image->getFormat(), PixelFormat::Rgba8);
        glBindTexture(GL_TEXTURE_2D, device->findTexture(id)->name);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
        // The levels are 8, 4, 2 and 1 wide, so level 3 proves that the smaller levels survived
        // decompression too.
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH), 1);
        const auto got = readBack(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 4);
        // Both sides come from the same decoder and GL_RGBA8 keeps every byte, so no tolerance is
        // needed.
        EXPECT_TRUE(std::equal(got.begin(), got.end(), decoded.getPixels()));
    }
}

TEST_F(GLTextures, ColouredMipLevelsAreTintedBeforeUpload)
{
    device->setColorMipMaps(true);
    ImageData* image = makeImage(PixelFormat::Rgb8, 4, 4, true);
    // Starts from pure white, so any colour read back comes from the tint.
    std::memset(image->getPixels(), 0xFF, image->levelsByteSize(0, 99));
    const TextureID id = device->createTexture(image, 0);
    glBindTexture(GL_TEXTURE_2D, device->findTexture(id)->name);
    // Level 0 keeps its own colour, level 1 turns red and level 2 green. Only the first texel of
    // each level is compared.
    const uint8_t expected[3][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    for (int k = 0; k < 3; ++k) {
        const auto got = readBack(GL_TEXTURE_2D, k, GL_RGB, image->levelWidth(k), image->levelHeight(k), 3);
        EXPECT_TRUE(std::equal(expected[k], expected[k] + 3, got.begin())) << "level " << k;
    }
}

TEST_F(GLTextures, WrapAndFilterFollowTheRecord)
{
    // Each direction has its own flag, so T keeps repeating. An image with a single level must get
    // a filter without mipmaps: a mipmap filter would leave the texture incomplete and unusable
    // for sampling.
    const TextureID clampS = device->createTexture(makeImage(PixelFormat::Rgb8, 4, 4, false), TexClampS);
    glBindTexture(GL_TEXTURE_2D, device->findTexture(clampS)->name);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    // With a chain, TexNearest changes only magnification; minification still blends between
    // levels.
    const TextureID nearestChain =
        device->createTexture(makeImage(PixelFormat::Rgb8, 4, 4, true), TexNearest | TexClampT);
    glBindTexture(GL_TEXTURE_2D, device->findTexture(nearestChain)->name);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // Without a chain, the same flag does reach the minification filter.
    const TextureID nearestOne = device->createTexture(makeImage(PixelFormat::Rgb8, 4, 4, false), TexNearest);
    glBindTexture(GL_TEXTURE_2D, device->findTexture(nearestOne)->name);
    EXPECT_EQ(texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

TEST_F(GLTextures, CubeFacesGoToTheirTargetsAndAlwaysClamp)
{
    // No clamp flag is passed, yet both directions must clamp.
    const TextureID cube = device->createNormalizationCubeMap(4);
    ASSERT_GE(cube, 0);
    const TextureRecord& record = *device->findTexture(cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, record.name);
    EXPECT_EQ(texParameter(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texParameter(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texParameter(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    for (int face = 0; face < 6; ++face) {
        // The six face targets are consecutive values starting at positive X, in the same order as
        // the record's images.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face;
        const ImageData& image = *record.image(face);
        EXPECT_EQ(levelParameter(target, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
        // A cube of size 4 has levels 4, 2 and 1 wide, so level 2 is the last.
        EXPECT_EQ(levelParameter(target, 2, GL_TEXTURE_WIDTH), 1);
        const auto got = readBack(target, 0, GL_RGB, 4, 4, 3);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), image.getPixels())) << "face " << face;
    }
}

TEST_F(GLTextures, VolumesUploadEveryLevelWithTheirWrap)
{
    ASSERT_TRUE(GL_EXT_texture3D);
    // The flags are 0, so the clamping expected below comes from the falloff volume itself; the
    // noise volume further down repeats instead.
    const TextureID falloff = device->createFalloffVolume(8, 0);
    ASSERT_GE(falloff, 0);
    const TextureRecord& record = *device->findTexture(falloff);
    const VolumeImage& volume = *record.volume();
    glBindTexture(GL_TEXTURE_3D_EXT, record.name);
    EXPECT_EQ(texParameter(GL_TEXTURE_3D_EXT, GL_TEXTURE_WRAP_R_EXT), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texParameter(GL_TEXTURE_3D_EXT, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(levelParameter(GL_TEXTURE_3D_EXT, k, GL_TEXTURE_INTERNAL_FORMAT), GL_INTENSITY);
        // Depth halves along with the other sides: 8, 4, 2, 1.
        EXPECT_EQ(levelParameter(GL_TEXTURE_3D_EXT, k, GL_TEXTURE_DEPTH_EXT), 8 >> k);
    }
    // One byte for each texel of level 0, as the volume has a single channel.
    std::vector<uint8_t> got(8 * 8 * 8);
    glGetTexImage(GL_TEXTURE_3D_EXT, 0, GL_RED, GL_UNSIGNED_BYTE, got.data());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), volume.getPixels()));

    // TexNoMipMaps leaves only level 0, so the minification filter must be plain linear.
    const TextureID noise = device->createNoiseVolume(4, TexNoMipMaps);
    glBindTexture(GL_TEXTURE_3D_EXT, device->findTexture(noise)->name);
    EXPECT_EQ(levelParameter(GL_TEXTURE_3D_EXT, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(texParameter(GL_TEXTURE_3D_EXT, GL_TEXTURE_WRAP_R_EXT), GL_REPEAT);
    EXPECT_EQ(texParameter(GL_TEXTURE_3D_EXT, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTextures, MissingFilesAddNothing)
{
    const unsigned before = device->textures.count();
    EXPECT_EQ(device->loadTexture(LD_TEST_DATA "/no/such/file.dds", 0), -1);
    EXPECT_EQ(device->loadVolumeTexture(LD_TEST_DATA "/no/such/volume.dds", 0), -1);
    EXPECT_EQ(device->textures.count(), before);
    // The next good load gets the old count as its handle, so the failed loads used up no slot.
    EXPECT_EQ(device->loadTexture(LD_TEST_DATA "/image/colour_rgb24.tga", 0), TextureID(before));
}

TEST_F(GLTextures, HandlesAreReusedAndDeletedObjectsGone)
{
    TextureID ids[3];
    GLuint names[3];
    for (int i = 0; i < 3; ++i) {
        ids[i] = device->createTexture(makeImage(PixelFormat::Rgb8, 4, 4, false), 0);
        names[i] = device->findTexture(ids[i])->name;
        // OpenGL reports a name as a texture only once it has been bound, so this also shows that
        // creation went beyond reserving the name.
        EXPECT_TRUE(glIsTexture(names[i]));
    }
    device->deleteTexture(ids[1]);
    EXPECT_FALSE(glIsTexture(names[1]));
    // Walking on from the first handle must step over the deleted one in the middle.
    EXPECT_EQ(device->nextTexture(ids[0]), ids[2]);
    // The new texture fills the gap and is not added at the end.
    EXPECT_EQ(device->createTexture(makeImage(PixelFormat::Rgb8, 4, 4, false), 0), ids[1]);
    EXPECT_TRUE(glIsTexture(device->findTexture(ids[1])->name));
}

TEST_F(GLTextures, ReleaseAllDeletesEveryObject)
{
    ASSERT_TRUE(GL_ARB_vertex_program && GL_ARB_fragment_program);
    std::vector<GLuint> textureNames;
    // One texture of each kind, flat, cube and volume, since each lives on a different target.
    for (TextureID id : {device->createTexture(makeImage(PixelFormat::Rgb8, 4, 4, true), 0),
                         device->createNormalizationCubeMap(4), device->createFalloffVolume(4, 0)}) {
        ASSERT_GE(id, 0);
        textureNames.push_back(device->findTexture(id)->name);
    }
    const std::string vp = tempFile("release.vsh", "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    const std::string fp = tempFile("release.fsh", "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n");
    const ShaderID vs = device->loadVertexShader(vp.c_str());
    const ShaderID ps = device->loadPixelShader(FragmentProgramType, fp.c_str());
    ASSERT_GE(vs, 0);
    ASSERT_GE(ps, 0);
    const GLuint programs[2] = {device->vertexShaders[uint32_t(vs)].name, device->pixelShaders[uint32_t(ps)].name};
    // Textures, programs and blending are made active first, so releaseAll has to reset live state
    // as well as delete objects.
    device->setTexture(0);
    device->setVertexShader(vs);
    device->setPixelShader(ps);
    device->setBlending(BlendOne, BlendOne, BlendModeAdd);
    device->apply();
    for (GLuint p : programs)
        EXPECT_TRUE(glIsProgramARB(p));

    device->releaseAll();
    for (GLuint n : textureNames)
        EXPECT_FALSE(glIsTexture(n)) << n;
    for (GLuint p : programs)
        EXPECT_FALSE(glIsProgramARB(p)) << p;
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Starting from -1 asks for the first texture, and getting -1 back means that there is none
    // left.
    EXPECT_EQ(device->nextTexture(-1), -1);
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

}  // namespace
