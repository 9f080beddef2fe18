#include "terminal/memory_driver.h"

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"
#include "terminal/cell_text.h"

namespace lecterna {

// cells_ is declared after width_ and height_, so it is sized from the clamped values.
TMemoryDriver::TMemoryDriver(int width, int height)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      cells_(static_cast<std::size_t>(width_) * height_) {}

const TCell& TMemoryDriver::Cell(int x, int y) const {
    // Static, so the returned reference outlives the call; a reference into cells_ is good only
    // until a resize reassigns them.
    static const TCell kOff{};
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return kOff;
    return cells_[static_cast<std::size_t>(y) * width_ + x];
}

void TMemoryDriver::WriteRow(int x, int y, const TCell* cells, int count) {
    if (y < 0 || y >= height_ || cells == nullptr) return;
    for (int i = 0; i < count; ++i) {
        // The wider type keeps x + i from overflowing. Cells left of the screen are skipped, not
        // shifted: with x = -2, column 0 gets cells[2].
        long long cx = static_cast<long long>(x) + i;
        if (cx < 0) continue;
        if (cx >= width_) break;
        cells_[static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(cx)] = cells[i];
    }
}

// The position is kept as given, even when it is off the screen.
void TMemoryDriver::SetCursor(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
}

bool TMemoryDriver::GetEvent(TInputEvent& event, int /*timeoutMs*/) {
    if (input_.empty()) return false;
    event = input_.front();
    input_.pop_front();
    if (event.kind == TInputKind::Resize) {
        // A queued resize takes effect when it is read, as a terminal's would.
        width_ = event.x < 1 ? 1 : event.x;
        height_ = event.y < 1 ? 1 : event.y;
        // PushEvent can queue a Resize of any size, so the clamped size is written back for the
        // reader to agree with Width and Height.
        event.x = width_;
        event.y = height_;
        // All cells are replaced, since a new width would put the old ones at other columns and
        // rows.
        cells_.assign(static_cast<std::size_t>(width_) * height_, TCell{});
    }
    return true;
}

void TMemoryDriver::Resize(int width, int height) {
    TInputEvent e;
    e.kind = TInputKind::Resize;
    e.x = width < 1 ? 1 : width;
    e.y = height < 1 ? 1 : height;
    input_.push_back(e);
}

void TMemoryDriver::PushKey(TKeyCode code, std::uint8_t shiftState) {
    TInputEvent e;
    e.kind = TInputKind::Key;
    e.keyCode = code;
    e.shiftState = shiftState;
    input_.push_back(e);
}

void TMemoryDriver::PushText(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            PushKey(byte);
            ++at;
            continue;
        }
        const char32_t cp = NextChar(text, at);
        std::uint8_t code = 0;
        TInputEvent e;
        e.kind = TInputKind::Key;
        e.keyCode = UnicodeToCp437(cp, code) && code >= 0x80 ? code : kbUnicodeChar;
        e.text = cp;
        input_.push_back(e);
    }
}

void TMemoryDriver::PushMouseDown(int x, int y, std::uint8_t buttons, bool doubleClick) {
    TInputEvent e;
    e.kind = TInputKind::MouseDown;
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    e.doubleClick = doubleClick;
    input_.push_back(e);
}

void TMemoryDriver::PushMouseUp(int x, int y) {
    TInputEvent e;
    e.kind = TInputKind::MouseUp;
    e.x = x;
    e.y = y;
    input_.push_back(e);
}

void TMemoryDriver::PushMouseMove(int x, int y, std::uint8_t buttons) {
    TInputEvent e;
    e.kind = TInputKind::MouseMove;
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    input_.push_back(e);
}

// Queues two events, so it takes two GetEvent calls to read; doubleClick marks the press alone.
void TMemoryDriver::PushClick(int x, int y, bool doubleClick) {
    PushMouseDown(x, y, mbLeftButton, doubleClick);
    PushMouseUp(x, y);
}

void TMemoryDriver::PushWheel(int x, int y, int wheel) {
    TInputEvent e;
    e.kind = TInputKind::MouseWheel;
    e.x = x;
    e.y = y;
    e.wheel = wheel;
    input_.push_back(e);
}

std::string TMemoryDriver::Text(int x, int y, int count) const {
    std::string out;
    if (y < 0 || y >= height_ || count <= 0) return out;
    long long end = static_cast<long long>(x) + count;  // no overflow for a count up to INT_MAX
    for (int i = x < 0 ? 0 : x; i < width_ && i < end; ++i) AppendCellText(out, Cell(i, y));
    return out;
}

std::string TMemoryDriver::RowText(int y) const { return Text(0, y, width_); }

std::string TMemoryDriver::ScreenText() const {
    std::string out;
    for (int y = 0; y < height_; ++y) {
        std::string row = RowText(y);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row;
        if (y + 1 < height_) out += '\n';
    }
    return out;
}

bool TMemoryDriver::RowContains(int y, const std::string& text) const {
    return RowText(y).find(text) != std::string::npos;
}

// Rows are searched one at a time, so text that runs on from one row to the next is not found.
bool TMemoryDriver::Contains(const std::string& text) const {
    for (int y = 0; y < height_; ++y)
        if (RowContains(y, text)) return true;
    return false;
}

bool TMemoryDriver::Find(const std::string& text, int& x, int& y) const {
    for (int row = 0; row < height_; ++row) {
        // Match at the byte offset where each cell's glyph starts, so x is a column, not an offset.
        std::string line;
        std::vector<std::size_t> starts;
        for (int col = 0; col < width_; ++col) {
            starts.push_back(line.size());
            AppendCellText(line, Cell(col, row));
        }
        for (int col = 0; col < width_; ++col) {
            if (Cell(col, row).Continues()) continue;
            if (line.compare(starts[col], text.size(), text) == 0) {
                x = col;
                y = row;
                return true;
            }
        }
    }
    return false;
}

}  // namespace lecterna
