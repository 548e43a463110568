#pragma once
// The demo file: a headerless sequence of 20-byte records, one per recorded frame.
// Portable, so that its reader also builds (and is fuzzed) natively.
#include <cstddef>
#include <cstdint>

// One recorded frame of a demo: 20 bytes in the file, little-endian floats.
struct DemoRecord {
    float positionX, positionY, positionZ;
    float angleX, angleY;
};
static_assert(sizeof(DemoRecord) == 20, "demo records are 20 bytes on disk");

// The records of a demo file's bytes: size divided by 20 of them, trailing bytes ignored.
// On success `frames` is a block from malloc (the caller frees it) of `count` records.
// False when the bytes hold no whole record (or the block cannot be had); `frames` and
// `count` are then left alone.
bool demoRecordsFromBytes(const uint8_t* bytes, size_t size, DemoRecord*& frames, unsigned& count);
// The same for the whole file; false also when it cannot be read.
bool readDemoFile(const char* path, DemoRecord*& frames, unsigned& count);
