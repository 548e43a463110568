#include "text/WholeFile.h"

#include "text/FailureReason.h"
#include "text/FileWrite.h"

#include <cstdio>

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
    const bool ok = !std::ferror(file);
    if (!ok)
        failBecauseOfErrno("cannot read file");
    std::fclose(file);
    return ok;
}

bool writeWholeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return failBecauseOfErrno("cannot create file");
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return closeWrittenFile(file, path, written);
}
