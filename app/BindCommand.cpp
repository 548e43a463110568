/*
 * Answers the console's bind command on arrays that the caller owns. bindCommand cuts its text
 * into an action word and a key name, looks both up, and then lists, reports or changes a binding;
 * a binding is written only after both lookups succeed. The index found in the action table also
 * selects the entry in keys and stored, so the table's order has to match the order in which the
 * caller fills them.
 */
#include "app/BindCommand.h"

#include <string>

#include "app/KeyNames.h"
#include "text/TextString.h"

const char* const kBindingActions[kBindingActionCount] = {
    "left",  "right",      "forwards", "backwards", "up",       "down",
    "reset", "screenshot", "showfps",  "console",   "demomode",
};

namespace {

// Every key name, grouped where the table runs through a series.
const char kKeyList[] = "Tab, Shift, Ctrl, Enter, Backspace, Space, Home, End, Insert, Delete, Left, Right, "
                        "Up, Down, 0-9, A-Z, Numpad 0-Numpad 9, +, -, *, /, Separator, Decimal, F1-F12, "
                        "Pause, Caps Lock, Num Lock, Scroll Lock";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The name of a bound key; a code the names do not cover (stored through "set", say) as
// its number.
std::string keyText(int code)
{
    const int i = findKeyName(code);
    return i >= 0 ? keyNames[i].name : "key code " + std::to_string(code);
}

void listBindings(const int (&keys)[kBindingActionCount], TextString& reply)
{
    for (int i = 0; i < kBindingActionCount; ++i) {
        const std::string action = kBindingActions[i];
        // Pads the action to 12 columns: "left" gets 8 blanks. The subtraction is unsigned, so a
        // name longer than 12 characters would wrap to a huge count; the longest now,
        // "screenshot", has 10.
        reply.append((action + std::string(12 - action.size(), ' ')).c_str());
        reply.append(keyText(keys[i]).c_str());
        reply.append("\r\n");
    }
}

}  // namespace

int findBindingAction(const char* name)
{
    for (int i = 0; i < kBindingActionCount; ++i)
        if (equalsIgnoringCase(name, kBindingActions[i]))
            return i;
    return -1;
}

void bindCommand(const char* arguments, int (&keys)[kBindingActionCount],
                 const bool (&stored)[kBindingActionCount], TextString& reply)
{
    // Null arguments count as empty text and so list the bindings.
    const char* p = arguments ? arguments : "";
    while (isBlank(*p))
        ++p;
    const char* actionEnd = p;
    while (*actionEnd && !isBlank(*actionEnd))
        ++actionEnd;
    const std::string action(p, actionEnd);
    p = actionEnd;
    while (isBlank(*p))
        ++p;
    // The key is the whole rest of the line, not one word, because names such as "Caps Lock"
    // contain a blank.
    std::string key(p);
    while (!key.empty() && isBlank(key.back()))
        key.pop_back();

    if (action.empty()) {
        listBindings(keys, reply);
        return;
    }
    const int a = findBindingAction(action.c_str());
    if (a < 0) {
        reply.assign(("Unknown action \"" + action + "\". Actions: ").c_str());
        for (int i = 0; i < kBindingActionCount; ++i) {
            reply.append(kBindingActions[i]);
            reply.append(i + 1 < kBindingActionCount ? ", " : "");
        }
        return;
    }
    if (key.empty()) {
        reply.assign((std::string(kBindingActions[a]) + " is bound to " + keyText(keys[a])).c_str());
        return;
    }
    const int code = findKeyCode(key.c_str());
    if (code < 0) {
        reply.assign(("Unknown key \"" + key + "\". Keys: " + kKeyList).c_str());
        return;
    }
    keys[a] = code;
    std::string text = std::string(kBindingActions[a]) + " bound to " + keyText(code);
    std::string others;
    // Two actions may share a key: the new binding stands, and the reply just names the other
    // actions that have the same code.
    for (int i = 0; i < kBindingActionCount; ++i)
        if (i != a && keys[i] == code)
            others += (others.empty() ? "" : ", ") + std::string(kBindingActions[i]);
    if (!others.empty())
        text += "; the key is also bound to " + others;
    if (!stored[a])
        text += " (not stored: back to its default at the next start)";
    reply.assign(text.c_str());
}
