#pragma once
// The look of parts of a chapter's lines, kept beside the lines so that the lines stay plain text for
// search, wrap and printing. A style is bold, underline, reverse (and italic, shown as underline) with a
// foreground and a background colour: the default, one of the 256 indexed colours, or a direct 24-bit one.
// TLineStyles holds the spans of the lines that have any, appended in line order.
#include <cstdint>
#include <span>
#include <vector>

namespace lecterna {

// A colour: 0 the default, kIndexed + n one of the 256 indexed colours (0..15 the classic 16), kDirect +
// 0xRRGGBB a direct one.
using TTextColour = std::uint32_t;
inline constexpr TTextColour kDefaultColour = 0;
inline constexpr TTextColour kIndexed = 0x01000000;
inline constexpr TTextColour kDirect = 0x02000000;

inline constexpr std::uint8_t kStyleBold = 0x01;
inline constexpr std::uint8_t kStyleUnderline = 0x02;
inline constexpr std::uint8_t kStyleReverse = 0x04;
inline constexpr std::uint8_t kStyleItalic = 0x08;
inline constexpr std::uint8_t kStyleDim = 0x10;

struct TTextStyle {
    std::uint8_t Flags = 0;
    TTextColour Fg = kDefaultColour;
    TTextColour Bg = kDefaultColour;
    bool Plain() const { return Flags == 0 && Fg == kDefaultColour && Bg == kDefaultColour; }
    friend bool operator==(const TTextStyle&, const TTextStyle&) = default;
};

// Bytes Start .. Start + Length - 1 of a line, in style.
struct TStyleSpan {
    std::uint16_t Start = 0;
    std::uint16_t Length = 0;
    TTextStyle Style;
};

// The classic 16 colours (0 black .. 7 light gray, 8 dark gray .. 15 white, in the order of the attribute
// byte) nearest to colour; -1 for the default.
int NearestClassicColour(TTextColour colour);

class TLineStyles {
public:
    void Clear();
    // The spans of line, which must come after every line given before; nothing for no spans.
    void Add(std::int32_t line, std::span<const TStyleSpan> spans);
    // The spans of line, in order of their start; empty for a plain line.
    std::span<const TStyleSpan> Of(std::int32_t line) const;
    bool Empty() const { return lines_.empty(); }
    // Drops the spans of lines from line on.
    void Truncate(std::int32_t line);

private:
    struct TLine {
        std::int32_t Line;
        std::uint32_t First;  // its first span in spans_
    };
    std::vector<TLine> lines_;
    std::vector<TStyleSpan> spans_;
};

}  // namespace lecterna
