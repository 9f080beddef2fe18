// TBookViewerApp as the desk the parts of the program work on: the open book and its windows.
#include <cerrno>

#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"
#include "viewer/match_list_window.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

PBook TBookViewerApp::Book() const { return CurrentBook; }

TChapterWindow* TBookViewerApp::FrontChapterWindow() const { return lecterna::FrontChapterWindow(Desktop); }

TChapterWindow* TBookViewerApp::ChapterWindowInFront() const { return lecterna::ChapterWindowInFront(Desktop); }

std::vector<TChapterWindow*> TBookViewerApp::ChapterWindows() const {
    std::vector<TChapterWindow*> windows;
    if (Desktop)
        Desktop->ForEach([&](TView* v) {
            auto* w = dynamic_cast<TChapterWindow*>(v);
            if (w && w->Viewer) windows.push_back(w);
        });
    return windows;
}

TChapterWindow* TBookViewerApp::WindowOf(const TChapter* chapter) const { return ChapterWindowOf(Desktop, chapter); }

void TBookViewerApp::OpenChapter(int chapter) { ShowChapter(ChapterCommand(chapter)); }

void TBookViewerApp::SwitchChapter(TChapterWindow& window, PChapter chapter) {
    window.SwitchChapter(chapter);
    PageMarks.Update(window);  // the page rules and the frame's page follow the new chapter
}

TStatus TBookViewerApp::SaveBookFile(std::string* backup) {
    if (!CurrentBook) return TStatus::Failure(ENOENT);
    return CurrentBook->Loose ? SaveLooseBook(backup) : CurrentBook->Save(backup);
}

bool TBookViewerApp::SaveBook(std::string* backup) { return SaveBookFile(backup).Ok(); }

void TBookViewerApp::PagesChanged() { PageMarks.UpdateAll(); }

void TBookViewerApp::AddWindow(std::unique_ptr<TChapterWindow> window) {
    if (!window || !InsertWindow(window.release())) return;
    ++WindowCount;
    EnableCommands({cmClose, cmCloseAll});
}

void TBookViewerApp::ShowMatchList(std::unique_ptr<TMatchListWindow> window) {
    if (!Desktop) return;
    Desktop->Lock();
    while (TView* old = Desktop->FirstThat([](TView* v) { return dynamic_cast<TMatchListWindow*>(v) != nullptr; })) {
        TView::Destroy(old);
        if (WindowCount > 0) --WindowCount;
    }
    Desktop->DrawView();
    if (window && InsertWindow(window.release())) {
        ++WindowCount;
        EnableCommands({cmClose, cmCloseAll});
    }
    if (WindowCount == 0) DisableCommands({cmClose, cmCloseAll});
    Desktop->Unlock();
}

std::uint16_t TBookViewerApp::RunDialog(TView* dialog, void* data) { return ExecuteDialog(dialog, data); }

TRect TBookViewerApp::Extent() const { return Desktop ? Desktop->GetExtent() : TRect(); }

TPoint TBookViewerApp::DeskOrigin() const { return Desktop ? Desktop->Origin : TPoint(); }

void TBookViewerApp::OpenBookFile(const std::string& path) { LoadBook(path); }

void TBookViewerApp::Hold() {
    if (Desktop) Desktop->Lock();
}

void TBookViewerApp::Release() {
    if (Desktop) Desktop->Unlock();
}

void TBookViewerApp::RedrawDesk() {
    if (Desktop) Desktop->DrawView();
}

}  // namespace lecterna
