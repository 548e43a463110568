#pragma once
// The keys the controls dialog offers, in the order of its lists, with the names it
// shows for them.

struct KeyName {
    int code;  // virtual-key code
    const char* name;
};

constexpr int kKeyNameCount = 82;
extern const KeyName keyNames[kKeyNameCount];

// The position of the code in keyNames, or -1 when the dialog does not offer the key.
int findKeyName(int code);
