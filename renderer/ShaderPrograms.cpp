#include "renderer/GraphicsDevice.h"

ShaderID GraphicsDevice::loadPixelShader(uint32_t, const char*) { return -1; }
ShaderID GraphicsDevice::loadVertexShader(const char*) { return -1; }
ShaderID GraphicsDevice::addPixelShader(uint32_t type, uint32_t name)
{
    PixelShaderRecord record = {name, nullptr, 0, type};
    return addPixelShader(record);
}
