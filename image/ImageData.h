#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Layout of every level of an image. The numbers index tables elsewhere (the graphics
// device maps them to API formats), so they never change.
enum class PixelFormat : int32_t {
    None = 0,
    Gray8 = 1,
    Rgb8 = 2,
    Rgba8 = 3,
    Gray32F = 4,
    Rgb32F = 5,
    Rgba32F = 6,
    Rgb565 = 7,  // little-endian word: red bits 15-11, green 10-5, blue 4-0
    Dxt1 = 8,
    Dxt3 = 9,
    Dxt5 = 10,
};

// What load() does about mip maps. Any value of 1 or more asks for them.
enum MipMode : int {
    Single = 0,    // one level, size as read
    Allocate = 1,  // power-of-two size, room for the full chain, levels 1 and up unfilled
    Generate = 2,  // as Allocate, then the chain is built
};

enum class ResampleFilter : int { Nearest = 0, Bilinear = 1, Bicubic = 2 };

// Format predicates and per-format numbers over the raw integer value.
bool isCompressedFormat(int f);
bool isUnpackedFormat(int f);
bool isFloatFormat(int f);
bool isPackedFormat(int f);
int formatChannelCount(int f);
int formatBytesPerPixel(int f);
int formatBytesPerBlock(int f);
int formatBytesPerChannel(int f);

inline bool isCompressedFormat(PixelFormat f) { return isCompressedFormat(static_cast<int>(f)); }
inline bool isUnpackedFormat(PixelFormat f) { return isUnpackedFormat(static_cast<int>(f)); }
inline bool isFloatFormat(PixelFormat f) { return isFloatFormat(static_cast<int>(f)); }
inline bool isPackedFormat(PixelFormat f) { return isPackedFormat(static_cast<int>(f)); }
inline int formatChannelCount(PixelFormat f) { return formatChannelCount(static_cast<int>(f)); }
inline int formatBytesPerPixel(PixelFormat f) { return formatBytesPerPixel(static_cast<int>(f)); }
inline int formatBytesPerBlock(PixelFormat f) { return formatBytesPerBlock(static_cast<int>(f)); }
inline int formatBytesPerChannel(PixelFormat f) { return formatBytesPerChannel(static_cast<int>(f)); }

// For n >= 1: the power of two nearest to n on a bit scale (3 -> 4, 5 -> 4, 6 -> 8).
int nearestPowerOfTwo(int n);
// Exchanges bytes 0 and 2 of `count` pixels lying `stride` bytes apart.
void swapRedBlue(uint8_t* data, int count, int stride);
// x limited to [0, 1]; NaN gives 0.
float clampUnit(float x);

// The largest width or height (and volume size) a file reader accepts. Larger headers
// are treated as lies: a picture this size is already far beyond any texture we load.
constexpr int maxImageDimension = 16384;

// Decodes the 4x4 blocks of one DXT level into width x height texels of `channels` (3 or
// 4) bytes, R, G, B(, A). Blocks at the right and bottom edges are clipped to the level.
void decodeBlockLevel(uint8_t* output, const uint8_t* blocks, int width, int height, int channels,
                      PixelFormat format);

// One cubic step of the bicubic resampler: the curve through p0..p3 evaluated at t/128
// between p1 and p2 (t in 0..127).
int cubicInterpolate(int p0, int p1, int p2, int p3, int t);

// A two-dimensional picture with its whole mip chain in one block: levels back to back,
// level 0 first, rows top first, tightly packed. Blocks are allocated with std::malloc
// and freed with std::free; a block handed to attachPixels with ownership must be too.
// The image does not know the channel order of its 8-bit colour pixels: operations to
// which it matters take the caller's rgbOrder flag (true R,G,B(,A); false B,G,R(,A)).
class ImageData {
public:
    ImageData() = default;
    ImageData(const ImageData& other);
    ImageData& operator=(const ImageData&) = delete;
    ~ImageData();

    void releasePixels();
    void reset();
    void attachPixels(uint8_t* data, int width, int height, PixelFormat format, bool owns, bool fullChain);

    uint8_t* getPixels() const { return pixels; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getMipLevelCount() const { return mipLevels; }
    PixelFormat getFormat() const { return format; }

    int levelWidth(int k) const;
    int levelHeight(int k) const;
    int fullMipChainLength() const;
    // Bytes of levelCount levels from firstLevel on (a huge count means: to the end of the
    // chain); format None means the image's own.
    size_t levelsByteSize(int firstLevel, int levelCount, PixelFormat format = PixelFormat::None) const;
    size_t levelsPixelCount(int firstLevel, int levelCount) const;
    uint8_t* levelPixels(int k) const;

    bool buildMipChain();

    // Readers. load() chooses one by the extension (.dds .tga .bmp .pcx, any case); the
    // image is reset first, and after a failure it is empty.
    bool load(const char* path, bool rgbOrder, int mipMode);
    bool loadDds(const char* path, bool rgbOrder, bool wantMips);
    bool loadTga(const char* path, bool rgbOrder, bool wantMips);
    bool loadBmp(const char* path, bool rgbOrder, bool wantMips);
    bool loadPcx(const char* path, bool rgbOrder, bool wantMips);
    // The same over a file's bytes in memory; `name` supplies the extension.
    bool loadFromMemory(const uint8_t* data, size_t size, const char* name, bool rgbOrder, int mipMode);
    bool readDds(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips);
    bool readTga(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips);
    bool readBmp(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips);
    bool readPcx(const uint8_t* data, size_t size, bool rgbOrder, bool wantMips);

    // Writers. save() chooses one by the extension; the image is not changed.
    bool save(const char* path, bool rgbOrder) const;
    bool saveDds(const char* path, bool rgbOrder) const;
    bool saveTga(const char* path, bool rgbOrder) const;
    bool saveBmp(const char* path, bool rgbOrder) const;
    bool savePcx(const char* path, bool rgbOrder) const;
    // The file's bytes into `out` instead; `name` supplies the extension.
    bool saveToMemory(const char* name, bool rgbOrder, std::vector<uint8_t>& out) const;

    // Processing; each returns false and changes nothing for a format it does not handle.
    bool resample(int newWidth, int newHeight, ResampleFilter filter);
    bool convertTo(PixelFormat target);
    // `scale` multiplies the height gradients (1 is the standard strength, negative
    // values turn the slopes round).
    bool heightToNormalMap(bool rgbOrder, float scale = 1.0f);
    bool toGray(bool rgbOrder, bool shrinkStorage);
    bool mipLevelToAlpha();
    bool tintMipLevels();
    bool decompressBlocks();
    bool expandRgb565();
    bool edgeFilter(bool clampEdges);

private:
    bool encodeDds(bool rgbOrder, std::vector<uint8_t>& out) const;
    bool encodeTga(bool rgbOrder, std::vector<uint8_t>& out) const;
    bool encodeBmp(bool rgbOrder, std::vector<uint8_t>& out) const;
    bool encodePcx(bool rgbOrder, std::vector<uint8_t>& out) const;
    bool finishLoad(bool readOk, int mipMode);
    // Takes `block` (malloc'ed, owned) as the new block, freeing the old one if owned.
    void replacePixels(uint8_t* block);
    // Sets size and format and allocates an owned block of `bytes`, of which the caller
    // writes the first `filled` (the reader's level 0); the rest is zeroed.
    bool allocate(int w, int h, PixelFormat f, size_t bytes, size_t filled);

    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    PixelFormat format = PixelFormat::None;
    bool ownsPixels = true;
};
