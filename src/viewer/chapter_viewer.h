#pragma once
// TChapterViewer: the interior of a chapter window, a scroller that shows a line collection one line per
// row, each line from its first byte, cut at the right edge, in the scroller's normal colour. A nullptr
// line, or a row past the last line, is blank. It does no wrapping and interprets no byte.
//
// Scroll positions are 32-bit: Limit.Y is the line count, so any chapter scrolls to its last line. The
// count is read again whenever it may have changed (before each draw and each event, and on exposure),
// so a chapter re-wrapped into more or fewer lines can be scrolled over exactly its new text. Drawing
// reads only the visible lines. Limit.X is the longest line's length (for a chapter's line store), so the
// viewer scrolls sideways over exactly the text.
//
// Where it is: PositionText tells the top line and the line count ("line 12/340") and, once the pages of
// the printout are handed over as plain data with SetPages, the page that line prints on ("p. 3"). The
// window's frame shows it and is redrawn whenever it changes.
//
// Ownership: a collection handed over with SetLines is owned and freed by the viewer; a chapter's lines,
// shown through SetChapter, are borrowed and never freed here. The chapter and the scroll bars (siblings
// in the window) are borrowed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/chapter.h"
#include "book/text_links.h"
#include "collections/huge_collection.h"
#include "tui/scroller.h"

namespace lecterna {

class TDrawBuffer;
class TStream;

// Where a printed page begins: its first line (0-based) and its number as printed.
struct TPageMark {
    std::int32_t FirstLine = 0;
    std::string Label;
};

class TChapterViewer : public TScroller {
public:
    // A viewer over bounds driven by the two bars (either may be nullptr), owning lines (may be empty).
    static std::unique_ptr<TChapterViewer> InitLines(const TRect& bounds, TScrollBar* hScrollBar,
                                                     TScrollBar* vScrollBar, std::unique_ptr<THugeCollection> lines);
    // A viewer over bounds showing chapter (borrowed, may be nullptr).
    static std::unique_ptr<TChapterViewer> Init(const TRect& bounds, PChapter chapter, TScrollBar* hScrollBar,
                                                TScrollBar* vScrollBar);

    // Shows the chapter's lines (borrowed) and takes its line count as the limit; nullptr shows nothing
    // and keeps the limit. Neither redraws nor touches the bars; exposure brings them in line.
    void SetChapter(PChapter chapter);

    // Up to width cells of line index, from the 1-based column start (0 counts as 1), as the draw buffer
    // takes them (screen_text.h); "" for an empty line or an index outside the collection (which is never
    // asked for it, so its Status stays clean).
    virtual std::string GetLine(std::int32_t index, std::uint8_t start, std::uint16_t width);
    // Frees an owned collection, takes lines (may be empty) as its own and shows it; Chapter stays.
    virtual void SetLines(std::unique_ptr<THugeCollection> lines);
    // Whether the lines hold UTF-8 (else code page 437): a chapter's say so; owned lines are code page 437
    // unless set.
    bool Utf8Lines() const { return utf8_; }
    TEncoding Encoding() const { return utf8_ ? TEncoding::Utf8 : TEncoding::Cp437; }
    // Line index as it is held; "" for an empty line or an index outside the collection.
    std::string RawLine(std::int32_t index);
    void SetUtf8Lines(bool on) { utf8_ = on; }
    // Writes the viewer's place and scroll state; with all of Options' high four bits set, the lines too.
    virtual void Store(TStream& s);

    // Draws the marks of the last search (search_marks.h) over the text.
    void Draw() override;
    // The scroller's two entries, then the search hit and the search mark.
    TPalette GetPalette() const override;
    // Besides the bars' keys: Home and Ctrl+Home go to the first line, End and Ctrl+End to the last;
    // Space pages down and Shift+Space up; Esc clears the search marks (and is left alone without any).
    // The keys of a pager, typed without Ctrl or Alt: f and b page down and up, j and k scroll a line,
    // d and u half a window, g and < go to the first line, G and > to the last; m then a letter marks
    // the top line, ' then a letter goes back to it (' again: to where the last jump came from). q, /,
    // ?, n, N and = send their commands (viewer_commands.h), h asks for the keys (cmHelp).
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;

    // Takes the limit from the collection's current count when it differs, and moves the bars with it.
    void SyncLimit();
    // A chapter wrapped for the window is wrapped again when the window's width changes (a resize, a zoom),
    // the top line's file line kept on top.
    void ChangeBounds(const TRect& bounds) override;
    void FitWrap();
    // Scrolls sideways, as little as it takes, so that the search hit (search_marks.h) stands whole in view
    // when this viewer shows its line; a hit wider than the window shows from its start.
    void RevealSearchHit();
    // The chapter's lines changed (a text that grows): the limits are read again and the rows redrawn; while
    // the view follows the end it moves there.
    void TextChanged();
    // Following the end of a text that grows: End pressed while it is read, or F (as tail -f; a followed
    // file is read again when it grows). Any other key stops it.
    bool FollowsEnd = false;
    bool FollowsFile = false;  // F: also after a pipe has ended, and a file's growth
    // F: goes to the end and follows it, until a key is pressed.
    void Follow();
    // The width sideways scrolling covers: the longest line of a line store, else Limit.X as it is.
    int LineWidth() const;
    void ScrollDraw() override;

    // The pages of the printout, in order of rising first lines (as the print layer maps them); empty for
    // none. Redraws the frame's position text.
    void SetPages(std::vector<TPageMark> pages);
    const std::vector<TPageMark>& Pages() const { return pages_; }
    // The page that prints line: the index in Pages, -1 when there are none.
    std::ptrdiff_t PageOfLine(std::int32_t line) const;
    // "line N/M" for the top line N (from 1) of M, then "  p. X" when pages are known; "" without lines.
    std::string PositionText() const;

    // Page breaks on or off: while on, a thin rule with the page's number ("── p. 4 ─") stands above the
    // first line of every page but the first, below the top row; the lines keep their numbers, and the
    // scroll range grows by the rules the last screenful holds, so the last line can still be reached.
    void SetPageBreaks(bool on);
    bool PageBreaks() const { return pageBreaks_; }
    // Line numbers on or off: while on, each line's number (from 1) stands right-aligned in a column of
    // its own at the left, as wide as the largest number (4 digits at least) and a blank.
    void SetLineNumbers(bool on);
    bool LineNumbers() const { return lineNumbers_; }
    // The rule drawn above the first line of page index, width cells wide.
    static std::string PageRule(const std::string& label, int width);

    // Links, for a chapter that has a finder (book/text_links.h): drawn in the link colour, the selected one
    // in its own. Tab and Shift+Tab select the next and the previous link (from the selected one in view,
    // else from the window's first or last row, on through the chapter and round), scrolling it into view;
    // they are left to the window when the chapter has no link. Enter follows the selected link while it
    // is in view, a click the link under the mouse: the viewer keeps it in FollowedLink and sends
    // cmFollowLink (viewer_commands.h) for the application to go there.
    bool SelectLink(int step);
    // The selected link, or nullptr.
    const TTextLink* SelectedLink() const { return hasSelectedLink_ ? &selectedLink_ : nullptr; }
    // The links of line, in order (none without a finder).
    std::vector<TTextLink> LinksOf(std::int32_t line) const;
    // Selects link and sends cmFollowLink for it.
    void FollowLink(const TTextLink& link);
    TTextLink FollowedLink;

    THugeCollection* Lines = nullptr;  // the lines shown; owned only when they came through SetLines
    PChapter Chapter = nullptr;  // borrowed; nullptr when no chapter is shown

protected:
    TChapterViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

private:
    // Redraws the owner's frame when the position text changed since it last drew.
public:
    // Redraws the frame when the position it shows (PositionText) has changed.
    void UpdateFrame();

private:
    bool HandleReadingKey(const TEvent& event);
    // Tab, Shift+Tab, Enter and clicks on links (chapter_links.cpp); true when the event was taken.
    bool HandleLinkEvent(const TEvent& event);
    // The line shown in row (page rules skipped), -1 for a rule or a row past the text.
    std::int64_t LineAtRow(int row) const;
    // Paints the links of line index (its bytes raw) shown from screen column from on over cells indent on.
    void PaintLinks(TDrawBuffer& b, std::int32_t index, std::string_view raw, std::size_t from, int width, int indent);
    TTextLink selectedLink_;
    bool hasSelectedLink_ = false;
    // The pager's keys (pager_keys.cpp); true when the key was one.
    bool HandlePagerKey(const TEvent& event);
    // Scrolls the top line to line (kept in the limit), noting where it was for ' '.
    void JumpTo(std::int64_t line);
    void ScrollBy(std::int64_t rows);
    std::unique_ptr<THugeCollection> ownedLines_;
    // Limit.Y for the lines and, with page breaks on, the rules of the last screenful.
    std::int32_t WantedLimit() const;

    std::vector<TPageMark> pages_;
    std::string framePosition_;  // the position text the frame shows
    bool pageBreaks_ = false;
    bool lineNumbers_ = false;
    // The columns the line numbers take, 0 when off.
    int NumberWidth() const;
    char pendingMark_ = 0;  // 'm' or '\'' while the letter that follows is awaited
    // The marked top lines: a..z, A..Z, then the place before the last jump; -1 unmarked.
    std::int32_t marks_[53];
    bool utf8_ = false;
    // UTF-8 lines: how many were looked at, and the widest of them in columns.
    mutable std::int32_t measured_ = 0;
    mutable std::size_t widest_ = 0;
    // The wrap width and longest line in bytes they were measured at: another means the lines changed.
    mutable std::uint8_t measuredWrap_ = 0;
    mutable std::size_t measuredLongest_ = 0;
    mutable const THugeCollection* castOf_ = nullptr;  // the Lines store_ was cast from
    mutable const TLineStore* store_ = nullptr;
};
using PChapterViewer = TChapterViewer*;

}  // namespace lecterna
