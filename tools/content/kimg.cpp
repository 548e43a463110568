// kimg: converts pictures between DDS, TGA, BMP and PCX, tells what they hold and
// compares them.
//
//   kimg convert IN OUT [--mips] [--format F] [--normalmap SCALE] [--resize WxH]
//                [--filter nearest|bilinear|bicubic] [--decompress] [-q]
//   kimg info FILE... [--json]
//   kimg diff A B [--json]
#include "tools/content/Content.h"
#include "tools/content/ToolSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

using json = nlohmann::ordered_json;

namespace {

const char* const kTool = "kimg";

// Asked for every path before work starts, so that a wrong kind of file gives status 2 and not 1.
bool checkReadable(const std::string& path) { return pictureFileKind(path) != PictureFileKind::Unknown; }

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// One image passes through reading, preparing and writing, each announced as a stage first. The
// first failure ends the run through Progress::fail, which clears the line, prints the reason and
// supplies status 1.
int convert(const std::string& in, const std::string& out, const PictureOptions& options, bool quiet)
{
    Progress progress(kTool, quiet);
    progress.stage(readingText(in));
    ImageData image;
    std::string why, note;
    if (!readPicture(image, in, why))
        return progress.fail(in, why);
    progress.stage("preparing " + sizeText(image.getWidth(), image.getHeight()) + " " + in);
    // The output's kind goes in because preparing depends on what that writer can store. A failure
    // here is reported against the input, since nothing has been written yet.
    if (!preparePicture(image, options, pictureFileKind(out), why, note))
        return progress.fail(in, why);
    progress.stage("writing " + out);
    if (!writePicture(image, out, why))
        return progress.fail(out, why);
    // The size is asked of the image again because preparing may have resized it since the stage
    // text above.
    progress.finish(in + ": " + byteCountText(fileByteCount(in)) + " read, " +
                    sizeText(image.getWidth(), image.getHeight()) + " with " +
                    std::to_string(image.getMipLevelCount()) + " levels written to " + out);
    // Printed after finish(), which has stopped the redrawing thread and erased its line; earlier,
    // the note could be mixed into the progress text.
    if (!note.empty() && !quiet)
        std::fprintf(stderr, "%s: %s: %s\n", kTool, in.c_str(), note.c_str());
    return ExitOk;
}

// A file that cannot be read is reported and skipped, and the others are still described. The
// status then stays 1 whatever follows, so one bad file among ten gives nine descriptions and a
// failing exit.
int info(const std::vector<std::string>& files, bool asJson)
{
    json all = json::array();
    int status = ExitOk;
    for (const std::string& path : files) {
        ImageData image;
        std::string why;
        if (!readPicture(image, path, why)) {
            reportFileError(kTool, path, why);
            status = ExitBadInput;
            continue;
        }
        // readPicture yields level 0, so the length of the chain has to be asked of the file
        // separately. The pixel byte count below covers this many levels, not just the one that
        // was read.
        const int levels = storedLevelCount(path);
        // The ordered JSON type keeps the keys in the order written here.
        json d{{"file", path},
               {"width", image.getWidth()},
               {"height", image.getHeight()},
               {"format", pixelFormatName(image.getFormat())},
               {"channels", formatChannelCount(image.getFormat())},
               {"levels", levels},
               {"pixelBytes", image.levelsByteSize(0, levels)},
               {"fileBytes", fileByteCount(path)}};
        if (asJson)
            all.push_back(std::move(d));
        else
            std::printf("%s: %s %s, %d level%s, %zu bytes of pixels, %s\n", path.c_str(),
                        sizeText(image.getWidth(), image.getHeight()).c_str(), pixelFormatName(image.getFormat()),
                        levels, levels == 1 ? "" : "s", image.levelsByteSize(0, levels),
                        byteCountText(fileByteCount(path)).c_str());
    }
    // Printed once after the loop so that stdout holds a single array, which is empty when no file
    // could be read.
    if (asJson)
        printJson(all);
    return status;
}

// 8-bit texels of level 0 whatever the file stored: DXT blocks decoded, 5-6-5 expanded.
bool readTexels(ImageData& image, const std::string& path)
{
    // The error is reported here, so the caller has only to return the status.
    std::string why;
    if (!readPicture(image, path, why)) {
        reportFileError(kTool, path, why);
        return false;
    }
    image.decompressBlocks();
    image.expandRgb565();
    return true;
}

// Brings both pictures to one 8-bit format and walks them byte by byte, gathering the largest and
// summed difference per channel. Equal pictures give 0, differing ones 3, and an unreadable one 1,
// so scripts can tell a difference from a failure.
int diff(const std::string& a, const std::string& b, bool asJson)
{
    ImageData first, second;
    // The second picture is not read when the first fails, so one error is printed at most.
    if (!readTexels(first, a) || !readTexels(second, b))
        return ExitBadInput;
    json d{{"a", a}, {"b", b}};
    // Texels can be paired only when the sizes match. Otherwise the result ends here, with the two
    // sizes in place of the statistics, so a reader of the JSON must not expect the other keys.
    if (first.getWidth() != second.getWidth() || first.getHeight() != second.getHeight()) {
        d["equal"] = false;
        d["sizes"] = {sizeText(first.getWidth(), first.getHeight()),
                      sizeText(second.getWidth(), second.getHeight())};
        if (asJson)
            printJson(d);
        else
            std::printf("%s %s: sizes differ, %s and %s\n", a.c_str(), b.c_str(),
                        sizeText(first.getWidth(), first.getHeight()).c_str(),
                        sizeText(second.getWidth(), second.getHeight()).c_str());
        return ExitDiffer;
    }
    // Compared with as many channels as the richer picture has; a missing alpha is 255.
    const int channels = std::max(formatChannelCount(first.getFormat()), formatChannelCount(second.getFormat()));
    // With a gray and an RGB picture the larger channel count is 3, so both become Rgb8. The loop
    // below steps `channels` bytes per texel, which therefore has to agree with the format chosen
    // here.
    const PixelFormat common = channels == 4   ? PixelFormat::Rgba8
                               : channels == 3 ? PixelFormat::Rgb8
                                               : PixelFormat::Gray8;
    first.convertTo(common);
    second.convertTo(common);
    // Widened before multiplying, because 50000 x 50000 is 2.5 billion and does not fit in a
    // 32-bit int.
    const size_t texels = size_t(first.getWidth()) * first.getHeight();
    std::vector<int> channelMax(size_t(channels), 0);
    // Sums of whole numbers stay exact in a double up to 2^53, far beyond what an int could hold
    // for a large picture.
    std::vector<double> channelSum(size_t(channels), 0);
    size_t differing = 0;
    // Both pointers run through the pixels without a row step, so the rows must follow each other
    // with no padding.
    const uint8_t *p = first.getPixels(), *q = second.getPixels();
    for (size_t t = 0; t < texels; ++t) {
        // A texel counts once however many of its channels differ. (10, 20, 30) against (12, 20,
        // 25) gives the deltas 2, 0 and 5: the sums grow by 7, the largest is 5 and one texel
        // differs.
        bool same = true;
        for (int c = 0; c < channels; ++c, ++p, ++q) {
            const int delta = std::abs(int(*p) - int(*q));
            channelMax[size_t(c)] = std::max(channelMax[size_t(c)], delta);
            channelSum[size_t(c)] += delta;
            same = same && delta == 0;
        }
        differing += same ? 0 : 1;
    }
    std::vector<double> channelMean;
    double total = 0;
    for (double s : channelSum) {
        // A picture without texels gives a mean of 0 rather than the NaN of 0/0, which JSON cannot
        // hold.
        channelMean.push_back(texels ? s / double(texels) : 0.0);
        total += s;
    }
    const int largest = *std::max_element(channelMax.begin(), channelMax.end());
    // Averaged over all channels of all texels: a total of 7 in two RGB texels gives 7 / (2 * 3),
    // printed as 1.1667.
    const double mean = texels ? total / (double(texels) * channels) : 0.0;
    d["equal"] = differing == 0;
    d["width"] = first.getWidth();
    d["height"] = first.getHeight();
    d["channels"] = channels;
    d["texels"] = texels;
    d["differingTexels"] = differing;
    d["maxDifference"] = largest;
    d["meanDifference"] = mean;
    d["channelMaxDifference"] = channelMax;
    d["channelMeanDifference"] = channelMean;
    if (asJson)
        printJson(d);
    else if (differing == 0)
        std::printf("%s %s: equal, %zu texels\n", a.c_str(), b.c_str(), texels);
    else
        std::printf("%s %s: %zu of %zu texels differ, largest difference %d, mean %.4f\n", a.c_str(), b.c_str(),
                    differing, texels, largest, mean);
    return differing == 0 ? ExitOk : ExitDiffer;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Converts pictures between DDS, TGA, BMP and PCX, tells what they hold and compares them.",
                 kTool};
    // Exactly one verb is required, which is why the end of main can take diff for granted once
    // the other two are ruled out.
    app.require_subcommand(1);
    app.footer("Exit status: 0 done (diff: equal), 1 a file could not be read or written, 2 bad usage,\n"
               "3 diff: the pictures differ. 'kimg VERB --help' describes a verb.");

    CLI::App* convertVerb = app.add_subcommand("convert", "Convert a picture, optionally processing it");
    // The preset filter name lets the lookup after parsing succeed when --filter is not given.
    // CLI11 writes through references to these variables, so they must live until parsing is done.
    std::string in, out, formatName, resize, filterName = "bilinear";
    PictureOptions options;
    bool quiet = false;
    convertVerb->add_option("input", in, "The .dds, .tga, .bmp or .pcx file to read (level 0)")->required();
    convertVerb
        ->add_option("output", out, "The .dds, .tga, .bmp or .pcx file to write (replaced only when complete)")
        ->required();
    convertVerb->add_flag(
        "--mips", options.mips,
        "Write a full mip chain built from level 0 (DDS only; sizes are rounded to powers of two)");
    // Names outside this list are refused while parsing. The list must match the keys of the map
    // below, whose at() throws on an unknown name.
    convertVerb->add_option("--format", formatName, "Convert the pixels to this format")
        ->check(CLI::IsMember({"gray8", "rgb8", "rgba8"}));
    // The option stores only the scale; its handle is kept because its presence on the command
    // line is what turns the normal map on.
    CLI::Option* normalMap = convertVerb->add_option(
        "--normalmap", options.normalScale,
        "Make a normal map from the picture as a height map; SCALE multiplies the slopes (1 is standard)");
    normalMap->type_name("SCALE");
    convertVerb->add_option("--resize", resize, "Resample to W x H pixels first")->type_name("WxH");
    convertVerb->add_option("--filter", filterName, "The resampling filter of --resize (default bilinear)")
        ->check(CLI::IsMember({"nearest", "bilinear", "bicubic"}));
    convertVerb->add_flag("--decompress", options.decompress, "Decode DXT blocks to 8-bit pixels");
    convertVerb->add_flag("-q,--quiet", quiet, "No progress line and no notes");

    CLI::App* infoVerb = app.add_subcommand("info", "Size, format, levels and bytes of pictures");
    std::vector<std::string> files;
    // Shared by info and diff, which works because one run has one verb.
    bool asJson = false;
    infoVerb->add_option("files", files, "The .dds, .tga, .bmp or .pcx files")->required();
    infoVerb->add_flag("--json", asJson, "One JSON array on stdout, an object per file");

    CLI::App* diffVerb = app.add_subcommand(
        "diff",
        "Largest and mean per-channel difference of two pictures' level 0 and the count of differing texels");
    std::string a, b;
    diffVerb->add_option("a", a, "The first picture")->required();
    diffVerb->add_option("b", b, "The second picture")->required();
    diffVerb->add_flag("--json", asJson, "A JSON object on stdout");

    // The variables above hold the user's values only after this call. A result of 0 or more is an
    // exit status, for help as well as for errors.
    const int parsed = parseCommandLine(app, argc, argv);
    if (parsed >= 0)
        return parsed;

    if (convertVerb->parsed()) {
        for (const std::string& f : {in, out})
            if (!checkReadable(f))
                return reportUsageError(kTool, f + ": not a .dds, .tga, .bmp or .pcx file");
        static const std::map<std::string, PixelFormat> formats{
            {"gray8", PixelFormat::Gray8}, {"rgb8", PixelFormat::Rgb8}, {"rgba8", PixelFormat::Rgba8}};
        static const std::map<std::string, ResampleFilter> filters{{"nearest", ResampleFilter::Nearest},
                                                                   {"bilinear", ResampleFilter::Bilinear},
                                                                   {"bicubic", ResampleFilter::Bicubic}};
        // Without --format the option stays None, which keeps the picture's own format.
        if (!formatName.empty())
            options.format = formats.at(formatName);
        options.filter = filters.at(filterName);
        options.normalMap = normalMap->count() > 0;
        if (!resize.empty()) {
            char x = 0, rest = 0;
            // The fourth conversion catches trailing text: "256x128" fills three fields,
            // "256x128px" fills four and is refused, and "256" fills one. The separator is tested
            // apart because %c accepts any character, as in "256*128".
            if (std::sscanf(resize.c_str(), "%d%c%d%c", &options.width, &x, &options.height, &rest) != 3 ||
                (x != 'x' && x != 'X'))
                return reportUsageError(kTool, "--resize: give the size as WxH, for example 256x128");
        }
        // Checked before the input is opened, so options that do not suit the output cost no
        // reading and count as bad usage.
        const std::string problem = checkPictureOptions(options, pictureFileKind(out));
        if (!problem.empty())
            return reportUsageError(kTool, problem);
        return convert(in, out, options, quiet);
    }
    if (infoVerb->parsed()) {
        for (const std::string& f : files)
            if (!checkReadable(f))
                return reportUsageError(kTool, f + ": not a .dds, .tga, .bmp or .pcx file");
        return info(files, asJson);
    }
    for (const std::string& f : {a, b})
        if (!checkReadable(f))
            return reportUsageError(kTool, f + ": not a .dds, .tga, .bmp or .pcx file");
    return diff(a, b, asJson);
}
