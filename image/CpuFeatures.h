#pragma once

// Processor features that the image code's hand-vectorised paths are chosen by at run time.

// Whether the processor runs SSSE3 instructions (false where the build has no such path).
bool cpuHasSsse3();
// Whether the processor runs AVX2 instructions (false where the build has no such path).
bool cpuHasAvx2();
