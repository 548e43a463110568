/*
 * Computes and formats frame-time statistics, and reads playback logs back into the times they are
 * computed from. The parser groups times into passes and rejects the whole text at the first bad
 * line; all() joins the passes into the flat list that frameStats takes. Times are in seconds
 * until frameStats turns the minimum, average and maximum into milliseconds.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

double fpsOf(size_t frames, double seconds) { return seconds > 0 ? double(frames) / seconds : 0.0; }

// The fps of the slowest `share` of the frames, which are sorted slowest first.
double lowFps(const std::vector<double>& slowestFirst, double share)
{
    // Rounds the share up: 1 % of 250 frames is 2.5, so 3 are taken. The tiny subtraction keeps a
    // product that lands just above a whole number from adding a frame.
    size_t n = static_cast<size_t>(std::ceil(double(slowestFirst.size()) * share - 1e-9));
    n = std::max<size_t>(1, std::min(n, slowestFirst.size()));
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += slowestFirst[i];
    return fpsOf(n, sum);
}

// A plain decimal number: an optional minus sign, digits, an optional fraction. Words
// such as "inf" or "nan", exponents and hex are refused, unlike strtod.
bool plainNumber(const std::string& s, double& value)
{
    size_t i = 0, digits = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++digits;
    // At least one digit is needed and nothing may follow the number: ".5" and "5." pass, while
    // "-", "." and "1e3" do not.
    if (digits == 0 || i != s.size())
        return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

std::string trimmed(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A line as an error message quotes it: cut short, unprintable bytes as '?'.
std::string quoted(const std::string& line)
{
    std::string q = line.substr(0, 40);
    for (char& c : q)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return q;
}

}  // namespace

FrameStats frameStats(const std::vector<double>& seconds)
{
    FrameStats s;
    if (seconds.empty())
        return s;
    std::vector<double> sorted(seconds);
    // Slowest first: the maximum is then at the front, the minimum at the back, and lowFps can sum
    // from the start.
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    s.frames = sorted.size();
    for (double t : sorted)
        s.seconds += t;
    s.fps = fpsOf(s.frames, s.seconds);
    s.minMs = sorted.back() * 1000.0;
    s.maxMs = sorted.front() * 1000.0;
    s.averageMs = s.seconds * 1000.0 / double(s.frames);
    s.low1Fps = lowFps(sorted, 0.01);
    s.low01Fps = lowFps(sorted, 0.001);
    return s;
}

std::string formatFrameStats(const FrameStats& s)
{
    char text[256];
    std::snprintf(text, sizeof(text),
                  "%zu frames, %.3f seconds: %.1f fps\r\n"
                  "frame time min %.3f ms, average %.3f ms, max %.3f ms\r\n"
                  "1%% low %.1f fps, 0.1%% low %.1f fps\r\n",
                  s.frames, s.seconds, s.fps, s.minMs, s.averageMs, s.maxMs, s.low1Fps, s.low01Fps);
    return text;
}

std::vector<double> FrameLog::all() const
{
    std::vector<double> times;
    for (const auto& pass : passes)
        times.insert(times.end(), pass.begin(), pass.end());
    return times;
}

// Clears the log first and fills it while reading, so after a failure it may hold the passes read
// up to the bad line. Callers have to go by the result.
bool parseFrameLog(const std::string& text, FrameLog& log, std::string& error)
{
    log.passes.clear();
    if (text.empty()) {
        error = "empty log";
        return false;
    }
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Trimming also removes the '\r' that the log's "\r\n" leaves before the line break.
        const std::string line = trimmed(text.substr(start, end - start));
        // Steps past the line break. On a last line without one, start goes beyond the text and
        // ends the loop.
        start = end + 1;
        ++lineNumber;
        // Blank lines are skipped only after being counted, so the numbers in error messages match
        // the file's own lines.
        if (line.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line == "[Beginning of demo]") {
            log.passes.emplace_back();
            continue;
        }
        double t = 0;
        if (!plainNumber(line, t)) {
            error = where + "not a frame time: \"" + quoted(line) + "\"";
            return false;
        }
        if (t < 0) {
            error = where + "negative frame time " + line;
            return false;
        }
        // Also catches a digit run too long for a double, which strtod turns into infinity.
        if (t > kMaxFrameSeconds) {
            error = where + "frame time " + quoted(line) + " s is out of range";
            return false;
        }
        if (log.passes.empty()) {
            error = where + "frame time before the first [Beginning of demo] line";
            return false;
        }
        log.passes.back().push_back(t);
    }
    // Looks at the times, not the passes, because a log of markers alone has passes that are all
    // empty.
    if (log.all().empty()) {
        error = "no frame times in the log";
        return false;
    }
    return true;
}
