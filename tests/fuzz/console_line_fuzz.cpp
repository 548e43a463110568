// libFuzzer target: the console's handling of a typed line without a window. The input is
// the history so far, a NUL, and the typed line (as the input line could hold it). The
// command word must be recognised whatever its case, the "set" and "rm" arguments must be
// terminated within their buffers, the value of "set" must come from its value text, and
// the history must end with the line's entry and stay within its limit.
//   build/fuzz/fuzz/console_line_fuzz -max_total_time=600 build/fuzz/corpus-console_line_fuzz tests/fuzz/corpus/console_line
#include "shell/ConsoleLine.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool terminated(const char* buffer) { return std::memchr(buffer, 0, TokenReader::kBufferSize) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string history = split == std::string::npos ? std::string() : input.substr(0, split);
    std::string line = split == std::string::npos ? input : input.substr(split + 1);
    line = line.substr(0, line.find('\0'));

    const ConsoleLineParts parsed = parseConsoleLine(line.c_str());
    if (!terminated(parsed.name) || !terminated(parsed.value))
        __builtin_trap();
    const bool takesArguments = parsed.command == ConsoleCommand::Set || parsed.command == ConsoleCommand::Delete;
    if (parsed.complete && !takesArguments)
        __builtin_trap();
    if (parsed.complete && parsed.name[0] == '\0')
        __builtin_trap();
    // The first word decides: the same line in capitals names the same command.
    std::string upper = line;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (parseConsoleLine(upper.c_str()).command != parsed.command)
        __builtin_trap();

    if (parsed.command == ConsoleCommand::Set && parsed.complete) {
        const SettingValue value = parseSettingValue(parsed.value);
        if (value.isString != (parsed.value[0] == '"') || value.text.size() >= TokenReader::kBufferSize ||
            (value.isString && value.text.find('"') != std::string::npos))
            __builtin_trap();
    }

    const uint32_t limit = 1 + uint32_t(size % 4096);
    TextString out(history.c_str());
    TextString given(size % 3 ? "" : "reply \r\n\t");
    appendConsoleEntry(out, line.c_str(), given);
    trimConsoleHistory(out, limit);
    const std::string result(out.text(), out.length());
    if (result.size() > limit || std::strlen(out.text()) != out.length())
        __builtin_trap();
    // What is left is the newest part of the history, cut at a line break.
    const std::string reply = size % 3 ? "Command OK" : "reply";
    if (reply != given.text())
        __builtin_trap();
    const std::string whole = history + "\r\n> " + line + "\r\n" + reply;
    if (whole.compare(whole.size() - result.size(), result.size(), result) != 0)
        __builtin_trap();
    if (!result.empty() && result.compare(0, 2, "\r\n") != 0 && result != whole)
        __builtin_trap();
    return 0;
}
