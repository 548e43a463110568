/*
 * Checks mesh data on the CPU side: how a batch stores interleaved vertices and indexes, and how
 * attribute edits, normals, winding and welding rewrite them. A typical test fills a small batch
 * through a helper, runs one operation and compares raw floats or the index list with values
 * worked out by hand. A position batch starts as three floats at offset 0 with a 12-byte stride,
 * and an added attribute goes on the end of the vertex. Several operations refuse by returning
 * false, and the tests then look at what was or was not changed.
 */
#include <gtest/gtest.h>

#include "ModelTestUtil.h"

#include <cmath>
#include <limits>

namespace {

TEST(Components, SizesAndByteScaling)
{
    EXPECT_EQ(componentSize(Float), 4);
    EXPECT_EQ(componentSize(UByte), 1);
    EXPECT_EQ(componentSize(7), 0);

    uint8_t bytes[4] = {0, 0, 0, 0};
    // Floats are scaled by 255, cut toward zero and reduced to the low byte: -0.5 gives -127.5,
    // then -127, which is stored as 256 - 127 = 129.
    const struct {
        float value;
        uint8_t stored;
    } cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 127},   // truncated, not rounded
        {2.0f, 254},   // 510 wraps to its low byte
        {-0.5f, 129},  // -127 wraps likewise
        {1e20f, 0},    // beyond any integer: no overflow
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        // A marker that no row expects, so a case storing 0 proves that the byte was written.
        bytes[1] = 0xAA;
        writeComponent(bytes, 1, UByte, c.value);
        EXPECT_EQ(bytes[1], c.stored) << c.value;
        EXPECT_EQ(bytes[0], 0) << "neighbour untouched";
    }
    bytes[2] = 255;
    EXPECT_FLOAT_EQ(readComponent(bytes, 2, UByte), 255 * 0.003921569f);
    EXPECT_EQ(readComponent(bytes, 2, 9), 0.0f);
    writeComponent(bytes, 0, 9, 1.0f);
    EXPECT_EQ(bytes[0], 0) << "unknown format writes nothing";

    float f[2] = {0, 0};
    // The index counts components, not bytes: index 1 of a Float lies at byte 4.
    writeComponent(reinterpret_cast<uint8_t*>(f), 1, Float, -3.25f);
    EXPECT_EQ(f[1], -3.25f);
    EXPECT_EQ(readComponent(reinterpret_cast<uint8_t*>(f), 1, Float), -3.25f);
}

TEST(DrawBatchData, NewBatchIsEmptyTriangles)
{
    DrawBatch b;
    EXPECT_EQ(b.vertices, nullptr);
    EXPECT_EQ(b.indices, nullptr);
    EXPECT_EQ(b.vertexCount + b.indexCount + b.vertexSize + b.indexSize, 0);
    EXPECT_EQ(b.attributes.count(), 0u);
    EXPECT_EQ(b.primitiveType, Triangles);
}

TEST(DrawBatchData, FreeDataKeepsCounts)
{
    DrawBatch b;
    positionBatch({1, 2, 3}, &b);
    setIndices16(b, {0, 0, 0});
    b.freeData();
    EXPECT_EQ(b.vertices, nullptr);
    EXPECT_EQ(b.indices, nullptr);
    // The counts survive the data, so a count above zero does not prove there is a block to read.
    EXPECT_EQ(b.vertexCount, 1);
    EXPECT_EQ(b.indexCount, 3);
}

TEST(Attributes, AddAppendsZeroedComponentsAfterTheOldBytes)
{
    DrawBatch b;
    positionBatch({1, 2, 3, 4, 5, 6}, &b);
    ASSERT_TRUE(b.addAttribute(TexCoord, Float, 2, 1));
    ASSERT_EQ(b.attributes.count(), 2u);
    const VertexAttribute& t = b.attributes[1];
    EXPECT_EQ(t.type, TexCoord);
    EXPECT_EQ(t.offset, 12);
    EXPECT_EQ(t.index, 1);
    EXPECT_EQ(b.vertexSize, 20);
    const float expected[] = {1, 2, 3, 0, 0, 4, 5, 6, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(vertexFloat(b, i / 5, (i % 5) * 4), expected[i]) << i;

    EXPECT_FALSE(b.addAttribute(TexCoord, Float, 2, 1)) << "the pair is taken";
    EXPECT_EQ(b.vertexSize, 20);
    EXPECT_TRUE(b.addAttribute(TexCoord, UByte, 4, 0)) << "another unit is another attribute";
    EXPECT_EQ(b.attributes[2].offset, 20);
    EXPECT_EQ(b.vertexSize, 24);
    // The position is written on success alone: 99 becomes 2, and the failed search for Color
    // leaves that 2 in place.
    uint32_t at = 99;
    EXPECT_TRUE(b.findAttribute(TexCoord, 0, &at));
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(b.findAttribute(Color, 0, &at));
    EXPECT_EQ(at, 2u);
}

TEST(Attributes, RemoveShiftsLaterOffsetsAndCutsTheBytes)
{
    // Three attributes of three floats at 0, 12, 24; vertex v holds 100v + component.
    struct Case {
        // List order and byte order part ways here. Removing Position moves the last record,
        // Color, into slot 0, yet the bytes still hold the normal first: Normal moves from 12 to 0
        // and Color from 24 to 12.
        int32_t removed;
        std::vector<int32_t> typesAfter, offsetsAfter;
        std::vector<float> vertex1After;
    } cases[] = {
        // The last record fills the gap, so the list order changes.
        {Position, {Color, Normal}, {12, 0}, {110, 111, 112, 120, 121, 122}},
        {Normal, {Position, Color}, {0, 12}, {100, 101, 102, 120, 121, 122}},
        {Color, {Position, Normal}, {0, 12}, {100, 101, 102, 110, 111, 112}},
    };
    for (const Case& c : cases) {
        DrawBatch b;
        std::vector<float> floats;
        for (int v = 0; v < 2; ++v)
            for (int k = 0; k < 9; ++k)
                floats.push_back(float(100 * v + 10 * (k / 3) + k % 3));
        setFloatVertices(b, floats, 9);
        b.attributes.append({Position, Float, 3, 0, 0});
        b.attributes.append({Normal, Float, 3, 12, 0});
        b.attributes.append({Color, Float, 3, 24, 0});
        ASSERT_TRUE(b.removeAttribute(c.removed, 0));
        EXPECT_EQ(b.vertexSize, 24);
        ASSERT_EQ(b.attributes.count(), 2u);
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(b.attributes[i].type, c.typesAfter[i]) << c.removed;
            EXPECT_EQ(b.attributes[i].offset, c.offsetsAfter[i]) << c.removed;
        }
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(vertexFloat(b, 1, 4 * k), c.vertex1After[k]) << c.removed << " " << k;
        EXPECT_FALSE(b.removeAttribute(c.removed, 0));
    }
}

TEST(Attributes, RemoveRefusesBytesSharedWithAnotherAttribute)
{
    // Layouts a model file may hold: a colour over the position's last bytes, and an
    // empty attribute inside them.
    DrawBatch b;
    // Position covers bytes 0 to 11 and the colour 8 to 11, so cutting the position out would
    // destroy the colour. The refusal must leave stride and list untouched.
    setFloatVertices(b, {1, 2, 3, 4}, 4);
    b.attributes.append({Position, Float, 3, 0, 0});
    b.attributes.append({Color, UByte, 4, 8, 0});
    EXPECT_FALSE(b.removeAttribute(Position, 0));
    EXPECT_EQ(b.vertexSize, 16);
    EXPECT_EQ(b.attributes.count(), 2u);

    DrawBatch e;
    setFloatVertices(e, {1, 2, 3, 4}, 4);
    e.attributes.append({Position, Float, 3, 0, 0});
    // With no components this attribute owns no bytes and does not block the removal. Its offset 4
    // lies inside the 12 removed bytes, so it moves to 0, where the cut was made, and not to 4 -
    // 12.
    e.attributes.append({TexCoord, Float, 0, 4, 0});
    e.attributes.append({Normal, UByte, 4, 12, 0});
    ASSERT_TRUE(e.removeAttribute(Position, 0));
    EXPECT_EQ(e.vertexSize, 4);
    EXPECT_EQ(e.attribute(TexCoord, 0)->offset, 0);
    EXPECT_EQ(e.attribute(Normal, 0)->offset, 0);
}

TEST(Attributes, VerticesEqualWithinHalfAThousandth)
{
    const struct {
        float a, b;
        bool equal;
    } cases[] = {
        {1.0f, 1.0004f, true},
        {1.0f, 1.0006f, false},
        {1.0006f, 1.0f, false},
        {-2.0f, -2.0f, true},
    };
    for (const auto& c : cases) {
        DrawBatch b;
        positionBatch({0, 5, c.a, 0, 5, c.b}, &b);
        EXPECT_EQ(b.verticesEqual(b.vertices, b.vertices + 12), c.equal) << c.a << " " << c.b;
    }
    // Bytes compare as their scaled values: one step (1/255) is far beyond the tolerance.
    DrawBatch colours;
    ASSERT_TRUE(positionBatch({0, 0, 0, 0, 0, 0}, &colours)->addAttribute(Color, UByte, 4, 0));
    EXPECT_TRUE(colours.verticesEqual(colours.vertices, colours.vertices + 16));
    colours.vertices[16 + 12 + 3] = 1;
    EXPECT_FALSE(colours.verticesEqual(colours.vertices, colours.vertices + 16));
}

std::vector<float> normalOf(const DrawBatch& b, int vertex)
{
    const VertexAttribute* n = b.attribute(Normal, 0);
    return {vertexFloat(b, vertex, n->offset, 0), vertexFloat(b, vertex, n->offset, 1),
            vertexFloat(b, vertex, n->offset, 2)};
}

TEST(ComputeNormals, SingleTriangleFacesByWinding)
{
    // Counter-clockwise order gives (1,0,0) x (0,1,0) = (0,0,1); swapping the last two indexes
    // swaps the factors and so the sign.
    const struct {
        std::vector<uint32_t> order;
        float z;
    } cases[] = {{{0, 1, 2}, 1.0f}, {{0, 2, 1}, -1.0f}};
    for (const auto& c : cases) {
        DrawBatch b;
        positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0}, &b);
        setIndices32(b, c.order);
        ASSERT_TRUE(b.computeNormals());
        EXPECT_EQ(b.vertexSize, 24);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(normalOf(b, v), (std::vector<float>{0, 0, c.z})) << v;
    }
}

TEST(ComputeNormals, SharedVerticesWeighTrianglesByArea)
{
    // Triangle A lies in z = 0, triangle B in x = 0 with twice A's area; they share the
    // edge 1-2, whose vertices lean 2:1 toward +x.
    DrawBatch b;
    positionBatch({-1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, -2}, &b);
    // A = (0,1,2): (1,0,0) x (1,2,0) = (0,0,2), area 1.
    // B = (1,3,2): (0,1,-2) x (0,2,0) = (4,0,0), area 2.
    setIndices16(b, {0, 1, 2, 1, 3, 2});
    ASSERT_TRUE(b.computeNormals());
    // The shared vertices add the unscaled cross products, (4,0,0) + (0,0,2), and normalize the
    // sum: its length is sqrt(20), giving about (0.894, 0, 0.447). Adding unit normals would give
    // 0.707 twice and lose the area weighting.
    const float s = 1.0f / std::sqrt(20.0f);
    for (int v : {1, 2}) {
        const std::vector<float> n = normalOf(b, v);
        EXPECT_NEAR(n[0], 4 * s, 1e-6) << v;
        EXPECT_NEAR(n[1], 0, 1e-6) << v;
        EXPECT_NEAR(n[2], 2 * s, 1e-6) << v;
    }
    EXPECT_EQ(normalOf(b, 0), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(normalOf(b, 3), (std::vector<float>{1, 0, 0}));
}

TEST(ComputeNormals, UnusedVertexKeepsAZeroNormal)
{
    DrawBatch b;
    positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0, 7, 7, 7}, &b);
    setIndices16(b, {0, 1, 2, 0, 0, 0});  // plus a triangle of no area
    ASSERT_TRUE(b.computeNormals());
    // No triangle uses vertex 3, so its sum stays zero and has to be left alone; dividing by its
    // length would give NaN. The triangle 0, 0, 0 adds a zero vector and must not disturb vertex
    // 0.
    EXPECT_EQ(normalOf(b, 3), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(normalOf(b, 0), (std::vector<float>{0, 0, 1}));
}

TEST(ComputeNormals, Refusals)
{
    {
        DrawBatch b;  // already has normals: nothing changes
        positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0}, &b);
        ASSERT_TRUE(b.addAttribute(Normal, Float, 3, 0));
        setIndices16(b, {0, 1, 2});
        const Bytes before = vertexBytes(b);
        EXPECT_FALSE(b.computeNormals());
        EXPECT_EQ(vertexBytes(b), before);
        EXPECT_EQ(b.attributes.count(), 2u);
    }
    {
        DrawBatch b;  // non-indexed: no attribute added
        positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0}, &b);
        // The absence of indexes is noticed before the attribute is added, so the stride stays 12.
        EXPECT_FALSE(b.computeNormals());
        EXPECT_EQ(b.vertexSize, 12);
        EXPECT_FALSE(b.findAttribute(Normal, 0));
    }
    {
        DrawBatch b;  // quads: the zero normals stay
        positionBatch({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, &b);
        setIndices16(b, {0, 1, 2, 3});
        b.setPrimitiveType(Quads);
        // The primitive type is rejected after the normals were added. A false result therefore
        // does not mean an unchanged batch: this one has gained zero normals.
        EXPECT_FALSE(b.computeNormals());
        EXPECT_TRUE(b.findAttribute(Normal, 0));
        EXPECT_EQ(normalOf(b, 2), (std::vector<float>{0, 0, 0}));
    }
}

TEST(ComputeNormals, IndexBeyondTheVerticesIsSkipped)
{
    DrawBatch b;
    positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0}, &b);
    // The second triangle names vertex 3 of a three-vertex batch. It is left out, and the call
    // still succeeds with the first triangle's normal.
    setIndices16(b, {0, 1, 2, 0, 1, 3});
    ASSERT_TRUE(b.computeNormals());
    EXPECT_EQ(normalOf(b, 0), (std::vector<float>{0, 0, 1}));
}

TEST(FlipWinding, ReversesEachPrimitive)
{
    const struct {
        int32_t primitive;
        int width;
        std::vector<uint32_t> before, after;
    } cases[] = {
        {Quads, 2, {0, 1, 2, 3}, {3, 2, 1, 0}},
        {Quads, 4, {0, 1, 2, 3, 4, 5, 6, 7}, {3, 2, 1, 0, 7, 6, 5, 4}},
        {Triangles, 2, {0, 1, 2, 3, 4, 5}, {2, 1, 0, 5, 4, 3}},
        {Triangles, 4, {0, 1, 2, 3, 4}, {2, 1, 0, 3, 4}},  // the incomplete tail stays
    };
    for (const auto& c : cases) {
        DrawBatch b;
        positionBatch(std::vector<float>(24, 0.0f), &b);
        if (c.width == 2)
            setIndices16(b, std::vector<uint16_t>(c.before.begin(), c.before.end()));
        else
            setIndices32(b, c.before);
        b.setPrimitiveType(c.primitive);
        ASSERT_TRUE(b.flipWinding());
        EXPECT_EQ(indexList(b), c.after) << c.primitive << " " << c.width;
    }
}

TEST(FlipWinding, NonIndexedMovesWholeVerticesAndOtherPrimitivesFail)
{
    DrawBatch b;
    positionBatch({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, &b);
    ASSERT_TRUE(b.flipWinding());
    // Without indexes the 12-byte vertices themselves change places: 0, 1, 2 becomes 2, 1, 0.
    // Vertex 3 starts a triangle that is never completed, so it stays.
    const float expected[] = {2, 1, 0, 3};
    for (int v = 0; v < 4; ++v)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(vertexFloat(b, v, 0, k), expected[v]) << v;
    b.setPrimitiveType(2);
    EXPECT_FALSE(b.flipWinding());
}

TEST(NegateNormals, NegatesUpToThreeComponents)
{
    DrawBatch b;
    positionBatch({0, 0, 0, 0, 0, 0}, &b);
    EXPECT_FALSE(b.negateNormals());
    ASSERT_TRUE(b.addAttribute(Normal, Float, 3, 0));
    // Fetched after addAttribute, which lays the vertices out anew. Floats 3 to 5 are vertex 0's
    // normal, behind its position.
    float* v = reinterpret_cast<float*>(b.vertices);
    v[3] = 1, v[4] = -2, v[5] = 0.5f;
    ASSERT_TRUE(b.negateNormals());
    EXPECT_EQ(v[3], -1);
    EXPECT_EQ(v[4], 2);
    EXPECT_EQ(v[5], -0.5f);

    // A short normal is negated in its own bytes only (ASan sees any write past them).
    DrawBatch shortNormal;
    shortNormal.attributes.append({Normal, Float, 1, 0, 0});
    shortNormal.setVertices(ownedCopy(std::vector<float>{4}), 1, 4);
    ASSERT_TRUE(shortNormal.negateNormals());
    EXPECT_EQ(vertexFloat(shortNormal, 0, 0), -4);
}

TEST(TransformAttribute, UsesTheRotationPartOnly)
{
    DrawBatch b;
    positionBatch({1, 2, 3}, &b);
    ASSERT_TRUE(b.addAttribute(TexCoord, Float, 2, 0));
    float* v = reinterpret_cast<float*>(b.vertices);
    v[3] = 1, v[4] = 2;
    // The arguments go column by column, so x becomes 1x + 2y + 3z. For (1, 2, 3) the result is
    // (14, 32, 50); with the translation applied x would be 114.
    Matrix4 m(1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 100, 200, 300, 1);  // translation ignored
    ASSERT_TRUE(b.transformAttribute(m, Position, 0));
    EXPECT_EQ(v[0], 1 * 1 + 2 * 2 + 3 * 3);
    EXPECT_EQ(v[1], 4 * 1 + 5 * 2 + 6 * 3);
    EXPECT_EQ(v[2], 7 * 1 + 8 * 2 + 9 * 3);
    // Two components: z counts as 0 and only x and y are written back.
    ASSERT_TRUE(b.transformAttribute(m, TexCoord, 0));
    EXPECT_EQ(v[3], 1 * 1 + 2 * 2);
    EXPECT_EQ(v[4], 4 * 1 + 5 * 2);
    EXPECT_FALSE(b.transformAttribute(m, Normal, 0));
}

TEST(WeldVertices, MergesEqualVerticesWithinTheWindow)
{
    // Two copies of one triangle, not indexed.
    const std::vector<float> twice = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    {
        DrawBatch b;
        positionBatch(twice, &b);
        // The argument is how many vertices back the search reaches. Each copy sits 3 behind its
        // twin, so 3 is just enough. The size falls from 6 x 12 = 72 bytes to 3 x 12 + 6 x 2 = 48.
        b.weldVertices(3);
        EXPECT_EQ(b.vertexCount, 3);
        EXPECT_EQ(b.indexSize, 2);
        EXPECT_EQ(indexList(b), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2}));
        EXPECT_EQ(vertexFloat(b, 1, 0), 1);
    }
    {
        DrawBatch b;  // a window of 2 reaches no copy: 6 vertices plus indexes is larger
        positionBatch(twice, &b);
        // Nothing merges, so 72 bytes of vertices plus 12 of new indexes would make 84, and the
        // batch is left as it was.
        b.weldVertices(2);
        EXPECT_EQ(b.vertexCount, 6);
        EXPECT_EQ(b.indices, nullptr);
    }
    {
        // Window 1 merges only neighbours: a a b a -> a b a.
        DrawBatch b;
        positionBatch({5, 5, 5, 5, 5, 5.0002f, 6, 6, 6, 5, 5, 5}, &b);
        // Old vertices 0 and 1 map to 0, 2 to 1 and 3 to 2, which turns this list into 0, 0, 1, 2,
        // 2, 0. Vertex 3 equals vertex 0 but lies three places on, out of reach.
        setIndices32(b, {0, 1, 2, 3, 3, 1});
        b.weldVertices(1);
        EXPECT_EQ(b.vertexCount, 3);
        EXPECT_EQ(b.indexSize, 2);
        EXPECT_EQ(indexList(b), (std::vector<uint32_t>{0, 0, 1, 2, 2, 0}));
        EXPECT_EQ(vertexFloat(b, 2, 0), 5) << "kept vertices keep their order";
    }
}

TEST(WeldVertices, ChangesOnlyWhenStrictlySmaller)
{
    // Two equal one-float vertices, not indexed: 8 bytes before, and one vertex plus two
    // 16-bit indexes is 8 bytes too.
    DrawBatch b;
    b.attributes.append({Position, Float, 1, 0, 0});
    setFloatVertices(b, {3, 3}, 1);
    b.weldVertices(1);
    EXPECT_EQ(b.vertexCount, 2);
    EXPECT_EQ(b.indices, nullptr);
    // A third copy tips it: 4 + 3 x 2 bytes against 12.
    DrawBatch c;
    c.attributes.append({Position, Float, 1, 0, 0});
    setFloatVertices(c, {3, 3, 3}, 1);
    c.weldVertices(2);
    EXPECT_EQ(c.vertexCount, 1);
    EXPECT_EQ(indexList(c), (std::vector<uint32_t>{0, 0, 0}));
}

TEST(WeldVertices, IndexesStay32BitFrom65536KeptVertices)
{
    const struct {
        // The width goes by the number of vertices kept. With 65536 the highest index is 65535,
        // which 16 bits could still hold, yet the width stays at 4 bytes.
        uint32_t kept;
        int32_t width;
    } cases[] = {{65535, 2}, {65536, 4}};
    for (const auto& c : cases) {
        // `kept` distinct positions and a copy of the last one, each indexed once.
        std::vector<float> xyz;
        std::vector<uint32_t> indexes;
        for (uint32_t i = 0; i <= c.kept; ++i) {
            // Whole numbers up to 65535 are exact in a float and 1 apart, far beyond the merge
            // tolerance, so the appended copy and its twin are the only pair that merges.
            const float x = float(i < c.kept ? i : c.kept - 1);
            xyz.insert(xyz.end(), {x, 0, 0});
            indexes.push_back(i);
        }
        DrawBatch b;
        positionBatch(xyz, &b);
        setIndices32(b, indexes);
        b.weldVertices(1);
        EXPECT_EQ(uint32_t(b.vertexCount), c.kept);
        EXPECT_EQ(b.indexSize, c.width) << c.kept;
        EXPECT_EQ(b.indexAt(int32_t(c.kept)), c.kept - 1) << c.kept;
    }
}

TEST(WeldVertices, SkipsMergedVerticesAndLeavesBadIndexesAlone)
{
    // 0 = a, 1 = a (merged into 0), 2 = a: the look-back skips 1 and finds 0.
    DrawBatch b;
    positionBatch({1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}, &b);
    setIndices32(b, {0, 1, 2, 3});
    b.weldVertices(2);
    EXPECT_EQ(b.vertexCount, 2);
    EXPECT_EQ(indexList(b), (std::vector<uint32_t>{0, 0, 0, 1}));

    DrawBatch bad;
    positionBatch({1, 1, 1, 1, 1, 1}, &bad);
    // Index 2 points past the two vertices. Although those are equal and within reach, nothing is
    // merged and the indexes stay 32-bit.
    setIndices32(bad, {0, 1, 2});
    bad.weldVertices(4);
    EXPECT_EQ(bad.vertexCount, 2);
    EXPECT_EQ(bad.indexSize, 4);
}

TEST(MeshData, OwnsTheBatchesItIsGiven)
{
    int destroyed = 0;
    {
        CountingMesh mesh(&destroyed);
        EXPECT_EQ(mesh.getBatchCount(), 0u);
        mesh.addBatch(mesh.createBatch());
        mesh.addBatch(mesh.createBatch());
        // A null batch takes a slot and counts towards the total, yet there is nothing in it to
        // destroy: three slots, two destructions.
        mesh.addBatch(nullptr);
        EXPECT_EQ(mesh.getBatchCount(), 3u);
        EXPECT_EQ(mesh.getBatch(2), nullptr);
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
