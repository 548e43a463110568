#include "platform/Timer.h"

#include <time.h>

namespace platform {

namespace {
// 100 ns ticks, the rate Windows' performance counter usually has: the processor-clock
// measurement multiplies tick counts by it, which must stay far from overflow.
constexpr int64_t kTicksPerSecond = 10000000;
}  // namespace

int64_t performanceCounter()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec / (1000000000 / kTicksPerSecond);
}

int64_t performanceFrequency() { return kTicksPerSecond; }

}  // namespace platform
