#!/bin/sh
# Makes the image fixtures made by another tool (ImageMagick) from two source pictures
# of our own, for the tests that compare our readers with an independent decoder.
# Run from anywhere; writes beside this script. Needs python3 and ImageMagick's convert.
set -eu
cd "$(dirname "$0")"
CONVERT=${CONVERT:-/usr/bin/convert}

# colour.pam: 30 x 20 RGBA with flat bands (runs for the RLE coders), gradients and a
# varying alpha. palette.pam: 32 x 16 RGB with exactly 256 colours, each in a run of two.
python3 - <<'PY'
w, h = 30, 20
rows = []
for y in range(h):
    for x in range(w):
        if y < 6:
            px = (200, 30, 90, 255) if x < 15 else (10, 240, 250, 128)
        else:
            px = ((x * 37 + y * 11) % 256, (x * 5 + y * 23) % 256, (255 - x * 7) % 256, (y * 13) % 256)
        rows.append(bytes(px))
with open("colour.pam", "wb") as f:
    f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
    f.write(b"".join(rows))
w, h = 32, 16
data = bytearray()
for i in range(w * h):
    c = i // 2
    data += bytes(((c * 67) % 256, (c * 29 + 7) % 256, (255 - c) % 256))
with open("palette.pam", "wb") as f:
    f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" % (w, h))
    f.write(bytes(data))
PY

# This ImageMagick stores TGA rows top first while its header says bottom-left origin;
# flipping first gives files that every bottom-up reader sees as the source picture.
tga="-strip +set comment -flip"
"$CONVERT" colour.pam -strip colour.png
"$CONVERT" colour.pam $tga -alpha off -type TrueColor -compress None colour_rgb24.tga
"$CONVERT" colour.pam $tga -alpha off -type TrueColor -compress RLE colour_rgb24_rle.tga
"$CONVERT" colour.pam $tga -type TrueColorAlpha -compress None colour_rgba32.tga
"$CONVERT" colour.pam $tga -type TrueColorAlpha -compress RLE colour_rgba32_rle.tga
"$CONVERT" colour.pam -strip -alpha off -type TrueColor BMP3:colour_rgb24.bmp
"$CONVERT" colour.pam -strip -alpha off -type TrueColor colour_rgb24.pcx
"$CONVERT" palette.pam -strip palette.png
"$CONVERT" palette.pam $tga -type Palette -compress None palette_8.tga
"$CONVERT" palette.pam -strip -type Palette -compress None BMP3:palette_8.bmp
"$CONVERT" palette.pam -strip -type Palette palette_8.pcx
rm -f colour.pam palette.pam

# Seeds for the readers' fuzzers: the files above, DDS files of each kind and small DDS
# volumes. Kept small so that the fuzzers mutate them quickly.
"$CONVERT" colour.png -strip -resize 8x8! -define dds:compression=dxt1 -define dds:mipmaps=3 seed_dxt1.dds
"$CONVERT" colour.png -strip -resize 8x4! -define dds:compression=dxt5 -define dds:mipmaps=2 seed_dxt5.dds
"$CONVERT" colour.png -strip -resize 4x4! -define dds:compression=none -define dds:mipmaps=0 seed_rgba.dds
corpus=../../fuzz/corpus
mkdir -p $corpus/dds $corpus/tga $corpus/bmp $corpus/pcx $corpus/volume
mv seed_*.dds $corpus/dds/
python3 - "$corpus" <<'PY'
import struct, sys
corpus = sys.argv[1]
def dds(w, h, d, mips, fourcc, bits):
    b = bytearray(128)
    b[0:4] = b"DDS "
    struct.pack_into("<IIIIIII", b, 4, 124, 0x000A1007, h, w, 0, d, mips)
    struct.pack_into("<II", b, 76, 32, 0x40 if not fourcc else 4)
    b[84:88] = fourcc or b"\0\0\0\0"
    struct.pack_into("<I", b, 88, bits)
    return b
def write(name, data):
    with open(name, "wb") as f:
        f.write(data)
# Plain images: 4x4 DXT3 with its chain, 5-6-5 and 24-bit without.
write(corpus + "/dds/dxt3_chain.dds", dds(4, 4, 0, 3, b"DXT3", 0) + bytes(range(48)))
write(corpus + "/dds/rgb565.dds", dds(2, 2, 0, 0, None, 16) + bytes(range(8)))
write(corpus + "/dds/rgb24_npot.dds", dds(3, 2, 0, 0, None, 24) + bytes(range(18)))
# Volumes: 4x4x4 grey with its full chain, 2x2x2 RGBA single level.
write(corpus + "/volume/gray_chain.dds", dds(4, 4, 4, 3, None, 8) + bytes(i * 3 % 256 for i in range(73)))
write(corpus + "/volume/rgba.dds", dds(2, 2, 2, 0, None, 32) + bytes(range(32)))
PY
cp colour_rgb24_rle.tga colour_rgba32.tga palette_8.tga $corpus/tga/
cp colour_rgb24.bmp palette_8.bmp $corpus/bmp/
cp colour_rgb24.pcx palette_8.pcx $corpus/pcx/
