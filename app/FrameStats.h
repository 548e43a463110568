#pragma once
// Frame-time statistics of a timed playback: the playback log's frame times grouped into
// passes, and the summary a timed run answers with. Portable: the program uses it to
// answer its timed playback, tools/frametimes to read logs after the fact.
#include <cstddef>
#include <string>
#include <vector>

struct FrameStats {
    size_t frames = 0;
    double seconds = 0;  // sum of the frame times
    double fps = 0;      // frames / seconds; 0 when nothing was measurable
    double minMs = 0, averageMs = 0, maxMs = 0;
    // The fps of the slowest 1 % and 0.1 % of frames (at least one frame each): their
    // count divided by their summed time.
    double low1Fps = 0, low01Fps = 0;
};

// Statistics of frame times in seconds; all zero for no frames.
FrameStats frameStats(const std::vector<double>& seconds);

// "N frames, S seconds: F fps", then the min / average / max frame time in ms and the two
// lows, each line ending in "\r\n".
std::string formatFrameStats(const FrameStats& stats);

// The frame times of a playback log, one list per pass. A pass begins at each
// "[Beginning of demo]" line; every other non-blank line is one frame time in seconds.
struct FrameLog {
    std::vector<std::vector<double>> passes;
    std::vector<double> all() const;
};

// The longest frame time a log may hold, in seconds: anything above is no measurement.
constexpr double kMaxFrameSeconds = 3600.0;

// Reads a log's text. False with a reason naming the line when the text is no playback
// log: empty, a line that is neither marker nor plain decimal number, a negative or
// out-of-range time, a time before the first marker, or no frame at all.
bool parseFrameLog(const std::string& text, FrameLog& log, std::string& error);
