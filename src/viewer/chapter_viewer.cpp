#include "viewer/chapter_viewer.h"

#include <algorithm>
#include <span>

#include "book/line_styles.h"
#include "collections/line_store.h"
#include "objects/pstring.h"
#include "objects/stream.h"
#include "objects/utf8_text.h"
#include "tui/desktop.h"
#include "tui/draw_buffer.h"
#include "tui/frame.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/window.h"
#include "viewer/screen_text.h"
#include "viewer/search_marks.h"
#include "viewer/view_record.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

// Options bits that ask Store to write the lines with the viewer.
constexpr std::uint16_t kStoreLinesOptions = 0xF000;

// The viewer's colours: its scroller entries, then the search marks of the window palette.
constexpr int kNormalColor = 1;
// Colour numbers count from 1 in the order of kPalette in GetPalette, so the two must change
// together.
constexpr int kHitColor = 3;
constexpr int kMarkColor = 4;

// Paints the places the search text stands in line, shown from screen column from in cells indent on of b,
// with mark, the first one in sight in hit instead when hit is not 0.
void PaintMarks(TDrawBuffer& b, std::string_view line, bool utf8, const TSearchMarks& marks, std::size_t from,
                std::uint8_t hit, std::uint8_t mark, int width, int indent) {
    const TEncoding lines = utf8 ? TEncoding::Utf8 : TEncoding::Cp437;
    std::size_t at = 0, stop = 0;
    for (std::size_t next = 0; FindMark(marks, line, lines, next, at, stop); next = stop) {
        const auto start = static_cast<std::int64_t>(ScreenColumn(line, utf8, at)) - static_cast<std::int64_t>(from);
        const std::int64_t end = start + static_cast<std::int64_t>(ScreenColumns(line.substr(at, stop - at), utf8));
        if (start >= width) break;
        if (end <= 0) continue;
        const std::int64_t left = std::max<std::int64_t>(start, 0);
        b.MoveChar(indent + static_cast<int>(left), U'\0', hit ? hit : mark,
                   static_cast<int>(std::min<std::int64_t>(end, width) - left));
        hit = 0;
    }
}

// The attribute a style shows in over the window's text colour base: its colours as the nearest of the
// classic 16, bold as a bright colour (white for the default), underline and italic as bright cyan (the
// attribute byte has no underline), reverse as the colours swapped. Text never vanishes into its ground.
std::uint8_t StyleAttr(const TTextStyle& style, std::uint8_t base) {
    int fg = NearestClassicColour(style.Fg);
    int bg = NearestClassicColour(style.Bg);
    if (fg < 0) {
        fg = base & 0x0F;
        if (style.Flags & (kStyleUnderline | kStyleItalic))
            fg = 0x0B;
        else if (style.Flags & kStyleBold)
            fg = 0x0F;
        else if (style.Flags & kStyleDim)
            fg = 0x07;
    } else if (style.Flags & kStyleBold) {
        fg |= 0x08;
    }
    if (bg < 0) bg = base >> 4;
    if (style.Flags & kStyleReverse) std::swap(fg, bg);
    if (fg == bg) fg ^= 0x08;
    return static_cast<std::uint8_t>((bg << 4) | fg);
}

// Paints the styled spans (bytes of line) of a line shown from screen column from on (0-based) over the
// cells from indent on.
void PaintStyles(TDrawBuffer& b, std::span<const TStyleSpan> spans, std::string_view line, bool utf8, std::size_t from,
                 std::uint8_t base, int width, int indent) {
    for (const TStyleSpan& span : spans) {
        const std::size_t start = std::max<std::size_t>(ScreenColumn(line, utf8, span.Start), from);
        const std::size_t end = ScreenColumn(line, utf8, static_cast<std::size_t>(span.Start) + span.Length);
        if (end <= start || start - from >= static_cast<std::size_t>(width)) continue;
        const int count = static_cast<int>(std::min(end - start, static_cast<std::size_t>(width) - (start - from)));
        b.MoveChar(indent + static_cast<int>(start - from), 0, StyleAttr(span.Style, base), count);
    }
}

}  // namespace

TChapterViewer::TChapterViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TScroller(bounds, hScrollBar, vScrollBar) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    std::fill(std::begin(marks_), std::end(marks_), -1);
}

std::unique_ptr<TChapterViewer> TChapterViewer::InitLines(const TRect& bounds, TScrollBar* hScrollBar,
                                                          TScrollBar* vScrollBar,
                                                          std::unique_ptr<THugeCollection> lines) {
    std::unique_ptr<TChapterViewer> v(new TChapterViewer(bounds, hScrollBar, vScrollBar));
    v->SetLines(std::move(lines));
    return v;
}

std::unique_ptr<TChapterViewer> TChapterViewer::Init(const TRect& bounds, PChapter chapter, TScrollBar* hScrollBar,
                                                     TScrollBar* vScrollBar) {
    auto v = InitLines(bounds, hScrollBar, vScrollBar, nullptr);
    v->SetChapter(chapter);
    return v;
}

void TChapterViewer::SetChapter(PChapter chapter) {
    Chapter = chapter;
    if (!chapter) {
        Lines = nullptr;
        return;
    }
    Lines = chapter->Lines.get();
    Limit.Y = Lines ? Lines->Count : 0;
    utf8_ = chapter->ReadAs == TEncoding::Utf8;
    hasSelectedLink_ = false;
    measured_ = 0;
    widest_ = 0;
    castOf_ = nullptr;
}

void TChapterViewer::SetLines(std::unique_ptr<THugeCollection> lines) {
    // Only a collection the viewer owns is freed: a chapter's lines stay with the chapter.
    ownedLines_ = std::move(lines);
    Lines = ownedLines_.get();
    castOf_ = nullptr;  // a new collection may come at the address of the old
    Limit.Y = Lines ? Lines->Count : 0;
    DrawView();
}

std::string TChapterViewer::RawLine(std::int32_t index) {
    if (!Lines || index < 0 || index >= Lines->Count) return {};
    void* item = Lines->At(index);
    if (!item) return {};
    std::string line(StrView(static_cast<const char*>(item)));
    Lines->ReleaseItem(item);
    return line;
}

std::string TChapterViewer::GetLine(std::int32_t index, std::uint8_t start, std::uint16_t width) {
    // An index outside the collection would set its sticky error Status, so it is never asked.
    if (!Lines || index < 0 || index >= Lines->Count) return {};
    void* item = Lines->At(index);
    if (!item) return {};
    std::string_view text = StrView(static_cast<const char*>(item));
    std::size_t from = start == 0 ? 0 : start - 1u;
    std::string line = ScreenText(text, Utf8Lines(), from, width);
    Lines->ReleaseItem(item);
    return line;
}

std::int32_t TChapterViewer::WantedLimit() const {
    std::int32_t count = Lines ? Lines->Count : 0;
    if (!pageBreaks_ || pages_.empty() || Size.Y <= 1) return count;
    // Rules above lines of the last screenful push those lines down by a row each.
    std::int32_t from = std::max(count - Size.Y, 0);
    auto first = std::upper_bound(pages_.begin(), pages_.end(), from,
                                  [](std::int32_t l, const TPageMark& p) { return l < p.FirstLine; });
    auto last = std::lower_bound(pages_.begin(), pages_.end(), count,
                                 [](const TPageMark& p, std::int32_t l) { return p.FirstLine < l; });
    // With no lines and a page at 0, first lies past last, so the test gives 0 rules rather than a
    // negative count.
    std::int32_t rules = last > first ? static_cast<std::int32_t>(last - first) : 0;
    // The cap leaves at least one row for text: with Size.Y - 1 rules the furthest top is count -
    // 1, the last line.
    return count + std::min(rules, Size.Y - 1);
}

int TChapterViewer::LineWidth() const {
    // Asked before every draw and event: the cast is made once for each collection.
    if (Lines != castOf_) {
        castOf_ = Lines;
        store_ = dynamic_cast<const TLineStore*>(Lines);
    }
    const TLineStore* store = store_;
    if (!store) return Limit.X;
    if (!utf8_) return static_cast<int>(store->Longest());
    // UTF-8 takes at least a byte a column, so only a line of more bytes than the widest so far can be
    // wider; and a chapter wrapped to w holds no line wider than w, so a line that wide ends the look.
    const std::uint8_t wrap = Chapter && Lines == Chapter->Lines.get() ? Chapter->Width() : 0;
    const std::size_t bound = std::min<std::size_t>(store->Longest(), wrap >= 2 ? wrap : kMaxStringLength);
    if (store->Count < measured_ || wrap != measuredWrap_ || store->Longest() < measuredLongest_)
        measured_ = widest_ = 0;
    measuredWrap_ = wrap;
    measuredLongest_ = store->Longest();
    if (measured_ == 0 && store->Packed()) {
        // The first look at a loaded text reads the length bytes in the packed text, not line by line.
        for (const TLineStore::TRun& run : store->Runs())
            for (const char* p = run.Begin; p < run.End && widest_ < bound;) {
                const auto length = static_cast<unsigned char>(*p);
                if (length > widest_) widest_ = std::max(widest_, TextColumns(std::string_view(p + 1, length)));
                p += 1 + length;
            }
        measured_ = store->Count;
    }
    for (; measured_ < store->Count && widest_ < bound; ++measured_) {
        void* item = Lines->At(measured_);
        if (!item) continue;
        const std::string_view line = StrView(static_cast<const char*>(item));
        if (line.size() > widest_) widest_ = std::max(widest_, TextColumns(line));
        Lines->ReleaseItem(item);
    }
    // What is not measured is no wider than the widest.
    if (widest_ >= bound) measured_ = store->Count;
    return static_cast<int>(widest_);
}

void TChapterViewer::SyncLimit() {
    if (!Lines) return;
    std::int32_t wanted = WantedLimit();
    const int width = LineWidth();
    if (wanted != Limit.Y || width != Limit.X) SetLimit(width, wanted);
}

void TChapterViewer::SetLineNumbers(bool on) {
    lineNumbers_ = on;
    DrawView();
}

int TChapterViewer::NumberWidth() const {
    if (!lineNumbers_) return 0;
    const std::int32_t count = Lines ? Lines->Count : 0;
    const int digits = static_cast<int>(std::to_string(std::max(count, 1)).size());
    return std::min(std::max(digits, 4) + 1, std::max(Size.X - 1, 0));
}

void TChapterViewer::ChangeBounds(const TRect& bounds) {
    TScroller::ChangeBounds(bounds);
    FitWrap();
}

void TChapterViewer::FitWrap() {
    if (!Chapter || !Chapter->FitsWindow || Lines != Chapter->Lines.get()) return;
    const auto width = static_cast<std::uint8_t>(std::clamp(Size.X - NumberWidth(), 1, 255));
    if (width == Chapter->Width()) return;
    const std::int32_t top = Chapter->FileLineOf(Delta.Y);
    // The pages keep the file lines they begin in.
    for (TPageMark& page : pages_) page.FirstLine = Chapter->FileLineOf(page.FirstLine);
    Chapter->Rewrap(width);
    for (TPageMark& page : pages_) page.FirstLine = Chapter->RowOfFileLine(page.FirstLine);
    SyncLimit();
    ScrollTo(Delta.X, Chapter->RowOfFileLine(top));
    DrawView();
}

void TChapterViewer::TextChanged() {
    SyncLimit();
    if (FollowsEnd) ScrollTo(Delta.X, Limit.Y);
    DrawView();
}

void TChapterViewer::SetPageBreaks(bool on) {
    pageBreaks_ = on;
    SyncLimit();
    DrawView();
}

std::string TChapterViewer::PageRule(const std::string& label, int width) {
    if (width <= 0) return {};
    std::string text = " p. " + label + " ";
    int at = width - static_cast<int>(text.size()) - 1;
    std::string rule;
    auto line = [&rule](int n) {
        for (int i = 0; i < n; ++i) rule += "─";
    };
    if (at < 0) {
        line(width);
        return rule;
    }
    line(at);
    rule += text;
    line(width - at - static_cast<int>(text.size()));
    return rule;
}

void TChapterViewer::ScrollDraw() {
    TScroller::ScrollDraw();
    UpdateFrame();
}

void TChapterViewer::SetPages(std::vector<TPageMark> pages) {
    pages_ = std::move(pages);
    SyncLimit();
    UpdateFrame();
    if (pageBreaks_) DrawView();
}

std::ptrdiff_t TChapterViewer::PageOfLine(std::int32_t line) const {
    if (pages_.empty()) return -1;
    auto after = std::upper_bound(pages_.begin(), pages_.end(), line,
                                  [](std::int32_t l, const TPageMark& p) { return l < p.FirstLine; });
    return after == pages_.begin() ? 0 : (after - pages_.begin()) - 1;
}

std::string TChapterViewer::PositionText() const {
    std::int32_t count = Lines ? Lines->Count : 0;
    if (count <= 0) return {};
    std::int32_t top = std::clamp(Delta.Y, 0, count - 1);
    // A text wrapped for the window counts its file's own lines.
    const std::int32_t line = Chapter ? Chapter->FileLineOf(top) : top;
    const std::int32_t lines = Chapter ? Chapter->FileLines() : count;
    std::string text = "line " + std::to_string(line + 1) + "/" + std::to_string(lines);
    std::ptrdiff_t page = PageOfLine(top);
    if (page >= 0) text += "  p. " + pages_[static_cast<std::size_t>(page)].Label;
    const TSearchMarks& marks = SearchMarks();
    if (marks.Active() && Chapter && Chapter == marks.HitChapter && marks.HitCount > 0)
        text += "  match " + std::to_string(marks.HitNumber) + " of " + std::to_string(marks.HitCount) +
                (marks.HitCountPartial ? "+" : "");
    return text;
}

void TChapterViewer::UpdateFrame() {
    std::string now = PositionText();
    if (now == framePosition_) return;
    // Stored before the redraw, so a nested call finds the same text and stops.
    framePosition_ = std::move(now);
    if (auto* w = dynamic_cast<TWindow*>(Owner); w && w->Frame) w->Frame->DrawView();
}

void TChapterViewer::RevealSearchHit() {
    const TSearchMarks& marks = SearchMarks();
    if (!marks.Active() || !Chapter || Chapter != marks.HitChapter || !Lines || marks.HitLine < 0 ||
        marks.HitLine >= Lines->Count)
        return;
    const std::string line = RawLine(marks.HitLine);
    std::size_t at = 0, end = 0;
    if (!FindMark(marks, line, Encoding(), 0, at, end)) return;
    const int from = static_cast<int>(ScreenColumn(line, utf8_, at));
    const int to = from + static_cast<int>(ScreenColumns(std::string_view(line).substr(at, end - at), utf8_));
    int x = Delta.X;
    if (to > x + Size.X) x = to - Size.X;
    if (from < x) x = from;
    if (x != Delta.X) ScrollTo(x, Delta.Y);
}

void TChapterViewer::Draw() {
    // A count changed since the last look moves the bars (and maybe Delta) before the rows are drawn.
    ++DrawLock;
    SyncLimit();
    --DrawLock;
    DrawFlag = false;
    UpdateFrame();

    std::uint8_t color = LowAttr(GetColor(kNormalColor));
    const TSearchMarks& marks = SearchMarks();
    std::uint8_t hitColor = LowAttr(GetColor(kHitColor));
    std::uint8_t markColor = LowAttr(GetColor(kMarkColor));
    const int gutter = NumberWidth();
    int width = std::max(std::min(Size.X, TDrawBuffer::kMaxWidth) - gutter, 0);
    std::uint16_t getWidth = static_cast<std::uint16_t>(std::min(width, 0xFFFF));
    // GetLine counts from 1: column Delta.X is byte Delta.X + 1.
    std::uint8_t start = static_cast<std::uint8_t>(std::clamp(Delta.X + 1, 1, 255));
    // The next page whose rule may show: the first that begins below the top line.
    auto nextPage = std::upper_bound(pages_.begin(), pages_.end(), Delta.Y,
                                     [](std::int32_t l, const TPageMark& p) { return l < p.FirstLine; });
    std::int64_t index = Delta.Y;
    for (int row = 0; row < Size.Y; ++row) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', color, width + gutter);
        if (pageBreaks_ && nextPage != pages_.end() && nextPage->FirstLine == index) {
            b.MoveStr(0, PageRule(nextPage->Label, width + gutter), color);
            ++nextPage;
        } else {
            if (Lines && index < Lines->Count) {
                std::string text = GetLine(static_cast<std::int32_t>(index), start, getWidth);
                if (gutter > 0) {
                    std::string number = std::to_string(index + 1);
                    b.MoveStr(std::max(gutter - 1 - static_cast<int>(number.size()), 0), number, color);
                }
                b.MoveStr(gutter, text, color);
                const bool styled = Chapter && !Chapter->Styles.Empty();
                const bool linked = Chapter && Chapter->Links;
                const std::string raw =
                    styled || linked || marks.Active() ? RawLine(static_cast<std::int32_t>(index)) : "";
                if (styled)
                    PaintStyles(b, Chapter->Styles.Of(static_cast<std::int32_t>(index)), raw, utf8_, start - 1u, color,
                                width, gutter);
                if (linked) PaintLinks(b, static_cast<std::int32_t>(index), raw, start - 1u, width, gutter);
                if (marks.Active()) {
                    bool hitLine = Chapter && Chapter == marks.HitChapter && index == marks.HitLine;
                    PaintMarks(b, raw, utf8_, marks, static_cast<std::size_t>(start - 1), hitLine ? hitColor : 0,
                               markColor, width, gutter);
                }
            }
            ++index;
        }
        WriteLine(0, row, width + gutter, 1, b);
    }
}

TPalette TChapterViewer::GetPalette() const {
    static constexpr char kPalette[] = {wcScrollerNormal, wcScrollerSelected, wcSearchHit, wcSearchMark,
                                        wcLink,           wcLinkSelected};
    return TPalette(kPalette, sizeof kPalette);
}

bool TChapterViewer::HandleReadingKey(const TEvent& event) {
    if (event.CharCode == ' ' && !(event.ShiftState & (kbCtrlShift | kbAltShift))) {
        const bool up = (event.ShiftState & kbShift) != 0;
        const int page = VScrollBar ? VScrollBar->PgStep : std::max(Size.Y - 1, 1);
        const std::int64_t top = std::int64_t{Delta.Y} + (up ? -page : page);
        ScrollTo(Delta.X, static_cast<int>(std::clamp<std::int64_t>(top, 0, std::max(Limit.Y, 0))));
        return true;
    }
    if (event.CharCode == 'F' && !(event.ShiftState & (kbCtrlShift | kbAltShift)) && Chapter) {
        Follow();
        return true;
    }
    switch (event.KeyCode) {
        case kbHome:
        case kbCtrlHome: ScrollTo(Delta.X, 0); return true;
        case kbEnd:
        case kbCtrlEnd:
            // While the text is still read, the view stays at its end as it grows.
            FollowsEnd = Chapter && Chapter->Growing();
            ScrollTo(Delta.X, Limit.Y);
            return true;
        case kbEsc:
            if (!SearchMarks().Active()) return false;
            ClearSearchMarks();
            if (Desktop)
                Desktop->DrawView();
            else
                DrawView();
            return true;
        default: return false;
    }
}

void TChapterViewer::Follow() {
    if (!Chapter) return;
    FollowsEnd = FollowsFile = true;
    ScrollTo(Delta.X, Limit.Y);
}

void TChapterViewer::HandleEvent(TEvent& event) {
    SyncLimit();
    if (event.What == evKeyDown) FollowsEnd = FollowsFile = false;  // any key stops following
    if (event.What == evCommand && event.Command == cmFollow) {
        Follow();
        ClearEvent(event);
        return;
    }
    TScroller::HandleEvent(event);
    if (HandleLinkEvent(event)) {
        ClearEvent(event);
        return;
    }
    if (event.What == evKeyDown && (HandlePagerKey(event) || HandleReadingKey(event))) {
        // G and > go to the end as End does: following it while the text is still read.
        if ((event.CharCode == 'G' || event.CharCode == '>') && !(event.ShiftState & (kbCtrlShift | kbAltShift)))
            FollowsEnd = Chapter && Chapter->Growing();
        ClearEvent(event);
    }
}

void TChapterViewer::SetState(std::uint16_t state, bool enable) {
    TScroller::SetState(state, enable);
    if (enable && (state & sfExposed)) {
        if (Lines) Limit.Y = WantedLimit();
        // SetLimit is called even when the numbers are unchanged, because SetChapter and SetLines
        // store Limit.Y without telling the bars, and SyncLimit could then see no difference.
        SetLimit(LineWidth(), Limit.Y);
    }
}

void TChapterViewer::Store(TStream& s) {
    WriteViewRecord(s, *this);
    WriteInt32(s, Delta.X);
    WriteInt32(s, Delta.Y);
    WriteInt32(s, Limit.X);
    WriteInt32(s, Limit.Y);
    // All four bits have to be set; with only some of them the output ends here, without even a
    // count.
    if ((Options & kStoreLinesOptions) != kStoreLinesOptions) return;
    std::int32_t count = Lines ? Lines->Count : 0;
    WriteInt32(s, count);
    for (std::int32_t i = 0; i < count; ++i) {
        void* item = Lines->At(i);
        Lines->PutItem(s, item);
        Lines->ReleaseItem(item);
    }
}

}  // namespace lecterna
