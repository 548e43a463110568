#pragma once
// The platform's monotonic high-resolution clock, against which the time-stamp counter's
// rate is measured.
#include <cstdint>

namespace platform {

int64_t performanceCounter();
// Ticks of performanceCounter per second.
int64_t performanceFrequency();

}  // namespace platform
