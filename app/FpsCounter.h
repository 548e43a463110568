#pragma once
// The frame-rate counter of the overlay: frames per second of the last 15 frames, shown as
// a median found by selection, without sorting or allocating.
struct FpsCounter {
    static const int kSamples = 15;

    float samples[kSamples] = {};
    int index = 0;  // slot of the next sample

    // Stores one sample in the ring, over the oldest.
    void add(float fps);
    // The eighth smallest distinct positive sample: the median when the 15 samples differ.
    // With fewer than eight distinct positive samples (the first frames, or a frame rate
    // that repeats exactly) the largest of them; 0 when there is none.
    float median() const;
    // median() rounded to the nearest integer, within the int range.
    int value() const;
};

// The process-wide counter that the frame loop feeds.
extern FpsCounter fpsCounter;
