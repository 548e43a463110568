/*
 * Edits a batch's interleaved vertex array and its optional index array in place or by building
 * replacements. Each attribute gives an offset, format and component count inside a vertex of
 * vertexSize bytes, and the editing methods reach the values through readComponent and
 * writeComponent, so they work on floats and bytes alike. Adding, removing or welding replaces the
 * vertex array, after which older pointers into it are dead. The batch releases its arrays with
 * free, and Mesh deletes its batches.
 */
#include "model/Mesh.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

int componentSize(int32_t format) { return format == Float ? 4 : format == UByte ? 1 : 0; }

float readComponent(const uint8_t* data, int k, int32_t format)
{
    if (format == Float) {
        float v;
        // Copied bytewise because an attribute's offset need not be a multiple of 4.
        std::memcpy(&v, data + 4 * k, 4);
        return v;
    }
    // The factor is about 1/255, so byte 255 reads as about 1 and 0 as 0.
    if (format == UByte)
        return data[k] * 0.003921569f;
    return 0.0f;
}

void writeComponent(uint8_t* data, int k, int32_t format, float value)
{
    if (format == Float) {
        std::memcpy(data + 4 * k, &value, 4);
    } else if (format == UByte) {
        // The product is truncated and its low eight bits are kept, without clamping: 0.5 gives
        // 127, while 1.5 gives 382 and is stored as 126. The limits keep the conversion to int32_t
        // defined, since converting a float outside the integer's range is not.
        const float scaled = value * 255.0f;
        // NaN fails both comparisons.
        const int32_t whole = scaled > -2147483520.0f && scaled < 2147483520.0f ? int32_t(scaled) : 0;
        data[k] = uint8_t(uint32_t(whole) & 0xFFu);
    }
}

namespace {

int byteSize(const VertexAttribute& a) { return a.componentCount * componentSize(a.componentFormat); }

// Up to three components of an attribute; missing ones are 0.
Vector3 readVector(const uint8_t* vertex, const VertexAttribute& a)
{
    float v[3] = {0, 0, 0};
    const uint8_t* p = vertex + a.offset;
    for (int k = 0; k < a.componentCount && k < 3; ++k)
        v[k] = readComponent(p, k, a.componentFormat);
    return Vector3(v[0], v[1], v[2]);
}

// Writes at most three components; a fourth keeps its old value.
void writeVector(uint8_t* vertex, const VertexAttribute& a, const Vector3& v)
{
    uint8_t* p = vertex + a.offset;
    for (int k = 0; k < a.componentCount && k < 3; ++k)
        writeComponent(p, k, a.componentFormat, v[k]);
}

}  // namespace

DrawBatch::DrawBatch()
    : vertices(nullptr), indices(nullptr), vertexCount(0), indexCount(0), vertexSize(0), indexSize(0),
      primitiveType(Triangles)
{}

DrawBatch::~DrawBatch() { freeData(); }

// Takes over the array, which must come from malloc or calloc because freeData releases it with
// free. The previous array is not released here, which is why weldVertices calls freeData first.
void DrawBatch::setVertices(void* data, int32_t count, int32_t size)
{
    vertices = static_cast<uint8_t*>(data);
    vertexCount = count;
    vertexSize = size;
}

void DrawBatch::setIndices(void* data, int32_t count, int32_t size)
{
    indices = data;
    indexCount = count;
    indexSize = size;
}

// Counts and sizes keep their values; weldVertices sets them right afterwards.
void DrawBatch::freeData()
{
    std::free(vertices);
    std::free(indices);
    vertices = nullptr;
    indices = nullptr;
}

bool DrawBatch::findAttribute(int32_t type, int32_t index, uint32_t* outPosition) const
{
    for (uint32_t i = 0; i < attributes.count(); ++i) {
        if (attributes[i].type == type && attributes[i].index == index) {
            if (outPosition)
                *outPosition = i;
            return true;
        }
    }
    return false;
}

const VertexAttribute* DrawBatch::attribute(int32_t type, int32_t index) const
{
    // Read only when findAttribute succeeds and has set it. The returned pointer leads into the
    // attribute list, so it must not be kept across adding or removing an attribute.
    uint32_t i;
    return findAttribute(type, index, &i) ? &attributes[i] : nullptr;
}

bool DrawBatch::addAttribute(int32_t type, int32_t componentFormat, int32_t componentCount, int32_t index)
{
    if (findAttribute(type, index) || componentSize(componentFormat) == 0 || componentCount < 0)
        return false;
    // The new attribute goes at the end of the vertex, so its offset is the old vertexSize and the
    // existing offsets stay right. Adding two floats to a 12-byte vertex puts them at offset 12
    // and makes the size 20.
    attributes.append(VertexAttribute{type, componentFormat, componentCount, vertexSize, index});
    const int32_t added = componentCount * componentSize(componentFormat);
    const int32_t newSize = vertexSize + added;
    const size_t bytes = size_t(vertexCount) * size_t(newSize);
    // calloc makes the new attribute's bytes zero in each vertex.
    uint8_t* data = bytes ? static_cast<uint8_t*>(std::calloc(bytes, 1)) : nullptr;
    for (int32_t v = 0; data && v < vertexCount && vertices; ++v)
        std::memcpy(data + size_t(v) * newSize, vertices + size_t(v) * vertexSize, size_t(vertexSize));
    std::free(vertices);
    vertices = data;
    vertexSize = newSize;
    return true;
}

bool DrawBatch::removeAttribute(int32_t type, int32_t index)
{
    uint32_t position;
    if (!findAttribute(type, index, &position))
        return false;
    // Taken before the removal, which puts the last attribute into this slot.
    const int32_t o = attributes[position].offset;
    const int32_t s = byteSize(attributes[position]);
    // Cutting bytes that another attribute also uses would leave it pointing past them.
    for (uint32_t i = 0; i < attributes.count(); ++i)
        if (i != position && s > 0 && byteSize(attributes[i]) > 0 && attributes[i].offset < o + s &&
            o < attributes[i].offset + byteSize(attributes[i]))
            return false;
    attributes.removeSwapLast(position);
    // Attributes behind the cut move forward by its size. Cutting 12 bytes at offset 12 from a
    // 32-byte vertex moves an attribute from offset 24 to 12 and leaves 20 bytes.
    for (VertexAttribute& a : attributes) {
        if (a.offset >= o + s)
            a.offset -= s;
        else if (a.offset > o)
            a.offset = o;  // an empty attribute inside the cut bytes
    }
    const int32_t newSize = vertexSize - s;
    const size_t bytes = size_t(vertexCount) * size_t(newSize);
    uint8_t* data = bytes ? static_cast<uint8_t*>(std::malloc(bytes)) : nullptr;
    for (int32_t v = 0; data && v < vertexCount && vertices; ++v) {
        const uint8_t* from = vertices + size_t(v) * vertexSize;
        uint8_t* to = data + size_t(v) * newSize;
        // The bytes before the cut and those after it are copied separately, closing the gap.
        std::memcpy(to, from, size_t(o));
        std::memcpy(to + o, from + o + s, size_t(vertexSize - o - s));
    }
    std::free(vertices);
    vertices = data;
    vertexSize = newSize;
    return true;
}

// Compares attribute values rather than raw bytes, so bytes that no attribute covers do not count.
// Neighbouring byte values differ by about 0.0039, more than the tolerance, so byte components
// must match exactly. A NaN difference fails the test below and counts as equal.
bool DrawBatch::verticesEqual(const uint8_t* a, const uint8_t* b) const
{
    for (const VertexAttribute& attr : attributes)
        for (int k = 0; k < attr.componentCount; ++k) {
            const float d = readComponent(a + attr.offset, k, attr.componentFormat) -
                            readComponent(b + attr.offset, k, attr.componentFormat);
            if (std::fabs(d) > 0.0005f)
                return false;
        }
    return true;
}

// Gives each vertex the unit sum of the face normals of its triangles. Existing normals are never
// overwritten, because addAttribute refuses a second Normal with index 0.
bool DrawBatch::computeNormals()
{
    if (!indices)
        return false;
    if (!addAttribute(Normal, Float, 3, 0))
        return false;
    // Looked up after addAttribute, which may move the attribute list and replaces the vertex
    // array.
    const VertexAttribute* position = attribute(Position, 0);
    const VertexAttribute* normalAttr = attribute(Normal, 0);
    if (primitiveType != Triangles || !position || !normalAttr)
        return false;
    const VertexAttribute p = *position, n = *normalAttr;
    std::vector<Vector3> sums(static_cast<size_t>(vertexCount));
    for (int32_t t = 0; t + 2 < indexCount; t += 3) {
        const uint32_t i0 = indexAt(t), i1 = indexAt(t + 1), i2 = indexAt(t + 2);
        if (i0 >= uint32_t(vertexCount) || i1 >= uint32_t(vertexCount) || i2 >= uint32_t(vertexCount))
            continue;
        const Vector3 p0 = readVector(vertices + size_t(i0) * vertexSize, p);
        const Vector3 p1 = readVector(vertices + size_t(i1) * vertexSize, p);
        const Vector3 p2 = readVector(vertices + size_t(i2) * vertexSize, p);
        // Left at its full length, which is twice the triangle's area, so larger faces weigh more
        // in the sum. Swapping two corners turns it round.
        const Vector3 face = cross(p1 - p0, p2 - p0);
        sums[i0] += face;
        sums[i1] += face;
        sums[i2] += face;
    }
    for (int32_t v = 0; v < vertexCount; ++v) {
        Vector3 sum = sums[size_t(v)];
        const float squared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
        // A vertex used by no triangle, or whose faces cancel out, keeps a zero normal instead of
        // dividing by zero.
        if (squared > 0.0f)
            sum *= float(1.0 / std::sqrt(double(squared)));
        writeVector(vertices + size_t(v) * vertexSize, n, sum);
    }
    return true;
}

// Reverses the corner order of each primitive: 0, 1, 2 becomes 2, 1, 0 and 0, 1, 2, 3 becomes 3,
// 2, 1, 0. Indexed batches have their indexes swapped, others their whole vertices. Trailing
// elements that do not fill a primitive stay put, and normals are not touched; negateNormals
// handles those.
bool DrawBatch::flipWinding()
{
    const int n = primitiveType == Triangles ? 3 : primitiveType == Quads ? 4 : 0;
    if (n == 0)
        return false;
    if (indices) {
        const int32_t w = indexSize;
        uint8_t* base = static_cast<uint8_t*>(indices);
        auto swap = [&](int32_t a, int32_t b) {
            uint8_t t[4];
            std::memcpy(t, base + size_t(a) * w, size_t(w));
            std::memcpy(base + size_t(a) * w, base + size_t(b) * w, size_t(w));
            std::memcpy(base + size_t(b) * w, t, size_t(w));
        };
        // Must precede the first swap, whose temporary holds only four bytes.
        if (w != 2 && w != 4)
            return false;
        for (int32_t p = 0; p + n <= indexCount; p += n) {
            swap(p, p + n - 1);
            if (n == 4)
                swap(p + 1, p + 2);
        }
    } else if (vertices) {
        std::vector<uint8_t> t(static_cast<size_t>(vertexSize));
        auto swap = [&](int32_t a, int32_t b) {
            uint8_t* va = vertices + size_t(a) * vertexSize;
            uint8_t* vb = vertices + size_t(b) * vertexSize;
            std::memcpy(t.data(), va, t.size());
            std::memcpy(va, vb, t.size());
            std::memcpy(vb, t.data(), t.size());
        };
        for (int32_t p = 0; p + n <= vertexCount; p += n) {
            swap(p, p + n - 1);
            if (n == 4)
                swap(p + 1, p + 2);
        }
    }
    return true;
}

bool DrawBatch::negateNormals()
{
    const VertexAttribute* found = attribute(Normal, 0);
    if (!found)
        return false;
    const VertexAttribute n = *found;
    for (int32_t v = 0; v < vertexCount; ++v) {
        uint8_t* vertex = vertices + size_t(v) * vertexSize;
        writeVector(vertex, n, -readVector(vertex, n));
    }
    return true;
}

bool DrawBatch::transformAttribute(const Matrix4& matrix, int32_t type, int32_t index)
{
    const VertexAttribute* found = attribute(type, index);
    if (!found)
        return false;
    const VertexAttribute a = *found;
    const float* m = matrix.m;
    for (int32_t v = 0; v < vertexCount; ++v) {
        uint8_t* vertex = vertices + size_t(v) * vertexSize;
        const Vector3 p = readVector(vertex, a);
        // Uses the upper 3x3 part of a column-major matrix, so the translation in m[12] to m[14]
        // has no effect and nothing is renormalized. Components beyond the third stay as they are.
        writeVector(vertex, a,
                    Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
                            m[2] * p.x + m[6] * p.y + m[10] * p.z));
    }
    return true;
}

// Merges each vertex into a nearly equal one among the `window` vertices before it, then rebuilds
// both arrays. The batch is left untouched if an index is out of range or the result would not be
// smaller. An unindexed batch is treated as indexed 0, 1, 2 and so on, and comes out with a real
// index array.
void DrawBatch::weldVertices(int window)
{
    if (vertexCount <= 0 || !vertices)
        return;
    std::vector<uint32_t> list;
    if (indices) {
        if (indexSize != 2 && indexSize != 4)
            return;
        list.resize(size_t(indexCount));
        for (int32_t i = 0; i < indexCount; ++i) {
            list[size_t(i)] = indexAt(i);
            if (list[size_t(i)] >= uint32_t(vertexCount))
                return;
        }
    } else {
        list.resize(size_t(vertexCount));
        for (int32_t i = 0; i < vertexCount; ++i)
            list[size_t(i)] = uint32_t(i);
    }

    const uint32_t count = uint32_t(vertexCount);
    std::vector<uint32_t> target(count);  // the vertex each one is merged into, or itself
    for (uint32_t i = 0; i < count; ++i) {
        target[i] = i;
        // Limited to i, so that the search does not run below vertex 0; a window of 0 or less
        // merges nothing.
        const uint32_t reach = window > 0 ? (uint32_t(window) < i ? uint32_t(window) : i) : 0;
        for (uint32_t back = 1; back <= reach; ++back) {
            const uint32_t j = i - back;
            // Only kept vertices are candidates. Merges therefore never chain, and each vertex is
            // within the tolerance of the one that replaces it.
            if (target[j] != j)
                continue;
            if (verticesEqual(vertices + size_t(i) * vertexSize, vertices + size_t(j) * vertexSize)) {
                target[i] = j;
                break;
            }
        }
    }
    std::vector<uint32_t> renumber(count);
    uint32_t kept = 0;
    // A target lies before the vertex merged into it, so its new number is already known. Targets
    // 0, 1, 0, 3 give the numbers 0, 1, 0, 2 with three vertices kept.
    for (uint32_t i = 0; i < count; ++i)
        renumber[i] = target[i] == i ? kept++ : renumber[target[i]];

    // New numbers run to kept - 1, which fits 16 bits below this limit.
    const int32_t width = kept < 65536 ? 2 : 4;
    const uint64_t before =
        uint64_t(count) * uint64_t(vertexSize) + (indices ? uint64_t(indexCount) * indexSize : 0);
    const uint64_t after = uint64_t(kept) * uint64_t(vertexSize) + uint64_t(list.size()) * uint64_t(width);
    // Six unindexed 32-byte vertices take 192 bytes; with four kept, 128 bytes plus six 2-byte
    // indexes make 140, so the weld goes ahead. With all six kept it would be 204 and is dropped.
    if (after >= before)
        return;

    uint8_t* newVertices = static_cast<uint8_t*>(std::malloc(size_t(kept) * size_t(vertexSize) + 1));
    for (uint32_t i = 0; i < count; ++i)
        if (target[i] == i)
            std::memcpy(newVertices + size_t(renumber[i]) * vertexSize, vertices + size_t(i) * vertexSize,
                        size_t(vertexSize));
    void* newIndices = std::malloc(list.size() * size_t(width) + 1);
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t v = renumber[list[i]];
        if (width == 2)
            static_cast<uint16_t*>(newIndices)[i] = uint16_t(v);
        else
            static_cast<uint32_t*>(newIndices)[i] = v;
    }
    // Only now, since the copies above still read the old arrays.
    freeData();
    setVertices(newVertices, int32_t(kept), vertexSize);
    setIndices(newIndices, int32_t(list.size()), width);
}

// GLMesh overrides this to supply batches that can draw. The new batch is not put into batches
// here.
DrawBatch* Mesh::createBatch() { return new DrawBatch; }

Mesh::~Mesh()
{
    // Deleting through the base pointer reaches the derived destructor, so a GLDrawBatch also
    // gives up its buffer objects here.
    for (DrawBatch* batch : batches)
        delete batch;
}
