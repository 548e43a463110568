#include "platform/DialogTemplate.h"

#include <cstddef>

namespace platform {

namespace {
// DLGTEMPLATE: style, extended style, item count, x, y, cx, cy; the count sits in the
// ninth WORD.
constexpr size_t kCountWord = 4;
}  // namespace

DialogTemplate::DialogTemplate(const char* caption, DWORD style, short x, short y, short cx, short cy,
                               const char* fontFace, WORD pointSize)
{
    if (fontFace)
        style |= DS_SETFONT;
    else
        style &= ~static_cast<DWORD>(DS_SETFONT);
    header(style, 0, x, y, cx, cy);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    addText(caption ? caption : "");
    if (fontFace) {
        words_.push_back(pointSize);
        addText(fontFace);
    }
}

void DialogTemplate::header(DWORD style, DWORD exStyle, short x, short y, short cx, short cy)
{
    addDword(style);
    addDword(exStyle);
    words_.push_back(0);  // item count, kept up to date by beginItem
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(cx));
    words_.push_back(static_cast<WORD>(cy));
}

void DialogTemplate::beginItem(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id)
{
    alignToDword();
    addDword(style | WS_CHILD);
    addDword(exStyle);
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(cx));
    words_.push_back(static_cast<WORD>(cy));
    words_.push_back(id);
    words_[kCountWord] = ++count_;
}

void DialogTemplate::addItem(ClassAtom cls, WORD id, const char* text, DWORD style, short x, short y, short cx,
                             short cy, DWORD exStyle)
{
    beginItem(style, exStyle, x, y, cx, cy, id);
    words_.push_back(0xFFFF);
    words_.push_back(cls);
    addText(text ? text : "");
    words_.push_back(0);  // no creation data
}

void DialogTemplate::addItem(const char* className, WORD id, const char* text, DWORD style, short x, short y,
                             short cx, short cy, DWORD exStyle)
{
    beginItem(style, exStyle, x, y, cx, cy, id);
    addText(className);
    addText(text ? text : "");
    words_.push_back(0);
}

void DialogTemplate::addDword(DWORD value)
{
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
}

// Templates hold UTF-16 text; ours is in the ANSI code page.
void DialogTemplate::addText(const char* text)
{
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) {
        words_.push_back(0);
        return;
    }
    size_t at = words_.size();
    words_.resize(at + static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<wchar_t*>(&words_[at]), n);
}

// The vector's storage comes from operator new, so offsets count from a DWORD boundary.
void DialogTemplate::alignToDword()
{
    if (words_.size() % 2)
        words_.push_back(0);
}

}  // namespace platform
