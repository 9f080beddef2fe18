#include "viewer/chapter_window.h"

#include <vector>

#include "book/text_utils.h"
#include "objects/stream.h"
#include "objects/utf8_text.h"
#include "tui/group.h"
#include "tui/scroll_bar.h"
#include "viewer/view_record.h"

namespace lecterna {

TChapterWindow::TChapterWindow(const TRect& bounds, std::string_view title)
    : TWindow(bounds, title.substr(0, kMaxChapterTitle), wnNoNumber) {
    Options |= ofTileable;
}

bool TChapterWindow::InitInterior() {
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    // NewViewer is virtual: called from TChapterWindow's own constructor it would never reach a
    // descendant's override.
    std::unique_ptr<TChapterViewer> viewer = NewViewer(r, h, v);
    if (!viewer) return false;
    Viewer = viewer.release();
    Insert(Viewer);
    return true;
}

std::unique_ptr<TChapterWindow> TChapterWindow::InitTitle(const TRect& bounds, std::string_view title) {
    std::unique_ptr<TChapterWindow> w(new TChapterWindow(bounds, title));
    if (!w->InitInterior()) return nullptr;
    return w;
}

std::unique_ptr<TChapterWindow> TChapterWindow::Init(const TRect& bounds, PChapter chapter) {
    if (!chapter || chapter->Name.empty()) return nullptr;
    auto w = InitTitle(bounds, ShownName(StripTildes(chapter->Name)));
    if (!w) return nullptr;
    w->Viewer->SetChapter(chapter);
    return w;
}

std::unique_ptr<TChapterViewer> TChapterWindow::NewViewer(const TRect& bounds, TScrollBar* hScrollBar,
                                                          TScrollBar* vScrollBar) {
    return TChapterViewer::Init(bounds, nullptr, hScrollBar, vScrollBar);
}

bool TChapterWindow::SwitchChapter(PChapter chapter) {
    if (!chapter || chapter->Name.empty() || !Viewer) return false;
    const std::string title = ShownName(StripTildes(chapter->Name));
    Title = title.substr(0, FitBytes(title, kMaxChapterTitle));
    Viewer->SetChapter(chapter);
    Viewer->SetLimit(Viewer->Limit.X, Viewer->Limit.Y);
    Viewer->ScrollTo(0, 0);
    DrawView();
    return true;
}

void TChapterWindow::SetLines(std::unique_ptr<THugeCollection> lines) {
    if (Viewer) Viewer->SetLines(std::move(lines));
}

std::string TChapterWindow::GetFrameInfo(int maxSize) {
    if (!Viewer || maxSize <= 0) return {};
    std::string text = Viewer->PositionText();
    if (static_cast<int>(text.size()) > maxSize) text = text.substr(0, text.find("  p. "));
    if (static_cast<int>(text.size()) > maxSize) text.clear();
    return text;
}

void TChapterWindow::ShowLine(std::int32_t line) {
    if (!Viewer) return;
    Viewer->SyncLimit();
    Viewer->ScrollTo(0, line);
}

void TChapterWindow::Store(TStream& s) {
    WriteViewRecord(s, *this);
    WriteInt32(s, Flags);
    WriteInt32(s, Number);
    s.WriteStr(Title);
    if (Viewer) Viewer->Store(s);
}

TChapterWindow* ChapterWindowOf(TGroup* group, const TChapter* chapter) {
    if (!group || !chapter) return nullptr;
    TView* found = group->FirstThat([&](TView* v) {
        auto* w = dynamic_cast<TChapterWindow*>(v);
        return w && w->Viewer && w->Viewer->Chapter == chapter;
    });
    return static_cast<TChapterWindow*>(found);
}

bool ReadFollowedFiles(TGroup* group) {
    if (!group) return false;
    bool read = false;
    // Found first, then read: reading changes no window, but a window may show a chapter another follows.
    std::vector<PChapter> changed;
    group->ForEach([&](TView* v) {
        auto* w = dynamic_cast<TChapterWindow*>(v);
        if (w && w->Viewer && w->Viewer->FollowsFile && w->Viewer->Chapter && w->Viewer->Chapter->FileChanged())
            changed.push_back(w->Viewer->Chapter);
    });
    for (PChapter chapter : changed) {
        if (!chapter->FileChanged()) continue;  // a second window on the same chapter
        chapter->Reload();
        read = true;
        group->ForEach([&](TView* v) {
            if (auto* w = dynamic_cast<TChapterWindow*>(v); w && w->Viewer && w->Viewer->Chapter == chapter)
                w->Viewer->TextChanged();
        });
    }
    return read;
}

TChapterWindow* FrontChapterWindow(TGroup* group) {
    if (!group) return nullptr;
    TView* found = group->FirstThat([](TView* v) {
        auto* w = dynamic_cast<TChapterWindow*>(v);
        return w && w->Viewer && w->Viewer->Chapter;
    });
    return static_cast<TChapterWindow*>(found);
}

PChapter FrontChapter(TGroup* group) {
    TChapterWindow* w = FrontChapterWindow(group);
    return w ? w->Viewer->Chapter : nullptr;
}

TChapterWindow* ChapterWindowInFront(TGroup* group) {
    return group ? dynamic_cast<TChapterWindow*>(group->First()) : nullptr;
}

}  // namespace lecterna
