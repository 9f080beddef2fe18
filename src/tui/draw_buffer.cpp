/*
 * Writes text and attributes into one row of cells, dropping whatever falls outside the row. The
 * fill and block moves share Clip to find the part that fits, while MoveCStr and the single-cell
 * writers test each position. Positions may be negative, which lets a caller draw text scrolled
 * off to the left.
 */
#include "tui/draw_buffer.h"

#include <algorithm>

namespace lecterna {

namespace {

// The cells [first, first + n) of a buffer that lie inside it, given an indent and a wanted count.
bool Clip(int indent, int count, int& first, int& n) {
    // An indent of -2 with a count of 5 gives first 0 and n 3. A negative count is taken as 0, and
    // n may come out negative, so callers use it only when the result is true.
    first = std::max(indent, 0);
    int end = std::min(indent + std::max(count, 0), TDrawBuffer::kMaxWidth);
    n = end - first;
    return n > 0;
}

}  // namespace

int CStrLen(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c != '~') ++n;
    return n;
}

void TDrawBuffer::MoveChar(int indent, char c, std::uint8_t attr, int count) {
    int first, n;
    if (!Clip(indent, count, first, n)) return;
    for (int i = first; i < first + n; ++i) {
        // A zero character or attribute means keep what the cell has, so a row can be recoloured
        // without touching its text.
        if (c != 0) cells_[i].ch = static_cast<std::uint8_t>(c);
        if (attr != 0) cells_[i].attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view str, std::uint8_t attr) {
    MoveBuf(indent, str.data(), attr, static_cast<int>(std::min<std::size_t>(str.size(), kMaxWidth)));
    int first, n;
    // The same clipping is repeated to return the number of cells written, not the length of str.
    return Clip(indent, static_cast<int>(std::min<std::size_t>(str.size(), kMaxWidth)), first, n) ? n : 0;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, TAttrPair attrs) {
    bool high = false;
    int x = indent;
    int written = 0;
    for (char c : str) {
        if (c == '~') {
            high = !high;
            continue;
        }
        // x advances even outside the row, so the visible rest keeps its place: "~F~ile" at -1
        // loses the F and returns 3. The tildes take no cell. Unlike MoveStr, a zero attribute is
        // stored.
        if (x >= 0 && x < kMaxWidth) {
            cells_[x].ch = static_cast<std::uint8_t>(c);
            cells_[x].attr = high ? HighAttr(attrs) : LowAttr(attrs);
            ++written;
        }
        ++x;
    }
    return written;
}

void TDrawBuffer::MoveBuf(int indent, const char* chars, std::uint8_t attr, int count) {
    int first, n;
    if (!chars || !Clip(indent, count, first, n)) return;
    for (int i = first; i < first + n; ++i) {
        // Subtracting indent skips the clipped characters: at indent -2, cell 0 takes chars[2].
        // chars must hold at least count characters, as no terminator is looked for.
        cells_[i].ch = static_cast<std::uint8_t>(chars[i - indent]);
        if (attr != 0) cells_[i].attr = attr;
    }
}

void TDrawBuffer::MoveBuf(int indent, const TCell* cells, int count) {
    int first, n;
    if (!cells || !Clip(indent, count, first, n)) return;
    std::copy(cells + (first - indent), cells + (first - indent) + n, cells_ + first);
}

// Zero is written like any other value here and in PutAttribute, unlike in MoveChar.
void TDrawBuffer::PutChar(int indent, char c) {
    if (indent >= 0 && indent < kMaxWidth) cells_[indent].ch = static_cast<std::uint8_t>(c);
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
    if (indent >= 0 && indent < kMaxWidth) cells_[indent].attr = attr;
}

}  // namespace lecterna
