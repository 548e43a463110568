/*
 * Checks reading and writing of OBJ text, from the number reader and the ordered map of index
 * triples up to whole meshes. Most import tests send text through a scratch file with importText
 * and then look at the batch with vertex and indexList. Tests that compare two ways of reading
 * turn each outcome into one string with describe, so equal failures and equal bytes are judged by
 * the same comparison. The export tests compare the written text itself, and the last one imports
 * an exported file again.
 */
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "model/IndexTripleMap.h"
#include "model/ObjImport.h"
#include "text/FailureReason.h"

#include <algorithm>
#include <map>

namespace {

// Each call goes on in the text where the one before stopped, so the expectations must stay in the
// order of the text. A lone minus is a token of its own: "- 2" takes two tokens and gives -2,
// while "-0.25" is read as one number.
TEST(ReadSignedFloat, MinusTokenNegatesTheNext)
{
    TokenReader reader;
    reader.setText("1.5 - 2 -0.25 1.2.3 x");
    char token[TokenReader::kBufferSize];
    EXPECT_EQ(readSignedFloat(reader, token), 1.5f);
    EXPECT_EQ(readSignedFloat(reader, token), -2.0f);
    EXPECT_EQ(readSignedFloat(reader, token), -0.25f);
    EXPECT_EQ(readSignedFloat(reader, token), 1.2f) << "atof stops at the second full stop";
    EXPECT_EQ(readSignedFloat(reader, token), 0.0f) << "a word reads as 0";
    EXPECT_EQ(readSignedFloat(reader, token), 0.0f) << "the end of the text reads as 0";
}

// Runs the same inserts through a std::map keyed by a tuple of position, texCoord and normal,
// whose order is the one the map under test has to keep.
TEST(IndexTripleMap, OrdersLexicographicallyAndStaysBalanced)
{
    IndexTripleMap map;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> reference;
    uint32_t seed = 12345;
    for (uint32_t i = 0; i < 5000; ++i) {
        // A fixed seed and unsigned wrap-around give the same keys on every run, so a failure can
        // be repeated.
        seed = seed * 1103515245u + 12345u;
        // Few distinct values per field, so ties on the first fields are common; the
        // top bit checks that comparison is unsigned.
        const IndexTriple key{(seed >> 8) % 40 | ((seed & 1) << 31), (seed >> 16) % 5, (seed >> 20) % 7};
        // At most 40 * 2 * 5 * 7 = 2800 different keys can come up in 5000 inserts, so many
        // inserts meet a key that is already there. The 99 is a filler; the value is looked at
        // after a refused insert.
        uint32_t existing = 99;
        const bool added = map.insert(key, i, &existing);
        const auto r = reference.emplace(std::make_tuple(key.position, key.texCoord, key.normal), i);
        // A refused insert must hand back the value stored first, as emplace also leaves the old
        // entry alone.
        ASSERT_EQ(added, r.second) << i;
        if (!added) {
            EXPECT_EQ(existing, r.first->second);
        }
    }
    EXPECT_TRUE(map.valid());
    ASSERT_EQ(map.size(), reference.size());
    // Both containers are walked side by side, which makes sense because their sizes were just
    // found equal. Each key met on the way is also looked up from the root with find, so the links
    // used by next and those used by find are both tested.
    auto it = reference.begin();
    for (uint32_t n = map.first(); n != IndexTripleMap::kNone; n = map.next(n), ++it) {
        const IndexTripleMap::Node& node = map.node(n);
        ASSERT_EQ(std::make_tuple(node.key.position, node.key.texCoord, node.key.normal), it->first);
        EXPECT_EQ(node.value, it->second);
        uint32_t found = 0;
        EXPECT_TRUE(map.find(node.key, found));
        EXPECT_EQ(found, it->second);
    }
    EXPECT_EQ(it, reference.end());
    uint32_t unused;
    // Positions are 0 to 39, with or without the top bit, so 41 cannot have been inserted.
    EXPECT_FALSE(map.find(IndexTriple{41, 0, 0}, unused));
}

// Keys run (0,0,0), (0,1,0), (0,2,0), (0,3,0), (1,0,0) and so on, strictly rising and without
// repeats, hence the size of 100000. Sorted input is what turns a search tree without rebalancing
// into one long chain.
TEST(IndexTripleMap, AscendingInsertsStayBalanced)
{
    IndexTripleMap map;
    for (uint32_t i = 0; i < 100000; ++i)
        map.insert(IndexTriple{i / 4, i % 4, 0}, i);
    EXPECT_TRUE(map.valid());
    EXPECT_EQ(map.size(), 100000u);
    // With no entries first gives kNone, so a walk written like the loop in the test above ends
    // before its first step.
    IndexTripleMap empty;
    EXPECT_EQ(empty.first(), IndexTripleMap::kNone);
    EXPECT_TRUE(empty.valid());
}

// Imports OBJ text into a fresh mesh; null (with a failure) when the import fails.
struct Imported {
    Mesh mesh;
    // Set when the mesh holds exactly one batch after a successful import. It stays null if the
    // mesh already had a batch, and it must not be used after the mesh is gone.
    const DrawBatch* batch = nullptr;
};
// Goes through a real file so that the import's own file reading is covered as well. The file is
// removed before the result is returned, whether or not the import worked.
bool importText(Imported& out, const std::string& text)
{
    const std::string path = scratchPath(".obj");
    writeText(path, text);
    const bool ok = out.mesh.importObj(path.c_str());
    std::remove(path.c_str());
    if (ok && out.mesh.getBatchCount() == 1)
        out.batch = out.mesh.getBatch(0);
    return ok;
}

// Reads a whole vertex as floats, so it suits batches where every attribute is Float, and i must
// be below vertexCount. Imported vertices hold position, normal, then texture coordinate: element
// 3 is the normal's x, or the texture coordinate's u when there are no normals.
std::vector<float> vertex(const DrawBatch& b, uint32_t i)
{
    const float* v = reinterpret_cast<const float*>(b.vertices + size_t(i) * b.vertexSize);
    return std::vector<float>(v, v + b.vertexSize / 4);
}

// A vertex is six floats, 24 bytes. The normal 0 0 1 is stored as -0 -0 -1; comparing floats takes
// -0 and 0 as equal, so the sign of the zeros is not tested here.
TEST(ImportObj, PositionsAndNegatedNormals)
{
    Imported in;
    ASSERT_TRUE(importText(in, "v 1 2 3\nv -1.5 0 2\nv 0.1 -0 7\nvn 0 0 1\nf 1//1 2//1 3//1\n"));
    const DrawBatch& b = *in.batch;
    EXPECT_EQ(b.primitiveType, Triangles);
    EXPECT_EQ(b.vertexSize, 24);
    EXPECT_EQ(b.indexSize, 4);
    EXPECT_EQ(vertex(b, 0), (std::vector<float>{1, 2, 3, -0.0f, -0.0f, -1}));
    EXPECT_EQ(vertex(b, 1), (std::vector<float>{-1.5f, 0, 2, -0.0f, -0.0f, -1}));
    EXPECT_EQ(vertex(b, 2)[0], 0.1f) << "rounded as atof rounds";
}

TEST(ImportObj, NumbersReadAsReadSignedFloatReadsThem)
{
    // Numbers the import converts itself must come out as the tokenizer and atof give
    // them, down to the last bit, including tokens the tokenizer cuts to 255 characters.
    const std::string zeros(300, '0');
    // Each entry becomes the x of one position. "- 7" holds a space and is still one number, since
    // the minus applies to the token after it.
    const std::vector<std::string> numbers = {
        "0",
        "-0",
        "1",
        "0.1",
        "-1.5",
        "3.14159265358979",
        "123456.789",
        "0.000001",
        "1.2.3",
        "1.",
        "16777217",
        "9007199254740993",
        "0.1234567890123456789012345",
        "99999999999999999999999",
        "- 7",
        zeros + "5",
        zeros + "1.5",
        "1." + zeros + "1",
        "0." + zeros + "1",
        "5" + zeros,
    };
    // The same numbers are written twice: as v lines for the import and as a plain row of tokens
    // for readSignedFloat.
    std::string text, tokens;
    for (const std::string& n : numbers) {
        text += "v " + n + " 0 0\n";
        tokens += n + " ";
    }
    // Every position has to be named by a face, and in rising order, so that vertex i carries
    // numbers[i]. The first face uses the first three, then "f 1 2 4", "f 1 2 5" and so on bring
    // in one new position each.
    text += "f 1 2 3\n";
    for (size_t i = 3; i < numbers.size(); ++i)
        text += "f 1 2 " + std::to_string(i + 1) + "\n";
    Imported in;
    ASSERT_TRUE(importText(in, text));
    TokenReader reader;
    reader.setText(tokens.c_str());
    char token[TokenReader::kBufferSize];
    ASSERT_EQ(in.batch->vertexCount, int32_t(numbers.size()));
    for (uint32_t i = 0; i < numbers.size(); ++i) {
        const float expected = readSignedFloat(reader, token);
        const float got = vertex(*in.batch, i)[0];
        // Compares bits and not values, so 0 and -0 count as different.
        EXPECT_EQ(std::memcmp(&got, &expected, 4), 0)
            << numbers[i].substr(0, 40) << ": " << got << " vs " << expected;
    }
}

// What an import of the text gives: the failure reason, or the batch's bytes.
std::string describe(const Mesh& mesh, bool imported)
{
    // The reason is read straight after the import, before another failure can replace it.
    if (!imported)
        return std::string("failed: ") + failureReason();
    // Batch 0 is taken as the imported one, so the mesh must have been empty before the import.
    // The vertex bytes go into the string unconverted, which makes equal strings mean equal to the
    // last bit.
    const DrawBatch& b = *mesh.getBatch(0);
    std::string out = std::to_string(b.vertexCount) + " vertices of " + std::to_string(b.vertexSize) + ": ";
    out.append(reinterpret_cast<const char*>(b.vertices), size_t(b.vertexCount) * size_t(b.vertexSize));
    for (uint32_t i : indexList(b))
        out += " " + std::to_string(i);
    return out;
}

// The default piece is the largest size_t, so the text comes as a single piece. The length is
// passed along with the pointer because some texts contain a zero byte.
std::string importResult(const std::string& text, bool fastForms, size_t piece = size_t(-1))
{
    Mesh mesh;
    return describe(mesh, importObjText(mesh, text.c_str(), text.size(), fastForms, piece));
}

// Lines in the common layouts are read by fast paths; each case here is read both ways and
// must come out the same, whether the fast path takes the line or leaves it to the general
// rules (a number it cannot convert exactly, a form it does not know, a line that goes on),
// and however the text comes in pieces.
TEST(ImportObj, FastFormsReadAsTheGeneralRules)
{
    // Four positions, two texture coordinates and two normals: "f 1 2 5" is out of range here
    // unless the line under test adds a fifth position.
    const std::string data = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\nvn 0 1 0\n";
    const std::string zeros(300, '0');
    using namespace std::string_literals;  // two lines hold a zero byte
    // The s suffix on the two lines with a zero byte keeps what follows it; a plain literal turned
    // into a string would end there. The last three lines have no line break, so they meet the end
    // of the text or run into the face added after them.
    const std::string lines[] = {
        "v 1.5 -2.25 3.\n",
        "v\t-0.125  7 8 \r\n",
        "v 1 2\n3 4\n",
        "v 1 2 3 4\n",
        "v 1 2 3 # note\n",
        "v - 1 2 3\n",
        "v -.5 1 2\n",
        "v 1e5 2 3\n",
        "v 1.2.3 4 5\n",
        "v 1,5 2 3\n",
        "v 9007199254740993 1 2\n",
        "v 0.1234567890123456789012345 1 2\n",
        "v 1-2 3\n",
        "v 1 2 3x\n",
        "v 1 2 3\0 9\n"s,
        "v 1 2 3 f 1 2 3\n",
        "vn 1 2 3\nvt 0.25 0.5\n",
        "vt 1\n",
        "vt 1 2 3\n",
        "vnx 1 2 3\n",
        "vp 1 2 3\n",
        "v\n1 2 3\n",
        "f 1 2 3\n",
        "f 1/1 2/2 3/1 4/2\n",
        "f 1//1 2//2 3//1\n",
        "f 1/1/1 2/2/2 3/1/2\n",
        "f\t1 2  3\t\r\n",
        "f 1 2 3 4 1 2 3 4 1 2 3 4 1 2 3 4\n",
        "f 1 2 3 4 1 2 3 4 1 2 3 4 1 2 3 4 1\n",
        "f -1 -2 -3\n",
        "f 1 / 2 2/2 3/1\n",
        "f 1/ 2 2/2 3/1\n",
        "f 1/2/ 2 2/2 3/1\n",
        "f 1/1/ 2/2/1 3/1/1\n",
        "f 1 2 3.5\n",
        "f 01 002 0000000003\n",
        "f 1 2 3x\n",
        "f 1 2 5\n",
        "f 0 1 2\n",
        "f 1 2\n",
        "f\n",
        "f 1 2 3 # note\n",
        "foo 1 2 3\n",
        "f 1 2 3\0\n"s,
        "f 1 2 99999999999\n",
        "f 1/3 2/1 3/1\n",
        "f 1//3 2//1 3//1\n",
        "f 1 2 3/",
        "f 1 2 3",
        "v 4 5 6",
    };
    // Each line is tried at the end of the text, before a face that uses the data, and after a
    // face that has already been read. The last two show whether the line upset what comes after
    // it or what was stored before it.
    for (const std::string& line : lines)
        for (const std::string& text : {data + line, data + line + "f 1 2 3 4\n", data + "f 4 3 2\n" + line}) {
            // The general rules on the whole text are the yardstick for all the other ways of
            // reading.
            const std::string expected = importResult(text, false);
            EXPECT_EQ(importResult(text, true), expected) << line;
            // Odd pieces, 1 and 5, are read with the fast forms and even ones, 2 and 16, without
            // them. A piece of 1 puts a boundary between every two characters.
            for (size_t piece : {1, 2, 5, 16})
                EXPECT_EQ(importResult(text, piece % 2 == 1, piece), expected)
                    << line << " in pieces of " << piece;
        }
    // These numbers are longer than the tokenizer's 255 characters. The new position is the fifth,
    // and the face names it so that its value gets into the compared bytes.
    for (const std::string& number : {zeros + "5", zeros + "1.5", "1." + zeros + "1", "5" + zeros}) {
        const std::string text = data + "v " + number + " 1 2\nf 1 2 5\n";
        EXPECT_EQ(importResult(text, true), importResult(text, false)) << number.substr(0, 40);
    }
}

// A file is read a block at a time: statements that read on past a block's end, lines
// longer than a block and line breaks cut by one come out as from the whole text at once.
TEST(ImportObj, FilesReadInBlocksGiveWhatTheWholeTextGives)
{
    std::string text;
    // Writes a little over 20000 positions, enough for the highest number used below, 20001. Every
    // fifth line ends in a carriage return and line feed, so that some of these pairs fall across
    // a boundary.
    for (int i = 0; text.size() < 300000; ++i)
        text += "v " + std::to_string(i) + ".5 0 -" + std::to_string(i % 7) + (i % 5 ? "\n" : "\r\n");
    text += "v 1\n" + std::string(2000, '\n') + "2 3\nvt 0.5 0.5\nvn 0 0 1\n";  // one position over many lines
    // A single face statement some 900000 characters long, whose position numbers start again at 1
    // after 20000.
    text += "f";
    for (int i = 0; text.size() < 1200000; ++i)
        text += " " + std::to_string(1 + i % 20000) + "/1/1";
    text += "\r\n";
    // Here -1 means the last position read, so these faces also depend on the count of positions
    // being right across blocks.
    for (int i = 0; i < 20000; ++i)
        text += "f " + std::to_string(i + 1) + "//1 " + std::to_string(i + 2) + "//1 -1//1\n";
    const std::string path = scratchPath(".obj");
    writeText(path, text);
    Mesh mesh;
    // The import is an argument, so it has finished before describe looks at the mesh.
    const std::string fromFile = describe(mesh, mesh.importObj(path.c_str()));
    std::remove(path.c_str());
    // Without this, an import that failed in the same way for all three readings would pass the
    // comparisons below.
    EXPECT_EQ(fromFile.rfind("failed", 0), std::string::npos) << fromFile;
    // Written as EXPECT_TRUE on the comparison, because EXPECT_EQ would print both strings, which
    // are large and binary.
    EXPECT_TRUE(fromFile == importResult(text, false)) << "file and whole text differ";
    EXPECT_TRUE(fromFile == importResult(text, true, 100003)) << "file and pieces differ";
}

// A position with many vertices (a pole where every face brings its own texture
// coordinate) is numbered in order of first use like any other.
TEST(ImportObj, PositionsWithManyVerticesKeepTheNumbering)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int i = 0; i < 200; ++i)
        text += "vt " + std::to_string(i) + " 0\n";
    std::map<std::pair<int, int>, uint32_t> numbers;
    std::vector<uint32_t> expected;
    // Fixed start value, so the faces are the same on every run.
    uint32_t seed = 7;
    for (int f = 0; f < 2000; ++f) {
        text += "f";
        for (int p = 1; p <= 3; ++p) {
            seed = seed * 1103515245u + 12345u;
            // Position 1 draws from 200 texture coordinates and the other two from the first
            // three, so 6000 corners share at most 200 + 3 + 3 = 206 vertices.
            const int t = 1 + int((seed >> 16) % (p == 1 ? 200u : 3u));
            text += " " + std::to_string(p) + "/" + std::to_string(t);
            // Models the numbering by first use: a new pair gets the current size as its number,
            // and a known pair keeps the one it has. The first corner gets 0, and if the next one
            // is new it gets 1.
            expected.push_back(numbers.emplace(std::make_pair(p, t), uint32_t(numbers.size())).first->second);
        }
        text += "\n";
    }
    Imported in;
    ASSERT_TRUE(importText(in, text));
    EXPECT_EQ(in.batch->vertexCount, int32_t(numbers.size()));
    EXPECT_EQ(indexList(*in.batch), expected);
    // Position 2 is the one with x = 1. There are no normals, so element 3 is u, and the vt lines
    // were written with u = t - 1.
    for (const auto& n : numbers) {
        EXPECT_EQ(vertex(*in.batch, n.second)[0], n.first.first == 2 ? 1.0f : 0.0f);
        EXPECT_EQ(vertex(*in.batch, n.second)[3], float(n.first.second - 1));
    }
}

// Normals come before texture coordinates in the vertex although a corner names them the other way
// round. With both present the offsets are 0, 12 and 24 and the size is 12 + 12 + 8 = 32 bytes.
TEST(ImportObj, AttributeLayoutFollowsTheData)
{
    const struct {
        const char* text;
        int32_t vertexSize;
        std::vector<int32_t> types, offsets;
    } cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", 12, {Position}, {0}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", 24, {Position, Normal}, {0, 12}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n", 20, {Position, TexCoord}, {0, 12}},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n",
         32,
         {Position, Normal, TexCoord},
         {0, 12, 24}},
    };
    for (const auto& c : cases) {
        Imported in;
        ASSERT_TRUE(importText(in, c.text)) << c.text;
        const DrawBatch& b = *in.batch;
        EXPECT_EQ(b.vertexSize, c.vertexSize) << c.text;
        // Must stop on a difference, since the loop below indexes the expected lists by the
        // batch's count.
        ASSERT_EQ(b.attributes.count(), c.types.size()) << c.text;
        for (uint32_t i = 0; i < b.attributes.count(); ++i) {
            EXPECT_EQ(b.attributes[i].type, c.types[i]) << c.text;
            EXPECT_EQ(b.attributes[i].offset, c.offsets[i]) << c.text;
            EXPECT_EQ(b.attributes[i].componentFormat, Float);
            EXPECT_EQ(b.attributes[i].componentCount, c.types[i] == TexCoord ? 2 : 3);
            EXPECT_EQ(b.attributes[i].index, 0);
        }
    }
}

// Each triangle takes the first corner and two neighbouring ones, so n corners give n - 2
// triangles. In the third case positions 3, 2, 1 become vertices 0, 1, 2; the second face then
// finds 1 as vertex 2, adds 4 as vertex 3 and finds 3 as vertex 0.
TEST(ImportObj, PolygonsBecomeFans)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n";
    const struct {
        const char* face;
        std::vector<uint32_t> corners;
    } cases[] = {
        {"f 1 2 3 4", {0, 1, 2, 0, 2, 3}},
        {"f 1 2 3 4 5", {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"f 3 2 1\nf 1 4 3", {0, 1, 2, 2, 3, 0}},  // numbered in order of first use
        {"f\nf 1 2 3\nf \r\nf", {0, 1, 2}},        // a face line without corners is passed over
    };
    for (const auto& c : cases) {
        Imported in;
        ASSERT_TRUE(importText(in, square + c.face + "\n")) << c.face;
        EXPECT_EQ(indexList(*in.batch), c.corners) << c.face;
    }
}

// Two corners share a vertex when position, texture coordinate and normal numbers are all equal;
// one different number is enough to make another vertex.
TEST(ImportObj, EqualCornersShareAVertex)
{
    const std::string data = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 1 0\n";
    const struct {
        const char* faces;
        int32_t vertices;
    } cases[] = {
        {"f 1/1/1 2/2/2 3/3/2\nf 2/2/2 4/1/1 3/3/2\n", 4},  // 2/2/2 and 3/3/2 shared
        {"f 1/1/1 2/2/2 3/3/2\nf 2/3/2 4/1/1 3/3/2\n", 5},  // 2/3/2 is another vertex
        {"f 1/1/1 2/2/2 3/3/2\nf 2/2/1 4/1/1 3/3/2\n", 5},  // so is 2/2/1
    };
    for (const auto& c : cases) {
        Imported in;
        ASSERT_TRUE(importText(in, data + c.faces)) << c.faces;
        EXPECT_EQ(in.batch->vertexCount, c.vertices) << c.faces;
        EXPECT_EQ(in.batch->indexCount, 6);
    }
    Imported in;
    ASSERT_TRUE(importText(in, data + "f 1/2/1 2/3/2 3/1/2\n"));
    // Corner 2/3/2 put together: position 2 is 1 0 0, normal 2 is 0 1 0 and gets negated, texture
    // coordinate 3 is 0 1.
    EXPECT_EQ(vertex(*in.batch, 1), (std::vector<float>{1, 0, 0, -0.0f, -1, -0.0f, 0, 1}));
}

// The indented v line counts as a position, while the v inside the comment does not. If either
// were treated otherwise, number 3 would no longer be 7 8 9.
TEST(ImportObj, OtherLinesAreSkipped)
{
    Imported in;
    ASSERT_TRUE(importText(in, "# comment v 9 9 9\nmtllib a.mtl\no thing\ng group one\nusemtl mat\ns 1\n"
                               "vp 0.5 0.5\nv 1 2 3\n  v 4 5 6 \n\nv 7 8 9\r\nl 1 2\nf 1 2 3\r\n"));
    EXPECT_EQ(in.batch->vertexCount, 3);
    EXPECT_EQ(vertex(*in.batch, 2), (std::vector<float>{7, 8, 9}));
}

// After three positions -3 means 1. Once "v 5 5 5" has been read there are four, so -4, -1 and -2
// mean 1, 4 and 3, the numbers written out in the absolute text.
TEST(ImportObj, RelativeNumbersCountBackFromTheListsSoFar)
{
    Imported relative, absolute;
    const std::string a =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nf -3/-1 -2/-1 -1/-1\nv 5 5 5\nf -4/1 -1/1 -2/1\n";
    const std::string b = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5\nf 1/1 2/1 3/1\nv 5 5 5\nf 1/1 4/1 3/1\n";
    ASSERT_TRUE(importText(relative, a));
    ASSERT_TRUE(importText(absolute, b));
    EXPECT_EQ(indexList(*relative.batch), indexList(*absolute.batch));
    EXPECT_EQ(vertexBytes(*relative.batch), vertexBytes(*absolute.batch));
}

TEST(ImportObj, FaceLinesLongerThanTheTokenBufferAreReadWhole)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    text += "f";
    for (int i = 1; i <= 300; ++i)
        text += " " + std::to_string(i);
    text += "\n";
    // Makes sure the face line really is far longer than the 255 characters a token can hold,
    // should the loop above be changed.
    ASSERT_GT(text.size() - text.rfind('f'), 1000u);
    Imported in;
    ASSERT_TRUE(importText(in, text));
    // 300 corners fan into 298 triangles, and the last index is that of the last corner, 299.
    EXPECT_EQ(in.batch->indexCount, 3 * 298);
    EXPECT_EQ(in.batch->vertexCount, 300);
    EXPECT_EQ(in.batch->indexAt(3 * 298 - 1), 299u);
}

// A file without faces is not an error: the import succeeds and adds a batch with no vertices and
// a null index pointer.
TEST(ImportObj, EmptyFileGivesAnEmptyBatch)
{
    Imported in;
    ASSERT_TRUE(importText(in, "# nothing\n"));
    EXPECT_EQ(in.batch->vertexCount, 0);
    EXPECT_EQ(in.batch->indexCount, 0);
    EXPECT_EQ(in.batch->indices, nullptr);
}

// Two imports into one mesh must give two batches, made through the hook that CountingMesh counts.
TEST(ImportObj, AppendsThroughCreateBatch)
{
    const std::string path = scratchPath(".obj");
    writeText(path, "v 0 0 0\nf 1 1 1\n");
    int destroyed = 0;
    {
        // The inner block ends the mesh's life, so that the count of destroyed batches can be
        // checked after it.
        CountingMesh mesh(&destroyed);
        ASSERT_TRUE(mesh.importObj(path.c_str()));
        ASSERT_TRUE(mesh.importObj(path.c_str()));
        EXPECT_EQ(mesh.made, 2);
        EXPECT_EQ(mesh.getBatchCount(), 2u);
    }
    EXPECT_EQ(destroyed, 2);
    std::remove(path.c_str());
    Mesh mesh;
    // A file that cannot be opened adds no batch. Just the start of the reason is compared, which
    // leaves the rest of the message free to change.
    EXPECT_FALSE(mesh.importObj("no_such_file.obj"));
    EXPECT_EQ(std::string(failureReason()).rfind("cannot open file: ", 0), 0u) << failureReason();
    EXPECT_EQ(mesh.getBatchCount(), 0u);
}

TEST(ImportObjRejects, CornersOutsideTheListsAndBrokenFaces)
{
    const std::string data = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    // The first two entries must stay the short faces, because the loop picks the expected message
    // by comparing with faces[0] and faces[1].
    const char* faces[] = {
        "f 1 2",  // fewer than three corners
        "f 1",
        "f 0 1 2",           // OBJ numbers start at 1
        "f 1 2 4",           // beyond the positions
        "f 1 2 -4",          // counting back past the first
        "f 1/2 2/1 3/1",     // beyond the texture coordinates
        "f 1//2 2//1 3//1",  // beyond the normals
        "f 1/-2 2/1 3/1",
        "f 1 2 99999999999999999999",
        "f 1 2 3 x",  // not a number
        "f 1 2 3 # note",
        "f 1 2 3/",  // a slash with nothing after it
        "f 1 2 3//",
        "f 1 2 -",
        "f 1 2 3\nf 1 5 3\nv 0 0 1\nv 1 1 1",  // a number read before its vertex
    };
    for (const char* face : faces) {
        Imported in;
        // A batch is put in beforehand to show that a failed import leaves the mesh as it was,
        // with neither a partial batch added nor the old one lost.
        in.mesh.addBatch(positionBatch({1, 1, 1}));
        EXPECT_FALSE(importText(in, data + face + "\n")) << face;
        EXPECT_EQ(in.mesh.getBatchCount(), 1u) << face;
        const bool tooShort = face == faces[0] || face == faces[1];
        EXPECT_STREQ(failureReason(), tooShort ? "face with fewer than three corners"
                                               : "face corner not a number of a vertex, texture coordinate or "
                                                 "normal read so far")
            << face;
    }
    // Without any texture coordinates or normals, none may be named.
    for (const char* face : {"f 1/1 2/1 3/1", "f 1//1 2//1 3//1"}) {
        // An empty list has no number 1, so even the lowest number is out of range.
        Imported in;
        EXPECT_FALSE(importText(in, std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\n") + face + "\n")) << face;
    }
}

// Each vertex writes its own v, vt and vn line, so all three numbers of a corner are the same.
// Values get four decimals, and normals are written with the sign they have in the batch.
TEST(ExportObj, TrianglesWithAllAttributes)
{
    DrawBatch b;
    setFloatVertices(b, {0, 0, 0, 0, 0, 1, 0.5f, 0.25f, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1}, 8);
    b.attributes.append({Position, Float, 3, 0, 0});
    b.attributes.append({Normal, Float, 3, 12, 0});
    b.attributes.append({TexCoord, Float, 2, 24, 0});
    setIndices16(b, {0, 1, 2});
    const std::string path = scratchPath(".obj");
    ASSERT_TRUE(b.exportObj(path.c_str()));
    EXPECT_EQ(readText(path), "g default\n"
                              "v 0.0000 0.0000 0.0000\nv 1.0000 0.0000 0.0000\nv 0.0000 1.0000 0.0000\n"
                              "vt 0.5000 0.2500\nvt 1.0000 0.0000\nvt 0.0000 1.0000\n"
                              "vn 0.0000 0.0000 1.0000\nvn 0.0000 0.0000 1.0000\nvn 0.0000 0.0000 1.0000\n"
                              "s 1\ng object\nusemtl initialShadingGroup\n"
                              "f 1/1/1 2/2/2 3/3/3\n");
    std::remove(path.c_str());
}

// The same eight indices serve both primitive types. Triangles use six of them, 0 1 2 and 3 0 2,
// and leave out the last two; quads use all eight. A batch without indices still writes its
// vertices but no f lines.
TEST(ExportObj, FaceLineForms)
{
    const struct {
        int32_t primitive;
        bool texCoords, normals, indexed;
        const char* faces;
    } cases[] = {
        {Triangles, false, false, true, "f 1 2 3\nf 4 1 3\n"},
        {Triangles, false, true, true, "f 1//1 2//2 3//3\nf 4//4 1//1 3//3\n"},
        {Triangles, true, false, true, "f 1/1 2/2 3/3\nf 4/4 1/1 3/3\n"},
        {Quads, false, false, true, "f 1 2 3 4\nf 1 3 2 1\n"},
        {Quads, false, false, false, ""},
    };
    for (const auto& c : cases) {
        DrawBatch b;
        positionBatch({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, &b);
        if (c.texCoords)
            b.addAttribute(TexCoord, Float, 2, 0);
        if (c.normals)
            b.addAttribute(Normal, Float, 3, 0);
        if (c.indexed)
            setIndices32(b, {0, 1, 2, 3, 0, 2, 1, 0});
        b.setPrimitiveType(c.primitive);
        const std::string path = scratchPath(".obj");
        ASSERT_TRUE(b.exportObj(path.c_str()));
        const std::string text = readText(path);
        const std::string tail = "usemtl initialShadingGroup\n";
        ASSERT_NE(text.find(tail), std::string::npos);
        // Whatever follows the usemtl line is the face part, compared as a whole, so extra lines
        // at the end would show too.
        EXPECT_EQ(text.substr(text.find(tail) + tail.size()), c.faces) << c.primitive << c.texCoords << c.normals;
        // Lines other than faces: one "g default", four v lines, four each of vt and vn when
        // present, and the three lines s, g and usemtl.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') -
                      std::count(c.faces, c.faces + strlen(c.faces), '\n'),
                  1 + 4 + (c.texCoords ? 4 : 0) + (c.normals ? 4 : 0) + 3);
        std::remove(path.c_str());
    }
}

// Byte components are divided by 255, so 255 gives 1.0000 and 51 gives 0.2000.
TEST(ExportObj, BytesAreScaledAndRefusalsCreateNoFile)
{
    DrawBatch b;
    b.addAttribute(Position, UByte, 3, 0);
    b.setVertices(ownedCopy(std::vector<uint8_t>{255, 0, 51}), 1, 3);
    const std::string path = scratchPath(".obj");
    ASSERT_TRUE(b.exportObj(path.c_str()));
    EXPECT_NE(readText(path).find("v 1.0000 0.0000 0.2000\n"), std::string::npos);
    std::remove(path.c_str());

    // Two refusals: a primitive type the export does not handle, and a batch without a Position
    // attribute.
    b.setPrimitiveType(5);
    EXPECT_FALSE(b.exportObj(path.c_str()));
    DrawBatch none;
    none.addAttribute(Normal, Float, 3, 0);
    EXPECT_FALSE(none.exportObj(path.c_str()));
    // The path was removed after the first export, so finding a file here would mean that a
    // refused export had created it.
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    if (f)
        std::fclose(f);
    b.setPrimitiveType(Triangles);  // exportable, but the file cannot be created
    EXPECT_FALSE(b.exportObj("no_such_folder/x.obj"));
}

// A whole mesh in one file: each batch's faces number on from the v, vt and vn lines of
// the batches before it, which need not all have the same attributes.
TEST(ExportObj, MeshNumbersFacesThroughTheFile)
{
    Mesh mesh;
    // This batch writes three v and three vn lines but no vt. The second therefore starts at v 4
    // and vn 4, yet at vt 1: its index 0 is written 4/1/4 and its index 3 is 7/4/7.
    DrawBatch* first = positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0});
    first->addAttribute(Normal, Float, 3, 0);
    setIndices16(*first, {0, 1, 2});
    DrawBatch* second = positionBatch({0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1});
    second->addAttribute(TexCoord, Float, 2, 0);
    second->addAttribute(Normal, Float, 3, 0);
    setIndices32(*second, {0, 1, 2, 2, 1, 3});
    mesh.addBatch(first);
    mesh.addBatch(second);
    const std::string path = scratchPath(".obj");
    ASSERT_TRUE(mesh.exportObj(path.c_str()));
    const std::string text = readText(path);
    std::remove(path.c_str());
    EXPECT_NE(text.find("f 1//1 2//2 3//3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("f 4/1/4 5/2/5 6/3/6\nf 6/3/6 5/2/5 7/4/7\n"), std::string::npos) << text;

    // One batch alone gives exactly what the batch writes.
    Mesh single;
    single.addBatch(positionBatch({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    setIndices16(*single.getBatch(0), {0, 1, 2});
    ASSERT_TRUE(single.exportObj(path.c_str()));
    // Both exports use the same path, so the mesh's text has to be read before the batch writes
    // over it.
    const std::string fromMesh = readText(path);
    ASSERT_TRUE(single.getBatch(0)->exportObj(path.c_str()));
    EXPECT_EQ(readText(path), fromMesh);
    std::remove(path.c_str());

    // A batch that cannot be exported fails the whole file before it is created.
    single.getBatch(0)->setPrimitiveType(5);
    EXPECT_FALSE(single.exportObj(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    if (f)
        std::fclose(f);
}

// The import numbers vertices by first use and the export gives each vertex numbers of its own, so
// reading the file back must give the very same index list and not merely the same shape.
TEST(ExportObj, ImportReadsBackWhatWasExported)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.importObj(dataPath("grid_v_vt_vn.obj").c_str()));
    // This reference is used after the second import, so adding a batch to the mesh must not move
    // or free the first one.
    const DrawBatch& original = *mesh.getBatch(0);
    const std::string path = scratchPath(".obj");
    ASSERT_TRUE(original.exportObj(path.c_str()));
    ASSERT_TRUE(mesh.importObj(path.c_str()));
    std::remove(path.c_str());
    // The second import appends, so the batch read back is number 1.
    const DrawBatch& back = *mesh.getBatch(1);
    EXPECT_EQ(indexList(back), indexList(original));
    ASSERT_EQ(back.vertexCount, original.vertexCount);
    for (int32_t v = 0; v < back.vertexCount; ++v) {
        // Eight floats a vertex: elements 3 to 5 are the normal, which comes back with its sign
        // turned. Four decimals are off by at most 0.00005, and the tolerance of 0.00006 leaves a
        // little room for float rounding.
        const std::vector<float> a = vertex(original, uint32_t(v)), r = vertex(back, uint32_t(v));
        for (int k = 0; k < 8; ++k)  // export keeps 4 decimals; import negates normals again
            EXPECT_NEAR(r[k], k >= 3 && k < 6 ? -a[k] : a[k], 0.00006) << v << " " << k;
    }
}

}  // namespace
