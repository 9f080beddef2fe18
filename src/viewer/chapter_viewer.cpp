#include "viewer/chapter_viewer.h"

#include <algorithm>

#include "objects/pstring.h"
#include "objects/stream.h"
#include "tui/draw_buffer.h"
#include "viewer/view_record.h"

namespace lecterna {

namespace {

// Options bits that ask Store to write the lines with the viewer.
constexpr std::uint16_t kStoreLinesOptions = 0xF000;

}  // namespace

TChapterViewer::TChapterViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TScroller(bounds, hScrollBar, vScrollBar) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

std::unique_ptr<TChapterViewer> TChapterViewer::InitLines(const TRect& bounds, TScrollBar* hScrollBar,
                                                          TScrollBar* vScrollBar,
                                                          std::unique_ptr<THugeCollection> lines) {
    std::unique_ptr<TChapterViewer> v(new TChapterViewer(bounds, hScrollBar, vScrollBar));
    v->SetLines(std::move(lines));
    return v;
}

std::unique_ptr<TChapterViewer> TChapterViewer::Init(const TRect& bounds, PChapter chapter,
                                                     TScrollBar* hScrollBar, TScrollBar* vScrollBar) {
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
}

void TChapterViewer::SetLines(std::unique_ptr<THugeCollection> lines) {
    // Only a collection the viewer owns is freed: a chapter's lines stay with the chapter.
    ownedLines_ = std::move(lines);
    Lines = ownedLines_.get();
    Limit.Y = Lines ? Lines->Count : 0;
    DrawView();
}

std::string TChapterViewer::GetLine(std::int32_t index, std::uint8_t start, std::uint16_t width) {
    // An index outside the collection would set its sticky error Status, so it is never asked.
    if (!Lines || index < 0 || index >= Lines->Count) return {};
    void* item = Lines->At(index);
    if (!item) return {};
    std::string_view text = StrView(static_cast<const char*>(item));
    std::size_t from = start == 0 ? 0 : start - 1u;
    std::string line = from < text.size() ? std::string(text.substr(from, width)) : std::string();
    Lines->ReleaseItem(item);
    return line;
}

void TChapterViewer::SyncLimit() {
    if (Lines && Lines->Count != Limit.Y) SetLimit(Limit.X, Lines->Count);
}

void TChapterViewer::Draw() {
    // A count changed since the last look moves the bars (and maybe Delta) before the rows are drawn.
    ++DrawLock;
    SyncLimit();
    --DrawLock;
    DrawFlag = false;

    std::uint8_t color = LowAttr(GetColor(1));
    int width = std::min(Size.X, TDrawBuffer::kMaxWidth);
    std::uint16_t getWidth = static_cast<std::uint16_t>(std::min(width, 0xFFFF));
    std::uint8_t start = static_cast<std::uint8_t>(std::clamp(Delta.X, 0, 255));
    for (int row = 0; row < Size.Y; ++row) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', color, width);
        std::int64_t index = static_cast<std::int64_t>(Delta.Y) + row;
        if (Lines && index < Lines->Count)
            b.MoveStr(0, GetLine(static_cast<std::int32_t>(index), start, getWidth), color);
        WriteLine(0, row, width, 1, b);
    }
}

void TChapterViewer::HandleEvent(TEvent& event) {
    SyncLimit();
    TScroller::HandleEvent(event);
}

void TChapterViewer::SetState(std::uint16_t state, bool enable) {
    TScroller::SetState(state, enable);
    if (enable && (state & sfExposed)) {
        if (Lines) Limit.Y = Lines->Count;
        SetLimit(Limit.X, Limit.Y);
    }
}

void TChapterViewer::Store(TStream& s) {
    WriteViewRecord(s, *this);
    WriteInt32(s, Delta.X);
    WriteInt32(s, Delta.Y);
    WriteInt32(s, Limit.X);
    WriteInt32(s, Limit.Y);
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
