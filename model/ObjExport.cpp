#include "model/Mesh.h"
#include "text/FailureReason.h"
#include "text/FileWrite.h"

#include <cstdio>

namespace {

void writeVector(FILE* file, const char* prefix, const uint8_t* vertex, const VertexAttribute& a)
{
    float v[3] = {0, 0, 0};
    for (int k = 0; k < a.componentCount && k < 3; ++k)
        v[k] = readComponent(vertex + a.offset, k, a.componentFormat);
    std::fprintf(file, "%s %.4f %.4f %.4f\n", prefix, v[0], v[1], v[2]);
}

} // namespace

// The dialect of a common modelling package: a default group, one smoothing group and
// the default shading-group material.
bool DrawBatch::exportObj(const char* path) const
{
    clearFailureReason();
    const int corners = primitiveType == Triangles ? 3 : primitiveType == Quads ? 4 : 0;
    const VertexAttribute* position = attribute(Position, 0);
    if (corners == 0)
        return failBecause("batch is neither triangles nor quads");
    if (!position)
        return failBecause("batch has no positions");
    const VertexAttribute* normal = attribute(Normal, 0);
    const VertexAttribute* texCoord = attribute(TexCoord, 0);
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return failBecauseOfErrno("cannot create file");

    std::fputs("g default\n", file);
    for (int32_t i = 0; i < vertexCount; ++i)
        writeVector(file, "v", vertices + size_t(i) * vertexSize, *position);
    if (texCoord) {
        for (int32_t i = 0; i < vertexCount; ++i) {
            std::fputs("vt", file);
            for (int k = 0; k < texCoord->componentCount; ++k)
                std::fprintf(file, " %.4f",
                             readComponent(vertices + size_t(i) * vertexSize + texCoord->offset, k,
                                           texCoord->componentFormat));
            std::fputs("\n", file);
        }
    }
    if (normal)
        for (int32_t i = 0; i < vertexCount; ++i)
            writeVector(file, "vn", vertices + size_t(i) * vertexSize, *normal);
    std::fputs("s 1\ng object\nusemtl initialShadingGroup\n", file);
    if (indices) {
        for (int32_t p = 0; p + corners <= indexCount; p += corners) {
            std::fputs("f", file);
            for (int c = 0; c < corners; ++c) {
                const unsigned n = indexAt(p + c) + 1u;
                std::fprintf(file, " %u", n);
                if (texCoord || normal)
                    std::fputs("/", file);
                if (texCoord)
                    std::fprintf(file, "%u", n);
                if (normal)
                    std::fprintf(file, "/%u", n);
            }
            std::fputs("\n", file);
        }
    }
    // fprintf reports errors through the stream's error flag.
    return closeWrittenFile(file, path, !std::ferror(file));
}
