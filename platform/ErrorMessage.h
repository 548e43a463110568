#pragma once
// A failure the user must see: a message box with the error icon on Windows; on X11, which
// has no such box of its own, a line on standard error and the pending system error that
// the error overlay shows.
#ifdef _WIN32
#include "platform/Application.h"
#else
#include "platform/x11/Application.h"
#endif

namespace platform {

void showErrorMessage(NativeWindow owner, const char* text, const char* title);

}  // namespace platform
