#include "book/search_text.h"

#include "book/text_match.h"
#include "book/text_utils.h"
#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {

namespace {

// Each byte of code page 437 as the byte of its folded character (Ö gives ö), or itself.
struct TCp437Fold {
    unsigned char byte[256];
    TCp437Fold() {
        for (int b = 0; b < 256; ++b) {
            std::uint8_t to = static_cast<std::uint8_t>(b);
            if (!Cp437FromChar(FoldChar(Cp437Char(static_cast<std::uint8_t>(b))), to))
                to = static_cast<std::uint8_t>(b);
            byte[b] = to;
        }
    }
};

const TCp437Fold& Cp437Fold() {
    static const TCp437Fold fold;
    return fold;
}

}  // namespace

std::string SearchTextAsUtf8(std::string_view typed) {
    return IsValidUtf8(typed) ? std::string(typed) : Cp437AsUtf8(typed);
}

TSearchText::TSearchText(std::string_view typed, TEncoding lines) : utf8_(lines == TEncoding::Utf8) {
    const std::string text = SearchTextAsUtf8(typed);
    empty_ = text.empty();
    if (empty_) return;
    if (IsAscii(text)) {
        ascii_ = true;
        upper_ = UpperCase(text);
        return;
    }
    for (std::size_t at = 0; at < text.size();) {
        const char32_t cp = FoldChar(NextChar(text, at));
        if (utf8_) {
            folded_ += cp;
            continue;
        }
        std::uint8_t byte = 0;
        if (!Cp437FromChar(cp, byte)) {
            empty_ = true;  // the code page has no such character
            return;
        }
        bytes_ += static_cast<char>(Cp437Fold().byte[byte]);
    }
}

bool TSearchText::EndsWhole(std::string_view line, std::size_t end) const {
    if (end >= line.size() || static_cast<unsigned char>(line[end]) < 0x80) return true;
    std::size_t at = end;
    TGraphemeState state{0, static_cast<char32_t>(static_cast<unsigned char>(line[end - 1])), true};
    return StartsCharacter(state, NextChar(line, at));
}

std::size_t TSearchText::Find(std::string_view line, std::size_t from, std::size_t& length) const {
    constexpr std::size_t npos = std::string_view::npos;
    if (empty_) return npos;
    if (ascii_) {
        length = upper_.size();
        for (std::size_t at = FindUpper(line, upper_, from); at != npos; at = FindUpper(line, upper_, at + 1))
            if (!utf8_ || EndsWhole(line, at + length)) return at;
        return npos;
    }
    if (!utf8_) {
        const unsigned char* fold = Cp437Fold().byte;
        const std::size_t n = bytes_.size();
        for (std::size_t at = from; at + n <= line.size(); ++at) {
            std::size_t j = 0;
            while (j < n && static_cast<char>(fold[static_cast<unsigned char>(line[at + j])]) == bytes_[j]) ++j;
            if (j == n) {
                length = n;
                return at;
            }
        }
        return npos;
    }
    // Character by character from each place a code point starts.
    TGraphemeState before;
    std::size_t at = 0;
    while (at < from && at < line.size()) StartsCharacter(before, NextChar(line, at));
    while (at < line.size()) {
        std::size_t p = at;
        TGraphemeState state = before;
        const char32_t first = NextChar(line, p);
        bool whole = StartsCharacter(state, first) && FoldChar(first) == folded_[0];
        std::size_t k = 1;
        for (; whole && k < folded_.size() && p < line.size(); ++k) {
            const char32_t cp = NextChar(line, p);
            StartsCharacter(state, cp);
            whole = FoldChar(cp) == folded_[k];
        }
        if (whole && k == folded_.size()) {
            std::size_t next = p;
            if (p >= line.size() || StartsCharacter(state, NextChar(line, next))) {
                length = p - at;
                return at;
            }
        }
        StartsCharacter(before, NextChar(line, at));
    }
    return npos;
}

}  // namespace lecterna
