/*
 * Turns a demo file into an array of records: the file is read whole into a temporary vector, and
 * its records are copied to a malloc block that outlives it.
 */
#include "app/DemoFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "text/WholeFile.h"

bool demoRecordsFromBytes(const uint8_t* bytes, size_t size, DemoRecord*& frames, unsigned& count)
{
    // The division drops an incomplete last record: 50 bytes give 2.
    const size_t records = size / sizeof(DemoRecord);
    // A file without a whole record has nothing to play.
    if (records == 0 || records > UINT_MAX)
        return false;
    auto* read = static_cast<DemoRecord*>(std::malloc(records * sizeof(DemoRecord)));
    if (!read)
        return false;
    std::memcpy(read, bytes, records * sizeof(DemoRecord));
    frames = read;
    count = static_cast<unsigned>(records);
    return true;
}

bool readDemoFile(const char* path, DemoRecord*& frames, unsigned& count)
{
    std::vector<uint8_t> bytes;
    return readWholeFile(path, bytes) && demoRecordsFromBytes(bytes.data(), bytes.size(), frames, count);
}
