// The committed data files of the demonstration, read with our own readers: the room
// model encloses the camera start and the four lights with surfaces facing them, the ten
// textures carry their mip chains, and the font has a glyph in every printable cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/ImageData.h"
#include "model/Mesh.h"

namespace {

const std::string kData = LD_DEMO_DATA;
const std::string kModels = kData + "/Models/DmTutorial/";

// In batch order.
const char* const kTextureNames[] = {"BrownFloor", "Demwall", "Demwall2", "BrownBase", "Angle1",
                                     "Angle2",     "Demon1",  "Demon2",   "DemWin6",   "Lampon2"};

struct Hit {
    float distance = -1;  // -1: nothing hit
    bool front = false;   // the nearest surface faces the ray's origin
};

// The nearest triangle of the mesh along the ray, and whether its smooth normal faces
// back along the ray.
Hit castRay(const Mesh& mesh, Vector3 origin, Vector3 dir)
{
    Hit best;
    for (uint32_t b = 0; b < mesh.getBatchCount(); ++b) {
        const DrawBatch& batch = *mesh.getBatch(b);
        const VertexAttribute* p = batch.attribute(Position, 0);
        const VertexAttribute* n = batch.attribute(Normal, 0);
        auto read = [&](const VertexAttribute* a, uint32_t v) {
            float f[3];
            std::memcpy(f, batch.vertices + size_t(v) * batch.vertexSize + a->offset, sizeof f);
            return Vector3(f[0], f[1], f[2]);
        };
        for (int32_t t = 0; t + 2 < batch.indexCount; t += 3) {
            const uint32_t i0 = batch.indexAt(t), i1 = batch.indexAt(t + 1), i2 = batch.indexAt(t + 2);
            const Vector3 a = read(p, i0), e1 = read(p, i1) - a, e2 = read(p, i2) - a;
            const Vector3 q = cross(dir, e2);
            const float det = dot(e1, q);
            if (std::fabs(det) < 1e-6f)
                continue;
            const Vector3 s = origin - a;
            const float u = dot(s, q) / det;
            const Vector3 r = cross(s, e1);
            const float v = dot(dir, r) / det;
            const float d = dot(e2, r) / det;
            if (u < 0 || v < 0 || u + v > 1 || d <= 0.01f)
                continue;
            if (best.distance < 0 || d < best.distance) {
                best.distance = d;
                best.front = dot(read(n, i0), dir) < 0;
            }
        }
    }
    return best;
}

class RoomModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(room.load((kModels + "DmTutorial.kmdl").c_str()));
        for (uint32_t b = 0; b < room.getBatchCount(); ++b)
            ASSERT_TRUE(room.getBatch(b)->computeNormals()) << "batch " << b;
    }
    Mesh room;
};

TEST_F(RoomModel, HasOneIndexedTriangleBatchPerTextureWithPositionsAndTextureCoordinates)
{
    ASSERT_EQ(room.getBatchCount(), 10u);
    for (uint32_t b = 0; b < 10; ++b) {
        const DrawBatch& batch = *room.getBatch(b);
        EXPECT_EQ(batch.primitiveType, Triangles) << b;
        EXPECT_GT(batch.indexCount, 0) << b;
        EXPECT_EQ(batch.indexCount % 3, 0) << b;
        EXPECT_EQ(batch.indexSize, 2) << b;
        const VertexAttribute* p = batch.attribute(Position, 0);
        const VertexAttribute* t = batch.attribute(TexCoord, 0);
        ASSERT_NE(p, nullptr) << b;
        ASSERT_NE(t, nullptr) << b;
        EXPECT_EQ(p->componentFormat, Float);
        EXPECT_EQ(p->componentCount, 3);
        EXPECT_EQ(t->componentFormat, Float);
        EXPECT_EQ(t->componentCount, 2);
        // Every vertex belongs to a triangle with an area: no normal is left at zero.
        const VertexAttribute* n = batch.attribute(Normal, 0);
        ASSERT_NE(n, nullptr);
        for (int32_t v = 0; v < batch.vertexCount; ++v) {
            float f[3];
            std::memcpy(f, batch.vertices + size_t(v) * batch.vertexSize + n->offset, sizeof f);
            ASSERT_NEAR(f[0] * f[0] + f[1] * f[1] + f[2] * f[2], 1.0f, 1e-4f) << "batch " << b << " vertex " << v;
        }
    }
}

TEST_F(RoomModel, EnclosesTheCameraStartAndTheLightsWithSurfacesFacingThem)
{
    // From each point, in the six axis directions and along the diagonals, the nearest
    // surface is a front face (culling keeps it) a little way off: the point is inside
    // the room and not inside a solid, and the room is closed around it.
    const Vector3 points[] = {
        {0, 0, -600}, {-800, -120, 190}, {800, -120, -190}, {160, -40, 70}, {-160, -40, -70}};
    std::vector<Vector3> dirs = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                dirs.push_back(normalized(Vector3(x, y, z)));
    for (const Vector3& p : points)
        for (const Vector3& d : dirs) {
            const Hit hit = castRay(room, p, d);
            const std::string where = "from (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                                      std::to_string(p.z) + ") along (" + std::to_string(d.x) + ", " +
                                      std::to_string(d.y) + ", " + std::to_string(d.z) + ")";
            ASSERT_GT(hit.distance, 0) << "open " << where;
            EXPECT_TRUE(hit.front) << "back face " << where;
            EXPECT_GT(hit.distance, 20) << where;
        }
}

// The committed camera path flies through the room: every step stays clear of the
// geometry, every view looks at the room's inside, and the lap reaches all four quarters.
TEST_F(RoomModel, TheCameraPathFliesThroughTheRoomWithoutCrossingASurface)
{
    FILE* f = std::fopen((kData + "/Demos/bench.dem").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<float> v(400 * 5 + 1);
    const size_t got = std::fread(v.data(), sizeof(float), v.size(), f);
    std::fclose(f);
    ASSERT_EQ(got, 400u * 5) << "400 records of five floats";

    int quarters[4] = {};
    for (size_t i = 0; i < 400; ++i) {
        const float* r = &v[i * 5];
        const float* next = &v[(i + 1) % 400 * 5];
        const Vector3 p(r[0], r[1], r[2]), q(next[0], next[1], next[2]);
        const std::string where = "record " + std::to_string(i);
        ++quarters[(p.x > 0 ? 1 : 0) + (p.z > 0 ? 2 : 0)];
        // The view's forward axis for these angles, as the frame loop moves along it.
        const Vector3 forward(-std::cos(r[3]) * std::sin(r[4]), -std::sin(r[3]), std::cos(r[3]) * std::cos(r[4]));
        const Hit ahead = castRay(room, p, forward);
        ASSERT_GT(ahead.distance, 100) << where << " looks at a surface too close or out of the room";
        EXPECT_TRUE(ahead.front) << where << " looks at a back face";
        const float step = length(q - p);
        EXPECT_LT(step, 40) << where << ": a smooth flight, no jump";
        const Hit path = castRay(room, p, normalized(q - p));
        EXPECT_TRUE(path.distance < 0 || path.distance > step + 20) << where << " to the next crosses a surface";
        EXPECT_TRUE(path.distance < 0 || path.front) << where << " moves inside a solid";
    }
    for (int n : quarters)
        EXPECT_GT(n, 50) << "every quarter of the room is visited";
}

TEST(DemoTextures, AreRgbPicturesOf256WithTheirWholeMipChain)
{
    std::vector<std::vector<uint8_t>> seen;
    for (const char* name : kTextureNames) {
        const std::string path = kModels + name + ".dds";
        ImageData image;
        ASSERT_TRUE(image.loadDds(path.c_str(), true, true)) << name;
        EXPECT_EQ(image.getFormat(), PixelFormat::Rgb8) << name;
        EXPECT_EQ(image.getWidth(), 256) << name;
        EXPECT_EQ(image.getHeight(), 256) << name;
        ASSERT_EQ(image.getMipLevelCount(), 9) << name;

        // The stored levels are the box-filtered chain of the top level.
        ImageData rebuilt(image);
        ASSERT_TRUE(rebuilt.buildMipChain());
        const size_t bytes = image.levelsByteSize(0, 9);
        EXPECT_EQ(std::memcmp(image.getPixels(), rebuilt.getPixels(), bytes), 0) << name;

        // A picture, not a flat colour, and unlike the others.
        const uint8_t* p = image.getPixels();
        double sum = 0, squares = 0;
        for (int i = 0; i < 256 * 256; ++i) {
            const double l = (p[3 * i] + p[3 * i + 1] + p[3 * i + 2]) / 3.0;
            sum += l;
            squares += l * l;
        }
        const double mean = sum / 65536, deviation = std::sqrt(squares / 65536 - mean * mean);
        EXPECT_GT(deviation, 10) << name;
        EXPECT_GT(mean, 40) << name;
        std::vector<uint8_t> top(p, p + 256 * 256 * 3);
        for (const auto& other : seen)
            EXPECT_NE(top, other) << name;
        seen.push_back(top);
    }
}

TEST(DemoFont, HasAWhiteGlyphInEveryPrintableCellAndNothingElsewhere)
{
    ImageData font;
    ASSERT_TRUE(font.load((kData + "/Textures/font2.dds").c_str(), true, Generate));
    ASSERT_EQ(font.getFormat(), PixelFormat::Rgba8);
    ASSERT_EQ(font.getWidth(), 256);
    ASSERT_EQ(font.getHeight(), 256);
    const uint8_t* p = font.getPixels();
    for (int c = 0; c < 256; ++c) {
        const int x0 = (c % 16) * 16, y0 = (c / 16) * 16;
        int covered = 0, onBorder = 0;
        bool white = true;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x) {
                const uint8_t* texel = p + (size_t(y) * 256 + x) * 4;
                white = white && texel[0] == 255 && texel[1] == 255 && texel[2] == 255;
                if (texel[3] > 128) {
                    ++covered;
                    // A glyph reaching its cell's edge bleeds into the neighbour's.
                    if (x == x0 || y == y0 || x == x0 + 15 || y == y0 + 15)
                        ++onBorder;
                }
            }
        EXPECT_TRUE(white) << c;
        if (c > 32 && c < 127) {
            EXPECT_GT(covered, 2) << "character " << c << " '" << char(c) << "'";
            EXPECT_EQ(onBorder, 0) << "character " << c << " '" << char(c) << "'";
        } else {
            EXPECT_EQ(covered, 0) << "character " << c;
        }
    }
}

}  // namespace
