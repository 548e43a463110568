#pragma once
// What the two content tools share: the exit statuses, the command line through CLI11,
// the one-line error reports, JSON on stdout and the progress line.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

enum ExitStatus : int {
    ExitOk = 0,
    ExitBadInput = 1,  // a file could not be read or written
    ExitBadUsage = 2,  // the command line is wrong
    ExitDiffer = 3,    // kimg diff: the pictures differ
};

// Parses the command line. -1 means go on; otherwise the status to exit with, after the
// help was printed (0) or one line said what is wrong (2).
int parseCommandLine(CLI::App& app, int argc, char** argv);

// One line on stderr: "tool: file: why".
void reportFileError(const std::string& tool, const std::string& file, const std::string& why);
// One line on stderr about the command line; returns ExitBadUsage.
int reportUsageError(const std::string& tool, const std::string& what);

// The size of a file in bytes, 0 when it cannot be told.
uint64_t fileByteCount(const std::string& path);
// "1 batch", "2 batches".
std::string countText(uint64_t n, const char* one, const char* many);
// "812 bytes", "54.3 KB", "61.0 MB".
std::string byteCountText(uint64_t bytes);
// "reading PATH (54.3 KB)", the first stage of a progress line.
std::string readingText(const std::string& path);
// Indented JSON and a line end on stdout; bytes that are not UTF-8 (in file names) are
// replaced rather than refused.
void printJson(const nlohmann::ordered_json& value);

// A line on stderr for work that takes more than a second: on a terminal it shows the
// current stage and the time so far, updated in place; in any case the finishing summary
// is printed once the work took that long. Quiet shows nothing.
class Progress {
public:
    Progress(std::string tool, bool quiet);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void stage(const std::string& text);
    // Ends the line with `summary` and the time taken, when that was over a second.
    void finish(const std::string& summary);
    // Takes the line away (before an error report), printing nothing more.
    void abandon();
    // Abandons the line, reports the file's error and gives ExitBadInput.
    int fail(const std::string& file, const std::string& why);

private:
    void run();
    void stop();
    void clearLine();
    double seconds() const;

    std::string tool_;
    bool quiet_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string text_;
    bool stopping_ = false;
    size_t shownLength_ = 0;
    std::thread thread_;
};
