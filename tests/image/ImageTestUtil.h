/*
 * Supplies the byte buffers that image tests feed to ImageData, and takes pixel and file bytes
 * back out for comparison. The put helpers grow a buffer, the set helpers patch one that already
 * has its size, and the get helpers read the same little-endian order, so a field written by one
 * can be checked by another. The header builders produce the fixed front part of each format, and
 * operator+ joins palette or pixel bytes behind it.
 */
#pragma once

#include "image/ImageData.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Appends little-endian fields to a file being put together by hand.
inline void put16(Bytes& b, unsigned v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Indexing does not grow the vector, so the buffer must already reach past at + 3. For example,
// 0x0102 is stored as 02 01 00 00.
inline void set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
inline void set16(Bytes& b, size_t at, unsigned v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline uint32_t get32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}
inline unsigned get16(const Bytes& b, size_t at) { return unsigned(b[at] | (b[at + 1] << 8)); }

// An owned image holding a copy of `data` as its level 0 (or as its whole chain).
inline void makeImage(ImageData& image, int w, int h, PixelFormat f, const Bytes& data, bool fullChain = false)
{
    // malloc(0) may return null, so empty data still asks for one byte. The block passes to the
    // image and is not freed here; data must be as large as the size, format and chain call for,
    // as nothing here checks it.
    uint8_t* block = static_cast<uint8_t*>(std::malloc(data.size() ? data.size() : 1));
    if (!data.empty())
        std::memcpy(block, data.data(), data.size());
    image.attachPixels(block, w, h, f, true, fullChain);
}

inline Bytes levelBytes(const ImageData& image, int level)
{
    const uint8_t* p = image.levelPixels(level);
    if (!p)
        return {};
    const size_t n = image.levelsByteSize(level, 1);
    return Bytes(p, p + n);
}

// One copy covers every level, because the chain lies in a single block with level 0 first.
inline Bytes allBytes(const ImageData& image)
{
    const uint8_t* p = image.getPixels();
    return p ? Bytes(p, p + image.levelsByteSize(0, image.getMipLevelCount())) : Bytes();
}

// The same size and seed give the same bytes on every run, as unsigned overflow wraps. The top
// byte of the state is used because the low bits of such a generator repeat after short periods.
inline Bytes pattern(size_t n, unsigned seed = 1)
{
    Bytes b(n);
    uint32_t s = seed * 2654435761u + 1;
    for (auto& v : b) {
        s = s * 1664525u + 1013904223u;
        v = uint8_t(s >> 24);
    }
    return b;
}

inline bool readFile(const std::string& path, Bytes& out)
{
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

inline bool writeFile(const std::string& path, const Bytes& data)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    return true;
}

inline bool fileExists(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

inline std::string fixture(const char* name) { return std::string(LD_TEST_DATA) + "/image/" + name; }

// Files by hand. Each returns a whole valid file for the given pixels (file order).
inline Bytes ddsHeader(int w, int h, uint32_t mipCount, const char* fourCC, uint32_t bitCount)
{
    // Four magic bytes plus the 124-byte header. Zero fill means that a field not set below reads
    // as 0.
    Bytes b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    set32(b, 4, 124);
    set32(b, 12, uint32_t(h));
    set32(b, 16, uint32_t(w));
    set32(b, 28, mipCount);
    set32(b, 76, 32);
    // Exactly four characters are copied, with no terminator; null leaves the code zero.
    if (fourCC)
        std::memcpy(b.data() + 84, fourCC, 4);
    set32(b, 88, bitCount);
    return b;
}

// The fields add up to 18 bytes. A mapLength of 0 also clears the colour map flag, so the two
// cannot disagree.
inline Bytes tgaHeader(int type, int w, int h, int depth, unsigned mapLength = 0, int mapBits = 0,
                       int idLength = 0, int descriptor = 0)
{
    Bytes b;
    b.push_back(uint8_t(idLength));
    b.push_back(mapLength ? 1 : 0);
    b.push_back(uint8_t(type));
    put16(b, 0);
    put16(b, mapLength);
    b.push_back(uint8_t(mapBits));
    put16(b, 0);
    put16(b, 0);
    put16(b, unsigned(w));
    put16(b, unsigned(h));
    b.push_back(uint8_t(depth));
    b.push_back(uint8_t(descriptor));
    return b;
}

inline Bytes bmpHeader(int w, int h, int bits, uint32_t offset, uint32_t compression = 0)
{
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 0);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(h));
    put16(b, 1);
    put16(b, unsigned(bits));
    put32(b, compression);
    // 34 bytes are in place by now; the zeros complete the 14-byte file header and 40-byte info
    // header.
    b.resize(54, 0);
    return b;
}

inline Bytes pcxHeader(int w, int h, int bitsPerPlane, int planes)
{
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = uint8_t(bitsPerPlane);
    // PCX stores the last column and row, not the size: a width of 3 is written as 2, with the
    // first corner left at 0.
    set16(b, 8, unsigned(w - 1));
    set16(b, 10, unsigned(h - 1));
    b[65] = uint8_t(planes);
    set16(b, 66, unsigned(w));
    return b;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
