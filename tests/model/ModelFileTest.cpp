/*
 * Saves small meshes to scratch files, then checks the exact bytes, what a load gives back, and
 * how damaged files and failing writes are refused. The round-trip tests build batches with
 * fullBatch or positionBatch and compare them through expectSameBatch. The rejection tests break
 * the bytes of a good file in memory and pass them to expectRejected, which loads them into a mesh
 * that already holds a batch. failureReason is state shared by these calls: a later save or load
 * replaces it, so it has to be read before the next one. The byte offsets used here rest on the
 * 232-byte file that fullBatch gives.
 */
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "model/IndexCheck.h"
#include "support/WriteFailure.h"
#include "text/FailureReason.h"

#include <functional>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// Position, normal and texture coordinate (offsets 0, 12, 24), 4 vertices, 6 16-bit indexes.
DrawBatch* fullBatch(DrawBatch* b = new DrawBatch)
{
    std::vector<float> floats;
    // The 32 values run from -3.0 to 4.75 in steps of 0.25. They all differ, so a shifted or
    // swapped float shows up in the byte comparisons.
    for (int i = 0; i < 4 * 8; ++i)
        floats.push_back(float(i) * 0.25f - 3.0f);
    setFloatVertices(*b, floats, 8);
    b->attributes.append({Position, Float, 3, 0, 0});
    b->attributes.append({Normal, Float, 3, 12, 0});
    b->attributes.append({TexCoord, Float, 2, 24, 0});
    // The largest index is 3, the last of 4 vertices, so raising it by one gives the smallest
    // index that must be refused.
    setIndices16(*b, {0, 1, 2, 0, 2, 3});
    return b;
}

void expectSameBatch(const DrawBatch& a, const DrawBatch& b)
{
    EXPECT_EQ(a.vertexCount, b.vertexCount);
    EXPECT_EQ(a.indexCount, b.indexCount);
    EXPECT_EQ(a.vertexSize, b.vertexSize);
    EXPECT_EQ(a.indexSize, b.indexSize);
    EXPECT_EQ(a.primitiveType, b.primitiveType);
    // ASSERT leaves this helper at once, since the loop below would index past the shorter list if
    // the counts differed. The calling test still runs on.
    ASSERT_EQ(a.attributes.count(), b.attributes.count());
    for (uint32_t i = 0; i < a.attributes.count(); ++i)
        EXPECT_EQ(std::memcmp(&a.attributes[i], &b.attributes[i], sizeof(VertexAttribute)), 0) << i;
    EXPECT_EQ(vertexBytes(a), vertexBytes(b));
    // Compares whether the arrays exist, not their addresses. The values are then read through
    // indexAt, so a width mismatch is caught by the indexSize check above.
    EXPECT_EQ(a.indices == nullptr, b.indices == nullptr);
    if (a.indices && b.indices) {
        EXPECT_EQ(indexList(a), indexList(b));
    }
}

TEST(ModelFile, EmptyMeshIsEightBytes)
{
    const std::string path = scratchPath(".kmdl");
    Mesh mesh;
    ASSERT_TRUE(mesh.save(path.c_str()));
    Bytes file;
    ASSERT_TRUE(readFile(path, file));
    // Two little-endian 32-bit numbers: version 1, then a batch count of 0.
    EXPECT_EQ(file, (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    Mesh back;
    EXPECT_TRUE(back.load(path.c_str()));
    EXPECT_EQ(back.getBatchCount(), 0u);
    std::remove(path.c_str());
}

TEST(ModelFile, BatchRecordLayout)
{
    const std::string path = scratchPath(".kmdl");
    Mesh mesh;
    mesh.addBatch(fullBatch());
    // Sets the type explicitly, so the expected field below does not depend on what a new batch
    // starts with.
    mesh.getBatch(0)->setPrimitiveType(Quads);
    ASSERT_TRUE(mesh.save(path.c_str()));
    Bytes file;
    ASSERT_TRUE(readFile(path, file));
    ASSERT_EQ(file.size(), 8u + 224u);  // 24 + 3 x 20 + 4 x 32 + 6 x 2
    EXPECT_EQ(get32(file, 4), 1u);
    // The record's fixed part, at offsets 8 to 28: vertex count, index count, vertex size, index
    // size, primitive type, attribute count.
    const uint32_t fields[] = {4, 6, 32, 2, Quads, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(get32(file, 8 + 4 * i), fields[i]) << i;
    // Three attributes of five 32-bit fields. The last field is at 32 + 4 * 14 = 88, so the
    // vertices start at 92.
    const uint32_t attributes[] = {Position, Float, 3, 0, 0, Normal, Float, 3, 12, 0, TexCoord, Float, 2, 24, 0};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(get32(file, 32 + 4 * i), attributes[i]) << i;
    // 4 vertices of 32 bytes fill 92 to 220; the six 16-bit indexes take the remaining 12 bytes,
    // low byte first.
    EXPECT_EQ(Bytes(file.begin() + 92, file.begin() + 220), vertexBytes(*mesh.getBatch(0)));
    EXPECT_EQ(Bytes(file.begin() + 220, file.end()), (Bytes{0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0}));
    std::remove(path.c_str());
}

TEST(ModelFile, NonIndexedRecordEndsAfterItsVertices)
{
    const std::string path = scratchPath(".kmdl");
    Mesh mesh;
    mesh.addBatch(positionBatch({1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(mesh.save(path.c_str()));
    Bytes file;
    ASSERT_TRUE(readFile(path, file));
    // Header, fixed part, one 20-byte attribute and two 12-byte vertices: 76 bytes, with nothing
    // written for the missing indexes.
    EXPECT_EQ(file.size(), 8u + 24 + 20 + 24);
    Mesh back;
    ASSERT_TRUE(back.load(path.c_str()));
    ASSERT_EQ(back.getBatchCount(), 1u);
    EXPECT_EQ(back.getBatch(0)->indices, nullptr);
    expectSameBatch(*mesh.getBatch(0), *back.getBatch(0));
    std::remove(path.c_str());
}

TEST(ModelFile, SaveThenLoadGivesEqualBatches)
{
    const std::string path = scratchPath(".kmdl");
    Mesh mesh;
    mesh.addBatch(fullBatch());
    DrawBatch* wide = positionBatch({0, 0, 0, 1, 1, 1, 2, 2, 2});
    setIndices32(*wide, {2, 1, 0});
    ASSERT_TRUE(wide->addAttribute(Color, UByte, 4, 0));
    // Adding the colour widens a vertex from 12 to 16 bytes, so this is byte 30: second vertex,
    // third colour component. A non-zero value there shows that the added bytes are saved too.
    wide->vertices[12 + 16 + 2] = 200;
    mesh.addBatch(wide);
    mesh.addBatch(new DrawBatch);  // empty: no arrays, sizes 0
    // Follows the empty batch on purpose: it loads correctly only if the reader stops exactly at
    // the end of a record without arrays.
    mesh.addBatch(positionBatch({7, 8, 9}));
    ASSERT_TRUE(mesh.save(path.c_str()));

    Mesh back;
    ASSERT_TRUE(back.load(path.c_str()));
    ASSERT_EQ(back.getBatchCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectSameBatch(*mesh.getBatch(i), *back.getBatch(i));
    }
    std::remove(path.c_str());
}

TEST(ModelFile, LoadThenSaveGivesTheSameBytesBesideTheVersion)
{
    const std::string in = scratchPath(".in.kmdl"), out = scratchPath(".out.kmdl");
    Mesh mesh;
    mesh.addBatch(fullBatch());
    mesh.addBatch(positionBatch({1, 2, 3}));
    ASSERT_TRUE(mesh.save(in.c_str()));
    Bytes original;
    ASSERT_TRUE(readFile(in, original));
    set32(original, 0, 7);     // a version we do not know is still read
    original.push_back(0xEE);  // and so are bytes after the last batch, which are not kept
    writeFile(in, original);

    Mesh loaded;
    ASSERT_TRUE(loaded.load(in.c_str()));
    ASSERT_TRUE(loaded.save(out.c_str()));
    Bytes saved;
    ASSERT_TRUE(readFile(out, saved));
    // Undoes both edits to get the expected output: the extra byte is dropped, and save writes its
    // own version 1 rather than the 7 that was loaded.
    original.pop_back();
    set32(original, 0, 1);
    EXPECT_EQ(saved, original);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(ModelFile, LoadAppendsThroughCreateBatch)
{
    const std::string path = scratchPath(".kmdl");
    Mesh source;
    source.addBatch(fullBatch());
    source.addBatch(positionBatch({1, 2, 3}));
    ASSERT_TRUE(source.save(path.c_str()));

    // Declared outside the block because the batches write to it from their destructors, and it is
    // checked after the mesh is gone.
    int destroyed = 0;
    {
        CountingMesh mesh(&destroyed);
        mesh.addBatch(positionBatch({9, 9, 9}));
        ASSERT_TRUE(mesh.load(path.c_str()));
        ASSERT_TRUE(mesh.load(path.c_str()));
        // Two loads of two batches. The batch added by hand is a plain DrawBatch, so neither
        // counter sees it: the mesh holds 5, but 4 are made and 4 destroyed.
        EXPECT_EQ(mesh.made, 4);
        ASSERT_EQ(mesh.getBatchCount(), 5u);
        EXPECT_EQ(vertexFloat(*mesh.getBatch(0), 0, 0), 9) << "batches held before stay first";
        // Batches 1 and 2 came from the first load, so 3 and 4 show that the second load appended
        // its own copies in file order.
        expectSameBatch(*mesh.getBatch(3), *source.getBatch(0));
        expectSameBatch(*mesh.getBatch(4), *source.getBatch(1));
    }
    EXPECT_EQ(destroyed, 4);
    std::remove(path.c_str());
}

TEST(ModelFile, MissingFileOrFolder)
{
    Mesh mesh;
    EXPECT_FALSE(mesh.load("no_such_model.kmdl"));
    // rfind with position 0 matches at the start of the string or not at all, so this pins the
    // prefix and leaves the rest of the message free.
    EXPECT_EQ(std::string(failureReason()).rfind("cannot open file: ", 0), 0u) << failureReason();
    EXPECT_FALSE(mesh.save("no_such_folder/x.kmdl"));
    EXPECT_EQ(std::string(failureReason()).rfind("cannot create file: ", 0), 0u) << failureReason();
    // A success leaves no reason behind.
    const std::string path = scratchPath(".kmdl");
    EXPECT_TRUE(mesh.save(path.c_str()));
    EXPECT_STREQ(failureReason(), "");
    EXPECT_TRUE(mesh.load(path.c_str()));
    EXPECT_STREQ(failureReason(), "");
    std::remove(path.c_str());
}

// A valid file of one full batch, to be broken by the cases below.
Bytes validFile()
{
    const std::string path = "model_valid_template.kmdl." +
                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Mesh mesh;
    mesh.addBatch(fullBatch());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(mesh.save(path.c_str()));
    Bytes file;
    EXPECT_TRUE(readFile(path, file));
    std::remove(path.c_str());
    return file;
}

// Loading fails and leaves the mesh with the one batch it had.
void expectRejected(const Bytes& file, const std::string& what)
{
    const std::string path = scratchPath(".kmdl");
    writeFile(path, file);
    int destroyed = 0;
    CountingMesh mesh(&destroyed);
    mesh.addBatch(positionBatch({1, 2, 3}));
    EXPECT_FALSE(mesh.load(path.c_str())) << what;
    EXPECT_STRNE(failureReason(), "") << what;
    EXPECT_EQ(mesh.getBatchCount(), 1u) << what;
    // Checked while the mesh is still alive, so the batches counted here were destroyed by the
    // failing load and not by the mesh's destructor. Both counts may be 0 when the file fails
    // before a batch is made.
    EXPECT_EQ(destroyed, mesh.made) << what << ": every batch made was destroyed";
    std::remove(path.c_str());
}

TEST(ModelFileRejects, EveryTruncation)
{
    const Bytes file = validFile();
    // Cuts to 0 up to 231 bytes. The full 232 are left out because that file is valid.
    for (size_t n = 0; n < file.size(); ++n)
        expectRejected(Bytes(file.begin(), file.begin() + long(n)), "cut to " + std::to_string(n));
}

TEST(ModelFileRejects, LyingFields)
{
    // Offsets: batch count 4; record at 8: vertexCount 8, indexCount 12, vertexSize 16,
    // indexSize 20, primitive 24, attribute count 28; attributes at 32 (normal at 52);
    // vertices at 92; indexes at 220.
    const struct {
        const char* what;
        // The exact text is compared, so a case must fail at its intended check and not merely
        // fail somewhere.
        const char* reason;
        // Several values target 32-bit arithmetic. A vertex size of 0x40000000 times 4 vertices
        // wraps to 0, and 0x40000001 components of 4 bytes wrap to 4, so sizes computed in 32 bits
        // would look acceptable. In the two-float normal case the attribute ends at 24 + 8 = 32
        // and seems to fit, but a normal is read as three floats, which would end at 36.
        std::function<void(Bytes&)> edit;
    } cases[] = {
        {"batch count beyond the file", "truncated batch record", [](Bytes& f) { set32(f, 4, 2); }},
        {"batch count huge", "batch count larger than the file holds", [](Bytes& f) { set32(f, 4, 0xFFFFFFFF); }},
        {"vertex count huge", "batch data runs past the end of the file",
         [](Bytes& f) { set32(f, 8, 0x7FFFFFFF); }},
        {"vertex count negative", "negative count or size, or vertices of size 0",
         [](Bytes& f) { set32(f, 8, 0xFFFFFFFF); }},
        {"index count beyond the file", "batch data runs past the end of the file",
         [](Bytes& f) { set32(f, 12, 7); }},
        {"index count negative", "negative count or size, or vertices of size 0",
         [](Bytes& f) { set32(f, 12, 0x80000000); }},
        {"vertex size huge", "batch data runs past the end of the file",
         [](Bytes& f) { set32(f, 16, 0x40000000); }},
        {"vertex size zero with vertices", "negative count or size, or vertices of size 0",
         [](Bytes& f) { set32(f, 16, 0); }},
        {"index size 3", "index size not 2 or 4", [](Bytes& f) { set32(f, 20, 3); }},
        {"index size 0 on an indexed batch", "index size not 2 or 4", [](Bytes& f) { set32(f, 20, 0); }},
        {"attribute count huge", "batch data runs past the end of the file",
         [](Bytes& f) { set32(f, 28, 0x0FFFFFFF); }},
        {"attribute count beyond the file", "batch data runs past the end of the file",
         [](Bytes& f) { set32(f, 28, 12); }},
        {"attribute past the vertex", "vertex attribute outside the vertex",
         [](Bytes& f) { set32(f, 32 + 12, 24); }},
        {"attribute offset negative", "vertex attribute outside the vertex",
         [](Bytes& f) { set32(f, 32 + 12, 0xFFFFFFFC); }},
        {"component count huge", "vertex attribute outside the vertex",
         [](Bytes& f) { set32(f, 32 + 8, 0x40000001); }},
        {"component count negative", "vertex attribute outside the vertex",
         [](Bytes& f) { set32(f, 32 + 8, 0xFFFFFFFF); }},
        {"unknown component format", "vertex attribute outside the vertex", [](Bytes& f) { set32(f, 32 + 4, 2); }},
        {"two-float normal drawn as three past the vertex", "vertex attribute outside the vertex",
         [](Bytes& f) { set32(f, 52 + 8, 2), set32(f, 52 + 12, 24), set32(f, 72 + 12, 12); }},
        {"index equal to the vertex count", "index past the last vertex", [](Bytes& f) { f[220 + 10] = 4; }},
        {"index far beyond", "index past the last vertex", [](Bytes& f) { f[220 + 3] = 0xFF; }},
    };
    const Bytes file = validFile();
    // The edits use fixed offsets, so a change in layout has to stop the test here before they hit
    // the wrong fields.
    ASSERT_EQ(file.size(), 232u);
    for (const auto& c : cases) {
        // A fresh copy per case keeps one edit from leaking into the next.
        Bytes broken = file;
        c.edit(broken);
        expectRejected(broken, c.what);
        EXPECT_STREQ(failureReason(), c.reason) << c.what;
    }
}

// 32-bit indexes are checked several at a time with a scalar tail: a bad one is found
// wherever it sits, and the largest good one (vertexCount - 1) passes.
TEST(ModelFileRejects, WideIndexPastTheLastVertexAnywhere)
{
    const int vertices = 40, indexes = 37;  // 4 x 8 checked together, then a tail of 5
    std::vector<float> floats(size_t(vertices) * 3, 1.0f);
    std::vector<uint32_t> list;
    // With 37 indexes and 40 vertices the remainder changes nothing: the list is 0 to 36, all
    // good.
    for (int i = 0; i < indexes; ++i)
        list.push_back(uint32_t(i % vertices));
    list[20] = vertices - 1;
    // Builds a new batch per call because the mesh that receives it destroys it.
    auto batch = [&](const std::vector<uint32_t>& l) {
        DrawBatch* b = new DrawBatch;
        setFloatVertices(*b, floats, 3);
        b->attributes.append({Position, Float, 3, 0, 0});
        setIndices32(*b, l);
        return b;
    };
    const std::string path = scratchPath(".kmdl");
    {
        Mesh good;
        good.addBatch(batch(list));
        ASSERT_TRUE(good.save(path.c_str()));
        Mesh back;
        ASSERT_TRUE(back.load(path.c_str())) << failureReason();
        expectSameBatch(*back.getBatch(0), *good.getBatch(0));
    }
    // The places are both ends of the first group of eight, the last of the second and fourth, and
    // both ends of the tail. The values start at 40, the first bad index, and then cross the sign
    // bit: 0x80000000 + 39 is negative as a signed number and equals a good index once the top bit
    // is lost, so a signed or masked comparison would let it through.
    for (int at : {0, 7, 15, 31, 32, 36})
        for (uint32_t value :
             {uint32_t(vertices), 0x7FFFFFFFu, 0x80000000u, 0x80000000u + vertices - 1, 0xFFFFFFFFu}) {
            std::vector<uint32_t> bad = list;
            bad[size_t(at)] = value;
            Mesh mesh;
            mesh.addBatch(batch(bad));
            // Saving succeeds with the bad index in place; the range is enforced on load.
            ASSERT_TRUE(mesh.save(path.c_str()));
            Bytes file;
            ASSERT_TRUE(readFile(path, file));
            expectRejected(file, "index " + std::to_string(value) + " at " + std::to_string(at));
            EXPECT_STREQ(failureReason(), "index past the last vertex");
        }
    std::remove(path.c_str());
}

// Every form of the check that this processor has gives the scalar form's answer, for a
// bad index at any place among the wide steps and the tail.
TEST(ModelFileRejects, IndexCheckFormsAgree)
{
    std::vector<IndexCheck> forms;
    // Unavailable forms are skipped, since running instructions the processor lacks would end the
    // test program.
    for (IndexCheck c : {IndexCheck::Scalar, IndexCheck::Sse2, IndexCheck::Avx2})
        if (indexCheckAvailable(c))
            forms.push_back(c);
    EXPECT_TRUE(indexCheckAvailable(widestIndexCheck()));
    for (uint32_t vertices : {0u, 1u, 40u, 65536u, 0x7FFFFFFFu})
        for (size_t n : {size_t(0), size_t(1), size_t(7), size_t(31), size_t(32), size_t(75)}) {
            std::vector<uint32_t> list(n);
            for (size_t i = 0; i < n; ++i)
                list[i] = vertices ? uint32_t(i * 7919u % vertices) : 0u;
            // Places the largest good index in the middle. Both guards matter: an empty list has
            // no element to set, and with 0 vertices the subtraction would wrap to 0xFFFFFFFF.
            if (n && vertices)
                list[n / 2] = vertices - 1;
            // Holds the unmodified list first, then 3 places times 5 values, so 16 lists when n is
            // not 0. With 75 indexes the places are 0, 25 and 74, the last one in the tail after
            // nine groups of eight.
            std::vector<std::vector<uint32_t>> lists{list};
            for (size_t at : {size_t(0), n / 3, n - 1})
                for (uint32_t value : {vertices, vertices + 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
                    // For an empty list n - 1 wraps to a huge place, so the loop must stop before
                    // using it.
                    if (n == 0)
                        break;
                    lists.push_back(list);
                    lists.back()[at] = value;
                }
            for (const auto& l : lists) {
                // The scalar answer is the reference, which also covers 0 vertices, where a
                // non-empty list has no good index, and empty lists.
                const bool expected = indicesBelow(l.data(), l.size(), vertices, IndexCheck::Scalar);
                for (IndexCheck c : forms)
                    EXPECT_EQ(indicesBelow(l.data(), l.size(), vertices, c), expected)
                        << int(c) << ": " << l.size() << " indexes below " << vertices;
            }
        }
}

TEST(ModelFileRejects, SecondBatchBrokenLeavesNoFirstBatch)
{
    Bytes file = validFile();
    set32(file, 4, 2);
    // Copied before the insert, because a vector must not be given a range of its own elements to
    // insert.
    const Bytes record(file.begin() + 8, file.end());
    file.insert(file.end(), record.begin(), record.end() - 1);  // the second one cut short
    // The first record is intact, yet expectRejected wants the count to stay at 1: a load adds all
    // of its batches or none.
    expectRejected(file, "second record short");
}

TEST(ModelFileRejects, ReadFromLeavesTheBatchAsItWas)
{
    Bytes file = validFile();
    set32(file, 8 + 8, 0);  // vertex size 0 with 4 vertices
    const std::string path = scratchPath(".kmdl");
    writeFile(path, file);
    DrawBatch b;
    // Fills the batch on the stack instead of allocating one, so its old contents can be compared
    // after the failed read.
    positionBatch({1, 2, 3}, &b);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // readFrom starts at a record, so the 8-byte file header is skipped first.
    std::fseek(f, 8, SEEK_SET);
    EXPECT_FALSE(b.readFrom(f));
    std::fclose(f);
    EXPECT_EQ(b.vertexCount, 1);
    EXPECT_EQ(b.vertexSize, 12);
    EXPECT_EQ(b.attributes.count(), 1u);
    // Offset 8 of the only vertex is its third float, so the old vertex data is still there and
    // not just the old counts.
    EXPECT_EQ(vertexFloat(b, 0, 8), 3);
    std::remove(path.c_str());
}

}  // namespace

// A save that cannot finish says so and leaves no file that would load as a good model.
TEST(ModelFileSave, ReadOnlyAndFullPlaces)
{
    Mesh mesh;
    mesh.addBatch(fullBatch());
#if defined(_WIN32)
    const char* readOnly = "Z:/proc/ld_write_test.kmdl";
#else
    const char* readOnly = "/proc/ld_write_test.kmdl";
#endif
    EXPECT_FALSE(mesh.save(readOnly));
    EXPECT_EQ(std::string(failureReason()).rfind("cannot create file", 0), 0u) << failureReason();
    EXPECT_FALSE(mesh.getBatch(0)->exportObj("Z:/proc/ld_write_test.obj"));
#if defined(__linux__)
    // Clears a link left by an interrupted run, as symlink fails when the name exists.
    std::remove("model_full.kmdl");
    // /dev/full opens normally and refuses writes with "no space left", so this reaches the write
    // errors rather than the create errors above. With buffered output, data this small may not
    // fail until it is flushed or the file is closed.
    ASSERT_EQ(symlink("/dev/full", "model_full.kmdl"), 0);
    EXPECT_FALSE(mesh.save("model_full.kmdl"));
    EXPECT_EQ(std::string(failureReason()).rfind("cannot write file: ", 0), 0u) << failureReason();
    // Also shows that the failed save left the link alone: without it, this export would create an
    // ordinary file and succeed.
    EXPECT_FALSE(mesh.getBatch(0)->exportObj("model_full.kmdl"));
    EXPECT_EQ(std::string(failureReason()).rfind("cannot write file: ", 0), 0u) << failureReason();
    // Cleaning up after a failed write must not delete the device that the link points to.
    EXPECT_TRUE(fileExistsAt("/dev/full"));
    std::remove("model_full.kmdl");

    const std::string cut = scratchPath(".kmdl"), cutObj = scratchPath(".obj");
    {
        FileSizeLimit limit(100);
        // Without a working limit both writes below would succeed and the failures would be
        // misleading, so the test stops here.
        ASSERT_TRUE(limit.active());
        // The model needs 232 bytes, so a limit of 100 breaks the write off part-way, after the
        // file has been created.
        EXPECT_FALSE(mesh.save(cut.c_str()));
        EXPECT_FALSE(mesh.getBatch(0)->exportObj(cutObj.c_str()));
    }
    // Checked once the limit object is gone: the partly written files must have been removed, not
    // left behind cut short.
    EXPECT_FALSE(fileExistsAt(cut));
    EXPECT_FALSE(fileExistsAt(cutObj));
#endif
}
