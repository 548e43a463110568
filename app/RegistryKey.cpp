#include "app/RegistryKey.h"

namespace {
const char* settingsKey = kSettingsKeyName;
}  // namespace

// A reference bound to a variable is constant-initialised: no static-order question.
const char* const& kSettingsKeyPath = settingsKey;

void redirectSettingsKey(const char* path) { settingsKey = path ? path : kSettingsKeyName; }

void RegistryKey::hold(HKEY key)
{
    close();
    key_ = key;
}

LONG RegistryKey::open(HKEY parent, const char* subKey, REGSAM access)
{
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(parent, subKey, 0, access, &key);
    if (status == ERROR_SUCCESS)
        hold(key);
    return status;
}

LONG RegistryKey::create(HKEY parent, const char* subKey, char* className, DWORD options, REGSAM access,
                         SECURITY_ATTRIBUTES* security, DWORD* disposition)
{
    HKEY key = nullptr;
    DWORD created = 0;
    LONG status = RegCreateKeyExA(parent, subKey, 0, className, options, access, security, &key, &created);
    if (status == ERROR_SUCCESS) {
        hold(key);
        if (disposition)
            *disposition = created;
    }
    return status;
}

LONG RegistryKey::close()
{
    if (!key_)
        return ERROR_SUCCESS;
    LONG status = RegCloseKey(key_);
    key_ = nullptr;
    return status;
}

LONG RegistryKey::queryValue(int& value, const char* name)
{
    int buffer = value;
    DWORD size = sizeof(buffer);
    LONG status = RegQueryValueExA(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&buffer), &size);
    // A shorter value (a one-byte binary, say) fills only part of the buffer; the rest
    // keeps the previous content's bytes, as a raw 4-byte read does.
    if (status == ERROR_SUCCESS)
        value = buffer;
    return status;
}

LONG RegistryKey::setValue(int value, const char* name)
{
    return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}
