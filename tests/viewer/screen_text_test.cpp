// Chapter text cut to the window: every start column and width over lines that mix ASCII runs, wide
// characters, marks after ASCII and after wide characters, kept bytes and controls give what cutting one
// character at a time gives (the reference below).
#include "viewer/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "objects/utf8_text.h"

namespace lecterna {
namespace {

// One character at a time: its columns from its first code point, marks with it, a wide character cut by
// the left edge a blank, one cut by the right edge left out, a kept byte given back.
std::string Reference(std::string_view line, std::size_t from, std::size_t width) {
    std::string out;
    std::size_t column = 0;
    TGraphemeState state;
    bool taking = false;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = at;
        const char32_t cp = NextChar(line, at);
        if (StartsCharacter(state, cp)) {
            const auto columns = static_cast<std::size_t>(CharColumns(cp));
            if (column + columns > from + width) break;
            taking = column >= from;
            if (!taking && column + columns > from) out += ' ';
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

TEST(ScreenText, EveryCutGivesWhatOneCharacterAtATimeGives) {
    std::string kept;
    AppendUtf8(kept, RawByteChar(0xE9));
    const std::string lines[] = {
        "plain ASCII text",
        "ab\u65e5\u672c cd\u8a9e",
        "e\u0301te\u0301 a\u0308b",
        "\u65e5\u0301\u672c x\u20dd",
        "K\u00f6ln " + kept + "x" + kept + kept,
        std::string("\x01 tab\x7f") + "\u00ad\u200b end",
        "\U0001F600 emoji \U0001F1E9\U0001F1EA flags",
        "\u0600\u0661 prepend",
        "x\u65e5\u672c\u8a9e\u0301\u4e2d\u6587 y\u65e5\u672c\u8a9e\uac00",
        "\u65e5\u672c\u200d\u8a9e\u65e5a\xE0\x81\x81\xED\xA0\x80\u65e5\u672c",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::size_t columns = TextColumns(line);
        for (std::size_t from = 0; from <= columns + 1; ++from)
            for (std::size_t width = 0; width <= columns + 1; ++width)
                ASSERT_EQ(ScreenText(line, true, from, width), Reference(line, from, width))
                    << "from " << from << ", width " << width;
    }
}

}  // namespace
}  // namespace lecterna
