#pragma once

#include <cstdio>

// Closes a file written with stdio. `written` says whether every write succeeded. False
// (with the failure reason set) when one did not or the close fails; the half-written
// file is then removed, so nothing is left that reads back as a good one.
bool closeWrittenFile(std::FILE* file, const char* path, bool written);
