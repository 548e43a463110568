#include "platform/Process.h"

#include <windows.h>

#include <cstdlib>

namespace platform {

bool programPath(char* path, size_t size)
{
    const DWORD n = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    // A path cut short by the buffer would name some other folder.
    return n > 0 && n < size;
}

bool setWorkingDirectory(const char* folder) { return SetCurrentDirectoryA(folder) != 0; }

int argumentCount() { return __argc; }
char** arguments() { return __argv; }

}  // namespace platform
