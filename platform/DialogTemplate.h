#pragma once
// A dialog template assembled in memory, so dialogs need no resource script: the header
// with its caption and font, then one item per control, each on a DWORD boundary.
#include <windows.h>

#include <vector>

namespace platform {

class DialogTemplate {
public:
    // The predefined control classes, given by atom instead of by name.
    enum ClassAtom : WORD {
        Button = 0x0080,
        Edit = 0x0081,
        Static = 0x0082,
        ListBox = 0x0083,
        ScrollBar = 0x0084,
        ComboBox = 0x0085,
    };

    // Positions and sizes are in dialog units. A font face makes the template carry
    // DS_SETFONT with that face and point size.
    DialogTemplate(const char* caption, DWORD style, short x, short y, short cx, short cy,
                   const char* fontFace = nullptr, WORD pointSize = 0);

    void addItem(ClassAtom cls, WORD id, const char* text, DWORD style, short x, short y, short cx, short cy,
                 DWORD exStyle = 0);
    void addItem(const char* className, WORD id, const char* text, DWORD style, short x, short y, short cx,
                 short cy, DWORD exStyle = 0);

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
    WORD itemCount() const { return count_; }

private:
    void header(DWORD style, DWORD exStyle, short x, short y, short cx, short cy);
    void beginItem(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id);
    void addDword(DWORD value);
    void addText(const char* text);
    void alignToDword();

    std::vector<WORD> words_;
    WORD count_ = 0;
};

}  // namespace platform
