// File readers. Each format has one function over the file's bytes in memory; the
// path versions only read the file. A reader checks everything it relies on: sizes are
// bounded (so no size arithmetic can overflow), every byte it reads is present, runs and
// palette indices stay inside their buffers, and nothing is allocated before the file is
// known to be able to fill it. On any failure the image is left empty.

#include "image/ByteReader.h"
#include "image/ChannelSwap.h"
#include "image/DdsHeader.h"
#include "image/ImageData.h"
#include "text/FailureReason.h"
#include "text/TextString.h"
#include "text/WholeFile.h"

#include <algorithm>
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

// A colour map as one word per entry: the entry's three bytes in the requested order,
// `entryBytes` apart in the file as B, G, R(, X).
void paletteWords(const uint8_t* entries, size_t entryBytes, bool rgbOrder, uint32_t* words)
{
    for (int i = 0; i < 256; ++i, entries += entryBytes) {
        const uint32_t b = entries[0], g = entries[1], r = entries[2];
        words[i] = rgbOrder ? r | g << 8 | b << 16 : b | g << 8 | r << 16;
    }
}

// `count` colour-mapped pixels to three bytes each. Every pixel but the last is stored as
// a whole word whose fourth byte the next pixel overwrites; the last stores only its three.
void expandIndexes(const uint8_t* s, uint8_t* d, size_t count, const uint32_t* words)
{
    if (count == 0)
        return;
    for (size_t i = 0; i + 1 < count; ++i, d += 3)
        std::memcpy(d, &words[s[i]], 4);
    std::memcpy(d, &words[s[count - 1]], 3);
}

}  // namespace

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

#define LD_PATH_READER(name, reader) \
    bool ImageData::name(const char* path, bool rgbOrder, bool wantMips) \
    { \
        reset(); \
        clearFailureReason(); \
        std::vector<uint8_t> bytes; \
        if (!readWholeFile(path, bytes)) \
            return false; \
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
        case 16:
            f = PixelFormat::Rgb565;
            break;
        case 24:
            f = PixelFormat::Rgb8;
            break;
        case 32:
            f = PixelFormat::Rgba8;
            break;
        default:
            return failBecause("unsupported DDS pixel format");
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
    if (!allocate(width, height, f, wantMips && unpacked8 ? levelsByteSize(0, allLevels, f) : bytes, bytes)) {
        reset();
        return failBecause("out of memory");
    }
    mipLevels = levels;
    if (unpacked8 && rgbOrder)
        copySwapRedBlue(src, pixels, levelsPixelCount(0, levels), formatBytesPerPixel(f));
    else
        std::memcpy(pixels, src, bytes);
    return true;
}

namespace {

// The fields of a TGA header that the reader uses.
struct TgaHeader {
    size_t idLength;
    int imageType;
    size_t mapBytes;  // colour map length times entry size, in bytes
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

// Stored TGA pixels of one depth to the image's: Rgb8 for 8 and 24 bits, Rgba8 for 16
// and 32.
class TgaPixels {
public:
    TgaPixels(int depth, const uint8_t* palette, bool rgbOrder)
        : depth_(depth), rgbOrder_(rgbOrder), fileBytes_(size_t(depth) / 8),
          imageBytes_(depth == 8 || depth == 24 ? 3 : 4)
    {
        if (depth == 8)
            paletteWords(palette, 3, rgbOrder, palette_);
    }

    size_t fileBytes() const { return fileBytes_; }
    size_t imageBytes() const { return imageBytes_; }

    // `count` pixels from `s` to `d`.
    void convert(const uint8_t* s, uint8_t* d, size_t count) const
    {
        switch (depth_) {
        case 8:
            expandIndexes(s, d, count, palette_);
            break;
        case 16:
            for (size_t x = 0; x < count; ++x, s += 2, d += 4) {
                const uint32_t v = pixelWord(s);
                std::memcpy(d, &v, 4);
            }
            break;
        default:  // 24 and 32 bits are stored B, G, R(, A)
            if (rgbOrder_)
                copySwapRedBlue(s, d, count, int(fileBytes_));
            else
                std::memcpy(d, s, count * fileBytes_);
            break;
        }
    }

    // `count` copies of the one pixel at `s` to `d`, from words held in registers: four
    // pixels of three bytes are 12, two of four are 8.
    void fill(const uint8_t* s, uint8_t* d, size_t count) const
    {
        const uint64_t one = pixelWord(s);
        size_t i = 0;
        if (imageBytes_ == 4) {
            const uint64_t two = one * 0x100000001ull;
            for (; i + 2 <= count; i += 2, d += 8)
                std::memcpy(d, &two, 8);
            if (i < count)
                std::memcpy(d, &two, 4);
            return;
        }
        const uint64_t low = one | one << 24 | one << 48;
        const uint32_t high = uint32_t(one >> 16 | one << 8);
        for (; i + 4 <= count; i += 4, d += 12) {
            std::memcpy(d, &low, 8);
            std::memcpy(d + 8, &high, 4);
        }
        for (; i < count; ++i, d += 3)
            std::memcpy(d, &low, 3);
    }

private:
    // The image's pixel for the stored one at `s` as a little-endian word (three bytes and
    // a zero for 8 and 24 bits).
    uint32_t pixelWord(const uint8_t* s) const
    {
        uint32_t r, g, b, a = 0;
        switch (depth_) {
        case 8:
            return palette_[s[0]];
        case 16: {
            const unsigned v = loadLE16(s);
            r = ((v >> 10) & 31) << 3;
            g = ((v >> 5) & 31) << 3;
            b = (v & 31) << 3;
            a = v & 0x8000 ? 255 : 0;
            break;
        }
        default:
            b = s[0];
            g = s[1];
            r = s[2];
            a = depth_ == 32 ? s[3] : 0;
            break;
        }
        return (rgbOrder_ ? r | b << 16 : b | r << 16) | g << 8 | a << 24;
    }

    int depth_;
    bool rgbOrder_;
    size_t fileBytes_, imageBytes_;
    uint32_t palette_[256] = {};
};

// Run-length coded pixels of a w x ht picture, rows stored bottom-up, straight into the
// image's rows (top first). Packets may run on from one row into the next; one that runs
// past the last pixel is cut there.
bool decodeTgaRle(const uint8_t* src, size_t length, int w, int ht, const TgaPixels& pixels, uint8_t* image)
{
    const size_t bpp = pixels.fileBytes(), rowBytes = size_t(w) * pixels.imageBytes();
    ByteReader rle(src, length);
    size_t left = size_t(w) * ht;  // pixels still to come
    int y = ht - 1, x = 0;         // where the next one goes
    while (left > 0) {
        if (rle.remaining() == 0)
            return failBecause("truncated pixel data");
        const uint8_t packet = rle.u8();
        const bool run = (packet & 0x80) != 0;
        size_t n = std::min<size_t>((packet & 0x7F) + 1, left);
        const uint8_t* p = rle.take(run ? bpp : n * bpp);
        if (!p)
            return failBecause("truncated pixel data");
        left -= n;
        while (n > 0) {
            const size_t k = std::min(n, size_t(w - x));
            uint8_t* d = image + size_t(y) * rowBytes + size_t(x) * pixels.imageBytes();
            if (run) {
                pixels.fill(p, d, k);
            } else {
                pixels.convert(p, d, k);
                p += k * bpp;
            }
            n -= k;
            x += int(k);
            if (x == w) {
                x = 0;
                --y;
            }
        }
    }
    return true;
}

}  // namespace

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
    const size_t pixelCount = size_t(w) * ht;
    const bool rle = (t.imageType & 8) != 0;
    // Every packet byte yields at most 128 pixels: a file too short to possibly fill the
    // image is refused before anything is allocated.
    if (rle ? dataLength < (pixelCount + 127) / 128 : dataLength < pixelCount * bpp)
        return failBecause("truncated pixel data");

    const PixelFormat f = t.depth == 8 || t.depth == 24 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    width = w;
    height = ht;
    format = f;
    if (!allocate(w, ht, f, levelsByteSize(0, wantMips ? allLevels : 1, f), levelsByteSize(0, 1, f))) {
        reset();
        return failBecause("out of memory");
    }
    const TgaPixels convert(t.depth, palette, rgbOrder);
    if (rle) {
        if (!decodeTgaRle(src, dataLength, w, ht, convert, pixels)) {
            reset();
            return false;
        }
    } else {
        // `src` holds all w x ht pixels (checked above): whole rows are read without more checks.
        // The file is read front to back and the rows placed from the bottom up: the reads
        // are what the processor's prefetching has to keep up with.
        const size_t outRow = size_t(w) * convert.imageBytes();
        for (int y = 0; y < ht; ++y)
            convert.convert(src + size_t(y) * w * bpp, pixels + size_t(ht - 1 - y) * outRow, size_t(w));
    }
    mipLevels = 0;  // load() sets it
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
    if (!allocate(width, height, f, levelsByteSize(0, wantMips ? allLevels : 1, f), levelsByteSize(0, 1, f))) {
        reset();
        return failBecause("out of memory");
    }
    uint32_t map[256];
    if (bits == 8)
        paletteWords(palette, 4, rgbOrder, map);
    const int outBpp = formatBytesPerPixel(f);
    for (int i = 0; i < height; ++i) {
        const uint8_t* s = rows + size_t(i) * padded;
        uint8_t* d = pixels + size_t(topDown ? i : height - 1 - i) * width * outBpp;
        if (bits == 8)
            expandIndexes(s, d, size_t(width), map);
        else if (rgbOrder)
            copySwapRedBlue(s, d, size_t(width), outBpp);
        else
            std::memcpy(d, s, fileRow);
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

}  // namespace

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
    if (!allocate(w, ht, format, levelsByteSize(0, wantMips ? allLevels : 1), levelsByteSize(0, 1))) {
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
