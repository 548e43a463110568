/*
 * Picks where settings live: the registry on Windows, a settings file elsewhere, both behind the
 * SettingsStore interface. Each call of makeSettingsStore gives the caller a new store to own,
 * which is opened or created before values are read or written and closed afterwards. storeSetting
 * goes through that whole cycle for a single value.
 */
#include "app/Settings.h"

#ifdef _WIN32

#include <cstring>
#include <vector>

#include "app/RegistryKey.h"

namespace {

// The settings key opened with all access, created non-volatile, as every caller of the
// key does it.
class RegistrySettings : public platform::SettingsStore {
public:
    bool open() override
    {
        // Fails when the key does not exist; create() is the call that makes it.
        return key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) == ERROR_SUCCESS;
    }
    bool create() override
    {
        return key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr) == ERROR_SUCCESS;
    }
    bool close() override { return key.close() == ERROR_SUCCESS; }
    bool queryValue(int& value, const char* name) override { return key.queryValue(value, name) == ERROR_SUCCESS; }
    bool setValue(int value, const char* name) override { return key.setValue(value, name) == ERROR_SUCCESS; }
    bool setText(const char* name, const char* text) override
    {
        // The size counts the terminating null, which REG_SZ data is expected to include. The text
        // must not be null.
        return RegSetValueExA(key.handle(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                              static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
    }
    bool deleteValue(const char* name) override { return RegDeleteValueA(key.handle(), name) == ERROR_SUCCESS; }
    bool values(std::vector<platform::SettingsValue>& out) override
    {
        out.clear();
        if (!key.handle())
            return false;
        char name[16384];
        std::vector<BYTE> data(65536);
        for (DWORD i = 0;; ++i) {
            // The call overwrites both sizes with the lengths it found, so they are set afresh for
            // each value; otherwise a short name would shrink the room for the next.
            DWORD nameSize = sizeof(name), type = 0, dataSize = static_cast<DWORD>(data.size() - 1);
            const LONG result =
                RegEnumValueA(key.handle(), i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
            if (result == ERROR_NO_MORE_ITEMS)
                return true;
            if (result != ERROR_SUCCESS)
                continue;
            platform::SettingsValue v;
            v.name.assign(name, nameSize);
            v.isText = type == REG_SZ;
            // Stored text need not end in a null, so its length is bounded by the data size. For
            // other types at most the first four bytes are taken as the number.
            if (v.isText)
                v.text.assign(reinterpret_cast<const char*>(data.data()),
                              strnlen(reinterpret_cast<const char*>(data.data()), dataSize));
            else
                std::memcpy(&v.number, data.data(), dataSize < 4 ? dataSize : 4);
            out.push_back(v);
        }
    }

private:
    RegistryKey key;
};

}  // namespace

std::unique_ptr<platform::SettingsStore> makeSettingsStore() { return std::make_unique<RegistrySettings>(); }

#else

#include "platform/x11/SettingsFile.h"

std::unique_ptr<platform::SettingsStore> makeSettingsStore() { return std::make_unique<platform::SettingsFile>(); }

#endif

void storeSetting(const char* name, int value)
{
    const auto store = makeSettingsStore();
    // Creates the key if needed, so storing works before any settings exist. A failure is not
    // reported to the caller.
    if (!store->create())
        return;
    store->setValue(value, name);
    store->close();
}
