// TBookNavigation: Go to, the next and previous chapter, and Back and Forward.
#include "app/reading/book_navigation.h"
#include "app/reading/go_to_dialog.h"
#include "app/shell/app_commands.h"
#include "book/book.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"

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

bool TBookNavigation::CurrentPlace(TPlace& place) const {
    TChapterWindow* front = desk_.FrontChapterWindow();
    PBook book = desk_.Book();
    if (!front || !book) return false;
    const int index = book->IndexOf(static_cast<PProfileSection>(front->Chapter()));
    if (index < 1) return false;
    place = {index, front->TopLine()};
    return true;
}

void TBookNavigation::RecordJump() {
    TPlace here;
    if (CurrentPlace(here)) Jumps.Record(here);
}

void TBookNavigation::ShowPlace(const TPlace& place) {
    PBook book = desk_.Book();
    if (!book || place.Chapter < 1 || place.Chapter >= book->Count()) return;
    PChapter chapter = book->Chapter(place.Chapter);
    desk_.Hold();
    if (TChapterWindow* open = desk_.WindowOf(chapter)) {
        open->Select();
    } else if (TChapterWindow* front = desk_.FrontChapterWindow()) {
        desk_.SwitchChapter(*front, chapter);
        front->Select();
    } else {
        desk_.OpenChapter(place.Chapter);
    }
    if (TChapterWindow* w = desk_.WindowOf(chapter)) w->ShowLine(place.TopLine);
    desk_.Release();
    desk_.TellUnshown(*chapter);
}

void TBookNavigation::GoTo() {
    TChapterWindow* front = desk_.FrontChapterWindow();
    PBook book = desk_.Book();
    if (!front || !book) return;
    TGoToTarget target(front->Chapter(), book);
    TGoToData data;
    if (desk_.RunDialog(new TGoToDialog(target), &data) != cmOK) return;
    std::int32_t line = 0;
    if (!target.Resolve(data.Text.Get(), line)) return;
    RecordJump();
    front->Select();
    front->ShowLine(line);
}

void TBookNavigation::NextChapter(int step) {
    PBook book = desk_.Book();
    if (!book) return;
    TPlace here;
    const bool inChapter = CurrentPlace(here);
    // Without a chapter window the first (or last) chapter listed opens.
    const int from = inChapter ? here.Chapter : (step > 0 ? 0 : book->Count());
    const int to = ListedChapter(*book, from, step);
    if (to == 0) return;
    RecordJump();
    ShowPlace({to, 0});
}

void TBookNavigation::UpdateCommands() const {
    const bool book = desk_.Book() != nullptr;
    const bool chapter = book && desk_.FrontChapterWindow();
    auto set = [](TCommand command, bool on) {
        if (on)
            TView::EnableCommands({command});
        else
            TView::DisableCommands({command});
    };
    set(cmSearchPrevious, book);
    set(cmFindAll, book);
    set(cmNextChapter, book);
    set(cmPrevChapter, book);
    set(cmGoTo, chapter);
    set(cmBack, book && Jumps.CanGoBack());
    set(cmForward, book && Jumps.CanGoForward());
}

void TBookNavigation::Back() {
    TPlace here, to;
    if (!CurrentPlace(here)) here = {};
    if (Jumps.Back(here, to)) ShowPlace(to);
}

void TBookNavigation::Forward() {
    TPlace here, to;
    if (!CurrentPlace(here)) here = {};
    if (Jumps.Forward(here, to)) ShowPlace(to);
}

}  // namespace lecterna
