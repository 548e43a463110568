#pragma once
// The one path from memory to a file for models and pictures, taken by the content tools
// (kmdl, kimg) and by the demonstration's data generator, and the readers' front for the
// tools: which files they take and, when a file cannot be read or written, why.
//
// Every failure fills `why` with a short reason in words; the caller names the file.

#include "image/ImageData.h"
#include "model/Mesh.h"

#include <cstdint>
#include <string>

// ---- Models

enum class ModelFileKind { Unknown, Obj, Kmdl };
ModelFileKind modelFileKind(const std::string& path);

struct ModelOptions {
    bool weld = false;
    int weldWindow = 64;   // how many earlier vertices each vertex is compared with
    bool normals = false;  // replace the normals by area-weighted smooth ones
    bool flip = false;     // reverse the winding of every primitive
    float scale = 1.0f;    // positions are multiplied by it
};

// OBJ text (imported into one batch) or a model file, by the extension.
bool readModel(Mesh& mesh, const std::string& path, std::string& why);
// Scales, welds, flips and recomputes normals, in that order, batch by batch: welding
// first lets smooth normals be shared, flipping first makes them follow the new winding.
bool prepareModel(Mesh& mesh, const ModelOptions& options, std::string& why);
// A model file, or OBJ text by the extension. OBJ normals are written the way the
// importer read them (it stores them negated), so OBJ -> model -> OBJ keeps them. The
// mesh is unchanged afterwards.
bool writeModel(Mesh& mesh, const std::string& path, std::string& why);

// ---- Pictures

enum class PictureFileKind { Unknown, Dds, Tga, Bmp, Pcx };
PictureFileKind pictureFileKind(const std::string& path);
const char* pictureFileKindName(PictureFileKind kind);

// "rgb8", "dxt1" ...; "none" for anything else.
const char* pixelFormatName(PixelFormat format);
// Whether the writer of `kind` stores pictures of `format`.
bool writerTakes(PictureFileKind kind, PixelFormat format);

struct PictureOptions {
    bool mips = false;                       // a full chain, built from level 0
    PixelFormat format = PixelFormat::None;  // converted to it; None keeps the format
    bool normalMap = false;                  // a normal map from the picture as heights
    float normalScale = 1.0f;
    int width = 0, height = 0;  // resampled to this size first when not 0
    ResampleFilter filter = ResampleFilter::Bilinear;
    bool decompress = false;  // DXT blocks decoded to 8-bit texels
};

// What is wrong with the options for a file of `target` kind, before anything is read;
// empty when nothing is.
std::string checkPictureOptions(const PictureOptions& options, PictureFileKind target);
// Level 0 of a picture file, channels in R, G, B(, A) order.
bool readPicture(ImageData& image, const std::string& path, std::string& why);
// The levels the reader finds in the file: a DDS file's chain, otherwise 1.
int storedLevelCount(const std::string& path);
// Decodes, resizes, makes the normal map, converts and builds the chain as asked, and
// turns 5-6-5 pixels into 8-bit ones where a later step or the target needs that. A mip
// chain needs power-of-two sizes: others are resampled to the nearest ones the way the
// loader does, and `note` says so.
bool preparePicture(ImageData& image, const PictureOptions& options, PictureFileKind target, std::string& why,
                    std::string& note);
bool writePicture(const ImageData& image, const std::string& path, std::string& why);
