#include "platform/ErrorMessage.h"

#include <cstdio>
#include <string>

#include "platform/SystemError.h"

namespace platform {

void showErrorMessage(NativeWindow, const char* text, const char* title)
{
    std::fprintf(stderr, "%s: %s\n", title, text);
    reportSystemError(std::string(title) + ": " + text);
}

}  // namespace platform
