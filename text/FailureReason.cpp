#include "text/FailureReason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

thread_local const char* reason = "";
thread_local char formatted[160];

}  // namespace

const char* failureReason() { return reason; }

bool failBecause(const char* text)
{
    reason = text ? text : "";
    return false;
}

bool failBecauseOfErrno(const char* what)
{
    const int code = errno;
    if (code == 0)
        return failBecause(what);
    std::snprintf(formatted, sizeof formatted, "%s: %s", what, std::strerror(code));
    reason = formatted;
    return false;
}

void clearFailureReason() { reason = ""; }
