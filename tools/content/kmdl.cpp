// kmdl: converts OBJ text to the model file and back, and tells what a model holds.
//
//   kmdl convert IN OUT [--weld [--weld-window N]] [--normals] [--flip] [--scale S] [-q]
//   kmdl info FILE... [--json] [-q]
#include "tools/content/Content.h"
#include "tools/content/ToolSupport.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

using json = nlohmann::ordered_json;

namespace {

const char* const kTool = "kmdl";

// A value outside the known ones gets a name too, so that info can still describe the batch.
const char* attributeTypeName(int32_t type)
{
    switch (type) {
    case Position:
        return "position";
    case Normal:
        return "normal";
    case TexCoord:
        return "texcoord";
    case Color:
        return "color";
    default:
        return "unknown";
    }
}

const char* componentFormatName(int32_t format)
{
    return format == Float ? "float" : format == UByte ? "ubyte" : "unknown";
}

const char* primitiveName(int32_t type)
{
    return type == Triangles ? "triangles" : type == Quads ? "quads" : "unknown";
}

// Counts corners from the indexes when the batch has them, otherwise from the vertices. A quad
// makes two triangles, and dividing first drops an incomplete one: 10 quad corners give 10 / 4 * 2
// = 4. An unknown primitive type counts as 0.
uint64_t triangleCount(const DrawBatch& b)
{
    const uint64_t corners = uint64_t(b.indices ? b.indexCount : b.vertexCount);
    return b.primitiveType == Triangles ? corners / 3 : b.primitiveType == Quads ? corners / 4 * 2 : 0;
}

// Summed in 64 bits, as many batches together may exceed what one batch's 32-bit count can hold.
uint64_t triangleCount(const Mesh& mesh)
{
    uint64_t n = 0;
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i)
        n += triangleCount(*mesh.getBatch(i));
    return n;
}

// The smallest box around the positions of the vertices, grown box by box.
struct Bounds {
    // The limits start inside out, the low one at the largest float and the high one at the most
    // negative, so the first vertex replaces both. numeric_limits<float>::min() would not do for
    // the high one: it is a tiny positive number.
    float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max()};
    float hi[3] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::max()};
    // Tells a box without vertices from a real one; without it the starting limits would be
    // reported as bounds.
    bool empty = true;

    void add(const DrawBatch& b)
    {
        // A batch without positions or without vertex data leaves the box as it was.
        const VertexAttribute* p = b.attribute(Position, 0);
        if (!p || !b.vertices)
            return;
        for (int32_t v = 0; v < b.vertexCount; ++v) {
            // Vertices are interleaved: vertexSize bytes lead from one to the next, and the
            // attribute's offset leads to the position within it. The cast keeps the product from
            // overflowing an int in a large batch.
            const uint8_t* at = b.vertices + size_t(v) * b.vertexSize + p->offset;
            for (int k = 0; k < 3; ++k) {
                // A component the format lacks counts as 0, so a two-component position (3, 4) is
                // taken as (3, 4, 0) and the box is flat in z.
                const float x = k < p->componentCount ? readComponent(at, k, p->componentFormat) : 0.0f;
                // The order of the arguments matters: a comparison with NaN is false, so min and
                // max then return their first argument and the limit stays unchanged.
                lo[k] = std::min(lo[k], x);
                hi[k] = std::max(hi[k], x);
            }
            empty = false;
        }
    }
    void add(const Bounds& o)
    {
        // Skipped so that `empty` stays true for the whole model when none of its batches has
        // positions.
        if (o.empty)
            return;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], o.lo[k]);
            hi[k] = std::max(hi[k], o.hi[k]);
        }
        empty = false;
    }
    json toJson() const
    {
        // Becomes a JSON null, which boundsText() tests for before it reads any corner.
        if (empty)
            return nullptr;
        // nlohmann's lists turn into an object when every element is a pair that begins with a
        // string, and into an array otherwise; so the outer list is an object and the three floats
        // are arrays.
        return json{{"min", {lo[0], lo[1], lo[2]}}, {"max", {hi[0], hi[1], hi[2]}}};
    }
};

// Gathers everything info tells about a model into one JSON value. Both outputs are made from it,
// so the text and the JSON cannot disagree on a count.
json describe(const Mesh& mesh, const std::string& path)
{
    json batches = json::array();
    Bounds all;
    uint64_t vertices = 0, indexes = 0;
    for (uint32_t i = 0; i < mesh.getBatchCount(); ++i) {
        const DrawBatch& b = *mesh.getBatch(i);
        json attributes = json::array();
        for (const VertexAttribute& a : b.attributes)
            attributes.push_back({{"type", attributeTypeName(a.type)},
                                  {"index", a.index},
                                  {"format", componentFormatName(a.componentFormat)},
                                  {"count", a.componentCount},
                                  {"offset", a.offset}});
        // Each batch gets its own box, which is then merged into the model's, so the vertices are
        // walked once for both.
        Bounds box;
        box.add(b);
        all.add(box);
        // The totals are 64-bit although a batch's counts are 32-bit.
        vertices += uint64_t(b.vertexCount);
        indexes += uint64_t(b.indexCount);
        batches.push_back({{"primitive", primitiveName(b.primitiveType)},
                           {"vertexCount", b.vertexCount},
                           {"vertexSize", b.vertexSize},
                           {"indexCount", b.indexCount},
                           {"indexSize", b.indexSize},
                           {"triangles", triangleCount(b)},
                           {"attributes", attributes},
                           {"bounds", box.toJson()}});
    }
    return json{{"file", path},
                {"fileBytes", fileByteCount(path)},
                {"batchCount", mesh.getBatchCount()},
                {"vertexCount", vertices},
                {"indexCount", indexes},
                {"triangles", triangleCount(mesh)},
                {"bounds", all.toJson()},
                {"batches", batches}};
}

std::string boundsText(const json& bounds)
{
    if (bounds.is_null())
        return "no positions";
    char text[256];
    // %g drops trailing zeros, so 1.0 prints as 1.
    std::snprintf(text, sizeof text, "bounds (%g, %g, %g) to (%g, %g, %g)", bounds["min"][0].get<double>(),
                  bounds["min"][1].get<double>(), bounds["min"][2].get<double>(), bounds["max"][0].get<double>(),
                  bounds["max"][1].get<double>(), bounds["max"][2].get<double>());
    return text;
}

// Reads the value that describe() built, not the mesh. The keys and types must match those written
// there: operator[] on a const json does not create a missing key, and looking one up is
// undefined.
void printText(const json& d)
{
    std::printf("%s: %s, %s, %s, %s, %s\n", d["file"].get<std::string>().c_str(),
                countText(d["batchCount"].get<uint64_t>(), "batch", "batches").c_str(),
                countText(d["vertexCount"].get<uint64_t>(), "vertex", "vertices").c_str(),
                countText(d["indexCount"].get<uint64_t>(), "index", "indexes").c_str(),
                countText(d["triangles"].get<uint64_t>(), "triangle", "triangles").c_str(),
                byteCountText(d["fileBytes"].get<uint64_t>()).c_str());
    std::printf("  %s\n", boundsText(d["bounds"]).c_str());
    // Batches are numbered by their place in the array, from 0; the JSON holds no number for them.
    int i = 0;
    for (const json& b : d["batches"]) {
        std::printf("  batch %d: %s, %d vertices of %d bytes, %d indexes of %d bytes, %llu triangles\n", i++,
                    b["primitive"].get<std::string>().c_str(), b["vertexCount"].get<int>(),
                    b["vertexSize"].get<int>(), b["indexCount"].get<int>(), b["indexSize"].get<int>(),
                    b["triangles"].get<unsigned long long>());
        for (const json& a : b["attributes"])
            std::printf("    %s %d: %s x%d at offset %d\n", a["type"].get<std::string>().c_str(),
                        a["index"].get<int>(), a["format"].get<std::string>().c_str(), a["count"].get<int>(),
                        a["offset"].get<int>());
        std::printf("    %s\n", boundsText(b["bounds"]).c_str());
    }
}

// The mesh is read, changed in place and written, and the first step that fails ends the run with
// status 1. Reading and preparing name the input in the error, writing names the output.
int convert(const std::string& in, const std::string& out, const ModelOptions& options, bool quiet)
{
    Progress progress(kTool, quiet);
    progress.stage(readingText(in));
    Mesh mesh;
    std::string why;
    if (!readModel(mesh, in, why))
        return progress.fail(in, why);
    progress.stage("preparing " + std::to_string(triangleCount(mesh)) + " triangles of " + in);
    if (!prepareModel(mesh, options, why))
        return progress.fail(in, why);
    progress.stage("writing " + out);
    if (!writeModel(mesh, out, why))
        return progress.fail(out, why);
    // The triangles are counted again from the prepared mesh, which writing leaves unchanged.
    progress.finish(in + ": " + byteCountText(fileByteCount(in)) + " read, " +
                    std::to_string(triangleCount(mesh)) + " triangles written to " + out);
    return ExitOk;
}

int info(const std::vector<std::string>& files, bool asJson, bool quiet)
{
    json all = json::array();
    int status = ExitOk;
    for (const std::string& path : files) {
        // Made anew for each file, so the time starts at zero and the one-second threshold applies
        // to a file and not to the whole list.
        Progress progress(kTool, quiet);
        progress.stage(readingText(path));
        Mesh mesh;
        std::string why;
        if (!readModel(mesh, path, why)) {
            // The status is not reset by later files, so one unreadable model makes the run end
            // with 1 while the others are still described.
            status = progress.fail(path, why);
            continue;
        }
        // Must come before the description is printed: it stops the redrawing thread and clears
        // the line on stderr, which would otherwise run into the text on a shared terminal.
        progress.finish(path + ": " + byteCountText(fileByteCount(path)) + " read, " +
                        std::to_string(triangleCount(mesh)) + " triangles");
        json d = describe(mesh, path);
        if (asJson)
            all.push_back(std::move(d));
        else
            printText(d);
    }
    // Written after the loop as one array; it is empty when no model could be read.
    if (asJson)
        printJson(all);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Converts OBJ text to the model file (.kmdl) and back, and tells what a model holds.", kTool};
    app.require_subcommand(1);
    app.footer("Exit status: 0 done, 1 a file could not be read or written, 2 bad usage.\n"
               "'kmdl VERB --help' describes a verb.");

    CLI::App* convertVerb = app.add_subcommand("convert", "Convert a model: .obj to .kmdl, .kmdl to .obj");
    std::string in, out;
    // Holds the defaults of the options that are not given, for instance a scale of 1 and a window
    // of 64.
    ModelOptions options;
    bool quiet = false;
    convertVerb->add_option("input", in, "The .obj or .kmdl file to read")->required();
    convertVerb->add_option("output", out, "The .kmdl or .obj file to write (replaced only when complete)")
        ->required();
    // The handle is kept so that --weld-window can demand it: giving the window without --weld is
    // then a usage error instead of being silently ignored.
    CLI::Option* weld = convertVerb->add_flag("--weld", options.weld,
                                              "Merge equal vertices that lie close together in the vertex list");
    // The window must lie between 1 and 1048576 (1 << 20); other numbers are refused while
    // parsing.
    convertVerb
        ->add_option("--weld-window", options.weldWindow,
                     "How many earlier vertices each vertex is compared with (default 64)")
        ->check(CLI::Range(1, 1 << 20))
        ->needs(weld);
    convertVerb->add_flag("--normals", options.normals, "Replace the normals by smooth, area-weighted ones");
    convertVerb->add_flag("--flip", options.flip, "Reverse the winding of every triangle or quad");
    convertVerb->add_option("--scale", options.scale, "Multiply every position by S")->type_name("S");
    convertVerb->add_flag("-q,--quiet", quiet, "No progress line");

    CLI::App* infoVerb = app.add_subcommand(
        "info", "Batches, vertex and index counts, attributes, index size, bounds and file size of models");
    std::vector<std::string> files;
    bool asJson = false;
    infoVerb->add_option("files", files, "The .kmdl or .obj files (OBJ text as the importer makes it)")
        ->required();
    infoVerb->add_flag("--json", asJson, "One JSON array on stdout, an object per file");
    infoVerb->add_flag("-q,--quiet", quiet, "No progress line");

    const int parsed = parseCommandLine(app, argc, argv);
    if (parsed >= 0)
        return parsed;

    if (convertVerb->parsed()) {
        // Both names are checked before anything is read, so a mistyped output name costs no
        // import.
        if (modelFileKind(in) == ModelFileKind::Unknown)
            return reportUsageError(kTool, in + ": not an .obj or .kmdl file");
        if (modelFileKind(out) == ModelFileKind::Unknown)
            return reportUsageError(kTool, out + ": not an .obj or .kmdl file");
        // A scale of 0 would collapse the model into one point, and NaN or infinity would spoil
        // the positions. Negative scales pass this check.
        if (!std::isfinite(options.scale) || options.scale == 0.0f)
            return reportUsageError(kTool, "--scale: a finite number other than 0");
        return convert(in, out, options, quiet);
    }
    // Only info is left here, since exactly one verb was required. All names are checked before
    // the first file is read, so one wrong name ends the run with status 2 and describes nothing.
    for (const std::string& f : files)
        if (modelFileKind(f) == ModelFileKind::Unknown)
            return reportUsageError(kTool, f + ": not an .obj or .kmdl file");
    return info(files, asJson, quiet);
}
