#pragma once
// The console's "bind" command: the key bindings by action name, set and listed the way
// the controls dialog sets and shows them.
class TextString;

constexpr int kBindingActionCount = 11;
// The actions, in the order of the bindings (the dialog's order): left, right, forwards,
// backwards, up, down, reset, screenshot, showfps, console, demomode.
extern const char* const kBindingActions[kBindingActionCount];
// The action of that name (any case), or -1.
int findBindingAction(const char* name);

// Runs "bind" with the text after the word: nothing lists every binding; an action alone
// shows its key; an action and a key name (the dialog's names, any case, blanks not
// counted) binds the action to that key. keys[i] is the binding of action i; a binding
// changes only when both names are known. `stored[i]` says whether action i's binding is
// kept in the settings at exit.
void bindCommand(const char* arguments, int (&keys)[kBindingActionCount],
                 const bool (&stored)[kBindingActionCount], TextString& reply);
