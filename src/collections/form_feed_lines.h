#pragma once
// Which lines of a text hold form feeds (0x0C), for the page layout: a form feed ends the printed page.
// Found once per text with a byte scan, so that laying out a text without any costs one pass of memchr.
#include <cstdint>
#include <string_view>
#include <vector>

#include "collections/huge_collection.h"

namespace lecterna {

// Bits of FormFeedKind.
inline constexpr std::uint8_t ffBefore = 0x01;  // begins with one and holds other text: the page ends before it
inline constexpr std::uint8_t ffAfter = 0x02;  // holds one after other text: the page ends after it
inline constexpr std::uint8_t ffOnly = 0x04;  // holds nothing else: it prints no line, the page ends there

// The bits for a line's text; 0 when it holds no form feed.
std::uint8_t FormFeedKind(std::string_view text);

struct TFormFeedLine {
    std::int32_t Line = 0;  // 0-based index
    std::uint8_t Kind = 0;
};
using TFormFeedLines = std::vector<TFormFeedLine>;  // in line order

// The lines of lines, up to its Count, that hold form feeds. A packed line store is scanned over its runs.
TFormFeedLines FindFormFeedLines(THugeCollection& lines);

}  // namespace lecterna
