#pragma once
// TSearchPattern: what a search looks for in a line, with its options: a plain text or a regular
// expression, case ignored or matched, anywhere or as whole words. A match lies within one line. Built
// on PCRE2 in UTF mode with its JIT (bytes that are not UTF-8 match only themselves), so letters of any
// script fold by Unicode's simple case folding when case is ignored.
//
// A pattern keeps the memory its matches use, so one pattern serves one thread at a time; make one per
// thread that searches.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/text_decoder.h"

namespace lecterna {

struct TSearchOptions {
    bool Pattern = false;  // the text is a regular expression
    bool MatchCase = false;  // capitals and small letters differ
    bool WholeWords = false;  // a match must start and end at a word's edge
    bool operator==(const TSearchOptions&) const = default;
};

// The options of a search typed at a pager's prompt: a pattern, with case matched only when the text
// holds a capital letter.
TSearchOptions SmartCaseOptions(std::string_view text);

class TSearchPattern {
public:
    // Compiles text with options. A text that is no valid pattern gives a pattern that is not Ok, whose
    // Error says what is wrong and where; an empty text matches nothing.
    TSearchPattern(std::string_view text, TSearchOptions options);
    ~TSearchPattern();
    TSearchPattern(TSearchPattern&&) noexcept;
    TSearchPattern& operator=(TSearchPattern&&) noexcept;

    bool Ok() const { return error_.empty(); }
    // "Missing closing parenthesis at character 4.": the library's reason, then where, from 1.
    const std::string& Error() const { return error_; }
    const std::string& Text() const { return text_; }
    TSearchOptions Options() const { return options_; }

    // The first match in line that begins at or after from, as its bytes [begin, end). A pattern may match
    // no characters (^$ finds an empty line): begin is then end, and a caller looking for the next match
    // goes on from the next character. False when there is none.
    bool Find(std::string_view line, std::size_t from, std::size_t& begin, std::size_t& end) const;
    bool Matches(std::string_view line) const {
        std::size_t b = 0, e = 0;
        return Find(line, 0, b, e);
    }
    // The same for a line held as lines says: a code page 437 line is matched as the characters its bytes
    // stand for (as it is shown), and [begin, end) are its bytes.
    bool Find(std::string_view line, TEncoding lines, std::size_t from, std::size_t& begin, std::size_t& end) const;
    bool Matches(std::string_view line, TEncoding lines) const {
        std::size_t b = 0, e = 0;
        return Find(line, lines, 0, b, e);
    }

    // Bytes one of which every match holds (at most four, so that a scan for them is fast), as PCRE2 knows
    // them: the match's first byte or the last one it must hold. Empty when no such set is known, or a match
    // may be empty.
    const std::string& NeededBytes() const { return needed_; }

private:
    struct TCode;
    std::string text_;
    TSearchOptions options_;
    std::string error_;
    std::string needed_;
    std::unique_ptr<TCode> code_;
    mutable std::string converted_;  // a code page 437 line as UTF-8, for Find
    mutable std::vector<std::size_t> starts_;
};

}  // namespace lecterna
