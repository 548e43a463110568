/*
 * Turns a typed console line into a command with its arguments and keeps the output history as one
 * text. parseConsoleLine leaves the value of "set" as raw text, which parseSettingValue reads as a
 * string or a number. appendConsoleEntry begins each entry with a line break, and
 * trimConsoleHistory cuts at such breaks.
 */
#include "shell/ConsoleLine.h"

#include <cstdlib>
#include <cstring>

ConsoleLineParts parseConsoleLine(const char* line)
{
    ConsoleLineParts parsed;
    TokenReader reader;
    // A null line is read as empty text; it matches no word, so the command stays Application.
    reader.setText(line ? line : "");
    char word[TokenReader::kBufferSize] = "";
    reader.next(word);

    static const struct {
        const char* word;
        ConsoleCommand command;
    } words[] = {
        {"clear", ConsoleCommand::Clear}, {"help", ConsoleCommand::Help},  {"set", ConsoleCommand::Set},
        {"rm", ConsoleCommand::Delete},   {"del", ConsoleCommand::Delete}, {"exit", ConsoleCommand::Exit},
        {"quit", ConsoleCommand::Quit},   {"cpu", ConsoleCommand::Cpu},    {"list", ConsoleCommand::List},
        {"ls", ConsoleCommand::List},
    };
    for (const auto& w : words)
        if (equalsIgnoringCase(word, w.word)) {
            parsed.command = w.command;
            break;
        }

    // Each read moves the reader on, so the order matters; the && chain stops at the first that
    // fails and complete stays false.
    if (parsed.command == ConsoleCommand::Set)
        // The value text starts at the token after the name.
        parsed.complete = reader.next(parsed.name) && reader.next(nullptr) && reader.restOfText(parsed.value);
    else if (parsed.command == ConsoleCommand::Delete)
        parsed.complete = reader.next(parsed.name);
    return parsed;
}

SettingValue parseSettingValue(const char* valueText)
{
    SettingValue value;
    if (valueText[0] == '"') {
        const char* start = valueText + 1;
        const char* end = std::strchr(start, '"');
        value.isString = true;
        value.text = end ? std::string(start, end) : std::string(start);
    } else {
        value.number = std::atoi(valueText);
    }
    return value;
}

void appendConsoleEntry(TextString& history, const char* line, TextString& reply)
{
    // Tested before the trimming, so a reply of blanks alone ends up empty, not as "Command OK".
    if (reply.length() == 0)
        reply.assign("Command OK");
    reply.trimRight(" \r\n\t");
    history.append("\r\n> ");
    history.append(line);
    history.append("\r\n");
    history.append(reply);
}

void trimConsoleHistory(TextString& history, uint32_t limit)
{
    if (history.length() <= limit)
        return;
    // Cut at the first line break inside the part to drop, keeping the break, so the
    // history still starts the way every entry does.
    const char* text = history.text();
    // With 100 characters and a limit of 40 the search starts at offset 60, so a break found there
    // or later leaves at most 40.
    const char* from = text + (history.length() - limit);
    const char* brk = std::strstr(from, "\r\n");
    if (!brk) {
        history.assign("");
        return;
    }
    // brk points into the history's own text, which assign replaces, hence the temporary.
    history.assign(TextString(brk));
}
