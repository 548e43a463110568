// The stored key bindings: read at start-up, written back at exit.
#include "app/FrameworkApp.h"

#include "app/RegistryKey.h"

const char* const kBindingValueNames[10] = {
    "LeftKey",  "RightKey",      "UpKey",      "DownKey",    "ForwardsKey",
    "BackwardsKey", "ResetKey", "ScreenshotKey", "ShowFpsKey", "ConsoleKey",
};

int* FrameworkApp::storedBinding(int i)
{
    int* bindings[10] = {&leftKey,     &rightKey,      &upKey,     &downKey,
                         &forwardsKey, &backwardsKey,  &resetKey,  &screenshotKey,
                         &showFpsKey,  &consoleKey};
    return bindings[i];
}

void FrameworkApp::readSettings()
{
    RegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < 10; ++i)
        key.queryValue(*storedBinding(i), kBindingValueNames[i]);
    key.queryValue(soundVolume, "SoundVolume");
    key.close();
}

void FrameworkApp::saveBindings()
{
    RegistryKey key;
    if (key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE,
                   KEY_ALL_ACCESS, nullptr) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < 10; ++i)
        key.setValue(*storedBinding(i), kBindingValueNames[i]);
    key.close();
}
