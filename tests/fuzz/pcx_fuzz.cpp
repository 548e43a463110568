// libFuzzer target: the PCX reader over arbitrary bytes.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzImageReader(data, size, "fuzz.pcx");
    return 0;
}
