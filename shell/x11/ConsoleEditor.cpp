/*
 * Edits a console's input line, remembers entered commands and picks the output lines in view;
 * drawing is left to the caller. key and type change the same line and cursor, which stays between
 * 0 and the line's length. On Enter, key returns Run and leaves the text in place; the caller then
 * fetches it with takeLine and records the result with appendEntry.
 */
#include "shell/x11/ConsoleEditor.h"

#include <algorithm>

#include "shell/ConsoleLine.h"

namespace {
constexpr unsigned kBackspace = 8, kEnter = 13, kEscape = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
                   kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
constexpr int kScrollStep = 5;

// Carriage returns are dropped and each newline ends a line, so "a\r\nb" gives "a" and "b". The
// text after the last newline is added too, so even an empty text yields one empty line.
std::vector<std::string> splitLines(const char* text)
{
    std::vector<std::string> lines;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    lines.push_back(current);
    return lines;
}
}  // namespace

ConsoleEditor::Action ConsoleEditor::key(unsigned virtualKey)
{
    switch (virtualKey) {
    case kLeft:
        if (cursor_ > 0)
            --cursor_;
        break;
    case kRight:
        if (cursor_ < line_.size())
            ++cursor_;
        break;
    case kHome:
        cursor_ = 0;
        break;
    case kEnd:
        cursor_ = line_.size();
        break;
    case kBackspace:
        if (cursor_ > 0)
            line_.erase(--cursor_, 1);
        break;
    case kDelete:
        if (cursor_ < line_.size())
            line_.erase(cursor_, 1);
        break;
    case kUp:
        if (recalled_ > 0) {
            line_ = commands_[--recalled_];
            cursor_ = line_.size();
        }
        break;
    case kDown:
        // With two commands kept and recalled_ at 2, Up shows index 1, then 0; Down goes back to
        // 1, then to 2, past the last command, where the line becomes empty.
        if (recalled_ < commands_.size()) {
            ++recalled_;
            line_ = recalled_ < commands_.size() ? commands_[recalled_] : std::string();
            cursor_ = line_.size();
        }
        break;
    case kPageUp:
        scroll_ += kScrollStep;
        break;
    case kPageDown:
        scroll_ = std::max(0, scroll_ - kScrollStep);
        break;
    case kEnter:
        return Action::Run;
    case kEscape:
        return Action::Close;
    default:
        break;
    }
    return Action::Stay;
}

void ConsoleEditor::type(const char* text)
{
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Tested as unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not dropped as
        // negative values.
        if (c < 0x20 || c == 0x7F)
            continue;
        line_.insert(cursor_++, 1, static_cast<char>(c));
    }
}

std::string ConsoleEditor::takeLine()
{
    std::string taken;
    taken.swap(line_);
    cursor_ = 0;
    if (!taken.empty() && (commands_.empty() || commands_.back() != taken)) {
        commands_.push_back(taken);
        if (commands_.size() > kCommandMemory)
            commands_.erase(commands_.begin());
    }
    recalled_ = commands_.size();
    return taken;
}

void ConsoleEditor::appendEntry(const std::string& line, TextString& reply)
{
    appendConsoleEntry(output, line.c_str(), reply);
    trimConsoleHistory(output, kHistoryLimit);
    scroll_ = 0;
}

std::vector<std::string> ConsoleEditor::visibleLines(size_t rows) const
{
    const std::vector<std::string> lines = splitLines(output.text());
    const size_t maxScroll = lines.size() > rows ? lines.size() - rows : 0;
    // With 30 lines, 11 rows and scroll_ 5, indices 14 to 24 are returned; with scroll_ 25 the
    // limit of 19 applies and the first 11 are.
    const size_t up = std::min(static_cast<size_t>(scroll_), maxScroll);
    const size_t end = lines.size() - up;
    const size_t begin = end > rows ? end - rows : 0;
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                                    lines.begin() + static_cast<std::ptrdiff_t>(end));
}
