#pragma once
// The OpenGL calls the framework makes, counted by class for the frame statistics, and
// the state that more than one drawing layer sets and so is cached here: the client
// texture unit (the device sets texture state, the model drawing sets client arrays).
#include "glext/Extensions.h"

#include <cstdint>

struct GLCallCounts {
    uint32_t state = 0;       // enables, modes, texture environment, pointers, matrices, unit switches
    uint32_t binds = 0;       // textures, programs, buffers
    uint32_t parameters = 0;  // program constants
    uint32_t draws = 0;       // draw calls and immediate-mode vertices
    uint32_t cacheHits = 0;   // compare-then-set comparisons that needed no call
    uint32_t cacheMisses = 0;

    uint32_t calls() const { return state + binds + parameters + draws; }
};

// The counts of the frame under way; the OpenGL application layer takes them at the swap.
extern GLCallCounts glFrameCalls;

// glClientActiveTextureARB, sent only when the unit differs from the one this context was
// last given.
void clientActiveTexture(GLenum unit);

// Every wglMakeCurrent of ours reports here: a newly current context may hold any client
// unit or active texture unit, so what was cached about them no longer holds. Caches of
// per-context state compare the generation they were filled in with the current one.
void contextMadeCurrent();
uint32_t contextGeneration();
