/*
 * Checks TextString by content, length and capacity together, because its growth rule and its
 * exact-size allocations are part of what callers can observe. Most tests build a string, change
 * it and pass it to expectText, which ties the three values to each other. Tables of cases cover
 * growth, comparison, replacing, trimming and formatting, with the trace naming the failing row.
 * Several cases feed a string its own buffer or leave a search without a match, where stale
 * pointers or overwritten results would show.
 */
#include "text/TextString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Fits only texts without embedded zero bytes, since strlen stops at the first one. The last check
// holds the invariant that capacity counts the terminator too.
void expectText(const TextString& s, const char* text)
{
    EXPECT_STREQ(s.text(), text);
    EXPECT_EQ(s.length(), std::strlen(text));
    EXPECT_GE(s.capacity(), s.length() + 1);
}

}  // namespace

TEST(TextString, ConstructorsSetLengthAndCapacity)
{
    TextString empty;
    expectText(empty, "");
    EXPECT_EQ(empty.capacity(), 32u);

    // The unsigned argument is a capacity in bytes, not a length, so the text starts empty.
    TextString sized(5u);
    expectText(sized, "");
    EXPECT_EQ(sized.capacity(), 5u);

    TextString fromC("hello");
    expectText(fromC, "hello");
    // Built from characters, the buffer is exactly the length plus the terminator: 5 + 1.
    EXPECT_EQ(fromC.capacity(), 6u);

    TextString counted("hello", 3);
    expectText(counted, "hel");
    EXPECT_EQ(counted.capacity(), 4u);

    TextString source(64u);
    source.assign("abc");
    TextString copy(source);
    expectText(copy, "abc");
    // A copy takes over the capacity of its source, although "abc" alone would need 4 bytes.
    EXPECT_EQ(copy.capacity(), 64u);
    EXPECT_NE(copy.text(), source.text());
}

TEST(TextString, GrowthDoublesUntilTheNeedFits)
{
    // {start capacity, characters appended, capacity after}
    struct Case {
        uint32_t start, appended, expected;
    };
    // The capacity doubles until it is strictly greater than the bytes needed, terminator
    // included. In the last row 40 characters need 41 bytes, so 3 goes through 6, 12 and 24 to 48.
    const Case cases[] = {
        {32, 30, 32},   // 31 bytes < 32: no growth
        {32, 31, 64},   // 32 bytes fill the buffer exactly: growth
        {32, 99, 128},  // 100 bytes: doubled twice
        {1, 0, 2},      // the terminator alone fills a 1-byte buffer
        {3, 40, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.appended);
        TextString s(c.start);
        std::string chars(c.appended, 'x');
        // The return value is the new length, which equals the appended count only because s
        // starts empty.
        EXPECT_EQ(s.append(chars.c_str(), c.appended), c.appended);
        EXPECT_EQ(s.capacity(), c.expected);
        EXPECT_EQ(std::string(s.text()), chars);
    }
}

TEST(TextString, AssignReplacesAndKeepsCapacity)
{
    TextString s;
    std::string hundred(100, 'a');
    s.assign(hundred.c_str());
    EXPECT_EQ(s.capacity(), 128u);
    expectText(s, hundred.c_str());
    s.assign("");
    expectText(s, "");
    EXPECT_EQ(s.capacity(), 128u);

    s.assign("abcdef", 2);
    expectText(s, "ab");
    TextString other("xyz");
    s.assign(other);
    expectText(s, "xyz");

    // Copy assignment is deep and survives self-assignment.
    TextString t;
    t = other;
    other.assign("changed");
    expectText(t, "xyz");
    // Going through a reference makes source and target the same object, so freeing the old buffer
    // before copying would lose the text.
    TextString& alias = t;
    t = alias;
    expectText(t, "xyz");
}

TEST(TextString, AppendAllForms)
{
    TextString s("a");
    s.append("bc");
    // Only "de" is taken from the four characters, and the result is the whole length: 3 + 2.
    EXPECT_EQ(s.append("defg", 2), 5u);
    s.append(TextString("!"));
    expectText(s, "abcde!");
}

TEST(TextString, AppendAndAssignFromOwnBuffer)
{
    TextString s(4u);
    s.assign("abc");
    s.append(s);  // grows while reading from the buffer it grows
    expectText(s, "abcabc");
    // Offset 4 in "abcabc" leaves "bc", so the source is the tail of the very text being extended.
    s.append(s.text() + 4, 2);
    expectText(s, "abcabcbc");

    TextString t(4u);
    t.assign("abc");
    t.assign(t.text(), 3);  // 4 bytes fill the buffer: reallocates while copying itself
    expectText(t, "abc");
    // The source begins inside the text it replaces, so its bytes have to be read before they are
    // overwritten or freed.
    t.assign(t.text() + 1);
    expectText(t, "bc");
}

TEST(TextString, Concatenation)
{
    TextString a("ab"), b("cd");
    expectText(a + b, "abcd");
    expectText(a + "xyz", "abxyz");
    expectText("xyz" + a, "xyzab");
    expectText(a + "", "ab");
    expectText(TextString("") + TextString(""), "");
    expectText(a, "ab");

    // The sum is built in a buffer of both lengths plus 1, which the right operand then
    // fills exactly, so it grows once.
    EXPECT_EQ((a + b).capacity(), 10u);
    // 2 + 3 + 1 gives 6 bytes, which five characters and the terminator fill, so the buffer
    // doubles to 12. The order of the operands makes no difference.
    EXPECT_EQ((a + "xyz").capacity(), 12u);
    EXPECT_EQ(("xyz" + a).capacity(), 12u);
}

TEST(TextString, ComparisonsFollowStrcmp)
{
    struct Case {
        const char* a;
        const char* b;
    };
    // strcmp compares bytes as unsigned, so "\xe9" (233) sorts after "z" (122) even where char is
    // signed.
    const Case cases[] = {{"abc", "abc"}, {"abc", "abd"}, {"b", "abc"}, {"", "a"},
                          {"A", "a"},     {"ab", "abc"},  {"\xe9", "z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
        const int r = std::strcmp(c.a, c.b);
        const TextString a(c.a), b(c.b);
        // The four arrays list the operators in the same order, so index i in the trace names the
        // same operator in each: ==, !=, <, >, <=, >=.
        const bool expected[6] = {r == 0, r != 0, r<0, r> 0, r <= 0, r >= 0};
        const bool withString[6] = {a == b, a != b, a<b, a> b, a <= b, a >= b};
        const bool withC[6] = {a == c.b, a != c.b, a<c.b, a> c.b, a <= c.b, a >= c.b};
        const bool cWith[6] = {c.a == b, c.a != b, c.a<b, c.a> b, c.a <= b, c.a >= b};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(withString[i], expected[i]);
            EXPECT_EQ(withC[i], expected[i]);
            EXPECT_EQ(cWith[i], expected[i]);
        }
    }
}

TEST(TextString, SetLengthReallocatesExactlyAndZeroFills)
{
    TextString s("hello");
    s.setLength(2);
    expectText(s, "he");
    EXPECT_EQ(s.capacity(), 3u);

    s.setLength(6);
    EXPECT_EQ(s.length(), 6u);
    EXPECT_EQ(s.capacity(), 7u);
    // Compared over 7 explicit bytes because the text now holds zeros: "he", four filled bytes and
    // the terminator. The cut "llo" must not come back.
    EXPECT_EQ(std::string(s.text(), 7), std::string("he\0\0\0\0\0", 7));
}

TEST(TextString, ToLowerCaseTouchesOnlyAsciiCapitals)
{
    TextString s("Key_A9");
    s.toLowerCase();
    expectText(s, "key_a9");
    // '@' and '[' are the direct neighbours of 'A' and 'Z', so a range that is off by one would
    // change them.
    TextString high("\xc0Z@[\xff");
    high.toLowerCase();
    expectText(high, "\xc0z@[\xff");
}

TEST(TextString, ReplaceCharacter)
{
    TextString s("a b c ");
    EXPECT_EQ(s.replace(' ', '_'), 3u);
    expectText(s, "a_b_c_");
    EXPECT_EQ(s.replace('q', 'z'), 0u);
    expectText(s, "a_b_c_");
}

TEST(TextString, ReplaceSubstring)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* with;
        const char* result;
        uint32_t count;
    };
    // Matches are taken from left to right without overlap: "aaaaa" matches "aa" at 0 and 2, and
    // the last 'a' stays, giving "bba".
    const Case cases[] = {
        {"a b c ", " ", "\r\n", "a\r\nb\r\nc\r\n", 3},
        {"aaaaa", "aa", "b", "bba", 2},
        {"abcabc", "abc", "x", "xx", 2},
        {"abcabc", "bc", "", "aa", 2},
        {"xabx", "ab", "cd", "xcdx", 1},      // equal lengths
        {"ab", "ab", "longer", "longer", 1},  // whole text, growing
        {"tail", "il", "IL!", "taIL!", 1},    // match ending on the last character
        {"abc", "abcd", "x", "abc", 0},       // pattern longer than the text
        {"abc", "q", "xyz", "abc", 0},
        {"abc", "", "x", "abc", 0},  // empty pattern changes nothing
        {"", "", "x", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.pattern << " / " << c.with);
        TextString s(c.text);
        EXPECT_EQ(s.replace(c.pattern, c.with), c.count);
        expectText(s, c.result);
    }
}

TEST(TextString, ReplaceShrinkingKeepsBufferAndGrowingFollowsGrowthRule)
{
    TextString s("abcabc");
    const uint32_t capacity = s.capacity();
    s.replace("abc", "x");
    expectText(s, "xx");
    EXPECT_EQ(s.capacity(), capacity);

    TextString g;                         // capacity 32
    g.assign("a a a a a a a a a a");      // 19 characters, 9 blanks
    EXPECT_EQ(g.replace(" ", "--"), 9u);  // 28 characters: 29 bytes still fit
    EXPECT_EQ(g.capacity(), 32u);
    // The nine blanks have become 18 dashes, and each one grows by a character: 28 + 18 = 46.
    EXPECT_EQ(g.replace("-", "=="), 18u);  // 46 characters: 47 bytes need 64
    EXPECT_EQ(g.capacity(), 64u);
    expectText(g, "a====a====a====a====a====a====a====a====a====a");
}

TEST(TextString, Find)
{
    const TextString s("banana");
    struct Case {
        char c;
        bool found;
        uint32_t first, last;
    };
    const Case cases[] = {{'b', true, 0, 0}, {'a', true, 1, 5}, {'n', true, 2, 4}, {'z', false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        // 77 lies outside "banana", so finding it unchanged proves that a failed search leaves the
        // caller's index alone.
        uint32_t first = 77, last = 77;
        EXPECT_EQ(s.find(c.c, &first), c.found);
        EXPECT_EQ(s.findLast(c.c, &last), c.found);
        EXPECT_EQ(first, c.found ? c.first : 77u);
        EXPECT_EQ(last, c.found ? c.last : 77u);
        EXPECT_EQ(s.find(c.c), c.found);
        EXPECT_EQ(s.findLast(c.c), c.found);
    }

    uint32_t index = 77;
    EXPECT_TRUE(s.find("nan", &index));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(s.find("na"));
    index = 77;
    EXPECT_FALSE(s.find("nab", &index));
    EXPECT_EQ(index, 77u);
    // An empty pattern is found at 0, whereas replace treats it as no match.
    EXPECT_TRUE(s.find("", &index));
    EXPECT_EQ(index, 0u);
}

TEST(TextString, TrimRight)
{
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {{" \r\n", ""}, {"ok \r\n", "ok"}, {"ok", "ok"}, {"", ""}, {" a\t b \t", " a\t b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextString s(c.text);
        // The argument is a set of characters, removed from the right in any order until one
        // outside the set appears, so the inner tab of " a\t b \t" survives.
        s.trimRight(" \r\n\t");
        expectText(s, c.result);
    }
    TextString s("x..");
    s.trimRight("");
    expectText(s, "x..");
}

TEST(TextString, AppendFormatDirectives)
{
    TextString s("a");
    s.appendFormat("%d%%", 5);
    expectText(s, "a5%");

    struct Case {
        const char* expected;
        TextString actual;
    };
    auto format = [](const char* f, auto... args) {
        TextString t("");
        t.appendFormat(f, args...);
        return t;
    };
    // An unknown directive drops the % and the character after it. In "%5d" that is the 5, so the
    // d is plain text and the 7 is never read. In "100%%%" the first two signs make one and the
    // third is dropped.
    const Case cases[] = {
        {"z", format("%q%s", "z")},  // unknown directive takes no argument
        {"d", format("%5d", 7)},     // widths are not supported
        {"-2147483648 42", format("%d %d", INT_MIN, 42)},
        {"ff FF ffffffff", format("%x %X %x", 255, 255, -1)},
        {"1.500000 -0.250000", format("%f %f", 1.5, -0.25)},
        {"fps: 59.940000 [gl]", format("fps: %f [%s]", 59.94, "gl")},
        {"100", format("100%")},  // trailing % dropped
        {"100%", format("100%%%")},
        {"no directives", format("no directives")},
        {"", format("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(c.actual.text(), c.expected);
    }
}

TEST(TextString, AppendFormatWideFloatIsAppendedWhole)
{
    char expected[512];
    const int n = std::snprintf(expected, sizeof expected, "x%fy", 1e300);
    ASSERT_GT(n, 300);
    TextString s("x");
    s.appendFormat("%fy", 1e300);
    expectText(s, expected);
    // The leading x, the 301 digits of 1e300 before the point, the point with six decimals, and
    // the y.
    EXPECT_EQ(s.length(), 1u + 301u + 7u + 1u);
    EXPECT_EQ(std::string(s.text()).substr(s.length() - 8), ".000000y");

    TextString negative("");
    negative.appendFormat("%f", -1.7976931348623157e308);
    EXPECT_EQ(negative.length(), 1u + 309u + 7u);
}

TEST(TextString, EqualsIgnoringCaseFoldsOnlyAsciiLetters)
{
    // "[" and "{" differ by 0x20, just as upper and lower case letters do, and so do "\xC4" and
    // "\xE4". Folding by that bit without checking for a letter would make them equal.
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"DemoRec", "demorec", true}, {"", "", true},    {"pos", "pos ", false},
        {"setpos", "set", false},     {"[", "{", false}, {"\xC4", "\xE4", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Swapping the arguments catches a comparison that stops at the end of only one of them,
        // as with "setpos" and "set".
        EXPECT_EQ(equalsIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}
