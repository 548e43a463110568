/*
 * Translates X keysyms to Windows virtual-key codes. Letters, digits and function keys form
 * unbroken runs and are computed by offset; the other keys are looked up in a constant table. No
 * state is kept, so the result depends on the keysym alone.
 */
#include "platform/x11/KeySyms.h"

#include <X11/keysym.h>

namespace platform {

namespace {

// Several keysyms may share one code, as both Shift keys give 16. A keysym should have one row,
// since the lookup stops at the first match.
struct KeyPair {
    unsigned long keysym;
    int virtualKey;
};

// Keys other than letters, digits and function keys.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_Clear, 12},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Shift_L, 16},
    {XK_Shift_R, 16},
    {XK_Control_L, 17},
    {XK_Control_R, 17},
    {XK_Alt_L, 18},
    {XK_Alt_R, 18},
    {XK_Meta_L, 18},
    {XK_Meta_R, 18},
    {XK_ISO_Level3_Shift, 18},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Select, 41},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Help, 47},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    // The keypad with Num Lock on, and its keys as they read with Num Lock off.
    {XK_KP_0, 96},
    {XK_KP_1, 97},
    {XK_KP_2, 98},
    {XK_KP_3, 99},
    {XK_KP_4, 100},
    {XK_KP_5, 101},
    {XK_KP_6, 102},
    {XK_KP_7, 103},
    {XK_KP_8, 104},
    {XK_KP_9, 105},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    {XK_KP_Insert, 45},
    {XK_KP_End, 35},
    {XK_KP_Down, 40},
    {XK_KP_Next, 34},
    {XK_KP_Left, 37},
    {XK_KP_Begin, 12},
    {XK_KP_Right, 39},
    {XK_KP_Home, 36},
    {XK_KP_Up, 38},
    {XK_KP_Prior, 33},
    {XK_KP_Delete, 46},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    // The punctuation keys of a US layout, shifted or not.
    {XK_semicolon, 186},
    {XK_colon, 186},
    {XK_equal, 187},
    {XK_plus, 187},
    {XK_comma, 188},
    {XK_less, 188},
    {XK_minus, 189},
    {XK_underscore, 189},
    {XK_period, 190},
    {XK_greater, 190},
    {XK_slash, 191},
    {XK_question, 191},
    {XK_grave, 192},
    {XK_asciitilde, 192},
    {XK_bracketleft, 219},
    {XK_braceleft, 219},
    {XK_backslash, 220},
    {XK_bar, 220},
    {XK_bracketright, 221},
    {XK_braceright, 221},
    {XK_apostrophe, 222},
    {XK_quotedbl, 222},
    // Shifted digits, for layouts whose first level is the symbol.
    {XK_parenright, 48},
    {XK_exclam, 49},
    {XK_at, 50},
    {XK_numbersign, 51},
    {XK_dollar, 52},
    {XK_percent, 53},
    {XK_asciicircum, 54},
    {XK_ampersand, 55},
    {XK_asterisk, 56},
    {XK_parenleft, 57},
};

}  // namespace

int virtualKeyFromKeysym(unsigned long keysym)
{
    // Both letter runs land on 'A' to 'Z', 65 to 90: XK_c and XK_C give 67.
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<int>(keysym - XK_a) + 'A';
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<int>(keysym - XK_A) + 'A';
    // The main digit row gives 48 to 57. Keypad digits have keysyms of their own and get 96 to 105
    // from the table.
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<int>(keysym - XK_0) + '0';
    // F1 is 112, so XK_F5 gives 116 and XK_F24 gives 135.
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return static_cast<int>(keysym - XK_F1) + 112;
    for (const KeyPair& k : kKeys)
        if (k.keysym == keysym)
            return k.virtualKey;
    // 0 is free to mean "no key" because no row or run produces it. The highest code is 222, so a
    // result can index a table of 256 keys.
    return 0;
}

}  // namespace platform
