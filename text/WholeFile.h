#pragma once
// Whole files in memory: every reader of ours takes a file's bytes at once.
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a whole file in binary mode. False (with the failure reason set) when it cannot be
// opened or read.
bool readWholeFile(const char* path, std::vector<uint8_t>& out);
// Reads a whole file in binary mode into one block from std::malloc, with a zero byte
// after its `size` bytes, for readers of text. The block is sized from the file's length
// up front, so the bytes are neither zero-filled first nor copied again; a file longer
// than its length said (or of a length that cannot be told) grows it. Null (with the
// failure reason set) when the file cannot be opened or read, or memory runs out.
char* readWholeText(const char* path, size_t& size);
// Writes bytes to a new file in binary mode. False when it cannot be created or any byte
// cannot be written; a file left half written is removed.
bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes);
