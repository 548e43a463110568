/*
 * Skips repeated client texture unit switches by comparing with one cached value, which a context
 * change resets.
 */
#include "glext/GLCalls.h"

GLCallCounts glFrameCalls;

namespace {
const GLenum kUnknownUnit = 0;
GLenum clientUnit = kUnknownUnit;
uint32_t generation = 0;
}  // namespace

void clientActiveTexture(GLenum unit)
{
    if (unit == clientUnit) {
        ++glFrameCalls.cacheHits;
        return;
    }
    ++glFrameCalls.cacheMisses;
    if (!glClientActiveTextureARB)
        return;
    clientUnit = unit;
    glClientActiveTextureARB(unit);
    ++glFrameCalls.state;
}

void contextMadeCurrent()
{
    // No texture unit's enum is 0, so the next real request misses and is sent.
    clientUnit = kUnknownUnit;
    ++generation;
}

uint32_t contextGeneration() { return generation; }
