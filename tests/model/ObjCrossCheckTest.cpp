// Our OBJ import against an independent parser (tinyobjloader): the same triangles, the
// same number of distinct corners and the same positions, normals and texture
// coordinates at every corner.
#define TINYOBJLOADER_IMPLEMENTATION
#include "model/ObjReference.h"

#include <gtest/gtest.h>

#include "ModelTestUtil.h"

namespace {

// Opens the file for reading and closes it at once, so a file that is there but cannot be read
// counts as absent too.
bool fileExists(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

// Compares corner i of our index list with corner i of the reference, which works because both fan
// polygons from the first corner and keep the order of the faces. A failed ASSERT leaves this
// function but not its caller, so a loop over several files goes on to the next one.
void crossCheck(const std::string& path)
{
    SCOPED_TRACE(path);
    Reference ref;
    ASSERT_TRUE(loadReference(path, ref));
    Mesh mesh;
    ASSERT_TRUE(mesh.importObj(path.c_str()));
    const DrawBatch& b = *mesh.getBatch(0);

    // Has to stop here on a difference, since the loop below uses one i for both lists.
    ASSERT_EQ(size_t(b.indexCount), ref.corners.size()) << "triangle count";
    EXPECT_EQ(size_t(b.vertexCount), distinctCorners(ref)) << "distinct corners";

    const VertexAttribute* normal = b.attribute(Normal, 0);
    const VertexAttribute* texCoord = b.attribute(TexCoord, 0);
    EXPECT_EQ(normal != nullptr, !ref.attrib.normals.empty());
    EXPECT_EQ(texCoord != nullptr, !ref.attrib.texcoords.empty());
    // The bound is absolute near zero and relative for large values: 1e-6 at 0, about 1e-4 at 100.
    auto near = [](float ours, float theirs) {
        return std::fabs(ours - theirs) <= 1e-6f * (1 + std::fabs(theirs));
    };
    // Caps the output for a badly wrong file. The limit is tested between corners, so the last
    // corner reported may take the count past 10.
    int mismatches = 0;
    for (size_t i = 0; i < ref.corners.size() && mismatches < 10; ++i) {
        const tinyobj::index_t& c = ref.corners[i];
        const uint32_t v = b.indexAt(int32_t(i));
        ASSERT_LT(v, uint32_t(b.vertexCount));
        for (int k = 0; k < 3; ++k)
            if (!near(vertexFloat(b, int(v), 0, k), ref.attrib.vertices[3 * size_t(c.vertex_index) + k])) {
                ADD_FAILURE() << "position of corner " << i << " component " << k;
                ++mismatches;
            }
        // The reference marks a corner that names no normal with a negative index, and such a
        // corner is not compared. The minus below is there because our import negates normals.
        if (normal && c.normal_index >= 0)
            for (int k = 0; k < 3; ++k)
                if (!near(vertexFloat(b, int(v), normal->offset, k),
                          -ref.attrib.normals[3 * size_t(c.normal_index) + k])) {
                    ADD_FAILURE() << "normal of corner " << i;
                    ++mismatches;
                }
        if (texCoord && c.texcoord_index >= 0)
            for (int k = 0; k < 2; ++k)
                if (!near(vertexFloat(b, int(v), texCoord->offset, k),
                          ref.attrib.texcoords[2 * size_t(c.texcoord_index) + k])) {
                    ADD_FAILURE() << "texture coordinate of corner " << i;
                    ++mismatches;
                }
    }
}

TEST(ObjCrossCheck, GeneratedFixtures)
{
    for (const char* name : {"cube_v.obj", "grid_v_vt.obj", "grid_v_vn.obj", "grid_v_vt_vn.obj", "polygons.obj",
                             "relative_crlf.obj", "long_line.obj"})
        crossCheck(dataPath(name));
}

// Models made outside the project, from Debian's assimp-testmodels package when present.
TEST(ObjCrossCheck, ModelsFromOutside)
{
#ifdef _WIN32
    const std::string root = "Z:/usr/share/assimp/models/OBJ/";
#else
    const std::string root = "/usr/share/assimp/models/OBJ/";
#endif
    // Tells a run that compared something from one where no model was installed, which is reported
    // as skipped and not as passed.
    int found = 0;
    for (const char* name : {"spider.obj", "WusonOBJ.obj", "box.obj"}) {
        if (!fileExists(root + name))
            continue;
        ++found;
        crossCheck(root + name);
    }
    if (found == 0)
        GTEST_SKIP() << "assimp-testmodels is not installed";
}

}  // namespace
