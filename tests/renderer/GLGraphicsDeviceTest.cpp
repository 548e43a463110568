// The OpenGL device's apply operations, checked against the state OpenGL reports.
#include "GLDeviceFixture.h"

#include "image/ImageData.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A small Rgb8 texture of one level (cube: six faces) made through the device.
TextureID makeTexture(GraphicsDevice& device, TextureType type = Texture2D)
{
    // Each call builds its own image of 4 x 4 pixels at 3 bytes each, 48 zeroed bytes, so the six
    // faces of a cube never share a pixel block. The content does not matter to these tests, which
    // compare names and state rather than colours.
    auto face = [] {
        auto* image = new ImageData();
        auto* pixels = static_cast<uint8_t*>(std::calloc(4 * 4 * 3, 1));
        image->attachPixels(pixels, 4, 4, PixelFormat::Rgb8, true, false);
        return image;
    };
    // Value-initialised, so the image slots that the loop does not fill, five of the six for a 2D
    // texture, do not hold leftover stack data.
    TextureRecord record{};
    record.type = type;
    // A cube map needs an image for each of its six faces, while a 2D texture uses slot 0 alone.
    for (int i = 0; i < (type == TextureCube ? 6 : 1); ++i)
        record.images[i] = face();
    // The order matters: the OpenGL object has to exist before pixels are uploaded into it, and
    // the finished record is then registered for the handle that callers pass to findTexture,
    // selectTexture and deleteTexture. A failed upload marks the test as failed but does not stop
    // it, so a handle is still returned.
    device.createTextureObject(record);
    EXPECT_TRUE(device.uploadTexture(record));
    return device.addTexture(record);
}

using GLDeviceState = GLDeviceTest;

// The device's cached values have to start equal to what a fresh context really holds. If they
// differed, the first selection that matched the cache would be skipped although OpenGL was in
// another state.
TEST_F(GLDeviceState, ConstructorTakesTheUnitCountAndOpenGLsInitialState)
{
    // The unit limit queried next belongs to this extension, so the test stops here when it is
    // absent.
    ASSERT_TRUE(GL_ARB_multitexture);
    const GLint units = integer(GL_MAX_TEXTURE_UNITS_ARB);
    // The device works with at most 16 units: a driver that reports 8 gives 8, one that reports 32
    // gives 16.
    EXPECT_EQ(device->textureUnitCount, units > 16 ? 16 : units);
    EXPECT_TRUE(device->rgbOrder);
    EXPECT_EQ(device->activeUnit, 0);
    EXPECT_EQ(device->currentColorEnv[0], EnvModulate);
    EXPECT_EQ(device->currentBlendMode, GL_FUNC_ADD);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

// Walks two units through three selections: 2D and cube, then the kinds swapped, then none. A
// selection lasts for one apply, which is why each round selects afresh and why an apply without a
// selection is expected to switch the targets off.
TEST_F(GLDeviceState, TextureBindingFollowsTheSelectionPerUnit)
{
    const TextureID a = makeTexture(*device), b = makeTexture(*device);
    const TextureID cube = makeTexture(*device, TextureCube);
    const GLuint nameA = device->findTexture(a)->name, nameB = device->findTexture(b)->name;
    const GLuint nameCube = device->findTexture(cube)->name;

    // Two kinds of texture on neighbouring units show that the enabled target and the bound name
    // are kept per unit and not shared.
    device->selectTexture(0, a);
    device->selectTexture(1, cube);
    device->apply();
    // Every unit had work (the combine modes leave OpenGL's initial modulate), so OpenGL
    // ends on the last unit as the state model does.
    EXPECT_EQ(device->activeUnit, device->textureUnitCount - 1);
    // activeUnit is the unit of the state model and openGLUnit() the one OpenGL was really
    // switched to. They agree here, but may differ when the last units needed no call.
    EXPECT_EQ(device->openGLUnit(), device->textureUnitCount - 1);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GLint(GL_TEXTURE0_ARB + device->textureUnitCount - 1));
    // Enable flags and bindings are read from OpenGL's active unit, so the unit is chosen before
    // each group of checks. This goes past the device, which still believes in its own unit.
    selectUnit(0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(nameA));
    selectUnit(1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP_ARB), GLint(nameCube));
    // Needed before the next device call: the device skips a switch to the unit it believes
    // active, so leaving OpenGL on unit 1 could send later calls to the wrong unit.
    restoreUnit();

    // 2D to cube swaps the enabled target; 2D to 2D only rebinds.
    device->selectTexture(0, cube);
    // Unit 1 goes from cube to 2D while unit 0 goes the other way, so both directions of the swap
    // are covered by one apply.
    device->selectTexture(1, b);
    device->apply();
    selectUnit(0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP_ARB), GLint(nameCube));
    selectUnit(1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(nameB));
    restoreUnit();

    // Nothing selected: every target off.
    device->apply();
    // Only units 0 and 1 had a target enabled in the rounds above, so these two are the ones that
    // must have been switched off.
    for (int u = 0; u < 2; ++u) {
        selectUnit(u);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << u;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB)) << u;
    }
    restoreUnit();

    // Enabling a target and binding a name are separate OpenGL state, so disabled targets say
    // nothing about the names still bound. This call has to clear the names, and it is checked on
    // every unit the device handles and for 3D textures as well.
    device->unbindAllTextures();
    for (int u = 0; u < device->textureUnitCount; ++u) {
        selectUnit(u);
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0) << u;
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP_ARB), 0) << u;
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_3D), 0) << u;
    }
    restoreUnit();
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

// Making a texture has to bind it for the upload, on the unit where another may be in use.
// Afterwards the cache and OpenGL must still name the same texture, or the next selection of the
// cached one would be skipped while the new one was bound.
TEST_F(GLDeviceState, CreatingATextureKeepsTheCachedBindingTrue)
{
    const TextureID a = makeTexture(*device, TextureCube);
    device->selectTexture(0, a);
    device->apply();
    // An apply can leave the state model on the last unit. Going back to unit 0 makes the creation
    // below happen where texture a is bound; on another unit the checks on unit 0 would prove
    // nothing.
    device->activateTextureUnit(0);
    // Also a cube map, so that its upload needs the very target that a occupies.
    const TextureID b = makeTexture(*device, TextureCube);
    ASSERT_NE(a, b);
    EXPECT_EQ(device->currentTextures[0], a);
    // The cached handle alone could be right while OpenGL held the other name, so the real binding
    // is compared too.
    selectUnit(0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP_ARB), GLint(device->findTexture(a)->name));

    // So a draw that selects the cached texture again samples it, not the new one.
    device->selectTexture(0, a);
    device->apply();
    selectUnit(0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP_ARB), GLint(device->findTexture(a)->name));
}

// A deleted object's handle is reused by the next one made; the cache must not take the
// new object as already bound (OpenGL unbound the deleted name).
TEST_F(GLDeviceState, DeletingForgetsTheHandleSoItsReuseIsBoundForReal)
{
    ASSERT_TRUE(GL_ARB_vertex_program && GL_ARB_fragment_program);
    // The smallest programs that load: one passes the position on, the other the colour. Only
    // their binding is examined, nothing is drawn with them.
    const std::string vp = tempFile("delete_test.vsh", "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    const std::string fp = tempFile("delete_test.fsh", "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n");
    enum Kind { Texture, PixelShader, VertexShader };
    const struct {
        const char* what;
        Kind kind;
        int unit;
        TextureType deletedType;
        bool bound;  // the deleted object was in use when it was deleted
    } cases[] = {
        {"bound 2D texture", Texture, 0, Texture2D, true},
        {"bound cube texture on unit 1, reused as 2D", Texture, 1, TextureCube, true},
        {"texture that was not bound", Texture, 0, Texture2D, false},
        {"bound fragment program", PixelShader, 0, Texture2D, true},
        {"fragment program that was not bound", PixelShader, 0, Texture2D, false},
        {"bound vertex program", VertexShader, 0, Texture2D, true},
    };
    // The cases share one device, so each has to delete what it made; otherwise later cases would
    // start with handles still taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == Texture) {
            // Stands in use when the deleted texture is meant to be unbound. It is made first so
            // that a is the handle that becomes free and is given out again.
            const TextureID other = makeTexture(*device);
            const TextureID a = makeTexture(*device, c.deletedType);
            device->selectTexture(c.unit, c.bound ? a : other);
            device->apply();
            device->deleteTexture(a);
            // The replacement is 2D whatever was deleted. In the cube case the unit must therefore
            // also move its enabled target from cube to 2D, not just bind another name.
            const TextureID b = makeTexture(*device);
            // This is the premise of the case: with a different handle the cache could not mistake
            // the new object for the old one, and the checks below would pass for the wrong
            // reason.
            ASSERT_EQ(b, a) << "the handle is reused";
            device->selectTexture(c.unit, b);
            device->apply();
            selectUnit(c.unit);
            EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(device->findTexture(b)->name));
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP_ARB));
            restoreUnit();
            // Nothing is selected, so this apply takes the textures out of use before they are
            // deleted.
            device->apply();
            device->deleteTexture(b);
            device->deleteTexture(other);
        } else if (c.kind == PixelShader) {
            const ShaderID other = device->loadPixelShader(FragmentProgramType, fp.c_str());
            // Loaded from the same file as other, yet it must be an object of its own, since only
            // this one is deleted.
            const ShaderID a = device->loadPixelShader(FragmentProgramType, fp.c_str());
            device->setPixelShader(c.bound ? a : other);
            device->apply();
            device->deletePixelShader(a);
            const ShaderID b = device->loadPixelShader(FragmentProgramType, fp.c_str());
            ASSERT_EQ(b, a) << "the handle is reused";
            // With program 0 bound behind the device's back, the binding checked below can only
            // come from apply. If the cache still held the deleted handle as current, apply would
            // skip the bind and 0 would remain.
            glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, 0);  // loading left it bound
            device->setPixelShader(b);
            device->apply();
            EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
            GLint bound = 0;
            glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
            // The handle indexes the device's table of shaders, whose entry holds the OpenGL name,
            // so the comparison is between names and not between handles.
            EXPECT_EQ(bound, GLint(device->pixelShaders[uint32_t(b)].name));
            device->apply();
            device->deletePixelShader(b);
            device->deletePixelShader(other);
        } else {
            // The table has only a bound case for vertex programs, so no second program is needed
            // to stand in for this one.
            const ShaderID a = device->loadVertexShader(vp.c_str());
            device->setVertexShader(a);
            device->apply();
            device->deleteVertexShader(a);
            const ShaderID b = device->loadVertexShader(vp.c_str());
            ASSERT_EQ(b, a) << "the handle is reused";
            // As for fragment programs, the binding is cleared directly so that a bind skipped by
            // the cache would show as 0.
            glBindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
            device->setVertexShader(b);
            device->apply();
            EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
            GLint bound = 0;
            glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &bound);
            EXPECT_EQ(bound, GLint(device->vertexShaders[uint32_t(b)].name));
            device->apply();
            device->deleteVertexShader(b);
        }
        // Checked within the loop so that the trace names the case that raised the error.
        EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
    }
}

// Applies a selection, spoils the OpenGL state directly, then applies the same selection again.
// Whatever the device sent again would overwrite the spoiled value and be seen.
TEST_F(GLDeviceState, TheSameSelectionAgainSendsNothing)
{
    ASSERT_TRUE(GL_ARB_vertex_program);
    const TextureID texture = makeTexture(*device);
    const ShaderID program = device->loadVertexShader(
        tempFile("same_selection.vsh", "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n").c_str());
    // A handle below zero would mean that no program was loaded, and the selection would then not
    // include one.
    ASSERT_GE(program, 0);
    // Kept as a lambda because apply uses a selection up: the second round has to make exactly the
    // same four choices again, or apply would switch them off.
    auto select = [&] {
        device->setTexture(texture);
        device->setTextureEnv(EnvReplaceTexture);
        device->setVertexShader(program);
        device->setBlending(BlendOne, BlendOne, BlendModeAdd);
    };
    select();
    device->apply();
    // Blending has to be on now, or finding it off at the end would show nothing.
    ASSERT_TRUE(glIsEnabled(GL_BLEND));

    // Change the state behind the cache's back: a second apply of the same selection must
    // not notice, because it sends no state at all.
    selectUnit(0);
    // Each value set here differs from the selected one: name 0 instead of the texture, modulate
    // instead of replace, the program and blending off, zero factors instead of one.
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glBlendFunc(GL_ZERO, GL_ZERO);
    glDisable(GL_BLEND);
    restoreUnit();

    // Taken after the test's own OpenGL calls, so the difference counts only what the second round
    // sends.
    const GLCallCounts before = glFrameCalls;
    select();
    device->apply();
    EXPECT_EQ(glFrameCalls.calls(), before.calls()) << "not even a unit switch";
    // The unit that the device tracks must still be the real one, even though nothing was sent.
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GLint(GL_TEXTURE0_ARB + device->openGLUnit()));
    selectUnit(0);
    // From here on the spoiled values are expected, not the selected ones: finding a selected
    // value would mean that the device had sent it again.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    restoreUnit();
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

// The combine state one stage of a unit should hold.
struct Stage {
    GLint function;  // 0: the stage is left as OpenGL starts it
    // All three slots are compared even when the function reads fewer. GL_REPLACE uses source 0
    // alone and GL_ADD sources 0 and 1, so the remaining slots must still hold OpenGL's initial
    // values.
    GLint sources[3];
    GLint operands[3];
};

// One row of the table below: the pair of modes asked for, and the environment mode and both
// combine stages that OpenGL must then report.
struct EnvCase {
    // Also used as the name suffix of the test, so it must be unique and hold only letters and
    // digits.
    const char* what;
    TextureEnvMode color, alpha;
    // With a value other than GL_COMBINE_ARB OpenGL ignores the combine stages. They are compared
    // all the same, to show that a plain mode leaves them alone.
    GLint envMode;
    Stage colorStage, alphaStage;
};

// OpenGL's initial combine stages (source 2 is the constant colour).
const Stage untouchedColor{
    0, {GL_TEXTURE, GL_PREVIOUS_ARB, GL_CONSTANT_ARB}, {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA}};
const Stage untouchedAlpha{
    0, {GL_TEXTURE, GL_PREVIOUS_ARB, GL_CONSTANT_ARB}, {GL_SRC_ALPHA, GL_SRC_ALPHA, GL_SRC_ALPHA}};

// GoogleTest builds a new fixture for each row, so every case starts from a fresh context and
// cannot inherit stages from the row before.
class GLTextureEnv : public GLDeviceTest, public ::testing::WithParamInterface<EnvCase> {};

// expectStage is a free function and cannot reach the protected helper of the same name in the
// fixture. Like that one, it reads the active unit.
GLint texEnv(GLenum name)
{
    GLint v = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &v);
    return v;
}

// Compares the colour or the alpha stage of the active unit. A function of 0 in the expectation
// stands for GL_MODULATE, OpenGL's initial function for both stages.
void expectStage(const Stage& stage, bool alpha)
{
    const GLint function = texEnv(alpha ? GL_COMBINE_ALPHA_ARB : GL_COMBINE_RGB_ARB);
    EXPECT_EQ(function, stage.function ? stage.function : GL_MODULATE) << (alpha ? "alpha" : "colour");
    for (int n = 0; n < 3; ++n) {
        // The tokens of sources 0 to 2 are consecutive, as are those of the operands, so adding n
        // reaches each slot: GL_SOURCE0_RGB_ARB + 2 is GL_SOURCE2_RGB_ARB.
        EXPECT_EQ(texEnv((alpha ? GL_SOURCE0_ALPHA_ARB : GL_SOURCE0_RGB_ARB) + n), stage.sources[n])
            << (alpha ? "alpha" : "colour") << " source " << n;
        EXPECT_EQ(texEnv((alpha ? GL_OPERAND0_ALPHA_ARB : GL_OPERAND0_RGB_ARB) + n), stage.operands[n])
            << (alpha ? "alpha" : "colour") << " operand " << n;
    }
}

TEST_P(GLTextureEnv, FromTheInitialStateSetsExactlyTheModesStages)
{
    const EnvCase& c = GetParam();
    // Called directly instead of through a selection and apply, so only the active unit is
    // touched. On a new device that is unit 0, which is why the cache is checked at index 0.
    device->applyTextureEnv(c.color, c.alpha);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), c.envMode);
    expectStage(c.colorStage, false);
    expectStage(c.alphaStage, true);
    EXPECT_EQ(device->currentColorEnv[0], c.color);
    EXPECT_EQ(device->currentAlphaEnv[0], c.alpha);
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

// Short names to keep the rows readable: C and A are operands, the colour or alpha of a source; T,
// P, Q and K are sources, namely this unit's texture, the previous unit's result, the primary
// colour and the constant.
constexpr GLint C = GL_SRC_COLOR, A = GL_SRC_ALPHA, T = GL_TEXTURE, P = GL_PREVIOUS_ARB, Q = GL_PRIMARY_COLOR_ARB,
                K = GL_CONSTANT_ARB;

// Equal modes that OpenGL has as a plain environment mode use it and leave the stages alone; other
// pairs go through GL_COMBINE_ARB. GL_DOT3_RGBA_ARB writes alpha as well, so its rows expect an
// untouched alpha stage. GL_INTERPOLATE_ARB gives s0 * s2 + s1 * (1 - s2): for BlendByPrimary, {T,
// P, Q} with a primary value of 0.25 yields a quarter of the texture and three quarters of the
// previous result.
INSTANTIATE_TEST_SUITE_P(
    Modes, GLTextureEnv,
    ::testing::Values(EnvCase{"Modulate", EnvModulate, EnvModulate, GL_MODULATE, untouchedColor, untouchedAlpha},
                      EnvCase{"Add", EnvAdd, EnvAdd, GL_ADD, untouchedColor, untouchedAlpha},
                      EnvCase{"ReplaceTexture", EnvReplaceTexture, EnvReplaceTexture, GL_REPLACE, untouchedColor,
                              untouchedAlpha},
                      EnvCase{"None", EnvNone, EnvNone, GL_COMBINE_ARB, untouchedColor, untouchedAlpha},
                      EnvCase{"Dot3ColourOnly",
                              EnvDot3,
                              EnvModulate,
                              GL_COMBINE_ARB,
                              {GL_DOT3_RGBA_ARB, {P, T, K}, {C, C, A}},
                              untouchedAlpha},
                      EnvCase{"Dot3BothStages",
                              EnvDot3,
                              EnvDot3,
                              GL_COMBINE_ARB,
                              {GL_DOT3_RGBA_ARB, {P, T, K}, {C, C, A}},
                              untouchedAlpha},
                      EnvCase{"Dot3NextUnit",
                              EnvDot3NextUnit,
                              EnvDot3NextUnit,
                              GL_COMBINE_ARB,
                              {GL_DOT3_RGBA_ARB, {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB, K}, {C, C, A}},
                              untouchedAlpha},
                      EnvCase{"AddColourModulateAlpha",
                              EnvAdd,
                              EnvModulate,
                              GL_COMBINE_ARB,
                              {GL_ADD, {P, T, K}, {C, C, A}},
                              untouchedAlpha},
                      EnvCase{"ModulateColourAddAlpha",
                              EnvModulate,
                              EnvAdd,
                              GL_COMBINE_ARB,
                              untouchedColor,
                              {GL_ADD, {P, T, K}, {A, A, A}}},
                      EnvCase{"ReplacePrevious",
                              EnvReplacePrevious,
                              EnvReplacePrevious,
                              GL_COMBINE_ARB,
                              {GL_REPLACE, {P, P, K}, {C, C, A}},
                              {GL_REPLACE, {P, P, K}, {A, A, A}}},
                      EnvCase{"ReplaceTextureColourOnly",
                              EnvReplaceTexture,
                              EnvReplacePrevious,
                              GL_COMBINE_ARB,
                              {GL_REPLACE, {T, P, K}, {C, C, A}},
                              {GL_REPLACE, {P, P, K}, {A, A, A}}},
                      EnvCase{"BlendByPrimary",
                              EnvBlendByPrimary,
                              EnvBlendByPrimary,
                              GL_COMBINE_ARB,
                              {GL_INTERPOLATE_ARB, {T, P, Q}, {C, C, C}},
                              {GL_INTERPOLATE_ARB, {T, P, Q}, {A, A, A}}},
                      EnvCase{"BlendByTexture",
                              EnvBlendByTexture,
                              EnvBlendByTexture,
                              GL_COMBINE_ARB,
                              {GL_INTERPOLATE_ARB, {Q, P, T}, {C, C, C}},
                              {GL_INTERPOLATE_ARB, {Q, P, T}, {A, A, A}}},
                      EnvCase{"BlendByTextureAlpha",
                              EnvBlendByTextureAlpha,
                              EnvBlendByTextureAlpha,
                              GL_COMBINE_ARB,
                              {GL_INTERPOLATE_ARB, {P, T, T}, {C, C, A}},
                              {GL_INTERPOLATE_ARB, {P, T, T}, {A, A, A}}}),
    [](const ::testing::TestParamInfo<EnvCase>& info) { return std::string(info.param.what); });

using GLDeviceEnv = GLDeviceTest;

TEST_F(GLDeviceEnv, SwitchingFromAPlainModeConfiguresTheStageThatPlainModeNeverSet)
{
    // Plain GL_ADD leaves the combine stages alone; combining the same colour mode with a
    // different alpha mode must still put the colour stage on addition.
    device->applyTextureEnv(EnvAdd, EnvAdd);
    // The colour mode is the same as in the call before, so a cache that compared it alone would
    // see no change and leave the colour stage on modulation.
    device->applyTextureEnv(EnvAdd, EnvReplacePrevious);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    EXPECT_EQ(texEnv(GL_COMBINE_RGB_ARB), GL_ADD);
    // The initial source 0 is the texture, so this shows that the sources were set along with the
    // function.
    EXPECT_EQ(texEnv(GL_SOURCE0_RGB_ARB), GL_PREVIOUS_ARB);
    EXPECT_EQ(texEnv(GL_COMBINE_ALPHA_ARB), GL_REPLACE);

    // Back to plain modulation, then the same stages again: nothing needs resetting.
    device->applyTextureEnv(EnvModulate, EnvModulate);
    // A plain mode only makes OpenGL ignore the stages, it does not clear them. Addition set
    // earlier is therefore still there when combining resumes, as the last check confirms.
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);
    device->applyTextureEnv(EnvAdd, EnvReplacePrevious);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    EXPECT_EQ(texEnv(GL_COMBINE_RGB_ARB), GL_ADD);
}

// The combine sources name units by absolute number, so the mode has to be translated for the unit
// it is applied on: on unit 2 it must read units 2 and 3, not 0 and 1 as in the table above.
TEST_F(GLDeviceEnv, DotProductOnLaterUnitsReadsThatUnitAndTheNext)
{
    device->activateTextureUnit(2);
    device->applyTextureEnv(EnvDot3NextUnit, EnvModulate);
    // Read without choosing a unit first, because applying the mode has to have switched OpenGL to
    // unit 2.
    EXPECT_EQ(texEnv(GL_SOURCE0_RGB_ARB), GLint(GL_TEXTURE2_ARB));
    EXPECT_EQ(texEnv(GL_SOURCE1_RGB_ARB), GLint(GL_TEXTURE3_ARB));
    // Unit 0 must still be in its initial mode; otherwise the mode went to the wrong unit.
    selectUnit(0);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);
}

// An enabled fragment program takes the place of the texture environment, so sending combine state
// for it would be wasted. The cached mode must then stay at what OpenGL holds, or a later apply
// without a shader would wrongly skip the change.
TEST_F(GLDeviceEnv, SelectedPixelShaderLeavesTheCombineStateAlone)
{
    ASSERT_TRUE(GL_ARB_fragment_program);
    const ShaderID shader = device->loadPixelShader(FragmentProgramType, nullptr);
    // Differs from the initial modulation, so it would be visible if apply sent it in spite of the
    // shader.
    device->setTextureEnv(EnvReplaceTexture);
    device->setPixelShader(shader);
    device->apply();
    selectUnit(0);
    EXPECT_EQ(texEnv(GL_TEXTURE_ENV_MODE), GL_MODULATE);
    EXPECT_EQ(device->currentColorEnv[0], EnvModulate);
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
}

// Runs the modes directly on the active unit first, with TexGenNone last so that it has something
// to switch off, then checks through apply that a selection reaches just its own unit.
TEST_F(GLDeviceState, TexGenEnablesAndModes)
{
    const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    const GLenum enables[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (TexGenMode mode : {TexGenObjectLinear, TexGenEyeLinear, TexGenNone}) {
        device->applyTexGen(mode);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(glIsEnabled(enables[i]) != 0, mode != TexGenNone) << mode << " " << i;
            // With generation off the mode has no effect, so it is compared only for the two
            // linear modes.
            if (mode != TexGenNone) {
                GLint m = 0;
                glGetTexGeniv(coordinates[i], GL_TEXTURE_GEN_MODE, &m);
                EXPECT_EQ(m, mode == TexGenObjectLinear ? GL_OBJECT_LINEAR : GL_EYE_LINEAR) << i;
            }
        }
    }
    // Through apply, on unit 1 only.
    device->selectTexGen(1, TexGenEyeLinear);
    device->apply();
    selectUnit(1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    // The loop ended with generation off on unit 0, so finding it on here would mean that the
    // selection for unit 1 had leaked.
    selectUnit(0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLDeviceState, BlendingEnableFactorsAndEquation)
{
    device->setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeAdd);
    device->apply();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_EQUATION_EXT), GL_FUNC_ADD);

    // Changes both factors and the equation while blending stays on, so each has to be updated
    // without a new enable to trigger it.
    device->setBlending(BlendOne, BlendOne, BlendModeReverseSubtract);
    device->apply();
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_EQUATION_EXT), GL_FUNC_REVERSE_SUBTRACT);

    // Without a new selection apply returns to no blending, and the cached flag has to follow
    // OpenGL.
    device->apply();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(device->blendingOn);

    // Locked off: a selection does not turn it on again until unlocked.
    device->setBlending(BlendOne, BlendOne, BlendModeAdd);
    device->apply();
    ASSERT_TRUE(glIsEnabled(GL_BLEND));
    device->lockState(StateBlending);
    // Locking switches blending off at once, without waiting for an apply.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    device->setBlending(BlendOne, BlendOne, BlendModeAdd);
    device->apply();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    device->unlockState(StateBlending);
    // Selected again after unlocking, because the selection made under the lock was already used
    // up by the apply that ignored it.
    device->setBlending(BlendOne, BlendOne, BlendModeAdd);
    device->apply();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

// The blend equation is an extension entry point that may be null. Asking for another equation
// must then not call it, while the enable still goes through.
TEST_F(GLDeviceState, BlendModeChangeWithoutTheEquationEntryPointIsSkipped)
{
    // The pointer is global, so it is saved and put back; otherwise later tests in the same
    // process would run without it.
    const auto saved = glBlendEquationEXT;
    glBlendEquationEXT = nullptr;
    device->setBlending(BlendOne, BlendOne, BlendModeSubtract);
    device->apply();
    glBlendEquationEXT = saved;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_EQUATION_EXT), GL_FUNC_ADD);
    // The cache must keep the equation OpenGL really has. Recording subtraction here would make a
    // later request for it look already done.
    EXPECT_EQ(device->currentBlendMode, BlendModeAdd);
}

#ifdef _WIN32
TEST_F(GLDeviceState, VSyncSetsTheSwapInterval)
{
    ASSERT_TRUE(WGL_EXT_swap_control);
    // The getter is not used through the device, so the test looks it up itself. This needs a
    // current context, which the fixture has made.
    auto getInterval = reinterpret_cast<PFNWGLGETSWAPINTERVALEXTPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    ASSERT_NE(getInterval, nullptr);
    device->setVSync(false);
    EXPECT_EQ(getInterval(), 0);
    device->setVSync(true);
    EXPECT_EQ(getInterval(), 1);

    // Without the extension nothing is called.
    WGL_EXT_swap_control = false;
    device->setVSync(false);
    // The flag is global, so it is set again for the tests that follow. The interval still being 1
    // shows that the request for 0 never reached the driver.
    WGL_EXT_swap_control = true;
    EXPECT_EQ(getInterval(), 1);
}
#else
// The device is asked only for intervals 0 and 1 here, so -1 means that the entry point has not
// been called yet.
int mesaInterval = -1;
int extInterval = -1;
// Stands in for the MESA entry point, which takes only an interval, and returns 0 as that
// extension does on success.
int recordMesaInterval(unsigned interval)
{
    mesaInterval = static_cast<int>(interval);
    return 0;
}
// The EXT form also takes a display and a drawable; only the interval is recorded.
void recordExtInterval(_XDisplay*, unsigned long, int interval) { extInterval = interval; }

// Xvfb's software rendering offers no swap control, so the two extensions are scripted.
TEST_F(GLDeviceState, VSyncSetsTheSwapIntervalThroughExtThenMesa)
{
    // Flags and entry points are globals of the process, so all four are saved here and restored
    // at the end, to keep the scripted functions out of later tests.
    const bool savedExt = GLX_EXT_swap_control, savedMesa = GLX_MESA_swap_control;
    const auto savedExtEntry = glXSwapIntervalEXT;
    const auto savedMesaEntry = glXSwapIntervalMESA;
    glXSwapIntervalEXT = &recordExtInterval;
    glXSwapIntervalMESA = &recordMesaInterval;

    // With only MESA offered, both values must arrive there, and the EXT recorder must keep its
    // -1.
    GLX_EXT_swap_control = false;
    GLX_MESA_swap_control = true;
    device->setVSync(true);
    EXPECT_EQ(mesaInterval, 1);
    device->setVSync(false);
    EXPECT_EQ(mesaInterval, 0);
    EXPECT_EQ(extInterval, -1);

    // Now both are offered. EXT receives the 1 while MESA keeps the 0 from before, so exactly one
    // of the two was called.
    GLX_EXT_swap_control = true;
    device->setVSync(true);
    EXPECT_EQ(extInterval, 1) << "the EXT form first";
    EXPECT_EQ(mesaInterval, 0);

    // Without either nothing is called.
    GLX_EXT_swap_control = GLX_MESA_swap_control = false;
    device->setVSync(false);
    // The request was for 0, so an EXT interval still at 1 shows that it was not called.
    EXPECT_EQ(extInterval, 1);
    EXPECT_EQ(mesaInterval, 0);

    GLX_EXT_swap_control = savedExt;
    GLX_MESA_swap_control = savedMesa;
    glXSwapIntervalEXT = savedExtEntry;
    glXSwapIntervalMESA = savedMesaEntry;
}
#endif

TEST_F(GLDeviceState, AnisotropyOnlyForTwoDimensionalTextures)
{
    ASSERT_TRUE(GL_EXT_texture_filter_anisotropic);
    GLfloat maximum = 0;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    // Set before the texture is made, because the default is taken up when a texture is created.
    device->setAnisotropicDefault(true);
    const TextureID flat = makeTexture(*device);
    // The parameter queries below read whatever is bound to the target, so they are about this
    // texture only if its creation left it bound.
    EXPECT_EQ(device->currentTextures[device->activeUnit], flat);
    GLfloat value = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    EXPECT_EQ(value, maximum);
    device->setAnisotropic(flat, false);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    // 1.0 is OpenGL's initial value and means no anisotropic filtering.
    EXPECT_EQ(value, 1.0f);

    const TextureID cube = makeTexture(*device, TextureCube);
    // Making a cube map does not leave it bound, so it is bound directly for the query.
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, device->findTexture(cube)->name);
    glGetTexParameterfv(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    // The default is still on at this point, so a value of 1 shows that cube maps are passed over.
    EXPECT_EQ(value, 1.0f);
    EXPECT_NE(device->currentTextures[device->activeUnit], cube);
}

// The apply walk visits every unit; OpenGL is switched only to a unit that gets a call, so
// a frame that works on unit 0 alone never leaves it. Anything made on the state model's
// active unit still lands there.
TEST_F(GLDeviceState, TheActiveUnitSwitchesOnlyForACallOnIt)
{
    const TextureID a = makeTexture(*device), b = makeTexture(*device);
    device->setTexture(a);
    device->setTextureEnv(EnvReplaceTexture);
    device->apply();  // the first apply sets every unit's combine mode
    bool first = true;
    // Texture a was applied last, so the order b, a, b changes the binding each time and every
    // round needs exactly one bind.
    for (TextureID t : {b, a, b}) {
        const GLCallCounts before = glFrameCalls;
        device->setTexture(t);
        device->setTextureEnv(EnvReplaceTexture);
        device->apply();
        // The state model still walks to the last unit, while OpenGL stays on 0, the only unit
        // with work.
        EXPECT_EQ(device->activeUnit, device->textureUnitCount - 1);
        EXPECT_EQ(device->openGLUnit(), 0);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GLint(GL_TEXTURE0_ARB));
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(device->findTexture(t)->name));
        // One bind, and a unit switch back to 0 the first time only.
        EXPECT_EQ(glFrameCalls.binds - before.binds, 1u);
        // The first apply set up every unit and left OpenGL on the last one, so round one pays for
        // one switch back to 0. The other rounds find it there already and count 0.
        EXPECT_EQ(glFrameCalls.state - before.state, first ? 1u : 0u);
        first = false;
    }

    // Unit 3 is neither where the loop left OpenGL nor the last unit the model walked to on
    // devices with more than four units, so landing there needs a real switch.
    device->activateTextureUnit(3);
    const TextureID c = makeTexture(*device);
    // Made, uploaded and (for its anisotropy) applied on unit 3.
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GLint(GL_TEXTURE3_ARB));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(device->findTexture(c)->name));
    EXPECT_EQ(device->currentTextures[3], c);

    // Another context made current: what OpenGL's unit is becomes unknown, so the next call
    // on a unit switches even to the unit it believed active.
    device->activateTextureUnit(0);
    // Puts c on unit 0, so that applying a below is a real change and cannot be skipped by the
    // texture cache.
    device->applyTexture(c);
    // Moves OpenGL away from the unit the device believes active, as work in another context
    // could.
    selectUnit(2);
    device->makeCurrent();
    // -1 means unknown. It matches no unit, so the next call on a unit has to switch; without
    // that, the bind below would land on unit 2.
    EXPECT_EQ(device->openGLUnit(), -1);
    device->applyTexture(a);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE_ARB), GLint(GL_TEXTURE0_ARB));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), GLint(device->findTexture(a)->name));
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

// Program local parameters are sent only when the bound program lacks the value: per
// target and index, for the program they went to.
TEST_F(GLDeviceState, ProgramParametersAreSentOnlyWhenTheyChange)
{
    ASSERT_TRUE(GL_ARB_vertex_program && GL_ARB_fragment_program);
    // Reads local parameter 0. Both files hold the same text, so the two programs differ only in
    // their identity, which is what the cache has to tell apart.
    const std::string vp = "!!ARBvp1.0\nPARAM c = program.local[0];\nMOV result.position, c;\nEND\n";
    const ShaderID first = device->loadVertexShader(tempFile("params1.vsh", vp).c_str());
    const ShaderID second = device->loadVertexShader(tempFile("params2.vsh", vp).c_str());
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Returns the first component of a parameter from the program now bound to the target. That is
    // enough, as the values written directly and those sent by the device differ there.
    const auto local = [](GLenum target, GLuint index) {
        GLfloat v[4] = {};
        glGetProgramLocalParameterfvARB(target, index, v);
        return v[0];
    };
    // Parameters go to the bound program, so a program has to be made current through apply before
    // any are set.
    const auto use = [&](ShaderID id) {
        device->setVertexShader(id);
        device->apply();
    };
    const GLenum vertex = GL_VERTEX_PROGRAM_ARB;

    use(first);
    device->setProgramParameter(vertex, 0, 1, 2, 3, 4);
    EXPECT_EQ(local(vertex, 0), 1.0f);
    // The same value again is not sent: changed behind the cache's back, it stays changed.
    glProgramLocalParameter4fARB(vertex, 0, 9, 9, 9, 9);
    // Taken after the direct write, so that only the device's own call is measured. A send that is
    // skipped counts as one cache hit.
    const GLCallCounts before = glFrameCalls;
    device->setProgramParameter(vertex, 0, 1, 2, 3, 4);
    EXPECT_EQ(local(vertex, 0), 9.0f);
    EXPECT_EQ(glFrameCalls.parameters, before.parameters);
    EXPECT_EQ(glFrameCalls.cacheHits, before.cacheHits + 1);
    // Any component that differs is sent; so is an index of its own or the other target.
    device->setProgramParameter(vertex, 0, 1, 2, 3, 5);
    // Only the fourth component changed, from 4 to 5, yet the first goes from 9 back to 1: the
    // four are sent together.
    EXPECT_EQ(local(vertex, 0), 1.0f);
    device->setProgramParameter(vertex, 1, 1, 2, 3, 5);
    EXPECT_EQ(local(vertex, 1), 1.0f);
    // The vertex target already holds these same values at index 0, so a cache that ignored the
    // target would skip this. No fragment program was loaded, so it goes to the target's default
    // program.
    device->setProgramParameter(GL_FRAGMENT_PROGRAM_ARB, 0, 1, 2, 3, 5);
    EXPECT_EQ(local(GL_FRAGMENT_PROGRAM_ARB, 0), 1.0f);
    // Another program has parameters of its own.
    use(second);
    // The same values the first program last received at this index. The second has never had
    // them, so they must be sent again.
    device->setProgramParameter(vertex, 0, 1, 2, 3, 5);
    EXPECT_EQ(local(vertex, 0), 1.0f);
    // Indexes beyond the cache always go through.
    glProgramLocalParameter4fARB(vertex, 40, 9, 9, 9, 9);
    device->setProgramParameter(vertex, 40, 7, 0, 0, 0);
    // The repeated call is let through as well, because the device keeps no value to compare it
    // with.
    device->setProgramParameter(vertex, 40, 7, 0, 0, 0);
    EXPECT_EQ(local(vertex, 40), 7.0f);

    // A deleted program's name may come back for a new program, which starts at zero.
    use(-1);
    // The program was taken out of use just before, so it is not deleted while selected.
    device->deleteVertexShader(second);
    const ShaderID again = device->loadVertexShader(tempFile("params3.vsh", vp).c_str());
    ASSERT_GE(again, 0);
    use(again);
    // Equal to what the deleted program held at this index. An entry kept for a reused name would
    // count as a hit, and the new program would stay at zero.
    device->setProgramParameter(vertex, 0, 1, 2, 3, 5);
    EXPECT_EQ(local(vertex, 0), 1.0f);
    EXPECT_EQ(takeGLError(), GLenum(GL_NO_ERROR));
}

}  // namespace
