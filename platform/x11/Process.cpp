/*
 * Finds the running executable, changes the working directory and keeps main's arguments for later
 * callers.
 */
#include "platform/Process.h"

#include <unistd.h>

namespace platform {

bool programPath(char* path, size_t size)
{
    if (size == 0)
        return false;
    const ssize_t n = readlink("/proc/self/exe", path, size);
    // readlink adds no terminator and cuts long paths silently, so a full buffer counts as
    // failure.
    if (n <= 0 || static_cast<size_t>(n) >= size)
        return false;
    path[n] = 0;
    return true;
}

bool setWorkingDirectory(const char* folder) { return chdir(folder) == 0; }

namespace {
int count = 0;
char** values = nullptr;
}  // namespace

void setArguments(int argc, char** argv)
{
    count = argc;
    values = argv;
}

int argumentCount() { return count; }
char** arguments() { return values; }

}  // namespace platform
