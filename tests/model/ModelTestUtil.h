#pragma once

#include "model/Mesh.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A malloc'd copy, as a batch expects to own; null for nothing.
template <typename T>
inline T* ownedCopy(const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    T* p = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    std::memcpy(p, values.data(), values.size() * sizeof(T));
    return p;
}

// Float vertices of `floatsPerVertex` floats; attributes are appended by the caller.
inline void setFloatVertices(DrawBatch& b, const std::vector<float>& floats, int floatsPerVertex)
{
    b.setVertices(ownedCopy(floats), int32_t(floats.size() / floatsPerVertex), floatsPerVertex * 4);
}
inline void setIndices16(DrawBatch& b, const std::vector<uint16_t>& v)
{
    b.setIndices(ownedCopy(v), int32_t(v.size()), 2);
}
inline void setIndices32(DrawBatch& b, const std::vector<uint32_t>& v)
{
    b.setIndices(ownedCopy(v), int32_t(v.size()), 4);
}

// A batch of positions only (three floats at offset 0).
inline DrawBatch* positionBatch(const std::vector<float>& xyz, DrawBatch* b = new DrawBatch)
{
    b->attributes.append(VertexAttribute{Position, Float, 3, 0, 0});
    setFloatVertices(*b, xyz, 3);
    return b;
}

inline float vertexFloat(const DrawBatch& b, int vertex, int offset, int k = 0)
{
    return readComponent(b.vertices + size_t(vertex) * b.vertexSize + offset, k, Float);
}

inline std::vector<uint32_t> indexList(const DrawBatch& b)
{
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < b.indexCount; ++i)
        out.push_back(b.indexAt(i));
    return out;
}

inline Bytes vertexBytes(const DrawBatch& b)
{
    return b.vertices ? Bytes(b.vertices, b.vertices + size_t(b.vertexCount) * b.vertexSize) : Bytes();
}

inline bool readFile(const std::string& path, Bytes& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}
inline void writeFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
inline void writeText(const std::string& path, const std::string& text)
{
    writeFile(path, Bytes(text.begin(), text.end()));
}
inline std::string readText(const std::string& path)
{
    Bytes b;
    readFile(path, b);
    return std::string(b.begin(), b.end());
}

// A file name of its own for each test, in the working directory (tests run in parallel).
inline std::string scratchPath(const char* suffix)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("model_") + info->test_suite_name() + "_" + info->name() + suffix;
}

inline std::string dataPath(const std::string& name) { return std::string(LD_TEST_DATA) + "/model/" + name; }

inline void put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
inline uint32_t get32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}
inline void set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Counts the batches it makes and their destructions, to see that readers make batches
// through createBatch and that the mesh destroys them through their own destructor.
struct CountedBatch : DrawBatch {
    explicit CountedBatch(int* destroyed) : destroyed_(destroyed) {}
    ~CountedBatch() override { ++*destroyed_; }
    int* destroyed_;
};
struct CountingMesh : Mesh {
    explicit CountingMesh(int* destroyed) : destroyed_(destroyed) {}
    DrawBatch* createBatch() override
    {
        ++made;
        return new CountedBatch(destroyed_);
    }
    int made = 0;
    int* destroyed_;
};
