/*
 * Checks the translation from X11 keysyms to Windows virtual-key codes, first with a table of
 * pairs and then with keysyms that must give 0. The function is called directly, so no display is
 * needed.
 */
#include "platform/x11/KeySyms.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

using platform::virtualKeyFromKeysym;

// The keys of the stored bindings' defaults, the dialog's key list and the console's
// editing keys mean the same virtual keys as on Windows.
TEST(KeySyms, MapToTheVirtualKeysOfTheWindowsBindings)
{
    // Several keysyms may share one key: both cases of a letter (XK_a and XK_A give 65), a shifted
    // character and its plain one (underscore and minus give 189), the left and right modifiers.
    // Keypad digits keep codes of their own, 96 to 105, while keypad arrows join the ordinary
    // ones.
    struct Case {
        unsigned long keysym;
        int key;
    } cases[] = {
        {XK_Left, 37},
        {XK_Right, 39},
        {XK_Up, 38},
        {XK_Down, 40},
        {XK_Control_L, 17},
        {XK_Control_R, 17},
        {XK_Shift_L, 16},
        {XK_Shift_R, 16},
        {XK_Return, 13},
        {XK_KP_Enter, 13},
        {XK_F9, 120},
        {XK_space, 32},
        {XK_Tab, 9},
        {XK_ISO_Left_Tab, 9},
        {XK_Escape, 27},
        {XK_BackSpace, 8},
        {XK_Home, 36},
        {XK_End, 35},
        {XK_Insert, 45},
        {XK_Delete, 46},
        {XK_Prior, 33},
        {XK_Next, 34},
        {XK_Alt_L, 18},
        {XK_Pause, 19},
        {XK_Caps_Lock, 20},
        {XK_Num_Lock, 144},
        {XK_Scroll_Lock, 145},
        {XK_a, 65},
        {XK_A, 65},
        {XK_f, 70},
        {XK_z, 90},
        {XK_Z, 90},
        {XK_0, 48},
        {XK_9, 57},
        {XK_F1, 112},
        {XK_F12, 123},
        {XK_F24, 135},
        {XK_KP_0, 96},
        {XK_KP_9, 105},
        {XK_KP_Add, 107},
        {XK_KP_Subtract, 109},
        {XK_KP_Multiply, 106},
        {XK_KP_Divide, 111},
        {XK_KP_Decimal, 110},
        {XK_KP_Separator, 108},
        {XK_KP_Left, 37},
        {XK_KP_Home, 36},
        {XK_KP_Delete, 46},
        {XK_grave, 192},
        {XK_asciitilde, 192},
        {XK_minus, 189},
        {XK_underscore, 189},
        {XK_semicolon, 186},
        {XK_apostrophe, 222},
        {XK_bracketleft, 219},
        {XK_backslash, 220},
    };
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyFromKeysym(c.keysym), c.key) << "keysym 0x" << std::hex << c.keysym;
}

TEST(KeySyms, KeysWithoutAVirtualKeyGiveZero)
{
    // Zero means no key. A Unicode keysym is 0x1000000 plus the code point, so 0x1000041 is the
    // letter A in that form and still gives 0, although XK_A gives 65. F25 lies one past F24, the
    // last function key with a virtual code.
    for (unsigned long keysym :
         {0ul, static_cast<unsigned long>(XK_VoidSymbol), 0x1000041ul /* a Unicode keysym */,
          static_cast<unsigned long>(XK_dead_acute), static_cast<unsigned long>(XK_F25)})
        EXPECT_EQ(virtualKeyFromKeysym(keysym), 0) << std::hex << keysym;
}
