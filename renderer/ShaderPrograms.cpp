#include "renderer/GraphicsDevice.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "text/WholeFile.h"

namespace {

// The whole file as it is, in a malloc'ed buffer (at least one byte, so that an empty file
// still has one); null when it cannot be opened or read in full.
char* readProgramText(const char* path, int32_t& length)
{
    length = 0;
    std::vector<uint8_t> bytes;
    if (!path || !readWholeFile(path, bytes) || bytes.size() > 0x7FFFFFFF)
        return nullptr;
    char* text = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!text)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(text, bytes.data(), bytes.size());
    length = int32_t(bytes.size());
    return text;
}

}  // namespace

ShaderID GraphicsDevice::loadPixelShader(uint32_t type, const char* path)
{
    PixelShaderRecord record = {0, nullptr, 0, type};
    char* text = nullptr;
    // The file comes first so that a missing one leaves no API object behind.
    if (path && !(text = readProgramText(path, record.length)))
        return -1;
    createPixelShaderObject(record);
    if (text) {
        record.text = text;
        uploadPixelShader(record);
        std::free(text);
        record.text = nullptr;
    }
    return addPixelShader(record);
}

ShaderID GraphicsDevice::loadVertexShader(const char* path)
{
    VertexShaderRecord record = {0, nullptr, 0};
    char* text = readProgramText(path, record.length);
    if (!text)
        return -1;
    createVertexShaderObject(record);
    record.text = text;
    uploadVertexShader(record);
    std::free(text);
    record.text = nullptr;
    return addVertexShader(record);
}

ShaderID GraphicsDevice::addPixelShader(uint32_t type, uint32_t name)
{
    PixelShaderRecord record = {name, nullptr, 0, type};
    return addPixelShader(record);
}
