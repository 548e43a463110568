#include "renderer/GraphicsDevice.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The whole file as it is, in a malloc'ed buffer (at least one byte, so that an empty file
// still has one); null when it cannot be opened or read in full.
char* readWholeFile(const char* path, int32_t& length)
{
    if (!path)
        return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    char* text = nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size >= 0 && size <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0) {
        text = static_cast<char*>(std::malloc(size_t(size) + 1));
        if (text && std::fread(text, 1, size_t(size), file) != size_t(size)) {
            std::free(text);
            text = nullptr;
        }
    }
    std::fclose(file);
    length = text ? int32_t(size) : 0;
    return text;
}

} // namespace

ShaderID GraphicsDevice::loadPixelShader(uint32_t type, const char* path)
{
    PixelShaderRecord record = {0, nullptr, 0, type};
    char* text = nullptr;
    // The file comes first so that a missing one leaves no API object behind.
    if (path && !(text = readWholeFile(path, record.length)))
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
    char* text = readWholeFile(path, record.length);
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
