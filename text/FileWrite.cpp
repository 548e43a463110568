#include "text/FileWrite.h"

#include "text/FailureReason.h"

#include <filesystem>
#include <system_error>

bool closeWrittenFile(std::FILE* file, const char* path, bool written)
{
    if (!written)
        failBecauseOfErrno("cannot write file");
    // Buffered bytes meet a full disk only here.
    if (std::fclose(file) != 0 && written)
        written = failBecauseOfErrno("cannot write file");
    if (!written) {
        // A partial file would read back as a picture or model that is not the one saved.
        // Only a file of our own goes, never a device such as /dev/full.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            std::remove(path);
    }
    return written;
}
