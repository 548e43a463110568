#include "text/TokenReader.h"

#include "text/FailureReason.h"
#include "text/TextString.h"
#include "text/WholeFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Copies [begin, end) into a caller's 256-byte buffer, cut to fit.
void copyOut(char* out, const char* begin, uint32_t count)
{
    if (count > TokenReader::kBufferSize - 1)
        count = TokenReader::kBufferSize - 1;
    std::memcpy(out, begin, count);
    out[count] = '\0';
}

}  // namespace

TokenReader::TokenReader() : buffer_(nullptr), length_(0), tokenStart_(0), cursor_(0) {}

TokenReader::~TokenReader() { release(); }

void TokenReader::release()
{
    std::free(buffer_);
    buffer_ = nullptr;
    length_ = 0;
    tokenStart_ = 0;
    cursor_ = 0;
}

void TokenReader::setText(const char* text)
{
    release();
    length_ = uint32_t(std::strlen(text));
    buffer_ = static_cast<char*>(std::malloc(length_ + 1));
    std::memcpy(buffer_, text, length_ + 1);
    reset();
}

bool TokenReader::loadFile(const char* path)
{
    release();
    size_t size = 0;
    char* data = readWholeText(path, size);
    if (data && size >= 0xFFFFFFFFul) {
        std::free(data);
        data = nullptr;
        failBecause("file too large");
    }
    buffer_ = data;
    length_ = data ? uint32_t(size) : 0;
    reset();
    return data != nullptr;
}

bool TokenReader::next(char* token, bool (*isWord)(char))
{
    tokenStart_ = skipWhiteSpace(buffer_, cursor_, length_);
    cursor_ = tokenStart_ + 1;
    if (tokenStart_ >= length_)
        return false;
    cursor_ = tokenEnd(buffer_, tokenStart_, length_, isWord);
    if (token)
        copyOut(token, buffer_ + tokenStart_, cursor_ - tokenStart_);
    return true;
}

bool TokenReader::nextAfter(char* token, const char* keyword)
{
    // Compared in the text itself, so even an overlong token is compared whole.
    while (next(nullptr, isAlphabetical))
        if (equalsIgnoringCase(buffer_ + tokenStart_, cursor_ - tokenStart_, keyword))
            return next(token, isAlphabetical);
    return false;
}

void TokenReader::readLine(char* line)
{
    if (cursor_ >= length_)
        return;
    tokenStart_ = cursor_;
    cursor_ = lineEnd(buffer_, cursor_, length_);
    if (line)
        copyOut(line, buffer_ + tokenStart_, cursor_ - tokenStart_);
    if (cursor_ >= length_) {
        ++cursor_;
        return;
    }
    const char brk = buffer_[cursor_], after = buffer_[cursor_ + 1];
    cursor_ += isNewLine(after) && after != brk ? 2 : 1;
}

bool TokenReader::restOfText(char* out) const
{
    if (tokenStart_ >= length_)
        return false;
    copyOut(out, buffer_ + tokenStart_, length_ - tokenStart_);
    return true;
}
