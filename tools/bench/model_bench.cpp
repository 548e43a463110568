// Model library benchmarks. OBJ import of two generated grids of about a million
// triangles: "smooth" (quads with v/vt/vn corners, every corner shared by up to four
// faces: 502k vertices) and "faceted" (triangles with a normal each: 3M vertices), beside
// tinyobjloader and fast_obj (when the bench build found it) each followed by the
// de-duplication a user would write with a hash map, numbering vertices in order of first
// use as ours does. The model file reader beside a plain record read of the same file into
// fresh arrays. Before timing, every peer's vertices and indexes are checked equal to ours.
//
// The files are written once to the working directory on first use (about 250 MB).

#include "model/Mesh.h"
#include "tools/bench/BenchMain.h"

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
#ifdef LD_HAVE_FAST_OBJ
#define FAST_OBJ_IMPLEMENTATION
#include <fast_obj.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// 708 x 707 quads: 1,001,112 triangles.
const int kColumns = 708, kRows = 707;
const char* const kSmoothPath = "model_bench_grid.obj";
const char* const kFacetedPath = "model_bench_faceted.obj";
const char* const kModelPath = "model_bench_grid.kmdl";

// Gives 0 for a file that is missing, cannot be opened or is empty; writeFiles takes that as the
// sign to create it. A failed ftell returns -1 and ends as 0 too.
size_t fileSize(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fclose(f);
    return n > 0 ? size_t(n) : 0;
}

// Writes the part both OBJ files have in common: positions, texture coordinates and the requested
// number of normals. The fixed seed makes a rewritten file repeat the same values. The normals
// point roughly along z and are not scaled to unit length.
void writeGridData(FILE* f, int normals)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
    // A row of quads needs one more vertex than it has quads, so the grid has 709 x 708 = 501,972
    // positions and as many texture coordinates.
    const int w = kColumns + 1, h = kRows + 1;
    std::fprintf(f, "# %d x %d quads\ng grid\n", kColumns, kRows);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::fprintf(f, "v %f %f %f\n", x * 0.1f, y * 0.1f, jitter(random));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::fprintf(f, "vt %f %f\n", float(x) / kColumns, float(y) / kRows);
    for (int i = 0; i < normals; ++i)
        std::fprintf(f, "vn %f %f %f\n", jitter(random), jitter(random), 1.0f);
    std::fputs("usemtl grid\ns 1\n", f);
}

// A file that already has content is kept as it is, so after a change to the grid or the writer
// the old files must be deleted by hand. The model file comes last because it is made from the
// smooth OBJ.
void writeFiles()
{
    const int w = kColumns + 1;
    if (fileSize(kSmoothPath) == 0) {
        FILE* f = std::fopen(kSmoothPath, "wb");
        writeGridData(f, w * (kRows + 1));
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                // OBJ numbers from 1, hence the + 1. The corners go around the quad: the first one
                // has a = 1, b = 2, c = 711 and d = 710, with 709 vertices to a row. One number
                // serves position, texture coordinate and normal, since this file has a normal per
                // vertex.
                const int a = y * w + x + 1, b = a + 1, c = a + w + 1, d = a + w;
                std::fprintf(f, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c, d, d, d);
            }
        std::fclose(f);
    }
    if (fileSize(kFacetedPath) == 0) {
        FILE* f = std::fopen(kFacetedPath, "wb");
        // One normal per triangle: 2 x 708 x 707 = 1,001,112.
        writeGridData(f, 2 * kColumns * kRows);
        int n = 1;
        // n is the normal of the quad's first triangle and n + 1 that of the second, so it
        // advances by two. No two triangles share a normal, so no corners can merge across them,
        // and the import ends with 3 x 1,001,112 = 3,003,336 vertices.
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x, n += 2) {
                const int a = y * w + x + 1, b = a + 1, c = a + w + 1, d = a + w;
                std::fprintf(f, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, n, b, b, n, c, c, n);
                std::fprintf(f, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, n + 1, c, c, n + 1, d, d, n + 1);
            }
        std::fclose(f);
    }
    if (fileSize(kModelPath) == 0) {
        Mesh mesh;
        if (mesh.importObj(kSmoothPath))
            mesh.save(kModelPath);
    }
}

// Maps the benchmark argument to its file: 0 is smooth, anything else faceted.
const char* objPath(int64_t which) { return which ? kFacetedPath : kSmoothPath; }

// What an import produces: interleaved position, negated normal, texture coordinate, and
// 32-bit indexes.
struct Imported {
    // Eight floats to a vertex: three of position, three of normal, two of texture coordinate.
    // checkEqual divides by this 8 to print the vertex count.
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

// A corner is identified by its index numbers, not by the values behind them, so equal positions
// stored under two numbers stay two vertices.
struct CornerKey {
    uint32_t p, t, n;
    bool operator==(const CornerKey& o) const { return p == o.p && t == o.t && n == o.n; }
};
struct CornerHash {
    size_t operator()(const CornerKey& k) const
    {
        // Each index has its own odd multiplier. A plain xor would cancel equal numbers, and the
        // faceted file is full of corners like 5/5/9, where position and texture coordinate agree.
        uint64_t h = (uint64_t(k.p) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.t) * 0xC2B2AE3D27D4EB4Full) ^
                     (uint64_t(k.n) * 0x165667B19E3779F9ull);
        // Folds the high bits into the low ones, which matter most to a table that picks its
        // bucket from the low end of the hash.
        return size_t(h ^ (h >> 29));
    }
};

// The de-duplication as a user of a parser would write it: a hash map from corner to
// vertex number, the vertex written on first use.
class Dedup {
public:
    // corners is only an estimate used to reserve memory; a wrong one costs time or space but does
    // not change the result. out must outlive this object and start empty, since numbering begins
    // at 0.
    Dedup(Imported& out, size_t corners) : out_(out)
    {
        map_.reserve(corners / 2);
        out_.indices.reserve(corners);
    }
    void corner(const CornerKey& k, const float* position, const float* normal, const float* texCoord)
    {
        // The size is taken before the insertion, so new corners are numbered 0, 1, 2 and so on.
        // For a known corner try_emplace leaves the entry alone, and it->second is the number
        // given on first use.
        auto [it, fresh] = map_.try_emplace(k, uint32_t(map_.size()));
        if (fresh) {
            // The normal changes sign here because our importer stores it negated, and checkEqual
            // compares the floats directly.
            out_.vertices.insert(out_.vertices.end(), {position[0], position[1], position[2], -normal[0],
                                                       -normal[1], -normal[2], texCoord[0], texCoord[1]});
        }
        out_.indices.push_back(it->second);
    }

private:
    Imported& out_;
    std::unordered_map<CornerKey, uint32_t, CornerHash> map_;
};

// Copies batch 0 out, because the mesh ends with this function. Only this one batch is compared,
// which suits files with a single group and material.
bool importOurs(const char* path, Imported& out)
{
    Mesh mesh;
    if (!mesh.importObj(path))
        return false;
    const DrawBatch* b = mesh.getBatch(0);
    const float* v = reinterpret_cast<const float*>(b->vertices);
    // vertexSize is in bytes, so the division by 4 gives the number of floats: 32 bytes a vertex
    // are 8 floats.
    out.vertices.assign(v, v + size_t(b->vertexCount) * size_t(b->vertexSize) / 4);
    // Read as 32-bit, which both grids need: they have far more vertices than 16-bit indexes can
    // number.
    const uint32_t* i = static_cast<const uint32_t*>(b->indices);
    out.indices.assign(i, i + b->indexCount);
    return true;
}

bool importTinyObj(const char* path, Imported& out)
{
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // Polygons as they are: its own triangulation may cut a quad along the other diagonal.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path, nullptr, false))
        return false;
    // A quad's 4 corners become the 6 of two triangles, which is where 3 / 2 comes from. For
    // triangles it reserves half as much again as needed.
    size_t corners = 0;
    for (const auto& s : shapes)
        corners += s.mesh.indices.size() * 3 / 2;
    Dedup dedup(out, corners);
    for (const auto& s : shapes) {
        const tinyobj::index_t* face = s.mesh.indices.data();
        for (unsigned n : s.mesh.num_face_vertices) {
            // The same fan as ours: (0, 1, 2), (0, 2, 3), ...
            for (unsigned k = 2; k < n; ++k)
                for (unsigned c : {0u, k - 1, k}) {
                    // The indexes go straight into the arrays, which relies on every corner having
                    // all three parts, as the generated files do; tinyobjloader marks an absent
                    // one with -1.
                    const tinyobj::index_t& i = face[c];
                    dedup.corner(
                        CornerKey{uint32_t(i.vertex_index), uint32_t(i.texcoord_index), uint32_t(i.normal_index)},
                        &attrib.vertices[size_t(i.vertex_index) * 3], &attrib.normals[size_t(i.normal_index) * 3],
                        &attrib.texcoords[size_t(i.texcoord_index) * 2]);
                }
            face += n;
        }
    }
    return true;
}

#ifdef LD_HAVE_FAST_OBJ
bool importFastObj(const char* path, Imported& out)
{
    fastObjMesh* m = fast_obj_read(path);
    if (!m)
        return false;
    Dedup dedup(out, size_t(m->index_count) * 3 / 2);
    const fastObjIndex* corner = m->indices;
    for (unsigned f = 0; f < m->face_count; ++f) {
        const unsigned n = m->face_vertices[f];
        // The same fan as ours: (0, 1, 2), (0, 2, 3), ...
        for (unsigned k = 2; k < n; ++k)
            for (unsigned c : {0u, k - 1, k}) {
                // Used without subtracting 1, because fast_obj keeps a placeholder at element 0 of
                // each array. The numbers therefore differ from those of tinyobjloader, but the
                // map only needs them to be consistent within one import.
                const fastObjIndex& i = corner[c];
                dedup.corner(CornerKey{i.p, i.t, i.n}, &m->positions[size_t(i.p) * 3],
                             &m->normals[size_t(i.n) * 3], &m->texcoords[size_t(i.t) * 2]);
            }
        corner += n;
    }
    // Nothing in out points into the parsed mesh, as Dedup copied the values, so it can go now.
    fast_obj_destroy(m);
    return true;
}
#endif

// Runs an importer and ours on both files and prints the verdict. The comparison is exact, so it
// covers vertex order and index order as well as values. A failed import on either side also
// prints as differing, and the benchmarks run whatever the outcome.
void checkEqual(const char* name, bool (*import)(const char*, Imported&))
{
    for (int which = 0; which < 2; ++which) {
        Imported ours, theirs;
        const bool ok = importOurs(objPath(which), ours) && import(objPath(which), theirs);
        const bool same = ok && ours.indices == theirs.indices && ours.vertices == theirs.vertices;
        std::printf("%s on %s: %s (%zu vertices, %zu indexes)\n", name, which ? "faceted" : "smooth",
                    same ? "output equal to ours" : "OUTPUT DIFFERS", ours.vertices.size() / 8,
                    ours.indices.size());
    }
}

void BM_ImportObj(benchmark::State& state)
{
    const char* path = objPath(state.range(0));
    // The mesh is created and destroyed inside the loop, so allocating and freeing its arrays is
    // part of the time, as it is for the peers.
    for (auto _ : state) {
        Mesh mesh;
        if (!mesh.importObj(path)) {
            state.SkipWithError("import failed");
            return;
        }
        benchmark::DoNotOptimize(mesh.getBatch(0)->vertices);
    }
    // Throughput is in bytes of OBJ text, which lets the two files be compared although their
    // sizes differ.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}

void BM_TinyObjDedup(benchmark::State& state)
{
    const char* path = objPath(state.range(0));
    for (auto _ : state) {
        // Parsing and de-duplication are timed together, since only both give what importObj
        // delivers.
        Imported out;
        if (!importTinyObj(path, out)) {
            state.SkipWithError("tinyobjloader failed");
            return;
        }
        benchmark::DoNotOptimize(out.indices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}

#ifdef LD_HAVE_FAST_OBJ
void BM_FastObjDedup(benchmark::State& state)
{
    const char* path = objPath(state.range(0));
    for (auto _ : state) {
        Imported out;
        if (!importFastObj(path, out)) {
            state.SkipWithError("fast_obj failed");
            return;
        }
        benchmark::DoNotOptimize(out.indices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}

// fast_obj's parse alone, corners as they come.
void BM_FastObjParse(benchmark::State& state)
{
    const char* path = objPath(state.range(0));
    for (auto _ : state) {
        fastObjMesh* m = fast_obj_read(path);
        benchmark::DoNotOptimize(m);
        fast_obj_destroy(m);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(path)));
}
// Registered inside the #ifdef because the functions exist only there. Arg and ArgName extend the
// name to BM_FastObjDedup/faceted:0 and /faceted:1, the form main uses in its comparisons.
BENCHMARK(BM_FastObjDedup)->Arg(0)->Arg(1)->ArgName("faceted")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastObjParse)->Arg(0)->Arg(1)->ArgName("faceted")->Unit(benchmark::kMillisecond);
#endif

// Reads the file that writeFiles saved from the smooth grid, the same one BM_PlainRecordRead goes
// through.
void BM_MeshLoad(benchmark::State& state)
{
    for (auto _ : state) {
        Mesh mesh;
        if (!mesh.load(kModelPath)) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(mesh.getBatch(0)->vertices);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(kModelPath)));
}

// The floor: each record's fields and arrays read with fread into fresh arrays, nothing
// checked.
void BM_PlainRecordRead(benchmark::State& state)
{
    for (auto _ : state) {
        FILE* f = std::fopen(kModelPath, "rb");
        uint32_t head[2];
        std::vector<void*> arrays;
        // The second header word is the number of records that follow.
        if (std::fread(head, 4, 2, f) == 2)
            for (uint32_t b = 0; b < head[1]; ++b) {
                // As used below: 0 is the vertex count, 1 the index count, 2 the bytes per vertex,
                // 3 the bytes per index and 5 the attribute count. Field 4 is read past but not
                // needed.
                int32_t fields[6];
                if (std::fread(fields, 4, 6, f) != 6)
                    break;
                // An attribute takes 20 bytes in the file. The extra byte keeps the request above
                // zero for a record without attributes.
                void* attributes = std::malloc(size_t(fields[5]) * 20 + 1);
                void* vertices = std::malloc(size_t(fields[0]) * size_t(fields[2]));
                void* indices = std::malloc(size_t(fields[1]) * size_t(fields[3]));
                // The reads must keep this order, attributes, vertices, indexes, because that is
                // how the arrays follow each other in the file.
                size_t n = std::fread(attributes, 20, size_t(fields[5]), f);
                n += std::fread(vertices, size_t(fields[2]), size_t(fields[0]), f);
                n += std::fread(indices, size_t(fields[3]), size_t(fields[1]), f);
                benchmark::DoNotOptimize(n);
                arrays.insert(arrays.end(), {attributes, vertices, indices});
            }
        std::fclose(f);
        benchmark::DoNotOptimize(arrays.data());
        // Freed within the timed loop, to match BM_MeshLoad, whose mesh is destroyed there.
        for (void* p : arrays)
            std::free(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(kModelPath)));
}

BENCHMARK(BM_ImportObj)->Arg(0)->Arg(1)->ArgName("faceted")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyObjDedup)->Arg(0)->Arg(1)->ArgName("faceted")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRecordRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Comes before everything else, since the checks and the benchmarks all read these files.
    writeFiles();
    // Merely listing the benchmarks skips the checks, which import both large files several times.
    if (!bench::hasFlag(argc, argv, "--benchmark_list_tests")) {
        checkEqual("tinyobjloader + hash map", importTinyObj);
#ifdef LD_HAVE_FAST_OBJ
        checkEqual("fast_obj + hash map", importFastObj);
#else
        std::printf("fast_obj not found: set LD_BENCH_PEERS to a folder holding fast_obj.h\n");
#endif
    }
    // The names must match the registered ones, argument suffix included. The last number is the
    // ratio expected: 1 / 1.2, about 0.83, for the load, and 0.0 where the peer only parses and
    // does less work than importObj, so that no speed is demanded.
    return bench::run(
        argc, argv,
        {{"Mesh::load vs plain record read (within 1.2x)", "BM_MeshLoad", "BM_PlainRecordRead", 1 / 1.2},
         {"importObj smooth vs fast_obj + hash map", "BM_ImportObj/faceted:0", "BM_FastObjDedup/faceted:0", 1.0},
         {"importObj faceted vs fast_obj + hash map", "BM_ImportObj/faceted:1", "BM_FastObjDedup/faceted:1", 1.0},
         {"importObj smooth vs tinyobjloader + hash map", "BM_ImportObj/faceted:0", "BM_TinyObjDedup/faceted:0",
          1.0},
         {"importObj faceted vs tinyobjloader + hash map", "BM_ImportObj/faceted:1", "BM_TinyObjDedup/faceted:1",
          1.0},
         {"importObj smooth vs fast_obj parse alone", "BM_ImportObj/faceted:0", "BM_FastObjParse/faceted:0",
          0.0}});
}
