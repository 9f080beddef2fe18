// TReaderMemory: reading and writing the state file, and a book's windows noted and opened again.
#include "app/memory/reader_memory.h"

#include <algorithm>

#include "app/finding/search_dialog.h"
#include "app/memory/reader_state.h"
#include "app/shell/app_commands.h"
#include "book/book.h"
#include "system/files.h"
#include "system/path.h"
#include "tui/desktop.h"
#include "tui/history_list.h"
#include "tui/message_box.h"
#include "tui/program.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"

namespace lecterna {

namespace {

// Lines beyond the remembered top line that a window may show (more than any screen's rows).
constexpr std::int32_t kNearEnd = 512;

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

void TReaderMemory::Load() {
    std::string told;
    State = LoadReaderState(&told);
    if (!told.empty()) MessageBox(told, mfWarning | mfOKButton);
    // Added oldest first, so the newest ends at the top of the list.
    for (std::size_t i = State.SearchTexts.size(); i-- > 0;)
        HistoryAdd(kSearchHistoryId, State.SearchTexts[i], State.SearchTag(i));
}

void TReaderMemory::Save() {
    if (!ReaderStateEnabled()) return;
    RememberBook();
    // A book or text that is gone has no place to come back to.
    std::erase_if(State.Books, [](const TReaderState::TBookState& b) { return !PathExists(b.Path); });
    State.SearchTexts.clear();
    State.SearchTags.clear();
    for (int i = 0; i < HistoryCount(kSearchHistoryId); ++i) {
        State.SearchTexts.push_back(HistoryStr(kSearchHistoryId, i));
        State.SearchTags.push_back(HistoryTag(kSearchHistoryId, i));
    }
    SaveReaderState(State);
}

void TReaderMemory::RememberBook() {
    PBook book = desk_.Book();
    if (!book || !ReaderStateEnabled() || FromPipe(*book)) return;
    std::vector<TWindowState> windows;
    for (TChapterWindow* w : desk_.ChapterWindows()) {
        if (!w->Chapter()) continue;
        int index = book->IndexOf(static_cast<PProfileSection>(w->Chapter()));
        if (index < 1) continue;
        // Not the bounds a screen made small for a while cut it to.
        TRect r = Desktop ? Desktop->HomeBounds(w) : w->GetBounds();
        windows.push_back({index, w->TopLine(), r.A.X, r.A.Y, r.B.X, r.B.Y});
    }
    State.SetBook(RememberedName(*book), std::move(windows));
}

bool TReaderMemory::RestoreBook() {
    PBook book = desk_.Book();
    if (!book || !ReaderStateEnabled() || FromPipe(*book)) return false;
    const std::vector<TWindowState>* windows = State.FindBook(RememberedName(*book));
    if (!windows || windows->empty()) return false;
    const TRect desk = desk_.Extent();
    desk_.Hold();
    // Back to front, so the window that was in front is in front again.
    for (auto it = windows->rbegin(); it != windows->rend(); ++it) {
        const TWindowState& s = *it;
        if (s.Chapter < 1 || s.Chapter >= book->Count() || s.Chapter > kNearChapters) continue;
        // A remembered line past what has been read of a text being read on: read on to it first.
        if (PChapter c = book->Chapter(s.Chapter); c->ReadingOn() && s.TopLine + kNearEnd >= c->Lines->Count)
            c->FinishReading();
        desk_.OpenChapter(s.Chapter);
        TChapterWindow* w = desk_.ChapterWindowInFront();
        if (!w || w->Chapter() != book->Chapter(s.Chapter)) continue;
        // Bounds from another screen size are kept on this desktop and at least the smallest window size.
        int width = std::clamp(s.BX - s.AX, minWinSize.X, std::max(minWinSize.X, desk.B.X));
        int height = std::clamp(s.BY - s.AY, minWinSize.Y, std::max(minWinSize.Y, desk.B.Y));
        int x = std::clamp(s.AX, 0, std::max(0, desk.B.X - width));
        int y = std::clamp(s.AY, 0, std::max(0, desk.B.Y - height));
        TRect r(x, y, x + width, y + height);
        w->Locate(r);
        w->ShowLine(s.TopLine);
    }
    desk_.Release();
    // Told only now: a box run under the desktop's lock would not be drawn.
    for (const TWindowState& s : *windows)
        if (s.Chapter >= 1 && s.Chapter < book->Count()) desk_.TellUnshown(*book->Chapter(s.Chapter));
    return true;
}

}  // namespace lecterna
