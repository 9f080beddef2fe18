// TChapterViewer: the links of the chapter shown. They are asked of the chapter's finder for the lines in
// view only, so a chapter without links costs nothing and a long one nothing more.
#include <algorithm>

#include "tui/draw_buffer.h"
#include "tui/program.h"
#include "viewer/chapter_viewer.h"
#include "viewer/screen_text.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

constexpr int kLinkColor = 5;
constexpr int kSelectedLinkColor = 6;

bool SameLink(const TTextLink& a, const TTextLink& b) { return a.Line == b.Line && a.Start == b.Start; }

// Whether a lies before b in the text.
bool Before(const TTextLink& a, std::int32_t line, std::int32_t start) {
    return a.Line < line || (a.Line == line && a.Start < start);
}

}  // namespace

std::vector<TTextLink> TChapterViewer::LinksOf(std::int32_t line) const {
    std::vector<TTextLink> links;
    if (Chapter && Chapter->Links && Lines == Chapter->Lines.get() && line >= 0 && line < Lines->Count)
        Chapter->Links->LinksOf(*Chapter, line, links);
    return links;
}

std::int64_t TChapterViewer::LineAtRow(int row) const {
    auto nextPage = std::upper_bound(pages_.begin(), pages_.end(), Delta.Y,
                                     [](std::int32_t l, const TPageMark& p) { return l < p.FirstLine; });
    std::int64_t index = Delta.Y;
    for (int r = 0; r < row; ++r) {
        if (pageBreaks_ && nextPage != pages_.end() && nextPage->FirstLine == index)
            ++nextPage;
        else
            ++index;
    }
    if (pageBreaks_ && nextPage != pages_.end() && nextPage->FirstLine == index) return -1;
    return Lines && index < Lines->Count ? index : -1;
}

void TChapterViewer::PaintLinks(TDrawBuffer& b, std::int32_t index, std::string_view raw, std::size_t from, int width,
                                int indent) {
    const std::uint8_t normal = LowAttr(GetColor(kLinkColor));
    const std::uint8_t selected = LowAttr(GetColor(kSelectedLinkColor));
    for (const TTextLink& link : LinksOf(index)) {
        const std::size_t start = std::max<std::size_t>(ScreenColumn(raw, utf8_, link.Start), from);
        const std::size_t end = ScreenColumn(raw, utf8_, static_cast<std::size_t>(link.Start) + link.Length);
        if (end <= start || start - from >= static_cast<std::size_t>(width)) continue;
        const int count = static_cast<int>(std::min(end - start, static_cast<std::size_t>(width) - (start - from)));
        const bool on = hasSelectedLink_ && SameLink(link, selectedLink_);
        b.MoveChar(indent + static_cast<int>(start - from), 0, on ? selected : normal, count);
    }
}

bool TChapterViewer::SelectLink(int step) {
    if (!Chapter || !Chapter->Links || !Lines || Lines->Count <= 0 || step == 0) return false;
    const std::int32_t count = Lines->Count;
    const std::int32_t bottom = std::min<std::int32_t>(Delta.Y + std::max(Size.Y, 1), count) - 1;
    // From the selected link while it is in view, else from just before (or after) the rows in view.
    std::int32_t line = step > 0 ? Delta.Y : bottom;
    std::int32_t start = step > 0 ? -1 : 0x10000;
    if (hasSelectedLink_ && selectedLink_.Line >= Delta.Y && selectedLink_.Line <= bottom) {
        line = selectedLink_.Line;
        start = selectedLink_.Start;
    }
    line = std::clamp(line, 0, count - 1);
    // Once round the chapter, the line it began in looked at again on the far side of the starting link.
    for (std::int32_t n = 0; n <= count; ++n) {
        const std::int32_t at = ((line + (step > 0 ? n : -n)) % count + count) % count;
        std::vector<TTextLink> links = LinksOf(at);
        const TTextLink* found = nullptr;
        if (step > 0) {
            for (const TTextLink& l : links)
                if (n > 0 || !Before(l, line, start + 1)) {
                    found = &l;
                    break;
                }
        } else {
            for (auto l = links.rbegin(); l != links.rend(); ++l)
                if (n > 0 || Before(*l, line, start)) {
                    found = &*l;
                    break;
                }
        }
        if (!found) continue;
        selectedLink_ = *found;
        hasSelectedLink_ = true;
        if (found->Line < Delta.Y)
            ScrollTo(Delta.X, found->Line);
        else if (found->Line > bottom)
            ScrollTo(Delta.X, std::max(found->Line - Size.Y + 1, 0));
        DrawView();
        return true;
    }
    return false;
}

void TChapterViewer::FollowLink(const TTextLink& link) {
    selectedLink_ = link;
    hasSelectedLink_ = true;
    FollowedLink = link;
    DrawView();
    TEvent event;
    event.SetCommand(evCommand, cmFollowLink, this);
    PutEvent(event);
}

bool TChapterViewer::HandleLinkEvent(const TEvent& event) {
    if (!Chapter || !Chapter->Links) return false;
    if (event.What == evKeyDown) {
        const char c = static_cast<char>(event.CharCode);
        if (c > ' ' && c < 0x7F && !(event.ShiftState & (kbCtrlShift | kbAltShift)) && Chapter->Links->TakesKey(c)) {
            TEvent command;
            command.SetCommand(evCommand, cmLinkKey, this);
            command.InfoInt = c;
            PutEvent(command);
            return true;
        }
        if (event.KeyCode == kbTab || event.KeyCode == kbShiftTab) return SelectLink(event.KeyCode == kbTab ? 1 : -1);
        if (event.KeyCode != kbEnter || !hasSelectedLink_) return false;
        if (selectedLink_.Line < Delta.Y || selectedLink_.Line >= Delta.Y + Size.Y) return false;
        FollowLink(selectedLink_);
        return true;
    }
    if (event.What != evMouseDown || !(event.Buttons & mbLeftButton) || !MouseInView(event.Where)) return false;
    const TPoint at = MakeLocal(event.Where);
    const std::int64_t line = LineAtRow(at.Y);
    const int column = at.X - NumberWidth() + Delta.X;
    if (line < 0 || column < 0) return false;
    const std::string raw = RawLine(static_cast<std::int32_t>(line));
    for (const TTextLink& link : LinksOf(static_cast<std::int32_t>(line))) {
        const auto from = static_cast<int>(ScreenColumn(raw, utf8_, link.Start));
        const auto to = static_cast<int>(ScreenColumn(raw, utf8_, static_cast<std::size_t>(link.Start) + link.Length));
        if (column >= from && column < to) {
            FollowLink(link);
            return true;
        }
    }
    return false;
}

}  // namespace lecterna
