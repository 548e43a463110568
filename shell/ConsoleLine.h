#pragma once
// The console's handling of a typed line that needs no window: which built-in command it
// names and with what arguments, the value of "set", and the entry the line adds to the
// output history. Portable, so that it also builds (and is fuzzed) natively.
#include <cstdint>
#include <string>

#include "text/TextString.h"
#include "text/TokenReader.h"

enum class ConsoleCommand { Clear, Help, Set, Delete, Exit, Quit, Cpu, List, Application };

struct ConsoleLineParts {
    // The built-in command of the first word (without regard to case), or Application
    // for a line that goes to the application's hook.
    ConsoleCommand command = ConsoleCommand::Application;
    // "set": the variable name and the value text were both read; "rm" and "del": the
    // name was read. Otherwise the command does nothing.
    bool complete = false;
    char name[TokenReader::kBufferSize] = "";
    char value[TokenReader::kBufferSize] = "";
};

ConsoleLineParts parseConsoleLine(const char* line);

// A "set" value text: after an opening double quote, the text up to the next one (or to
// the end) as a string; otherwise its number as atoi reads it.
struct SettingValue {
    bool isString = false;
    std::string text;
    int32_t number = 0;
};

SettingValue parseSettingValue(const char* valueText);

// Adds a run line's entry to the history: "\r\n> ", the line as typed, "\r\n" and the
// reply, which first becomes "Command OK" when it is empty and loses trailing blanks,
// tabs and line breaks.
void appendConsoleEntry(TextString& history, const char* line, TextString& reply);

// Drops the oldest whole lines so that the history holds at most `limit` characters.
void trimConsoleHistory(TextString& history, uint32_t limit);
