#pragma once
// TInputLine: a one-line text field of at most MaxLen bytes (0 to 4095, room for a path) of UTF-8 text. The text shows
// from column 1; arrows at columns 0 and Size.X - 1 tell that more text lies to the left or right. The cursor and the
// selection move by whole characters (a letter with its marks, a wide character), and the field scrolls by columns.
//
// Keys while it has the focus: Left, Right, Home, End, Ctrl+Left and Ctrl+Right (by word), with Shift
// they extend the selection; Backspace and Del erase the selection or one character; Ins switches
// between inserting and overwriting (a block cursor); Ctrl+Y clears the text; a typed character
// replaces the selection, and nothing is taken beyond MaxLen. Gaining the focus selects the whole text.
// Mouse: a click places the cursor, dragging selects, a double click selects everything, pressing on a
// scroll arrow scrolls. Other keys (Enter, Esc, Tab, Down) are left for the dialog and its history.
//
// Data record: a length-counted string: byte 0 holds the length n (at most MaxLen), bytes 1..n the text,
// the rest zero; DataSize() = MaxLen + 1. Above 255 the length takes bytes 0 and 1 (low byte first), the
// text follows from byte 2 and DataSize() = MaxLen + 2 (see InputRecordSize). SetData takes a longer length
// as MaxLen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/view.h"

namespace lecterna {

inline constexpr int kInputLineMax = 4095;

// The size of the data record of an input line of maxLen bytes, and its text put in and read out.
std::size_t InputRecordSize(int maxLen);
void PutInputRecord(void* record, int maxLen, std::string_view text);
std::string GetInputRecord(const void* record, int maxLen);

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    TPalette GetPalette() const override;  // 1 passive, 2 focused, 3 selection, 4 arrows
    std::size_t DataSize() override;
    void GetData(void* record) override;
    void SetData(const void* record) override;

    // Selects the whole text with the cursor at its end (enable), or clears the selection with the
    // cursor at the start; redraws.
    void SelectAll(bool enable);
    // Replaces the text (cut to MaxLen) and selects it all.
    void SetText(std::string_view text);
    // True when text lies beyond the left (delta < 0) or right (delta > 0) edge of the field.
    bool CanScroll(int delta) const;

    std::string Data;
    int MaxLen;
    // Byte offsets into Data, each at the start of a character (or at its end).
    int CurPos = 0;  // cursor, 0 .. Data.size()
    int FirstPos = 0;  // the first byte shown
    int SelStart = 0;  // selection [SelStart, SelEnd)
    int SelEnd = 0;

    // The bytes of the longest start of text of at most maxLen bytes that ends between characters.
    static int CharsWithin(std::string_view text, int maxLen);

private:
    int Width() const { return Size.X > 2 ? Size.X - 2 : 1; }
    int Len() const { return static_cast<int>(Data.size()); }
    bool HasSelection() const { return SelStart < SelEnd; }
    void DeleteSelection();
    void MoveCursor(int pos, bool extend);
    void KeepCursorInView();
    bool HandleKey(TEvent& event);
    void InsertChar(char32_t c);
    int MousePos(const TEvent& event) const;
    void TrackMouse(TEvent& event);
    int anchor_ = 0;  // the fixed end of a selection being extended
};
using PInputLine = TInputLine*;

}  // namespace lecterna
