#pragma once
// The program's settings store: the registry key HKEY_LOCAL_MACHINE\"SOFTWARE\Kelva" on
// Windows, the settings file under the user's configuration folder on Linux.
#include <memory>

#include "platform/SettingsStore.h"

std::unique_ptr<platform::SettingsStore> makeSettingsStore();
// Stores one value, making the store when there is none; nothing when it cannot be made.
void storeSetting(const char* name, int value);
