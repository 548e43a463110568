#include "platform/SystemError.h"

namespace platform {

std::string systemErrorText(DWORD code)
{
    char* message = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&message), 0, nullptr);
    std::string text;
    if (length != 0 && message)
        text.assign(message, length);
    else
        text = "System error " + std::to_string(static_cast<int>(code));
    if (message)
        LocalFree(message);
    // The system's texts end in a line break, which would draw as a blank line.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::string takeLastSystemError()
{
    const DWORD code = GetLastError();
    if (code == 0)
        return std::string();
    std::string text = systemErrorText(code);
    SetLastError(0);
    return text;
}

std::string describeFailure(const char* what)
{
    const DWORD code = GetLastError();
    std::string text = what;
    if (code != 0)
        text += ": " + systemErrorText(code);
    return text;
}

}  // namespace platform
