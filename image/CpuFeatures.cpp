/*
 * Probes the processor once per feature, on the first call, and keeps the answer in a
 * function-local static.
 */
#include "image/CpuFeatures.h"

bool cpuHasSsse3()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
#else
    return false;
#endif
}

bool cpuHasAvx2()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    // 32-bit x86 builds also end up here, though they still probe for SSSE3.
    return false;
#endif
}
