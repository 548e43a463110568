#pragma once

#include "math/Matrix4.h"
#include "text/GrowArray.h"

#include <cstdint>
#include <cstdio>

// The numbers are stored in model files and index the drawing code's tables, so they
// never change.
enum AttributeType : int32_t { Position = 0, Normal = 1, TexCoord = 2, Color = 3 };
enum ComponentFormat : int32_t { Float = 0, UByte = 1 };
enum PrimitiveType : int32_t { Triangles = 0, Quads = 1 };

// One attribute of an interleaved vertex: five 32-bit fields, the record the model file
// holds. An attribute is identified by (type, index); index is the texture unit for
// TexCoord and 0 for the others.
struct VertexAttribute {
    int32_t type;
    int32_t componentFormat;
    int32_t componentCount;
    int32_t offset;  // bytes from the start of the vertex
    int32_t index;
};
static_assert(sizeof(VertexAttribute) == 20, "VertexAttribute is a file record");

// 4 for Float, 1 for UByte, 0 for anything else.
int componentSize(int32_t format);
// Component k at `data` (the vertex plus the attribute's offset): a float as is, a byte
// scaled to 0..1. Another format reads 0.
float readComponent(const uint8_t* data, int k, int32_t format);
// Stores a float as is, or as the low byte of truncate(value * 255) (so out-of-range
// values wrap, as they always have). Values beyond the 32-bit range store 0 rather than
// overflowing the conversion. Another format stores nothing.
void writeComponent(uint8_t* data, int k, int32_t format, float value);

// One block of interleaved vertices with an optional index array and a primitive type.
// The arrays are owned and come from std::malloc: setVertices and setIndices take
// ownership of what they are given and free nothing. A new batch has no arrays, zero
// counts and sizes, no attributes and the primitive type Triangles (every reader and the
// importer set it anyway).
//
// Operations that read a position or normal as a vector take at most three components
// and count missing ones as 0, so an attribute of fewer components is never read or
// written past its end.
class DrawBatch {
public:
    DrawBatch();
    virtual ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    void setVertices(void* data, int32_t count, int32_t size);
    void setIndices(void* data, int32_t count, int32_t indexSize);
    void setPrimitiveType(int32_t type) { primitiveType = type; }
    // Frees both arrays and sets them null; counts and sizes stay.
    void freeData();

    // The first attribute with this type and index; its position goes to outPosition when
    // that is not null.
    bool findAttribute(int32_t type, int32_t index, uint32_t* outPosition = nullptr) const;
    const VertexAttribute* attribute(int32_t type, int32_t index) const;
    // Appends the attribute at the end of every vertex, zero-filled. False when the pair
    // (type, index) is taken or the format has no size.
    bool addAttribute(int32_t type, int32_t componentFormat, int32_t componentCount, int32_t index);
    // Cuts the attribute's bytes out of every vertex; the last record takes its place in
    // the list. False, changing nothing, when another attribute shares some of those bytes
    // (a model file may lay attributes over each other).
    bool removeAttribute(int32_t type, int32_t index);
    // Every component of every attribute within 0.0005.
    bool verticesEqual(const uint8_t* a, const uint8_t* b) const;

    // Adds a Normal attribute of three floats holding area-weighted smooth normals. False
    // without indexes or when a normal attribute exists; false also, with the zero normals
    // already added, when the batch is not Triangles or has no position. A vertex that no
    // triangle uses (or whose triangles have no area) keeps the normal (0, 0, 0) rather
    // than dividing by zero. Triangles with an index beyond the vertices are skipped.
    bool computeNormals();
    // Reverses every triangle or quad, in the index array or, without one, in the vertices.
    // False for another primitive type, and for an index array whose width is neither 2
    // nor 4 bytes (it could not be swapped in place).
    bool flipWinding();
    // Negates the components of the Normal attribute of index 0.
    bool negateNormals();
    // v' = the upper-left 3x3 of the matrix times v, no translation.
    bool transformAttribute(const Matrix4& matrix, int32_t type, int32_t index);
    // Merges each vertex into the nearest of the `window` vertices before it that equals
    // it, then renumbers; the batch changes only when the result is smaller. Indexes
    // become 16-bit when fewer than 65536 vertices remain. A batch with an index beyond
    // its vertices is left alone.
    void weldVertices(int window);

    // One batch record of the model file at the file's position. Every count and size is
    // checked against the bytes the file still holds before anything is allocated; a
    // record that does not fit, an attribute whose bytes leave the vertex (a normal is
    // drawn with three components, so three must fit), a vertex count without vertex
    // bytes, an index size other than 2 or 4 on an indexed batch, or an index not below
    // vertexCount makes it return false and leave the batch as it was.
    bool readFrom(FILE* file);
    bool writeTo(FILE* file) const;
    // readFrom when the caller knows the bytes left in the file; takes the record's bytes
    // off `left`.
    bool readRecord(FILE* file, uint64_t& left);

    // OBJ text of the vertices and the faces: Triangles and Quads only, and a Position
    // attribute of index 0 is required.
    bool exportObj(const char* path) const;

    uint8_t* vertices;
    void* indices;
    int32_t vertexCount;
    int32_t indexCount;
    int32_t vertexSize;
    int32_t indexSize;
    GrowArray<VertexAttribute> attributes;
    int32_t primitiveType;

    // Index i of the index array, at its width.
    uint32_t indexAt(int32_t i) const
    {
        return indexSize == 2 ? static_cast<const uint16_t*>(indices)[i]
                              : static_cast<const uint32_t*>(indices)[i];
    }
};

// A list of owned batches. createBatch is the one way the readers and the importer make
// a batch, so a derived mesh is filled with its own kind.
class Mesh {
public:
    Mesh() = default;
    virtual DrawBatch* createBatch();
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    DrawBatch* getBatch(uint32_t i) const { return batches[i]; }
    uint32_t getBatchCount() const { return batches.count(); }
    // Takes ownership.
    void addBatch(DrawBatch* batch) { batches.append(batch); }

    // Appends the file's batches after those already held. All or nothing: a file that
    // cannot be opened, is cut short or whose counts lie returns false and leaves the
    // mesh as it was. The version word is not examined.
    bool load(const char* path);
    // Version 1, the batch count, then every batch.
    bool save(const char* path) const;

    // Appends one Triangles batch read from OBJ text; see ObjImport.h.
    bool importObj(const char* path);
    // Every batch as DrawBatch::exportObj writes it, one after the other in one file, the
    // face numbers counting on through the file. False, creating nothing, when a batch
    // cannot be exported.
    bool exportObj(const char* path) const;

    GrowArray<DrawBatch*> batches;
};
