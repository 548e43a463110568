/*
 * Keeps the latest samples in a ring and finds their median by repeated selection, each pass
 * taking the smallest sample above the previous pick.
 */
#include "app/FpsCounter.h"

#include <climits>

FpsCounter fpsCounter;

void FpsCounter::add(float fps)
{
    samples[index] = fps;
    if (++index >= kSamples)
        index = 0;
}

float FpsCounter::median() const
{
    const float none = 1e30f;
    float previous = 0;
    // The eighth of 15 distinct values has seven on either side. Samples of 50, 60 and 60 with the
    // rest 0 give 50, then 60, then stop.
    for (int pass = 0; pass < 8; ++pass) {
        float candidate = none;
        for (float s : samples)
            if (s > previous && s < candidate)
                candidate = s;
        // No larger value left: keep the largest one found rather than the sentinel.
        if (candidate == none)
            break;
        previous = candidate;
    }
    return previous;
}

int FpsCounter::value() const
{
    const double rounded = static_cast<double>(median()) + 0.5;
    return rounded >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(rounded);
}
