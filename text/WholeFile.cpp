/*
 * Moves whole files between disk and memory through C stdio. One reader appends fixed chunks to
 * the caller's vector; the other fills a malloc block that the caller must free. The writer hands
 * its open file and result to closeWrittenFile.
 */
#include "text/WholeFile.h"

#include "text/FailureReason.h"
#include "text/FileWrite.h"

#include <cstdio>
#include <cstdlib>

bool readWholeFile(const char* path, std::vector<uint8_t>& out)
{
    out.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return failBecauseOfErrno("cannot open file");
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart while the file is
    // open.
    const bool ok = !std::ferror(file);
    if (!ok)
        failBecauseOfErrno("cannot read file");
    std::fclose(file);
    return ok;
}

char* readWholeText(const char* path, size_t& size)
{
    size = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        failBecauseOfErrno("cannot open file");
        return nullptr;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
        if (std::fseek(file, 0, SEEK_SET) != 0)
            length = -1;
    }
    // A 10-byte file gets 11: fread fills 10, fgetc meets the end, and nothing is reallocated.
    size_t capacity = length > 0 ? size_t(length) + 1 : 65536;  // one byte more for the terminator
    char* data = static_cast<char*>(std::malloc(capacity));
    bool ok = data != nullptr;
    if (!ok)
        failBecause("out of memory");
    while (ok) {
        size += std::fread(data + size, 1, capacity - 1 - size, file);
        if (size < capacity - 1)
            break;  // the end, or an error
        // Full: the end of the file comes now, or the block must grow.
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        // A failed realloc leaves data valid, so the old block can still be freed below.
        char* grown =
            capacity <= (size_t(-1) >> 1) ? static_cast<char*>(std::realloc(data, capacity * 2)) : nullptr;
        if (!grown) {
            ok = failBecause("out of memory");
            break;
        }
        data = grown;
        capacity *= 2;
        // The probe took this byte from the stream, so it is stored before the next fread.
        data[size++] = char(c);
    }
    if (ok && std::ferror(file))
        ok = failBecauseOfErrno("cannot read file");
    std::fclose(file);
    if (!ok) {
        std::free(data);
        size = 0;
        return nullptr;
    }
    data[size] = '\0';
    return data;
}

bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return failBecauseOfErrno("cannot create file");
    // An empty vector's data() may be null, so fwrite is skipped and counts as done.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return closeWrittenFile(file, path, written);
}
