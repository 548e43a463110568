// File writers. Each format is encoded into memory first, so an unsupported image is
// refused before any file is created.

#include "image/ByteReader.h"
#include "image/ImageData.h"
#include "text/FailureReason.h"
#include "text/WholeFile.h"

#include <algorithm>

namespace {

// True for the layouts with one byte per channel. The TGA, BMP and PCX encoders test this first,
// because putFilePixel and the plane offsets in encodePcx address a channel as a whole byte, which
// a packed 16-bit pixel doesn't allow. encodeDds has its own test.
bool isWritable8(PixelFormat f)
{
    return f == PixelFormat::Gray8 || f == PixelFormat::Rgb8 || f == PixelFormat::Rgba8;
}

// Appends one pixel of an 8-bit image in the file order B, G, R(, A) or grey.
void putFilePixel(std::vector<uint8_t>& out, const uint8_t* p, int bpp, bool rgbOrder)
{
    if (bpp == 1) {
        out.push_back(p[0]);
        return;
    }
    // rgbOrder tells how the pixels lie in memory. When it is true, byte 2 is blue and goes out
    // first, so pure red 255, 0, 0 is written as 0, 0, 255. When it is false, memory already
    // matches the file and the bytes pass unchanged.
    out.push_back(rgbOrder ? p[2] : p[0]);
    out.push_back(p[1]);
    out.push_back(rgbOrder ? p[0] : p[2]);
    if (bpp == 4)
        out.push_back(p[3]);
}

// One plane row in PCX run-length coding; runs never cross the end of the row.
void putPcxRow(std::vector<uint8_t>& out, const uint8_t* row, size_t count, size_t stride)
{
    // stride is the distance between two samples of the same channel, so one plane can be picked
    // out of interleaved pixels without a temporary row.
    size_t i = 0;
    while (i < count) {
        const uint8_t v = row[i * stride];
        size_t run = 1;
        while (i + run < count && row[(i + run) * stride] == v)
            ++run;
        // Step past the run now, because the loop below counts run down to zero.
        i += run;
        // A byte of 0xC0 or more reads as a run count in the file, so only smaller values may
        // stand alone. A single 0xC5 has to become the pair C1 C5.
        if (run == 1 && v < 0xC0) {
            out.push_back(v);
            continue;
        }
        while (run > 0) {
            // The count has six bits, so longer runs are split. A run of 100 becomes FF v for 63
            // samples and E5 v for the remaining 37.
            const size_t piece = std::min<size_t>(run, 63);
            out.push_back(uint8_t(0xC0 + piece));
            out.push_back(v);
            run -= piece;
        }
    }
}

}  // namespace

bool ImageData::save(const char* path, bool rgbOrder) const
{
    clearFailureReason();
    if (hasExtension(path, ".dds"))
        return saveDds(path, rgbOrder);
    if (hasExtension(path, ".tga"))
        return saveTga(path, rgbOrder);
    if (hasExtension(path, ".bmp"))
        return saveBmp(path, rgbOrder);
    if (hasExtension(path, ".pcx"))
        return savePcx(path, rgbOrder);
    return failBecause("not a .dds, .tga, .bmp or .pcx file name");
}

bool ImageData::saveToMemory(const char* name, bool rgbOrder, std::vector<uint8_t>& out) const
{
    // Emptied before the name is tested, so the caller gets no old bytes on failure. The encoders
    // clear out only after their own checks pass and would leave earlier contents in place.
    out.clear();
    clearFailureReason();
    if (hasExtension(name, ".dds"))
        return encodeDds(rgbOrder, out);
    if (hasExtension(name, ".tga"))
        return encodeTga(rgbOrder, out);
    if (hasExtension(name, ".bmp"))
        return encodeBmp(rgbOrder, out);
    if (hasExtension(name, ".pcx"))
        return encodePcx(rgbOrder, out);
    return failBecause("not a .dds, .tga, .bmp or .pcx file name");
}

// Defines the four path writers, which differ only in their encoder. The && stops before
// writeWholeFile when encoding is refused, so an existing file at that path stays untouched.
#define LD_PATH_WRITER(name, encoder) \
    bool ImageData::name(const char* path, bool rgbOrder) const \
    { \
        clearFailureReason(); \
        std::vector<uint8_t> bytes; \
        return encoder(rgbOrder, bytes) && writeWholeFile(path, bytes); \
    }
LD_PATH_WRITER(saveDds, encodeDds)
LD_PATH_WRITER(saveTga, encodeTga)
LD_PATH_WRITER(saveBmp, encodeBmp)
LD_PATH_WRITER(savePcx, encodePcx)
#undef LD_PATH_WRITER

bool ImageData::encodeDds(bool rgbOrder, std::vector<uint8_t>& out) const
{
    const bool is565 = format == PixelFormat::Rgb565;
    if (!pixels)
        return failBecause("no pixels to write");
    if (!(is565 || format == PixelFormat::Rgb8 || format == PixelFormat::Rgba8))
        return failBecause("pixel format not written as DDS");
    // A mip count of zero still means that level 0 is present, so at least one level is written.
    const int levels = std::max(1, mipLevels);
    out.clear();
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    // The header size leaves out the four magic bytes: 4 + 124 gives the 128 bytes at which the
    // pixels start.
    appendLE32(out, 124);
    appendLE32(out, 0x000A1007);
    appendLE32(out, uint32_t(height));
    appendLE32(out, uint32_t(width));
    appendLE32(out, uint32_t(levelsByteSize(0, 1)));
    appendLE32(out, 0);
    appendLE32(out, levels == 1 ? 0 : uint32_t(levels));
    // 32 bytes are written so far. Zeros fill the gap up to offset 76, where the pixel format
    // block has to begin, so adding a field above must not move it.
    out.resize(76, 0);
    appendLE32(out, 32);
    appendLE32(out, 0x40);
    appendLE32(out, 0);
    appendLE32(out, uint32_t(formatBytesPerPixel(format) * 8));
    // The masks fix the channel places in the file: for 8-bit channels blue is the lowest byte and
    // red the third. They don't depend on rgbOrder, so the pixels are made to fit them below.
    appendLE32(out, is565 ? 0xF800 : 0x00FF0000);
    appendLE32(out, is565 ? 0x07E0 : 0x0000FF00);
    appendLE32(out, is565 ? 0x001F : 0x000000FF);
    appendLE32(out, is565 ? 0 : 0xFF000000);
    appendLE32(out, 0x00401008);
    out.resize(128, 0);

    const size_t bytes = levelsByteSize(0, levels);
    out.insert(out.end(), pixels, pixels + bytes);
    // The swap works on the copy in out, past the 128 header bytes, and covers all written levels.
    // The image's own pixels stay as they were. For 565 data rgbOrder has no effect.
    if (!is565 && rgbOrder)
        swapRedBlue(out.data() + 128, int(levelsPixelCount(0, levels)), formatBytesPerPixel(format));
    return true;
}

// Uncompressed, origin at the bottom left; grey images as colour-mapped with a grey ramp.
// The header holds 16-bit sizes, so larger images are refused rather than written wrong.
bool ImageData::encodeTga(bool rgbOrder, std::vector<uint8_t>& out) const
{
    if (!pixels)
        return failBecause("no pixels to write");
    if (!isWritable8(format))
        return failBecause("pixel format not written as TGA");
    if (width > 65535 || height > 65535)
        return failBecause("image too large for TGA");
    const bool gray = format == PixelFormat::Gray8;
    const int bpp = formatBytesPerPixel(format);
    out.clear();
    out.push_back(0);
    out.push_back(gray ? 1 : 0);
    out.push_back(gray ? 1 : 2);
    appendLE16(out, 0);
    // Grey needs a colour map of 256 entries with 24 bits each, while colour images declare an
    // empty one. These fields must agree with the ramp appended after the 18-byte header.
    appendLE16(out, gray ? 256 : 0);
    out.push_back(gray ? 24 : 0);
    appendLE16(out, 0);
    appendLE16(out, 0);
    appendLE16(out, unsigned(width));
    appendLE16(out, unsigned(height));
    out.push_back(uint8_t(bpp * 8));
    out.push_back(0);
    if (gray) {
        // Entry k holds k three times, so a pixel's grey value serves directly as its index.
        for (int k = 0; k < 256; ++k)
            out.insert(out.end(), 3, uint8_t(k));
    }
    out.reserve(out.size() + size_t(width) * height * bpp);
    // Memory holds the top row first, so rows are walked backwards to put the bottom row first in
    // the file.
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* p = pixels + size_t(y) * width * bpp;
        for (int x = 0; x < width; ++x, p += bpp)
            putFilePixel(out, p, bpp, rgbOrder);
    }
    return true;
}

bool ImageData::encodeBmp(bool rgbOrder, std::vector<uint8_t>& out) const
{
    if (!pixels)
        return failBecause("no pixels to write");
    if (!isWritable8(format))
        return failBecause("pixel format not written as BMP");
    const bool gray = format == PixelFormat::Gray8;
    const int bpp = formatBytesPerPixel(format);
    // Each file row is rounded up to a multiple of four bytes. A 24-bit row of 5 pixels has 15
    // bytes: 15 + 3 = 18, and clearing the low two bits gives 16.
    const size_t padded = (size_t(width) * bpp + 3) & ~size_t(3);
    const uint32_t paletteBytes = gray ? 1024 : 0;
    const uint32_t imageBytes = uint32_t(padded * height);
    out.clear();
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header. With the grey palette of 256
    // four-byte entries, pixels start at 54 + 1024 = 1078.
    appendLE32(out, 54 + paletteBytes + imageBytes);
    appendLE16(out, 0);
    appendLE16(out, 0);
    appendLE32(out, 54 + paletteBytes);
    appendLE32(out, 40);
    appendLE32(out, uint32_t(width));
    // A positive height declares bottom-up rows, which the loop below has to match.
    appendLE32(out, uint32_t(height));
    appendLE16(out, 1);
    appendLE16(out, unsigned(bpp * 8));
    appendLE32(out, 0);
    appendLE32(out, imageBytes);
    appendLE32(out, 2835);
    appendLE32(out, 2835);
    appendLE32(out, 0);
    appendLE32(out, 0);
    if (gray) {
        for (int k = 0; k < 256; ++k)
            out.insert(out.end(), 4, uint8_t(k));
    }
    out.reserve(out.size() + imageBytes);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* p = pixels + size_t(y) * width * bpp;
        for (int x = 0; x < width; ++x, p += bpp)
            putFilePixel(out, p, bpp, rgbOrder);
        // Zero bytes complete the row to its padded length, one byte in the 5-pixel example.
        out.resize(out.size() + padded - size_t(width) * bpp, 0);
    }
    return true;
}

// Version 5, run-length coded, one grey plane or three colour planes per row; alpha is
// not written. Sizes are 16-bit fields, so larger images are refused.
bool ImageData::encodePcx(bool rgbOrder, std::vector<uint8_t>& out) const
{
    if (!pixels)
        return failBecause("no pixels to write");
    if (!isWritable8(format))
        return failBecause("pixel format not written as PCX");
    if (width > 65535 || height > 65536)
        return failBecause("image too large for PCX");
    const bool gray = format == PixelFormat::Gray8;
    const int bpp = formatBytesPerPixel(format);
    out.clear();
    out.insert(out.end(), {0x0A, 5, 1, 8});
    appendLE16(out, 0);
    appendLE16(out, 0);
    // The header stores the last column and row, not the size: a width of 640 is written as 639.
    appendLE16(out, unsigned(width - 1));
    appendLE16(out, unsigned(height - 1));
    appendLE16(out, 72);
    appendLE16(out, 72);
    for (int i = 0; i < 16; ++i)
        out.insert(out.end(), 3, uint8_t(15 - i));
    out.push_back(0);
    out.push_back(gray ? 1 : 3);
    appendLE16(out, unsigned(width));
    appendLE16(out, 1);
    // The fields end at byte 70, and zeros fill the header to its fixed 128 bytes.
    out.resize(128, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * width * bpp;
        if (gray) {
            putPcxRow(out, row, size_t(width), 1);
            continue;
        }
        // Planes go out as red, green, blue. With blue first in memory, plane 0 starts at offset
        // 2. Stepping by bpp passes over the alpha byte of four-byte pixels.
        for (int plane = 0; plane < 3; ++plane)
            putPcxRow(out, row + (rgbOrder ? plane : 2 - plane), size_t(width), size_t(bpp));
    }
    if (gray) {
        // Readers find the 256-colour palette by this marker, 769 bytes before the end of the
        // file, so nothing may be appended after the ramp.
        out.push_back(0x0C);
        for (int k = 0; k < 256; ++k)
            out.insert(out.end(), 3, uint8_t(k));
    }
    return true;
}
