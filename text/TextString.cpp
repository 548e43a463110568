#include "text/TextString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char* allocate(uint32_t bytes) { return static_cast<char*>(std::malloc(bytes)); }

bool inside(const char* p, const char* begin, uint32_t size)
{
    // Compare as integers: relational operators on unrelated pointers are unspecified.
    uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(begin);
    return a >= b && a < b + size;
}

}  // namespace

TextString::TextString() : TextString(32u) {}

TextString::TextString(uint32_t capacity) : data_(nullptr), length_(0), capacity_(capacity < 1 ? 1 : capacity)
{
    data_ = allocate(capacity_);
    data_[0] = '\0';
}

TextString::TextString(const char* text) : TextString(text, uint32_t(std::strlen(text))) {}

TextString::TextString(const char* chars, uint32_t count)
    : data_(allocate(count + 1)), length_(count), capacity_(count + 1)
{
    std::memcpy(data_, chars, count);
    data_[count] = '\0';
}

TextString::TextString(const TextString& other)
    : data_(allocate(other.capacity_)), length_(other.length_), capacity_(other.capacity_)
{
    std::memcpy(data_, other.data_, other.length_ + 1);
}

TextString& TextString::operator=(const TextString& other)
{
    assign(other);
    return *this;
}

TextString::~TextString() { std::free(data_); }

uint32_t TextString::grownCapacity(uint32_t need) const
{
    uint32_t grown = capacity_ * 2;
    while (grown < need)
        grown *= 2;
    return grown;
}

void TextString::assign(const char* text) { assign(text, uint32_t(std::strlen(text))); }

void TextString::assign(const TextString& other) { assign(other.data_, other.length_); }

void TextString::assign(const char* chars, uint32_t count)
{
    if (count + 1 >= capacity_) {
        // The old content is not kept; it is freed only after the copy because the source
        // may be part of it.
        uint32_t capacity = grownCapacity(count + 1);
        char* fresh = allocate(capacity);
        std::memcpy(fresh, chars, count);
        std::free(data_);
        data_ = fresh;
        capacity_ = capacity;
    } else {
        std::memmove(data_, chars, count);
    }
    data_[count] = '\0';
    length_ = count;
}

void TextString::append(const char* text) { append(text, uint32_t(std::strlen(text))); }

void TextString::append(const TextString& other) { append(other.data_, other.length_); }

uint32_t TextString::append(const char* chars, uint32_t count)
{
    uint32_t need = length_ + count + 1;
    if (need >= capacity_) {
        bool own = inside(chars, data_, capacity_);
        size_t offset = own ? size_t(chars - data_) : 0;
        capacity_ = grownCapacity(need);
        data_ = static_cast<char*>(std::realloc(data_, capacity_));
        if (own)
            chars = data_ + offset;
    }
    std::memmove(data_ + length_, chars, count);
    length_ += count;
    data_[length_] = '\0';
    return length_;
}

void TextString::setLength(uint32_t n)
{
    data_ = static_cast<char*>(std::realloc(data_, n + 1));
    if (n > length_)
        std::memset(data_ + length_, 0, n - length_);
    capacity_ = n + 1;
    length_ = n;
    data_[n] = '\0';
}

void TextString::toLowerCase()
{
    for (uint32_t i = 0; i < length_; ++i)
        if (data_[i] >= 'A' && data_[i] <= 'Z')
            data_[i] = char(data_[i] - 'A' + 'a');
}

uint32_t TextString::replace(char from, char to)
{
    uint32_t changed = 0;
    for (uint32_t i = 0; i < length_; ++i)
        if (data_[i] == from) {
            data_[i] = to;
            ++changed;
        }
    return changed;
}

uint32_t TextString::replace(const char* pattern, const char* replacement)
{
    const uint32_t p = uint32_t(std::strlen(pattern));
    const uint32_t r = uint32_t(std::strlen(replacement));
    if (p == 0 || p > length_)
        return 0;

    auto matchAt = [&](uint32_t i) { return std::memcmp(data_ + i, pattern, p) == 0; };
    uint32_t count = 0;
    for (uint32_t i = 0; i + p <= length_;) {
        if (matchAt(i)) {
            ++count;
            i += p;
        } else {
            ++i;
        }
    }
    if (count == 0)
        return 0;

    const uint32_t newLength = length_ + (r - p) * count;  // wraps correctly when r < p
    if (r > p) {
        uint32_t capacity = newLength + 1 >= capacity_ ? grownCapacity(newLength + 1) : capacity_;
        char* out = allocate(capacity);
        uint32_t w = 0, segment = 0;
        for (uint32_t i = 0; i + p <= length_;) {
            if (matchAt(i)) {
                std::memcpy(out + w, data_ + segment, i - segment);
                w += i - segment;
                std::memcpy(out + w, replacement, r);
                w += r;
                i += p;
                segment = i;
            } else {
                ++i;
            }
        }
        std::memcpy(out + w, data_ + segment, length_ - segment);
        std::free(data_);
        data_ = out;
        capacity_ = capacity;
    } else {
        // Writing never overtakes reading, so the result can be built in place.
        uint32_t w = 0, segment = 0;
        bool first = true;
        for (uint32_t i = 0; i + p <= length_;) {
            if (matchAt(i)) {
                if (!first)
                    std::memmove(data_ + w, data_ + segment, i - segment);
                first = false;
                w += i - segment;
                std::memmove(data_ + w, replacement, r);
                w += r;
                i += p;
                segment = i;
            } else {
                ++i;
            }
        }
        std::memmove(data_ + w, data_ + segment, length_ - segment);
    }
    length_ = newLength;
    data_[length_] = '\0';
    return count;
}

bool TextString::find(char c, uint32_t* index) const
{
    for (uint32_t i = 0; i < length_; ++i)
        if (data_[i] == c) {
            if (index)
                *index = i;
            return true;
        }
    return false;
}

bool TextString::findLast(char c, uint32_t* index) const
{
    for (uint32_t i = length_; i-- > 0;)
        if (data_[i] == c) {
            if (index)
                *index = i;
            return true;
        }
    return false;
}

bool TextString::find(const char* pattern, uint32_t* index) const
{
    const char* hit = std::strstr(data_, pattern);
    if (!hit)
        return false;
    if (index)
        *index = uint32_t(hit - data_);
    return true;
}

void TextString::trimRight(const char* characters)
{
    const size_t setLength = std::strlen(characters);
    while (length_ > 0 && std::memchr(characters, data_[length_ - 1], setLength))
        --length_;
    data_[length_] = '\0';
}

void TextString::appendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    appendFormatV(format, args);
    va_end(args);
}

void TextString::appendFormatV(const char* format, va_list args)
{
    char scratch[256];
    const char* run = format;
    while (*run) {
        const char* percent = std::strchr(run, '%');
        if (!percent) {
            append(run);
            break;
        }
        append(run, uint32_t(percent - run));
        const char directive = percent[1];
        if (directive == '\0')
            break;
        run = percent + 2;
        int n = -1;
        switch (directive) {
        case '%':
            append("%", 1);
            break;
        case 'd':
            n = std::snprintf(scratch, sizeof scratch, "%d", va_arg(args, int));
            break;
        case 'x':
            n = std::snprintf(scratch, sizeof scratch, "%x", unsigned(va_arg(args, int)));
            break;
        case 'X':
            n = std::snprintf(scratch, sizeof scratch, "%X", unsigned(va_arg(args, int)));
            break;
        case 'f': {
            const double value = va_arg(args, double);
            n = std::snprintf(scratch, sizeof scratch, "%f", value);
            if (n >= int(sizeof scratch)) {
                // Too wide for the scratch area: format the whole value into its own buffer.
                char* wide = allocate(uint32_t(n) + 1);
                std::snprintf(wide, size_t(n) + 1, "%f", value);
                append(wide, uint32_t(n));
                std::free(wide);
                n = -1;
            }
            break;
        }
        case 's':
            append(va_arg(args, const char*));
            break;
        default:
            break;  // unsupported: dropped with its '%', no argument taken
        }
        if (n > 0)
            append(scratch, uint32_t(n));
    }
}

TextString operator+(const TextString& a, const TextString& b)
{
    TextString sum(a.length() + b.length() + 1);
    sum.assign(a);
    sum.append(b);
    return sum;
}

TextString operator+(const TextString& a, const char* b)
{
    const uint32_t bl = uint32_t(std::strlen(b));
    TextString sum(a.length() + bl + 1);
    sum.assign(a);
    sum.append(b, bl);
    return sum;
}

TextString operator+(const char* a, const TextString& b)
{
    TextString sum(uint32_t(std::strlen(a)) + b.length() + 1);
    sum.assign(a);
    sum.append(b);
    return sum;
}

namespace {
int compare(const char* a, const char* b) { return std::strcmp(a, b); }
}  // namespace

#define LD_TEXT_COMPARISON(op) \
    bool operator op(const TextString& a, const TextString& b) { return compare(a.text(), b.text()) op 0; } \
    bool operator op(const TextString& a, const char* b) { return compare(a.text(), b) op 0; } \
    bool operator op(const char* a, const TextString& b) { return compare(a, b.text()) op 0; }

LD_TEXT_COMPARISON(==)
LD_TEXT_COMPARISON(!=)
LD_TEXT_COMPARISON(<)
LD_TEXT_COMPARISON(>)
LD_TEXT_COMPARISON(<=)
LD_TEXT_COMPARISON(>=)

#undef LD_TEXT_COMPARISON

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool equalsIgnoringCase(const char* s, size_t count, const char* word)
{
    for (size_t i = 0; i < count; ++i, ++word)
        if (*word == '\0' || lower(s[i]) != lower(*word))
            return false;
    return *word == '\0';
}

bool equalsIgnoringCase(const char* a, const char* b) { return equalsIgnoringCase(a, std::strlen(a), b); }
