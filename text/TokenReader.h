#pragma once

#include <cstdint>

// Character classes of the tokenizer. Bytes above 127 belong to no class, whatever the
// signedness of char on the platform.
bool isWhiteSpace(char c); // blank, tab, line feed, carriage return
bool isNumeric(char c);    // 0-9
bool isAlphabetical(char c); // a-z, A-Z, underscore
bool isNewLine(char c);    // carriage return, line feed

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
