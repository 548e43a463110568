#pragma once
// The 128-byte header of a DDS file, as far as the image and volume readers use it.
#include "image/ByteReader.h"
#include "text/FailureReason.h"

struct DdsHeader {
    static constexpr size_t kSize = 128;
    static constexpr uint32_t kMagic = 0x20534444;  // "DDS "

    uint32_t magic;
    uint32_t height, width, depth;
    uint32_t mipCount;
    const uint8_t* fourCC;  // four characters, inside the reader's buffer
    uint32_t rgbBitCount;
};

// Takes the header from `in`. False (with the failure reason set) when the file is shorter
// than a header; the fields are as stored, unchecked.
inline bool readDdsHeader(ByteReader& in, DdsHeader& header)
{
    const uint8_t* h = in.take(DdsHeader::kSize);
    if (!h)
        return failBecause("file shorter than a DDS header");
    header.magic = loadLE32(h);
    header.height = loadLE32(h + 12);
    header.width = loadLE32(h + 16);
    header.depth = loadLE32(h + 24);
    header.mipCount = loadLE32(h + 28);
    header.fourCC = h + 84;
    header.rgbBitCount = loadLE32(h + 88);
    return true;
}
