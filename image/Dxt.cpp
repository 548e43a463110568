// Decoding of DXT1/3/5 blocks and the debug tint of their colour parts.

#include "image/ByteReader.h"
#include "image/ImageData.h"

#include <algorithm>
#include <cstdlib>

namespace {

void expand565(unsigned c, int* rgb)
{
    rgb[0] = int((c >> 11) & 31) << 3;
    rgb[1] = int((c >> 5) & 63) << 2;
    rgb[2] = int(c & 31) << 3;
}

} // namespace

void decodeBlockLevel(uint8_t* output, const uint8_t* blocks, int width, int height, int channels,
                      PixelFormat format)
{
    const int blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    const size_t blockBytes = size_t(formatBytesPerBlock(format));
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = blocks + (size_t(by) * blocksWide + bx) * blockBytes;
            const uint8_t* colour = format == PixelFormat::Dxt1 ? block : block + 8;
            const unsigned c0 = ByteReader::le16(colour), c1 = ByteReader::le16(colour + 2);
            // DXT3 and DXT5 colour blocks are always four-colour; only DXT1 has the
            // three-colour mode with black (or transparent) for index 3.
            const bool fourColour = c0 > c1 || format != PixelFormat::Dxt1;
            int palette[4][3];
            expand565(c0, palette[0]);
            expand565(c1, palette[1]);
            for (int i = 0; i < 3; ++i) {
                const int a = palette[0][i], b = palette[1][i];
                if (fourColour) {
                    palette[2][i] = (2 * a + b + 1) / 3;
                    palette[3][i] = (a + 2 * b + 1) / 3;
                } else {
                    palette[2][i] = (a + b + 1) >> 1;
                    palette[3][i] = 0;
                }
            }

            uint8_t alpha[16];
            if (format == PixelFormat::Dxt3) {
                for (int i = 0; i < 16; ++i)
                    alpha[i] = uint8_t(((block[i / 2] >> (4 * (i & 1))) & 15) << 4);
            } else if (format == PixelFormat::Dxt5) {
                const int a0 = block[0], a1 = block[1];
                int codes[8] = {a0, a1};
                for (int k = 2; k < 8; ++k) {
                    if (a0 > a1)
                        codes[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
                    else
                        codes[k] = k < 6 ? ((6 - k) * a0 + (k - 1) * a1) / 5 : (k == 6 ? 0 : 255);
                }
                uint64_t bits = 0;
                for (int i = 0; i < 6; ++i)
                    bits |= uint64_t(block[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i)
                    alpha[i] = uint8_t(codes[(bits >> (3 * i)) & 7]);
            } else {
                for (int i = 0; i < 16; ++i)
                    alpha[i] = 255;
            }

            // Blocks over the right or bottom edge of a level write only the texels inside.
            const int rows = std::min(4, height - by * 4), cols = std::min(4, width - bx * 4);
            for (int ty = 0; ty < rows; ++ty) {
                const unsigned indexes = colour[4 + ty];
                uint8_t* out = output + ((size_t(by) * 4 + ty) * width + size_t(bx) * 4) * channels;
                for (int tx = 0; tx < cols; ++tx, out += channels) {
                    const unsigned index = (indexes >> (2 * tx)) & 3;
                    out[0] = uint8_t(palette[index][0]);
                    out[1] = uint8_t(palette[index][1]);
                    out[2] = uint8_t(palette[index][2]);
                    if (channels == 4)
                        out[3] = format == PixelFormat::Dxt1 ? (!fourColour && index == 3 ? 0 : 255)
                                                             : alpha[ty * 4 + tx];
                }
            }
        }
    }
}

bool ImageData::decompressBlocks()
{
    if (!isCompressedFormat(format) || !pixels)
        return true;
    const PixelFormat target = format == PixelFormat::Dxt1 ? PixelFormat::Rgb8 : PixelFormat::Rgba8;
    const int levels = std::max(1, mipLevels);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(levelsByteSize(0, levels, target)));
    if (!block)
        return false;
    for (int k = 0; k < levels; ++k)
        decodeBlockLevel(block + levelsByteSize(0, k, target), pixels + levelsByteSize(0, k), levelWidth(k),
                         levelHeight(k), formatChannelCount(target), format);
    replacePixels(block);
    format = target;
    return true;
}

// Masks both endpoints of a colour block and keeps the block in the mode it was in.
void tintColourBlock(uint8_t* colour, unsigned mask)
{
    const unsigned c0 = ByteReader::le16(colour), c1 = ByteReader::le16(colour + 2);
    unsigned m0 = c0 & mask, m1 = c1 & mask;
    const bool wasFour = c0 > c1;
    if ((m0 > m1) != wasFour) {
        std::swap(m0, m1);
        if (wasFour) {
            if (m0 == m1)
                ++m0;
            // Exchanged endpoints: indexes 0<->1 and 2<->3.
            for (int i = 4; i < 8; ++i)
                colour[i] ^= 0x55;
        }
    }
    colour[0] = uint8_t(m0);
    colour[1] = uint8_t(m0 >> 8);
    colour[2] = uint8_t(m1);
    colour[3] = uint8_t(m1 >> 8);
}
