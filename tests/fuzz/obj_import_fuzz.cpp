// libFuzzer target: the OBJ importer over arbitrary text. An imported batch must index
// only its own vertices, and what it exports must import again to as many triangles. The
// import's fast paths must give what the general rules give for the same text, and so must
// an import that gets the text in small pieces.
// A longer run than ./test.sh gives (LD_FUZZ_SECONDS=600 ./test.sh does it for all):
//   build/fuzz/fuzz/obj_import_fuzz -max_total_time=600 build/fuzz/corpus-obj_import_fuzz tests/fuzz/corpus/obj_import
#include "model/Mesh.h"
#include "model/ObjImport.h"
#include "text/FailureReason.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string scratch(const char* suffix) { return "/tmp/obj_import_fuzz_" + std::to_string(getpid()) + suffix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = scratch(".in.obj"), out = scratch(".out.obj");
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;
    Mesh mesh;
    const bool imported = mesh.importObj(in.c_str());
    const std::string reason = failureReason();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Mesh general, pieces;
    if (importObjText(general, text.c_str(), text.size(), false) != imported)
        __builtin_trap();
    if (!imported && (mesh.getBatchCount() != 0 || reason != failureReason()))
        __builtin_trap();
    if (importObjText(pieces, text.c_str(), text.size(), true, 1 + size % 13) != imported)
        __builtin_trap();
    if (!imported)
        return reason == failureReason() ? 0 : (__builtin_trap(), 0);
    DrawBatch& b = *mesh.getBatch(0);
    for (const Mesh* other : {&general, &pieces}) {
        const DrawBatch& g = *other->getBatch(0);
        if (g.vertexCount != b.vertexCount || g.vertexSize != b.vertexSize || g.indexCount != b.indexCount ||
            (b.vertexCount &&
             std::memcmp(g.vertices, b.vertices, size_t(b.vertexCount) * size_t(b.vertexSize)) != 0) ||
            (b.indexCount && std::memcmp(g.indices, b.indices, size_t(b.indexCount) * 4) != 0))
            __builtin_trap();
    }
    if (b.indexCount % 3 != 0 || b.vertexCount > b.indexCount)
        __builtin_trap();
    for (int32_t i = 0; i < b.indexCount; ++i)
        if (b.indexAt(i) >= uint32_t(b.vertexCount))
            __builtin_trap();
    if (!b.exportObj(out.c_str()))
        __builtin_trap();
    Mesh back;
    if (!back.importObj(out.c_str()) || back.getBatch(0)->indexCount != b.indexCount ||
        back.getBatch(0)->vertexCount != b.vertexCount)
        __builtin_trap();
    b.computeNormals();
    b.weldVertices(8);
    return 0;
}
