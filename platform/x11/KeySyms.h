#pragma once
// Keyboard keys as the Windows virtual-key codes that the bindings store, so that a stored
// binding means the same key on both platforms.

namespace platform {

// The virtual-key code of an X keysym, 0 for keys without one. Letters map without regard
// to case and shifted punctuation to its unshifted key, as virtual keys name keys rather
// than characters.
int virtualKeyFromKeysym(unsigned long keysym);

}  // namespace platform
