// kmdl as a program: conversions both ways keep what the importer reads, the options do
// what they say, and info reports what the library holds and what an independent OBJ
// parser counts.
#define TINYOBJLOADER_IMPLEMENTATION
#include "model/ObjReference.h"

#include "ToolRun.h"
#include "model/Mesh.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <functional>

using nlohmann::json;

namespace {

// Reads each index through indexAt and widens it to 32 bits, so batches that store indexes in
// different sizes can still be compared.
std::vector<uint32_t> indexList(const DrawBatch& b)
{
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < b.indexCount; ++i)
        out.push_back(b.indexAt(i));
    return out;
}

// Reads component k of one attribute of one vertex as a float, from the interleaved vertex data.
// With a vertexSize of 20 and an offset of 12, vertex 2 is read from byte 2 * 20 + 12 = 52. The
// caller must keep vertex and k within the batch and the attribute.
float component(const DrawBatch& b, int32_t vertex, const VertexAttribute& a, int k)
{
    return readComponent(b.vertices + size_t(vertex) * b.vertexSize + a.offset, k, a.componentFormat);
}

// Same primitives, corners and attribute layout, and every attribute value within `tolerance`.
void expectSameBatch(const DrawBatch& a, const DrawBatch& b, float tolerance)
{
    // A fatal check leaves only this helper, not the test that called it. The order matters too:
    // the counts must agree before the loops below read both batches with the same vertex numbers.
    ASSERT_EQ(a.primitiveType, b.primitiveType);
    ASSERT_EQ(indexList(a), indexList(b));
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.attributes.count(), b.attributes.count());
    // Limits the output when a whole batch is wrong. The limit is tested between vertices, so the
    // last one may carry it a little past 10, and it is shared by all the attributes.
    int mismatches = 0;
    for (const VertexAttribute& attribute : a.attributes) {
        // Attributes are paired by type and index, and each side is read at its own offset, so the
        // values can be compared even where the layouts place them differently.
        const VertexAttribute* other = b.attribute(attribute.type, attribute.index);
        ASSERT_NE(other, nullptr) << "attribute type " << attribute.type;
        ASSERT_EQ(other->componentCount, attribute.componentCount);
        for (int32_t v = 0; v < a.vertexCount && mismatches < 10; ++v)
            for (int k = 0; k < attribute.componentCount; ++k)
                if (std::fabs(component(a, v, attribute, k) - component(b, v, *other, k)) > tolerance) {
                    ADD_FAILURE() << "vertex " << v << " attribute " << attribute.type << " component " << k;
                    ++mismatches;
                }
    }
}

// Returns the parsed array even for a single file, so callers look at entry 0. Output that is not
// JSON gives a discarded value instead of an exception.
json infoJson(const std::string& file)
{
    const ToolRun run = kmdl("info --json " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    return json::parse(run.out, nullptr, false);
}

// Binary mode keeps the line ends as written. The temporary stream closes at the end of the
// statement, so the file is complete before a tool is started on it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(KmdlConvert, ObjToModelToObjKeepsTrianglesCornersAndAttributes)
{
    for (const char* name : {"cube_v.obj", "grid_v_vt.obj", "grid_v_vn.obj", "grid_v_vt_vn.obj", "polygons.obj",
                             "relative_crlf.obj"}) {
        SCOPED_TRACE(name);
        // The new extension is added to the whole name, giving cube_v.obj.kmdl and cube_v.obj.obj.
        // The tool goes by the last extension, and the names do not collide between rows.
        const std::string model = scratch(std::string(name) + ".kmdl"), back = scratch(std::string(name) + ".obj");
        const std::string source = dataPath(std::string("model/") + name);
        ToolRun run = kmdl("convert -q " + source + " " + model);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        run = kmdl("convert -q " + model + " " + back);
        ASSERT_EQ(run.status, 0) << run.err;

        // The source is imported directly by the library, the model file is loaded, and the OBJ
        // written from that model is imported again. The first of these is the yardstick for the
        // other two.
        Mesh original, stored, again;
        ASSERT_TRUE(original.importObj(source.c_str()));
        ASSERT_TRUE(stored.load(model.c_str()));
        ASSERT_TRUE(again.importObj(back.c_str()));
        ASSERT_EQ(stored.getBatchCount(), 1u);
        // The model file holds exactly what the importer made; the OBJ text keeps four
        // decimals, and its normals read back with the sign the original file gave them.
        expectSameBatch(*original.getBatch(0), *stored.getBatch(0), 0.0f);
        // Rounding to four decimals moves a value by at most 0.00005, and the rest of the
        // tolerance leaves room for float error.
        expectSameBatch(*original.getBatch(0), *again.getBatch(0), 0.00006f);
        std::remove(model.c_str());
        std::remove(back.c_str());
    }
}

TEST(KmdlConvert, ModelOfSeveralBatchesBecomesOneObjFile)
{
    const std::string room = std::string(LD_DEMO_DATA) + "/Models/DmTutorial/DmTutorial.kmdl";
    const std::string obj = scratch("room.obj");
    const ToolRun run = kmdl("convert -q " + room + " " + obj);
    ASSERT_EQ(run.status, 0) << run.err;
    Mesh mesh, back;
    ASSERT_TRUE(mesh.load(room.c_str()));
    ASSERT_TRUE(back.importObj(obj.c_str()));
    const json d = infoJson(room);
    // Every corner of every batch must arrive in the single batch of the import, so its index
    // count equals the total that info gives for the whole model.
    EXPECT_EQ(back.getBatch(0)->indexCount, d[0]["indexCount"].get<int>());
    // The importer shares equal corners across batches; the positions stay where they were.
    const VertexAttribute* p = back.getBatch(0)->attribute(Position, 0);
    ASSERT_NE(p, nullptr);
    // The start values lie far outside the model, so the first vertex replaces both of them.
    float lo = 1e9f, hi = -1e9f;
    for (int32_t v = 0; v < back.getBatch(0)->vertexCount; ++v) {
        lo = std::min(lo, component(*back.getBatch(0), v, *p, 1));
        hi = std::max(hi, component(*back.getBatch(0), v, *p, 1));
    }
    // Component 1 is y. EXPECT_FLOAT_EQ allows only 4 units in the last place, so the lowest and
    // highest heights have to come through the OBJ text practically unchanged.
    EXPECT_FLOAT_EQ(lo, d[0]["bounds"]["min"][1].get<float>());
    EXPECT_FLOAT_EQ(hi, d[0]["bounds"]["max"][1].get<float>());
    std::remove(obj.c_str());
}

// Two triangles sharing an edge, written with a v line per corner, so only welding can
// share their vertices; and no normals, so --normals adds them.
const char* const kSplitQuad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 0 0\nv 1 1 0\nv 0 1 0\n"
                               "f 1 2 3\nf 4 5 6\n";

TEST(KmdlConvert, OptionsChangeTheModel)
{
    const std::string obj = scratch("quad.obj");
    writeText(obj, kSplitQuad);
    Mesh plain;
    // Imported without options, this is the baseline that the checks compare with. The lambdas
    // capture it by reference, so it has to outlive the table.
    ASSERT_TRUE(plain.importObj(obj.c_str()));
    const DrawBatch& p = *plain.getBatch(0);
    const VertexAttribute& position = p.attributes[0];

    // The row with a weld window of 1 keeps all 6 vertices: the repeated corners 3 and 4 equal
    // vertices 0 and 2, which lie 3 and 2 places back and so outside the window.
    const struct {
        const char* options;
        std::function<void(const DrawBatch&)> check;
    } cases[] = {
        {"--scale 2.5",
         [&](const DrawBatch& b) {
             // Scaling keeps the order of the vertices, so vertex v can be compared with the same
             // number in the baseline.
             for (int32_t v = 0; v < b.vertexCount; ++v)
                 for (int k = 0; k < 3; ++k)
                     EXPECT_FLOAT_EQ(component(b, v, *b.attribute(Position, 0), k),
                                     2.5f * component(p, v, position, k));
         }},
        {"--flip",
         [&](const DrawBatch& b) {
             // The plain list is 0 to 5 in order. Flipping swaps the first and third corner of
             // each triangle, which turns 0 1 2 into 2 1 0 and 3 4 5 into 5 4 3.
             EXPECT_EQ(indexList(b), (std::vector<uint32_t>{2, 1, 0, 5, 4, 3}));
         }},
        {"--weld",
         [&](const DrawBatch& b) {
             EXPECT_EQ(b.vertexCount, 4);
             EXPECT_EQ(b.indexSize, 2);
             // Vertex 3 repeats vertex 0 and vertex 4 repeats vertex 2, so the second triangle
             // becomes 0, 2 and a new vertex. That one was number 5 and moves up to 3, the next
             // free place.
             EXPECT_EQ(indexList(b), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
         }},
        {"--weld --weld-window 1", [&](const DrawBatch& b) { EXPECT_EQ(b.vertexCount, 6); }},
        {"--normals",
         [&](const DrawBatch& b) {
             // The quad lies in the plane z = 0 and is wound counterclockwise. For the first
             // triangle the edges (1,0,0) and (1,1,0) have the cross product (0,0,1), so each
             // normal must have z = 1.
             const VertexAttribute* n = b.attribute(Normal, 0);
             ASSERT_NE(n, nullptr);
             for (int32_t v = 0; v < b.vertexCount; ++v)
                 EXPECT_FLOAT_EQ(component(b, v, *n, 2), 1.0f) << v;
         }},
        {"--flip --normals",
         [&](const DrawBatch& b) {
             const VertexAttribute* n = b.attribute(Normal, 0);
             ASSERT_NE(n, nullptr);
             // The sign shows that the normals follow the flipped winding. Had they been made from
             // the original winding and left alone, z would still be 1.
             EXPECT_FLOAT_EQ(component(b, 0, *n, 2), -1.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string model = scratch("quad.kmdl");
        const ToolRun run = kmdl(std::string("convert -q ") + c.options + " " + obj + " " + model);
        ASSERT_EQ(run.status, 0) << run.err;
        Mesh mesh;
        ASSERT_TRUE(mesh.load(model.c_str()));
        // A fatal failure inside a check returns from the lambda alone, so the model file is still
        // removed and the next row still runs.
        c.check(*mesh.getBatch(0));
        std::remove(model.c_str());
    }
    std::remove(obj.c_str());
}

TEST(KmdlInfo, ReportsWhatTheLibraryHolds)
{
    const std::string room = std::string(LD_DEMO_DATA) + "/Models/DmTutorial/DmTutorial.kmdl";
    Mesh mesh;
    ASSERT_TRUE(mesh.load(room.c_str()));
    const json all = infoJson(room);
    ASSERT_TRUE(all.is_array());
    ASSERT_EQ(all.size(), 1u);
    const json& d = all[0];
    EXPECT_EQ(d["file"], room);
    EXPECT_EQ(d["fileBytes"].get<size_t>(), readText(room).size());
    // The loop below takes batches from both sides by the same index, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(d["batchCount"].get<uint32_t>(), mesh.getBatchCount());
    int64_t vertices = 0, indexes = 0;
    float lowest = 1e9f;
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i) {
        const DrawBatch& b = *mesh.getBatch(i);
        const json& j = d["batches"][i];
        EXPECT_EQ(j["primitive"], "triangles");
        EXPECT_EQ(j["vertexCount"].get<int>(), b.vertexCount);
        EXPECT_EQ(j["vertexSize"].get<int>(), b.vertexSize);
        EXPECT_EQ(j["indexCount"].get<int>(), b.indexCount);
        EXPECT_EQ(j["indexSize"].get<int>(), b.indexSize);
        // Three indexes make a triangle only in a plain triangle list, which the check of the
        // primitive name above establishes.
        EXPECT_EQ(j["triangles"].get<int>(), b.indexCount / 3);
        ASSERT_EQ(j["attributes"].size(), b.attributes.count());
        for (uint32_t k = 0; k < b.attributes.count(); ++k) {
            EXPECT_EQ(j["attributes"][k]["offset"].get<int>(), b.attributes[k].offset);
            EXPECT_EQ(j["attributes"][k]["count"].get<int>(), b.attributes[k].componentCount);
            EXPECT_EQ(j["attributes"][k]["format"], "float");
        }
        // The first attribute has to be the position, because the search for the lowest point
        // below reads attributes[0] as one.
        EXPECT_EQ(j["attributes"][0]["type"], "position");
        vertices += b.vertexCount;
        indexes += b.indexCount;
        for (int32_t v = 0; v < b.vertexCount; ++v)
            lowest = std::min(lowest, component(b, v, b.attributes[0], 1));
    }
    // The totals for the file must be the sums over its batches, gathered by the loop above from
    // the library's own counts.
    EXPECT_EQ(d["vertexCount"].get<int64_t>(), vertices);
    EXPECT_EQ(d["indexCount"].get<int64_t>(), indexes);
    EXPECT_EQ(d["triangles"].get<int64_t>(), indexes / 3);
    EXPECT_FLOAT_EQ(d["bounds"]["min"][1].get<float>(), lowest);

    // The text form says the same in words, a line per batch and attribute.
    const ToolRun text = kmdl("info " + room);
    ASSERT_EQ(text.status, 0);
    // The 10 is fixed in the text, so this check is tied to this particular model, while the other
    // numbers come from the loaded mesh.
    EXPECT_NE(text.out.find("10 batches, " + std::to_string(vertices) + " vertices, " + std::to_string(indexes) +
                            " indexes, " + std::to_string(indexes / 3) + " triangles"),
              std::string::npos)
        << text.out;
    // Batches are numbered from 0, so batch 9 is the last of the ten.
    EXPECT_NE(text.out.find("  batch 9: triangles"), std::string::npos);
    // Offset 12 follows from the position in front of it: three floats of 4 bytes each.
    EXPECT_NE(text.out.find("    texcoord 0: float x2 at offset 12"), std::string::npos);
}

// Models made outside the project (Debian's assimp-testmodels): converted, then their
// info against the triangles and distinct corners tinyobjloader counts.
TEST(KmdlInfo, OutsideModelsMatchAnIndependentParser)
{
    const std::string root = LD_OUTSIDE_MODELS;
    int compared = 0;
    for (const char* name : {"spider.obj", "WusonOBJ.obj", "box.obj", "cube_usemtl.obj", "concave_polygon.obj",
                             "regr01.obj", "multiple_spaces.obj", "box_without_lineending.obj"}) {
        SCOPED_TRACE(name);
        const std::string path = root + "/" + name;
        // An absent model is passed over, and the test is skipped only when none of them was
        // found, so a partial set is still compared.
        if (!fileExists(path))
            continue;
        Reference ref;
        ASSERT_TRUE(loadReference(path, ref));
        const std::string model = scratch("outside.kmdl");
        const ToolRun run = kmdl("convert -q " + path + " " + model);
        ASSERT_EQ(run.status, 0) << run.err;
        const json d = infoJson(model);
        ASSERT_EQ(d.size(), 1u);
        // The reference lists corners with three to a triangle, so its length divided by 3 is the
        // triangle count and the length itself is the index count.
        EXPECT_EQ(d[0]["triangles"].get<size_t>(), ref.corners.size() / 3);
        EXPECT_EQ(d[0]["indexCount"].get<size_t>(), ref.corners.size());
        // The importer makes one vertex for each different corner, however many faces use it, so
        // the vertex count must equal the number of distinct corners.
        EXPECT_EQ(d[0]["vertexCount"].get<size_t>(), distinctCorners(ref));
        const json& attributes = d[0]["batches"][0]["attributes"];
        auto has = [&](const char* type) {
            for (const json& a : attributes)
                if (a["type"] == type)
                    return true;
            return false;
        };
        // The model must have normals exactly when the OBJ file has them: a missing attribute
        // fails the test, and so does an invented one. The same holds for texture coordinates.
        EXPECT_EQ(has("normal"), !ref.attrib.normals.empty());
        EXPECT_EQ(has("texcoord"), !ref.attrib.texcoords.empty());
        // info on the OBJ text itself counts what converting it gives.
        const json direct = infoJson(path);
        EXPECT_EQ(direct[0]["vertexCount"], d[0]["vertexCount"]);
        EXPECT_EQ(direct[0]["triangles"], d[0]["triangles"]);
        std::remove(model.c_str());
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "assimp-testmodels is not installed";
}

}  // namespace
