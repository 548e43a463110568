// libFuzzer target: the model file reader over arbitrary bytes. A loaded batch must keep
// its attributes inside the vertex and its indexes below the vertex count; the batch
// operations must then run on it, and saving must give a file that loads back the same.
// A longer run than ./test.sh gives (LD_FUZZ_SECONDS=600 ./test.sh does it for all):
//   build/fuzz/fuzz/model_load_fuzz -max_total_time=600 build/fuzz/corpus-model_load_fuzz tests/fuzz/corpus/model_load
#include "model/Mesh.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* suffix) { return "/tmp/model_load_fuzz_" + std::to_string(getpid()) + suffix; }

bool writeAll(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void checkBatch(const DrawBatch& b)
{
    for (const VertexAttribute& a : b.attributes)
        if (a.offset < 0 || a.componentCount < 0 ||
            int64_t(a.offset) + int64_t(a.componentCount) * componentSize(a.componentFormat) > b.vertexSize)
            __builtin_trap();
    for (int32_t i = 0; i < b.indexCount; ++i)
        if (b.indexAt(i) >= uint32_t(b.vertexCount))
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = scratch(".in.kmdl"), out = scratch(".out.kmdl");
    if (!writeAll(in, data, size))
        return 0;
    Mesh mesh;
    if (!mesh.load(in.c_str())) {
        if (mesh.getBatchCount() != 0)
            __builtin_trap();
        return 0;
    }
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i)
        checkBatch(*mesh.getBatch(i));
    if (!mesh.save(out.c_str()))
        __builtin_trap();
    Mesh back;
    if (!back.load(out.c_str()) || back.getBatchCount() != mesh.getBatchCount())
        __builtin_trap();
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i) {
        DrawBatch& b = *mesh.getBatch(i);
        const DrawBatch& r = *back.getBatch(i);
        const size_t bytes = size_t(b.vertexCount) * size_t(b.vertexSize);
        if (r.vertexCount != b.vertexCount || r.vertexSize != b.vertexSize || r.indexCount != b.indexCount ||
            (bytes && std::memcmp(r.vertices, b.vertices, bytes) != 0))
            __builtin_trap();
        b.flipWinding();
        b.negateNormals();
        b.transformAttribute(Matrix4::rotationX(0.5f), Position, 0);
        b.computeNormals();
        b.weldVertices(4);
        checkBatch(b);
        b.removeAttribute(Position, 0);
        checkBatch(b);
    }
    return 0;
}
