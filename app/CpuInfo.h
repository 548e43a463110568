#pragma once
// The processor's clock and identification.
#include <cstdint>

struct CpuInfo {
    char vendor[13];
    char brand[49];
    int family;
    bool hasCmov;
    bool hasMmx;
    bool hasSse;
    bool hasSse2;
    bool hasMmxExt;
    bool has3DNowExt;
    bool has3DNow;
};

// The process-wide record that identifyProcessor fills.
extern CpuInfo cpuInfo;

// One CPUID query: the four result registers of `leaf` (sub-leaf 0).
struct CpuidResult {
    uint32_t eax, ebx, ecx, edx;
};
using CpuidQuery = CpuidResult (*)(uint32_t leaf);

// The processor's time-stamp counter.
uint64_t readTimeStampCounter();
// Time-stamp counter ticks per second, measured against the performance counter over
// one million busy-wait iterations.
int64_t measureCpuFrequency();
// Fills cpuInfo from the CPUID instruction.
void identifyProcessor();
// Fills `info` from the given CPUID source (the instruction, or a table in tests).
void identifyProcessor(CpuidQuery query, CpuInfo& info);
// The CPUID instruction itself.
CpuidResult cpuid(uint32_t leaf);
