#include "tui/input_line.h"

#include <algorithm>
#include <cstring>

namespace lecterna {

namespace {

constexpr char kInputLinePalette[] = {dcInputNormal, dcInputNormal, dcInputSelected, dcInputArrows};
constexpr char32_t kLeftArrow = U'◄';
constexpr char32_t kRightArrow = U'►';

int PrevWord(const std::string& s, int pos) {
    while (pos > 0 && s[pos - 1] == ' ') --pos;
    while (pos > 0 && s[pos - 1] != ' ') --pos;
    return pos;
}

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
    if (delta > 0) return Len() - FirstPos > Width();
    return false;
}

void TInputLine::Draw() {
    std::uint8_t color = LowAttr(GetColor((State & sfFocused) ? 2 : 1));
    int w = Width();
    TDrawBuffer b;
    b.MoveChar(0, U' ', color, Size.X);
    if (FirstPos < Len()) b.MoveStr(1, std::string_view(Data).substr(FirstPos, w), color);
    std::uint8_t arrows = LowAttr(GetColor(4));
    if (CanScroll(1)) b.MoveChar(Size.X - 1, kRightArrow, arrows, 1);
    if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, arrows, 1);
    if ((State & sfFocused) && HasSelection()) {
        int l = std::max(SelStart - FirstPos, 0);
        int r = std::min(SelEnd - FirstPos, w);
        if (l < r) b.MoveChar(1 + l, U'\0', LowAttr(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    Cursor = {CurPos - FirstPos + 1, 0};
}

void TInputLine::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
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
    KeepCursorInView();
    DrawView();
}

void TInputLine::SetText(std::string_view text) {
    Data = std::string(text.substr(0, static_cast<std::size_t>(MaxLen)));
    SelectAll(true);
}

std::size_t InputRecordSize(int maxLen) { return static_cast<std::size_t>(maxLen) + (maxLen > 255 ? 2 : 1); }

void PutInputRecord(void* record, int maxLen, std::string_view text) {
    auto* bytes = static_cast<unsigned char*>(record);
    std::memset(bytes, 0, InputRecordSize(maxLen));
    text = text.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
    bytes[0] = static_cast<unsigned char>(text.size() & 0xFF);
    std::size_t at = 1;
    if (maxLen > 255) bytes[at++] = static_cast<unsigned char>(text.size() >> 8);
    std::memcpy(bytes + at, text.data(), text.size());
}

std::string GetInputRecord(const void* record, int maxLen) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::size_t n = bytes[0];
    std::size_t at = 1;
    if (maxLen > 255) n |= static_cast<std::size_t>(bytes[at++]) << 8;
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
    FirstPos = std::max(FirstPos, CurPos - Width());
    if (FirstPos > 0 && Len() - FirstPos < Width()) FirstPos = std::max(0, std::min(FirstPos, Len() - Width()));
}

void TInputLine::MoveCursor(int pos, bool extend) {
    pos = std::clamp(pos, 0, Len());
    if (extend) {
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
    CurPos = SelStart;
    SelEnd = SelStart;
}

void TInputLine::InsertChar(char c) {
    if (HasSelection()) DeleteSelection();
    if ((State & sfCursorIns) && CurPos < Len()) {
        Data[static_cast<std::size_t>(CurPos++)] = c;
    } else if (Len() < MaxLen) {
        Data.insert(Data.begin() + CurPos, c);
        ++CurPos;
    }
    SelStart = SelEnd = CurPos;
}

bool TInputLine::HandleKey(TEvent& event) {
    bool shift = event.ShiftState & kbShift;
    switch (event.KeyCode) {
        case kbLeft: MoveCursor(CurPos - 1, shift); break;
        case kbRight: MoveCursor(CurPos + 1, shift); break;
        case kbHome: MoveCursor(0, shift); break;
        case kbEnd: MoveCursor(Len(), shift); break;
        case kbCtrlLeft: MoveCursor(PrevWord(Data, CurPos), shift); break;
        case kbCtrlRight: MoveCursor(NextWord(Data, CurPos), shift); break;
        case kbBack:
            if (HasSelection()) {
                DeleteSelection();
            } else if (CurPos > 0) {
                Data.erase(static_cast<std::size_t>(--CurPos), 1);
                SelStart = SelEnd = CurPos;
            }
            break;
        case kbDel:
            if (HasSelection())
                DeleteSelection();
            else if (CurPos < Len())
                Data.erase(static_cast<std::size_t>(CurPos), 1);
            break;
        case kbIns: SetState(sfCursorIns, !(State & sfCursorIns)); break;
        default:
            if (event.KeyCode == CtrlKey('y')) {
                Data.clear();
                MoveCursor(0, false);
            } else if (event.CharCode >= ' ' && event.KeyCode != kbCtrlBack &&
                       !(event.ShiftState & (kbAltShift | kbCtrlShift))) {
                InsertChar(static_cast<char>(event.CharCode));
            } else {
                return false;
            }
            break;
    }
    return true;
}

int TInputLine::MousePos(const TEvent& event) const {
    return std::clamp(MakeLocal(event.Where).X - 1 + FirstPos, 0, Len());
}

void TInputLine::TrackMouse(TEvent& event) {
    int x = MakeLocal(event.Where).X;
    int side = (x <= 0 && CanScroll(-1)) ? -1 : (x >= Size.X - 1 && CanScroll(1)) ? 1 : 0;
    if (side != 0) {  // a scroll arrow: one step now and one for each repeat while held
        do {
            if (CanScroll(side)) FirstPos += side;
            CurPos = std::clamp(CurPos, FirstPos, std::min(Len(), FirstPos + Width()));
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
            if (mx <= 0 && CanScroll(-1)) --FirstPos;
            if (mx >= Size.X - 1 && CanScroll(1)) ++FirstPos;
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
            KeepCursorInView();
            DrawView();
            ClearEvent(event);
        }
    }
}

}  // namespace lecterna
