/*
 * Writes one batch or a whole mesh as OBJ text. Both exportObj methods first run checkExportable,
 * then create the file and hand each batch to writeBatch, which relies on that check having
 * passed. An ObjCounts passed from batch to batch shifts the face numbers, so batches must be
 * written in file order with the same counts object. Single prints are not checked; the stream's
 * error flag is read once before the file is closed.
 */
#include "model/Mesh.h"
#include "text/FailureReason.h"
#include "text/FileWrite.h"

#include <cstdio>

namespace {

void writeVector(FILE* file, const char* prefix, const uint8_t* vertex, const VertexAttribute& a)
{
    // Components the attribute lacks print as 0.0000 and those past the third are dropped: two
    // components 1 and 2 give "1.0000 2.0000 0.0000".
    float v[3] = {0, 0, 0};
    for (int k = 0; k < a.componentCount && k < 3; ++k)
        v[k] = readComponent(vertex + a.offset, k, a.componentFormat);
    std::fprintf(file, "%s %.4f %.4f %.4f\n", prefix, v[0], v[1], v[2]);
}

int cornersPerPrimitive(const DrawBatch& b)
{
    // 0 marks a type that cannot be exported. checkExportable turns it away, otherwise the face
    // loop in writeBatch would step by 0 and never end.
    return b.primitiveType == Triangles ? 3 : b.primitiveType == Quads ? 4 : 0;
}

// False, with the reason, for a batch that OBJ text cannot hold.
bool checkExportable(const DrawBatch& b)
{
    if (cornersPerPrimitive(b) == 0)
        return failBecause("batch is neither triangles nor quads");
    if (!b.attribute(Position, 0))
        return failBecause("batch has no positions");
    return true;
}

// How many v, vt and vn lines the file holds before a batch: OBJ numbers run through the
// whole file.
struct ObjCounts {
    unsigned positions = 0, texCoords = 0, normals = 0;
};

// The dialect of a common modelling package: a default group, one smoothing group and
// the default shading-group material.
void writeBatch(FILE* file, const DrawBatch& b, ObjCounts& before)
{
    const int corners = cornersPerPrimitive(b);
    // Not null, because checkExportable has found the same attribute.
    const VertexAttribute* position = b.attribute(Position, 0);
    const VertexAttribute* normal = b.attribute(Normal, 0);
    const VertexAttribute* texCoord = b.attribute(TexCoord, 0);

    std::fputs("g default\n", file);
    for (int32_t i = 0; i < b.vertexCount; ++i)
        writeVector(file, "v", b.vertices + size_t(i) * b.vertexSize, *position);
    if (texCoord) {
        for (int32_t i = 0; i < b.vertexCount; ++i) {
            std::fputs("vt", file);
            for (int k = 0; k < texCoord->componentCount; ++k)
                std::fprintf(file, " %.4f",
                             readComponent(b.vertices + size_t(i) * b.vertexSize + texCoord->offset, k,
                                           texCoord->componentFormat));
            std::fputs("\n", file);
        }
    }
    if (normal)
        for (int32_t i = 0; i < b.vertexCount; ++i)
            writeVector(file, "vn", b.vertices + size_t(i) * b.vertexSize, *normal);
    std::fputs("s 1\ng object\nusemtl initialShadingGroup\n", file);
    if (b.indices) {
        // Indexes left over after the last whole face are ignored: with 7 indexes and triangles,
        // faces start at 0 and 3, and 6 + 3 > 7 ends the loop.
        for (int32_t p = 0; p + corners <= b.indexCount; p += corners) {
            std::fputs("f", file);
            for (int c = 0; c < corners; ++c) {
                // OBJ counts from 1. A vertex's position, texture coordinate and normal share its
                // index but have separate offsets, as earlier batches may lack some of them. After
                // a batch of 8 vertices without normals, index 0 is written "9//1".
                const unsigned n = b.indexAt(p + c) + 1u;
                std::fprintf(file, " %u", n + before.positions);
                if (texCoord || normal)
                    std::fputs("/", file);
                if (texCoord)
                    std::fprintf(file, "%u", n + before.texCoords);
                if (normal)
                    std::fprintf(file, "/%u", n + before.normals);
            }
            std::fputs("\n", file);
        }
    }
    // Added only after the faces are written, since they need the totals of the batches before
    // this one.
    const unsigned count = unsigned(b.vertexCount > 0 ? b.vertexCount : 0);
    before.positions += count;
    before.texCoords += texCoord ? count : 0;
    before.normals += normal ? count : 0;
}

}  // namespace

bool DrawBatch::exportObj(const char* path) const
{
    clearFailureReason();
    // Checked before fopen, because "wb" empties an existing file.
    if (!checkExportable(*this))
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return failBecauseOfErrno("cannot create file");
    ObjCounts counts;
    writeBatch(file, *this, counts);
    // fprintf reports errors through the stream's error flag.
    return closeWrittenFile(file, path, !std::ferror(file));
}

bool Mesh::exportObj(const char* path) const
{
    clearFailureReason();
    // All batches are checked before the file is created, so a bad last batch cannot leave half an
    // export behind.
    for (uint32_t i = 0; i < getBatchCount(); ++i)
        if (!checkExportable(*getBatch(i)))
            return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return failBecauseOfErrno("cannot create file");
    ObjCounts counts;
    for (uint32_t i = 0; i < getBatchCount(); ++i)
        writeBatch(file, *getBatch(i), counts);
    return closeWrittenFile(file, path, !std::ferror(file));
}
