#include "viewer/screen_text.h"

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {

std::string ScreenText(std::string_view line, bool utf8, std::size_t from, std::size_t width) {
    if (!utf8) return from < line.size() ? Cp437AsUtf8(line.substr(from, width)) : std::string();
    std::string out;
    const std::size_t end = from + width;
    std::size_t column = 0;
    TGraphemeState state;
    bool taking = false;  // the character now read is shown
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = at;
        const char32_t cp = NextChar(line, at);
        if (StartsCharacter(state, cp)) {
            const auto columns = static_cast<std::size_t>(CharColumns(cp));
            if (column + columns > end) break;
            taking = column >= from;
            if (!taking && column + columns > from) out += ' ';  // the right half of a wide character
            column += columns;
        }
        if (!taking) continue;
        if (IsRawByteChar(cp) && at - start == 3)
            out += static_cast<char>(RawByte(cp));
        else
            out.append(line.substr(start, at - start));
    }
    return out;
}

std::size_t ScreenColumn(std::string_view line, bool utf8, std::size_t at) {
    return utf8 ? TextColumns(line.substr(0, at)) : at;
}

std::size_t ScreenColumns(std::string_view line, bool utf8) { return utf8 ? TextColumns(line) : line.size(); }

}  // namespace lecterna
