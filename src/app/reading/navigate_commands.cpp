// TBookViewerApp: moving about in the book. Go to a line, page or percentage of the front chapter, the
// next and previous chapter the Index lists (shown in the front chapter window), and Back and Forward
// through the places the front window was before each jump.
#include "app/reading/go_to_dialog.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

namespace lecterna {

namespace {

// The book item index of the next (step 1) or previous (step -1) chapter the Index lists from index on;
// 0 when there is none.
int ListedChapter(const TBook& book, int index, int step) {
    for (int i = index + step; i >= 1 && i < book.Count(); i += step)
        if (book.Chapter(i)->GetBoolean("Show")) return i;
    return 0;
}

}  // namespace

bool TBookViewerApp::CurrentPlace(TPlace& place) const {
    TChapterWindow* front = FrontChapterWindow();
    if (!front || !CurrentBook) return false;
    const int index = CurrentBook->IndexOf(static_cast<PProfileSection>(front->Viewer->Chapter));
    if (index < 1) return false;
    place = {index, front->Viewer->Delta.Y};
    return true;
}

void TBookViewerApp::RecordJump() {
    TPlace here;
    if (CurrentPlace(here)) Jumps.Record(here);
}

void TBookViewerApp::ShowPlace(const TPlace& place) {
    if (!CurrentBook || !Desktop || place.Chapter < 1 || place.Chapter >= CurrentBook->Count()) return;
    PChapter chapter = CurrentBook->Chapter(place.Chapter);
    Desktop->Lock();
    if (TChapterWindow* open = WindowOf(chapter)) {
        open->Select();
    } else if (TChapterWindow* front = FrontChapterWindow()) {
        front->SwitchChapter(chapter);
        UpdatePageMarks(*front);  // the page rules and the frame's page follow the new chapter
        front->Select();
    } else {
        ShowChapter(ChapterCommand(place.Chapter));
    }
    if (TChapterWindow* w = WindowOf(chapter)) {
        w->Viewer->SyncLimit();
        w->Viewer->ScrollTo(0, place.TopLine);
    }
    Desktop->Unlock();
    TellUnshown(*chapter);
}

void TBookViewerApp::GoToLine() {
    TChapterWindow* front = FrontChapterWindow();
    if (!front || !CurrentBook) return;
    TGoToTarget target(front->Viewer->Chapter, CurrentBook);
    TGoToData data;
    if (ExecuteDialog(new TGoToDialog(target), &data) != cmOK) return;
    std::int32_t line = 0;
    if (!target.Resolve(data.Text.Get(), line)) return;
    RecordJump();
    front->Select();
    front->Viewer->SyncLimit();
    front->Viewer->ScrollTo(0, line);
}

void TBookViewerApp::ShowNextChapter(int step) {
    if (!CurrentBook) return;
    TPlace here;
    const bool inChapter = CurrentPlace(here);
    // Without a chapter window the first (or last) chapter listed opens.
    const int from = inChapter ? here.Chapter : (step > 0 ? 0 : CurrentBook->Count());
    const int to = ListedChapter(*CurrentBook, from, step);
    if (to == 0) return;
    RecordJump();
    ShowPlace({to, 0});
}

void TBookViewerApp::UpdateNavigateCommands() {
    const bool book = CurrentBook != nullptr;
    const bool chapter = book && FrontChapterWindow();
    auto set = [this](TCommand command, bool on) {
        if (on)
            EnableCommands({command});
        else
            DisableCommands({command});
    };
    set(cmSearchPrevious, book);
    set(cmFindAll, book);
    set(cmNextChapter, book);
    set(cmPrevChapter, book);
    set(cmGoTo, chapter);
    set(cmBack, book && Jumps.CanGoBack());
    set(cmForward, book && Jumps.CanGoForward());
}

void TBookViewerApp::GoBack() {
    TPlace here, to;
    if (!CurrentPlace(here)) here = {};
    if (Jumps.Back(here, to)) ShowPlace(to);
}

void TBookViewerApp::GoForward() {
    TPlace here, to;
    if (!CurrentPlace(here)) here = {};
    if (Jumps.Forward(here, to)) ShowPlace(to);
}

}  // namespace lecterna
