// Program objects on a real context: loading, binding through apply, driver errors, reuse.
#include "GLDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks on a live OpenGL context how the device loads, selects and deletes shaders. Setup writes
// the two minimal programs below to files, and the tests load them through the device, select them
// and call apply. The results are then read from OpenGL itself, so a wrong record in the device
// cannot hide a wrong binding. A selection holds for one apply: the next apply without a new one
// switches the shader off again.
const char* const vertexProgram = "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
const char* const fragmentProgram = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";

class GLShaders : public GLDeviceTest {
protected:
    // The base setup runs first because the extension flags and the files rely on what it
    // prepares. A failed assertion here makes GoogleTest skip the test body.
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ASSERT_TRUE(GL_ARB_vertex_program && GL_ARB_fragment_program);
        vp = tempFile("shader_test.vsh", vertexProgram);
        fp = tempFile("shader_test.fsh", fragmentProgram);
    }
    // A failing query leaves v at 0, which reads the same as no program bound.
    static GLint programBinding(GLenum target)
    {
        GLint v = 0;
        glGetProgramivARB(target, GL_PROGRAM_BINDING_ARB, &v);
        return v;
    }
    std::string vp, fp;
};

TEST_F(GLShaders, ApplyEnablesAndBindsTheSelectedPrograms)
{
    const ShaderID vs = device->loadVertexShader(vp.c_str());
    const ShaderID ps = device->loadPixelShader(FragmentProgramType, fp.c_str());
    ASSERT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
    const GLuint vsName = device->vertexShaders[uint32_t(vs)].name;
    const GLuint psName = device->pixelShaders[uint32_t(ps)].name;
    EXPECT_TRUE(glIsProgramARB(vsName));
    // Loading leaves the program bound but not enabled.
    EXPECT_EQ(programBinding(GL_FRAGMENT_PROGRAM_ARB), GLint(psName));
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    GLint length = 0;
    glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_LENGTH_ARB, &length);
    // The length is the text without its terminating zero, 49 bytes here; a loader that also sent
    // the zero would give 50.
    EXPECT_EQ(length, GLint(std::strlen(fragmentProgram)));

    // Loading left both programs bound, so they are unbound by hand. Otherwise the binding checks
    // below would pass even if apply bound nothing.
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);
    device->setVertexShader(vs);
    device->setPixelShader(ps);
    device->apply();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_EQ(programBinding(GL_VERTEX_PROGRAM_ARB), GLint(vsName));
    EXPECT_EQ(programBinding(GL_FRAGMENT_PROGRAM_ARB), GLint(psName));

    // Nothing was selected since the last apply, so this one has to turn both targets off.
    device->apply();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLShaders, SwitchingPixelShaderKindsSwapsTheEnabledTarget)
{
    ASSERT_TRUE(GL_ATI_fragment_shader);
    // This kind takes no file: the null path still yields a handle and a fresh OpenGL name.
    const ShaderID ati = device->loadPixelShader(AtiFragmentShaderType, nullptr);
    ASSERT_GE(ati, 0);
    EXPECT_NE(device->pixelShaders[uint32_t(ati)].name, 0u);
    // The new shader is bound and empty: the caller fills it.
    glBeginFragmentShaderATI();
    // Copies the primary colour to register 0, whose final value is the shader's output.
    glColorFragmentOp1ATI(GL_MOV_ATI, GL_REG_0_ATI, GL_NONE, GL_NONE, GL_PRIMARY_COLOR_ARB, GL_NONE, GL_NONE);
    glEndFragmentShaderATI();
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));

    const ShaderID arb = device->loadPixelShader(FragmentProgramType, fp.c_str());
    device->setPixelShader(ati);
    device->apply();
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_SHADER_ATI));
    // The ATI shader is still enabled here, so this apply must disable one target as well as
    // enable the other.
    device->setPixelShader(arb);
    device->apply();
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_SHADER_ATI));
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLShaders, RegisterCombinerShadersRunTheirDisplayList)
{
    // The test driver has no register combiners; the display list alone shows the call.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glEndList();
    const ShaderID combiners = device->addPixelShader(RegisterCombinersType, list);
    // GL_COMPILE only records the green, so white is the current colour until apply runs the list.
    // A red of 0 afterwards can come only from the list.
    glColor4f(1, 1, 1, 1);
    device->setPixelShader(combiners);
    device->apply();
    takeGLError();  // enabling GL_REGISTER_COMBINERS_NV is unknown to this driver
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[1], 1.0f);
    device->apply();
    takeGLError();
    // The shader owns the display list it was given: deleting the shader deletes the list too.
    device->deletePixelShader(combiners);
    EXPECT_FALSE(glIsList(list));
}

TEST_F(GLShaders, BrokenProgramTextLeavesTheDriversError)
{
    const std::string brokenFp = tempFile("broken.fsh", "!!ARBfp1.0\nMOV result.colour, nothing;\nEND\n");
    const std::string brokenVp = tempFile("broken.vsh", "!!ARBvp1.0\nADD result.position;\nEND\n");
    // Clears any older error, so that the one read after loading belongs to the load.
    takeGLError();
    // A program the driver rejects still gets a valid handle; only the OpenGL error and the
    // driver's message tell of the failure.
    EXPECT_GE(device->loadPixelShader(FragmentProgramType, brokenFp.c_str()), 0);
    EXPECT_EQ(takeGLError(), GLenum(GL_INVALID_OPERATION));
    const char* message = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    ASSERT_NE(message, nullptr);
    EXPECT_GT(std::strlen(message), 0u);
    std::printf("fragment program error: %s\n", message);

    EXPECT_GE(device->loadVertexShader(brokenVp.c_str()), 0);
    EXPECT_EQ(takeGLError(), GLenum(GL_INVALID_OPERATION));
    message = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    ASSERT_NE(message, nullptr);
    EXPECT_GT(std::strlen(message), 0u);
}

TEST_F(GLShaders, MissingFilesReturnMinusOneAndAddNothing)
{
    // One good load first, so the vertex count is compared against a list that is not empty.
    device->loadVertexShader(vp.c_str());
    const unsigned vertexCount = device->vertexShaders.count();
    const unsigned pixelCount = device->pixelShaders.count();
    EXPECT_EQ(device->loadVertexShader(LD_TEST_DATA "/no/such/program.vsh"), -1);
    EXPECT_EQ(device->loadPixelShader(FragmentProgramType, LD_TEST_DATA "/no/such/program.fsh"), -1);
    EXPECT_EQ(device->vertexShaders.count(), vertexCount);
    EXPECT_EQ(device->pixelShaders.count(), pixelCount);
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLShaders, HandlesAreReusedAfterDeletion)
{
    ShaderID ids[3];
    GLuint names[3];
    for (int i = 0; i < 3; ++i) {
        ids[i] = device->loadVertexShader(vp.c_str());
        names[i] = device->vertexShaders[uint32_t(ids[i])].name;
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(names[0], names[1]);
    device->deleteVertexShader(ids[0]);
    EXPECT_FALSE(glIsProgramARB(names[0]));
    EXPECT_TRUE(glIsProgramARB(names[1]));
    // The freed handle comes back although two later ones are still in use.
    EXPECT_EQ(device->loadVertexShader(vp.c_str()), ids[0]);

    const ShaderID ps = device->loadPixelShader(FragmentProgramType, fp.c_str());
    const GLuint psName = device->pixelShaders[uint32_t(ps)].name;
    device->deletePixelShader(ps);
    EXPECT_FALSE(glIsProgramARB(psName));
    EXPECT_EQ(device->loadPixelShader(FragmentProgramType, fp.c_str()), ps);
}

}  // namespace
