#pragma once
// The one place where system error codes become words.
#include <windows.h>

#include <string>

namespace platform {

// The system's message for an error code, without its closing line break; "System error
// N" when the system has no text for it.
std::string systemErrorText(DWORD code);

// The calling thread's pending error code as text, the code then reset to 0; empty when
// no error is pending.
std::string takeLastSystemError();

// "what: <text of the pending error>", for a call that just failed.
std::string describeFailure(const char* what);

}  // namespace platform
