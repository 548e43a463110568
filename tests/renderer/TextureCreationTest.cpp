/*
 * Checks how textures get into the device's list: from images in memory, from files, from formulas
 * and random numbers, and as render targets. The usual path is to prepare the image, create a
 * driver object, upload, and then add the record, which sets the anisotropy for the new handle.
 * Images pass into the ownership of the device, also when creation fails. The tests compare the
 * log for the order of calls, the record for the flags, and single texels for the computed values,
 * and they end with releaseAll where textures are left.
 */
#include "support/RecordingDevice.h"

#include "image/ImageTestUtil.h"
#include "image/VolumeImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Log = std::vector<std::string>;

// The caller receives an owning pointer. The tests hand it straight to createTexture, which keeps
// it or deletes it, so it must not be used again after a failure.
ImageData* newImage(int w, int h, PixelFormat format, const Bytes& data)
{
    ImageData* image = new ImageData;
    makeImage(*image, w, h, format, data);
    return image;
}

const uint8_t* texel(const ImageData* image, int level, int x, int y)
{
    // Rows are taken as packed, with the width of the chosen level and not of level 0. Texel (1,
    // 1) of a 4 wide Rgb8 level starts at byte (1 * 4 + 1) * 3 = 15.
    return image->levelPixels(level) +
           (size_t(y) * image->levelWidth(level) + x) * formatBytesPerPixel(image->getFormat());
}

// Takes slice i, row j and column k, in that order. The width stands in for the height as well, so
// it is right only for volumes with equal sides and for their first level. In a one byte volume of
// size 3, voxel (2, 1, 1) is at (2 * 3 + 1) * 3 + 1 = 22.
const uint8_t* voxel(const VolumeImage* volume, int i, int j, int k)
{
    const int n = volume->getWidth();
    return volume->getPixels() + ((size_t(i) * n + j) * n + k) * volume->getBytesPerPixel();
}

// The last argument counts texels, not bytes: a 4 x 4 image needs 16, which gives 48 bytes.
Bytes rgb(uint8_t r, uint8_t g, uint8_t b, int texels)
{
    Bytes data;
    for (int i = 0; i < texels; ++i)
        data.insert(data.end(), {r, g, b});
    return data;
}

// A file in the working folder for the length of a test.
struct TempFile {
    // Only the name is stored; the test writes the file itself. The destructor removes it even
    // when an ASSERT leaves the test early.
    explicit TempFile(std::string name) : path(std::move(name)) {}
    // A copy would delete the file while the other object still relies on it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

TEST(TextureFlags, BecomeRecordFields)
{
    // Several size flags may be set together and the largest wins, so TexBits64 with TexBits16
    // gives 64. Without one the field is 0.
    const struct {
        int32_t flags;
        int bits;
        bool clampS, clampT, nearest;
    } cases[] = {
        {0, 0, false, false, false},
        {TexBits16, 16, false, false, false},
        {TexBits16 | TexBits32, 32, false, false, false},
        {TexBits64 | TexBits16, 64, false, false, false},
        {TexBits16 | TexBits32 | TexBits64 | TexBits128, 128, false, false, false},
        {TexClampS, 0, true, false, false},
        {TexClampT | TexClampR, 0, false, true, false},
        {TexNearest | TexNoMipMaps, 0, false, false, true},
    };
    RecordingDevice device;
    for (const auto& c : cases) {
        const TextureID id = device.createTexture(newImage(2, 2, PixelFormat::Rgb8, rgb(1, 2, 3, 4)), c.flags);
        ASSERT_NE(id, -1);
        const TextureRecord& r = device.textures[uint32_t(id)];
        EXPECT_EQ(r.type, Texture2D) << c.flags;
        EXPECT_EQ(r.bits, c.bits) << c.flags;
        EXPECT_EQ(r.clampS, c.clampS) << c.flags;
        EXPECT_EQ(r.clampT, c.clampT) << c.flags;
        EXPECT_FALSE(r.clampR) << c.flags;  // R is for volumes only
        EXPECT_EQ(r.nearest, c.nearest) << c.flags;
        EXPECT_FALSE(r.isRenderTarget) << c.flags;
        // The requested bits are only noted in the record; the image itself keeps its format.
        EXPECT_EQ(r.image(0)->getFormat(), PixelFormat::Rgb8) << c.flags;
    }
    device.releaseAll();
}

TEST(CreateTexture, CreatesUploadsThenAddsWithTheAnisotropyDefault)
{
    RecordingDevice device;
    device.setAnisotropicDefault(true);
    ImageData* image = newImage(2, 2, PixelFormat::Gray8, {1, 2, 3, 4});
    const TextureID id = device.createTexture(image, 0);
    EXPECT_EQ(id, 0);
    // The numbers mean different things: the type 0 for a 2D texture, then the object name 1, then
    // the handle 0 with the setting 1. The anisotropy can come only last because it needs the
    // handle.
    EXPECT_EQ(device.take(), Log({"createTextureObject 0", "uploadTexture 1", "setAnisotropic 0 1"}));
    EXPECT_EQ(device.textures[0].image(0), image);  // the list owns it now
    device.releaseAll();
}

TEST(CreateTexture, UploadFailureDeletesTheObjectAndTheImageAndAddsNothing)
{
    RecordingDevice device;
    device.uploadResult = false;
    EXPECT_EQ(device.createTexture(newImage(2, 2, PixelFormat::Gray8, {1, 2, 3, 4}), 0), -1);
    // The object was created before the upload failed, so it is deleted by its name 1. No handle
    // was given out and no anisotropy line appears.
    EXPECT_EQ(device.take(), Log({"createTextureObject 0", "uploadTexture 1", "deleteTextureObject 1"}));
    EXPECT_EQ(device.textures.count(), 0u);
    // A null image is refused before an object is created, which is why the log stays empty.
    EXPECT_EQ(device.createTexture(nullptr, 0), -1);
    EXPECT_TRUE(device.take().empty());
}

// TexNormalMap reads the image as heights. It is turned to grey, then to normals in Rgb8, and a
// mip chain is built, even though the source had a single level.
TEST(CreateTexture, NormalMapFromColourGetsGreyNormalsAndAChain)
{
    RecordingDevice device;
    // A flat height field: every normal points straight out of the surface.
    const TextureID id =
        device.createTexture(newImage(4, 4, PixelFormat::Rgb8, rgb(90, 90, 90, 16)), TexNormalMap);
    ASSERT_NE(id, -1);
    const ImageData* image = device.textures[uint32_t(id)].image(0);
    EXPECT_EQ(image->getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(image->getMipLevelCount(), 3);
    for (int level = 0; level < 3; ++level) {
        const uint8_t* p = texel(image, level, 0, 0);
        // A zero component is stored as 127, the middle of the byte range, so x and y are 127 at
        // each level.
        EXPECT_EQ(Bytes(p, p + 3), Bytes({127, 127, 254})) << level;  // z through the fast root
    }

    // A slope in x tilts the normals; the mip chain is built from the converted level.
    Bytes ramp;
    // Heights are 0, 40, 80 and 120 along a row and the same in each row, so the surface rises in
    // x only.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ramp.push_back(uint8_t(x * 40));
    const TextureID slope = device.createTexture(newImage(4, 4, PixelFormat::Gray8, ramp), TexNormalMap);
    const ImageData* normals = device.textures[uint32_t(slope)].image(0);
    EXPECT_EQ(normals->getFormat(), PixelFormat::Rgb8);
    EXPECT_EQ(normals->getMipLevelCount(), 3);
    // Texel (1, 1) lies inside the image, between heights 0 and 80, so its x component has to
    // leave the flat value 127.
    EXPECT_NE(texel(normals, 0, 1, 1)[0], 127);
    device.releaseAll();
}

TEST(CreateTexture, NormalMapOfAnImageThatCannotBeGreyGoesUpAsItWas)
{
    RecordingDevice device;
    // One 4 x 4 block of Dxt1 takes 8 bytes, so this is the whole image.
    const Bytes block = pattern(8);
    const TextureID id = device.createTexture(newImage(4, 4, PixelFormat::Dxt1, block), TexNormalMap);
    ASSERT_NE(id, -1);
    const ImageData* image = device.textures[uint32_t(id)].image(0);
    // Failing to convert is no error for the caller: the texture is created with its original
    // format and bytes, and the flag has no effect.
    EXPECT_EQ(image->getFormat(), PixelFormat::Dxt1);
    EXPECT_EQ(allBytes(*image), block);
    device.releaseAll();
}

TEST(CreateTexture, MipLevelAlphaEncodesTheLevel)
{
    RecordingDevice device;
    ImageData* image = newImage(4, 4, PixelFormat::Rgb8, rgb(10, 20, 30, 16));
    // The flag writes a value for each existing level, so the chain of 4, 2 and 1 texels is built
    // first. The alpha then runs from 255 at the largest level to 0 at the smallest, and the
    // colours stay.
    image->buildMipChain();
    const TextureID id = device.createTexture(image, TexMipLevelAlpha);
    const ImageData* stored = device.textures[uint32_t(id)].image(0);
    EXPECT_EQ(stored->getFormat(), PixelFormat::Rgba8);
    EXPECT_EQ(texel(stored, 0, 0, 0)[3], 255);
    EXPECT_EQ(texel(stored, 2, 0, 0)[3], 0);
    EXPECT_EQ(texel(stored, 1, 0, 0)[0], 10);
    device.releaseAll();
}

TEST(LoadTexture, ReadsTheFileWithAMipChain)
{
    TempFile file("renderer_load.tga");
    ImageData source;
    Bytes data;
    // Red differs from texel to texel and never equals the blue of 200, so both a wrong position
    // and swapped channels show up.
    for (int i = 0; i < 16; ++i)
        data.insert(data.end(), {uint8_t(i * 10), 7, 200});
    makeImage(source, 4, 4, PixelFormat::Rgb8, data);
    ASSERT_TRUE(source.save(file.path.c_str(), true));

    for (bool rgbOrder : {true, false}) {
        RecordingDevice device(1, rgbOrder);
        const TextureID id = device.loadTexture(file.path.c_str(), 0);
        ASSERT_EQ(id, 0);
        const ImageData* image = device.textures[0].image(0);
        EXPECT_EQ(image->getMipLevelCount(), 3);
        const uint8_t* p = texel(image, 0, 1, 0);
        // Texel (1, 0) was written with i = 1, so its red is 10. In the reversed order red is
        // found in byte 2 and blue in byte 0.
        EXPECT_EQ(p[rgbOrder ? 0 : 2], 10) << rgbOrder;  // the device's channel order
        EXPECT_EQ(p[rgbOrder ? 2 : 0], 200) << rgbOrder;

        // Normals are no colours, but they are expected as Rgb8 with a full chain under both
        // channel orders of the device.
        const TextureID normals = device.loadTexture(file.path.c_str(), TexNormalMap);
        const ImageData* n = device.textures[uint32_t(normals)].image(0);
        EXPECT_EQ(n->getFormat(), PixelFormat::Rgb8);
        EXPECT_EQ(n->getMipLevelCount(), 3);
        device.releaseAll();
    }
}

TEST(LoadTexture, MissingOrBrokenFileGivesMinusOneAndAddsNothing)
{
    TempFile broken("renderer_broken.dds");
    // The file starts with the right four letters and then ends inside the header, so it is the
    // reading that must fail and not the recognition of the type.
    ASSERT_TRUE(writeFile(broken.path, Bytes({'D', 'D', 'S', ' ', 1, 2})));
    RecordingDevice device;
    EXPECT_EQ(device.loadTexture("renderer_missing.tga", 0), -1);
    EXPECT_EQ(device.loadTexture(broken.path.c_str(), TexNormalMap), -1);
    EXPECT_EQ(device.loadTexture(nullptr, 0), -1);
    EXPECT_EQ(device.textures.count(), 0u);
    // The image is read first, so a bad file costs no driver object.
    EXPECT_TRUE(device.take().empty());
}

// Gives each test six small image files, one for each cube face, and removes them afterwards. The
// colour of a file tells its number, so a test can see which file ended up in which face.
class CubeFiles : public ::testing::Test {
protected:
    // The name is added to the list before the file is saved. If saving fails, the fatal check
    // skips the test body, but TearDown still runs and removes what was written.
    void SetUp() override
    {
        // File n is filled with the colour (n, 2n, 3n).
        for (int n = 0; n < 6; ++n) {
            // Named after the test: ctest runs the cases of this fixture side by side.
            files.push_back(std::string("renderer_") +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(n) +
                            ".tga");
            ImageData face;
            // File 4 becomes (4, 8, 12). The green value 2n is the one the tests read, since the
            // middle byte stays in place whichever channel order is used.
            makeImage(face, 2, 2, PixelFormat::Rgb8, rgb(uint8_t(n), uint8_t(2 * n), uint8_t(3 * n), 4));
            ASSERT_TRUE(face.save(files.back().c_str(), true));
        }
    }
    void TearDown() override
    {
        for (const std::string& file : files)
            std::remove(file.c_str());
    }
    // The pointer belongs to a string in the list and holds as long as the list is not changed,
    // which is the case once SetUp is done.
    const char* path(int n) const { return files[size_t(n)].c_str(); }
    std::vector<std::string> files;
};

TEST_F(CubeFiles, FacesAreStoredPositiveFirst)
{
    RecordingDevice device;
    // Arguments: -X, +X, -Y, +Y, -Z, +Z.
    const TextureID id = device.loadCubeTexture(path(0), path(1), path(2), path(3), path(4), path(5));
    ASSERT_EQ(id, 0);
    // The six faces share one object of type 1 and one upload call, not one for each face.
    EXPECT_EQ(device.take(), Log({"createTextureObject 1", "uploadTexture 1", "setAnisotropic 0 0"}));
    const TextureRecord& r = device.textures[0];
    EXPECT_EQ(r.type, TextureCube);
    EXPECT_EQ(r.bits, 0);
    EXPECT_FALSE(r.nearest);
    // The arguments name the negative side first, the record keeps the positive side first, so
    // each pair changes places. Face 0 (+X) comes from file 1 and its green is 2; face 1 (-X)
    // comes from file 0.
    const int fileOfFace[6] = {1, 0, 3, 2, 5, 4};
    for (int face = 0; face < 6; ++face) {
        ASSERT_NE(r.image(face), nullptr);
        EXPECT_EQ(texel(r.image(face), 0, 1, 1)[1], 2 * fileOfFace[face]) << face;
        EXPECT_EQ(r.image(face)->getMipLevelCount(), 2) << face;
    }
    device.releaseAll();
}

// The failures are placed at the fourth, the first and the last path, so three, no or five faces
// have been read when loading gives up.
TEST_F(CubeFiles, AMissingFaceDeletesTheFacesLoadedBeforeIt)
{
    RecordingDevice device;
    // The fourth path (+Y) is missing; the leak checker sees the three faces read before it.
    EXPECT_EQ(device.loadCubeTexture(path(0), path(1), path(2), "renderer_nothing.tga", path(4), path(5)), -1);
    EXPECT_EQ(device.loadCubeTexture("renderer_nothing.tga", path(1), path(2), path(3), path(4), path(5)), -1);
    EXPECT_EQ(device.loadCubeTexture(path(0), path(1), path(2), path(3), path(4), nullptr), -1);
    EXPECT_EQ(device.textures.count(), 0u);
    // No object is created until the six faces are there.
    EXPECT_TRUE(device.take().empty());

    // Now the faces load and the upload fails, so the six images have to be freed on this path
    // too.
    device.uploadResult = false;
    EXPECT_EQ(device.loadCubeTexture(path(0), path(1), path(2), path(3), path(4), path(5)), -1);
    EXPECT_EQ(device.textures.count(), 0u);
}

TEST(ProceduralTextures, NormalizationCubeMapPointsAtEachTexel)
{
    RecordingDevice device;
    const TextureID id = device.createNormalizationCubeMap(2);
    ASSERT_EQ(id, 0);
    const TextureRecord& r = device.textures[0];
    EXPECT_EQ(r.type, TextureCube);
    // c = 0.5: row 0, column 0 of +X is (0.5, 0.5, 0.5); of -Z it is (0.5, 0.5, -0.5);
    // of -Y (row 1, column 0) it is (-0.5, -0.5, -0.5).
    const struct {
        // The direction is scaled to length 1 and a component v stored as the whole part of 127.5
        // + 127.5 * v. Here 0.5 / sqrt(0.75) = 0.577, which gives 201, and -0.577 gives 53. The
        // table thus holds just the signs of x, y and z.
        int face, row, column;
        Bytes bytes;
    } cases[] = {
        {0, 0, 0, {201, 201, 201}}, {0, 1, 1, {201, 53, 53}},  {5, 0, 0, {201, 201, 53}},
        {3, 1, 0, {53, 53, 53}},    {2, 0, 1, {201, 201, 53}},
    };
    for (const auto& c : cases) {
        // texel takes x before y, so the column goes first although the table lists the row first.
        const uint8_t* p = texel(r.image(c.face), 0, c.column, c.row);
        EXPECT_EQ(Bytes(p, p + 3), c.bytes) << c.face << " " << c.row << " " << c.column;
    }
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(r.image(face)->getFormat(), PixelFormat::Rgb8);
        EXPECT_EQ(r.image(face)->getMipLevelCount(), 2);
    }
    EXPECT_EQ(device.createNormalizationCubeMap(0), -1);
    // Not colours: the x, y, z order holds whatever the device's channel order.
    RecordingDevice bgr(1, false);
    bgr.createNormalizationCubeMap(2);
    // Face 5 (-Z) is a good choice because its x and z bytes differ, as in (201, 201, 53). A swap
    // of the channels could not go unnoticed.
    EXPECT_EQ(allBytes(*bgr.textures[0].image(5)), allBytes(*r.image(5)));
    device.releaseAll();
    bgr.releaseAll();
}

TEST(ProceduralTextures, FalloffFallsFromTheCentreToTheEdge)
{
    RecordingDevice device;
    const TextureID small = device.createFalloffTexture(3, TexNoMipMaps);
    const ImageData* image = device.textures[uint32_t(small)].image(0);
    EXPECT_EQ(image->getFormat(), PixelFormat::Gray8);
    EXPECT_EQ(image->getMipLevelCount(), 1);
    // With size 3 the centre is at 1 and the radius is 1. The centre gives 255; the other texels
    // are at distance 1 or more and are held at 0 instead of going negative.
    EXPECT_EQ(allBytes(*image), Bytes({0, 0, 0, 0, 255, 0, 0, 0, 0}));

    const TextureID big = device.createFalloffTexture(5, TexClampS);
    const ImageData* five = device.textures[uint32_t(big)].image(0);
    EXPECT_GT(five->getMipLevelCount(), 1);
    EXPECT_TRUE(device.textures[uint32_t(big)].clampS);
    // Size 5 has its centre at 2 and a radius of 2, so this is 255 * (1 - 1 / 2) = 127.5, cut to
    // 127.
    EXPECT_EQ(*texel(five, 0, 2, 1), 127);  // distance 1 of 2
    EXPECT_EQ(*texel(five, 0, 1, 1), 74);   // 255 * (1 - sqrt(2) / 2)
    EXPECT_EQ(device.createFalloffTexture(0, 0), -1);
    EXPECT_EQ(device.createNoiseTexture(-3, 0), -1);
    device.releaseAll();
}

// The expected values come from the same generator: 16 numbers are drawn, then the seed is set
// again so that createNoiseTexture draws the same ones. Nothing may call rand between the second
// srand and the creation, and the creator must draw one number for each texel, row by row.
TEST(ProceduralTextures, NoiseNeighboursRepeatTheRedChannelWrapping)
{
    std::srand(7);
    Bytes red;
    for (int i = 0; i < 16; ++i)
        red.push_back(uint8_t(std::rand() & 0xFF));
    std::srand(7);
    RecordingDevice device;
    const TextureID id = device.createNoiseTexture(4, TexNoMipMaps);
    const ImageData* image = device.textures[uint32_t(id)].image(0);
    EXPECT_EQ(image->getFormat(), PixelFormat::Rgba8);
    EXPECT_EQ(image->getMipLevelCount(), 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = texel(image, 0, x, y);
            // The last column and row take their neighbours from the first, so the pattern tiles
            // without a seam. Texel (3, 3) holds the red values 15, 12, 3 and 0.
            const int right = (x + 1) % 4, below = (y + 1) % 4;
            EXPECT_EQ(p[0], red[size_t(y * 4 + x)]);
            EXPECT_EQ(p[1], red[size_t(y * 4 + right)]);
            EXPECT_EQ(p[2], red[size_t(below * 4 + x)]);
            EXPECT_EQ(p[3], red[size_t(below * 4 + right)]);
        }
    EXPECT_EQ(device.textures[uint32_t(device.createNoiseTexture(4, 0))].image(0)->getMipLevelCount(), 3);
    device.releaseAll();
}

TEST(VolumeTextures, FlagsMipChainAndFailure)
{
    RecordingDevice device;
    // A new volume for each call, because createVolumeTexture takes ownership of it, also when it
    // fails.
    auto cube = [] {
        VolumeImage* v = new VolumeImage;
        uint8_t* block = static_cast<uint8_t*>(std::calloc(4 * 4 * 4, 1));
        v->attachPixels(block, 4, 4, 4, 1, true, false);
        return v;
    };
    // TexClampR counts here, while a 2D texture ignores it. S and T were not asked for and stay
    // off.
    const TextureID id = device.createVolumeTexture(cube(), TexNearest | TexClampR | TexBits16);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(device.take(), Log({"createTextureObject 2", "uploadTexture 1", "setAnisotropic 0 0"}));
    const TextureRecord& r = device.textures[0];
    EXPECT_EQ(r.type, Texture3D);
    EXPECT_TRUE(r.nearest);
    EXPECT_FALSE(r.clampS);
    EXPECT_FALSE(r.clampT);
    EXPECT_TRUE(r.clampR);
    // A side of 4 is halved to 2 and 1, which makes three levels when TexNoMipMaps is not given.
    EXPECT_EQ(r.volume()->getMipLevelCount(), 3);
    EXPECT_EQ(
        device.textures[uint32_t(device.createVolumeTexture(cube(), TexNoMipMaps))].volume()->getMipLevelCount(),
        1);

    device.uploadResult = false;
    // The upload fails here, so the volume must be freed by the device. The null volume in the
    // next line is refused as well, and the list keeps its two entries.
    EXPECT_EQ(device.createVolumeTexture(cube(), 0), -1);
    EXPECT_EQ(device.createVolumeTexture(nullptr, 0), -1);
    EXPECT_EQ(device.textures.count(), 2u);
    device.releaseAll();
}

TEST(VolumeTextures, LoadReadsRawVoxelsOrFailsCleanly)
{
    TempFile file("renderer_volume.dds");
    Bytes dds = ddsHeader(2, 2, 0, nullptr, 32);
    // The header helper is called with width and height only, so the depth is written in
    // afterwards at byte 24 of the file.
    set32(dds, 24, 2);  // depth
    // Two slices of 2 x 2 voxels with 4 bytes each make 32 bytes. They are expected back
    // unchanged.
    const Bytes voxels = pattern(2 * 2 * 2 * 4);
    ASSERT_TRUE(writeFile(file.path, dds + voxels));

    RecordingDevice device;
    const TextureID id = device.loadVolumeTexture(file.path.c_str(), TexNoMipMaps);
    ASSERT_EQ(id, 0);
    const VolumeImage* v = device.textures[0].volume();
    EXPECT_EQ(v->getDepth(), 2);
    EXPECT_EQ(v->getBytesPerPixel(), 4);
    EXPECT_EQ(Bytes(v->getPixels(), v->getPixels() + voxels.size()), voxels);
    device.take();
    EXPECT_EQ(device.loadVolumeTexture("renderer_no_volume.dds", 0), -1);
    EXPECT_EQ(device.loadVolumeTexture(nullptr, 0), -1);
    // As with flat textures, a file that cannot be read leaves no trace in the log.
    EXPECT_TRUE(device.take().empty());
    EXPECT_EQ(device.textures.count(), 1u);
    device.releaseAll();
}

TEST(VolumeTextures, ProceduralVolumesHoldTheirValues)
{
    RecordingDevice device;
    const int32_t clampAll = TexClampS | TexClampT | TexClampR;
    // Size 3, c = 1; voxel (slice i, row j, column k).
    const struct {
        const char* name;
        // The creators share one signature, so a member pointer in the table lets a single loop
        // run them all.
        TextureID (GraphicsDevice::*create)(int32_t, int32_t);
        bool clamped;
        int i, j, k;
        // Falloff drops from 255 at the centre to 0 at distance 1, and distance rises from 0 to
        // its limit, where the corner at sqrt(3) is held at 255. The chord values follow the slice
        // index through the middle of the sphere, 255, 127 and 0, and are 0 in the corner outside
        // it.
        uint8_t value;
    } cases[] = {
        {"falloff centre", &GraphicsDevice::createFalloffVolume, true, 1, 1, 1, 255},
        {"falloff face", &GraphicsDevice::createFalloffVolume, true, 0, 1, 1, 0},
        {"falloff corner", &GraphicsDevice::createFalloffVolume, true, 2, 2, 0, 0},
        {"distance centre", &GraphicsDevice::createDistanceVolume, true, 1, 1, 1, 0},
        {"distance face", &GraphicsDevice::createDistanceVolume, true, 1, 2, 1, 254},
        {"distance corner", &GraphicsDevice::createDistanceVolume, true, 0, 0, 0, 255},
        {"chord front", &GraphicsDevice::createSphereChordVolume, true, 0, 1, 1, 255},
        {"chord middle", &GraphicsDevice::createSphereChordVolume, true, 1, 1, 1, 127},
        {"chord back", &GraphicsDevice::createSphereChordVolume, true, 2, 1, 1, 0},
        {"chord outside", &GraphicsDevice::createSphereChordVolume, true, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No clamp flag is passed, so the clamping found below must have been added by the
        // creators themselves.
        const TextureID id = (device.*c.create)(3, TexNoMipMaps);
        ASSERT_NE(id, -1) << c.name;
        const TextureRecord& r = device.textures[uint32_t(id)];
        EXPECT_EQ(r.clampS && r.clampT && r.clampR, c.clamped) << c.name;
        EXPECT_EQ(r.volume()->getBytesPerPixel(), 1) << c.name;
        EXPECT_EQ(*voxel(r.volume(), c.i, c.j, c.k), c.value) << c.name;
    }
    EXPECT_EQ(device.createFalloffVolume(0, clampAll), -1);
    device.releaseAll();
}

// A size of 1 puts the centre at 0 and makes the radius 0, so distance divided by radius has no
// value and needs its own case.
TEST(ProceduralTextures, SizeOneIsItsOwnCentre)
{
    // No radius to divide by: the single texel takes the centre's value.
    RecordingDevice device;
    EXPECT_EQ(allBytes(*device.textures[uint32_t(device.createFalloffTexture(1, 0))].image(0)), Bytes({255}));
    const struct {
        TextureID (GraphicsDevice::*create)(int32_t, int32_t);
        Bytes voxel;
    } cases[] = {
        {&GraphicsDevice::createFalloffVolume, {255}},
        {&GraphicsDevice::createDistanceVolume, {0}},
        {&GraphicsDevice::createSphereChordVolume, {0}},
        {&GraphicsDevice::createNormalizationVolume, {127, 127, 127, 255}},
    };
    for (const auto& c : cases) {
        const VolumeImage* v = device.textures[uint32_t((device.*c.create)(1, 0))].volume();
        // The comparison covers the whole volume, as it has just one voxel of one or four bytes.
        EXPECT_EQ(Bytes(v->getPixels(), v->getPixels() + v->getBytesPerPixel()), c.voxel);
    }
    device.releaseAll();
}

TEST(VolumeTextures, NormalizationVolumeFollowsTheChannelOrder)
{
    for (bool rgbOrder : {true, false}) {
        RecordingDevice device(1, rgbOrder);
        // Size 5, c = 2: the voxel one step along +x has f = 1/2 and colour (1/2, 0, 0).
        const TextureID id = device.createNormalizationVolume(5, TexNoMipMaps);
        const TextureRecord& r = device.textures[uint32_t(id)];
        // Unlike the falloff, distance and chord volumes, this one does not clamp unless asked to.
        EXPECT_FALSE(r.clampS);
        EXPECT_EQ(r.volume()->getBytesPerPixel(), 4);
        const uint8_t* p = voxel(r.volume(), 2, 2, 3);
        // Colour and alpha both hold 1/2, stored as 127.5 + 63.75 = 191. The reversed channel
        // order moves the x component from the first byte to the third and leaves alpha in place.
        EXPECT_EQ(Bytes(p, p + 4), rgbOrder ? Bytes({191, 127, 127, 191}) : Bytes({127, 127, 191, 191}));
        const uint8_t* centre = voxel(r.volume(), 2, 2, 2);
        // In the centre the direction is zero and f is 1, so the colour is 127 and alpha 255.
        EXPECT_EQ(Bytes(centre, centre + 4), Bytes({127, 127, 127, 255}));
        const uint8_t* corner = voxel(r.volume(), 0, 0, 0);  // beyond the sphere: f = 0
        // With f = 0 the direction is scaled away too. Alpha is then 127 and not 0, because it
        // goes through the same mapping as the signed components.
        EXPECT_EQ(Bytes(corner, corner + 4), Bytes({127, 127, 127, 127}));
        device.releaseAll();
    }
}

TEST(VolumeTextures, NoiseVolumeNeighboursWrap)
{
    // Seeds twice for the same reason as the flat noise test, now with 27 numbers taken slice by
    // slice, row by row.
    std::srand(11);
    Bytes first;
    for (int i = 0; i < 27; ++i)
        first.push_back(uint8_t(std::rand() & 0xFF));
    std::srand(11);
    RecordingDevice device;
    const TextureID id = device.createNoiseVolume(3, TexNoMipMaps);
    const VolumeImage* v = device.textures[uint32_t(id)].volume();
    // Clamping would spoil the wrapped neighbours at the edges, so it has to stay off.
    EXPECT_FALSE(device.textures[uint32_t(id)].clampS);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) {
                const uint8_t* p = voxel(v, i, j, k);
                // Row and column wrap, but the slice i is fixed: the neighbours come from the same
                // slice. Voxel (0, 2, 2) holds the numbers 8, 6, 2 and 0.
                auto red = [&](int jj, int kk) { return first[size_t((i * 3 + jj % 3) * 3 + kk % 3)]; };
                EXPECT_EQ(p[0], red(j, k));
                EXPECT_EQ(p[1], red(j, k + 1));
                EXPECT_EQ(p[2], red(j + 1, k));
                EXPECT_EQ(p[3], red(j + 1, k + 1));
            }
    device.releaseAll();
}

TEST(RenderTargets, CreatedThroughTheImplementationsTarget)
{
    RecordingDevice device;
    const TextureID plain = device.createRenderTarget(128, 64, true, false, 1);
    ASSERT_EQ(plain, 0);
    // The arguments reach the target object unchanged, with true and false logged as 1 and 0.
    // There is no upload, since a render target starts without an image.
    EXPECT_EQ(device.take(), Log({"createTextureObject 0", "rt.create 128 64 1 0 1", "setAnisotropic 0 0"}));
    EXPECT_TRUE(device.textures[0].isRenderTarget);
    EXPECT_EQ(device.textures[0].type, Texture2D);
    EXPECT_EQ(device.textures[0].name, 1u);
    const TextureID cube = device.createRenderTarget(32, 32, false, true, 0);
    EXPECT_EQ(device.textures[uint32_t(cube)].type, TextureCube);
    EXPECT_TRUE(device.textures[uint32_t(cube)].isRenderTarget);

    // A target that cannot be made is deleted again (the leak checker sees it otherwise).
    device.renderTargetCreateResult = false;
    device.take();
    EXPECT_EQ(device.createRenderTarget(16, 16, false, false, 0), -1);
    // Here the first 0 is the type, while the last is the object name: the target failed before
    // its record had one.
    EXPECT_EQ(device.take(), Log({"createTextureObject 0", "rt.create 16 16 0 0 0", "deleteTextureObject 0"}));
    EXPECT_EQ(device.textures.count(), 2u);

    // Deleting leaves the target to the implementation's deleteTextureObject.
    device.deleteTexture(plain);
    // The log shows one call for a target as for any other texture, so whoever implements
    // deleteTextureObject has to free the target object there.
    EXPECT_EQ(device.take(), Log({"deleteTextureObject 1"}));
    device.releaseAll();
}

}  // namespace
