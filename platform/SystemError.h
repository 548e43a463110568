#pragma once
// The one place where system error codes become words.
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32
// The system's message for an error code, without its closing line break; "System error
// N" when the system has no text for it.
std::string systemErrorText(DWORD code);
#else
// Keeps a failure of the window system (an X protocol error) as the pending error.
void reportSystemError(const std::string& text);
#endif

// The pending system error as text, then cleared (on Windows the calling thread's error
// code, on X11 the last X error); empty when no error is pending.
std::string takeLastSystemError();

// "what: <text of the pending error>", for a call that just failed.
std::string describeFailure(const char* what);

}  // namespace platform
