#pragma once
// The line layout of a static text: the text is broken at CR, LF or CR LF and word-wrapped at blanks to
// the width; a line that begins with character 3 is centred, and so are the lines it wraps into, up to
// the next line break. A word longer than the width is cut at the width.
#include <string>
#include <string_view>
#include <vector>

namespace lecterna {

inline constexpr char kCentreMark = '\x03';

struct TTextLine {
    int indent = 0;  // columns before the text
    std::string text;  // at most the width, without the centre mark
};

// The lines of text for a width of at least 1 (a smaller width gives no lines).
std::vector<TTextLine> LayoutStaticText(std::string_view text, int width);

}  // namespace lecterna
