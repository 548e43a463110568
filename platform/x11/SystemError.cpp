/*
 * Keeps one error text for the whole process: a new report replaces the old, taking it empties the
 * store, and describeFailure words errno.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {
std::string pending;
}  // namespace

void reportSystemError(const std::string& text) { pending = text; }

std::string takeLastSystemError()
{
    std::string text;
    text.swap(pending);
    return text;
}

std::string describeFailure(const char* what)
{
    std::string text = what;
    if (errno != 0)
        text += std::string(": ") + std::strerror(errno);
    return text;
}

}  // namespace platform
