// The key bindings: their defaults, read from the settings at start-up and written back at
// exit.
#include "app/FrameworkApp.h"

#include "app/BindCommand.h"
#include "app/Settings.h"
#ifndef _WIN32
#include "platform/x11/VirtualKeys.h"
#endif

// Defaults, loading and saving all walk this table through the member pointers, so a binding is
// added in one place. The row with a null name is skipped by both settings loops. A row left out
// would still compile and leave a zeroed entry whose null member pointer the loops would use.
const KeyBinding kKeyBindings[kKeyBindingCount] = {
    {&FrameworkApp::leftKey, "LeftKey", VK_LEFT},        {&FrameworkApp::rightKey, "RightKey", VK_RIGHT},
    {&FrameworkApp::forwardsKey, "ForwardsKey", VK_UP},  {&FrameworkApp::backwardsKey, "BackwardsKey", VK_DOWN},
    {&FrameworkApp::upKey, "UpKey", VK_CONTROL},         {&FrameworkApp::downKey, "DownKey", VK_SHIFT},
    {&FrameworkApp::resetKey, "ResetKey", VK_RETURN},    {&FrameworkApp::screenshotKey, "ScreenshotKey", VK_F9},
    {&FrameworkApp::showFpsKey, "ShowFpsKey", VK_SPACE}, {&FrameworkApp::consoleKey, "ConsoleKey", VK_TAB},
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
    const auto store = makeSettingsStore();
    // The binding fields have no initialisers, so setDefaultBindings has to run first: a store
    // that does not open leaves them as they are.
    if (!store->open())
        return;
    for (const KeyBinding& b : kKeyBindings)
        if (b.valueName)
            store->queryValue(this->*b.field, b.valueName);
    store->queryValue(soundVolume, "SoundVolume");
    store->close();
}

void FrameworkApp::saveBindings()
{
    const auto store = makeSettingsStore();
    // Creating instead of opening lets the first save work when no settings exist yet.
    if (!store->create())
        return;
    for (const KeyBinding& b : kKeyBindings)
        if (b.valueName)
            store->setValue(this->*b.field, b.valueName);
    store->close();
}
