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
