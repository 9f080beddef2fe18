#include "viewer/screen_text.h"

#include <algorithm>

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"
#include "tui/char_traits.h"

namespace lecterna {

namespace {

bool Printable(char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

std::string ScreenText(std::string_view line, bool utf8, std::size_t from, std::size_t width) {
    if (!utf8) return from < line.size() ? Cp437AsUtf8(line.substr(from, width)) : std::string();
    std::string out;
    // The bytes taken as they stand since the last that were not: appended in one go.
    std::size_t span = 0, spanEnd = 0;
    auto flush = [&] {
        out.append(line.substr(span, spanEnd - span));
        span = spanEnd;
    };
    auto take = [&](std::size_t first, std::size_t last) {
        if (first != spanEnd) {
            flush();
            span = first;
        }
        spanEnd = last;
    };
    auto put = [&](char c) {
        flush();
        out += c;
    };
    const std::size_t end = from + width;
    std::size_t column = 0;
    TGraphemeState state;
    bool plain = true;  // the last code point was plain, or there was none: a plain one starts a character
    bool taking = false;  // the character now read is shown
    for (std::size_t at = 0; at < line.size();) {
        if (plain && Printable(line[at])) {
            // A run of printable ASCII: a character and a column a byte.
            std::size_t stop = at + 1;
            while (stop < line.size() && Printable(line[stop])) ++stop;
            const std::size_t n = stop - at;
            const std::size_t skip = column < from ? std::min(n, from - column) : 0;
            const std::size_t shown = std::min(n - skip, end > column + skip ? end - (column + skip) : 0);
            if (shown > 0) take(at + skip, at + skip + shown);
            if (skip + shown < n) break;  // cut by the right edge
            taking = shown > 0;
            column += n;
            state = TGraphemeState{0, static_cast<char32_t>(line[stop - 1]), true};
            at = stop;
            continue;
        }
        const std::size_t start = at;
        if (plain && column >= from && end > column && static_cast<unsigned char>(line[at]) >= 0xE0) {
            // A run of wide characters that each start one: two columns each, all shown.
            char32_t last = 0;
            const std::size_t n = WideRun(line, at, (end - column) / 2, [&last](char32_t cp) { last = cp; });
            if (n > 0) {
                take(start, at);
                column += 2 * n;
                taking = true;
                state = TGraphemeState{0, last, true};
                continue;
            }
        }
        const char32_t cp = NextCodePoint(line, at);
        const TCharTraits traits = CharTraits(cp);
        bool starts = true;
        if (plain && traits.Plain)
            state = TGraphemeState{0, cp, true};
        else
            starts = StartsCharacter(state, cp);
        plain = traits.Plain;
        if (starts) {
            const std::size_t columns = traits.Columns;
            if (column + columns > end) break;
            taking = column >= from;
            if (!taking && column + columns > from) put(' ');  // the right half of a wide character
            column += columns;
        }
        if (!taking) continue;
        if (IsRawByteChar(cp) && at - start == 3)
            put(static_cast<char>(RawByte(cp)));
        else
            take(start, at);
    }
    flush();
    return out;
}

std::size_t ScreenColumn(std::string_view line, bool utf8, std::size_t at) {
    return utf8 ? TextColumns(line.substr(0, at)) : at;
}

std::size_t ScreenColumns(std::string_view line, bool utf8) { return utf8 ? TextColumns(line) : line.size(); }

}  // namespace lecterna
