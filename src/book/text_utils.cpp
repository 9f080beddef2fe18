#include "book/text_utils.h"

#include "objects/ascii_fold.h"
#include "objects/cp437_text.h"
#include "objects/pstring.h"
#include "objects/utf8_text.h"

namespace lecterna {
namespace {

std::string_view Cut(std::string_view s) { return s.substr(0, kMaxStringLength); }

}  // namespace

std::string UpperCase(std::string_view s) {
    std::string out(Cut(s));
    for (char& c : out) c = UpCase(c);
    return out;
}

std::string Trim(std::string_view s) { return std::string(TrimSpaces(Cut(s))); }

std::string TrimLeft(std::string_view s, char c) {
    s = Cut(s);
    std::size_t first = s.find_first_not_of(c);
    if (first == std::string_view::npos) return {};
    // first counts from 0 but SubStr from 1: with spaces trimmed from "  ab", first is 2 and
    // SubStr(s, 3, 2) gives "ab".
    return SubStr(s, static_cast<int>(first) + 1, static_cast<int>(s.size() - first));
}

std::string TrimRight(std::string_view s, char c) {
    s = Cut(s);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return std::string(s);
}

std::string StripTildes(std::string_view s) {
    std::string out;
    s = Cut(s);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '~') {
            out += s[i];
        } else if (i + 1 < s.size() && s[i + 1] == '~') {
            out += '~';
            ++i;
        }
    }
    return out;
}

std::string ShownName(std::string_view name) {
    if (IsValidUtf8(name)) return std::string(name);
    std::string out;
    AppendCp437AsUtf8(out, name);
    return out;
}

std::string EscapeTildes(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '~') out += '~';
    }
    return out;
}

std::string SubStr(std::string_view s, int start, int count) {
    s = Cut(s);
    if (start < 1) start = 1;
    const auto from = static_cast<std::size_t>(start - 1);
    // Must come before the cast below, which would turn a negative count into a huge one.
    if (count <= 0 || from >= s.size()) return {};
    return std::string(s.substr(from, static_cast<std::size_t>(count)));
}

}  // namespace lecterna
