// Writes the demonstration's data files with our own model and image libraries:
//
//   make_demo_data OUT_DIR [FONT_FILE]
//
//   OUT_DIR/Models/DmTutorial/DmTutorial.kmdl   the room, one batch per texture
//   OUT_DIR/Models/DmTutorial/*.dds             ten procedural 256x256 RGB textures
//   OUT_DIR/Textures/font2.dds                  the overlay font, 16x16 glyph cells
//   OUT_DIR/Demos/bench.dem                     a camera path through the room for timed runs
//
// Everything is generated from code; the only outside input is the TrueType font that
// ImageMagick's convert renders the printable ASCII glyphs from (DejaVu Sans Mono Bold by
// default). The output is deterministic, so the committed files can be regenerated and
// compared.
#include "math/Vector.h"
#include "tools/content/Content.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------------------------------
// Procedural pictures

struct Rgb {
    float r, g, b;
};

Rgb operator*(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }

float clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }
float smoothstep(float a, float b, float x)
{
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

uint32_t hash(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float hash01(int x, int y, uint32_t seed) { return (hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

// Value noise on a lattice of `period` cells across the picture, so it tiles.
float valueNoise(float x, float y, int period, uint32_t seed)
{
    const float fx = x * period / kSize, fy = y * period / kSize;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = smoothstep(0, 1, fx - x0), ty = smoothstep(0, 1, fy - y0);
    auto at = [&](int i, int j) {
        return hash01(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

// Octaves of value noise, 0..1.
float fbm(float x, float y, int period, uint32_t seed, int octaves = 4)
{
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, period << o, seed + o * 101) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// A running-bond pattern of w x h blocks: the block's id, the distance to its nearest
// edge in pixels and the position inside it.
struct Block {
    int id;
    float edge;
    float u, v;  // 0..1 inside the block
};

Block blockAt(int x, int y, int w, int h, int shift)
{
    const int row = y / h;
    const int xs = (x + (row % 2) * shift) % kSize;
    const int col = xs / w;
    const float u = float(xs % w) + 0.5f, v = float(y % h) + 0.5f;
    return {row * 64 + col, std::min(std::min(u, w - u), std::min(v, h - v)), u / w, v / h};
}

using Painter = std::function<Rgb(int x, int y)>;

Rgb floorTiles(int x, int y)
{
    const Block b = blockAt(x, y, 64, 64, 0);
    const float tone = 0.8f + 0.35f * hash01(b.id, 0, 11);
    const float mottle = fbm(float(x), float(y), 8, 12);
    Rgb c = mix(Rgb{0.42f, 0.29f, 0.18f}, Rgb{0.58f, 0.43f, 0.28f}, mottle) * tone;
    // A bevel: lit along the top and left edges, shaded along the others.
    const float bevel = smoothstep(6, 1, b.edge);
    c = c * (1 + bevel * (b.u + b.v < 1 ? 0.25f : -0.35f));
    const float grout = smoothstep(2.5f, 1.0f, b.edge);
    return mix(c, Rgb{0.16f, 0.13f, 0.11f}, grout);
}

Rgb bricks(int x, int y)
{
    const Block b = blockAt(x, y, 64, 32, 32);
    const float tone = 0.75f + 0.4f * hash01(b.id, 1, 21);
    const float grain = fbm(float(x), float(y), 16, 22);
    Rgb c = mix(Rgb{0.50f, 0.27f, 0.20f}, Rgb{0.66f, 0.42f, 0.32f}, grain) * tone;
    c = c * (1 - 0.25f * smoothstep(5, 1, b.edge) * (b.v > 0.5f ? 1.0f : -0.6f));
    const float mortar = smoothstep(2.5f, 1.0f, b.edge);
    const Rgb m = Rgb{0.52f, 0.50f, 0.47f} * (0.85f + 0.3f * fbm(float(x), float(y), 32, 23));
    return mix(c, m, mortar);
}

Rgb stoneBlocks(int x, int y)
{
    const Block b = blockAt(x, y, 128, 64, 64);
    const float tone = 0.8f + 0.3f * hash01(b.id, 2, 31);
    const float n = fbm(float(x), float(y), 8, 32, 5);
    Rgb c = mix(Rgb{0.36f, 0.38f, 0.35f}, Rgb{0.60f, 0.62f, 0.56f}, n) * tone;
    // Pits in the stone.
    if (valueNoise(float(x), float(y), 64, 33) > 0.86f)
        c = c * 0.7f;
    const float joint = smoothstep(3.0f, 1.0f, b.edge);
    return mix(c, Rgb{0.12f, 0.12f, 0.11f}, joint);
}

Rgb baseBoard(int x, int y)
{
    // Wood-like grain stretched along x, with two carved grooves.
    const float grain = fbm(float(x) * 0.25f, float(y) * 2.0f, 8, 41);
    const float rings = 0.5f + 0.5f * std::sin((float(y) + grain * 40) * 0.35f);
    Rgb c = mix(Rgb{0.30f, 0.19f, 0.11f}, Rgb{0.50f, 0.34f, 0.20f}, 0.6f * grain + 0.4f * rings);
    const int band = y % 128;
    if (band < 6 || (band >= 60 && band < 66))
        c = c * 0.45f;
    else if (band < 9 || (band >= 66 && band < 69))
        c = c * 1.3f;
    return c;
}

Rgb metalPlate(int x, int y)
{
    const float brushed = fbm(float(x) * 4.0f, float(y) * 0.25f, 4, 51);
    Rgb c = mix(Rgb{0.42f, 0.46f, 0.52f}, Rgb{0.62f, 0.66f, 0.72f}, brushed);
    const int px = x % 128, py = y % 128;
    const float seam = std::min(std::min(px + 0.5f, 128 - px - 0.5f), std::min(py + 0.5f, 128 - py - 0.5f));
    c = c * (1 - 0.5f * smoothstep(2.5f, 0.5f, seam));
    // Rivets near the plate corners, lit from the top left.
    for (int cy : {14, 114})
        for (int cx : {14, 114}) {
            const float dx = float(px - cx), dy = float(py - cy);
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r < 6)
                c = c * (1.1f - 0.06f * (dx + dy));
        }
    return c;
}

Rgb bronzeHatch(int x, int y)
{
    const float n = fbm(float(x), float(y), 8, 61);
    Rgb c = mix(Rgb{0.45f, 0.30f, 0.15f}, Rgb{0.72f, 0.55f, 0.30f}, n);
    const float stripe = std::fmod(float(x + y), 32.0f);
    if (stripe < 4)
        c = c * 0.55f;
    else if (stripe < 6)
        c = c * 1.25f;
    // Verdigris in the hollows.
    const float green = smoothstep(0.6f, 0.8f, fbm(float(x), float(y), 4, 62));
    return mix(c, Rgb{0.30f, 0.48f, 0.40f}, green * 0.6f);
}

Rgb ornamentPanel(int x, int y)
{
    const float cx = x - 127.5f, cy = y - 127.5f;
    const float r = std::sqrt(cx * cx + cy * cy), a = std::atan2(cy, cx);
    const float stone = fbm(float(x), float(y), 8, 71);
    Rgb c = mix(Rgb{0.50f, 0.46f, 0.40f}, Rgb{0.68f, 0.63f, 0.55f}, stone);
    // A raised frame 18 pixels wide: light on the top and left, dark on the others.
    const float edge = std::min(std::min(x + 0.5f, kSize - x - 0.5f), std::min(y + 0.5f, kSize - y - 0.5f));
    if (edge < 18) {
        // Lit where the nearest edge is the left or the top one.
        const bool lit = std::min(x + 0.5f, y + 0.5f) <= std::min(kSize - x - 0.5f, kSize - y - 0.5f);
        c = c * (edge < 3 ? (lit ? 1.35f : 0.55f) : (edge > 15 ? (lit ? 0.6f : 1.3f) : 1.05f));
    }
    // A rosette of eight petals inside a ring.
    const float petal = 60 + 30 * std::cos(8 * a);
    if (r > 92 && r < 104)
        c = c * (r < 96 ? 1.3f : (r > 100 ? 0.55f : 1.0f));
    else if (r < petal)
        c = mix(c, Rgb{0.75f, 0.60f, 0.38f}, 0.7f) * (0.75f + 0.35f * (1 - r / petal));
    if (r < 14)
        c = Rgb{0.80f, 0.25f, 0.15f} * (1.1f - r / 30);
    return c;
}

Rgb flutedColumn(int x, int y)
{
    const float vein = std::sin((float(x) * 0.05f + fbm(float(x), float(y), 4, 81) * 6.0f) * 2.0f);
    Rgb c = mix(Rgb{0.72f, 0.70f, 0.64f}, Rgb{0.52f, 0.48f, 0.46f}, smoothstep(0.85f, 1.0f, vein));
    // Eight flutes across the picture.
    const float flute = 0.5f + 0.5f * std::cos(float(x) * 2 * kPi * 8 / kSize);
    c = c * (0.65f + 0.45f * flute);
    // A zigzag band at the top and the bottom.
    const int yy = y % 256;
    if (yy < 24 || yy >= 232) {
        const float z = std::fabs(std::fmod(float(x), 24.0f) - 12.0f);
        const float local = float(yy < 24 ? yy : yy - 232);
        c = std::fabs(local - 12 + (z - 6)) < 3 ? Rgb{0.70f, 0.52f, 0.25f} : Rgb{0.35f, 0.30f, 0.27f};
    }
    return c;
}

Rgb leadedWindow(int x, int y)
{
    const float edge = std::min(std::min(x + 0.5f, kSize - x - 0.5f), std::min(y + 0.5f, kSize - y - 0.5f));
    if (edge < 18)
        return Rgb{0.28f, 0.21f, 0.15f} * (0.8f + 0.4f * fbm(float(x), float(y), 16, 91));
    // Panes of 4 x 6 between lead lines.
    const int px = (x - 18) % 55, py = (y - 18) % 37;
    if (px < 4 || py < 4)
        return Rgb{0.12f, 0.12f, 0.13f};
    const int pane = (x - 18) / 55 + 8 * ((y - 18) / 37);
    const float tint = hash01(pane, 3, 92);
    Rgb glass = mix(Rgb{0.55f, 0.72f, 0.90f}, Rgb{0.85f, 0.88f, 0.70f}, tint);
    glass = glass * (0.8f + 0.3f * (1 - float(y) / kSize) + 0.1f * fbm(float(x), float(y), 16, 93));
    return glass;
}

Rgb lampGlow(int x, int y)
{
    const float cx = x - 127.5f, cy = y - 127.5f;
    const float r = std::sqrt(cx * cx + cy * cy) / 128;
    Rgb c = mix(Rgb{1.0f, 0.97f, 0.85f}, Rgb{0.95f, 0.70f, 0.35f}, smoothstep(0.0f, 1.1f, r));
    // The cage: bars every 32 pixels and a rim.
    if (x % 32 < 3 || y % 32 < 3)
        c = Rgb{0.25f, 0.22f, 0.20f};
    const float edge = std::min(std::min(x + 0.5f, kSize - x - 0.5f), std::min(y + 0.5f, kSize - y - 0.5f));
    if (edge < 10)
        c = Rgb{0.35f, 0.30f, 0.26f} * (edge < 3 ? 1.3f : 1.0f);
    return c;
}

uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255)); }

// A texture as the content tools write one: a DDS file with the full mip chain.
bool writeTexture(ImageData& image, const std::string& path)
{
    PictureOptions options;
    options.mips = true;
    std::string why, note;
    if (preparePicture(image, options, PictureFileKind::Dds, why, note) && writePicture(image, path, why))
        return true;
    std::fprintf(stderr, "make_demo_data: %s: %s\n", path.c_str(), why.c_str());
    return false;
}

bool paintTexture(const std::string& path, const Painter& paint)
{
    const size_t bytes = size_t(kSize) * kSize * 3;
    uint8_t* data = static_cast<uint8_t*>(std::malloc(bytes));
    if (!data)
        return false;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = paint(x, y);
            uint8_t* p = data + (size_t(y) * kSize + x) * 3;
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
        }
    ImageData image;
    image.attachPixels(data, kSize, kSize, PixelFormat::Rgb8, true, false);
    return writeTexture(image, path);
}

// ---------------------------------------------------------------------------------------
// The overlay font

// The shell word for one argument.
std::string shellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// convert's annotate text for one character: its escapes for '%', '\' and a leading '@'.
std::string annotateText(char c)
{
    if (c == '%')
        return "%%";
    if (c == '\\')
        return "\\\\";
    if (c == '@')
        return "\\@";
    return std::string(1, c);
}

// White glyphs whose alpha is the rendered coverage; character c in column c % 16 and row
// c / 16, each centred in its 16 x 16 cell. Codes outside 33..126 stay empty.
bool writeFont(const std::string& path, const std::string& fontFile)
{
    std::string command = "convert -size 256x256 xc:black -fill white -font " + shellQuote(fontFile) +
                          " -pointsize 14 -gravity center";
    for (int c = 33; c < 127; ++c) {
        char offset[32];
        std::snprintf(offset, sizeof offset, "%+d%+d", (c % 16) * 16 + 8 - 128, (c / 16) * 16 + 8 - 128);
        command += " -annotate " + std::string(offset) + " " + shellQuote(annotateText(char(c)));
    }
    command += " -depth 8 gray:-";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::fprintf(stderr, "make_demo_data: cannot run convert\n");
        return false;
    }
    std::vector<uint8_t> coverage(size_t(kSize) * kSize);
    const size_t got = std::fread(coverage.data(), 1, coverage.size(), pipe);
    const int status = pclose(pipe);
    if (got != coverage.size() || status != 0) {
        std::fprintf(stderr, "make_demo_data: convert gave %zu of %zu glyph bytes (status %d)\n", got,
                     coverage.size(), status);
        return false;
    }
    uint8_t* data = static_cast<uint8_t*>(std::malloc(coverage.size() * 4));
    if (!data)
        return false;
    for (size_t i = 0; i < coverage.size(); ++i) {
        data[4 * i] = data[4 * i + 1] = data[4 * i + 2] = 255;
        data[4 * i + 3] = coverage[i];
    }
    ImageData image;
    image.attachPixels(data, kSize, kSize, PixelFormat::Rgba8, true, false);
    return writeTexture(image, path);
}

// ---------------------------------------------------------------------------------------
// The room

// Vertices of position (3 floats) and texture coordinates (2 floats), 16-bit indexes.
class BatchBuilder {
public:
    // A planar quad p0 p1 p2 p3 (in order around it) that faces along `normal`: the
    // triangles are wound clockwise as seen from that side, the front-face winding of our
    // contexts, so computeNormals gives normals along `normal`. Texture coordinates come
    // from the position along the tangents `s` and `t` (t runs down the picture), in
    // units of `scale` world units per repeat. Each quad has vertices of its own, so the
    // smooth normals keep the room's edges sharp.
    void quad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 normal, Vector3 s, Vector3 t, float scale)
    {
        if (dot(cross(p1 - p0, p2 - p0), normal) < 0)
            std::swap(p1, p3);
        const uint16_t base = uint16_t(vertices.size() / 5);
        for (const Vector3& p : {p0, p1, p2, p3}) {
            vertices.insert(vertices.end(), {p.x, p.y, p.z, dot(p, s) / scale, dot(p, t) / scale});
        }
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                       uint16_t(base + 3)});
    }

    // A quad showing the whole picture once: origin at the picture's bottom left, `u` along
    // its rows and `v` up its columns.
    void picture(Vector3 origin, Vector3 u, Vector3 v, Vector3 normal)
    {
        Vector3 p[4] = {origin, origin + v, origin + u + v, origin + u};
        float st[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        if (dot(cross(p[1] - p[0], p[2] - p[0]), normal) < 0) {
            std::swap(p[1], p[3]);
            std::swap(st[1][0], st[3][0]);
            std::swap(st[1][1], st[3][1]);
        }
        const uint16_t base = uint16_t(vertices.size() / 5);
        for (int i = 0; i < 4; ++i)
            vertices.insert(vertices.end(), {p[i].x, p[i].y, p[i].z, st[i][0], st[i][1]});
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                       uint16_t(base + 3)});
    }

    // A picture standing `depth` in front of a wall: the picture quad (as above) moved
    // along `normal`, and four sides back to the wall, tiled at `scale`.
    void plaque(Vector3 origin, Vector3 u, Vector3 v, Vector3 normal, float depth, float scale)
    {
        const Vector3 o = origin + normal * depth, back = normal * -depth;
        picture(o, u, v, normal);
        const Vector3 uDir = normalized(u), vDir = normalized(v);
        quad(o, o + u, o + u + back, o + back, vDir * -1.0f, uDir, normal, scale);
        quad(o + v, o + u + v, o + u + v + back, o + v + back, vDir, uDir, normal, scale);
        quad(o, o + v, o + v + back, o + back, uDir * -1.0f, vDir, normal, scale);
        quad(o + u, o + u + v, o + u + v + back, o + u + back, uDir, vDir, normal, scale);
    }

    // The six faces of an axis-aligned box, outwards. A face against a wall or the floor
    // faces away from the room and is culled.
    void box(Vector3 lo, Vector3 hi, float scale)
    {
        const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1), down(0, -1, 0);
        quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, X * -1.0f, Z, down,
             scale);
        quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, X, Z, down, scale);
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, Y * -1.0f, X, Z,
             scale);
        quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, Y, X, Z, scale);
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, Z * -1.0f, X, down,
             scale);
        quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, Z, X, down, scale);
    }

    // A square frustum around the vertical axis through (x, z): half-width r0 at y0 and r1
    // at y1, its four slanted sides facing outwards.
    void frustum(float x, float z, float y0, float r0, float y1, float r1, float scale)
    {
        const Vector3 c(x, 0, z);
        const Vector3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
        for (int i = 0; i < 4; ++i) {
            const Vector3 out = dirs[i], side = dirs[(i + 1) % 4];
            const Vector3 b0 = c + out * r0 + Vector3(0, y0, 0), b1 = c + out * r1 + Vector3(0, y1, 0);
            const Vector3 normal = normalized(out * (y1 - y0) + Vector3(0, r0 - r1, 0));
            quad(b0 - side * r0, b0 + side * r0, b1 + side * r1, b1 - side * r1, normal, side, Vector3(0, -1, 0),
                 scale);
        }
    }

    DrawBatch* build() const
    {
        DrawBatch* batch = new DrawBatch();
        const size_t vertexBytes = vertices.size() * sizeof(float);
        void* v = std::malloc(vertexBytes);
        std::memcpy(v, vertices.data(), vertexBytes);
        batch->setVertices(v, int32_t(vertices.size() / 5), 20);
        void* i = std::malloc(indices.size() * 2);
        std::memcpy(i, indices.data(), indices.size() * 2);
        batch->setIndices(i, int32_t(indices.size()), 2);
        batch->setPrimitiveType(Triangles);
        batch->attributes.append(VertexAttribute{Position, Float, 3, 0, 0});
        batch->attributes.append(VertexAttribute{TexCoord, Float, 2, 12, 0});
        return batch;
    }

    std::vector<float> vertices;
    std::vector<uint16_t> indices;
};

// Room bounds: y is up, the camera starts at (0, 0, -600) looking along +z.
constexpr float kHalf = 1024;  // walls at x, z = +-kHalf
constexpr float kFloor = -256;
constexpr float kBaseTop = -192;  // skirting
constexpr float kBand = 256;      // brick wall below, stone band above
constexpr float kCove = 384;      // where the slanted cove starts
constexpr float kCeiling = 448;
constexpr float kInset = 64;  // the cove's depth and the skirting's is half of it

enum BatchIndex {
    FloorB,
    WallB,
    UpperWallB,
    BaseB,
    CoveB,
    PillarCapB,
    PanelB,
    ShaftB,
    WindowB,
    LampB,
    BatchCount
};

// One strip along each wall, between height y0 at distance d0 from the wall and y1 at d1,
// mitred at the corners; faces into the room.
void wallStrips(BatchBuilder& b, float y0, float d0, float y1, float d1, float scale)
{
    for (int w = 0; w < 4; ++w) {
        // Wall w's outward direction and its run along the wall.
        const Vector3 out = w == 0   ? Vector3(0, 0, 1)
                            : w == 1 ? Vector3(1, 0, 0)
                            : w == 2 ? Vector3(0, 0, -1)
                                     : Vector3(-1, 0, 0);
        const Vector3 run = cross(Vector3(0, 1, 0), out);  // along the wall
        const float e0 = kHalf - d0, e1 = kHalf - d1;
        const Vector3 a0 = out * e0 + Vector3(0, y0, 0), a1 = out * e1 + Vector3(0, y1, 0);
        Vector3 normal = out * -(y1 - y0) + Vector3(0, d0 - d1, 0);
        if (y1 == y0)
            normal = Vector3(0, d1 > d0 ? 1.0f : -1.0f, 0);
        normal = normalized(normal);
        const Vector3 t = y1 == y0 ? out : Vector3(0, -1, 0);
        b.quad(a0 - run * e0, a0 + run * e0, a1 + run * e1, a1 - run * e1, normal, run, t, scale);
    }
}

Mesh* buildRoom()
{
    BatchBuilder b[BatchCount];

    // Floor, walls, stone band, skirting and the slanted cove up to the ceiling.
    b[FloorB].quad({-kHalf, kFloor, -kHalf}, {kHalf, kFloor, -kHalf}, {kHalf, kFloor, kHalf},
                   {-kHalf, kFloor, kHalf}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 256);
    wallStrips(b[WallB], kBaseTop, 0, kBand, 0, 256);
    wallStrips(b[UpperWallB], kBand, 0, kCove, 0, 256);
    b[UpperWallB].quad({-kHalf + kInset, kCeiling, -kHalf + kInset}, {kHalf - kInset, kCeiling, -kHalf + kInset},
                       {kHalf - kInset, kCeiling, kHalf - kInset}, {-kHalf + kInset, kCeiling, kHalf - kInset},
                       {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 512);
    wallStrips(b[BaseB], kFloor, kInset / 2, kBaseTop, kInset / 2, 128);
    wallStrips(b[BaseB], kBaseTop, 0, kBaseTop, kInset / 2, 128);
    wallStrips(b[CoveB], kCove, 0, kCeiling, kInset, 128);

    // Four pillars: base, slanted foot, fluted shaft, slanted capital and an abacus.
    for (float px : {-600.0f, 600.0f})
        for (float pz : {-600.0f, 600.0f}) {
            b[BaseB].box({px - 80, kFloor, pz - 80}, {px + 80, -176, pz + 80}, 128);
            b[PillarCapB].frustum(px, pz, -176, 80, -136, 56, 128);
            b[ShaftB].box({px - 56, -136, pz - 56}, {px + 56, 320, pz + 56}, 112 * 4);
            b[PillarCapB].frustum(px, pz, 320, 56, 360, 80, 128);
            b[BaseB].box({px - 80, 360, pz - 80}, {px + 80, kCeiling, pz + 80}, 128);
        }

    // Ornament panels: two on each side wall, where the blue lights shine on them, and two
    // beside the window at either end. They stand out from the wall far enough for the
    // depth buffer to keep them apart at the far end of the room.
    for (float side : {-1.0f, 1.0f})
        for (float pz : {-190.0f, 190.0f})
            b[PanelB].plaque({side * kHalf, -128, pz + side * 120}, {0, 0, -side * 240}, {0, 240, 0},
                             {-side, 0, 0}, 16, 240);
    for (float end : {-1.0f, 1.0f})
        for (float px : {-448.0f, 448.0f})
            b[PanelB].plaque({px - end * 112, -96, end * kHalf}, {end * 224, 0, 0}, {0, 224, 0}, {0, 0, -end}, 16,
                             224);

    // A tall window in the middle of each end wall, with a sill under it.
    for (float end : {-1.0f, 1.0f}) {
        const float wz = end * kHalf;
        b[WindowB].plaque({-end * 176, -64, wz}, {end * 352, 0, 0}, {0, 352, 0}, {0, 0, -end}, 16, 64);
        b[BaseB].box({-192, -88, std::min(wz, wz - end * 32)}, {192, -64, std::max(wz, wz - end * 32)}, 128);
    }

    // Lamps: sconces on the side walls behind the blue lights, stands under the orange
    // ones and a lantern hanging from the ceiling.
    b[LampB].box({-kHalf, -152, 190 - 32}, {-kHalf + 40, -88, 190 + 32}, 64);
    b[LampB].box({kHalf - 40, -152, -190 - 32}, {kHalf, -88, -190 + 32}, 64);
    const Vector3 stands[2] = {{160, 0, 70}, {-160, 0, -70}};
    for (const Vector3& s : stands) {
        b[BaseB].box({s.x - 40, kFloor, s.z - 40}, {s.x + 40, -240, s.z + 40}, 128);
        b[CoveB].box({s.x - 8, -240, s.z - 8}, {s.x + 8, -104, s.z + 8}, 64);
        b[PillarCapB].frustum(s.x, s.z, -104, 10, -88, 28, 64);
        b[LampB].box({s.x - 28, -88, s.z - 28}, {s.x + 28, -76, s.z + 28}, 56);
    }
    b[CoveB].box({-6, 400, -6}, {6, kCeiling, 6}, 64);
    b[LampB].box({-40, 320, -40}, {40, 400, 40}, 80);

    Mesh* mesh = new Mesh();
    for (const BatchBuilder& builder : b)
        mesh->addBatch(builder.build());
    return mesh;
}

// ---------------------------------------------------------------------------------------
// The camera path

constexpr int kPathFrames = 400;

// One lap around the room's centre, one record per frame: out towards the middle of each
// wall and in between the pillars' diagonals, rising and falling, looking across the room
// with a sweep to either side, so a timed run sees every wall, pillar and light. Records
// are the demo file's: position x, y, z, pitch and yaw, little-endian floats.
bool writeCameraPath(const std::string& path)
{
    std::vector<unsigned char> bytes;
    auto put = [&](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
    };
    for (int i = 0; i < kPathFrames; ++i) {
        const double t = 2 * 3.14159265358979 * i / kPathFrames;
        const double s2 = std::sin(2 * t);
        const double r = 800 - 380 * s2 * s2;
        const double x = r * std::sin(t), z = -r * std::cos(t);
        const double y = 60 + 140 * std::sin(3 * t);
        // Yaw 0 looks along +z; the view's forward axis is (-sin yaw, ., cos yaw).
        const double towardsCentre = std::atan2(x, -z);
        put(float(x));
        put(float(y));
        put(float(z));
        put(float(0.2 * std::sin(5 * t)));
        put(float(towardsCentre + 1.0 * s2));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool makeDirectories(const std::string& root)
{
    for (const std::string& d :
         {root, root + "/Models", root + "/Models/DmTutorial", root + "/Textures", root + "/Demos"})
        if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) {
            std::perror(d.c_str());
            return false;
        }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_demo_data OUT_DIR [FONT_FILE]\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string font = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    if (!makeDirectories(root))
        return 1;
    const std::string models = root + "/Models/DmTutorial/";

    // In the order of the model's batches.
    const struct {
        const char* name;
        Rgb (*paint)(int, int);
    } textures[] = {
        {"BrownFloor", floorTiles}, {"Demwall", bricks},     {"Demwall2", stoneBlocks}, {"BrownBase", baseBoard},
        {"Angle1", metalPlate},     {"Angle2", bronzeHatch}, {"Demon1", ornamentPanel}, {"Demon2", flutedColumn},
        {"DemWin6", leadedWindow},  {"Lampon2", lampGlow},
    };
    static_assert(sizeof(textures) / sizeof(textures[0]) == BatchCount, "one texture per batch");
    for (const auto& t : textures) {
        const std::string path = models + t.name + ".dds";
        if (!paintTexture(path, t.paint)) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
            return 1;
        }
    }

    Mesh* room = buildRoom();
    const std::string modelPath = models + "DmTutorial.kmdl";
    std::string why;
    const bool saved = writeModel(*room, modelPath, why);
    delete room;
    if (!saved) {
        std::fprintf(stderr, "make_demo_data: %s: %s\n", modelPath.c_str(), why.c_str());
        return 1;
    }

    if (!writeFont(root + "/Textures/font2.dds", font))
        return 1;
    if (!writeCameraPath(root + "/Demos/bench.dem")) {
        std::fprintf(stderr, "make_demo_data: cannot write %s/Demos/bench.dem\n", root.c_str());
        return 1;
    }
    return 0;
}
