#pragma once
// Links in a chapter's text: a span of a line that leads somewhere. A chapter whose text has links holds a
// TLinkFinder (TChapter::Links) that finds them in its lines when they are shown; the lines themselves stay
// plain text, so search, wrap and printing never see a link. A chapter without a finder has none.
//
// A target names a book as the command line takes it ("info:grep"; empty for the open book), a chapter of
// it by title (empty: the book's first) and a line of that chapter.
#include <cstdint>
#include <string>
#include <vector>

namespace lecterna {

class TChapter;

struct TLinkTarget {
    std::string Book;
    std::string Chapter;
    std::int32_t Line = 0;
    friend bool operator==(const TLinkTarget&, const TLinkTarget&) = default;
};

// Bytes Start .. Start + Length - 1 of line Line, leading to Target.
struct TTextLink {
    std::int32_t Line = 0;
    std::uint16_t Start = 0;
    std::uint16_t Length = 0;
    TLinkTarget Target;
};

class TLinkFinder {
public:
    virtual ~TLinkFinder() = default;
    // Appends the links of line (0 .. the chapter's line count - 1) in the order of their start, none
    // overlapping. It may read the lines around it (a link that goes on in the next line); it is called
    // on the main thread, for the lines shown, and must be quick.
    virtual void LinksOf(const TChapter& chapter, std::int32_t line, std::vector<TTextLink>& links) const = 0;
    // The plain keys (no Ctrl or Alt) the kind of text gives a meaning of its own in its chapters (n, p, u, t,
    // l, [, ], i in a manual): the chapter viewer sends them to the application (cmLinkKey) instead of
    // taking them as a pager's. None by default.
    virtual bool TakesKey(char key) const {
        (void)key;
        return false;
    }
    // Where such a key leads from the chapter as a link; false, target untouched, when it leads nowhere.
    virtual bool KeyLink(char key, TLinkTarget& target) const {
        (void)key;
        (void)target;
        return false;
    }
};

}  // namespace lecterna
