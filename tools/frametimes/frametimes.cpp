// Reads playback logs ("demo.log"), prints the summary of each pass, of each log and of
// all of them, compares with a baseline log, and plots the frame times with gnuplot.
#include <spawn.h>
#include <sys/wait.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameStats.h"

// Turns playback logs into printed summaries, with an optional baseline comparison and an optional
// gnuplot plot. Each log is read whole and parsed into passes of frame times in seconds before
// anything is printed, so an unreadable log or baseline ends the run with no summary. The frames
// are then pooled per log and over all logs, and the comparison uses that last pool. Plotting
// comes last: it writes data files and a script to disk and starts gnuplot as a child process that
// reads them back. Helpers report failure through a bool and an error string, which main prints to
// stderr before returning 1.
extern char** environ;

namespace {

// Far beyond any real log (a frame time is about ten bytes): a bigger file is no log.
constexpr std::streamoff kMaxLogBytes = 256 << 20;

// The path is kept with the frames because headings and plot titles name the log by it.
struct Log {
    std::string path;
    FrameLog frames;
};

bool readLog(const std::string& path, Log& log, std::string& error)
{
    // Binary mode keeps the byte count from tellg equal to the number of bytes read below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, and that must be caught before the cast to size_t makes it a huge
    // length. The upper limit is checked before the buffer is allocated; a file of exactly
    // 268435456 bytes still passes.
    if (size < 0 || size > kMaxLogBytes) {
        error = path + ": not a playback log (too big or unreadable)";
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(&text[0], size)) {
        error = path + ": read error";
        return false;
    }
    // The parser's reason carries no path, so it is collected apart and prefixed here like the
    // other errors.
    std::string reason;
    if (!parseFrameLog(text, log.frames, reason)) {
        error = path + ": " + reason;
        return false;
    }
    log.path = path;
    return true;
}

// The summary lines indented under a heading.
void printSummary(const std::string& heading, const FrameStats& stats)
{
    std::cout << heading << "\n";
    std::istringstream lines(formatFrameStats(stats));
    for (std::string line; std::getline(lines, line);) {
        // getline splits at the newline only, so a line ending in CRLF would keep its carriage
        // return and print it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::cout << "  " << line << "\n";
    }
}

// A baseline value of zero, as may come from too few frames, yields 0 instead of a division by
// zero.
double ratio(double now, double before) { return before > 0 ? now / before : 0.0; }

// gnuplot's single-quoted strings double an embedded quote.
std::string gnuplotString(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        q += c;
        if (c == '\'')
            q += '\'';
    }
    return q + "'";
}

// Drops the extension, but only when the dot comes after the last slash: "out/run.png" gives
// "out/run", while "v1.2/run" stays whole because its dot belongs to the directory.
std::string stem(const std::string& png)
{
    const size_t dot = png.rfind('.');
    const size_t slash = png.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return png.substr(0, dot);
    return png;
}

// Frame time over frame number, one data block per pass (gnuplot's `index`).
bool writeSeries(const std::string& path, const std::vector<std::vector<double>>& passes)
{
    std::ofstream out(path);
    for (size_t p = 0; p < passes.size(); ++p) {
        // The previous block already ends in a newline, so these two make the pair of blank lines
        // by which gnuplot separates data blocks. With a single one, `index` would not find the
        // later passes.
        if (p > 0)
            out << "\n\n";
        out << "# pass " << p + 1 << ": frame, ms\n";
        for (size_t i = 0; i < passes[p].size(); ++i)
            out << i << " " << passes[p][i] * 1000.0 << "\n";
    }
    return static_cast<bool>(out.flush());
}

// Counts of frame times in equal bins from the fastest to the slowest frame, in ms.
bool writeHistogram(const std::string& path, const std::vector<double>& times, double lo, double hi, int bins)
{
    std::vector<size_t> counts(static_cast<size_t>(bins), 0);
    // Here lo and hi are in ms while times are in seconds, hence the factor of 1000 below. If all
    // frames are equal the width is 0 and every frame goes to bin 0.
    const double width = (hi - lo) / bins;
    for (double t : times) {
        int b = width > 0 ? static_cast<int>((t * 1000.0 - lo) / width) : 0;
        // The slowest frame falls just past the last bin: with lo 10, hi 40 and 60 bins the width
        // is 0.5, so 40 ms gives bin 60, which is clamped to 59.
        counts[static_cast<size_t>(std::clamp(b, 0, bins - 1))] += 1;
    }
    std::ofstream out(path);
    out << "# bin centre ms, frames\n";
    for (int b = 0; b < bins; ++b)
        out << lo + (b + 0.5) * width << " " << counts[static_cast<size_t>(b)] << "\n";
    return static_cast<bool>(out.flush());
}

// Returns gnuplot's exit code, or -1 if it could not be started or waited for, or was ended by a
// signal. The caller words its error by that sign.
int runGnuplot(const std::string& script)
{
    const char* program = "gnuplot";
    // The script name is passed as an argument of its own, with no shell between, so spaces in it
    // need no quoting. The list must end in a null pointer.
    std::vector<char*> argv = {const_cast<char*>(program), const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes PNG's data files and gnuplot script beside it and runs gnuplot on them.
bool plot(const std::string& png, const std::vector<Log>& logs, const Log* baseline, std::string& error)
{
    const std::string base = stem(png);
    std::vector<std::vector<double>> passes;
    std::vector<std::string> titles;
    std::vector<double> all;
    for (const Log& log : logs)
        for (size_t p = 0; p < log.frames.passes.size(); ++p) {
            // An empty pass is left out of both lists, so position p in `titles` still matches
            // data block p. The title keeps the pass's number in the log: if pass 2 of 3 is empty,
            // blocks 0 and 1 are titled "pass 1" and "pass 3".
            if (log.frames.passes[p].empty())
                continue;
            passes.push_back(log.frames.passes[p]);
            titles.push_back((logs.size() > 1 ? log.path + " " : std::string()) + "pass " + std::to_string(p + 1));
            all.insert(all.end(), log.frames.passes[p].begin(), log.frames.passes[p].end());
        }
    // The range covers the baseline too, so both histograms get the same bins and can be laid over
    // each other. `all` itself stays without the baseline, as it is what the first histogram
    // counts.
    std::vector<double> range = all;
    if (baseline) {
        const std::vector<double> b = baseline->frames.all();
        range.insert(range.end(), b.begin(), b.end());
    }
    const double lo = *std::min_element(range.begin(), range.end()) * 1000.0;
    const double hi = *std::max_element(range.begin(), range.end()) * 1000.0;
    constexpr int kBins = 60;

    const std::string series = base + ".dat", histogram = base + "-histogram.dat";
    const std::string baseSeries = base + "-baseline.dat", baseHistogram = base + "-baseline-histogram.dat";
    // The && chain stops at the first file that fails, and the result is checked once, after the
    // script is written.
    bool ok = writeSeries(series, passes) && writeHistogram(histogram, all, lo, hi, kBins);
    if (baseline)
        ok = ok && writeSeries(baseSeries, {baseline->frames.all()}) &&
             writeHistogram(baseHistogram, baseline->frames.all(), lo, hi, kBins);
    const std::string script = base + ".gp";
    std::ofstream gp(script);
    gp << "set terminal pngcairo size 1000,700 font 'DejaVu Sans,10'\n"
       << "set output " << gnuplotString(png) << "\n"
       << "set multiplot layout 2,1\n"
       << "set title 'Frame time per frame'\nset xlabel 'frame'\nset ylabel 'ms'\nset grid\n"
       << "set key outside right\nset yrange [0:*]\n"
       << "plot ";
    for (size_t p = 0; p < passes.size(); ++p)
        gp << (p ? ", " : "") << gnuplotString(series) << " index " << p << " using 1:2 with lines title "
           << gnuplotString(titles[p]);
    if (baseline)
        gp << ", " << gnuplotString(baseSeries)
           << " using 1:2 with lines lc rgb 'gray60' title 'baseline (all passes)'";
    // Settings carry over from the first plot, so the x range is set back to automatic here. The
    // box width equals the bin width, or 1 when all frames are equal and the bins have no width.
    gp << "\nset title 'Frame time histogram'\nset xlabel 'ms'\nset ylabel 'frames'\nset xrange [*:*]\n"
       << "set style fill solid 0.6\nset boxwidth " << (hi > lo ? (hi - lo) / kBins : 1.0) << "\n"
       << "plot " << gnuplotString(histogram) << " using 1:2 with boxes title 'all passes'";
    if (baseline)
        gp << ", " << gnuplotString(baseHistogram)
           << " using 1:2 with boxes fs transparent solid 0.3 lc rgb 'gray40' title 'baseline'";
    gp << "\nunset multiplot\n";
    // The script must be on disk before gnuplot starts, so it is flushed and closed first, and the
    // flush also shows a failed write.
    ok = ok && static_cast<bool>(gp.flush());
    gp.close();
    if (!ok) {
        error = "cannot write the plot data beside " + png;
        return false;
    }
    const int status = runGnuplot(script);
    if (status != 0) {
        error = status < 0 ? "cannot run gnuplot (apt-get install gnuplot-nox)" : "gnuplot failed on " + script;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Summarises playback logs (demo.log): frames, seconds, fps, frame times and lows, "
                 "per pass and overall; optionally compares with a baseline and plots with gnuplot."};
    std::vector<std::string> paths;
    std::string baselinePath, png;
    cli.add_option("logs", paths, "playback logs to read")->required();
    cli.add_option("--baseline", baselinePath, "a log to compare with: ratios of averages and lows");
    cli.add_option("--plot", png, "write a frame-time plot (PNG) here, with its data files beside it");
    // On a parse error or --help this macro prints the message and returns from main with the
    // library's exit code.
    CLI11_PARSE(cli, argc, argv);

    std::vector<Log> logs(paths.size());
    std::string error;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!readLog(paths[i], logs[i], error)) {
            std::cerr << "frametimes: " << error << "\n";
            return 1;
        }
    Log baseline;
    if (!baselinePath.empty() && !readLog(baselinePath, baseline, error)) {
        std::cerr << "frametimes: baseline " << error << "\n";
        return 1;
    }

    // Holds the individual frames of all logs, so the overall figures weigh each frame equally and
    // are not averages of per-log summaries.
    std::vector<double> all;
    for (const Log& log : logs) {
        for (size_t p = 0; p < log.frames.passes.size(); ++p)
            printSummary(log.path + ", pass " + std::to_string(p + 1) + ":", frameStats(log.frames.passes[p]));
        const std::vector<double> times = log.frames.all();
        all.insert(all.end(), times.begin(), times.end());
        // With a single pass this summary would only repeat the one above; the same goes for the
        // overall summary of a single log.
        if (log.frames.passes.size() > 1)
            printSummary(log.path + ", all passes:", frameStats(times));
    }
    const FrameStats overall = frameStats(all);
    if (logs.size() > 1)
        printSummary("overall, " + std::to_string(logs.size()) + " logs:", overall);

    if (!baselinePath.empty()) {
        const FrameStats before = frameStats(baseline.frames.all());
        printSummary("baseline " + baselinePath + ":", before);
        // Each ratio is now over before: an average of 20 ms against 10 ms prints 2.000 x, which
        // is slower, whereas for fps and the lows a value above 1 is faster.
        std::printf("compared with the baseline: average frame time %.3f x, fps %.3f x, 1%% low %.3f x, "
                    "0.1%% low %.3f x\n",
                    ratio(overall.averageMs, before.averageMs), ratio(overall.fps, before.fps),
                    ratio(overall.low1Fps, before.low1Fps), ratio(overall.low01Fps, before.low01Fps));
    }
    // gnuplot inherits this process's stdout, so the summaries are pushed out before it can print
    // anything of its own.
    std::cout.flush();

    if (!png.empty()) {
        if (!plot(png, logs, baselinePath.empty() ? nullptr : &baseline, error)) {
            std::cerr << "frametimes: " << error << "\n";
            return 1;
        }
        std::printf("plot: %s\n", png.c_str());
    }
    return 0;
}
