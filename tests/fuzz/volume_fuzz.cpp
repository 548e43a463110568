// libFuzzer target: the DDS volume reader over arbitrary bytes, then the 3D mip chain.
#include "image/VolumeImage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VolumeImage volume;
    if (!volume.loadFromMemory(data, size)) {
        if (volume.getPixels() || volume.getWidth())
            __builtin_trap();
        return 0;
    }
    VolumeImage copy(volume);
    copy.buildMipChain();
    for (int k = 0; copy.levelPixels(k); ++k)
        if (copy.levelWidth(k) < 1)
            __builtin_trap();
    return 0;
}
