#pragma once
// Gives every test process a settings key of its own, so that tests run side by side
// without a lock on the one key: "SOFTWARE\Kelva-test-<process id>", or the key that
// LD_SETTINGS_KEY names. The name is passed on through LD_SETTINGS_KEY to the processes a
// test starts, so they use the key the test looks at. A key this process made up is
// removed when it ends.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/RegistryKey.h"

class PrivateSettingsKey {
public:
    PrivateSettingsKey()
    {
        char inherited[256];
        const DWORD n = GetEnvironmentVariableA("LD_SETTINGS_KEY", inherited, sizeof(inherited));
        if (n > 0 && n < sizeof(inherited)) {
            path_ = inherited;
        } else {
            char name[64];
            std::snprintf(name, sizeof(name), "%s-test-%lu", kSettingsKeyName,
                          static_cast<unsigned long>(GetCurrentProcessId()));
            path_ = name;
            owned_ = true;
            SetEnvironmentVariableA("LD_SETTINGS_KEY", path_.c_str());
        }
        redirectSettingsKey(path_.c_str());
    }
    ~PrivateSettingsKey()
    {
        if (owned_)
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str()), RegDeleteKeyA(HKEY_LOCAL_MACHINE, path_.c_str());
        redirectSettingsKey(nullptr);
    }
    PrivateSettingsKey(const PrivateSettingsKey&) = delete;
    PrivateSettingsKey& operator=(const PrivateSettingsKey&) = delete;

private:
    std::string path_;
    bool owned_ = false;
};

// One per process, made before main.
inline PrivateSettingsKey privateSettingsKey;
