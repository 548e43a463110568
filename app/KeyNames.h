#pragma once
// The keys that bindings can be given by name: the controls dialog's lists, in their
// order, and the names of the console's "bind" command.

struct KeyName {
    int code;  // virtual-key code
    const char* name;
};

constexpr int kKeyNameCount = 82;
extern const KeyName keyNames[kKeyNameCount];

// The position of the code in keyNames, or -1 when the dialog does not offer the key.
int findKeyName(int code);
// The code of the key of that name, or -1 for no such key. Case and blanks do not
// matter: "numpad8", "NUMPAD 8" and "Numpad 8" are one key.
int findKeyCode(const char* name);
