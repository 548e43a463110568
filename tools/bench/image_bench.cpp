// Image library benchmarks: DXT1 decoding and bicubic 512 -> 256 resampling, each beside
// a reference implementation (libsquish, stb_image_resize) as a point of comparison.
// Throughput is counted in decoded (output) bytes for DXT, in source bytes for resampling.
//
// libsquish is loaded at run time so that the bench builds without linking it; without
// the library its benchmark reports an error and the others still run.

#include "image/ImageData.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include <dlfcn.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> randomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> b(n);
    for (auto& v : b)
        v = uint8_t(random());
    return b;
}

// A smooth picture: resampling costs the same whatever the values, but this is closer to
// what textures hold.
std::vector<uint8_t> picture(int w, int h, int channels)
{
    std::vector<uint8_t> b(size_t(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                b[(size_t(y) * w + x) * channels + c] = uint8_t((x * (c + 1) + y * 3 + ((x ^ y) & 15)) & 255);
    return b;
}

constexpr int dxtSize = 1024;

void DecodeDxt1(benchmark::State& state)
{
    const int channels = int(state.range(0));
    const auto blocks = randomBytes(size_t(dxtSize / 4) * (dxtSize / 4) * 8, 1);
    std::vector<uint8_t> out(size_t(dxtSize) * dxtSize * channels);
    for (auto _ : state) {
        decodeBlockLevel(out.data(), blocks.data(), dxtSize, dxtSize, channels, PixelFormat::Dxt1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(DecodeDxt1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

using SquishDecompressImage = void (*)(unsigned char*, int, int, const void*, int);

SquishDecompressImage loadSquish()
{
    void* library = dlopen("libsquish.so.0", RTLD_NOW);
    // squish::DecompressImage(u8* rgba, int width, int height, void const* blocks, int flags)
    return library ? reinterpret_cast<SquishDecompressImage>(dlsym(library, "_ZN6squish15DecompressImageEPhiiPKvi"))
                   : nullptr;
}

void DecodeDxt1_libsquish(benchmark::State& state)
{
    static const SquishDecompressImage decompress = loadSquish();
    if (!decompress) {
        state.SkipWithError("libsquish.so.0 not found (apt-get install libsquish-dev)");
        return;
    }
    const auto blocks = randomBytes(size_t(dxtSize / 4) * (dxtSize / 4) * 8, 1);
    std::vector<uint8_t> out(size_t(dxtSize) * dxtSize * 4);
    for (auto _ : state) {
        decompress(out.data(), dxtSize, dxtSize, blocks.data(), 1 /* kDxt1 */);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(DecodeDxt1_libsquish)->Unit(benchmark::kMicrosecond);

void ResampleBicubic(benchmark::State& state)
{
    const int channels = int(state.range(0));
    const PixelFormat format = channels == 4 ? PixelFormat::Rgba8 : PixelFormat::Rgb8;
    auto source = picture(512, 512, channels);
    for (auto _ : state) {
        ImageData image;
        image.attachPixels(source.data(), 512, 512, format, false, false);
        image.resample(256, 256, ResampleFilter::Bicubic);
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(ResampleBicubic)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void ResampleBilinear(benchmark::State& state)
{
    auto source = picture(512, 512, 4);
    for (auto _ : state) {
        ImageData image;
        image.attachPixels(source.data(), 512, 512, PixelFormat::Rgba8, false, false);
        image.resample(256, 256, ResampleFilter::Bilinear);
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(ResampleBilinear)->Unit(benchmark::kMicrosecond);

// stb_image_resize with a cubic filter of its own (Catmull-Rom) and its default for
// downsampling (Mitchell), linear colour space, no alpha weighting.
void ResampleCubic_stb(benchmark::State& state)
{
    const int channels = int(state.range(0));
    const auto filter = state.range(1) ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CATMULLROM;
    const auto source = picture(512, 512, channels);
    std::vector<uint8_t> out(size_t(256) * 256 * channels);
    for (auto _ : state) {
        stbir_resize_uint8_generic(source.data(), 512, 512, 0, out.data(), 256, 256, 0, channels,
                                   STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_LINEAR,
                                   nullptr);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(ResampleCubic_stb)->Args({3, 0})->Args({4, 0})->Args({4, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
