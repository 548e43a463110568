// Batches drawn for real into the main window's back buffer: client arrays and buffer
// objects, 16- and 32-bit indexes, and the client state a draw leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/GLMesh.h"
#include "support/GLTestApp.h"
#include "support/SettingsKeyGuard.h"

namespace {

// Interleaved layout that fillSquare describes to the batch by hand: position at byte 0, colour at
// 8, unit 0's coordinates at 12 and unit 1's at 20. A change here needs the offsets there changed
// too.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u0, v0, u1, v1;
};
static_assert(sizeof(Vertex) == 28, "packed as the batch's vertex size");

// A square from (x0, y0) to (x1, y1) in window pixels of one colour, with texture
// coordinates for units 0 and 1 when asked: as a quad (4 vertices) or two triangles
// (6 vertices), indexed at the given width (0: no indexes).
void fillSquare(GLDrawBatch& batch, float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b,
                int32_t primitive, int indexSize, bool texCoords)
{
    const Vertex corners[4] = {{x0, y0, r, g, b, 255, 0, 0, 0, 0},
                               {x1, y0, r, g, b, 255, 1, 0, 1, 0},
                               {x1, y1, r, g, b, 255, 1, 1, 1, 1},
                               {x0, y1, r, g, b, 255, 0, 1, 0, 1}};
    // The corners run counter-clockwise from (x0, y0). The triangles split the square along the
    // diagonal from corner 0 to corner 2.
    const int quadOrder[] = {0, 1, 2, 3};
    const int triangleOrder[] = {0, 1, 2, 0, 2, 3};
    const int* order = primitive == Quads ? quadOrder : triangleOrder;
    const int corners_used = primitive == Quads ? 4 : 6;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indexes;
    // Without indexes the corners are written out in drawing order, giving 4 or 6 vertices. With
    // them the 4 corners are stored once and the order becomes the 4 or 6 indexes.
    if (indexSize == 0) {
        for (int i = 0; i < corners_used; ++i)
            vertices.push_back(corners[order[i]]);
    } else {
        vertices.assign(corners, corners + 4);
        indexes.assign(order, order + corners_used);
    }
    // The vectors die on return while the batch draws later, so it gets malloc blocks of its own.
    // Nothing here frees them afterwards: they are handed over by setVertices and setIndices.
    auto* v = static_cast<uint8_t*>(std::malloc(vertices.size() * sizeof(Vertex)));
    std::memcpy(v, vertices.data(), vertices.size() * sizeof(Vertex));
    batch.setVertices(v, static_cast<int32_t>(vertices.size()), sizeof(Vertex));
    if (indexSize != 0) {
        void* ix = std::malloc(indexes.size() * static_cast<size_t>(indexSize));
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (indexSize == 2)
                static_cast<uint16_t*>(ix)[i] = static_cast<uint16_t>(indexes[i]);
            else
                static_cast<uint32_t*>(ix)[i] = indexes[i];
        }
        batch.setIndices(ix, static_cast<int32_t>(indexes.size()), indexSize);
    }
    batch.setPrimitiveType(primitive);
    // The fields are type, component format, component count, byte offset and index, which for
    // texture coordinates is the unit. Positions have two components, so GL takes z as 0.
    batch.attributes.append(VertexAttribute{Position, Float, 2, 0, 0});
    batch.attributes.append(VertexAttribute{Color, UByte, 4, 8, 0});
    if (texCoords) {
        batch.attributes.append(VertexAttribute{TexCoord, Float, 2, 12, 0});
        batch.attributes.append(VertexAttribute{TexCoord, Float, 2, 20, 1});
    }
}

// Returns 0xRRGGBB without alpha, with y counted from the bottom as OpenGL does. The buffer starts
// zeroed, so a failed read looks black and fails the checks for a coloured pixel.
uint32_t pixelAt(int x, int y)
{
    uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The buffer bindings start at -1, which the tests reject, so a query that writes nothing shows up
// as a failure instead of passing for an unbound buffer.
struct ClientState {
    bool anyArrayEnabled = true;
    int arrayBuffer = -1;
    int elementBuffer = -1;
    int clientUnit = -1;
};

ClientState clientState()
{
    ClientState s;
    s.anyArrayEnabled =
        glIsEnabled(GL_VERTEX_ARRAY) || glIsEnabled(GL_NORMAL_ARRAY) || glIsEnabled(GL_COLOR_ARRAY);
    // Each texture unit has its own switch for the coordinate array, reached by selecting that
    // client unit. The loop leaves unit 1 selected, so a caller interested in the unit a draw left
    // must ask before calling here.
    for (GLenum unit = 0; unit < 2; ++unit) {
        glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
        s.anyArrayEnabled = s.anyArrayEnabled || glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    }
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &s.arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB, &s.elementBuffer);
    return s;
}

class GLMeshDraw : public ::testing::Test {
protected:
    // A fixture member lives from before the test body until after it, so the guard outlasts the
    // GLTestApp created inside each body.
    SettingsKeyGuard guard;
};

TEST(GLMeshMapping, TablesMapTheStoredNumbersAndNothingElse)
{
    // Numbers outside a table map to 0. For primitives 0 is also the value of GL_POINTS, so GL
    // itself would not reject it.
    EXPECT_EQ(glComponentType(Float), GLenum(GL_FLOAT));
    EXPECT_EQ(glComponentType(UByte), GLenum(GL_UNSIGNED_BYTE));
    EXPECT_EQ(glComponentType(2), 0u);
    EXPECT_EQ(glPrimitiveMode(Triangles), GLenum(GL_TRIANGLES));
    EXPECT_EQ(glPrimitiveMode(Quads), GLenum(GL_QUADS));
    EXPECT_EQ(glPrimitiveMode(-1), 0u);
    EXPECT_EQ(glClientArray(Position), GLenum(GL_VERTEX_ARRAY));
    EXPECT_EQ(glClientArray(Normal), GLenum(GL_NORMAL_ARRAY));
    EXPECT_EQ(glClientArray(TexCoord), GLenum(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glClientArray(Color), GLenum(GL_COLOR_ARRAY));
    EXPECT_EQ(glClientArray(4), 0u);
}

TEST_F(GLMeshDraw, SquaresAppearWhereTheProjectionPutsThemAndTheDrawCleansUp)
{
    struct Case {
        const char* name;
        int32_t primitive;
        int indexSize;
        bool buffers;
        bool texCoords;
    } cases[] = {
        {"quad, 16-bit indexes, client arrays", Quads, 2, false, false},
        {"quad, 32-bit indexes, client arrays", Quads, 4, false, true},
        {"triangles, not indexed, client arrays", Triangles, 0, false, false},
        {"quad, 16-bit indexes, buffer objects", Quads, 2, true, true},
        {"triangles, 32-bit indexes, buffer objects", Triangles, 4, true, false},
        {"triangles, not indexed, buffer objects", Triangles, 0, true, true},
    };
    GLTestApp app;
    std::vector<std::string> failures;
    // The checks run inside a callback; without this flag a run that never reached a frame would
    // pass with nothing tested.
    bool ran = false;
    app.onFrame = [&](GLTestApp& a, int) {
        ran = true;
        EXPECT_TRUE(GL_ARB_vertex_buffer_object);
        RECT client;
        GetClientRect(a.mainWindow->handle(), &client);
        // Makes one unit one pixel with the origin at the lower left, so the square's coordinates
        // can be used directly in pixelAt. Depth testing and culling are turned off so that
        // neither can hide the square.
        glViewport(0, 0, client.right, client.bottom);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, client.right, 0, client.bottom, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        for (const Case& c : cases) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            GLMesh mesh;
            auto* batch = static_cast<GLDrawBatch*>(mesh.createBatch());
            mesh.addBatch(batch);
            fillSquare(*batch, 40, 30, 120, 90, 255, 128, 0, c.primitive, c.indexSize, c.texCoords);
            if (c.buffers) {
                batch->uploadToBuffers();
                EXPECT_NE(batch->vertexBuffer, 0u) << c.name;
                EXPECT_EQ(batch->indexBuffer != 0, c.indexSize != 0) << c.name;
            }
            // A known starting unit gives the later check its meaning: unit 0 must survive a draw
            // without texture coordinates, and unit 1 is expected after one that feeds both.
            glClientActiveTextureARB(GL_TEXTURE0_ARB);
            mesh.drawAll();
            // Read before clientState(), which selects units itself; the other way round every
            // case would report unit 1.
            GLint clientUnit = 0;
            glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
            const ClientState s = clientState();
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
            EXPECT_EQ(pixelAt(80, 60), 0xff8000u) << c.name;  // inside
            EXPECT_EQ(pixelAt(41, 31), 0xff8000u) << c.name;  // near a corner
            EXPECT_EQ(pixelAt(20, 20), 0u) << c.name;         // outside
            EXPECT_EQ(pixelAt(130, 60), 0u) << c.name;
            EXPECT_FALSE(s.anyArrayEnabled) << c.name;
            EXPECT_EQ(s.arrayBuffer, 0) << c.name;
            EXPECT_EQ(s.elementBuffer, 0) << c.name;
            EXPECT_EQ(clientUnit, GLint(c.texCoords ? GL_TEXTURE1_ARB : GL_TEXTURE0_ARB)) << c.name;
            // The names are copied because the batch is about to go. Clearing the list first takes
            // the batch away from the mesh, which would otherwise delete it a second time at the
            // end of the loop body.
            const GLuint vb = batch->vertexBuffer, ib = batch->indexBuffer;
            mesh.batches.clear();
            delete batch;
            if (c.buffers) {
                EXPECT_FALSE(glIsBufferARB(vb)) << c.name;
                EXPECT_FALSE(ib && glIsBufferARB(ib)) << c.name;
            }
        }
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
    EXPECT_TRUE(ran);
}

TEST_F(GLMeshDraw, ABatchWithoutAttributesStillDrawsAndLeavesNoArrayEnabled)
{
    GLTestApp app;
    app.onFrame = [&](GLTestApp&, int) {
        GLMesh mesh;
        auto* batch = static_cast<GLDrawBatch*>(mesh.createBatch());
        mesh.addBatch(batch);
        // Four vertices of 4 bytes whose contents are never set: no attribute points at them, so
        // the draw has no position to read.
        batch->setVertices(std::malloc(16), 4, 4);
        batch->setPrimitiveType(Triangles);
        mesh.drawAll();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_FALSE(clientState().anyArrayEnabled);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
}

TEST_F(GLMeshDraw, UploadingAgainReplacesTheBuffersAndDestructionDeletesThem)
{
    GLTestApp app;
    app.onFrame = [&](GLTestApp&, int) {
        std::vector<GLuint> names;
        {
            // The inner block ends the mesh, and with it the batch, while the callback is still
            // running and GL can still be asked about the names.
            GLMesh mesh;
            auto* batch = static_cast<GLDrawBatch*>(mesh.createBatch());
            mesh.addBatch(batch);
            fillSquare(*batch, 0, 0, 10, 10, 255, 255, 255, Triangles, 2, false);
            for (int upload = 0; upload < 2; ++upload) {
                batch->uploadToBuffers();
                EXPECT_NE(batch->vertexBuffer, 0u);
                EXPECT_NE(batch->indexBuffer, 0u);
                names.push_back(batch->vertexBuffer);
                names.push_back(batch->indexBuffer);
            }
            glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
            glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
            // The first upload's names are gone unless the second upload reused them.
            for (int i = 0; i < 2; ++i) {
                if (names[i] != names[2] && names[i] != names[3]) {
                    EXPECT_FALSE(glIsBufferARB(names[i])) << "first upload's buffer " << i << " leaked";
                }
            }
        }
        for (GLuint name : names)
            EXPECT_FALSE(glIsBufferARB(name)) << name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
}

// A driver without multitexture has only unit 0's coordinate array and may not have the
// entry point that selects a client unit at all.
TEST_F(GLMeshDraw, WithoutMultitextureOnlyUnitZeroIsFedAndNothingCallsTheMissingEntry)
{
    GLTestApp app;
    app.onFrame = [&](GLTestApp& a, int) {
        RECT client;
        GetClientRect(a.mainWindow->handle(), &client);
        glViewport(0, 0, client.right, client.bottom);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, client.right, 0, client.bottom, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Done while the entry point is still there, since drawAll has no way to select a unit
        // below.
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        GLMesh mesh;
        auto* batch = static_cast<GLDrawBatch*>(mesh.createBatch());
        mesh.addBatch(batch);
        // Includes coordinates for unit 1, which the draw has to pass over.
        fillSquare(*batch, 40, 30, 120, 90, 0, 255, 0, Quads, 2, true);

        // With the pointer null, a call through it during the draw would crash the test. Both
        // globals are put back straight after the draw because clientState() calls the real entry.
        const auto saved = glClientActiveTextureARB;
        const bool savedFlag = GL_ARB_multitexture;
        glClientActiveTextureARB = nullptr;
        GL_ARB_multitexture = false;
        mesh.drawAll();
        glClientActiveTextureARB = saved;
        GL_ARB_multitexture = savedFlag;

        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(pixelAt(80, 60), 0x00ff00u);
        EXPECT_FALSE(clientState().anyArrayEnabled);
        return false;
    };
    EXPECT_EQ(app.runProgram(), 0);
}

}  // namespace
