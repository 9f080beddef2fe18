#include "tui/input_line.h"

#include <algorithm>
#include <cstring>

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {

namespace {

constexpr char kInputLinePalette[] = {dcInputNormal, dcInputNormal, dcInputSelected, dcInputArrows};
constexpr char32_t kLeftArrow = U'◄';
constexpr char32_t kRightArrow = U'►';

// Where the character after the one at pos (a character's start) begins, or s.size().
int NextCharStart(std::string_view s, int pos) {
    std::size_t at = static_cast<std::size_t>(pos);
    if (at >= s.size()) return static_cast<int>(s.size());
    TGraphemeState state;
    StartsCharacter(state, NextChar(s, at));
    while (at < s.size()) {
        std::size_t next = at;
        if (StartsCharacter(state, NextChar(s, next))) break;
        at = next;
    }
    return static_cast<int>(at);
}

// Where the character before pos begins (0 at the start).
int PrevCharStart(std::string_view s, int pos) {
    int at = 0;
    while (at < pos) {
        int next = NextCharStart(s, at);
        if (next >= pos) break;
        at = next;
    }
    return at;
}

// The columns of s from byte from to byte to.
int ColumnsOf(std::string_view s, int from, int to) {
    if (to <= from) return 0;
    return static_cast<int>(TextColumns(s.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))));
}

// Skips the blanks to the left, then the word before them: in "ab  cd", position 6 goes to 4, and
// 4 goes to 0.
int PrevWord(const std::string& s, int pos) {
    while (pos > 0 && s[pos - 1] == ' ') --pos;
    while (pos > 0 && s[pos - 1] != ' ') --pos;
    return pos;
}

// Finishes the current word, then skips the blanks: in "ab  cd", position 0 goes to 4. Without
// another word it stops at the end of the text.
int NextWord(const std::string& s, int pos) {
    int n = static_cast<int>(s.size());
    while (pos < n && s[pos] != ' ') ++pos;
    while (pos < n && s[pos] == ' ') ++pos;
    return pos;
}

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), MaxLen(std::clamp(maxLen, 0, kInputLineMax)) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

TPalette TInputLine::GetPalette() const { return TPalette(kInputLinePalette, sizeof kInputLinePalette); }

bool TInputLine::CanScroll(int delta) const {
    if (delta < 0) return FirstPos > 0;
    if (delta > 0) return ColumnsOf(Data, FirstPos, Len()) > Width();
    return false;
}

void TInputLine::Draw() {
    std::uint8_t color = LowAttr(GetColor((State & sfFocused) ? 2 : 1));
    int w = Width();
    TDrawBuffer b;
    b.MoveChar(0, U' ', color, Size.X);
    if (FirstPos < Len()) {
        std::string_view shown = std::string_view(Data).substr(static_cast<std::size_t>(FirstPos));
        b.MoveStr(1, shown.substr(0, FitBytes(shown, static_cast<std::size_t>(w))), color);
    }
    std::uint8_t arrows = LowAttr(GetColor(4));
    if (CanScroll(1)) b.MoveChar(Size.X - 1, kRightArrow, arrows, 1);
    if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, arrows, 1);
    if ((State & sfFocused) && HasSelection()) {
        int l = SelStart <= FirstPos ? 0 : ColumnsOf(Data, FirstPos, SelStart);
        int r = std::min(ColumnsOf(Data, FirstPos, SelEnd), w);
        if (l < r) b.MoveChar(1 + l, U'\0', LowAttr(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    Cursor = {ColumnsOf(Data, FirstPos, CurPos) + 1, 0};
}

void TInputLine::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // Becoming selected, or active while selected, marks the whole text; the reverse clears the
    // mark. The tests are for equality, so a call with several flags combined does not match.
    if (state == sfSelected || (state == sfActive && (State & sfSelected)))
        SelectAll(enable);
    else if (state == sfFocused)
        DrawView();
}

void TInputLine::SelectAll(bool enable) {
    CurPos = enable ? Len() : 0;
    FirstPos = 0;
    SelStart = 0;
    SelEnd = CurPos;
    // Scrolls from 0 to where the cursor needs it: 30 bytes in a width of 10 end up with FirstPos
    // 20, showing the end of the text.
    KeepCursorInView();
    DrawView();
}

void TInputLine::SetText(std::string_view text) {
    Data = std::string(text.substr(0, CharsWithin(text, MaxLen)));
    SelectAll(true);
}

// A maxLen of 255 needs 256 bytes and one of 256 needs 258, because the length field grows to two
// bytes.
std::size_t InputRecordSize(int maxLen) { return static_cast<std::size_t>(maxLen) + (maxLen > 255 ? 2 : 1); }

void PutInputRecord(void* record, int maxLen, std::string_view text) {
    auto* bytes = static_cast<unsigned char*>(record);
    // The caller must supply the full InputRecordSize(maxLen) bytes; clearing them all leaves
    // nothing of an earlier, longer text behind.
    std::memset(bytes, 0, InputRecordSize(maxLen));
    text = text.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
    bytes[0] = static_cast<unsigned char>(text.size() & 0xFF);
    std::size_t at = 1;
    // A length of 300 is stored as 44 and then 1; advancing at moves the text to byte 2.
    if (maxLen > 255) bytes[at++] = static_cast<unsigned char>(text.size() >> 8);
    std::memcpy(bytes + at, text.data(), text.size());
}

std::string GetInputRecord(const void* record, int maxLen) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::size_t n = bytes[0];
    std::size_t at = 1;
    if (maxLen > 255) n |= static_cast<std::size_t>(bytes[at++]) << 8;
    // Limits a length taken from the record, so that the copy does not read past the text area.
    n = std::min(n, static_cast<std::size_t>(std::max(maxLen, 0)));
    return std::string(reinterpret_cast<const char*>(bytes + at), n);
}

std::size_t TInputLine::DataSize() { return InputRecordSize(MaxLen); }

void TInputLine::GetData(void* record) { PutInputRecord(record, MaxLen, Data); }

void TInputLine::SetData(const void* record) {
    Data = GetInputRecord(record, MaxLen);
    SelectAll(true);
}

void TInputLine::KeepCursorInView() {
    CurPos = std::clamp(CurPos, 0, Len());
    if (FirstPos > CurPos) FirstPos = CurPos;
    // The cursor may stand on the last column, just after the text.
    while (FirstPos < CurPos && ColumnsOf(Data, FirstPos, CurPos) > Width()) FirstPos = NextCharStart(Data, FirstPos);
    // No room left empty at the right while text lies beyond the left edge.
    while (FirstPos > 0) {
        int before = PrevCharStart(Data, FirstPos);
        if (ColumnsOf(Data, before, Len()) > Width()) break;
        FirstPos = before;
    }
}

int TInputLine::CharsWithin(std::string_view text, int maxLen) {
    if (static_cast<int>(text.size()) <= maxLen) return static_cast<int>(text.size());
    int at = 0;
    for (int next = NextCharStart(text, 0); next <= maxLen && at < static_cast<int>(text.size());
         next = NextCharStart(text, next))
        at = next;
    return at;
}

void TInputLine::MoveCursor(int pos, bool extend) {
    pos = std::clamp(pos, 0, Len());
    if (extend) {
        // The anchor is the end of the selection away from the cursor, or the cursor itself when
        // nothing is selected. With [2, 5) and the cursor at 5, extending to 1 keeps 2 and gives
        // [1, 2).
        int anchor = !HasSelection() ? CurPos : (CurPos == SelEnd ? SelStart : SelEnd);
        CurPos = pos;
        SelStart = std::min(anchor, pos);
        SelEnd = std::max(anchor, pos);
    } else {
        CurPos = pos;
        SelStart = SelEnd = pos;
    }
}

void TInputLine::DeleteSelection() {
    Data.erase(static_cast<std::size_t>(SelStart), static_cast<std::size_t>(SelEnd - SelStart));
    // The cursor may have stood at the erased end, so it moves to the start and the selection
    // collapses there.
    CurPos = SelStart;
    SelEnd = SelStart;
}

void TInputLine::InsertChar(char32_t c) {
    std::string bytes;
    AppendUtf8(bytes, c);
    const int n = static_cast<int>(bytes.size());
    if (HasSelection()) DeleteSelection();
    // Overwriting takes the place of the character at the cursor; a mark joins the one before instead.
    int replaced = 0;
    if ((State & sfCursorIns) && CurPos < Len() && KindOfChar(c) != TCharKind::Mark)
        replaced = NextCharStart(Data, CurPos) - CurPos;
    if (Len() - replaced + n <= MaxLen) {
        Data.replace(static_cast<std::size_t>(CurPos), static_cast<std::size_t>(replaced), bytes);
        CurPos += n;
    }
    SelStart = SelEnd = CurPos;
}

bool TInputLine::HandleKey(TEvent& event) {
    bool shift = event.ShiftState & kbShift;
    switch (event.KeyCode) {
        case kbLeft: MoveCursor(PrevCharStart(Data, CurPos), shift); break;
        case kbRight: MoveCursor(NextCharStart(Data, CurPos), shift); break;
        case kbHome: MoveCursor(0, shift); break;
        case kbEnd: MoveCursor(Len(), shift); break;
        case kbCtrlLeft: MoveCursor(PrevWord(Data, CurPos), shift); break;
        case kbCtrlRight: MoveCursor(NextWord(Data, CurPos), shift); break;
        case kbBack:
            if (HasSelection()) {
                DeleteSelection();
            } else if (CurPos > 0) {
                const int from = PrevCharStart(Data, CurPos);
                Data.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(CurPos - from));
                CurPos = from;
                SelStart = SelEnd = CurPos;
            }
            break;
        case kbDel:
            if (HasSelection())
                DeleteSelection();
            else if (CurPos < Len())
                Data.erase(static_cast<std::size_t>(CurPos),
                           static_cast<std::size_t>(NextCharStart(Data, CurPos) - CurPos));
            break;
        case kbIns: SetState(sfCursorIns, !(State & sfCursorIns)); break;
        default:
            if (event.KeyCode == CtrlKey('y')) {
                Data.clear();
                MoveCursor(0, false);
            } else if (event.Char >= ' ' && event.KeyCode != kbCtrlBack && event.Char != 0x7F &&
                       !(event.ShiftState & (kbAltShift | kbCtrlShift))) {
                InsertChar(event.Char);
            } else {
                return false;
            }
            break;
    }
    return true;
}

int TInputLine::MousePos(const TEvent& event) const {
    // The character under the column, or the end; a click on the right half of a wide one takes it.
    const int column = MakeLocal(event.Where).X - 1;
    int at = FirstPos;
    int used = 0;
    while (at < Len()) {
        const int next = NextCharStart(Data, at);
        used += ColumnsOf(Data, at, next);
        if (used > column) break;
        at = next;
    }
    if (column < 0) {  // left of the text: as far left as the scrolling lets it
        for (int k = 0; k < -column && at > 0; ++k) at = PrevCharStart(Data, at);
    }
    return std::clamp(at, 0, Len());
}

void TInputLine::TrackMouse(TEvent& event) {
    int x = MakeLocal(event.Where).X;
    int side = (x <= 0 && CanScroll(-1)) ? -1 : (x >= Size.X - 1 && CanScroll(1)) ? 1 : 0;
    if (side != 0) {  // a scroll arrow: one step now and one for each repeat while held
        do {
            if (CanScroll(side)) FirstPos = side < 0 ? PrevCharStart(Data, FirstPos) : NextCharStart(Data, FirstPos);
            CurPos = std::max(CurPos, FirstPos);
            while (CurPos > FirstPos && ColumnsOf(Data, FirstPos, CurPos) > Width())
                CurPos = PrevCharStart(Data, CurPos);
            SelStart = SelEnd = CurPos;
            DrawView();
        } while (MouseEvent(event, evMouseAuto));
        return;
    }
    if (event.Double) {
        SelectAll(true);
        return;
    }
    int anchor = MousePos(event);
    MoveCursor(anchor, false);
    DrawView();
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        int mx = MakeLocal(event.Where).X;
        if (event.What == evMouseAuto) {
            if (mx <= 0 && CanScroll(-1)) FirstPos = PrevCharStart(Data, FirstPos);
            if (mx >= Size.X - 1 && CanScroll(1)) FirstPos = NextCharStart(Data, FirstPos);
        }
        int pos = MousePos(event);
        CurPos = pos;
        SelStart = std::min(anchor, pos);
        SelEnd = std::max(anchor, pos);
        KeepCursorInView();
        DrawView();
    }
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        TrackMouse(event);
        ClearEvent(event);
    } else if (event.What == evKeyDown && (State & sfSelected)) {
        if (HandleKey(event)) {
            // HandleKey changes just the text and positions, so scrolling and redrawing happen
            // here for every accepted key.
            KeepCursorInView();
            DrawView();
            ClearEvent(event);
        }
    }
}

}  // namespace lecterna
