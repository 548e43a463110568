#pragma once
// The console's built-in commands over the settings key, and the bookkeeping of its
// output history. The window side (the two rich edit controls, the key filter and the
// line runner) is part of MainWindow.
#include <cstdint>

class TextString;

// The "help" reply: one line per command, each ending in "\r\n".
const char* consoleHelpText();
// One line per value of the settings key, sorted by name without regard to case, each
// value one column after the longest name: numbers in decimal, strings in double quotes.
// Nothing when the key cannot be opened.
void listSettings(TextString& reply);
// Stores valueText under the name: the text between double quotes as a string value
// when it starts with one, else its number (atoi) as a 32-bit value.
void setSetting(const char* name, const char* valueText);
void deleteSetting(const char* name);
// Vendor, brand when known, and the clock measured now, in whole MHz.
void describeProcessor(TextString& reply);
// Drops the oldest whole lines so that the history holds at most `limit` characters.
void trimConsoleHistory(TextString& history, uint32_t limit);
