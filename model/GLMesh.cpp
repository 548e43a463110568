/*
 * Feeds a batch's interleaved vertices to OpenGL's fixed-function arrays, either from memory or
 * from buffer objects. uploadToBuffers fills vertexBuffer and indexBuffer, and a nonzero name
 * there is what makes draw read from a buffer instead of the client pointers; deleteBuffers sets
 * both back to 0. Upload, draw and delete all test the ARB extension before the ATI one, so a
 * buffer name goes back to the interface that made it.
 */
#include "model/GLMesh.h"

#include "glext/GLCalls.h"

#include <cstdint>

GLenum glComponentType(int32_t format)
{
    switch (format) {
    case Float:
        return GL_FLOAT;
    case UByte:
        return GL_UNSIGNED_BYTE;
    default:
        return 0;
    }
}

GLenum glPrimitiveMode(int32_t type)
{
    switch (type) {
    case Triangles:
        return GL_TRIANGLES;
    case Quads:
        return GL_QUADS;
    default:
        return 0;
    }
}

GLenum glClientArray(int32_t type)
{
    switch (type) {
    case Position:
        return GL_VERTEX_ARRAY;
    case Normal:
        return GL_NORMAL_ARRAY;
    case TexCoord:
        return GL_TEXTURE_COORD_ARRAY;
    case Color:
        return GL_COLOR_ARRAY;
    default:
        return 0;
    }
}

GLDrawBatch::~GLDrawBatch() { deleteBuffers(); }

void GLDrawBatch::deleteBuffers()
{
    if (GL_ARB_vertex_buffer_object) {
        if (vertexBuffer)
            glDeleteBuffersARB(1, &vertexBuffer);
        if (indexBuffer)
            glDeleteBuffersARB(1, &indexBuffer);
    } else if (GL_ATI_vertex_array_object && vertexBuffer) {
        glDeleteObjectBufferATI(vertexBuffer);
    }
    // With the names at 0, a second call deletes nothing and draw goes back to the arrays in
    // memory.
    vertexBuffer = 0;
    indexBuffer = 0;
}

namespace {

// Makes `unit` the client unit that texture-coordinate arrays go to (sent only when it is
// not the unit already selected). Without multitexture
// the entry point may be missing and only unit 0 exists: false for any other unit.
bool selectClientUnit(int32_t unit)
{
    if (glClientActiveTextureARB) {
        clientActiveTexture(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
        return true;
    }
    return unit == 0;
}

}  // namespace

void GLDrawBatch::draw()
{
    GLCallCounts& calls = glFrameCalls;
    const bool arbBuffers = GL_ARB_vertex_buffer_object;
    // An ATI object buffer counts only when the ARB extension is absent, the same preference
    // uploadToBuffers has when it makes the buffer.
    const bool atiBuffers = !arbBuffers && GL_ATI_vertex_array_object && vertexBuffer != 0;
    if (arbBuffers && vertexBuffer) {
        // The pointer calls below record whichever buffer is bound at that moment, so the bind has
        // to come first.
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
        ++calls.binds;
    }

    for (uint32_t i = 0; i < attributes.count(); ++i) {
        const VertexAttribute& a = attributes[i];
        const GLenum array = glClientArray(a.type);
        if (array == 0)
            continue;  // no fixed-function array to feed
        if (a.type == TexCoord && !selectClientUnit(a.index))
            continue;  // a unit this driver does not have
        const GLenum type = glComponentType(a.componentFormat);
        if (atiBuffers) {
            glArrayObjectATI(array, a.componentCount, type, vertexSize, vertexBuffer,
                             static_cast<GLuint>(a.offset));
        } else {
            // With a buffer bound, the pointer argument is a byte offset into it: an attribute at
            // offset 12 passes 12, where the memory path passes vertices + 12.
            const void* pointer = vertexBuffer ? reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset))
                                               : static_cast<const void*>(vertices + a.offset);
            switch (a.type) {
            case Position:
                glVertexPointer(a.componentCount, type, vertexSize, pointer);
                break;
            case Normal:
                glNormalPointer(type, vertexSize, pointer);
                break;
            case TexCoord:
                glTexCoordPointer(a.componentCount, type, vertexSize, pointer);
                break;
            case Color:
                glColorPointer(a.componentCount, type, vertexSize, pointer);
                break;
            }
        }
        glEnableClientState(array);
        // One call for the pointer and one for the enable.
        calls.state += 2;
    }

    const GLenum mode = glPrimitiveMode(primitiveType);
    if (indexCount != 0) {
        const void* pointer = indices;
        // Only the ARB path makes an index buffer; with ATI object buffers the indexes still come
        // from memory. The null pointer means byte 0 of the bound buffer.
        if (indexBuffer) {
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
            pointer = nullptr;
        }
        glDrawElements(mode, indexCount, indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, pointer);
        if (indexBuffer) {
            // If the buffer stayed bound, a later batch's index pointer into memory would be taken
            // for an offset.
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
            calls.binds += 2;
        }
    } else {
        glDrawArrays(mode, 0, vertexCount);
    }
    ++calls.draws;

    // Repeats the tests of the first loop, so the arrays disabled are those enabled there. The
    // unit is selected again because the texture-coordinate enable belongs to the current client
    // unit.
    for (uint32_t i = 0; i < attributes.count(); ++i) {
        const VertexAttribute& a = attributes[i];
        const GLenum array = glClientArray(a.type);
        if (array == 0)
            continue;
        if (a.type == TexCoord && !selectClientUnit(a.index))
            continue;
        glDisableClientState(array);
        ++calls.state;
    }

    if (arbBuffers && vertexBuffer) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        ++calls.binds;
    }
}

bool GLDrawBatch::uploadToBuffers()
{
    // The cast comes before the product, so the multiplication is done at pointer width rather
    // than in 32 bits.
    const GLsizeiptrARB vertexBytes = static_cast<GLsizeiptrARB>(vertexCount) * vertexSize;
    deleteBuffers();
    if (GL_ARB_vertex_buffer_object) {
        glGenBuffersARB(1, &vertexBuffer);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, vertexBytes, vertices, GL_STATIC_DRAW_ARB);
        if (indexCount != 0) {
            glGenBuffersARB(1, &indexBuffer);
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
            glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(indexCount) * indexSize,
                            indices, GL_STATIC_DRAW_ARB);
        }
    } else if (GL_ATI_vertex_array_object) {
        vertexBuffer = glNewObjectBufferATI(static_cast<GLsizei>(vertexBytes), vertices, GL_STATIC_ATI);
    }
    return true;
}

void GLMesh::drawAll()
{
    // The cast holds because GLMesh::createBatch makes GLDrawBatch objects; a plain DrawBatch must
    // not be put in a GLMesh.
    for (uint32_t i = 0; i < batches.count(); ++i)
        static_cast<GLDrawBatch*>(batches[i])->draw();
}
