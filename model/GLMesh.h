#pragma once
// The OpenGL kinds of batch and mesh: a batch draws itself from client vertex arrays, and
// can keep its arrays in buffer objects (ARB vertex buffer objects, else ATI object
// buffers). Which of those the driver has comes from the extension flags at every call.
#include "glext/Extensions.h"
#include "model/Mesh.h"

GLenum glComponentType(int32_t format);
GLenum glPrimitiveMode(int32_t type);
// The fixed-function client array of an AttributeType, 0 for an unknown type.
GLenum glClientArray(int32_t type);

class GLDrawBatch : public DrawBatch {
public:
    GLDrawBatch() = default;
    // Deletes the buffer objects; the context that made them must be current.
    ~GLDrawBatch() override;

    // Sets the arrays up, draws, and takes every enabled array and bound buffer down
    // again. The client texture unit is left at the last texture-coordinate unit.
    void draw();
    // Copies the arrays into buffer objects (the memory copies stay). Buffers of an
    // earlier upload are deleted first, so uploading again after an edit leaks nothing.
    // Always true.
    bool uploadToBuffers();

    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;

private:
    void deleteBuffers();
};

class GLMesh : public Mesh {
public:
    DrawBatch* createBatch() override { return new GLDrawBatch(); }
    void drawAll();
};
