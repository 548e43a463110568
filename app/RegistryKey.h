#pragma once
// Owner of one open registry key handle. Every operation returns the registry's status
// code (ERROR_SUCCESS, 0, on success).
#include <windows.h>

// Where every setting of the program lives, under HKEY_LOCAL_MACHINE.
constexpr const char* kSettingsKeyName = "SOFTWARE\\Kelva";
// The key every settings access uses: kSettingsKeyName, unless a test process moved it.
extern const char* const& kSettingsKeyPath;
// For tests only: later settings accesses of this process go to `path` (null: back to
// kSettingsKeyName), so that test processes running side by side each have a key of
// their own. The program never calls it.
void redirectSettingsKey(const char* path);

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() { close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens an existing key; on success the key held so far is closed first.
    LONG open(HKEY parent, const char* subKey, REGSAM access);
    // Creates or opens a key; on success the key held so far is closed first.
    LONG create(HKEY parent, const char* subKey, char* className, DWORD options, REGSAM access,
                SECURITY_ATTRIBUTES* security, DWORD* disposition = nullptr);
    // Closes the held key, if any; 0 when nothing is held.
    LONG close();
    // Reads a value into a 4-byte buffer whatever its type; on failure `value` keeps its
    // content.
    LONG queryValue(int& value, const char* name);
    // Writes a REG_DWORD.
    LONG setValue(int value, const char* name);

    HKEY handle() const { return key_; }

private:
    void hold(HKEY key);
    HKEY key_ = nullptr;
};
