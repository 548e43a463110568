// The binary model file: a version word and a batch count, then one record per batch
// (five fields, the attribute list, the vertex bytes, the index bytes), all little-endian.
#include "model/IndexCheck.h"
#include "model/Mesh.h"
#include "text/ByteOrder.h"
#include "text/FailureReason.h"
#include "text/FileWrite.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint32_t kRecordHeaderSize = 24;  // five fields and the attribute count
const uint32_t kAttributeRecordSize = 20;

// Bytes between the file's position and its end; 0 when that cannot be told.
uint64_t bytesLeft(FILE* file)
{
    // Finds the size by seeking to the end and then back to `here`, so the next read carries on
    // where the caller was.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? uint64_t(end - here) : 0;
}

// n == 0 succeeds without touching `out`, which lets readRecord pass a null pointer for an empty
// vertex block.
bool readBytes(FILE* file, void* out, size_t n) { return n == 0 || std::fread(out, 1, n, file) == n; }

// The bytes an attribute's drawing reads must lie inside the vertex; normals are always
// drawn with three components.
bool attributeFits(const VertexAttribute& a, int32_t vertexSize)
{
    const int size = componentSize(a.componentFormat);
    if (size == 0 || a.componentCount < 0 || a.offset < 0)
        return false;
    // A Normal attribute with one Float component at offset 16 counts as 3 * 4 bytes, so it needs
    // a vertex of 28 bytes, not 20.
    const int64_t drawn = a.type == Normal && a.componentCount < 3 ? 3 : a.componentCount;
    // Summed in 64 bits, since an offset and a component count near the 32-bit limit would
    // overflow an int and could pass the test.
    return int64_t(a.offset) + drawn * size <= int64_t(vertexSize);
}

}  // namespace

// Reads `n` indexes in slices small enough to stay in the cache while they are checked,
// so the check costs no second pass over memory.
static bool checkSlice(const uint16_t* v, size_t n, uint32_t vertexCount)
{
    return indicesBelow(v, n, vertexCount);
}
// readIndices picks between the two overloads by its element type, so the index width is decided
// once, in readRecord.
static bool checkSlice(const uint32_t* v, size_t n, uint32_t vertexCount)
{
    return indicesBelow(v, n, vertexCount, widestIndexCheck());
}

template <typename T>
static bool readIndices(FILE* file, T* out, size_t n, uint32_t vertexCount)
{
    // Counted in indexes, not bytes. 150000 indexes are read as 65536, 65536 and 18928.
    const size_t kSlice = 65536;
    for (size_t done = 0; done < n;) {
        const size_t count = n - done < kSlice ? n - done : kSlice;
        if (std::fread(out + done, sizeof(T), count, file) != count)
            return failBecauseOfErrno("cannot read file");
        // The slice just read is checked before the next one is fetched, so a bad index ends the
        // reading early. The caller still owns `out` and frees it.
        if (!checkSlice(out + done, count, vertexCount))
            return failBecause("index past the last vertex");
        done += count;
    }
    return true;
}

bool DrawBatch::readFrom(FILE* file)
{
    // Measures the file on each call. A loop over many records should measure once and call
    // readRecord with the running total, as Mesh::load does.
    uint64_t left = bytesLeft(file);
    return readRecord(file, left);
}

// Works in three stages: check the header against `left`, read everything into locals, then
// replace the batch's members. No member is touched before the last failure exit. `left` is
// lowered before the data is read, so after a failure it no longer matches the file's position.
bool DrawBatch::readRecord(FILE* file, uint64_t& left)
{
    uint8_t head[kRecordHeaderSize];
    if (left < kRecordHeaderSize || !readBytes(file, head, sizeof head))
        return failBecause("truncated batch record");
    left -= kRecordHeaderSize;
    // The words are unsigned in the file. A value of 2^31 or more turns negative here and is
    // refused by the sign test below.
    const int32_t vCount = int32_t(loadLE32(head)), iCount = int32_t(loadLE32(head + 4));
    const int32_t vSize = int32_t(loadLE32(head + 8)), iSize = int32_t(loadLE32(head + 12));
    const int32_t primitive = int32_t(loadLE32(head + 16));
    const uint32_t aCount = loadLE32(head + 20);
    if (vCount < 0 || iCount < 0 || vSize < 0 || (vCount > 0 && vSize == 0))
        return failBecause("negative count or size, or vertices of size 0");
    // The index size matters only when there are indexes; with none, whatever the file holds is
    // kept and writeTo writes it back.
    if (iCount > 0 && iSize != 2 && iSize != 4)
        return failBecause("index size not 2 or 4");
    const uint64_t attributeBytes = uint64_t(aCount) * kAttributeRecordSize;
    const uint64_t vertexBytes = uint64_t(vCount) * uint64_t(vSize);
    const uint64_t indexBytes = iCount > 0 ? uint64_t(iCount) * uint64_t(iSize) : 0;
    // The sum cannot wrap in 64 bits: the attributes take less than 2^37 bytes, the vertices less
    // than 2^62 and the indexes less than 2^33. The test must come before the allocations below,
    // because it bounds them by the size of the file.
    if (attributeBytes + vertexBytes + indexBytes > left)
        return failBecause("batch data runs past the end of the file");
    left -= attributeBytes + vertexBytes + indexBytes;

    GrowArray<VertexAttribute> list;
    std::vector<uint8_t> records(static_cast<size_t>(attributeBytes));
    if (!readBytes(file, records.data(), records.size()))
        return failBecauseOfErrno("cannot read file");
    for (uint32_t i = 0; i < aCount; ++i) {
        const uint8_t* r = records.data() + size_t(i) * kAttributeRecordSize;
        const VertexAttribute a{int32_t(loadLE32(r)), int32_t(loadLE32(r + 4)), int32_t(loadLE32(r + 8)),
                                int32_t(loadLE32(r + 12)), int32_t(loadLE32(r + 16))};
        // vSize comes from the same header, so an attribute is judged against the vertex it will
        // be used with.
        if (!attributeFits(a, vSize))
            return failBecause("vertex attribute outside the vertex");
        list.append(a);
    }

    // An empty block stays a null pointer instead of malloc(0), so null below means failure only
    // when bytes were expected.
    uint8_t* newVertices = vertexBytes ? static_cast<uint8_t*>(std::malloc(size_t(vertexBytes))) : nullptr;
    void* newIndices = iCount > 0 ? std::malloc(size_t(indexBytes)) : nullptr;
    bool ok = (vertexBytes == 0 || newVertices) && (iCount == 0 || newIndices);
    if (!ok)
        failBecause("out of memory");
    else if (!(ok = readBytes(file, newVertices, size_t(vertexBytes))))
        failBecauseOfErrno("cannot read file");
    // Indexes are stored little-endian, as held in memory on every target we build for.
    if (ok && iCount > 0)
        ok = iSize == 2 ? readIndices(file, static_cast<uint16_t*>(newIndices), size_t(iCount), uint32_t(vCount))
                        : readIndices(file, static_cast<uint32_t*>(newIndices), size_t(iCount), uint32_t(vCount));
    // Either pointer may be null here, which std::free accepts. `list` and `records` clean up
    // after themselves.
    if (!ok) {
        std::free(newVertices);
        std::free(newIndices);
        return false;
    }

    // The old arrays go only now that nothing can fail any more. freeData leaves counts and sizes
    // alone, so each of them is set below to match the new arrays.
    freeData();
    vertices = newVertices;
    indices = newIndices;
    vertexCount = vCount;
    indexCount = iCount;
    vertexSize = vSize;
    indexSize = iSize;
    primitiveType = primitive;
    attributes = std::move(list);
    return true;
}

// Writes the fields in the order and at the offsets readRecord loads them; a change to one needs
// the same change in the other. After the first failed write `ok` skips the remaining ones.
bool DrawBatch::writeTo(FILE* file) const
{
    uint8_t head[kRecordHeaderSize];
    storeLE32(head, uint32_t(vertexCount));
    storeLE32(head + 4, uint32_t(indexCount));
    storeLE32(head + 8, uint32_t(vertexSize));
    storeLE32(head + 12, uint32_t(indexSize));
    storeLE32(head + 16, uint32_t(primitiveType));
    storeLE32(head + 20, attributes.count());
    bool ok = std::fwrite(head, 1, sizeof head, file) == sizeof head;
    for (const VertexAttribute& a : attributes) {
        uint8_t r[kAttributeRecordSize];
        storeLE32(r, uint32_t(a.type));
        storeLE32(r + 4, uint32_t(a.componentFormat));
        storeLE32(r + 8, uint32_t(a.componentCount));
        storeLE32(r + 12, uint32_t(a.offset));
        storeLE32(r + 16, uint32_t(a.index));
        ok = ok && std::fwrite(r, 1, sizeof r, file) == sizeof r;
    }
    // A count or size of zero or less means no bytes. When bytes are due but the array is null,
    // the write fails, since the header has already promised them.
    const size_t vertexBytes = vertexCount > 0 && vertexSize > 0 ? size_t(vertexCount) * size_t(vertexSize) : 0;
    if (vertexBytes)
        ok = ok && vertices && std::fwrite(vertices, 1, vertexBytes, file) == vertexBytes;
    const size_t indexBytes = indexCount > 0 && indexSize > 0 ? size_t(indexCount) * size_t(indexSize) : 0;
    if (indexBytes)
        ok = ok && indices && std::fwrite(indices, 1, indexBytes, file) == indexBytes;
    return ok;
}

// New batches gather in `read` and join the mesh only after the last record has loaded, which is
// what makes the load all or nothing.
bool Mesh::load(const char* path)
{
    clearFailureReason();
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return failBecauseOfErrno("cannot open file");
    uint8_t head[8];
    bool ok = std::fread(head, 1, sizeof head, file) == sizeof head;
    if (!ok)
        failBecause("file shorter than a model header");
    const uint32_t count = ok ? loadLE32(head + 4) : 0;
    // Every record takes at least its header, so a count the file cannot hold is a lie
    // found before anything is made. The size is taken once: each seek to find it again
    // would throw away the file's buffer.
    uint64_t left = ok ? bytesLeft(file) : 0;
    // Multiplied in 64 bits: a count of 0xFFFFFFFF times 24 would wrap in 32 bits and could look
    // small enough.
    if (ok && !(ok = uint64_t(count) * kRecordHeaderSize <= left))
        failBecause("batch count larger than the file holds");
    std::vector<DrawBatch*> read;
    for (uint32_t i = 0; ok && i < count; ++i) {
        DrawBatch* batch = createBatch();
        // Stored before its record is read, so that a batch whose reading fails is deleted with
        // the others.
        read.push_back(batch);
        ok = batch->readRecord(file, left);
    }
    std::fclose(file);
    if (!ok) {
        for (DrawBatch* batch : read)
            delete batch;
        return false;
    }
    // The mesh takes ownership here; until this point the loop above would have deleted them.
    for (DrawBatch* batch : read)
        batches.append(batch);
    return true;
}

bool Mesh::save(const char* path) const
{
    clearFailureReason();
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return failBecauseOfErrno("cannot create file");
    uint8_t head[8];
    storeLE32(head, 1);
    storeLE32(head + 4, batches.count());
    bool ok = std::fwrite(head, 1, sizeof head, file) == sizeof head;
    for (const DrawBatch* batch : batches)
        ok = ok && batch->writeTo(file);
    // Reached on failure too, so the file goes through closeWrittenFile whatever `ok` says.
    return closeWrittenFile(file, path, ok);
}
