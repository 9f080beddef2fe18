#pragma once
// TSearchText: a search text made ready for the lines of one chapter, so that a match is whole characters
// and case is folded by Unicode's simple case folding (Ö and ö, Σ σ and ς, Cyrillic and Greek letters).
//
// The text comes as typed: UTF-8, or code page 437 where it is not valid UTF-8 (texts kept from before).
// Lines of a UTF-8 chapter are compared character by character; a match may not end before a mark that
// joins its last character. Lines of a code page 437 chapter are compared a byte at a time, through the
// folding of the characters the bytes stand for; a search text holding a character the code page lacks
// matches nothing there. A search text of ASCII alone keeps the fast byte search (a to z fold), as before.
#include <cstddef>
#include <string>
#include <string_view>

#include "book/text_decoder.h"

namespace lecterna {

// A typed search text as UTF-8: as it is when it is valid UTF-8, else read as code page 437.
std::string SearchTextAsUtf8(std::string_view typed);

class TSearchText {
public:
    TSearchText(std::string_view typed, TEncoding lines);

    // Nothing to look for: an empty text, or one that cannot match lines of this kind.
    bool Empty() const { return empty_; }
    // The ASCII fast path applies: Upper() is the needle for FindUpper.
    bool Ascii() const { return ascii_; }
    const std::string& Upper() const { return upper_; }

    // The first match in line starting at or after byte from: its byte offset (npos when none), and its
    // length in bytes.
    std::size_t Find(std::string_view line, std::size_t from, std::size_t& length) const;
    bool In(std::string_view line) const {
        std::size_t length;
        return Find(line, 0, length) != std::string_view::npos;
    }

    // With the ASCII fast path: whether the upper-cased needle, found by a scan at byte at of line, is a
    // match there (in UTF-8, it must not end inside a character).
    bool AsciiMatchAt(std::string_view line, std::size_t at) const {
        return at + upper_.size() <= line.size() && (!utf8_ || EndsWhole(line, at + upper_.size()));
    }

private:
    // Whether a match of the ASCII needle at at in a UTF-8 line ends between characters.
    bool EndsWhole(std::string_view line, std::size_t end) const;

    bool utf8_;
    bool empty_ = false;
    bool ascii_ = false;
    std::string upper_;  // ASCII: the needle upper-cased
    std::u32string folded_;  // UTF-8 lines: the needle's code points, folded
    std::string bytes_;  // code page 437 lines: the needle's bytes, folded
};

}  // namespace lecterna
