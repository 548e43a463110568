// File readers. Each format has one function over the file's bytes in memory; the
// path versions only read the file. A reader checks everything it relies on: sizes are
// bounded (so no size arithmetic can overflow), every byte it reads is present, runs and
// palette indices stay inside their buffers, and nothing is allocated before the file is
// known to be able to fill it. On any failure the image is left empty.

#include "image/ByteReader.h"
#include "image/DdsHeader.h"
#include "image/ImageData.h"
#include "text/FailureReason.h"
#include "text/TextString.h"
#include "text/WholeFile.h"

#include <cstring>

bool hasExtension(const char* name, const char* ext)
{
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    return dot && equalsIgnoringCase(dot, ext);
}

namespace {

constexpr int allLevels = 2147483647;

bool dimensionOk(int64_t n) { return n >= 1 && n <= maxImageDimension; }

// Writes one pixel of three colour bytes given as R, G, B in the requested order.
inline void putRgb(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, bool rgbOrder)
{
    out[0] = rgbOrder ? r : b;
    out[1] = g;
    out[2] = rgbOrder ? b : r;
}

// Copies `count` stored B, G, R pixels to R, G, B. Eight pixels (three words) per step:
// every output byte is the input byte two places later, the same one, or two places
// earlier, which for a little-endian word is a shift by 16 bits either way. The tail goes
// pixel by pixel.
void copySwapRedBlue24(const uint8_t* s, uint8_t* d, size_t count)
{
#if defined(__BYTE_ORDER__)  // GCC and Clang define it; MSVC builds only for little-endian machines
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are read as little-endian");
#endif
    // Bytes 0, 3, 6 / 1, 4, 7 / 2, 5 of a word.
    constexpr uint64_t b036 = 0x00FF0000FF0000FFull, b147 = 0xFF0000FF0000FF00ull, b25 = 0x0000FF0000FF0000ull;
    size_t i = 0;
    for (; i + 8 <= count; i += 8, s += 24, d += 24) {
        uint64_t a, b, c;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + 8, 8);
        std::memcpy(&c, s + 16, 8);
        // The 24 bytes moved two places down (later bytes into earlier) and two places up.
        const uint64_t downA = a >> 16 | b << 48, downB = b >> 16 | c << 48, downC = c >> 16;
        const uint64_t upA = a << 16, upB = b << 16 | a >> 48, upC = c << 16 | b >> 48;
        // Byte 8 starts word b two bytes into a pixel, byte 16 starts c one byte in.
        const uint64_t outA = (downA & b036) | (a & b147) | (upA & b25);
        const uint64_t outB = (downB & b147) | (b & b25) | (upB & b036);
        const uint64_t outC = (downC & b25) | (c & b036) | (upC & b147);
        std::memcpy(d, &outA, 8);
        std::memcpy(d + 8, &outB, 8);
        std::memcpy(d + 16, &outC, 8);
    }
    for (; i < count; ++i, s += 3, d += 3)
        putRgb(d, s[2], s[1], s[0], true);
}

} // namespace

bool ImageData::load(const char* path, bool rgbOrder, int mipMode)
{
    reset();
    clearFailureReason();
    const bool wantMips = mipMode >= 1;
    bool ok;
    if (hasExtension(path, ".dds"))
        ok = loadDds(path, rgbOrder, wantMips);
    else if (hasExtension(path, ".tga"))
        ok = loadTga(path, rgbOrder, wantMips);
    else if (hasExtension(path, ".bmp"))
        ok = loadBmp(path, rgbOrder, wantMips);
    else if (hasExtension(path, ".pcx"))
        ok = loadPcx(path, rgbOrder, wantMips);
    else
        return failBecause("not a .dds, .tga, .bmp or .pcx file name");
    return finishLoad(ok, mipMode);
}

bool ImageData::loadFromMemory(const uint8_t* data, size_t size, const char* name, bool rgbOrder, int mipMode)
{
    reset();
    clearFailureReason();
    const bool wantMips = mipMode >= 1;
    bool ok;
    if (hasExtension(name, ".dds"))
        ok = readDds(data, size, rgbOrder, wantMips);
    else if (hasExtension(name, ".tga"))
        ok = readTga(data, size, rgbOrder, wantMips);
    else if (hasExtension(name, ".bmp"))
        ok = readBmp(data, size, rgbOrder, wantMips);
    else if (hasExtension(name, ".pcx"))
        ok = readPcx(data, size, rgbOrder, wantMips);
    else
        return failBecause("not a .dds, .tga, .bmp or .pcx file name");
    return finishLoad(ok, mipMode);
}

bool ImageData::finishLoad(bool readOk, int mipMode)
{
    if (!readOk) {
        reset();
        return false;
    }
    if (mipMode >= 1) {
        const int w = nearestPowerOfTwo(width), h = nearestPowerOfTwo(height);
        if (w != width || h != height)
            resample(w, h, ResampleFilter::Bilinear);
        if (mipLevels == 0)
            mipLevels = fullMipChainLength();
        if (mipMode == Generate)
            buildMipChain();
    } else {
        mipLevels = 1;
    }
    return true;
}

#define LD_PATH_READER(name, reader)                                   \
    bool ImageData::name(const char* path, bool rgbOrder, bool wantMips) \
    {                                                                  \
        reset();                                                       \
        clearFailureReason();                                          \
        std::vector<uint8_t> bytes;                                    \
        if (!readWholeFile(path, bytes))                               \
            return false;                                              \
        return reader(bytes.data(), bytes.size(), rgbOrder, wantMips); \
    }
LD_PATH_READER(loadDds, readDds)
LD_PATH_READER(loadTga, readTga)
LD_PATH_READER(loadBmp, readBmp)
LD_PATH_READER(loadPcx, readPcx)
#undef LD_PATH_READER

// DDS: 128-byte header, then the levels exactly as stored. With a mip count and mip maps
// wanted the file is taken to hold the whole chain down to 1x1, and must.
bool ImageData::readDds(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips)
{
    reset();
    clearFailureReason();
    ByteReader in(data, size);
    DdsHeader h{};
    if (!readDdsHeader(in, h))
        return false;
    if (h.magic != DdsHeader::kMagic)
        return failBecause("not a DDS file");
    if (!dimensionOk(h.width) || !dimensionOk(h.height))
        return failBecause("image size out of range");

    PixelFormat f;
    if (std::memcmp(h.fourCC, "DXT1", 4) == 0)
        f = PixelFormat::Dxt1;
    else if (std::memcmp(h.fourCC, "DXT3", 4) == 0)
        f = PixelFormat::Dxt3;
    else if (std::memcmp(h.fourCC, "DXT5", 4) == 0)
        f = PixelFormat::Dxt5;
    else {
        switch (h.rgbBitCount) {
        case 16: f = PixelFormat::Rgb565; break;
        case 24: f = PixelFormat::Rgb8; break;
        case 32: f = PixelFormat::Rgba8; break;
        default: return failBecause("unsupported DDS pixel format");
        }
    }

    width = int(h.width);
    height = int(h.height);
    format = f;
    const int levels = h.mipCount > 0 && wantMips ? fullMipChainLength() : 1;
    const size_t bytes = levelsByteSize(0, levels, f);
    const uint8_t* src = in.take(bytes);
    const bool unpacked8 = f == PixelFormat::Rgb8 || f == PixelFormat::Rgba8;
    if (!src) {
        reset();
        return failBecause("truncated pixel data");
    }
    if (!allocate(width, height, f, wantMips && unpacked8 ? levelsByteSize(0, allLevels, f) : bytes)) {
        reset();
        return failBecause("out of memory");
    }
    mipLevels = levels;
    std::memcpy(pixels, src, bytes);
    if (unpacked8 && rgbOrder)
        swapRedBlue(pixels, int(levelsPixelCount(0, levels)), formatBytesPerPixel(f));
    return true;
}

namespace {

// The fields of a TGA header that the reader uses.
struct TgaHeader {
    size_t idLength;
    int imageType;
    size_t mapBytes; // colour map length times entry size, in bytes
    int width, height, depth;
};

bool readTgaHeader(ByteReader& in, TgaHeader& t)
{
    const uint8_t* h = in.take(18);
    if (!h)
        return failBecause("file shorter than a TGA header");
    t.idLength = h[0];
    t.imageType = h[2];
    t.mapBytes = size_t(loadLE16(h + 5)) * h[7] / 8;
    t.width = loadLE16(h + 12);
    t.height = loadLE16(h + 14);
    t.depth = h[16];
    if (!dimensionOk(t.width) || !dimensionOk(t.height))
        return failBecause("image size out of range");
    if (t.depth != 8 && t.depth != 16 && t.depth != 24 && t.depth != 32)
        return failBecause("unsupported TGA pixel depth");
    return true;
}

// Unpacks run-length coded pixels into `decoded`, `total` bytes of `bpp`-byte pixels.
bool decodeTgaRle(const uint8_t* src, size_t length, size_t total, size_t bpp, std::vector<uint8_t>& decoded)
{
    // Every packet byte yields at most 128 pixels: a file too short to possibly fill the
    // image is refused before anything is allocated.
    if (length < (total / bpp + 127) / 128)
        return failBecause("truncated pixel data");
    decoded.resize(total);
    ByteReader rle(src, length);
    size_t out = 0;
    while (out < total) {
        if (rle.remaining() == 0)
            return failBecause("truncated pixel data");
        const uint8_t packet = rle.u8();
        const size_t n = std::min<size_t>((packet & 0x7F) + 1, (total - out) / bpp);
        const uint8_t* p = rle.take(packet & 0x80 ? bpp : n * bpp);
        if (!p)
            return failBecause("truncated pixel data");
        if (packet & 0x80) {
            for (size_t i = 0; i < n; ++i, out += bpp)
                std::memcpy(&decoded[out], p, bpp);
        } else {
            std::memcpy(&decoded[out], p, n * bpp);
            out += n * bpp;
        }
    }
    return true;
}

// One stored row of `w` pixels of `depth` bits to Rgb8 (8 and 24 bits) or Rgba8.
void convertTgaRow(const uint8_t* s, uint8_t* d, int w, int depth, const uint8_t* palette, bool rgbOrder)
{
    // 24-bit rows, the common case, are a copy and at most a swap of red and blue.
    if (depth == 24) {
        if (rgbOrder)
            copySwapRedBlue24(s, d, size_t(w));
        else
            std::memcpy(d, s, size_t(w) * 3);
        return;
    }
    const size_t bpp = size_t(depth) / 8;
    const size_t outBpp = depth == 8 ? 3 : 4;
    for (int x = 0; x < w; ++x, s += bpp, d += outBpp) {
        switch (depth) {
        case 8: {
            const uint8_t* e = palette + 3 * size_t(s[0]);
            putRgb(d, e[2], e[1], e[0], rgbOrder);
            break;
        }
        case 16: {
            const unsigned v = loadLE16(s);
            putRgb(d, uint8_t(((v >> 10) & 31) << 3), uint8_t(((v >> 5) & 31) << 3), uint8_t((v & 31) << 3),
                   rgbOrder);
            d[3] = v & 0x8000 ? 255 : 0;
            break;
        }
        default:
            putRgb(d, s[2], s[1], s[0], rgbOrder);
            d[3] = s[3];
            break;
        }
    }
}

} // namespace

// TGA: 8-bit colour-mapped, 16-, 24- and 32-bit true colour, raw or run-length coded.
// Rows are always taken as stored bottom-up.
bool ImageData::readTga(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips)
{
    reset();
    clearFailureReason();
    ByteReader in(data, size);
    TgaHeader t{};
    if (!readTgaHeader(in, t))
        return false;

    // The colour map is read as 256 B, G, R entries right after the header whenever the
    // header announces an ID field or a map; pixel data follows those 768 bytes.
    const size_t skipped = t.idLength + t.mapBytes;
    const uint8_t* palette = nullptr;
    if (skipped > 0 && !(palette = in.take(768)))
        return failBecause("truncated colour map");
    // An 8-bit file must bring its colour map.
    if (t.depth == 8 && t.mapBytes == 0)
        return failBecause("8-bit TGA without a colour map");
    size_t dataLength = size >= 18 + skipped ? size - 18 - skipped : 0;
    if (dataLength > in.remaining())
        dataLength = in.remaining();
    const uint8_t* src = in.data() + in.position();

    const int w = t.width, ht = t.height;
    const size_t bpp = size_t(t.depth) / 8;
    const size_t total = size_t(w) * ht * bpp;
    std::vector<uint8_t> decoded;
    if (t.imageType & 8) {
        if (!decodeTgaRle(src, dataLength, total, bpp, decoded))
            return false;
        src = decoded.data();
    } else if (dataLength < total) {
        return failBecause("truncated pixel data");
    }

    const PixelFormat f = t.depth == 8 || t.depth == 24 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    width = w;
    height = ht;
    format = f;
    if (!allocate(w, ht, f, levelsByteSize(0, wantMips ? allLevels : 1, f))) {
        reset();
        return failBecause("out of memory");
    }
    const int outBpp = formatBytesPerPixel(f);
    // `src` holds all w x ht pixels (checked above): whole rows are read without more checks.
    for (int y = 0; y < ht; ++y)
        convertTgaRow(src + size_t(ht - 1 - y) * w * bpp, pixels + size_t(y) * w * outBpp, w, t.depth, palette,
                      rgbOrder);
    mipLevels = 0; // load() sets it
    return true;
}

// BMP: uncompressed 8-bit (with a 256-entry palette), 24- and 32-bit files whose pixel
// data follows the 54-byte header and palette directly; bottom-up or top-down rows.
bool ImageData::readBmp(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips)
{
    reset();
    clearFailureReason();
    ByteReader in(data, size);
    const uint8_t* h = in.take(54);
    if (!h)
        return failBecause("file shorter than a BMP header");
    if (loadLE16(h) != 19778)
        return failBecause("not a BMP file");
    const int64_t w = int32_t(loadLE32(h + 18));
    const int64_t fileHeight = int32_t(loadLE32(h + 22));
    const int bits = loadLE16(h + 28);
    if (bits != 8 && bits != 24 && bits != 32)
        return failBecause("unsupported BMP bit count");
    if (bits == 8 && loadLE32(h + 30) != 0)
        return failBecause("compressed BMP");
    const bool topDown = fileHeight < 0;
    const int64_t ht = topDown ? -fileHeight : fileHeight;
    if (!dimensionOk(w) || !dimensionOk(ht))
        return failBecause("image size out of range");
    // Data is read straight after the header and palette; a file that puts it elsewhere
    // (a larger information header, bit masks, a short palette) is not one we read.
    const size_t paletteBytes = bits == 8 ? 1024 : 0;
    if (loadLE32(h + 10) != 54 + paletteBytes)
        return failBecause("BMP pixel data not right after the header");
    const uint8_t* palette = in.take(paletteBytes);
    const size_t fileRow = size_t(w) * (bits / 8);
    const size_t padded = (fileRow + 3) & ~size_t(3);
    // The last row may come without its padding.
    if (!palette || in.remaining() < padded * size_t(ht - 1) + fileRow)
        return failBecause("truncated pixel data");
    const uint8_t* rows = in.data() + in.position();

    const PixelFormat f = bits == 32 ? PixelFormat::Rgba8 : PixelFormat::Rgb8;
    width = int(w);
    height = int(ht);
    format = f;
    if (!allocate(width, height, f, levelsByteSize(0, wantMips ? allLevels : 1, f))) {
        reset();
        return failBecause("out of memory");
    }
    uint8_t map[1024];
    if (bits == 8) {
        std::memcpy(map, palette, sizeof map);
        if (rgbOrder)
            swapRedBlue(map, 256, 4);
    }
    const int outBpp = formatBytesPerPixel(f);
    for (int i = 0; i < height; ++i) {
        const uint8_t* s = rows + size_t(i) * padded;
        uint8_t* d = pixels + size_t(topDown ? i : height - 1 - i) * width * outBpp;
        if (bits == 8) {
            for (int x = 0; x < width; ++x)
                std::memcpy(d + 3 * size_t(x), map + 4 * size_t(s[x]), 3);
        } else {
            std::memcpy(d, s, fileRow);
            if (rgbOrder)
                swapRedBlue(d, width, outBpp);
        }
    }
    mipLevels = 0;
    return true;
}

namespace {

// One run-length coded PCX span of `count` bytes: a byte of 0xC0 or more starts a run of
// (byte - 0xC0) copies of the next byte. Bytes go to out[i * stride]. A run of 0 or one
// that would cross the end of the span makes the file malformed, except when `clipAtEnd`
// (the 8-bit image as a whole) where the excess is dropped.
bool decodePcxSpan(ByteReader& in, uint8_t* out, size_t count, size_t stride, bool clipAtEnd)
{
    size_t i = 0;
    while (i < count) {
        if (in.remaining() == 0)
            return failBecause("truncated pixel data");
        const uint8_t c = in.u8();
        size_t n = 1;
        uint8_t value = c;
        if (c >= 0xC0) {
            n = c - 0xC0u;
            if (n == 0)
                return failBecause("PCX run of length 0");
            if (in.remaining() == 0)
                return failBecause("truncated pixel data");
            value = in.u8();
            if (n > count - i) {
                if (!clipAtEnd)
                    return failBecause("PCX run crosses the end of a row");
                n = count - i;
            }
        }
        for (; n > 0; --n, ++i)
            out[i * stride] = value;
    }
    return true;
}

} // namespace

// PCX: 8-bit with the 256-entry palette at the end of the file, or 24-bit as three plane
// segments per row. Bytes per line are taken to equal the width.
bool ImageData::readPcx(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips)
{
    reset();
    clearFailureReason();
    ByteReader in(data, size);
    const uint8_t* h = in.take(128);
    if (!h)
        return failBecause("file shorter than a PCX header");
    const int w = loadLE16(h + 8) + 1, ht = loadLE16(h + 10) + 1;
    const int depth = h[3] * h[65];
    if (!dimensionOk(w) || !dimensionOk(ht))
        return failBecause("image size out of range");
    if (depth != 8 && depth != 24)
        return failBecause("unsupported PCX depth");
    const size_t pixelCount = size_t(w) * ht;
    size_t coded = in.remaining();
    const uint8_t* palette = nullptr;
    if (depth == 8) {
        if (coded < 768)
            return failBecause("truncated palette");
        coded -= 768;
        palette = data + size - 768;
    }
    // Every coded byte yields at most 63 bytes: refuse files too short to fill the image.
    if (coded * 63 < pixelCount * (depth / 8))
        return failBecause("truncated pixel data");

    width = w;
    height = ht;
    format = PixelFormat::Rgb8;
    if (!allocate(w, ht, format, levelsByteSize(0, wantMips ? allLevels : 1))) {
        reset();
        return failBecause("out of memory");
    }
    ByteReader rle(data + 128, coded);
    bool ok = true;
    if (depth == 8) {
        std::vector<uint8_t> indexes(pixelCount);
        ok = decodePcxSpan(rle, indexes.data(), pixelCount, 1, true);
        for (size_t i = 0; ok && i < pixelCount; ++i) {
            const uint8_t* e = palette + 3 * size_t(indexes[i]);
            putRgb(pixels + 3 * i, e[0], e[1], e[2], rgbOrder);
        }
    } else {
        for (int y = 0; ok && y < ht; ++y) {
            uint8_t* row = pixels + size_t(y) * w * 3;
            for (int plane = 0; ok && plane < 3; ++plane)
                ok = decodePcxSpan(rle, row + (rgbOrder ? plane : 2 - plane), size_t(w), 3, false);
        }
    }
    if (!ok) {
        reset();
        return false;
    }
    mipLevels = 0;
    return true;
}
