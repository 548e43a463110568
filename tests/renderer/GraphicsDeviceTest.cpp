/*
 * Checks how a device turns selected state into driver calls, hands out texture and shader
 * handles, and switches render targets. A test selects state or edits the lists on its own
 * RecordingDevice, which writes the calls as lines of text; take returns the lines gathered so far
 * and empties the log. The expected log is usually built from idleApply, the calls of an apply
 * with nothing selected. Selected fields hold what the next apply asks for, while current fields
 * hold what the API is believed to have. Handles are list indexes and -1 means none, or the window
 * in the case of render targets.
 */
#include "support/RecordingDevice.h"

#include "image/ImageData.h"
#include "image/VolumeImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Log = std::vector<std::string>;

// The log prints numbers in decimal, so the mode 0x8006 has to be compared as the text 32774.
const std::string blendAdd = std::to_string(0x8006);

// What apply sends for one unit with nothing selected and combine state applied.
void expectIdleUnit(Log& expected, int unit)
{
    // The unit switch has to come first, because the three calls after it carry no unit number and
    // act on whichever unit is active.
    expected.push_back("activateTextureUnit " + std::to_string(unit));
    expected.push_back("applyTexture -1");
    expected.push_back("applyTexGen 0");
    // The two zeros are the colour and the alpha mode of a unit with no combine mode selected.
    expected.push_back("applyTextureEnv 0 0");
}

// Gives 4 lines for a unit and 3 closing lines, so idleApply(4) has 19 entries and the calls of
// unit u begin at index 4 * u.
Log idleApply(int units)
{
    Log expected;
    for (int u = 0; u < units; ++u)
        expectIdleUnit(expected, u);
    expected.push_back("applyPixelShader -1");
    expected.push_back("applyVertexShader -1");
    // Factors of -1 hold only while no blending was ever selected on the device. A test that has
    // called setBlending must replace this last line, since the factors outlive the reset.
    expected.push_back("applyBlending -1 -1 " + blendAdd + " off");
    return expected;
}

// A live 2D entry owning a small image, as a creator would have stored it.
TextureRecord liveRecord(uint32_t name)
{
    // Zeroing the record leaves the other image slots null, which deletion relies on to skip them.
    TextureRecord record = {};
    record.name = name;
    record.type = Texture2D;
    // The record carries a plain owning pointer. Once it is passed to addTexture the device's list
    // owns the image and deleteTexture frees it, so the test must not.
    ImageData* image = new ImageData;
    // Four bytes cover 2 x 2 texels at one byte each.
    image->attachPixels(static_cast<uint8_t*>(std::calloc(4, 1)), 2, 2, PixelFormat::Gray8, true, false);
    record.images[0] = image;
    return record;
}

// The loop runs over MaxTextureUnits and not over the 4 units of the device, since the arrays have
// their full length whatever the unit count is.
TEST(GraphicsDeviceState, FreshDeviceHoldsTheInitialState)
{
    RecordingDevice device(4);
    EXPECT_EQ(device.textureUnitCount, 4);
    EXPECT_EQ(device.activeUnit, 0);
    for (int u = 0; u < MaxTextureUnits; ++u) {
        EXPECT_EQ(device.selectedTextures[u], -1);
        EXPECT_EQ(device.currentTextures[u], -1);
        // Selection and cache start out different on purpose: nothing is selected, while the cache
        // records EnvModulate, the mode a unit has by default in the API.
        EXPECT_EQ(device.selectedColorEnv[u], EnvNone);
        EXPECT_EQ(device.currentColorEnv[u], EnvModulate);
        EXPECT_EQ(device.currentAlphaEnv[u], EnvModulate);
        EXPECT_EQ(device.currentTexGen[u], TexGenNone);
    }
    EXPECT_EQ(device.currentPixelShader, -1);
    EXPECT_EQ(device.currentVertexShader, -1);
    EXPECT_EQ(device.currentRenderTarget, -1);
    EXPECT_EQ(device.currentSrcFactor, -1);
    EXPECT_EQ(device.currentDstFactor, -1);
    EXPECT_EQ(device.currentBlendMode, BlendModeAdd);
    EXPECT_EQ(device.applyMask, uint32_t(StateAll));
    EXPECT_FALSE(device.blendingOn);
    EXPECT_FALSE(device.blendingSelected);
    EXPECT_FALSE(device.colorMipMaps);
    EXPECT_FALSE(device.anisotropic);
    // Building a device only fills in fields; no driver call may happen yet.
    EXPECT_TRUE(device.take().empty());
}

TEST(GraphicsDeviceState, EmptySelectionUnbindsAndDisablesEverythingEndingOnTheLastUnit)
{
    RecordingDevice device(4);
    // The API holds a texture, both shaders and blending.
    device.currentTextures[0] = 2;
    // Handle 0 is a real shader, so only -1 can stand for no shader. A test for zero would miss
    // this case.
    device.currentPixelShader = 0;
    device.currentVertexShader = 0;
    device.blendingOn = true;
    device.apply();
    const Log log = device.take();
    EXPECT_EQ(log, idleApply(4));
    // Three units of 4 lines come before it, so index 12 is the switch to unit 3. No later line
    // switches again, which leaves unit 3 active after apply.
    EXPECT_EQ(log[12], "activateTextureUnit 3");
}

// Units 0 to 2 each get a different mix of selections, so a value sent to the wrong unit, or calls
// in another order, would change the log.
TEST(GraphicsDeviceState, SelectionReachesTheApplyOperationsInOrderAndIsThenCleared)
{
    RecordingDevice device(3);
    // The setters without a unit argument work on unit 0, the select versions name their unit.
    device.setTexture(4);
    device.selectTexture(2, 7);
    // One mode given here serves both colour and alpha, hence "applyTextureEnv 4 4". The next line
    // gives them separately and is logged as "2 6".
    device.setTextureEnv(EnvAdd);
    device.selectTextureEnv(1, EnvDot3, EnvReplacePrevious);
    device.selectTexGen(2, TexGenEyeLinear);
    device.setVertexShader(1);
    device.setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeSubtract);
    device.apply();
    // Unit 1 has combine modes but no texture. It still goes through its full set of calls, with
    // -1 for the texture.
    const Log expected = {
        "activateTextureUnit 0",
        "applyTexture 4",
        "applyTexGen 0",
        "applyTextureEnv 4 4",
        "activateTextureUnit 1",
        "applyTexture -1",
        "applyTexGen 0",
        "applyTextureEnv 2 6",
        "activateTextureUnit 2",
        "applyTexture 7",
        "applyTexGen 2",
        "applyTextureEnv 0 0",
        "applyPixelShader -1",
        "applyVertexShader 1",
        "applyBlending " + std::to_string(0x302) + " " + std::to_string(0x303) + " " + std::to_string(0x800A) +
            " on",
    };
    EXPECT_EQ(device.take(), expected);

    // reset keeps the blend values (they matter only while blending is selected).
    EXPECT_EQ(device.selectedTextures[0], -1);
    EXPECT_EQ(device.selectedTextures[2], -1);
    EXPECT_EQ(device.selectedColorEnv[1], EnvNone);
    EXPECT_EQ(device.selectedTexGen[2], TexGenNone);
    EXPECT_EQ(device.selectedVertexShader, -1);
    EXPECT_FALSE(device.blendingSelected);
    // Because the factors stay behind, a later apply without blending logs them again next to
    // "off". Code that compares logs after a setBlending has to allow for this.
    EXPECT_EQ(device.selectedSrcFactor, BlendSrcAlpha);
    EXPECT_EQ(device.selectedBlendMode, BlendModeSubtract);
}

TEST(GraphicsDeviceState, ReselectingTheSameStateAsksForTheSameValuesAgain)
{
    // A compare-then-set implementation therefore issues nothing but unit switches the
    // second time: the state model hands it exactly what the cache already holds.
    RecordingDevice device(2);
    // The selection is a lambda because apply clears it. Without a second call the next log would
    // show empty units and blending off, and would differ for the wrong reason.
    auto select = [&device] {
        device.setTexture(1);
        device.setTextureEnv(EnvReplaceTexture);
        device.setPixelShader(-1);
        device.setVertexShader(0);
        device.setBlending(BlendOne, BlendOne, BlendModeAdd);
    };
    select();
    device.apply();
    const Log first = device.take();
    select();
    device.apply();
    EXPECT_EQ(device.take(), first);
}

// A pixel shader takes the place of the combine stage, so the log has 3 lines for a unit where it
// otherwise has 4. EnvDot3 is selected to show that even an explicit mode is not sent.
TEST(GraphicsDeviceState, SelectedPixelShaderLeavesCombineStateAlone)
{
    RecordingDevice device(2);
    device.setTextureEnv(EnvDot3);
    device.setPixelShader(3);
    device.apply();
    const Log expected = {
        "activateTextureUnit 0", "applyTexture -1",      "applyTexGen 0",
        "activateTextureUnit 1", "applyTexture -1",      "applyTexGen 0",
        "applyPixelShader 3",    "applyVertexShader -1", "applyBlending -1 -1 " + blendAdd + " off",
    };
    EXPECT_EQ(device.take(), expected);
    // The cached modes are still those of a fresh device, so they go on matching the API, which
    // was not told about EnvDot3.
    EXPECT_EQ(device.currentColorEnv[0], EnvModulate);
    EXPECT_EQ(device.currentAlphaEnv[0], EnvModulate);
}

TEST(GraphicsDeviceState, SetStateFillsTheFirstUnitsAndBothShaders)
{
    RecordingDevice device(4);
    // Unit 3 lies beyond the block's two textures. Its selection has to survive, because setState
    // writes the first textureCount units and leaves the others as they are.
    device.selectTexture(3, 9);
    StateBlock block = {};
    block.textures[0] = 5;
    block.textures[1] = 6;
    block.textureCount = 2;
    block.vertexShader = 1;
    block.pixelShader = 2;
    device.setState(block);
    EXPECT_EQ(device.selectedTextures[0], 5);
    EXPECT_EQ(device.selectedTextures[1], 6);
    EXPECT_EQ(device.selectedTextures[2], -1);
    EXPECT_EQ(device.selectedTextures[3], 9);
    EXPECT_EQ(device.selectedVertexShader, 1);
    EXPECT_EQ(device.selectedPixelShader, 2);

    // A count beyond the arrays stops at 16 instead of writing past them.
    for (int u = 0; u < MaxTextureUnits; ++u)
        block.textures[u] = 100 + u;
    // The limit is the length of the arrays and not the device's 4 units: slot 15 receives 100 +
    // 15 = 115.
    block.textureCount = 1000;
    device.setState(block);
    EXPECT_EQ(device.selectedTextures[15], 115);
    EXPECT_EQ(device.selectedVertexShader, 1);
}

// Locking a state applies it at once and takes its bit out of applyMask, so later apply calls pass
// over it until unlockState puts the bit back.
TEST(GraphicsDeviceState, LockedBlendingIsAppliedOnceAndThenLeftAlone)
{
    RecordingDevice device(1);
    device.blendingOn = true;  // the API blends, nothing selects it
    device.setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeSubtract);
    // setBlending also turns the selection on. Clearing the flag by hand leaves known factors with
    // blending off, which is the state to be locked.
    device.blendingSelected = false;
    device.lockState(StateBlending);
    // At once, and always with the add mode.
    EXPECT_EQ(device.take(), Log({"applyBlending " + std::to_string(0x302) + " " + std::to_string(0x303) + " " +
                                  blendAdd + " off"}));
    EXPECT_EQ(device.applyMask & StateBlending, 0u);

    // A selection made while the state is locked is accepted but must not reach the driver. The
    // loop below searches the whole log, as the other states are still applied.
    device.setBlending(BlendOne, BlendOne, BlendModeAdd);
    device.apply();
    for (const std::string& call : device.take())
        EXPECT_EQ(call.find("applyBlending"), std::string::npos) << call;

    device.unlockState(StateBlending);
    EXPECT_EQ(device.applyMask, uint32_t(StateAll));
    // The factors are selected again after the unlock, so that this apply has blending to send.
    // Blending is the last call of an apply, which is why back() finds it.
    device.setBlending(BlendOne, BlendOne, BlendModeAdd);
    device.apply();
    EXPECT_EQ(device.take().back(), "applyBlending 1 1 " + blendAdd + " on");
}

// The combine modes hang on the pixel shader bit. While that bit is locked out, a unit gets only
// its switch, texture and texture coordinate calls.
TEST(GraphicsDeviceState, LockedShadersAreAppliedOnceAndTheirCombineStateStays)
{
    RecordingDevice device(1);
    device.setPixelShader(2);
    device.setVertexShader(1);
    device.lockState(StatePixelShader | StateVertexShader);
    // Locking sends just the two shader calls, in the order apply uses, with no unit switch and no
    // combine modes.
    EXPECT_EQ(device.take(), Log({"applyPixelShader 2", "applyVertexShader 1"}));

    // Without StatePixelShader neither the shader nor the combine modes are applied.
    device.setTextureEnv(EnvAdd);
    device.apply();
    EXPECT_EQ(device.take(), Log({"activateTextureUnit 0", "applyTexture -1", "applyTexGen 0",
                                  "applyBlending -1 -1 " + blendAdd + " off"}));
    // Only the pixel shader is released; the vertex shader bit stays out of the mask for the
    // checks below.
    device.unlockState(StatePixelShader);
    device.setTextureEnv(EnvAdd);
    device.apply();
    const Log log = device.take();
    // With one unit the combine modes are at index 3 and the pixel shader at 4. Index 5 would be
    // the vertex shader, but as that is locked the blending line moves up into its place.
    EXPECT_EQ(log[3], "applyTextureEnv 4 4");
    EXPECT_EQ(log[4], "applyPixelShader -1");
    EXPECT_EQ(log[5].find("applyVertexShader"), std::string::npos);
}

// Every field is first moved away from its default, so a field that initStateCache forgot would be
// seen. The call works on the fields alone and sends nothing, so it suits a moment when the API
// itself is known to be at its defaults.
TEST(GraphicsDeviceState, InitStateCacheReturnsTheCacheToTheApiDefaults)
{
    RecordingDevice device(2);
    device.currentTextures[1] = 4;
    device.currentColorEnv[0] = EnvDot3;
    device.currentTexGen[1] = TexGenObjectLinear;
    device.activeUnit = 1;
    device.currentSrcFactor = BlendOne;
    device.currentBlendMode = BlendModeSubtract;
    device.blendingOn = true;
    device.currentPixelShader = device.currentVertexShader = device.currentRenderTarget = 3;
    device.setTexture(5);
    device.setBlending(BlendOne, BlendOne, BlendModeAdd);
    device.initStateCache();
    EXPECT_EQ(device.currentTextures[1], -1);
    EXPECT_EQ(device.currentColorEnv[0], EnvModulate);
    EXPECT_EQ(device.currentTexGen[1], TexGenNone);
    EXPECT_EQ(device.activeUnit, 0);
    EXPECT_EQ(device.currentSrcFactor, -1);
    EXPECT_EQ(device.currentBlendMode, BlendModeAdd);
    EXPECT_FALSE(device.blendingOn);
    EXPECT_EQ(device.currentPixelShader, -1);
    EXPECT_EQ(device.currentVertexShader, -1);
    EXPECT_EQ(device.currentRenderTarget, -1);
    EXPECT_EQ(device.selectedTextures[0], -1);  // and the selection is reset
    EXPECT_FALSE(device.blendingSelected);
    EXPECT_TRUE(device.take().empty());
}

// A handle is the index of an entry and must keep its meaning while others come and go. Deleting
// therefore never shortens or shifts the list, it only marks the entry as free for the next add.
TEST(GraphicsDeviceTextures, FreedSlotsAreReusedAndHandlesStayPut)
{
    RecordingDevice device;
    device.setAnisotropicDefault(true);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(device.addTexture(liveRecord(10 + i)), TextureID(i));
    // Each add logs one line, so index 4 belongs to the fifth texture. The line names the handle
    // 4, not the object name 14.
    EXPECT_EQ(device.take()[4], "setAnisotropic 4 1");

    device.deleteTexture(3);
    // Here the driver gets the object name: handle 3 was added as 10 + 3 = 13.
    EXPECT_EQ(device.take(), Log({"deleteTextureObject 13"}));
    // A name of 0 is the mark of a free entry. A record added with name 0 would look free and
    // could not be told from a deleted one.
    EXPECT_EQ(device.textures[3].name, 0u);
    EXPECT_EQ(device.textures[3].images[0], nullptr);
    EXPECT_EQ(device.textures.count(), 5u);

    // Deleting a free entry or a handle outside the list does nothing.
    device.deleteTexture(3);
    device.deleteTexture(5);
    device.deleteTexture(-1);
    EXPECT_TRUE(device.take().empty());

    EXPECT_EQ(device.addTexture(liveRecord(20)), 3);
    EXPECT_EQ(device.textures[3].name, 20u);
    EXPECT_EQ(device.take(), Log({"setAnisotropic 3 1"}));
    EXPECT_EQ(device.addTexture(liveRecord(21)), 5);  // no free entry: appended
    EXPECT_EQ(device.textures[4].name, 14u);
    device.releaseAll();
}

// One images array serves the three types, so the record's type decides how the pointers in it are
// read and deleted.
TEST(GraphicsDeviceTextures, DeletingFreesTheImagesOfEveryType)
{
    // The leak checker of the sanitizer build sees any image left behind.
    RecordingDevice device;
    TextureRecord cube = {};
    cube.name = 1;
    cube.type = TextureCube;
    for (int i = 0; i < 6; i += 2)  // missing faces are skipped
        cube.images[i] = new ImageData;
    TextureRecord volume = {};
    volume.name = 2;
    volume.type = Texture3D;
    volume.images[0] = new VolumeImage;
    // The zeroed type counts as Texture2D and the image pointer is null, so this entry is live by
    // its name but has no image to free.
    TextureRecord empty2D = {};
    empty2D.name = 3;
    device.deleteTexture(device.addTexture(cube));
    device.deleteTexture(device.addTexture(volume));
    device.deleteTexture(device.addTexture(liveRecord(4)));
    device.deleteTexture(device.addTexture(empty2D));
    // Each texture is deleted before the next is added, so the four take turns in entry 0 and the
    // list never grows beyond one.
    EXPECT_EQ(device.textures.count(), 1u);
}

// nextTexture returns the next live handle after the one given. Starting with -1 and feeding each
// result back visits the live entries, until -1 comes back as the end.
TEST(GraphicsDeviceTextures, NextTextureWalksTheLiveEntries)
{
    RecordingDevice device;
    EXPECT_EQ(device.nextTexture(-1), -1);
    for (uint32_t i = 0; i < 5; ++i)
        device.addTexture(liveRecord(10 + i));
    device.deleteTexture(0);
    device.deleteTexture(2);
    device.deleteTexture(4);
    EXPECT_EQ(device.nextTexture(-1), 1);
    EXPECT_EQ(device.nextTexture(1), 3);
    EXPECT_EQ(device.nextTexture(3), -1);
    // A start beyond the list ends the walk at once instead of reading outside it.
    EXPECT_EQ(device.nextTexture(100), -1);
    device.deleteTexture(1);
    device.deleteTexture(3);
    EXPECT_EQ(device.nextTexture(-1), -1);
}

// Pixel and vertex shaders live in two lists, so the same handle number can be valid in both and
// freeing it in one leaves the other alone.
TEST(GraphicsDeviceShaders, ListsReuseFreedEntriesSeparately)
{
    RecordingDevice device;
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(device.addPixelShader(PixelShaderRecord{30 + i, nullptr, 0, FragmentProgramType}), ShaderID(i));
        EXPECT_EQ(device.addVertexShader(VertexShaderRecord{40 + i, nullptr, 0}), ShaderID(i));
    }
    device.deletePixelShader(1);
    // The second delete of handle 1 finds a free entry, and handle 7 below lies past the end.
    // Neither adds a line to the log.
    device.deletePixelShader(1);
    device.deleteVertexShader(0);
    device.deleteVertexShader(7);
    EXPECT_EQ(device.take(), Log({"deletePixelShaderObject 31", "deleteVertexShaderObject 40"}));
    // This form takes a type and an existing object name and builds the record itself. It fills
    // the freed entry 1 like the other form would.
    EXPECT_EQ(device.addPixelShader(RegisterCombinersType, 50), 1);
    EXPECT_EQ(device.pixelShaders[1].type, RegisterCombinersType);
    EXPECT_EQ(device.addVertexShader(VertexShaderRecord{51, nullptr, 0}), 0);
    EXPECT_EQ(device.addVertexShader(VertexShaderRecord{52, nullptr, 0}), 3);
    EXPECT_TRUE(device.take().empty());  // registering calls nothing
}

// The order matters: the selection is reset and applied and the textures unbound before objects
// are deleted, so no object is deleted while the device still has it bound.
TEST(GraphicsDeviceResources, ReleaseAllResetsAppliesUnbindsAndDeletesFromTheEnd)
{
    RecordingDevice device(2);
    device.addTexture(liveRecord(10));
    device.addTexture(liveRecord(11));
    device.addPixelShader(PixelShaderRecord{20, nullptr, 0, FragmentProgramType});
    device.addPixelShader(PixelShaderRecord{21, nullptr, 0, AtiFragmentShaderType});
    device.addVertexShader(VertexShaderRecord{30, nullptr, 0});
    device.addVertexShader(VertexShaderRecord{31, nullptr, 0});
    // Leaves a free entry at the front of the list. releaseAll has to skip it, so only 31 is
    // expected among the vertex shaders.
    device.deleteVertexShader(0);
    device.take();
    device.setTexture(1);  // dropped by the reset
    device.setBlending(BlendOne, BlendOne, BlendModeAdd);
    device.releaseAll();
    Log expected = idleApply(2);
    expected.back() = "applyBlending 1 1 " + blendAdd + " off";  // factors survive the reset, unused
    // Textures go first, then pixel shaders, then vertex shaders, each list from its last entry to
    // its first.
    for (const char* call :
         {"unbindAllTextures", "deleteTextureObject 11", "deleteTextureObject 10", "deletePixelShaderObject 21",
          "deletePixelShaderObject 20", "deleteVertexShaderObject 31"})
        expected.push_back(call);
    EXPECT_EQ(device.take(), expected);
    EXPECT_EQ(device.nextTexture(-1), -1);
    EXPECT_EQ(device.pixelShaders[0].name, 0u);
    EXPECT_EQ(device.vertexShaders[1].name, 0u);
}

// The result tells whether a switch took place. The window is already current on a new device, so
// the answer is false and no state is flushed.
TEST(GraphicsDeviceRenderTarget, WindowToWindowIsANoOp)
{
    RecordingDevice device;
    EXPECT_FALSE(device.setRenderTarget(-1));
    EXPECT_TRUE(device.take().empty());
}

TEST(GraphicsDeviceRenderTarget, SwitchingInAndOutOfATarget)
{
    RecordingDevice device(2);
    const TextureID target = device.createRenderTarget(64, 32, false, false, 0);
    ASSERT_EQ(target, 0);
    device.take();

    EXPECT_TRUE(device.setRenderTarget(target));
    // Entering a target first applies an empty selection. This unbinds the textures, among them
    // possibly the target itself, before it is drawn into.
    Log expected = idleApply(2);
    expected.push_back("activateTextureUnit 0");
    expected.push_back("rt.makeCurrent");
    EXPECT_EQ(device.take(), expected);
    EXPECT_EQ(device.currentRenderTarget, target);
    EXPECT_FALSE(device.setRenderTarget(target));
    EXPECT_TRUE(device.take().empty());

    EXPECT_TRUE(device.setRenderTarget(-1));
    // Leaving runs in a fixed order: the target's own texture, handle 0 here, is bound on unit 0
    // and rendering ended; then the empty state is applied and the window made current. The plain
    // "makeCurrent" is the device's, the "rt." lines come from the target object.
    expected = {"activateTextureUnit 0", "applyTexture 0", "rt.endRendering"};
    for (const std::string& call : idleApply(2))
        expected.push_back(call);
    expected.push_back("activateTextureUnit 0");
    expected.push_back("makeCurrent");
    EXPECT_EQ(device.take(), expected);
    EXPECT_EQ(device.currentRenderTarget, -1);

    // From one target straight to another: the first is ended, the second made current.
    const TextureID second = device.createRenderTarget(8, 8, false, true, 0);
    device.setRenderTarget(target);
    device.take();
    EXPECT_TRUE(device.setRenderTarget(second));
    const Log log = device.take();
    // Only the first three lines and the last are compared, as the empty apply between them has
    // been checked above.
    EXPECT_EQ(Log(log.begin(), log.begin() + 3),
              Log({"activateTextureUnit 0", "applyTexture 0", "rt.endRendering"}));
    EXPECT_EQ(log.back(), "rt.makeCurrent");
    EXPECT_EQ(device.currentRenderTarget, second);
    device.releaseAll();
}

TEST(GraphicsDeviceRenderTarget, OnlyRenderTargetsCanBeMadeCurrentOrGivenAFace)
{
    RecordingDevice device(1);
    const TextureID plain = device.addTexture(liveRecord(10));
    const TextureID cube = device.createRenderTarget(16, 16, false, true, 0);
    device.take();
    // The three handles are a live texture that is no render target, one past the end of the list
    // and a negative one. The last is -5 because -1 would mean the window.
    for (TextureID id : {plain, TextureID(7), TextureID(-5)}) {
        EXPECT_FALSE(device.setRenderTarget(id)) << id;
        EXPECT_FALSE(device.setRenderTargetFace(id, 1)) << id;
    }
    EXPECT_TRUE(device.take().empty());
    EXPECT_EQ(device.currentRenderTarget, -1);
    // A face can be chosen while the window is current; the call goes straight to the target
    // object and makes no switch.
    EXPECT_TRUE(device.setRenderTargetFace(cube, 4));
    EXPECT_EQ(device.take(), Log({"rt.selectCubeFace 4"}));
    device.releaseAll();
}

}  // namespace
