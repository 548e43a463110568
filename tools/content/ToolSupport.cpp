/*
 * Turns the command line into an exit status or a go-ahead, formats counts and sizes, and draws a
 * progress line on stderr. On a terminal, a worker thread redraws the line from the text that the
 * calling thread sets, with one mutex guarding that text and the stop flag. Finishing or
 * abandoning joins the worker before the line is erased, so the erasing needs no lock. A tool sets
 * stages while it works, then finishes, or fails with a file and a reason.
 */
#include "tools/content/ToolSupport.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#define ld_isatty _isatty
#define ld_fileno _fileno
#else
#include <unistd.h>
#define ld_isatty isatty
#define ld_fileno fileno
#endif

int parseCommandLine(CLI::App& app, int argc, char** argv)
{
    // CLI11 would only say that a verb is required.
    if (argc >= 2 && argv[1][0] != '-') {
        // An argument that starts with '-' skips this check, so --help still reaches the parser.
        bool known = false;
        for (const CLI::App* verb : app.get_subcommands({}))
            known = known || verb->get_name() == argv[1];
        if (!known)
            return reportUsageError(app.get_name(), std::string("unknown verb '") + argv[1] + "'");
    }
    try {
        // CLI11's help requests derive from ParseError, so their handlers must stand before the
        // general one, or asking for help would end with status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return ExitOk;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return ExitOk;
    } catch (const CLI::ParseError& e) {
        return reportUsageError(app.get_name(), e.what());
    }
    return -1;
}

void reportFileError(const std::string& tool, const std::string& file, const std::string& why)
{
    // Flushed first so that results already printed come before the error when both streams go to
    // one place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", tool.c_str(), file.c_str(), why.c_str());
}

int reportUsageError(const std::string& tool, const std::string& what)
{
    std::fprintf(stderr, "%s: %s (%s --help shows the usage)\n", tool.c_str(), what.c_str(), tool.c_str());
    return ExitBadUsage;
}

uint64_t fileByteCount(const std::string& path)
{
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const uintmax_t n = std::filesystem::file_size(path, ec);
    return ec ? 0 : uint64_t(n);
}

std::string byteCountText(uint64_t bytes)
{
    char text[64];
    // The unit changes at ten of the next one: 10239 prints as "10239 bytes", 10240 as "10.0 KB".
    if (bytes < 10 * 1024)
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else if (bytes < 10ull * 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string readingText(const std::string& path)
{
    return "reading " + path + " (" + byteCountText(fileByteCount(path)) + ")";
}

void printJson(const nlohmann::ordered_json& value)
{
    std::cout << value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

Progress::Progress(std::string tool, bool quiet)
    : tool_(std::move(tool)), quiet_(quiet), terminal_(ld_isatty(ld_fileno(stderr)) != 0),
      start_(std::chrono::steady_clock::now())
{
    if (!quiet_ && terminal_)
        thread_ = std::thread(&Progress::run, this);
}

Progress::~Progress() { stop(); }

double Progress::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::stage(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
}

void Progress::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex while it sleeps, which lets stage() change the text between
    // redraws.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; })) {
        const double s = seconds();
        if (s < 1.0 || text_.empty())
            continue;
        char line[512];
        const int n = std::snprintf(line, sizeof line, "%s: %s, %.1f s", tool_.c_str(), text_.c_str(), s);
        // snprintf returns the untruncated length, so it is cut to the 511 characters that fit.
        const size_t length = n > 0 ? std::min(size_t(n), sizeof line - 1) : 0;
        // Spaces cover the rest of a longer earlier line: 33 characters after 40 get 7 spaces.
        std::fprintf(stderr, "\r%s%*s", line, int(shownLength_ > length ? shownLength_ - length : 0), "");
        std::fflush(stderr);
        shownLength_ = length;
    }
}

void Progress::stop()
{
    if (thread_.joinable()) {
        {
            // Set under the lock so that run() cannot miss the wake-up between testing the flag
            // and going to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
}

void Progress::clearLine()
{
    if (shownLength_ > 0) {
        std::fprintf(stderr, "\r%*s\r", int(shownLength_), "");
        shownLength_ = 0;
    }
}

void Progress::finish(const std::string& summary)
{
    stop();
    clearLine();
    const double s = seconds();
    if (!quiet_ && s >= 1.0)
        std::fprintf(stderr, "%s: %s, %.1f s\n", tool_.c_str(), summary.c_str(), s);
    quiet_ = true;  // once
}

void Progress::abandon()
{
    stop();
    clearLine();
    quiet_ = true;
}

int Progress::fail(const std::string& file, const std::string& why)
{
    abandon();
    reportFileError(tool_, file, why);
    return ExitBadInput;
}

std::string countText(uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
