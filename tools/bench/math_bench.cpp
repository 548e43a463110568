// Matrix4 and fastInverseSqrt against GLM and the C library, with the ratios at the end. Each benchmark works through
// an array of inputs so that nothing folds into a constant; the throughput is per item.
#include "math/Matrix4.h"
#include "tools/bench/BenchMain.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Serves as array size, wrap-around modulus and items per pass, so every benchmark here covers the
// same amount of work in one iteration.
const int count = 256;

// The generator is seeded afresh on each call, so within a build each caller gets the same 256
// matrices. Each one is a rotation combined with a translation, which always has an inverse, so
// the inverse benchmarks never meet a singular matrix.
std::vector<Matrix4> matrices()
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> angle(-3, 3), offset(-10, 10);
    std::vector<Matrix4> result;
    for (int i = 0; i < count; ++i) {
        Matrix4 m = Matrix4::rotationZXY(angle(random), angle(random), angle(random));
        m.translate(Vector3(offset(random), offset(random), offset(random)));
        result.push_back(m);
    }
    return result;
}

// Converts the very matrices the Matrix4 benchmarks use, so both sides work on equal numbers.
// make_mat4 reads sixteen consecutive floats from m.m, column by column.
std::vector<glm::mat4> glmMatrices()
{
    std::vector<glm::mat4> result;
    for (const Matrix4& m : matrices())
        result.push_back(glm::make_mat4(m.m));
    return result;
}

// The lower bound of 0.01 keeps zero out, for which 1 / sqrt has no finite result.
std::vector<float> positives()
{
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(0.01f, 1000.0f);
    std::vector<float> result;
    for (int i = 0; i < count; ++i)
        result.push_back(value(random));
    return result;
}

void BM_Multiply_Matrix4(benchmark::State& state)
{
    std::vector<Matrix4> a = matrices(), out(count);
    for (auto _ : state) {
        // Each matrix is multiplied by its successor; the modulo pairs the last, 255, with matrix
        // 0, so no index leaves the array.
        for (int i = 0; i < count; ++i)
            out[i] = a[i] * a[(i + 1) % count];
        // Hands the output pointer to the optimizer as used, and ClobberMemory then makes it treat
        // the stored results as read. Without the pair the loop could be dropped as having no
        // effect.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // One iteration is a pass over the whole array, so it counts as 256 items.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Multiply_Glm(benchmark::State& state)
{
    std::vector<glm::mat4> a = glmMatrices(), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = a[i] * a[(i + 1) % count];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Inverse_Matrix4(benchmark::State& state)
{
    std::vector<Matrix4> a = matrices(), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = inverse(a[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// glm::inverse is the general 4x4 inverse and makes no use of these matrices being rotations with
// an offset.
void BM_Inverse_Glm(benchmark::State& state)
{
    std::vector<glm::mat4> a = glmMatrices(), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = glm::inverse(a[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TransformVector_Matrix4(benchmark::State& state)
{
    std::vector<Matrix4> a = matrices();
    // The vector is the same in every slot; only the matrix changes from item to item.
    std::vector<Vector3> v(count, Vector3(1, 2, 3)), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = transformVector(a[i], v[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// GLM's direction transform: the matrix times (v, 0).
void BM_TransformVector_Glm(benchmark::State& state)
{
    std::vector<glm::mat4> a = glmMatrices();
    std::vector<glm::vec3> v(count, glm::vec3(1, 2, 3)), out(count);
    for (auto _ : state) {
        // With w = 0 the translation column is multiplied away, and the vec3 conversion drops the
        // resulting w.
        for (int i = 0; i < count; ++i)
            out[i] = glm::vec3(a[i] * glm::vec4(v[i], 0.0f));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Measures speed alone: the results are not compared with those of the sqrtf version.
void BM_InverseSqrt_Fast(benchmark::State& state)
{
    std::vector<float> x = positives(), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = fastInverseSqrt(x[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_InverseSqrt_Sqrtf(benchmark::State& state)
{
    std::vector<float> x = positives(), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = 1.0f / sqrtf(x[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Shown in the results for reference only, as no comparison at the end names it.
void BM_InverseSqrt_Glm(benchmark::State& state)
{
    std::vector<float> x = positives(), out(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            out[i] = glm::inversesqrt(x[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

// The function name becomes the benchmark's name, and BENCH_MAIN refers to it as a string, so a
// rename has to be made in both places.
BENCHMARK(BM_Multiply_Matrix4);
BENCHMARK(BM_Multiply_Glm);
BENCHMARK(BM_Inverse_Matrix4);
BENCHMARK(BM_Inverse_Glm);
BENCHMARK(BM_TransformVector_Matrix4);
BENCHMARK(BM_TransformVector_Glm);
BENCHMARK(BM_InverseSqrt_Fast);
BENCHMARK(BM_InverseSqrt_Sqrtf);
BENCHMARK(BM_InverseSqrt_Glm);

// Each row holds a label, our benchmark, the peer and the ratio expected between them. The inverse
// row's 1 / 1.5, about 0.67, matches its label: ours may take up to 1.5 times as long as GLM.
BENCH_MAIN({"Matrix4 multiply vs GLM", "BM_Multiply_Matrix4", "BM_Multiply_Glm", 1.0},
           {"Matrix4 inverse vs GLM (within 1.5x)", "BM_Inverse_Matrix4", "BM_Inverse_Glm", 1 / 1.5},
           {"transformVector vs GLM", "BM_TransformVector_Matrix4", "BM_TransformVector_Glm", 1.0},
           {"fastInverseSqrt vs 1 / sqrtf", "BM_InverseSqrt_Fast", "BM_InverseSqrt_Sqrtf", 1.0})
