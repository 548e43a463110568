#pragma once
// The settings store as a small text file, by default "$XDG_CONFIG_HOME/Kelva/settings"
// ("~/.config/Kelva/settings" without the variable). One value a line:
//     Name = 123
//     Name = "text"
// with blank lines and lines starting with '#' ignored. Opening reads the whole file;
// closing writes it back when something changed, through a temporary file in the same
// folder renamed over the old one, so a crash never leaves half a file. A malformed file
// is reported once per process and read as empty (every setting keeps its default); the
// first write over it moves it aside to "settings.bad" instead of losing it.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace platform {

class SettingsFile : public SettingsStore {
public:
    // The store at the default place.
    SettingsFile();
    explicit SettingsFile(std::string path);
    ~SettingsFile() override;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool open() override;
    bool create() override;
    bool close() override;
    bool queryValue(int& value, const char* name) override;
    bool setValue(int value, const char* name) override;
    bool setText(const char* name, const char* text) override;
    bool deleteValue(const char* name) override;
    bool values(std::vector<SettingsValue>& out) override;

    const std::string& path() const { return path_; }
    // Why the last open or close failed, in words; empty after a success.
    const std::string& error() const { return error_; }

    // "$XDG_CONFIG_HOME/Kelva/settings", or below "$HOME/.config" when the variable is
    // unset or not absolute.
    static std::string defaultPath();

    // The file text of a list of values, and back. parse gives false and the line at
    // fault in `error` when the text is not a settings file.
    static std::string format(const std::vector<SettingsValue>& values);
    static bool parse(const std::string& text, std::vector<SettingsValue>& values, std::string& error);

    // Where malformed files are reported (stderr by default).
    using Reporter = void (*)(const char* message);
    static void setReporter(Reporter reporter);
    // The write(2) the file goes through; tests put a failing one in.
    using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
    static void setWriteFunction(WriteFunction write);

private:
    bool load(bool mayCreate);
    bool store();
    SettingsValue* find(const char* name);

    std::string path_;
    std::string error_;
    std::vector<SettingsValue> values_;
    bool open_ = false;
    bool dirty_ = false;
    bool malformed_ = false;
};

}  // namespace platform
