#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Growable NUL-terminated 8-bit string on the C heap. The buffer always holds the text,
// its terminator at length(), and capacity() is the size of the buffer actually held.
//
// Growth: when an operation needs `need` bytes (text plus terminator) and need is not
// less than the capacity, the capacity is doubled at least once and again while it is
// still below need. A text that would fill the buffer exactly therefore grows it too.
class TextString {
public:
    TextString();                                    // empty, capacity 32
    explicit TextString(uint32_t capacity);          // empty, capacity as given (at least 1)
    TextString(const char* text);                    // capacity = length + 1
    TextString(const char* chars, uint32_t count);   // exactly count chars, capacity count + 1
    TextString(const TextString& other);             // same length and capacity as other
    TextString& operator=(const TextString& other);  // deep, as assign(other)
    ~TextString();

    const char* text() const { return data_; }
    uint32_t length() const { return length_; }
    uint32_t capacity() const { return capacity_; }

    // Replace the content. On growth the old buffer is dropped, not preserved.
    void assign(const char* text);
    void assign(const char* chars, uint32_t count);
    void assign(const TextString& other);

    // Append; the counted form returns the new length. The source may lie inside this
    // string's own buffer.
    void append(const char* text);
    uint32_t append(const char* chars, uint32_t count);
    void append(const TextString& other);

    // Reallocates to exactly n + 1 bytes. Characters added when lengthening are zero.
    void setLength(uint32_t n);
    // A-Z only; every other byte, including those above 127, is left alone.
    void toLowerCase();
    // Returns the number of characters changed.
    uint32_t replace(char from, char to);
    // Replaces non-overlapping occurrences scanned from the left; returns their number.
    // An empty pattern matches nothing: the string is left as it is and 0 returned.
    uint32_t replace(const char* pattern, const char* replacement);

    // On success the index is written when given; on failure it is left untouched.
    bool find(char c, uint32_t* index = nullptr) const;
    bool findLast(char c, uint32_t* index = nullptr) const;
    bool find(const char* pattern, uint32_t* index = nullptr) const;

    // Removes trailing characters as long as each occurs in `characters`.
    void trimRight(const char* characters);

    // Appends formatted text. Directives: %% %d %x %X %f (six decimals) %s. Any other
    // character after '%' is dropped with the '%' and takes no argument, so flags, widths
    // and precisions are not supported; a trailing '%' is dropped. Numbers go through a
    // 256-byte scratch area; a %f value whose fixed notation does not fit there (1e300
    // needs 308 characters) is formatted into a buffer of its own size, so the whole
    // value is always appended.
    void appendFormat(const char* format, ...);
    void appendFormatV(const char* format, va_list args);

private:
    uint32_t grownCapacity(uint32_t need) const;

    char* data_;
    uint32_t length_;
    uint32_t capacity_;
};

TextString operator+(const TextString& a, const TextString& b);
TextString operator+(const TextString& a, const char* b);
TextString operator+(const char* a, const TextString& b);

// Byte-wise, case-sensitive, as strcmp.
bool operator==(const TextString& a, const TextString& b);
bool operator==(const TextString& a, const char* b);
bool operator==(const char* a, const TextString& b);
bool operator!=(const TextString& a, const TextString& b);
bool operator!=(const TextString& a, const char* b);
bool operator!=(const char* a, const TextString& b);
bool operator<(const TextString& a, const TextString& b);
bool operator<(const TextString& a, const char* b);
bool operator<(const char* a, const TextString& b);
bool operator>(const TextString& a, const TextString& b);
bool operator>(const TextString& a, const char* b);
bool operator>(const char* a, const TextString& b);
bool operator<=(const TextString& a, const TextString& b);
bool operator<=(const TextString& a, const char* b);
bool operator<=(const char* a, const TextString& b);
bool operator>=(const TextString& a, const TextString& b);
bool operator>=(const TextString& a, const char* b);
bool operator>=(const char* a, const TextString& b);

// Two C strings equal but for the case of ASCII letters (command words, keywords).
bool equalsIgnoringCase(const char* a, const char* b);
// The first `count` characters of s against the whole of word, likewise.
bool equalsIgnoringCase(const char* s, size_t count, const char* word);
