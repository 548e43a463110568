/*
 * Keeps named numbers and texts in a text file, used much like a registry key. Opening parses the
 * whole file into values_, the query and set methods work on that copy, and close writes it back
 * if something changed. Names compare without regard to ASCII case. A malformed file opens as an
 * empty set and is moved aside when new settings are stored. The reporter, the write function and
 * the record of reported paths are shared by all objects, without a lock.
 */
#include "platform/x11/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace platform {

namespace {

void reportToStderr(const char* message) { std::fprintf(stderr, "%s\n", message); }

SettingsFile::Reporter reporter = &reportToStderr;
// A replacement must behave as write(2) does: return a count, which may be short, or -1 with errno
// set, since writeAll relies on both.
SettingsFile::WriteFunction writeFunction = &::write;

// Folds ASCII letters by hand, so the locale has no say; other bytes must be equal. Both names
// must end together, so "Gam" does not match "Gamma".
bool sameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

// Bytes that would end or split a name or a text are written as \xHH.
void appendEscaped(std::string& out, const std::string& s, bool name)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        // A name also escapes spaces, '=' and '#', which would end it in readName: "a b" is
        // written a\x20b. Bytes from 0x80 up stay as they are, which the unsigned char makes
        // possible, so UTF-8 text remains readable.
        const bool plain = c > 0x20 && c != 0x7F && c != '\\' && c != '"' && (!name || (c != '=' && c != '#'));
        if (plain || (!name && c == ' ')) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One line's parser; each step returns false at the first character that does not fit.
struct LineReader {
    // Held by reference, so the line must outlive the reader; `i` is the next unread byte.
    const std::string& s;
    size_t i;

    bool atEnd() const { return i >= s.size(); }
    void skipBlanks()
    {
        while (!atEnd() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    // An escape \xHH, or a plain byte that `stop` does not reject.
    bool readChar(std::string& out, bool (*stop)(char))
    {
        // Reads s[i] without a check, so callers test atEnd first. An escaped byte is not shown to
        // `stop`, which is how a name can hold a space or '='.
        if (s[i] == '\\') {
            if (i + 3 >= s.size() || s[i + 1] != 'x')
                return false;
            const int hi = hexDigit(s[i + 2]), lo = hexDigit(s[i + 3]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 4;
            return true;
        }
        if (stop(s[i]))
            return false;
        out += s[i++];
        return true;
    }
    // Leaves `i` on the byte that ended the name, for parse to examine. An empty name fails, as in
    // a line that begins with '='.
    bool readName(std::string& out)
    {
        auto stop = [](char c) { return c == ' ' || c == '\t' || c == '=' || c == '"' || c == '#'; };
        while (!atEnd() && !stop(s[i]))
            if (!readChar(out, stop))
                return false;
        return !out.empty();
    }
    // Expects `i` on the opening quote and leaves it past the closing one. A quote inside the text
    // is stored as \x22, which readChar takes as one unit, so it does not end the text. A line
    // that ends before the closing quote fails.
    bool readText(std::string& out)
    {
        auto stop = [](char c) { return c == '"'; };
        ++i;  // the opening quote
        while (!atEnd() && s[i] != '"')
            if (!readChar(out, stop))
                return false;
        if (atEnd())
            return false;
        ++i;
        return true;
    }
    // Decimal, 32 bits: -2147483648 to 4294967295, the upper half read as its two's
    // complement as a REG_DWORD would be.
    bool readNumber(int& out)
    {
        const bool negative = s[i] == '-';
        if (negative)
            ++i;
        long long v = 0;
        size_t digits = 0;
        while (!atEnd() && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i++] - '0');
            // The eleventh digit fails, leading zeros included, which keeps `v` far from overflow
            // before the range check below.
            if (++digits > 10)
                return false;
        }
        if (digits == 0)
            return false;
        if (negative)
            v = -v;
        if (v < -2147483648LL || v > 4294967295LL)
            return false;
        // Both -1 and 4294967295 come out as -1, since the low 32 bits are the same.
        out = static_cast<int>(static_cast<unsigned>(v & 0xFFFFFFFFLL));
        return true;
    }
};

// Goes on after a short write and repeats one interrupted by a signal. A return of 0 counts as
// failure, or the loop might not end.
bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = writeFunction(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes each missing folder of `dir`, private to the user.
bool makeFolders(const std::string& dir)
{
    // The search starts at 1 to pass over a leading slash. For "/home/u/.config" the folders tried
    // are "/home", "/home/u" and then the whole path, when no slash is left. Existing folders are
    // accepted, and on failure errno is left for store to report.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// "settings" gives ".", "/settings" gives "/" and "/a/b" gives "/a".
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SettingsFile::SettingsFile() : SettingsFile(defaultPath()) {}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

// Pending changes are stored here too, but a failure goes unseen; call close to learn the result.
SettingsFile::~SettingsFile() { close(); }

void SettingsFile::setReporter(Reporter r) { reporter = r ? r : &reportToStderr; }

void SettingsFile::setWriteFunction(WriteFunction w) { writeFunction = w ? w : &::write; }

std::string SettingsFile::defaultPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.config";
    }
    return base + "/Kelva/settings";
}

// Writes what parse reads back. Line breaks within a name or text are escaped, so a value takes
// exactly one line.
std::string SettingsFile::format(const std::vector<SettingsValue>& values)
{
    std::string out = "# Settings of the lighting demo: NAME = NUMBER or NAME = \"TEXT\", one a line.\n";
    for (const SettingsValue& v : values) {
        appendEscaped(out, v.name, true);
        out += " = ";
        if (v.isText) {
            out += '"';
            appendEscaped(out, v.text, false);
            out += '"';
        } else {
            out += std::to_string(v.number);
        }
        out += '\n';
    }
    return out;
}

// All or nothing: the first bad line empties `values` and is quoted in `error` with its number,
// counted from 1 with blank and comment lines included.
bool SettingsFile::parse(const std::string& text, std::vector<SettingsValue>& values, std::string& error)
{
    values.clear();
    size_t start = 0;
    for (int lineNumber = 1; start < text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // When the last line has no newline, this puts `start` past the end and the loop stops.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        LineReader r{line, 0};
        r.skipBlanks();
        if (r.atEnd() || line[r.i] == '#')
            continue;
        SettingsValue v;
        bool ok = r.readName(v.name);
        r.skipBlanks();
        // Once `ok` is false the later steps are skipped, so none of them reads past the end of
        // the line.
        ok = ok && !r.atEnd() && line[r.i] == '=';
        if (ok) {
            ++r.i;
            r.skipBlanks();
            ok = !r.atEnd();
        }
        if (ok) {
            v.isText = line[r.i] == '"';
            ok = v.isText ? r.readText(v.text) : r.readNumber(v.number);
        }
        r.skipBlanks();
        // Anything but blanks after the value makes the line malformed, even a '#' comment.
        if (!ok || !r.atEnd()) {
            error = "line " + std::to_string(lineNumber) + ": \"" + line + "\"";
            values.clear();
            return false;
        }
        // A later line for the same name replaces the earlier one.
        bool replaced = false;
        for (SettingsValue& old : values)
            if (sameName(old.name, v.name.c_str())) {
                // The value keeps the earlier line's place but takes the later line's spelling of
                // the name.
                old = v;
                replaced = true;
            }
        if (!replaced)
            values.push_back(v);
    }
    return true;
}

bool SettingsFile::load(bool mayCreate)
{
    // Changes still pending from an earlier open are stored before the file is read again.
    close();
    values_.clear();
    malformed_ = false;
    error_.clear();

    FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
        if (errno != ENOENT || !mayCreate) {
            error_ = path_ + ": " + std::strerror(errno);
            return false;
        }
        open_ = true;
        dirty_ = true;  // creating makes the file, as creating a registry key makes the key
        return true;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, n);
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error_ = path_ + ": read error";
        return false;
    }

    std::string where;
    // A malformed file still counts as opened, with no values, so callers fall back to their
    // defaults. The file itself stays untouched until a change is stored.
    if (!parse(text, values_, where)) {
        malformed_ = true;
        // Static, so a bad file is reported once per process however often it is opened.
        static std::set<std::string> reported;
        if (reported.insert(path_).second) {
            const std::string message =
                "Settings file " + path_ + " is malformed at " + where + "; using the default settings";
            reporter(message.c_str());
        }
    }
    open_ = true;
    return true;
}

bool SettingsFile::open() { return load(false); }

bool SettingsFile::create() { return load(true); }

// Writes a temporary file in the same folder and renames it over the old one. The rename is atomic
// within a file system, so a failed write leaves the old settings whole.
bool SettingsFile::store()
{
    const std::string dir = folderOf(path_);
    if (!makeFolders(dir)) {
        error_ = dir + ": " + std::strerror(errno);
        return false;
    }
    std::string temp = path_ + ".XXXXXX";
    // mkstemp fills in the X's in place, so from here `temp` holds the real file name.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error_ = temp + ": " + std::strerror(errno);
        return false;
    }
    fchmod(fd, 0600);
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    const bool written = writeAll(fd, format(values_)) && fsync(fd) == 0;
    const int savedErrno = errno;
    // close comes first in the test so that the descriptor is released after a failed write too.
    // It may change errno, hence the saved copy.
    if (::close(fd) != 0 || !written) {
        error_ = path_ + ": could not write the settings (" + std::strerror(written ? errno : savedErrno) + ")";
        unlink(temp.c_str());
        return false;
    }
    // Done once the new file is complete, so a failed write does not move the user's original.
    if (malformed_) {
        const std::string aside = path_ + ".bad";
        if (rename(path_.c_str(), aside.c_str()) == 0) {
            const std::string message = "Settings file " + path_ + " was malformed; kept as " + aside;
            reporter(message.c_str());
        }
        malformed_ = false;
    }
    if (rename(temp.c_str(), path_.c_str()) != 0) {
        error_ = path_ + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// Closing an object that is not open succeeds. If store fails, the values are dropped all the same
// and error_ keeps the reason.
bool SettingsFile::close()
{
    if (!open_)
        return true;
    bool ok = true;
    if (dirty_)
        ok = store();
    if (ok)
        error_.clear();
    open_ = dirty_ = false;
    values_.clear();
    return ok;
}

// The pointer leads into values_ and is good until a value is added or erased.
SettingsValue* SettingsFile::find(const char* name)
{
    for (SettingsValue& v : values_)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

bool SettingsFile::queryValue(int& value, const char* name)
{
    if (!open_ || !name)
        return false;
    const SettingsValue* v = find(name);
    // Like a raw 4-byte read of a registry value: a short text gives its bytes.
    if (!v)
        return false;
    if (!v->isText) {
        value = v->number;
        return true;
    }
    // The text must fit an int with its terminator, so three bytes at most; a longer one fails and
    // leaves `value` alone.
    if (v->text.size() + 1 > 4)
        return false;
    // Starts from the caller's value because a shorter text leaves the last bytes as they were. On
    // a little-endian machine "ab" read over 0 gives 0x6261, which is 25185.
    int buffer = value;
    std::memcpy(&buffer, v->text.c_str(), v->text.size() + 1);
    value = buffer;
    return true;
}

// Changes the copy in memory; the file is written at close. An existing entry keeps its place and
// the spelling of its name, and a text under that name becomes a number.
bool SettingsFile::setValue(int value, const char* name)
{
    if (!open_ || !name || !name[0])
        return false;
    SettingsValue* v = find(name);
    if (!v) {
        values_.push_back(SettingsValue{name, false, value, {}});
    } else {
        v->isText = false;
        v->number = value;
        v->text.clear();
    }
    dirty_ = true;
    return true;
}

bool SettingsFile::setText(const char* name, const char* text)
{
    if (!open_ || !name || !name[0] || !text)
        return false;
    SettingsValue* v = find(name);
    if (!v) {
        values_.push_back(SettingsValue{name, true, 0, text});
    } else {
        v->isText = true;
        v->number = 0;
        v->text = text;
    }
    // Set even when the text is the same as before, so close will rewrite the file.
    dirty_ = true;
    return true;
}

bool SettingsFile::deleteValue(const char* name)
{
    if (!open_ || !name)
        return false;
    for (size_t i = 0; i < values_.size(); ++i)
        if (sameName(values_[i].name, name)) {
            // One match is enough, since parse and the setters keep names unique; returning at
            // once also avoids using the index after the erase.
            values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(i));
            dirty_ = true;
            return true;
        }
    return false;
}

bool SettingsFile::values(std::vector<SettingsValue>& out)
{
    if (!open_)
        return false;
    // A copy, so the caller's list outlasts close.
    out = values_;
    return true;
}

}  // namespace platform
