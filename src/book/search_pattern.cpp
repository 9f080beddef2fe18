#include "book/search_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>

#include "book/byte_scan.h"
#include "book/search_text.h"
#include "objects/cp437_text.h"
#include "objects/utf8_text.h"

namespace lecterna {

struct TSearchPattern::TCode {
    pcre2_code* Code = nullptr;
    pcre2_match_data* Match = nullptr;
    ~TCode() {
        pcre2_match_data_free(Match);
        pcre2_code_free(Code);
    }
};

namespace {

// True when text holds a letter that case folding changes to another: a capital, in any script.
bool HoldsCapital(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextChar(text, at);
        if (FoldChar(c) != c) return true;
    }
    return false;
}

// A plain text as a pattern that matches just it: every ASCII character that is not a letter or a digit
// escaped (a backslash before one is always the character itself), the rest as it stands.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && !std::isalnum(u)) out += '\\';
        out += c;
    }
    return out;
}

// A byte PCRE2 names as needed, with its other case when it is a letter: the library may match a to z
// either way (a class such as [Zz], or (?i) within the pattern) without saying so.
std::string BothCases(std::uint32_t unit) {
    std::string bytes(1, static_cast<char>(unit));
    const auto c = static_cast<unsigned char>(unit);
    if (std::isalpha(c) && c < 0x80) bytes += static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    return bytes;
}

int Share(const std::string& bytes) {
    int sum = 0;
    for (char b : bytes) sum += TypicalByteShare(static_cast<unsigned char>(b));
    return sum;
}

// The rarest small set of bytes that every match holds, from what the compiled pattern tells.
std::string Needed(const pcre2_code* code) {
    std::uint32_t empty = 1, type = 0, unit = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_MATCHEMPTY, &empty) != 0 || empty) return {};
    std::string first, last;
    if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1 &&
        pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit) == 0) {
        first = BothCases(unit);
    } else if (const std::uint8_t* map = nullptr; pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &map) == 0 && map) {
        for (int b = 0; b < 256 && first.size() <= 4; ++b)
            if (map[b / 8] & (1u << (b % 8))) first += static_cast<char>(b);
        if (first.size() > 4) first.clear();
    }
    if (pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1 &&
        pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit) == 0)
        last = BothCases(unit);
    if (first.empty()) return last;
    if (last.empty()) return first;
    return Share(last) < Share(first) ? last : first;
}

}  // namespace

TSearchOptions SmartCaseOptions(std::string_view text) {
    TSearchOptions options;
    options.Pattern = true;
    options.MatchCase = HoldsCapital(text);
    return options;
}

TSearchPattern::TSearchPattern(std::string_view text, TSearchOptions options)
    : text_(text), options_(options), code_(std::make_unique<TCode>()) {
    if (text.empty()) return;
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (!options.MatchCase) flags |= PCRE2_CASELESS;
    // Plain text goes through the same engine, so that whole words and case folding are the same.
    // (A plain text kept from before may be code page 437.)
    const std::string source = options.Pattern ? std::string(text) : Quoted(SearchTextAsUtf8(text));
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (!context) {
        error_ = "Out of memory.";
        return;
    }
    if (options.WholeWords) pcre2_set_compile_extra_options(context, PCRE2_EXTRA_MATCH_WORD);
    int failure = 0;
    PCRE2_SIZE offset = 0;
    code_->Code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), flags, &failure, &offset, context);
    pcre2_compile_context_free(context);
    if (!code_->Code) {
        PCRE2_UCHAR message[256];
        if (pcre2_get_error_message(failure, message, sizeof message) < 0) message[0] = 0;
        std::string reason(reinterpret_cast<const char*>(message));
        if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        // Where, counted in characters from 1, as the user typed them.
        std::size_t chars = 0;
        for (std::size_t at = 0; at < offset && at < text.size(); ++chars) NextChar(text, at);
        error_ = reason + " at character " + std::to_string(chars + 1) + ".";
        return;
    }
    pcre2_jit_compile(code_->Code, PCRE2_JIT_COMPLETE);  // without the JIT it still matches, more slowly
    code_->Match = pcre2_match_data_create_from_pattern(code_->Code, nullptr);
    if (!code_->Match) error_ = "Out of memory.";
    needed_ = Needed(code_->Code);
}

TSearchPattern::~TSearchPattern() = default;
TSearchPattern::TSearchPattern(TSearchPattern&&) noexcept = default;
TSearchPattern& TSearchPattern::operator=(TSearchPattern&&) noexcept = default;

bool TSearchPattern::Find(std::string_view line, std::size_t from, std::size_t& begin, std::size_t& end) const {
    if (!code_ || !code_->Code || !code_->Match || from > line.size()) return false;
    const int found = pcre2_match(code_->Code, reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), from, 0,
                                  code_->Match, nullptr);
    if (found < 0) return false;
    const PCRE2_SIZE* at = pcre2_get_ovector_pointer(code_->Match);
    // \K may put the start after the end; such a match is taken as empty at its end.
    begin = at[0] <= at[1] ? at[0] : at[1];
    end = at[1];
    return true;
}

bool TSearchPattern::Find(std::string_view line, TEncoding lines, std::size_t from, std::size_t& begin,
                          std::size_t& end) const {
    if (lines == TEncoding::Utf8) return Find(line, from, begin, end);
    if (from > line.size()) return false;
    // The whole line as its characters (what is before from still counts for \b and lookbehind); starts_[i]
    // is where byte i's character begins there.
    converted_.clear();
    starts_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        starts_.push_back(converted_.size());
        AppendCp437AsUtf8(converted_, line.substr(i, 1));
    }
    starts_.push_back(converted_.size());
    std::size_t b = 0, e = 0;
    if (!Find(converted_, starts_[from], b, e)) return false;
    begin = static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), b) - starts_.begin());
    end = static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), e) - starts_.begin());
    return true;
}

}  // namespace lecterna
