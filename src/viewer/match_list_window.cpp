#include "viewer/match_list_window.h"

#include <algorithm>

#include "book/text_utils.h"
#include "objects/cp437_text.h"
#include "objects/utf8_text.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "viewer/screen_text.h"

namespace lecterna {

namespace {

constexpr int kMaxTitleWidth = 24;
// Entry n is what GetColor(n) looks up, counted from 1; Draw uses 1, 3 and 6.
constexpr char kPalette[] = {wcScrollerNormal, wcScrollerNormal, wcScrollerSelected,
                             wcScrollerNormal, wcFramePassive,   wcSearchHit};

std::string Title(const TBook& book, int chapter) {
    PChapter c = book.Chapter(chapter);
    return c ? ShownName(StripTildes(c->Name)) : std::string();
}

}  // namespace

TMatchListViewer::TMatchListViewer(const TRect& bounds, TScrollBar* vScrollBar, const TBook& book, TMatchList list,
                                   TCommand openCommand)
    : TListViewer(bounds, 1, nullptr, vScrollBar), book_(book), list_(std::move(list)), openCommand_(openCommand) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    marks_.Text = list_.Text;
    if (!(list_.Options == TSearchOptions{}))
        if (auto pattern = std::make_shared<const TSearchPattern>(list_.Text, list_.Options); pattern->Ok())
            marks_.Pattern = std::move(pattern);
    int lastChapter = 0;
    std::int32_t maxLine = 0;
    for (const TMatchHit& hit : list_.Hits) {
        if (hit.Chapter != lastChapter) {
            titleWidth_ = std::max(titleWidth_, static_cast<int>(TextColumns(Title(book_, hit.Chapter))));
            lastChapter = hit.Chapter;
        }
        maxLine = std::max(maxLine, hit.Line);
    }
    titleWidth_ = std::min(titleWidth_, kMaxTitleWidth);
    numberWidth_ = static_cast<int>(std::to_string(std::int64_t{maxLine} + 1).size());
    SetRange(static_cast<int>(list_.Hits.size()) + (list_.More > 0 ? 1 : 0));
}

TPalette TMatchListViewer::GetPalette() const { return TPalette(kPalette, sizeof kPalette); }

std::string TMatchListViewer::Prefix(const TMatchHit& hit) const {
    std::string title = Title(book_, hit.Chapter);
    title.resize(FitBytes(title, static_cast<std::size_t>(titleWidth_)));
    title.append(static_cast<std::size_t>(titleWidth_) - TextColumns(title), ' ');
    PChapter chapter = book_.Chapter(hit.Chapter);
    std::string number = std::to_string(std::int64_t{chapter ? chapter->FileLineOf(hit.Line) : hit.Line} + 1);
    return title + "  " + std::string(static_cast<std::size_t>(numberWidth_) - number.size(), ' ') + number + "  ";
}

std::string TMatchListViewer::GetText(int item, int maxLen) {
    std::string text;
    if (item >= 0 && static_cast<std::size_t>(item) < list_.Hits.size()) {
        const TMatchHit& hit = list_.Hits[static_cast<std::size_t>(item)];
        PChapter c = book_.Chapter(hit.Chapter);
        const bool labelled = static_cast<std::size_t>(item) < list_.Labels.size();
        const std::string_view line = labelled ? std::string_view(list_.Labels[static_cast<std::size_t>(item)])
                                      : c      ? c->Line(hit.Line)
                                               : "";
        text = Prefix(hit) + ScreenText(line, labelled || (c && c->ReadAs == TEncoding::Utf8), 0, 255);
    } else if (item == static_cast<int>(list_.Hits.size()) && list_.More > 0) {
        text = "and " + std::to_string(list_.More) + " more";
    }
    if (maxLen >= 0) text.resize(FitBytes(text, static_cast<std::size_t>(maxLen)));
    return text;
}

void TMatchListViewer::Draw() {
    const bool active = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
    const std::uint8_t normal = LowAttr(GetColor(1));
    const std::uint8_t focused = LowAttr(GetColor(3));
    const std::uint8_t hitColor = LowAttr(GetColor(6));
    const int width = std::min(Size.X, TDrawBuffer::kMaxWidth);
    for (int y = 0; y < Size.Y; ++y) {
        const int item = TopItem + y;
        const std::uint8_t color = item < Range && active && item == Focused ? focused : normal;
        TDrawBuffer b;
        b.MoveChar(0, U' ', color, width);
        if (item < Range) {
            b.MoveStr(1, GetText(item, TDrawBuffer::kMaxWidth), color);
            if (static_cast<std::size_t>(item) < list_.Hits.size()) {
                const TMatchHit& hit = list_.Hits[static_cast<std::size_t>(item)];
                PChapter c = book_.Chapter(hit.Chapter);
                const bool labelled = static_cast<std::size_t>(item) < list_.Labels.size();
                const std::string_view line = labelled ? std::string_view(list_.Labels[static_cast<std::size_t>(item)])
                                              : c      ? c->Line(hit.Line)
                                                       : std::string_view();
                const bool inUtf8 = labelled || (c && c->ReadAs == TEncoding::Utf8);
                const TEncoding lines = inUtf8 ? TEncoding::Utf8 : TEncoding::Cp437;
                const std::size_t indent = 1 + TextColumns(Prefix(hit));
                std::size_t at = 0, end = 0;
                for (std::size_t from = 0; FindMark(marks_, line, lines, from, at, end); from = std::max(end, at + 1))
                    b.MoveChar(static_cast<int>(indent + ScreenColumn(line, inUtf8, at)), U'\0', hitColor,
                               static_cast<int>(ScreenColumns(line.substr(at, end - at), inUtf8)));
            }
        }
        WriteLine(0, y, width, 1, b);
    }
}

void TMatchListViewer::SelectItem(int item) {
    // The "and N more" row has no hit behind it, so choosing it does nothing.
    if (item < 0 || static_cast<std::size_t>(item) >= list_.Hits.size()) return;
    // The receiver gets a pointer to this copy, which stays valid through the call even if the
    // list goes away meanwhile.
    TMatchHit hit = list_.Hits[static_cast<std::size_t>(item)];
    Message(Application, evCommand, openCommand_, &hit);
}

TMatchListWindow::TMatchListWindow(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    Options |= ofTileable;
}

std::unique_ptr<TMatchListWindow> TMatchListWindow::Init(const TRect& bounds, const TBook& book, TMatchList list,
                                                         TCommand openCommand) {
    const std::size_t count = list.Hits.size() + static_cast<std::size_t>(list.More);
    std::string title = !list.Title.empty() ? list.Title
                                            : "Find all \"" + list.Text.substr(0, 40) + "\": " + std::to_string(count) +
                                                  (count == 1 ? " line" : " lines");
    std::unique_ptr<TMatchListWindow> w(new TMatchListWindow(bounds, title));
    TRect r = w->GetExtent();
    r.Grow(-1, -1);
    TScrollBar* v = w->StandardScrollBar(sbVertical);
    w->Viewer = new TMatchListViewer(r, v, book, std::move(list), openCommand);
    w->Insert(w->Viewer);
    return w;
}

}  // namespace lecterna
