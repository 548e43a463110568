#pragma once
// The main window's menu commands as console commands, for the platform without a menu
// bar and for lines given on the command line. The window implements MenuActions with
// the same operations that its menu items run.
class TextString;

// The on/off preferences of the Preferences menu.
enum class Preference { InvertMouse, VSync, Anisotropic, ShowDebugInfo };

// The preferences' values as a main window holds them.
struct PreferenceFlags {
    bool invertMouse = false;
    bool vsync = false;
    bool anisotropic = false;
    bool showDebugInfo = false;
};

// Each preference with the settings value it is stored under and its field, in the
// order of the enumeration, so that every main window stores them alike.
struct PreferenceSetting {
    Preference preference;
    const char* valueName;
    bool PreferenceFlags::*field;
};
inline constexpr PreferenceSetting kPreferenceSettings[] = {
    {Preference::InvertMouse, "InvertMouse", &PreferenceFlags::invertMouse},
    {Preference::VSync, "VSync", &PreferenceFlags::vsync},
    {Preference::Anisotropic, "Anisotropic", &PreferenceFlags::anisotropic},
    {Preference::ShowDebugInfo, "ShowDebugInfo", &PreferenceFlags::showDebugInfo},
};
static_assert(
    [] {
        for (int i = 0; i < 4; ++i)
            if (static_cast<int>(kPreferenceSettings[i].preference) != i)
                return false;
        return true;
    }(),
    "one entry per preference, in its order");

inline const PreferenceSetting& preferenceSetting(Preference p)
{
    return kPreferenceSettings[static_cast<int>(p)];
}

class MenuActions {
public:
    virtual ~MenuActions() = default;

    // "Restart graphics": a new window in the present mode.
    virtual void restartGraphics() = 0;
    // Fullscreen from a window, a window from fullscreen (Alt+Enter).
    virtual void toggleFullscreen() = 0;
    virtual bool isFullscreenNow() const = 0;
    // The resolutions of the Fullscreen menu, in its order.
    virtual int resolutionCount() const = 0;
    virtual void resolutionSize(int index, int& width, int& height) const = 0;
    // The chosen one, or -1 when no resolution matches the stored size.
    virtual int chosenResolution() const = 0;
    // Stores that resolution for the next fullscreen window.
    virtual void chooseResolution(int index) = 0;
    virtual bool preference(Preference p) const = 0;
    // Sets the preference, stores it, and applies it as its menu item does.
    virtual void setPreference(Preference p, bool on) = 0;
    virtual int multisampleLevel() const = 0;
    // Stores the level (0, 2, 4 or 6) and rebuilds the window with it.
    virtual void chooseMultisample(int level) = 0;
    // Mouse-look sensitivity, 1 to 10, stored when the window closes.
    virtual int mouseSensitivity() const = 0;
    virtual void setMouseSensitivity(int speed) = 0;
};

// The About box's text, lines separated by "\n".
extern const char kAboutText[];

// Runs a line when its first word is a menu command, putting the answer into `reply`;
// false, with nothing done, for any other line.
bool runMenuCommand(MenuActions& window, const char* line, TextString& reply);
// The help lines of the menu commands, each ending in "\r\n", in the console's layout.
const char* menuCommandsHelp();
