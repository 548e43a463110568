// What the tools do with bad input and bad usage: the exit status (1 for a file that
// cannot be read or written, 2 for a wrong command line), one line on stderr naming the
// file and why, nothing on stdout, and no output file lost or left half written.
#include "ToolRun.h"

#include <filesystem>

namespace {

// Takes a std::string, so text with zero bytes inside is written whole, and binary mode leaves
// every byte as it is.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Checks the form that all failures share. The line count is fatal for this helper only, so the
// caller goes on to its next case.
void expectOneLineNaming(const ToolRun& run, const std::string& file, const std::string& reason)
{
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(ToolErrors, ExitStatusAndOneLineForEachKindOfFault)
{
    const std::string missing = scratch("missing.obj"), missingPicture = scratch("missing.tga");
    const std::string badObj = scratch("bad.obj"), badModel = scratch("bad.kmdl"), badPicture = scratch("bad.bmp");
    const std::string noFolder = scratch("no/such/folder/out.kmdl"), noFolderPicture = scratch("no/such/out.tga");
    // A folder with a valid model extension gets past the check of the name, so the tool fails
    // only when it tries to use it as a file.
    const std::string folder = scratch("folder.obj");
    std::filesystem::create_directories(folder);
    writeText(badObj, "v 0 0 0\nf 1 2 3\n");
    // The length of 8 is needed because the text holds zero bytes; without it the string would end
    // after the first byte. The file stops right after these bytes, so there is no room for the
    // batches it announces.
    writeText(badModel, std::string("\1\0\0\0\5\0\0\0", 8));
    // These 27 bytes start with the BMP signature but are fewer than the 54 of a file header and
    // the usual info header.
    writeText(badPicture, "BM but not much of a bitmap");
    const std::string cube = dataPath("model/cube_v.obj"), picture = dataPath("image/colour_rgb24.tga");
    // The picture is block compressed, and the refusal to write it as TGA has to point the user to
    // the option that helps.
    const std::string dxt = std::string(LD_FUZZ_CORPUS) + "/dds/seed_dxt5.dds";

    const struct {
        bool model;  // kmdl, else kimg
        std::string args;
        int status;
        // For a file fault, named is the path. For a wrong command line it is the part at fault,
        // such as an option, a verb or the missing argument.
        std::string named, reason;
    } cases[] = {
        // Files that cannot be read or written.
        {true, "convert " + missing + " " + scratch("out.kmdl"), 1, missing, "cannot open file"},
        {true, "info " + missing, 1, missing, "cannot open file"},
        {true, "convert " + badObj + " " + scratch("out.kmdl"), 1, badObj, "face corner not a number"},
        {true, "info " + badModel, 1, badModel, "batch count larger than the file holds"},
        {true, "convert " + cube + " " + noFolder, 1, noFolder, "cannot create file"},
        {true, "convert " + folder + " " + scratch("out.kmdl"), 1, folder, "folder"},
        {true, "convert " + cube + " " + folder, 1, folder, "folder"},
        {false, "convert " + missingPicture + " " + scratch("out.dds"), 1, missingPicture, "cannot open"},
        {false, "info " + badPicture, 1, badPicture, "file shorter than a BMP header"},
        {false, "diff " + picture + " " + badPicture, 1, badPicture, "file shorter than a BMP header"},
        {false, "convert " + picture + " " + noFolderPicture, 1, noFolderPicture, "cannot create file"},
        {false, "convert " + dxt + " " + scratch("out.tga"), 1, dxt, "--decompress"},
        // Wrong command lines.
        {true, "convert " + cube + " " + scratch("out.fbx"), 2, "out.fbx", "not an .obj or .kmdl file"},
        {true, "info " + picture, 2, picture, "not an .obj or .kmdl file"},
        {false, "info " + cube, 2, cube, "not a .dds, .tga, .bmp or .pcx file"},
        {false, "convert " + picture + " " + scratch("out.png"), 2, "out.png", "not a .dds"},
        {true, "frobnicate " + cube, 2, "frobnicate", "unknown verb"},
        {true, "", 2, "kmdl", "--help"},
        {true, "convert " + cube, 2, "output", "required"},
        {true, "convert --scale x " + cube + " " + scratch("out.kmdl"), 2, "--scale", "kmdl --help"},
        {true, "convert --scale 0 " + cube + " " + scratch("out.kmdl"), 2, "--scale", "other than 0"},
        {true, "convert --weld-window 4 " + cube + " " + scratch("out.kmdl"), 2, "--weld", "kmdl --help"},
        {true, "info --colour " + cube, 2, "--colour", "kmdl --help"},
        {false, "convert --resize 0x4 " + picture + " " + scratch("out.tga"), 2, "--resize", "from 1 to"},
        {false, "convert --resize big " + picture + " " + scratch("out.tga"), 2, "--resize", "WxH"},
        {false, "convert --format rgb9 " + picture + " " + scratch("out.tga"), 2, "--format", "kimg --help"},
        {false, "convert --format gray8 " + picture + " " + scratch("out.dds"), 2, "--format gray8", "DDS"},
        {false, "convert --mips " + picture + " " + scratch("out.tga"), 2, "--mips", "only DDS"},
        {false, "convert --normalmap " + picture + " " + scratch("out.tga"), 2, "--normalmap", "kimg --help"},
        {false, "diff " + picture, 2, "b", "required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.model ? "kmdl " : "kimg ") + c.args);
        const ToolRun run = c.model ? kmdl(c.args) : kimg(c.args);
        // This is not fatal, so the message is still checked when the status is wrong, and the
        // other rows still run.
        EXPECT_EQ(run.status, c.status);
        expectOneLineNaming(run, c.named, c.reason);
    }
    // Many of the failing rows name these two files as their output, so one check after the loop
    // shows that none of them left a file behind.
    EXPECT_FALSE(fileExists(scratch("out.kmdl")));
    EXPECT_FALSE(fileExists(scratch("out.tga")));
    for (const std::string& f : {badObj, badModel, badPicture, folder})
        std::remove(f.c_str());
}

// A failed conversion keeps the file it would have replaced, and a good one replaces it
// whole, leaving no temporary file behind.
TEST(ToolErrors, OutputIsReplacedOnlyWhenComplete)
{
    const std::string out = scratch("kept.kmdl"), picture = scratch("kept.tga"), bad = scratch("bad.obj");
    // The old contents are plain text, not a valid model or picture, so any write by a failed
    // conversion would show.
    writeText(out, "precious");
    writeText(picture, "precious too");
    // The face names vertices that the file does not have, so the conversion fails on the contents
    // after the input has been opened.
    writeText(bad, "v 0 0 0\nf 1 2 9\n");
    EXPECT_EQ(kmdl("convert " + bad + " " + out).status, 1);
    EXPECT_EQ(readText(out), "precious");
    const std::string badPicture = scratch("bad.bmp");
    writeText(badPicture, "BM");
    EXPECT_EQ(kimg("convert " + badPicture + " " + picture).status, 1);
    EXPECT_EQ(readText(picture), "precious too");

    ASSERT_EQ(kmdl("convert " + dataPath("model/cube_v.obj") + " " + out).status, 0);
    // The length of 4 keeps the three zero bytes in the comparison. The old text began with
    // "prec", so a match proves that the file was replaced.
    EXPECT_EQ(readText(out).substr(0, 4), std::string("\1\0\0\0", 4));
    ASSERT_EQ(kimg("convert " + dataPath("image/colour_rgb24.bmp") + " " + picture).status, 0);
    // An 18-byte TGA header and 30 * 20 texels of 3 bytes make 1818 bytes. The exact size rules
    // out both a cut file and anything left over at the end.
    EXPECT_EQ(readText(picture).size(), 18u + 30 * 20 * 3);
    // Only this test's files: the others run beside it in the same folder.
    const std::string mine = std::filesystem::path(scratch("")).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(LD_SCRATCH)) {
        const std::string name = entry.path().filename().string();
        // This tests for a prefix; a name shorter than the prefix is compared as it is and does
        // not match.
        if (name.compare(0, mine.size(), mine) == 0) {
            EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
        }
    }
    for (const std::string& f : {out, picture, bad, badPicture})
        std::remove(f.c_str());
}

// The image and model fuzzers' seeds, whole and cut short, through info: every one is
// read or refused with one line, and nothing crashes.
TEST(ToolErrors, FuzzCorporaThroughInfo)
{
    namespace fs = std::filesystem;
    int files = 0;
    // The corpus has one folder per kind of input, and the inner loop looks at the files directly
    // inside each, without going deeper.
    for (const auto& folder : fs::directory_iterator(LD_FUZZ_CORPUS)) {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string path = entry.path().string();
            const std::string ext = entry.path().extension().string();
            const bool model = ext == ".obj" || ext == ".kmdl";
            // Only the image and model readers' seeds: other fuzzers read other inputs.
            if (!model && ext != ".dds" && ext != ".tga" && ext != ".bmp" && ext != ".pcx")
                continue;
            const std::string bytes = readText(path);
            // The cut copy keeps the extension, because the tools choose the reader by it and
            // would otherwise refuse the name with status 2.
            const std::string cut = scratch("cut" + ext);
            // Cutting at half the size leaves the start in place, so a reader can get past the
            // header and run out of data later. A seed of one byte becomes an empty file.
            writeText(cut, bytes.substr(0, bytes.size() / 2));
            for (const std::string& file : {path, cut}) {
                SCOPED_TRACE(file);
                // Only kmdl is given -q, since stderr must stay empty for a file that is read.
                const ToolRun run = model ? kmdl("info -q " + file) : kimg("info " + file);
                // Any other status fails the test: a crash does not end with 0 or 1, and 2 would
                // mean that the command line was refused and the file not tried.
                ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << " " << run.err;
                if (run.status == 1)
                    expectOneLineNaming(run, file, ": ");
                else
                    EXPECT_EQ(run.err, "");
            }
            std::remove(cut.c_str());
            ++files;
        }
    }
    // Without this minimum the test would pass with nothing checked if the corpus folders were
    // empty or their files had other extensions.
    EXPECT_GE(files, 20);
}

// Every verb has its help, listing its options, with status 0.
TEST(ToolErrors, HelpForEachVerb)
{
    const struct {
        bool model;
        const char* args;
        // Words that must appear somewhere in the help text; their order and the wording around
        // them are left free.
        std::vector<const char*> mentions;
    } cases[] = {
        {true, "--help", {"convert", "info", "Exit status"}},
        {true, "convert --help", {"--weld", "--weld-window", "--normals", "--flip", "--scale", "--quiet"}},
        {true, "info --help", {"--json", "--quiet"}},
        {false, "--help", {"convert", "info", "diff", "Exit status"}},
        {false,
         "convert --help",
         {"--mips", "--format", "--normalmap", "--resize", "--filter", "--decompress", "--quiet"}},
        {false, "info --help", {"--json"}},
        {false, "diff --help", {"--json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = c.model ? kmdl(c.args) : kimg(c.args);
        EXPECT_EQ(run.status, 0);
        // Help that was asked for goes to stdout, unlike the usage errors above, which write to
        // stderr and leave stdout empty.
        EXPECT_EQ(run.err, "");
        for (const char* m : c.mentions)
            EXPECT_NE(run.out.find(m), std::string::npos) << m << "\n" << run.out;
    }
}

}  // namespace
