// TBookViewerApp: what is remembered between runs, the search texts and each book's chapter windows.
#include <algorithm>

#include "app/finding/search_dialog.h"
#include "app/memory/reader_state.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "book/book.h"
#include "system/files.h"
#include "system/path.h"
#include "tui/desktop.h"
#include "tui/history_list.h"
#include "tui/message_box.h"
#include "viewer/chapter_window.h"

namespace lecterna {

namespace {

// The name a book's place is remembered by: a book file's full path, or where loose texts came from.
std::string RememberedName(const TBook& book) {
    return book.Loose && !book.Origin.empty() ? book.Origin : FExpand(book.FileName);
}

// A text read from a pipe is another text every time: its place is not kept.
bool FromPipe(const TBook& book) {
    for (int i = 1; i < book.Count(); ++i)
        if (book.Chapter(i)->Feed) return true;
    return false;
}

}  // namespace

void TBookViewerApp::LoadRemembered() {
    std::string told;
    Remembered = LoadReaderState(&told);
    if (!told.empty()) MessageBox(told, mfWarning | mfOKButton);
    // Added oldest first, so the newest ends at the top of the list.
    for (std::size_t i = Remembered.SearchTexts.size(); i-- > 0;)
        HistoryAdd(kSearchHistoryId, Remembered.SearchTexts[i], Remembered.SearchTag(i));
}

void TBookViewerApp::SaveRemembered() {
    if (!ReaderStateEnabled()) return;
    RememberBook();
    // A book or text that is gone has no place to come back to.
    std::erase_if(Remembered.Books, [](const TReaderState::TBookState& b) { return !PathExists(b.Path); });
    Remembered.SearchTexts.clear();
    Remembered.SearchTags.clear();
    for (int i = 0; i < HistoryCount(kSearchHistoryId); ++i) {
        Remembered.SearchTexts.push_back(HistoryStr(kSearchHistoryId, i));
        Remembered.SearchTags.push_back(HistoryTag(kSearchHistoryId, i));
    }
    SaveReaderState(Remembered);
}

void TBookViewerApp::RememberBook() {
    if (!CurrentBook || !Desktop || !ReaderStateEnabled() || FromPipe(*CurrentBook)) return;
    std::vector<TWindowState> windows;
    Desktop->ForEach([&](TView* v) {
        auto* w = dynamic_cast<TChapterWindow*>(v);
        if (!w || !w->Viewer || !w->Viewer->Chapter) return;
        int index = CurrentBook->IndexOf(static_cast<PProfileSection>(w->Viewer->Chapter));
        if (index < 1) return;
        TRect r = w->GetBounds();
        windows.push_back({index, w->Viewer->Delta.Y, r.A.X, r.A.Y, r.B.X, r.B.Y});
    });
    Remembered.SetBook(RememberedName(*CurrentBook), std::move(windows));
}

bool TBookViewerApp::RestoreBook() {
    if (!CurrentBook || !Desktop || !ReaderStateEnabled() || FromPipe(*CurrentBook)) return false;
    const std::vector<TWindowState>* windows = Remembered.FindBook(RememberedName(*CurrentBook));
    if (!windows || windows->empty()) return false;
    const TRect desk = Desktop->GetExtent();
    Desktop->Lock();
    // Back to front, so the window that was in front is in front again.
    for (auto it = windows->rbegin(); it != windows->rend(); ++it) {
        const TWindowState& s = *it;
        if (s.Chapter < 1 || s.Chapter >= CurrentBook->Count() || s.Chapter > cmChapterMax - cmChapterBase) continue;
        ShowChapter(static_cast<std::uint16_t>(cmChapterBase + s.Chapter));
        auto* w = dynamic_cast<TChapterWindow*>(Desktop->First());
        if (!w || !w->Viewer || w->Viewer->Chapter != CurrentBook->Chapter(s.Chapter)) continue;
        // Bounds from another screen size are kept on this desktop and at least the smallest window size.
        int width = std::clamp(s.BX - s.AX, minWinSize.X, std::max(minWinSize.X, desk.B.X));
        int height = std::clamp(s.BY - s.AY, minWinSize.Y, std::max(minWinSize.Y, desk.B.Y));
        int x = std::clamp(s.AX, 0, std::max(0, desk.B.X - width));
        int y = std::clamp(s.AY, 0, std::max(0, desk.B.Y - height));
        TRect r(x, y, x + width, y + height);
        w->Locate(r);
        w->Viewer->SyncLimit();
        w->Viewer->ScrollTo(0, s.TopLine);
    }
    Desktop->Unlock();
    // Told only now: a box run under the desktop's lock would not be drawn.
    for (const TWindowState& s : *windows)
        if (s.Chapter >= 1 && s.Chapter < CurrentBook->Count()) TellUnshown(*CurrentBook->Chapter(s.Chapter));
    return true;
}

}  // namespace lecterna
