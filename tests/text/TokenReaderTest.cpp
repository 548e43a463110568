/*
 * Checks TokenReader, which walks one text with a single cursor shared by token, line and keyword
 * reading. Text comes in through setText or loadFile, and next, readLine and nextAfter then move
 * the cursor on, while restOfText copies without moving it. Results go to out buffers of 256
 * bytes, so the tests look at what lands there, at what is cut, and at what stays untouched when
 * nothing is left. Files are read as raw bytes, including an empty one and a pipe.
 */
#include "text/TokenReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

namespace {

// The array has room for the longest token handed out, 255 characters and a terminator. The reader
// gets no size, so a smaller buffer could be overrun.
std::vector<std::string> tokensOf(const char* text)
{
    TokenReader reader;
    reader.setText(text);
    std::vector<std::string> tokens;
    char token[256];
    while (reader.next(token, isAlphabetical))
        tokens.push_back(token);
    return tokens;
}

std::vector<std::string> linesOf(const char* text)
{
    TokenReader reader;
    reader.setText(text);
    std::vector<std::string> lines;
    char line[256];
    // readLine is not asked whether it succeeded, so the end is seen from the cursor. That can
    // land one past the length, hence < and not !=. The guard ends the loop after 100 lines should
    // the cursor ever stand still.
    for (int guard = 0; reader.cursor() < reader.length() && guard < 100; ++guard) {
        reader.readLine(line);
        lines.push_back(line);
    }
    return lines;
}

using Strings = std::vector<std::string>;

// A 256-byte out buffer followed by a guard region that must stay untouched.
struct GuardedBuffer {
    static const size_t kGuard = 64;
    char bytes[256 + kGuard];
    GuardedBuffer() { std::memset(bytes, '#', sizeof bytes); }
    char* out() { return bytes; }
    bool guardIntact() const
    {
        // Index 256 is the first byte behind 255 characters and the terminator, so even a
        // terminator written one place too far is noticed.
        for (size_t i = 256; i < sizeof bytes; ++i)
            if (bytes[i] != '#')
                return false;
        return true;
    }
};

}  // namespace

TEST(TokenReader, CharacterClasses)
{
    for (int i = 0; i < 256; ++i) {
        // Where char is signed, values from 128 up become negative here, and the four classes must
        // still reject them.
        const char c = char(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(isWhiteSpace(c), i == ' ' || i == '\t' || i == '\n' || i == '\r');
        EXPECT_EQ(isNumeric(c), i >= '0' && i <= '9');
        EXPECT_EQ(isAlphabetical(c), (i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || i == '_');
        EXPECT_EQ(isNewLine(c), i == '\n' || i == '\r');
    }
}

TEST(TokenReader, Tokens)
{
    struct Case {
        const char* text;
        Strings tokens;
    };
    // A word may contain digits but a number ends at a letter, so "x1" is one token and "9abc"
    // two. Dots belong to a number only after its first digit: "1.2.3" stays whole and ".5"
    // splits. A minus sign is a token of its own.
    const Case cases[] = {
        {"setpos -1.5,2,3", {"setpos", "-", "1.5", ",", "2", ",", "3"}},
        {"x1 9abc", {"x1", "9", "abc"}},
        {".5", {".", "5"}},
        {"1.2.3 _tmp2", {"1.2.3", "_tmp2"}},
        {"set a \"b c\"", {"set", "a", "\"", "b", "c", "\""}},
        {" \t\r\n ", {}},
        {"", {}},
        {"a\xe9z", {"a", "\xe9", "z"}},  // bytes above 127 are single-character tokens
        {"\r\nf 1/2/3\n", {"f", "1", "/", "2", "/", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokensOf(c.text), c.tokens);
    }
}

TEST(TokenReader, ExhaustedReaderLeavesBufferUntouched)
{
    TokenReader reader;
    char token[256] = "keep";
    EXPECT_FALSE(reader.next(token, isAlphabetical));  // no text at all
    reader.readLine(token);
    EXPECT_FALSE(reader.restOfText(token));
    reader.setText("   ");
    EXPECT_FALSE(reader.next(token, isAlphabetical));
    EXPECT_STREQ(token, "keep");
}

TEST(TokenReader, NullBufferSkipsTokenAndRestOfTextGivesQuotedValue)
{
    TokenReader reader;
    reader.setText("set a \"b c\"");
    char token[256];
    ASSERT_TRUE(reader.next(token, isAlphabetical));
    EXPECT_STREQ(token, "set");
    ASSERT_TRUE(reader.next(token, isAlphabetical));
    EXPECT_STREQ(token, "a");
    // Skips the opening quote, yet the rest below still includes it: restOfText starts at the
    // beginning of the last token read, not at the cursor. In the same way "-2.5 " comes back
    // whole after its minus was read.
    ASSERT_TRUE(reader.next(nullptr, isAlphabetical));
    ASSERT_TRUE(reader.restOfText(token));
    EXPECT_STREQ(token, "\"b c\"");

    reader.setText("set speed -2.5 ");
    reader.next(nullptr, isAlphabetical);
    reader.next(nullptr, isAlphabetical);
    reader.next(nullptr, isAlphabetical);
    ASSERT_TRUE(reader.restOfText(token));
    EXPECT_STREQ(token, "-2.5 ");

    // Once next has failed there is no last token to start from, so the rest is refused as well.
    while (reader.next(nullptr, isAlphabetical)) {
    }
    EXPECT_FALSE(reader.restOfText(token));
}

TEST(TokenReader, ReadLineLineEnds)
{
    struct Case {
        const char* text;
        Strings lines;
    };
    // Two different break characters in a row count as one line end. A break at the very end adds
    // no empty line, so "a\r\n" gives one line, while "\n" alone gives one empty line.
    const Case cases[] = {
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"a\n\rb", {"a", "b"}},      // LF CR is one break too
        {"a\r\rb", {"a", "", "b"}},  // equal breaks are two breaks
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"one line", {"one line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(linesOf(c.text), c.lines);
    }
}

TEST(TokenReader, ReadLineAtEndMovesPastTextAndLeavesBuffer)
{
    TokenReader reader;
    reader.setText("ab");
    char line[256];
    reader.readLine(line);
    EXPECT_STREQ(line, "ab");
    // The cursor steps over a line end even where the text has none, so it stands at 3 after two
    // characters. Reads from there must fail until reset.
    EXPECT_EQ(reader.cursor(), 3u);
    std::strcpy(line, "keep");
    reader.readLine(line);
    EXPECT_STREQ(line, "keep");
    EXPECT_FALSE(reader.next(line, isAlphabetical));
    reader.reset();
    EXPECT_TRUE(reader.next(line, isAlphabetical));
    EXPECT_STREQ(line, "ab");
}

TEST(TokenReader, TokensAndLinesMix)
{
    TokenReader reader;
    reader.setText("v 1 2\n# skipped comment\nf 3");
    char buffer[256];
    ASSERT_TRUE(reader.next(buffer, isAlphabetical));
    EXPECT_STREQ(buffer, "v");
    reader.readLine(buffer);
    // The line starts directly behind the token, so the blank after "v" is kept.
    EXPECT_STREQ(buffer, " 1 2");
    reader.readLine(nullptr);
    ASSERT_TRUE(reader.next(buffer, isAlphabetical));
    EXPECT_STREQ(buffer, "f");
}

TEST(TokenReader, NextAfter)
{
    struct Case {
        const char* text;
        const char* keyword;
        bool found;
        const char* token;
    };
    // Case is ignored and the first match decides: "x NaMe 12 name z" gives "12", not "z".
    const Case cases[] = {
        {"x name y", "NAME", true, "y"},  {"x NaMe 12 name z", "name", true, "12"},
        {"x names y", "name", false, ""},                                   // whole tokens only
        {"x na y", "name", false, ""},    {"x y name", "name", false, ""},  // keyword last: nothing after it
        {"", "name", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TokenReader reader;
        reader.setText(c.text);
        char token[256] = "";
        EXPECT_EQ(reader.nextAfter(token, c.keyword), c.found);
        if (c.found) {
            EXPECT_STREQ(token, c.token);
        }
    }
}

TEST(TokenReader, OverlongTokenLineAndRestAreCut)
{
    const std::string word(300, 'w');
    const std::string number = "1." + std::string(400, '5');
    const std::string text = word + " " + number + "\n" + word + word + "\nend";
    TokenReader reader;
    reader.setText(text.c_str());

    GuardedBuffer buffer;
    ASSERT_TRUE(reader.next(buffer.out(), isAlphabetical));
    EXPECT_EQ(std::string(buffer.out()), word.substr(0, 255));
    EXPECT_EQ(reader.cursor(), 300u);  // the cursor moved over the whole word

    ASSERT_TRUE(reader.restOfText(buffer.out()));
    EXPECT_EQ(std::string(buffer.out()), text.substr(0, 255));

    // The rest was copied without moving the cursor, so the number follows next.
    ASSERT_TRUE(reader.next(buffer.out(), isAlphabetical));
    EXPECT_EQ(std::string(buffer.out()), number.substr(0, 255));
    reader.readLine(nullptr);

    // This line has 600 characters. Only 255 are copied, but the cursor passes them all, otherwise
    // the next token would be more of the same word and not "end".
    reader.readLine(buffer.out());
    EXPECT_EQ(std::string(buffer.out()), (word + word).substr(0, 255));
    ASSERT_TRUE(reader.next(buffer.out(), isAlphabetical));
    EXPECT_STREQ(buffer.out(), "end");
    EXPECT_TRUE(buffer.guardIntact());

    // The keyword search compares whole tokens, not their cut copies.
    reader.setText((word + " x " + word.substr(0, 255) + " y").c_str());
    // The first word begins with the same 255 characters as the keyword. Comparing a cut copy
    // would match it and return "x".
    ASSERT_TRUE(reader.nextAfter(buffer.out(), word.substr(0, 255).c_str()));
    EXPECT_STREQ(buffer.out(), "y");
    EXPECT_TRUE(buffer.guardIntact());
}

TEST(TokenReader, LoadFile)
{
    TokenReader reader;
    // Gives the reader a text to lose, so the null buffer below shows that a failed load drops the
    // old one.
    reader.setText("old");
    EXPECT_FALSE(reader.loadFile(LD_TEST_DATA "/text/missing.txt"));
    EXPECT_EQ(reader.buffer(), nullptr);
    EXPECT_EQ(reader.length(), 0u);
    char buffer[256];
    EXPECT_FALSE(reader.next(buffer, isAlphabetical));

    ASSERT_TRUE(reader.loadFile(LD_TEST_DATA "/text/small.txt"));
    EXPECT_EQ(reader.length(), 55u);  // read as bytes: CR LF pairs are kept
    EXPECT_EQ(reader.buffer()[reader.length()], '\0');
    reader.readLine(buffer);
    EXPECT_STREQ(buffer, "mtllib room.mtl");
    Strings tokens;
    for (int i = 0; i < 4 && reader.next(buffer, isAlphabetical); ++i)
        tokens.push_back(buffer);
    EXPECT_EQ(tokens, (Strings{"v", "1.5", "-", "2"}));
    reader.readLine(buffer);  // rest of the "v" line
    reader.readLine(buffer);
    EXPECT_STREQ(buffer, "");
    reader.readLine(buffer);
    EXPECT_STREQ(buffer, "# comment");
    EXPECT_TRUE(reader.nextAfter(buffer, "USEMTL"));
    EXPECT_STREQ(buffer, "Wall_1");
}

TEST(TokenReader, LoadFileKeepsBytesAndEmptyFile)
{
    const std::string path = testing::TempDir() + "token_reader_bytes.bin";
    // The zero byte in the middle would end a C string after one character, so the length must
    // come from the bytes read.
    const char bytes[] = {'a', '\0', 'b', '\xff'};
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);

    TokenReader reader;
    ASSERT_TRUE(reader.loadFile(path.c_str()));
    EXPECT_EQ(reader.length(), 4u);
    EXPECT_EQ(std::memcmp(reader.buffer(), bytes, 4), 0);

    // Opening for writing truncates the file to nothing. Loading it still succeeds, with length 0.
    file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    ASSERT_TRUE(reader.loadFile(path.c_str()));
    EXPECT_EQ(reader.length(), 0u);
    char token[256];
    EXPECT_FALSE(reader.next(token, isAlphabetical));
    std::remove(path.c_str());
}

#ifndef _WIN32
// A file whose length cannot be told up front (a pipe) is read whole all the same, the
// block growing as the bytes come.
TEST(TokenReader, LoadFileOfUntoldLength)
{
    const std::string path = testing::TempDir() + "token_reader_pipe_" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string text;
    // Well above the 64 KB a Linux pipe holds by default, so the bytes cannot arrive in one piece.
    for (int i = 0; text.size() < 300000; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    // Opening one end of a pipe waits for the other, so writing and loading in the same thread
    // would block for good.
    std::thread writer([&] {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
    });
    TokenReader reader;
    const bool loaded = reader.loadFile(path.c_str());
    // Joined before any assertion can leave the test, because destroying a thread that is still
    // joinable ends the process.
    writer.join();
    std::remove(path.c_str());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(reader.length(), text.size());
    EXPECT_EQ(std::memcmp(reader.buffer(), text.data(), text.size()), 0);
    EXPECT_EQ(reader.buffer()[reader.length()], '\0');
}
#endif
