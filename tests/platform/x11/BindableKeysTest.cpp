// Every key that "bind" and the controls dialog name can be pressed on X11: some keysym
// gives its virtual-key code, so a stored binding works on both platforms.
#include <gtest/gtest.h>

#include <set>

#include "app/KeyNames.h"
#include "platform/x11/KeySyms.h"

namespace {

TEST(BindableKeys, EachNamedKeyComesFromSomeKeysym)
{
    std::set<int> reachable;
    // Latin-1, the keypad, function and modifier keys all lie below 0x10000.
    for (unsigned long keysym = 0; keysym < 0x10000; ++keysym)
        reachable.insert(platform::virtualKeyFromKeysym(keysym));
    for (const KeyName& k : keyNames)
        EXPECT_TRUE(reachable.count(k.code)) << k.name << " (" << k.code << ")";
}

}  // namespace
