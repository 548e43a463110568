#pragma once
// The program's persistent settings: 32-bit values, and the text values the console may
// set, by name in one store (the registry key on Windows, a text file on Linux). Names
// compare without regard to ASCII case, as registry value names do. A caller holds the
// store open for one read or write sequence only.
#include <string>
#include <vector>

namespace platform {

struct SettingsValue {
    std::string name;
    bool isText = false;
    int number = 0;
    std::string text;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens the existing store; false when there is none or it cannot be used.
    virtual bool open() = 0;
    // Opens the store, making an empty one when there is none.
    virtual bool create() = 0;
    // Ends the sequence; false when what was changed could not be kept.
    virtual bool close() = 0;

    // Reads a 32-bit value; false, with `value` unchanged, when there is no such value.
    virtual bool queryValue(int& value, const char* name) = 0;
    virtual bool setValue(int value, const char* name) = 0;
    virtual bool setText(const char* name, const char* text) = 0;
    virtual bool deleteValue(const char* name) = 0;
    // Every value, in the store's own order.
    virtual bool values(std::vector<SettingsValue>& out) = 0;
};

}  // namespace platform
