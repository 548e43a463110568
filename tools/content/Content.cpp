/*
 * Reads, adjusts and writes models and pictures for command-line tools, choosing the format by
 * file extension. Reads pass through readThrough and writes through writeReplacing, which turn a
 * failure into a message in why. In between, prepareModel and preparePicture apply the options in
 * place and in a fixed order, so a failure part way leaves the mesh or image partly changed.
 * writerTakes holds the pixel formats each picture kind can store; the option check, the
 * preparation and the writer all consult it.
 */
#include "tools/content/Content.h"

#include "image/ByteReader.h"
#include "math/Matrix4.h"
#include "text/FailureReason.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A folder opens as a file on some systems and then fails to read; say what it is.
std::string folderProblem(const std::string& path)
{
    // The error_code overload does not throw for a missing path. It yields false, so the problem
    // is left for the reader or writer to report.
    std::error_code ec;
    return fs::is_directory(path, ec) ? "is a folder, not a file" : std::string();
}

// The reason the library's reader or writer kept for its last failure.
std::string libraryReason(const char* otherwise)
{
    // Null and an empty string both count as no reason, and the caller's own wording is used.
    const char* reason = failureReason();
    return reason && *reason ? reason : otherwise;
}

// A read through one of the library's readers: files of a kind the tools do not read
// and folders are refused first, a failed read gives the reader's reason.
bool readThrough(const std::string& path, bool known, const char* unknownWhy, const char* otherwise,
                 const std::function<bool()>& read, std::string& why)
{
    if (!known) {
        why = unknownWhy;
        return false;
    }
    // Also clears any old message, so why is empty after a successful read.
    why = folderProblem(path);
    if (!why.empty())
        return false;
    if (read())
        return true;
    why = libraryReason(otherwise);
    return false;
}

// Writes through a file beside the target, which replaces the target only once it is
// complete: a failed write leaves neither a partial file nor a lost old one. The
// temporary name keeps the extension, by which the writers choose the format.
bool writeReplacing(const std::string& path, std::string& why, const std::function<bool(const char*)>& write)
{
    why = folderProblem(path);
    if (!why.empty())
        return false;
    const fs::path target(path);
    fs::path partial = target;
    // wall.tga becomes wall.partial.tga in the same folder, which keeps the rename within one file
    // system.
    partial.replace_extension(".partial" + target.extension().string());
    std::error_code ec;
    if (!write(partial.string().c_str())) {
        // The reason is fetched before anything else is done, and remove may find no file at all;
        // its error is ignored.
        why = libraryReason("cannot write file");
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, target, ec);
    if (ec) {
        // The message has to be built before the remove below, which overwrites ec.
        why = "cannot replace the file: " + ec.message();
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

// Negates the Float normals of every batch; negation is exact for floats, so doing it
// twice restores them. Byte normals cannot be negated without loss and stay as stored.
void negateFloatNormals(Mesh& mesh)
{
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i) {
        DrawBatch& b = *mesh.getBatch(i);
        const VertexAttribute* n = b.attribute(Normal, 0);
        if (n && n->componentFormat == Float)
            b.negateNormals();
    }
}

}  // namespace

// Goes by the extension alone; the file is not opened.
ModelFileKind modelFileKind(const std::string& path)
{
    if (hasExtension(path.c_str(), ".obj"))
        return ModelFileKind::Obj;
    if (hasExtension(path.c_str(), ".kmdl"))
        return ModelFileKind::Kmdl;
    return ModelFileKind::Unknown;
}

// The kind selects both the reader and the fallback message. An unknown kind is refused before the
// lambda runs, so load there only sees .kmdl paths.
bool readModel(Mesh& mesh, const std::string& path, std::string& why)
{
    const ModelFileKind kind = modelFileKind(path);
    return readThrough(
        path, kind != ModelFileKind::Unknown, "not an .obj or .kmdl file",
        kind == ModelFileKind::Obj ? "not OBJ text the importer reads" : "not a model file",
        [&] { return kind == ModelFileKind::Obj ? mesh.importObj(path.c_str()) : mesh.load(path.c_str()); }, why);
}

// The order of steps matters. Old normals go first, so that they cannot keep otherwise equal
// vertices apart in the weld. The weld can supply the indexes that smooth normals need, and the
// flip precedes computeNormals so that the new normals follow the final winding. When a batch
// fails, the batches before it have already been changed.
bool prepareModel(Mesh& mesh, const ModelOptions& options, std::string& why)
{
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i) {
        DrawBatch& b = *mesh.getBatch(i);
        const std::string batch = "batch " + std::to_string(i) + ": ";
        if (options.scale != 1.0f && b.attribute(Position, 0)) {
            Matrix4 m = Matrix4::identity();
            // The factor is the same on all three axes, so a positive scale leaves the directions
            // of normals as they are and only positions need transforming.
            m.scale(options.scale, options.scale, options.scale);
            b.transformAttribute(m, Position, 0);
        }
        if (options.normals && b.attribute(Normal, 0) && !b.removeAttribute(Normal, 0)) {
            why = batch + "its normals share bytes with another attribute and cannot be replaced";
            return false;
        }
        if (options.weld)
            b.weldVertices(options.weldWindow);
        if (options.flip && !b.flipWinding()) {
            why = batch + "only triangles and quads can be flipped";
            return false;
        }
        if (options.normals) {
            // Smoothing depends on triangles sharing vertices through indexes. This is tested
            // after the weld, so a batch that arrived without indexes can still qualify.
            if (b.primitiveType != Triangles || !b.indices || !b.attribute(Position, 0)) {
                why = batch + "smooth normals need indexed triangles with positions (--weld indexes a batch)";
                return false;
            }
            if (!b.computeNormals()) {
                why = batch + "cannot compute normals";
                return false;
            }
        }
    }
    return true;
}

bool writeModel(Mesh& mesh, const std::string& path, std::string& why)
{
    const ModelFileKind kind = modelFileKind(path);
    if (kind == ModelFileKind::Unknown) {
        why = "not an .obj or .kmdl file";
        return false;
    }
    if (kind == ModelFileKind::Kmdl)
        return writeReplacing(path, why, [&](const char* p) { return mesh.save(p); });
    // Every batch is checked before the normals are touched or a file is begun, so an unsuitable
    // one costs nothing.
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i) {
        const DrawBatch& b = *mesh.getBatch(i);
        if (!b.attribute(Position, 0) || (b.primitiveType != Triangles && b.primitiveType != Quads)) {
            why = "batch " + std::to_string(i) + " has no positions or primitives OBJ can hold";
            return false;
        }
    }
    // The normals are negated in place for the export and turned back afterwards whether or not it
    // worked: 0.5 becomes -0.5 and then 0.5 again. No return may be placed between the two calls,
    // or the caller's mesh would stay negated.
    negateFloatNormals(mesh);
    const bool ok = writeReplacing(path, why, [&](const char* p) { return mesh.exportObj(p); });
    negateFloatNormals(mesh);
    return ok;
}

PictureFileKind pictureFileKind(const std::string& path)
{
    const char* p = path.c_str();
    return hasExtension(p, ".dds")   ? PictureFileKind::Dds
           : hasExtension(p, ".tga") ? PictureFileKind::Tga
           : hasExtension(p, ".bmp") ? PictureFileKind::Bmp
           : hasExtension(p, ".pcx") ? PictureFileKind::Pcx
                                     : PictureFileKind::Unknown;
}

const char* pictureFileKindName(PictureFileKind kind)
{
    switch (kind) {
    case PictureFileKind::Dds:
        return "DDS";
    case PictureFileKind::Tga:
        return "TGA";
    case PictureFileKind::Bmp:
        return "BMP";
    case PictureFileKind::Pcx:
        return "PCX";
    default:
        return "unknown";
    }
}

const char* pixelFormatName(PixelFormat format)
{
    // Indexed by the numeric value of PixelFormat, so the names must follow the order of the enum.
    // A new format needs an entry here and a higher bound below, or it is reported as none.
    static const char* const names[] = {"none",    "gray8",  "rgb8", "rgba8", "gray32f", "rgb32f",
                                        "rgba32f", "rgb565", "dxt1", "dxt3",  "dxt5"};
    const int f = static_cast<int>(format);
    return f >= 0 && f <= 10 ? names[f] : "none";
}

// No kind accepts the DXT or float formats. Gray8 goes into all but DDS, and Rgb565 into DDS
// alone.
bool writerTakes(PictureFileKind kind, PixelFormat format)
{
    switch (kind) {
    case PictureFileKind::Dds:
        return format == PixelFormat::Rgb8 || format == PixelFormat::Rgba8 || format == PixelFormat::Rgb565;
    case PictureFileKind::Tga:
    case PictureFileKind::Bmp:
    case PictureFileKind::Pcx:
        return format == PixelFormat::Gray8 || format == PixelFormat::Rgb8 || format == PixelFormat::Rgba8;
    default:
        return false;
    }
}

// Needs only the options and the target kind, so it can run before any picture is read. An empty
// result means the options are acceptable.
std::string checkPictureOptions(const PictureOptions& o, PictureFileKind target)
{
    if (o.mips && target != PictureFileKind::Dds)
        return "--mips: only DDS files hold mip levels";
    if (o.format != PixelFormat::None && !writerTakes(target, o.format))
        return std::string("--format ") + pixelFormatName(o.format) + ": " + pictureFileKindName(target) +
               " files do not hold such pixels";
    // 0 x 0 stands for no resize. Giving just one side is refused: 256 x 0 passes the first test
    // and then fails height < 1.
    if ((o.width != 0 || o.height != 0) &&
        (o.width < 1 || o.height < 1 || o.width > maxImageDimension || o.height > maxImageDimension))
        return "--resize: sizes run from 1 to " + std::to_string(maxImageDimension);
    if (o.normalMap && !std::isfinite(o.normalScale))
        return "--normalmap: the scale must be a finite number";
    return std::string();
}

// Loads in MipMode::Single; storedLevelCount reads the file again when the number of levels is
// wanted.
bool readPicture(ImageData& image, const std::string& path, std::string& why)
{
    return readThrough(
        path, pictureFileKind(path) != PictureFileKind::Unknown, "not a .dds, .tga, .bmp or .pcx file",
        "not a picture the reader takes", [&] { return image.load(path.c_str(), true, MipMode::Single); }, why);
}

// Kinds other than DDS count as one level without being opened. A DDS file is loaded in full, and
// one that fails to load is also reported as 1, so the result is never below 1.
int storedLevelCount(const std::string& path)
{
    if (pictureFileKind(path) != PictureFileKind::Dds)
        return 1;
    // With mip maps wanted the reader takes a chain when the header announces one.
    ImageData chain;
    return chain.loadDds(path.c_str(), true, true) ? std::max(1, chain.getMipLevelCount()) : 1;
}

// Works from raw pixels towards the file: decode, resize, normal map, format, mip chain. Resizing
// first means slopes are taken at the final size, and the chain comes last so that its levels are
// built from the finished pixels. note is set only when the mip chain forces another size.
bool preparePicture(ImageData& image, const PictureOptions& o, PictureFileKind target, std::string& why,
                    std::string& note)
{
    if (isCompressedFormat(image.getFormat())) {
        if (!o.decompress) {
            why = std::string("holds ") + pixelFormatName(image.getFormat()) +
                  " blocks, which no writer stores (--decompress decodes them)";
            return false;
        }
        image.decompressBlocks();
    }
    // A power of two has a single bit set, which n - 1 clears: 256 & 255 is 0, while 300 & 299 is
    // 296.
    auto isPowerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    const bool powerOfTwo = isPowerOfTwo(image.getWidth()) && isPowerOfTwo(image.getHeight());
    // Asking for the size the picture already has does not count as a resize.
    const bool resized = o.width != 0 && (o.width != image.getWidth() || o.height != image.getHeight());
    // Packed 565 pixels are kept only if they can go to the file untouched. A 256 x 256 picture
    // bound for DDS with --mips stays packed; a 300 x 256 one is expanded, because the mip step
    // will have to resample it.
    if (image.getFormat() == PixelFormat::Rgb565 &&
        (!writerTakes(target, PixelFormat::Rgb565) || resized || o.normalMap || o.format != PixelFormat::None ||
         (o.mips && !powerOfTwo)))
        image.expandRgb565();
    if (resized && !image.resample(o.width, o.height, o.filter)) {
        why = std::string("cannot resize ") + pixelFormatName(image.getFormat()) + " pixels";
        return false;
    }
    if (o.normalMap) {
        // The map is made from heights, so other formats are reduced to gray first.
        if (image.getFormat() != PixelFormat::Gray8)
            image.toGray(true, true);
        if (!image.heightToNormalMap(true, o.normalScale)) {
            why = std::string("cannot make a normal map from ") + pixelFormatName(image.getFormat()) + " pixels";
            return false;
        }
    }
    // Follows the normal map, so --format applies to the map's pixels and not to the heights it
    // was made from.
    if (o.format != PixelFormat::None && !image.convertTo(o.format)) {
        why = std::string("cannot convert ") + pixelFormatName(image.getFormat()) + " pixels to " +
              pixelFormatName(o.format);
        return false;
    }
    if (o.mips) {
        const int w = nearestPowerOfTwo(image.getWidth()), h = nearestPowerOfTwo(image.getHeight());
        if (w != image.getWidth() || h != image.getHeight()) {
            // Composed before resample, which replaces the old width and height the message
            // quotes.
            note = "resized " + std::to_string(image.getWidth()) + "x" + std::to_string(image.getHeight()) +
                   " to " + std::to_string(w) + "x" + std::to_string(h) + " for the mip chain";
            if (!image.resample(w, h, ResampleFilter::Bilinear)) {
                why =
                    std::string("cannot resize ") + pixelFormatName(image.getFormat()) + " pixels for a mip chain";
                return false;
            }
        }
        if (!image.buildMipChain()) {
            why = std::string("cannot build a mip chain of ") + pixelFormatName(image.getFormat()) + " pixels";
            return false;
        }
    }
    return true;
}

// Checks the format itself, as preparePicture can succeed with pixels the target does not hold: a
// gray8 picture bound for DDS without --format gets through there and is refused here, before any
// file is created.
bool writePicture(const ImageData& image, const std::string& path, std::string& why)
{
    const PictureFileKind kind = pictureFileKind(path);
    if (!writerTakes(kind, image.getFormat())) {
        why = kind == PictureFileKind::Unknown ? std::string("not a .dds, .tga, .bmp or .pcx file")
                                               : std::string(pictureFileKindName(kind)) + " files do not hold " +
                                                     pixelFormatName(image.getFormat()) + " pixels";
        return false;
    }
    return writeReplacing(path, why, [&](const char* p) { return image.save(p, true); });
}
