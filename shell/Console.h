#pragma once
// The console's built-in commands over the settings key. The window side (the popup with
// the two rich edit controls, the key filter and the line runner) is part of MainWindow;
// what needs no window is in ConsoleLine.h.
#include <vector>

#include "platform/SettingsStore.h"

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
// The "list" reply for the given values: one line per value, sorted by name without
// regard to case, each value one column after the longest name.
void formatSettingsList(std::vector<platform::SettingsValue> values, TextString& reply);
