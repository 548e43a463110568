#pragma once
// The model file reader's check that every index names one of its batch's vertices, in the
// widest form the processor has; the narrower forms stay for other processors and are
// checked against each other in the tests.
#include <cstddef>
#include <cstdint>

enum class IndexCheck { Scalar, Sse2, Avx2 };

bool indexCheckAvailable(IndexCheck check);
// The widest form this processor has.
IndexCheck widestIndexCheck();

// Whether each of the n indexes is below vertexCount (at most 2^31 - 1), without a branch
// per index.
bool indicesBelow(const uint32_t* v, size_t n, uint32_t vertexCount, IndexCheck check);
bool indicesBelow(const uint16_t* v, size_t n, uint32_t vertexCount);
