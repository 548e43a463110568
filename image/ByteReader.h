#pragma once

#include "text/ByteOrder.h"

#include <cstddef>
#include <cstdint>

// A cursor over a file's bytes that never reads outside them: reads past the end give 0
// and mark the reader as overrun, so a reader can check once after a run of fields.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t size() const { return size_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool overrun() const { return overrun_; }
    const uint8_t* data() const { return data_; }

    uint8_t u8()
    {
        if (pos_ >= size_) {
            overrun_ = true;
            return 0;
        }
        return data_[pos_++];
    }
    uint16_t u16()
    {
        const uint16_t lo = u8();
        return uint16_t(lo | (u8() << 8));
    }
    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | (uint32_t(u16()) << 16);
    }
    // The next n bytes, or null (and nothing consumed) when fewer remain.
    const uint8_t* take(size_t n)
    {
        if (n > remaining()) {
            overrun_ = true;
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    bool skip(size_t n) { return take(n) != nullptr; }
    void seek(size_t pos) { pos_ = pos <= size_ ? pos : size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool overrun_ = false;
};

// The text from the last '.' of a name compared, ignoring case, with ".dds" etc.
bool hasExtension(const char* name, const char* ext);
