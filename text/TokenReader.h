#pragma once

#include <cstdint>

// Character classes of the tokenizer, inline for scanners' inner loops. Range tests on
// ASCII bounds: a byte above 127 is either negative or above 'z', so it belongs to no
// class whatever the signedness of char on the platform.
inline bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
inline bool isNumeric(char c) { return c >= '0' && c <= '9'; }
inline bool isAlphabetical(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool isNewLine(char c) { return c == '\r' || c == '\n'; }

// The tokenizer's rules over text[i, end), for readers that scan a text in place.
// The first position from i on that is not white space.
inline uint32_t skipWhiteSpace(const char* text, uint32_t i, uint32_t end)
{
    while (i < end && isWhiteSpace(text[i]))
        ++i;
    return i;
}
// The end of the token that starts at i (< end): a number is a digit followed by digits
// and full stops; a word starts with a character satisfying isWord and continues with
// such characters or digits; anything else is one character.
inline uint32_t tokenEnd(const char* text, uint32_t i, uint32_t end, bool (*isWord)(char))
{
    uint32_t j = i + 1;
    if (isNumeric(text[i])) {
        while (j < end && (isNumeric(text[j]) || text[j] == '.'))
            ++j;
    } else if (isWord(text[i])) {
        while (j < end && (isWord(text[j]) || isNumeric(text[j])))
            ++j;
    }
    return j;
}
// The first line break from i on, or end.
inline uint32_t lineEnd(const char* text, uint32_t i, uint32_t end)
{
    while (i < end && !isNewLine(text[i]))
        ++i;
    return i;
}

// Splits an owned copy of a text into words, numbers and single characters, skipping
// white space. Out buffers are the callers' 256-byte buffers: a token, line or rest of
// text longer than 255 characters is cut to its first 255 characters plus the
// terminator, while the cursor still moves over the whole of it.
class TokenReader {
public:
    static const uint32_t kBufferSize = 256;

    TokenReader();
    ~TokenReader();
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    void setText(const char* text);
    // False, with no text held, when the file cannot be opened or read whole.
    bool loadFile(const char* path);
    void reset() { cursor_ = 0; }

    // A number is a digit followed by digits and full stops; a word starts with a
    // character satisfying isWord and continues with such characters or digits; anything
    // else is a one-character token. False, buffer untouched, when the text is exhausted.
    bool next(char* token, bool (*isWord)(char) = isAlphabetical);
    // Reads tokens until one equals keyword (ignoring ASCII case), then reads the token
    // after it. False when the keyword never comes.
    bool nextAfter(char* token, const char* keyword);
    // Reads up to the next CR or LF and steps over the break (a CR LF or LF CR pair counts
    // as one). Does nothing at the end of the text.
    void readLine(char* line);
    // Copies from the start of the most recent token or line to the end of the text.
    bool restOfText(char* out) const;

    const char* buffer() const { return buffer_; }
    uint32_t length() const { return length_; }
    uint32_t tokenStart() const { return tokenStart_; }
    uint32_t cursor() const { return cursor_; }

private:
    void release();

    char* buffer_;
    uint32_t length_;
    uint32_t tokenStart_;
    uint32_t cursor_;
};
