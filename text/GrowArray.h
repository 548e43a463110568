#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// Growable array of plain elements, stored and moved as raw bytes (no constructors or
// destructors run). The first append allocates 32 slots; a full array doubles.
// Copies are deep; a moved-from array is left empty.
template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable<T>::value, "GrowArray holds plain elements only");

public:
    GrowArray() : capacity_(0), count_(0), data_(nullptr) {}
    ~GrowArray() { std::free(data_); }

    GrowArray(const GrowArray& other) : capacity_(0), count_(0), data_(nullptr) { copyFrom(other); }
    GrowArray(GrowArray&& other) noexcept : capacity_(other.capacity_), count_(other.count_), data_(other.data_)
    {
        other.capacity_ = other.count_ = 0;
        other.data_ = nullptr;
    }
    GrowArray& operator=(const GrowArray& other)
    {
        if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    GrowArray& operator=(GrowArray&& other) noexcept
    {
        if (this != &other) {
            std::free(data_);
            capacity_ = other.capacity_;
            count_ = other.count_;
            data_ = other.data_;
            other.capacity_ = other.count_ = 0;
            other.data_ = nullptr;
        }
        return *this;
    }

    // Returns the position of the new element.
    uint32_t append(const T& element)
    {
        if (count_ == capacity_) {
            uint32_t capacity = capacity_ == 0 ? 32 : capacity_ * 2;
            data_ = static_cast<T*>(std::realloc(static_cast<void*>(data_), sizeof(T) * capacity));
            capacity_ = capacity;
        }
        std::memcpy(static_cast<void*>(data_ + count_), &element, sizeof(T));
        return count_++;
    }

    // Moves the later elements down by one, keeping the order. Out of range: no effect.
    void remove(uint32_t i)
    {
        if (i >= count_)
            return;
        std::memmove(static_cast<void*>(data_ + i), data_ + i + 1, sizeof(T) * (count_ - i - 1));
        --count_;
    }

    // Moves the last element into slot i; the order is not kept. Out of range: no effect.
    void removeSwapLast(uint32_t i)
    {
        if (i >= count_)
            return;
        --count_;
        if (i != count_)
            std::memcpy(static_cast<void*>(data_ + i), data_ + count_, sizeof(T));
    }

    // Empties the array and keeps its storage.
    void clear() { count_ = 0; }
    // Empties the array and frees its storage.
    void release()
    {
        std::free(data_);
        data_ = nullptr;
        capacity_ = count_ = 0;
    }

    T& operator[](uint32_t i) { return data_[i]; }
    const T& operator[](uint32_t i) const { return data_[i]; }
    uint32_t count() const { return count_; }
    uint32_t capacity() const { return capacity_; }
    bool empty() const { return count_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }

private:
    void copyFrom(const GrowArray& other)
    {
        if (other.capacity_ == 0)
            return;
        data_ = static_cast<T*>(std::malloc(sizeof(T) * other.capacity_));
        if (other.count_)
            std::memcpy(static_cast<void*>(data_), other.data_, sizeof(T) * other.count_);
        capacity_ = other.capacity_;
        count_ = other.count_;
    }

    uint32_t capacity_;
    uint32_t count_;
    T* data_;
};
