#pragma once
// The running program's own file and the working directory.
#include <cstddef>

namespace platform {

// The folder separator of the platform's paths.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The full path of the program's file; false when there is none or it does not fit.
bool programPath(char* path, size_t size);
bool setWorkingDirectory(const char* folder);

// The program's command line, the program's name first.
int argumentCount();
char** arguments();
#ifndef _WIN32
// Kept by the program entry.
void setArguments(int count, char** values);
#endif

}  // namespace platform
