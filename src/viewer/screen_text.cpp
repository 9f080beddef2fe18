#include "viewer/screen_text.h"

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {

namespace {

// The one cell a character takes on a code page 437 screen.
char Cell(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (IsRawByteChar(cp)) return '?';
    bool shown;
    const std::string_view as = Cp437ForText(cp, shown);
    return as.size() == 1 ? as[0] : '?';
}

}  // namespace

std::string ScreenText(std::string_view line, bool utf8, std::size_t from, std::size_t width) {
    if (!utf8) return from < line.size() ? std::string(line.substr(from, width)) : std::string();
    std::string out;
    const std::size_t end = from + width;
    std::size_t column = 0;
    TGraphemeState state;
    for (std::size_t at = 0; at < line.size() && column < end;) {
        const char32_t cp = NextChar(line, at);
        if (!StartsCharacter(state, cp)) continue;
        const auto columns = static_cast<std::size_t>(CharColumns(cp));
        if (column >= from) {
            if (columns > 0) out += Cell(cp);
            if (columns == 2 && column + 1 < end) out += ' ';
        } else if (column + columns > from) {
            out += ' ';  // the right half of a wide character
        }
        column += columns;
    }
    return out;
}

std::size_t ScreenColumn(std::string_view line, bool utf8, std::size_t at) {
    return utf8 ? TextColumns(line.substr(0, at)) : at;
}

}  // namespace lecterna
