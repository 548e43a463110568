// libFuzzer target: the demo file reader over arbitrary bytes. Bytes with a whole record
// must give their size divided by 20 records holding exactly their first bytes; fewer
// must be refused and leave the caller's block and count alone.
//   build/fuzz/fuzz/demo_file_fuzz -max_total_time=600 build/fuzz/corpus-demo_file_fuzz tests/fuzz/corpus/demo_file
#include "app/DemoFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DemoRecord untouched{};
    DemoRecord* frames = &untouched;
    unsigned count = 12345;
    const bool loaded = demoRecordsFromBytes(data, size, frames, count);
    const size_t records = size / sizeof(DemoRecord);
    if (loaded != (records > 0))
        __builtin_trap();
    if (!loaded) {
        if (frames != &untouched || count != 12345)
            __builtin_trap();
        return 0;
    }
    if (count != records || std::memcmp(frames, data, records * sizeof(DemoRecord)) != 0)
        __builtin_trap();
    std::free(frames);
    return 0;
}
