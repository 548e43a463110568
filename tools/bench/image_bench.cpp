// Image library benchmarks beside the libraries a user would otherwise pick: TGA and BMP
// decoding (24 and 32 bits, run-length coded, colour-mapped) against stb_image with a
// memcpy of the same file as the floor, DXT1/DXT5 decoding against bcdec and libsquish,
// the mip chain built in place against a plain 2 x 2 loop in place and stb_image_resize,
// resampling against stb_image_resize. Items are level-0 pixels, so items_per_second
// reads as pixels per second. Outputs are checked equal before anything is timed.
// Run pinned (taskset -c 2); libsquish is built with OpenMP: OMP_NUM_THREADS=1.
//
// libsquish is loaded at run time so that the bench builds without linking it; without
// the library its benchmark reports an error and the others still run. bcdec is a
// header from LD_BENCH_PEERS (see CMakeLists.txt); without it its rows are left out.

#include "image/ImageData.h"
#include "tools/bench/BenchMain.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#ifdef LD_HAVE_BCDEC
#define BCDEC_IMPLEMENTATION
#include <bcdec.h>
#endif

#include <dlfcn.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A decoder returns a new picture of up to 64 MB. Blocks that large glibc maps anew for
// each call, and the kernel's page faults and zeroing of those pages then take longer
// than the decoding itself (about 23 ms of 48 MB here, against 6 ms for the copy): every
// decoder and the floor would be measuring the kernel. So the heap keeps freed blocks
// mapped, and decoders write to memory already mapped, as the memcpy floor does. The
// _FreshPages rows show the other case: the heap's free pages handed back to the kernel
// before each decode, and a floor that copies into a fresh block too.
const bool heapKeepsBlocks = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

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
    return library
               ? reinterpret_cast<SquishDecompressImage>(dlsym(library, "_ZN6squish15DecompressImageEPhiiPKvi"))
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

void DecodeDxt_bcdec(benchmark::State& state)
{
#ifdef LD_HAVE_BCDEC
    const bool dxt5 = state.range(0) != 0;
    const auto blocks = dxt5 ? randomBytes(size_t(dxtSize / 4) * (dxtSize / 4) * 16, 2)
                             : randomBytes(size_t(dxtSize / 4) * (dxtSize / 4) * 8, 1);
    std::vector<uint8_t> out(size_t(dxtSize) * dxtSize * 4);
    const int pitch = dxtSize * 4;
    for (auto _ : state) {
        const uint8_t* block = blocks.data();
        for (int by = 0; by < dxtSize / 4; ++by)
            for (int bx = 0; bx < dxtSize / 4; ++bx) {
                uint8_t* texels = out.data() + size_t(by) * 4 * pitch + size_t(bx) * 16;
                if (dxt5) {
                    bcdec_bc3(block, texels, pitch);
                    block += 16;
                } else {
                    bcdec_bc1(block, texels, pitch);
                    block += 8;
                }
            }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * dxtSize * dxtSize);
#else
    state.SkipWithError("bcdec.h not found (LD_BENCH_PEERS)");
#endif
}
BENCHMARK(DecodeDxt_bcdec)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Files of a 4096 x 4096 picture, written by our own encoders where they write the kind
// (uncompressed 24 and 32 bits), by hand otherwise, decoded from memory by ours (R, G, B
// order, one level) and by stb_image (which also turns rows and channels round).
constexpr int fileSize = 4096;

enum FileKind { Tga24, Tga32, Tga24Rle, Tga32Rle, Tga8, Tga8Rle, Bmp24, Bmp32, Bmp8, fileKinds };
const char* const kindNames[fileKinds] = {"Tga24",   "Tga32", "Tga24Rle", "Tga32Rle", "Tga8",
                                          "Tga8Rle", "Bmp24", "Bmp32",    "Bmp8"};

// Half the picture in runs of 32 equal pixels and half changing at every pixel: coded
// files with both kinds of packet.
std::vector<uint8_t> blockyPicture(int w, int h, int channels)
{
    std::vector<uint8_t> b = picture(w, h, channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((((x >> 5) + y) & 1) == 0)
                std::memcpy(&b[(size_t(y) * w + x) * channels], &b[(size_t(y) * w + (x & ~31)) * channels],
                            size_t(channels));
    return b;
}

// The pixels of an uncompressed TGA (after `headerBytes`) as run-length packets: a run
// packet for two or more equal pixels, raw packets between, at most 128 pixels each.
std::vector<uint8_t> runLengthTga(const std::vector<uint8_t>& raw, size_t headerBytes, size_t bpp)
{
    std::vector<uint8_t> out(raw.begin(), raw.begin() + headerBytes);
    out[2] |= 8;
    const uint8_t* p = raw.data() + headerBytes;
    const size_t n = (raw.size() - headerBytes) / bpp;
    auto same = [&](size_t a, size_t b) { return std::memcmp(p + a * bpp, p + b * bpp, bpp) == 0; };
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && same(i, i + run))
            ++run;
        if (run >= 2) {
            out.push_back(uint8_t(0x80 | (run - 1)));
            out.insert(out.end(), p + i * bpp, p + (i + 1) * bpp);
            i += run;
            continue;
        }
        size_t k = 1;
        while (i + k < n && k < 128 && !(i + k + 1 < n && same(i + k, i + k + 1)))
            ++k;
        out.push_back(uint8_t(k - 1));
        out.insert(out.end(), p + i * bpp, p + (i + k) * bpp);
        i += k;
    }
    return out;
}

std::vector<uint8_t> encode(const std::vector<uint8_t>& pixels, PixelFormat format, const char* name)
{
    ImageData image;
    image.attachPixels(const_cast<uint8_t*>(pixels.data()), fileSize, fileSize, format, false, false);
    std::vector<uint8_t> out;
    image.saveToMemory(name, true, out);
    return out;
}

// A grey picture's file (colour-mapped with a grey ramp) given a colourful map instead.
std::vector<uint8_t> colourMapped(const char* name, size_t mapOffset, size_t entryBytes, bool blocky)
{
    std::vector<uint8_t> file = encode(
        blocky ? blockyPicture(fileSize, fileSize, 1) : picture(fileSize, fileSize, 1), PixelFormat::Gray8, name);
    for (int k = 0; k < 256; ++k) {
        uint8_t* e = &file[mapOffset + size_t(k) * entryBytes];
        e[0] = uint8_t(k);
        e[1] = uint8_t(255 - k);
        e[2] = uint8_t(k * 7);
    }
    return file;
}

struct TestFile {
    const char* name;  // for the extension
    int channels;      // of the decoded picture
    std::vector<uint8_t> bytes;
};

const TestFile& testFile(int kind)
{
    static TestFile files[fileKinds];
    TestFile& f = files[kind];
    if (!f.bytes.empty())
        return f;
    switch (kind) {
    case Tga24:
        f = {"bench.tga", 3, encode(picture(fileSize, fileSize, 3), PixelFormat::Rgb8, "bench.tga")};
        break;
    case Tga32:
        f = {"bench.tga", 4, encode(picture(fileSize, fileSize, 4), PixelFormat::Rgba8, "bench.tga")};
        break;
    case Tga24Rle:
        f = {"bench.tga", 3,
             runLengthTga(encode(blockyPicture(fileSize, fileSize, 3), PixelFormat::Rgb8, "bench.tga"), 18, 3)};
        break;
    case Tga32Rle:
        f = {"bench.tga", 4,
             runLengthTga(encode(blockyPicture(fileSize, fileSize, 4), PixelFormat::Rgba8, "bench.tga"), 18, 4)};
        break;
    case Tga8:
        f = {"bench.tga", 3, colourMapped("bench.tga", 18, 3, false)};
        break;
    case Tga8Rle:
        f = {"bench.tga", 3, runLengthTga(colourMapped("bench.tga", 18, 3, true), 18 + 768, 1)};
        break;
    case Bmp24:
        f = {"bench.bmp", 3, encode(picture(fileSize, fileSize, 3), PixelFormat::Rgb8, "bench.bmp")};
        break;
    case Bmp32:
        f = {"bench.bmp", 4, encode(picture(fileSize, fileSize, 4), PixelFormat::Rgba8, "bench.bmp")};
        break;
    case Bmp8:
        f = {"bench.bmp", 3, colourMapped("bench.bmp", 54, 4, false)};
        break;
    }
    return f;
}

bool decodeOurs(const TestFile& file, ImageData& image)
{
    return image.loadFromMemory(file.bytes.data(), file.bytes.size(), file.name, true, Single);
}

stbi_uc* decodeStb(const TestFile& file)
{
    int w, h, n;
    return stbi_load_from_memory(file.bytes.data(), int(file.bytes.size()), &w, &h, &n, file.channels);
}

bool filesAgree[fileKinds];

// Both decoders' pixels, compared once before anything is timed.
void checkFiles()
{
    for (int kind = 0; kind < fileKinds; ++kind) {
        const TestFile& file = testFile(kind);
        ImageData ours;
        stbi_uc* theirs = decodeStb(file);
        const size_t bytes = size_t(fileSize) * fileSize * file.channels;
        filesAgree[kind] = decodeOurs(file, ours) && theirs &&
                           formatChannelCount(ours.getFormat()) == file.channels &&
                           std::memcmp(ours.getPixels(), theirs, bytes) == 0;
        std::printf("%-9s %9zu bytes: ours and stb_image %s\n", kindNames[kind], file.bytes.size(),
                    filesAgree[kind] ? "decode the same pixels" : "DIFFER (not timed)");
        stbi_image_free(theirs);
    }
}

// Gives the heap's free pages back to the kernel, outside the timing: the next block is
// fresh memory, as a decode in a program that has not just freed one of that size gets.
void freshPages(benchmark::State& state)
{
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void Decode(benchmark::State& state, int kind, bool fresh)
{
    const TestFile& file = testFile(kind);
    if (!filesAgree[kind]) {
        state.SkipWithError("outputs differ");
        return;
    }
    for (auto _ : state) {
        if (fresh)
            freshPages(state);
        ImageData image;
        decodeOurs(file, image);
        benchmark::DoNotOptimize(image.getPixels());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * fileSize * fileSize);
}

void Decode_stb(benchmark::State& state, int kind, bool fresh)
{
    const TestFile& file = testFile(kind);
    if (!filesAgree[kind]) {
        state.SkipWithError("outputs differ");
        return;
    }
    for (auto _ : state) {
        if (fresh)
            freshPages(state);
        stbi_uc* pixels = decodeStb(file);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * fileSize * fileSize);
}

// The floor: the file's bytes copied, into a block kept from run to run, or (fresh) into a
// new block each time.
void Floor_memcpy(benchmark::State& state, int kind, bool fresh)
{
    const TestFile& file = testFile(kind);
    std::vector<uint8_t> kept(fresh ? 0 : file.bytes.size());
    for (auto _ : state) {
        if (fresh)
            freshPages(state);
        uint8_t* out = fresh ? static_cast<uint8_t*>(std::malloc(file.bytes.size())) : kept.data();
        std::memcpy(out, file.bytes.data(), file.bytes.size());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        if (fresh)
            std::free(out);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * fileSize * fileSize);
}

#define LD_DECODE_BENCH(kind) \
    BENCHMARK_CAPTURE(Decode, kind, kind, false)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(Decode_stb, kind, kind, false)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(Floor_memcpy, kind, kind, false)->Unit(benchmark::kMillisecond)
LD_DECODE_BENCH(Tga24);
LD_DECODE_BENCH(Tga32);
LD_DECODE_BENCH(Tga24Rle);
LD_DECODE_BENCH(Tga32Rle);
LD_DECODE_BENCH(Tga8);
LD_DECODE_BENCH(Tga8Rle);
LD_DECODE_BENCH(Bmp24);
LD_DECODE_BENCH(Bmp32);
LD_DECODE_BENCH(Bmp8);
#undef LD_DECODE_BENCH
BENCHMARK_CAPTURE(Decode, Tga24_FreshPages, Tga24, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode_stb, Tga24_FreshPages, Tga24, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor_memcpy, Tga24_FreshPages, Tga24, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Tga32_FreshPages, Tga32, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode_stb, Tga32_FreshPages, Tga32, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor_memcpy, Tga32_FreshPages, Tga32, true)->Unit(benchmark::kMillisecond);

// The whole box-filtered chain of a 2048 x 2048 Rgba8 picture, in a block that already
// holds level 0 and has room for the rest, by ours and by the loop anyone would write
// first; stb_image_resize's box filter writes each level into a second block.
constexpr int mipSize = 2048;

std::vector<uint8_t> mipBlock()
{
    std::vector<uint8_t> block(size_t(mipSize) * mipSize * 4 * 4 / 3 + 64);
    const auto level0 = picture(mipSize, mipSize, 4);
    std::memcpy(block.data(), level0.data(), level0.size());
    return block;
}

// Every level from the one before, channel by channel (square, power-of-two sizes).
void plainMipChain(uint8_t* block, int size)
{
    uint8_t* src = block;
    for (int w = size; w > 1; w /= 2) {
        const int nw = w / 2;
        const size_t row = size_t(w) * 4;
        uint8_t* dst = src + row * w;
        for (int y = 0; y < nw; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c) {
                    const uint8_t* p = src + size_t(2 * y) * row + size_t(2 * x) * 4 + c;
                    dst[(size_t(y) * nw + x) * 4 + c] = uint8_t((p[0] + p[4] + p[row] + p[row + 4] + 2) >> 2);
                }
        src = dst;
    }
}

void oursMipChain(uint8_t* block, int size)
{
    ImageData image;
    image.attachPixels(block, size, size, PixelFormat::Rgba8, false, true);
    image.buildMipChain();
}

bool mipChainsAgree;

void checkMipChain()
{
    std::vector<uint8_t> ours = mipBlock(), plain = mipBlock();
    oursMipChain(ours.data(), mipSize);
    plainMipChain(plain.data(), mipSize);
    mipChainsAgree = ours == plain;
    std::printf("mip chain %d x %d: ours and the plain loop %s\n", mipSize, mipSize,
                mipChainsAgree ? "build the same levels" : "DIFFER (not timed)");
}

void BuildMipChain(benchmark::State& state)
{
    if (!mipChainsAgree) {
        state.SkipWithError("outputs differ");
        return;
    }
    auto block = mipBlock();
    for (auto _ : state) {
        oursMipChain(block.data(), mipSize);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * mipSize * mipSize);
}
BENCHMARK(BuildMipChain)->Unit(benchmark::kMillisecond);

void BuildMipChain_plain(benchmark::State& state)
{
    auto block = mipBlock();
    for (auto _ : state) {
        plainMipChain(block.data(), mipSize);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * mipSize * mipSize);
}
BENCHMARK(BuildMipChain_plain)->Unit(benchmark::kMillisecond);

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

}  // namespace

int main(int argc, char** argv)
{
    if (!bench::hasFlag(argc, argv, "--benchmark_list_tests")) {
        checkFiles();
        checkMipChain();
#ifndef LD_HAVE_BCDEC
        std::printf("bcdec not found: set LD_BENCH_PEERS to a folder holding bcdec.h\n");
#endif
    }
    // Share of the floor: memcpy time / our time, at least one half.
    return bench::run(
        argc, argv,
        {{"TGA 24-bit vs stb_image", "Decode/Tga24", "Decode_stb/Tga24", 1.0},
         {"TGA 24-bit, share of the memcpy floor", "Decode/Tga24", "Floor_memcpy/Tga24", 0.5},
         {"TGA 32-bit vs stb_image", "Decode/Tga32", "Decode_stb/Tga32", 1.0},
         {"TGA 32-bit, share of the memcpy floor", "Decode/Tga32", "Floor_memcpy/Tga32", 0.5},
         {"TGA 24-bit RLE vs stb_image", "Decode/Tga24Rle", "Decode_stb/Tga24Rle", 1.0},
         {"TGA 32-bit RLE vs stb_image", "Decode/Tga32Rle", "Decode_stb/Tga32Rle", 1.0},
         {"TGA 8-bit colour-mapped vs stb_image", "Decode/Tga8", "Decode_stb/Tga8", 1.0},
         {"TGA 8-bit colour-mapped RLE vs stb_image", "Decode/Tga8Rle", "Decode_stb/Tga8Rle", 1.0},
         {"BMP 24-bit vs stb_image", "Decode/Bmp24", "Decode_stb/Bmp24", 1.0},
         {"BMP 24-bit, share of the memcpy floor", "Decode/Bmp24", "Floor_memcpy/Bmp24", 0.5},
         {"BMP 32-bit vs stb_image", "Decode/Bmp32", "Decode_stb/Bmp32", 1.0},
         {"BMP 32-bit, share of the memcpy floor", "Decode/Bmp32", "Floor_memcpy/Bmp32", 0.5},
         {"BMP 8-bit colour-mapped vs stb_image", "Decode/Bmp8", "Decode_stb/Bmp8", 1.0},
         {"TGA 24-bit, fresh pages, vs stb_image", "Decode/Tga24_FreshPages", "Decode_stb/Tga24_FreshPages", 1.0},
         {"TGA 24-bit, fresh pages, share of the floor", "Decode/Tga24_FreshPages",
          "Floor_memcpy/Tga24_FreshPages", 0.0},
         {"TGA 32-bit, fresh pages, vs stb_image", "Decode/Tga32_FreshPages", "Decode_stb/Tga32_FreshPages", 1.0},
         {"TGA 32-bit, fresh pages, share of the floor", "Decode/Tga32_FreshPages",
          "Floor_memcpy/Tga32_FreshPages", 0.0},
         {"mip chain in place vs plain 2x2 loop in place", "BuildMipChain", "BuildMipChain_plain", 1.0},
         {"mip chain in place vs stb_image_resize box", "BuildMipChain", "BuildMipChain_stb", 1.0},
         {"DXT1 to RGBA vs bcdec", "DecodeDxt1/4", "DecodeDxt_bcdec/0", 1.0},
         {"DXT5 vs bcdec", "DecodeDxt5", "DecodeDxt_bcdec/1", 1.0},
         {"DXT1 to RGBA vs libsquish", "DecodeDxt1/4", "DecodeDxt1_libsquish/0", 1.0},
         {"DXT5 vs libsquish", "DecodeDxt5", "DecodeDxt1_libsquish/1", 1.0}});
}
