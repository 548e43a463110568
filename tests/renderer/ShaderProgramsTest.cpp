/*
 * Checks loading shader programs from files into the device's shader lists. A load reads the file,
 * creates a driver object, uploads the text and stores a record whose index is the handle.
 * RecordingDevice logs object names and text lengths and keeps the uploaded texts, which the tests
 * compare with the bytes of the fixture files. Failure to read gives -1 with nothing created, but
 * a null path for a pixel shader is a valid request for an empty object.
 */
#include "support/RecordingDevice.h"

#include "image/ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

std::string program(const char* name) { return std::string(LD_TEST_DATA) + "/renderer/" + name; }

// Returns the bytes unchanged, line ends included. A file that cannot be read marks the test as
// failed but lets it run on, because the fatal ASSERT macros cannot be used in a function that
// returns a value.
std::string fileText(const std::string& path)
{
    Bytes bytes;
    EXPECT_TRUE(readFile(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

TEST(LoadVertexShader, SendsTheFileByteForByte)
{
    RecordingDevice device;
    const std::string path = program("passthrough.vsh");
    const std::string bytes = fileText(path);
    // Without a CR in the fixture, a loader that reads in text mode could pass unnoticed, so the
    // test stops here if the line ends were converted.
    ASSERT_NE(bytes.find('\r'), std::string::npos);  // the fixture keeps its CR LF pairs
    const ShaderID id = device.loadVertexShader(path.c_str());
    EXPECT_EQ(id, 0);
    EXPECT_EQ(device.take(),
              Log({"createVertexShaderObject", "uploadVertexShader 1 " + std::to_string(bytes.size())}));
    ASSERT_EQ(device.uploadedTexts.size(), 1u);
    EXPECT_EQ(device.uploadedTexts[0], bytes);
    EXPECT_EQ(device.vertexShaders[0].name, 1u);
    EXPECT_EQ(device.vertexShaders[0].text, nullptr);  // released once the driver has it
    // The length outlives the text, so the record still tells the size of the program after its
    // pointer is cleared.
    EXPECT_EQ(device.vertexShaders[0].length, int32_t(bytes.size()));
    // Loading only registers the shader. It becomes current through selection and apply.
    EXPECT_EQ(device.currentVertexShader, -1);
}

TEST(LoadVertexShader, MissingFileGivesMinusOneAndTouchesNothing)
{
    RecordingDevice device;
    EXPECT_EQ(device.loadVertexShader(program("missing.vsh").c_str()), -1);
    EXPECT_EQ(device.loadVertexShader(nullptr), -1);
    EXPECT_EQ(device.loadPixelShader(FragmentProgramType, program("missing.fsh").c_str()), -1);
    // The file is read before any object is created, so there is nothing to undo when reading
    // fails.
    EXPECT_TRUE(device.take().empty());  // no program object is left behind either
    EXPECT_EQ(device.vertexShaders.count(), 0u);
    EXPECT_EQ(device.pixelShaders.count(), 0u);
}

TEST(LoadVertexShader, EachLoadIsANewObjectAndFreedHandlesComeBack)
{
    RecordingDevice device;
    const std::string path = program("passthrough.vsh");
    EXPECT_EQ(device.loadVertexShader(path.c_str()), 0);
    EXPECT_EQ(device.loadVertexShader(path.c_str()), 1);
    EXPECT_EQ(device.loadVertexShader(path.c_str()), 2);
    EXPECT_NE(device.vertexShaders[0].name, device.vertexShaders[1].name);
    device.deleteVertexShader(0);
    device.take();
    EXPECT_EQ(device.loadVertexShader(path.c_str()), 0);
    // The handle 0 is reused, the driver object is not: three loads took the names 1 to 3, so this
    // one gets 4.
    EXPECT_EQ(device.vertexShaders[0].name, 4u);
    EXPECT_EQ(device.vertexShaders.count(), 3u);
    device.releaseAll();
}

TEST(LoadPixelShader, FragmentProgramFromAFile)
{
    RecordingDevice device;
    const std::string path = program("colour.fsh");
    const ShaderID id = device.loadPixelShader(FragmentProgramType, path.c_str());
    EXPECT_EQ(id, 0);
    EXPECT_EQ(device.take(), Log({"createPixelShaderObject " + std::to_string(FragmentProgramType),
                                  "uploadPixelShader 1 " + std::to_string(fileText(path).size())}));
    EXPECT_EQ(device.uploadedTexts.at(0), fileText(path));
    EXPECT_EQ(device.pixelShaders[0].type, FragmentProgramType);
    EXPECT_EQ(device.pixelShaders[0].text, nullptr);
}

// An empty file counts as read. It must give a live handle and an upload of length 0, and not the
// -1 of a missing file.
TEST(LoadPixelShader, EmptyFileUploadsAZeroLengthText)
{
    RecordingDevice device;
    EXPECT_EQ(device.loadPixelShader(FragmentProgramType, program("empty.fsh").c_str()), 0);
    EXPECT_EQ(device.take().back(), "uploadPixelShader 1 0");
    EXPECT_EQ(device.uploadedTexts.at(0), "");
}

// With a null path the object is created and listed but nothing is uploaded, so the caller can
// fill it by other means. loadVertexShader differs here and returns -1 for null.
TEST(LoadPixelShader, NullPathLeavesTheNewObjectForTheCaller)
{
    RecordingDevice device;
    // Entry 0 is taken beforehand, so the new object has to be stored under its own handle 1. The
    // last two checks show that entry 0 was not overwritten.
    EXPECT_EQ(device.addPixelShader(RegisterCombinersType, 77), 0);
    const ShaderID id = device.loadPixelShader(AtiFragmentShaderType, nullptr);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(device.take(), Log({"createPixelShaderObject " + std::to_string(AtiFragmentShaderType)}));
    EXPECT_EQ(device.pixelShaders[1].type, AtiFragmentShaderType);
    EXPECT_NE(device.pixelShaders[1].name, 0u);
    EXPECT_EQ(device.pixelShaders[0].name, 77u);
    EXPECT_EQ(device.pixelShaders[0].type, RegisterCombinersType);
}

}  // namespace
