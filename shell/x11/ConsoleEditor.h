#pragma once
// The state of the console that X11 draws with OpenGL over the picture: the output
// history (the same text the Windows console's output pane holds), a scroll position in
// it, the input line with its cursor, and the lines typed before, edited with virtual
// keys and typed text.
#include <string>
#include <vector>

#include "text/TextString.h"

class ConsoleEditor {
public:
    // What a key asks of the window.
    enum class Action { Stay, Run, Close };
    // The most commands kept for up and down.
    static constexpr size_t kCommandMemory = 64;
    // The output history keeps at most this many characters, as on Windows.
    static constexpr unsigned kHistoryLimit = 64 * 1024;

    // Left, Right, Home, End, Backspace, Delete edit the line; Up and Down walk the
    // commands typed before; Page Up and Page Down scroll the output; Enter asks to run
    // the line, Escape to close.
    Action key(unsigned virtualKey);
    // Inserts typed text at the cursor.
    void type(const char* text);

    const std::string& line() const { return line_; }
    size_t cursor() const { return cursor_; }
    // The line to run, remembered for Up, and the input emptied.
    std::string takeLine();

    // Appends the echo of a line and its reply (an empty one reads "Command OK") to the
    // output, as the Windows console does, and scrolls back to the newest line; `reply` is
    // left as shown.
    void appendEntry(const std::string& line, TextString& reply);
    void appendEntry(const std::string& line, TextString&& reply) { appendEntry(line, reply); }

    // The output as lines, and the `rows` of them in view at the current scroll position.
    std::vector<std::string> visibleLines(size_t rows) const;
    int scroll() const { return scroll_; }

    TextString output;

private:
    std::string line_;
    size_t cursor_ = 0;
    std::vector<std::string> commands_;
    size_t recalled_ = 0;  // commands_.size() when not walking them
    int scroll_ = 0;       // lines up from the newest
};
