#include "book/search_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>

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
    const std::string source = options.Pattern ? std::string(text) : Quoted(text);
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

}  // namespace lecterna
