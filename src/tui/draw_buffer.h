#pragma once
// TDrawBuffer: one line of cells that a view fills and then writes with WriteLine or WriteBuf. Every move
// clips at the end of the buffer, so a negative or too large indent or count writes nothing past it.
#include <cstdint>
#include <string_view>

#include "terminal/driver.h"

namespace lecterna {

// Two attributes in one word: the low byte is the normal one, the high byte the highlight one (used by
// MoveCStr for the "~" marked letters). GetColor returns colours in this form.
using TAttrPair = std::uint16_t;

inline constexpr std::uint8_t LowAttr(TAttrPair a) { return static_cast<std::uint8_t>(a & 0xFF); }
inline constexpr std::uint8_t HighAttr(TAttrPair a) { return static_cast<std::uint8_t>(a >> 8); }

// The number of cells a "~" marked text takes (the marks take none).
int CStrLen(std::string_view text);

class TDrawBuffer {
public:
    static constexpr int kMaxWidth = 1024;

    TDrawBuffer() = default;

    // count copies of c in attr from indent. A zero c keeps the characters, a zero attr the attributes.
    void MoveChar(int indent, char c, std::uint8_t attr, int count);
    // The bytes of str from indent; a zero attr keeps the attributes. Returns the cells written.
    int MoveStr(int indent, std::string_view str, std::uint8_t attr);
    // The bytes of str without its "~" marks; text between a pair of marks is in the highlight attribute
    // (HighAttr), the rest in the normal one (LowAttr). Returns the cells written.
    int MoveCStr(int indent, std::string_view str, TAttrPair attrs);
    // count bytes of chars from indent; a zero attr keeps the attributes.
    void MoveBuf(int indent, const char* chars, std::uint8_t attr, int count);
    // count cells from indent, characters and attributes.
    void MoveBuf(int indent, const TCell* cells, int count);
    void PutChar(int indent, char c);
    void PutAttribute(int indent, std::uint8_t attr);

    const TCell* Data() const { return cells_; }
    const TCell& operator[](int i) const { return cells_[i]; }
    TCell& operator[](int i) { return cells_[i]; }

private:
    TCell cells_[kMaxWidth];
};

}  // namespace lecterna
