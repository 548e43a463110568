#pragma once
// Whole files in memory: every reader of ours takes a file's bytes at once.
#include <cstdint>
#include <vector>

// Reads a whole file in binary mode. False (with the failure reason set) when it cannot be
// opened or read.
bool readWholeFile(const char* path, std::vector<uint8_t>& out);
// Writes bytes to a new file in binary mode. False when it cannot be created or any byte
// cannot be written; a file left half written is removed.
bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes);
