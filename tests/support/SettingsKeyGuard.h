/*
 * Copies the values of the settings key into memory on construction, deletes the key, and writes
 * the copy back on destruction. The static helpers work on the same key in between, letting a test
 * prepare values and inspect what the program stored. Whatever the test wrote is deleted before
 * the restore, so it cannot mix with the saved values.
 */
#pragma once
// Saves the settings key before a test, leaves the test an empty start (no key), and puts
// the saved values back afterwards. The key is the test process's own (PrivateSettingsKey).
#include <windows.h>

#include <string>
#include <vector>

#include "app/RegistryKey.h"
#include "support/PrivateSettingsKey.h"

class SettingsKeyGuard {
public:
    SettingsKeyGuard()
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            existed_ = true;
            for (DWORD i = 0;; ++i) {
                char name[256];
                DWORD nameSize = sizeof(name), type = 0, dataSize = 0;
                // The first call passes no data buffer and only learns the size; the second
                // fetches the bytes into a vector of that size.
                if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS)
                    break;
                Value v{name, type, std::vector<BYTE>(dataSize)};
                // The first call replaced nameSize with the length of the name without its
                // terminator. For "Width" that is 5, too small for the 6 characters the second
                // call has to store, so the full size is set again.
                nameSize = sizeof(name);
                RegEnumValueA(key, i, name, &nameSize, nullptr, &type, v.data.data(), &dataSize);
                v.data.resize(dataSize);
                saved_.push_back(std::move(v));
            }
            RegCloseKey(key);
        }
        clear();
    }

    ~SettingsKeyGuard()
    {
        clear();
        // A key that was absent at the start stays absent, while one that existed without values
        // is created again empty.
        if (!existed_)
            return;
        HKEY key;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        for (const Value& v : saved_)
            RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
        RegCloseKey(key);
    }

    // Removes the key with everything in it.
    static void clear()
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSettingsKeyPath);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSettingsKeyPath);
    }

    static void setDword(const char* name, DWORD value)
    {
        HKEY key;
        // Opens the key or creates it, so this also works right after clear().
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }

    struct Stored {
        std::string name;
        DWORD type;
        DWORD value;
    };
    // Every value of the key (DWORD content for 4-byte values), in enumeration order.
    static std::vector<Stored> values()
    {
        std::vector<Stored> out;
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return out;
        for (DWORD i = 0;; ++i) {
            char name[256];
            BYTE data[64];
            DWORD nameSize = sizeof(name), type = 0, dataSize = sizeof(data);
            if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
                break;
            DWORD value = 0;
            // Values of another size are listed with 0, so check the type before relying on the
            // number.
            if (dataSize == 4)
                memcpy(&value, data, 4);
            out.push_back({name, type, value});
        }
        RegCloseKey(key);
        return out;
    }

private:
    struct Value {
        std::string name;
        DWORD type;
        std::vector<BYTE> data;
    };
    bool existed_ = false;
    std::vector<Value> saved_;
};
