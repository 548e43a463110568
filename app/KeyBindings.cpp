// The key bindings: their defaults, read from the settings at start-up and written back at
// exit.
#include "app/FrameworkApp.h"

#include "app/BindCommand.h"
#include "app/RegistryKey.h"

const KeyBinding kKeyBindings[kKeyBindingCount] = {
    {&FrameworkApp::leftKey, "LeftKey", VK_LEFT},
    {&FrameworkApp::rightKey, "RightKey", VK_RIGHT},
    {&FrameworkApp::forwardsKey, "ForwardsKey", VK_UP},
    {&FrameworkApp::backwardsKey, "BackwardsKey", VK_DOWN},
    {&FrameworkApp::upKey, "UpKey", VK_CONTROL},
    {&FrameworkApp::downKey, "DownKey", VK_SHIFT},
    {&FrameworkApp::resetKey, "ResetKey", VK_RETURN},
    {&FrameworkApp::screenshotKey, "ScreenshotKey", VK_F9},
    {&FrameworkApp::showFpsKey, "ShowFpsKey", VK_SPACE},
    {&FrameworkApp::consoleKey, "ConsoleKey", VK_TAB},
    {&FrameworkApp::demoModeKey, nullptr, 'F'},
};
// The "bind" command names them in this order.
static_assert(kBindingActionCount == kKeyBindingCount, "one action name per binding");

void FrameworkApp::setDefaultBindings()
{
    for (const KeyBinding& b : kKeyBindings)
        this->*b.field = b.defaultKey;
}

void FrameworkApp::readSettings()
{
    RegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return;
    for (const KeyBinding& b : kKeyBindings)
        if (b.valueName)
            key.queryValue(this->*b.field, b.valueName);
    key.queryValue(soundVolume, "SoundVolume");
    key.close();
}

void FrameworkApp::saveBindings()
{
    RegistryKey key;
    if (key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE,
                   KEY_ALL_ACCESS, nullptr) != ERROR_SUCCESS)
        return;
    for (const KeyBinding& b : kKeyBindings)
        if (b.valueName)
            key.setValue(this->*b.field, b.valueName);
    key.close();
}
