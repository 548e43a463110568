// Image library benchmarks beside the libraries a user would otherwise pick: TGA and BMP
// decoding against stb_image, DXT1/DXT5 decoding against libsquish, mip chains and
// resampling against stb_image_resize, and a memcpy of the same bytes as the floor.
// Throughput is counted in decoded (output) bytes for DXT, in source bytes for resampling;
// items are level-0 pixels, so items_per_second reads as pixels per second.
// Run the peers single-threaded: OMP_NUM_THREADS=1 (libsquish is built with OpenMP).
//
// libsquish is loaded at run time so that the bench builds without linking it; without
// the library its benchmark reports an error and the others still run.

#include "image/ImageData.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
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
    state.SetItemsProcessed(int64_t(state.iterations()) * dxtSize * dxtSize);
}
BENCHMARK(DecodeDxt1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// DXT5 blocks are 16 bytes: 8 of alpha codes before the colour block.
void DecodeDxt5(benchmark::State& state)
{
    const auto blocks = randomBytes(size_t(dxtSize / 4) * (dxtSize / 4) * 16, 2);
    std::vector<uint8_t> out(size_t(dxtSize) * dxtSize * 4);
    for (auto _ : state) {
        decodeBlockLevel(out.data(), blocks.data(), dxtSize, dxtSize, 4, PixelFormat::Dxt5);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * dxtSize * dxtSize);
}
BENCHMARK(DecodeDxt5)->Unit(benchmark::kMicrosecond);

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
    const int dxt5 = int(state.range(0));
    const auto blocks5 = randomBytes(size_t(dxtSize / 4) * (dxtSize / 4) * 16, 2);
    for (auto _ : state) {
        if (dxt5)
            decompress(out.data(), dxtSize, dxtSize, blocks5.data(), 4 /* kDxt5 */);
        else
            decompress(out.data(), dxtSize, dxtSize, blocks.data(), 1 /* kDxt1 */);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * dxtSize * dxtSize);
}
BENCHMARK(DecodeDxt1_libsquish)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// A 4096 x 4096 24-bit picture written by our own encoders, decoded from memory by ours and
// by stb_image (which also flips TGA/BMP rows and swaps to R,G,B as ours does with rgbOrder).
constexpr int fileSize = 4096;

const std::vector<uint8_t>& encodedPicture(const char* name)
{
    static std::vector<uint8_t> tga, bmp;
    std::vector<uint8_t>& out = std::strcmp(name, "bench.tga") == 0 ? tga : bmp;
    if (out.empty()) {
        auto pixels = picture(fileSize, fileSize, 3);
        ImageData image;
        image.attachPixels(pixels.data(), fileSize, fileSize, PixelFormat::Rgb8, false, false);
        image.saveToMemory(name, true, out);
    }
    return out;
}

void DecodeFile(benchmark::State& state, const char* name)
{
    const auto& file = encodedPicture(name);
    for (auto _ : state) {
        ImageData image;
        if (!image.loadFromMemory(file.data(), file.size(), name, true, 0)) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * fileSize * fileSize);
}

void DecodeFile_stb(benchmark::State& state, const char* name)
{
    const auto& file = encodedPicture(name);
    for (auto _ : state) {
        int w, h, n;
        stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 3);
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            return;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * fileSize * fileSize);
}

void DecodeFile_memcpy(benchmark::State& state, const char* name)
{
    const auto& file = encodedPicture(name);
    std::vector<uint8_t> out(file.size());
    for (auto _ : state) {
        std::memcpy(out.data(), file.data(), file.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * fileSize * fileSize);
}
BENCHMARK_CAPTURE(DecodeFile, Tga24, "bench.tga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeFile_stb, Tga24, "bench.tga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeFile_memcpy, Tga24, "bench.tga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeFile, Bmp24, "bench.bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeFile_stb, Bmp24, "bench.bmp")->Unit(benchmark::kMillisecond);

// The whole box-filtered chain of a 2048 x 2048 Rgba8 picture. Ours copies level 0 into a
// block with room for the chain first (the picture is not its own), which is counted.
constexpr int mipSize = 2048;

void BuildMipChain(benchmark::State& state)
{
    auto source = picture(mipSize, mipSize, 4);
    for (auto _ : state) {
        ImageData image;
        image.attachPixels(source.data(), mipSize, mipSize, PixelFormat::Rgba8, false, false);
        image.buildMipChain();
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * mipSize * mipSize);
}
BENCHMARK(BuildMipChain)->Unit(benchmark::kMillisecond);

void BuildMipChain_stb(benchmark::State& state)
{
    const auto source = picture(mipSize, mipSize, 4);
    std::vector<uint8_t> chain(size_t(mipSize) * mipSize * 4 * 4 / 3 + 64);
    for (auto _ : state) {
        const uint8_t* src = source.data();
        uint8_t* dst = chain.data();
        int w = mipSize, h = mipSize;
        while (w > 1 || h > 1) {
            const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
            stbir_resize_uint8_generic(src, w, h, 0, dst, nw, nh, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                       STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
            src = dst;
            dst += size_t(nw) * nh * 4;
            w = nw;
            h = nh;
        }
        benchmark::DoNotOptimize(chain.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * mipSize * mipSize);
}
BENCHMARK(BuildMipChain_stb)->Unit(benchmark::kMillisecond);

void BuildMipChain_memcpy(benchmark::State& state)
{
    const auto source = picture(mipSize, mipSize, 4);
    std::vector<uint8_t> out(source.size() * 4 / 3);
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        std::memcpy(out.data() + source.size(), source.data(), source.size() / 3);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * mipSize * mipSize);
}
BENCHMARK(BuildMipChain_memcpy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
