#pragma once
// TDrawBuffer: one line of cells that a view fills and then writes with WriteLine or WriteBuf. Text is
// UTF-8: each character takes its columns (CharColumns of objects/utf8_text.h), a wide one two cells; the
// marks that join a character go into its cell; controls and bytes that are not UTF-8 show as visible
// stand-ins (ShownChar of terminal/cell_text.h). Every move clips at
// both ends of the buffer; a wide character cut by an end leaves a space for the half that is inside.
#include <concepts>
#include <cstdint>
#include <string_view>

#include "objects/utf8_text.h"
#include "terminal/driver.h"

namespace lecterna {

// Two attributes in one word: the low byte is the normal one, the high byte the highlight one (used by
// MoveCStr for the "~" marked letters). GetColor returns colours in this form.
using TAttrPair = std::uint16_t;

inline constexpr std::uint8_t LowAttr(TAttrPair a) { return static_cast<std::uint8_t>(a & 0xFF); }
inline constexpr std::uint8_t HighAttr(TAttrPair a) { return static_cast<std::uint8_t>(a >> 8); }

// The columns a "~" marked text takes (the marks take none).
int CStrLen(std::string_view text);

class TDrawBuffer {
public:
    static constexpr int kMaxWidth = 1024;

    // Every cell a blank in the plain attribute.
    TDrawBuffer();

    // count columns of c in attr from indent (a wide c: count / 2 of them). A zero c keeps the characters,
    // a zero attr the attributes.
    void MoveChar(int indent, char32_t c, std::uint8_t attr, int count);
    // A glyph is a character, not a byte: U'x', not 'x' (a byte literal such as '\xC4' would be misread).
    template <std::same_as<char> C>
    void MoveChar(int indent, C c, std::uint8_t attr, int count) = delete;
    // The UTF-8 text str from indent (which may be negative: the columns before 0 are cut off, as for
    // sideways scrolling); a zero attr keeps the attributes. Returns the columns written in the buffer.
    int MoveStr(int indent, std::string_view str, std::uint8_t attr);
    // str without its "~" marks; text between a pair of marks is in the highlight attribute (HighAttr),
    // the rest in the normal one (LowAttr). Returns the columns written.
    int MoveCStr(int indent, std::string_view str, TAttrPair attrs);
    // count bytes of UTF-8 text from indent; a zero attr keeps the attributes.
    void MoveBuf(int indent, const char* chars, std::uint8_t attr, int count);
    // count cells from indent, characters and attributes.
    void MoveBuf(int indent, const TCell* cells, int count);
    void PutChar(int indent, char32_t c);
    template <std::same_as<char> C>
    void PutChar(int indent, C c) = delete;
    void PutAttribute(int indent, std::uint8_t attr);

    const TCell* Data() const { return cells_; }
    const TCell& operator[](int i) const { return cells_[i]; }
    TCell& operator[](int i) { return cells_[i]; }

private:
    // Where a text being written has got to: the column of the last character written whole (for marks to
    // join), -1 when none, and where characters break; carried from one part of a text to the next.
    struct TRun {
        int base = -1;
        TGraphemeState state;
        // The last code point was a plain one (IsPlainChar), or there was none: either way a plain one
        // starts a character.
        bool plain = true;
    };
    // Writes text from column x and returns the column after it.
    int Write(int x, std::string_view text, std::uint8_t attr, TRun& run);
    void Place(int x, char32_t shown, int width, std::uint8_t attr);

    // Filled by the constructor in one pass (a view makes a buffer for every row it draws).
    union TCells {
        TCells() {}
        TCell cell[kMaxWidth];
    };
    TCells store_;
    TCell* const cells_ = store_.cell;
};

}  // namespace lecterna
