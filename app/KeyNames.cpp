/*
 * Translates between virtual-key codes and readable key names by searching one table from the top.
 * One direction gives a table position, the other a key code, so the two results are not
 * interchangeable. Names are compared character by character in place, without building cleaned-up
 * copies.
 */
#include "app/KeyNames.h"

#include <cctype>

// The row order is the position that findKeyName hands out, so moving a row changes what a
// position means. The row count has to match kKeyNameCount: a missing row would leave a null name
// for findKeyCode to read.
const KeyName keyNames[kKeyNameCount] = {
    {9, "Tab"},         {16, "Shift"},
    {17, "Ctrl"},       {13, "Enter"},
    {8, "Backspace"},   {32, "Space"},
    {36, "Home"},       {35, "End"},
    {45, "Insert"},     {46, "Delete"},
    {37, "Left"},       {39, "Right"},
    {38, "Up"},         {40, "Down"},
    {48, "0"},          {49, "1"},
    {50, "2"},          {51, "3"},
    {52, "4"},          {53, "5"},
    {54, "6"},          {55, "7"},
    {56, "8"},          {57, "9"},
    {65, "A"},          {66, "B"},
    {67, "C"},          {68, "D"},
    {69, "E"},          {70, "F"},
    {71, "G"},          {72, "H"},
    {73, "I"},          {74, "J"},
    {75, "K"},          {76, "L"},
    {77, "M"},          {78, "N"},
    {79, "O"},          {80, "P"},
    {81, "Q"},          {82, "R"},
    {83, "S"},          {84, "T"},
    {85, "U"},          {86, "V"},
    {87, "W"},          {88, "X"},
    {89, "Y"},          {90, "Z"},
    {96, "Numpad 0"},   {97, "Numpad 1"},
    {98, "Numpad 2"},   {99, "Numpad 3"},
    {100, "Numpad 4"},  {101, "Numpad 5"},
    {102, "Numpad 6"},  {103, "Numpad 7"},
    {104, "Numpad 8"},  {105, "Numpad 9"},
    {107, "+"},         {109, "-"},
    {106, "*"},         {111, "/"},
    {108, "Separator"}, {110, "Decimal"},
    {112, "F1"},        {113, "F2"},
    {114, "F3"},        {115, "F4"},
    {116, "F5"},        {117, "F6"},
    {118, "F7"},        {119, "F8"},
    {120, "F9"},        {121, "F10"},
    {122, "F11"},       {123, "F12"},
    {19, "Pause"},      {20, "Caps Lock"},
    {144, "Num Lock"},  {145, "Scroll Lock"},
};

int findKeyName(int code)
{
    for (int i = 0; i < kKeyNameCount; ++i)
        if (keyNames[i].code == code)
            return i;
    return -1;
}

namespace {
// The next character of a name that counts, from *p on: blanks are skipped, letters
// lowered; 0 at the end.
int nextNameChar(const char*& p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p)
        return 0;
    // The cast is needed because tolower is undefined for a negative char other than EOF.
    return std::tolower(static_cast<unsigned char>(*p++));
}

bool sameKeyName(const char* a, const char* b)
{
    for (;;) {
        // Both sides step together and must end together: "capslock" matches "Caps Lock", while
        // "F1" against "F10" stops at 0 against '0' and fails.
        const int ca = nextNameChar(a), cb = nextNameChar(b);
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}
}  // namespace

int findKeyCode(const char* name)
{
    if (!name)
        return -1;
    // An empty or blank name finds nothing, as each table name holds at least one character that
    // counts.
    for (const KeyName& k : keyNames)
        if (sameKeyName(k.name, name))
            return k.code;
    return -1;
}
