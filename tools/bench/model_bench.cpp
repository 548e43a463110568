// Model library benchmarks: OBJ import of a generated grid of about a million triangles
// (quads with v/vt/vn corners, every corner shared by up to four faces) beside
// tinyobjloader parsing the same file, and the model file reader beside a plain read of
// the same bytes. Reading the file alone is the floor of both. Bytes are file bytes, so
// bytes_per_second reads as file throughput.
//
// The files are written once to the working directory on first use ("model_bench_grid.obj"
// and "model_bench_grid.kmdl", about 90 MB together).

#include "model/Mesh.h"

#include <benchmark/benchmark.h>

#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// 708 x 707 quads: 1,001,112 triangles.
const int kColumns = 708, kRows = 707;
const char* const kObjPath = "model_bench_grid.obj";
const char* const kModelPath = "model_bench_grid.kmdl";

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

void writeGrid()
{
    if (fileSize(kObjPath) > 0)
        return;
    FILE* f = std::fopen(kObjPath, "wb");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
    const int w = kColumns + 1, h = kRows + 1;
    std::fprintf(f, "# %d x %d quads\ng grid\n", kColumns, kRows);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::fprintf(f, "v %f %f %f\n", x * 0.1f, y * 0.1f, jitter(random));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::fprintf(f, "vt %f %f\n", float(x) / kColumns, float(y) / kRows);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::fprintf(f, "vn %f %f %f\n", jitter(random), jitter(random), 1.0f);
    std::fputs("usemtl grid\ns 1\n", f);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const int a = y * w + x + 1, b = a + 1, c = a + w + 1, d = a + w;
            std::fprintf(f, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c, d, d, d);
        }
    std::fclose(f);
}

void writeModel()
{
    writeGrid();
    if (fileSize(kModelPath) > 0)
        return;
    Mesh mesh;
    if (mesh.importObj(kObjPath))
        mesh.save(kModelPath);
}

void readWhole(benchmark::State& state, const char* path)
{
    const size_t size = fileSize(path);
    std::vector<char> buffer(size);
    for (auto _ : state) {
        FILE* f = std::fopen(path, "rb");
        const size_t n = std::fread(buffer.data(), 1, size, f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_ReadObjFile(benchmark::State& state)
{
    writeGrid();
    readWhole(state, kObjPath);
}

void BM_ImportObj(benchmark::State& state)
{
    writeGrid();
    int32_t triangles = 0, vertices = 0;
    for (auto _ : state) {
        Mesh mesh;
        if (!mesh.importObj(kObjPath)) {
            state.SkipWithError("import failed");
            return;
        }
        triangles = mesh.getBatch(0)->indexCount / 3;
        vertices = mesh.getBatch(0)->vertexCount;
    }
    state.counters["triangles"] = triangles;
    state.counters["vertices"] = vertices;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(kObjPath)));
}

// tinyobjloader's own parse: corners are kept as they come, not de-duplicated.
void BM_TinyObjParse(benchmark::State& state)
{
    writeGrid();
    const bool triangulate = state.range(0) != 0;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, kObjPath, nullptr, triangulate)) {
            state.SkipWithError("tinyobjloader failed");
            return;
        }
        benchmark::DoNotOptimize(shapes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileSize(kObjPath)));
}

void BM_ReadModelFile(benchmark::State& state)
{
    writeModel();
    readWhole(state, kModelPath);
}

void BM_MeshLoad(benchmark::State& state)
{
    writeModel();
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

} // namespace

BENCHMARK(BM_ReadObjFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportObj)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_TinyObjParse)->Arg(0)->Arg(1)->ArgName("triangulate")->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MeshLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
