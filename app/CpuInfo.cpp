/*
 * Identifies the processor through CPUID and estimates its clock by timing a busy loop with two
 * counters. The decoding takes its CPUID source as a function pointer, so it works the same on the
 * real instruction and on a table; the overload without arguments passes the instruction and fills
 * the process-wide record.
 */
#include "app/CpuInfo.h"

#include <cstring>

#include "platform/Timer.h"

#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <cpuid.h>
#include <x86intrin.h>
#endif

CpuInfo cpuInfo;

uint64_t readTimeStampCounter() { return __rdtsc(); }

CpuidResult cpuid(uint32_t leaf)
{
    CpuidResult r{};
#if defined(_MSC_VER)
    int regs[4];
    __cpuid(regs, static_cast<int>(leaf));
    r = {static_cast<uint32_t>(regs[0]), static_cast<uint32_t>(regs[1]), static_cast<uint32_t>(regs[2]),
         static_cast<uint32_t>(regs[3])};
#else
    __cpuid(leaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
}

// Computes ticks / (counts / frequency), multiplying first so that the integer division loses
// little: 3,000,000 ticks over 10,000 counts at 10,000,000 counts per second give 3,000,000,000.
// The result is 0 when the performance counter did not advance.
int64_t measureCpuFrequency()
{
    const int64_t frequency = platform::performanceFrequency();
    const int64_t q0 = platform::performanceCounter();
    int64_t t0 = static_cast<int64_t>(readTimeStampCounter());
    // volatile keeps the optimiser from removing the wait.
    for (volatile int i = 0; i < 1000000; i = i + 1) {
    }
    const int64_t q1 = platform::performanceCounter();
    int64_t t1 = static_cast<int64_t>(readTimeStampCounter());
    int64_t product = (t1 - t0) * frequency;
    uint64_t elapsed = static_cast<uint64_t>(q1 - q0);
    if (elapsed == 0)
        return 0;
    return static_cast<int64_t>(static_cast<uint64_t>(product) / elapsed);
}

void identifyProcessor(CpuidQuery query, CpuInfo& info)
{
    // Cleared up front because the early returns below leave the remaining fields untouched. The
    // registers fill 12 vendor bytes without a terminator.
    info.vendor[12] = 0;
    info.brand[0] = 0;
    info.family = 0;
    info.hasCmov = info.hasMmx = info.hasSse = info.hasSse2 = false;
    info.hasMmxExt = info.has3DNowExt = info.has3DNow = false;

    CpuidResult r = query(0);
    uint32_t highest = r.eax;
    // The vendor text runs through EBX, EDX, ECX, not in register order.
    std::memcpy(info.vendor + 0, &r.ebx, 4);
    std::memcpy(info.vendor + 4, &r.edx, 4);
    std::memcpy(info.vendor + 8, &r.ecx, 4);
    if (highest < 1)
        return;

    r = query(1);
    // Bits 8 to 11 are the base family: 0x306A9 gives 6.
    info.family = static_cast<int>((r.eax >> 8) & 0xF);
    info.hasCmov = (r.edx >> 15) & 1;
    info.hasMmx = (r.edx >> 23) & 1;
    info.hasSse = (r.edx >> 25) & 1;
    info.hasSse2 = (r.edx >> 26) & 1;

    uint32_t highestExtended = query(0x80000000u).eax;
    if (highestExtended < 0x80000001u)
        return;
    r = query(0x80000001u);
    info.hasMmxExt = (r.edx >> 22) & 1;
    info.has3DNowExt = (r.edx >> 30) & 1;
    info.has3DNow = (r.edx >> 31) & 1;

    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t leaf = 0x80000002u + i;
        if (highestExtended < leaf)
            return;
        r = query(leaf);
        char* out = info.brand + 16 * i;
        std::memcpy(out + 0, &r.eax, 4);
        std::memcpy(out + 4, &r.ebx, 4);
        std::memcpy(out + 8, &r.ecx, 4);
        std::memcpy(out + 12, &r.edx, 4);
        // Ends the text after each 16-byte piece, so stopping early still leaves a valid string;
        // the third piece puts its terminator in brand[48], the last byte.
        out[16] = 0;
    }
}

void identifyProcessor() { identifyProcessor(&cpuid, cpuInfo); }
