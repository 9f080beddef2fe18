#include "objects/utf8_text.h"

#include <utf8proc.h>

#include <cstring>

namespace lecterna {

int DecodeUtf8Char(std::string_view bytes, char32_t& cp) {
    if (bytes.empty()) return 0;
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    int extra;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        extra = 2, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        extra = 3, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return -1;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (static_cast<std::size_t>(k) >= bytes.size()) return 0;
        const auto b = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(k)]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return -1;
        c = (c << 6) | (b & 0x3F);
    }
    cp = c;
    return extra + 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        const int n = DecodeUtf8Char(text.substr(i), cp);
        if (n <= 0) return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

char32_t NextChar(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    char32_t cp = 0;
    const int n = DecodeUtf8Char(text.substr(at), cp);
    if (n <= 0) {
        ++at;
        return RawByteChar(lead);
    }
    at += static_cast<std::size_t>(n);
    return cp;
}

int CharColumns(char32_t cp) {
    if (cp < 0xA0 || IsRawByteChar(cp)) return 1;  // controls are shown as a glyph
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)) >= 2 ? 2 : 1;
}

TCharKind KindOfChar(char32_t cp) {
    if (cp < 0x80) return TCharKind::Other;
    if (cp > 0x10FFFF) return TCharKind::Unassigned;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME: return TCharKind::Mark;
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: return TCharKind::Format;
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CS: return TCharKind::Unassigned;
        default: return TCharKind::Other;
    }
}

bool IsPlainChar(char32_t cp) {
    if (cp < 0x80) return cp >= 0x20 && cp < 0x7F;
    if (cp > 0x10FFFF) return false;
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->boundclass == UTF8PROC_BOUNDCLASS_OTHER;
}

char32_t BaseLetter(char32_t cp) {
    if (cp < 0x80 || cp > 0x10FFFF) return cp;
    utf8proc_int32_t parts[8];
    int last = 0;
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK);
    const utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), parts, 8, options, &last);
    return n >= 1 && n <= 8 ? static_cast<char32_t>(parts[0]) : cp;
}

std::size_t FitBytes(std::string_view text, std::size_t room) {
    std::size_t used = 0;
    TGraphemeState state;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = NextChar(text, at);
        if (!StartsCharacter(state, cp)) continue;
        used += static_cast<std::size_t>(CharColumns(cp));
        if (used > room) return from;
    }
    return text.size();
}

std::size_t FitTailStart(std::string_view text, std::size_t room) {
    std::size_t left = TextColumns(text);
    TGraphemeState state;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = NextChar(text, at);
        if (!StartsCharacter(state, cp)) continue;
        if (left <= room) return from;
        left -= static_cast<std::size_t>(CharColumns(cp));
    }
    return text.size();
}

std::size_t TextColumns(std::string_view text) {
    std::size_t columns = 0;
    TGraphemeState state;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80 && (at + 1 == text.size() || text[at + 1] >= 0)) {
            state = {};  // an ASCII byte another one follows is a character of its own
            ++columns;
            ++at;
            continue;
        }
        const char32_t cp = NextChar(text, at);
        if (StartsCharacter(state, cp)) columns += static_cast<std::size_t>(CharColumns(cp));
    }
    return columns;
}

bool StartsCharacter(TGraphemeState& state, char32_t cp) {
    const auto c = static_cast<utf8proc_int32_t>(cp);
    bool starts = true;
    if (state.Started)
        starts = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(state.Last), c, &state.State);
    state.Started = true;
    state.Last = cp;
    return starts;
}

char32_t FoldChar(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    if (IsRawByteChar(cp)) return cp;
    const auto c = static_cast<utf8proc_int32_t>(cp);
    return static_cast<char32_t>(utf8proc_tolower(utf8proc_toupper(c)));
}

std::string FoldText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = NextChar(text, at);
        if (IsRawByteChar(cp) && at == from + 1)
            out += text[from];
        else
            AppendUtf8(out, FoldChar(cp));
    }
    return out;
}

void AppendValidUtf8(std::string& out, std::string_view text) {
    if (IsAscii(text)) {
        out.append(text);
        return;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = NextChar(text, at);
        if (IsRawByteChar(cp))
            out += "\xEF\xBF\xBD";
        else
            out.append(text.substr(from, at - from));
    }
}

bool HoldsRawBytes(std::string_view text) {
    for (std::size_t at = text.find('\xEE'); at != std::string_view::npos; at = text.find('\xEE', at + 1))
        if (at + 1 < text.size() && (text[at + 1] == '\xBE' || text[at + 1] == '\xBF')) return true;
    return false;
}

std::string Utf8ToFileBytes(std::string_view text) {
    if (!HoldsRawBytes(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = NextChar(text, at);
        if (IsRawByteChar(cp) && at == from + 3)
            out += static_cast<char>(RawByte(cp));
        else
            out.append(text.substr(from, at - from));
    }
    return out;
}

}  // namespace lecterna
