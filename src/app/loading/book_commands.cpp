// TBookViewerApp: opening and closing books, the chapter index and chapter windows.
#include <algorithm>
#include <vector>

#include "app/loading/book_location.h"
#include "app/loading/load_messages.h"
#include "app/loading/loading_notice.h"
#include "app/reading/index_menu.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/command_line.h"
#include "book/book.h"
#include "objects/cp437_text.h"
#include "objects/pstring.h"
#include "objects/utf8_text.h"
#include "system/directory.h"
#include "system/path.h"
#include "tui/chdir_dialog.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/file_dialog.h"
#include "tui/input_line.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "viewer/chapter_window.h"
#include "viewer/search_marks.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

void MenuBarChanged() {
    if (auto* bar = dynamic_cast<TMenuBar*>(MenuBar)) bar->MenuChanged();
}

}  // namespace

void TBookViewerApp::OpenBook() {
    std::string path = "*.BK";
    if (AskBookFileName(path)) OpenFile(path);
}

bool TBookViewerApp::AskBookFileName(std::string& path) {
    // The dialog's record: a length-counted path, which it fills with the chosen file's full path.
    std::vector<char> record(InputRecordSize(kFileNameMax));
    PutInputRecord(record.data(), kFileNameMax, path);
    auto* dialog = new TFileDialog("", "Open Book", "~B~ooks", fdOpenButton | fdFileKinds, 1);
    if (ExecuteDialog(dialog, record.data()) != cmFileOpen) return false;
    path = GetInputRecord(record.data(), kFileNameMax);
    return !path.empty();
}

bool TBookViewerApp::AdoptBook(std::unique_ptr<TBook> book, const TLoadError& why, const std::string& path,
                               const std::string& before, TChapterFailures& failures) {
    if (!book) {
        if (!before.empty()) ChDir(before);  // the open book's folder stays current
        if (why.Fault == TLoadFault::Cancelled) {
            MessageBox("Loading cancelled.", mfInformation | mfOKButton);
            return false;
        }
        std::string message = BookLoadMessage(why, path);
        if (message.empty())
            OutOfMemory();
        else
            MessageBox(message, mfError | mfOKButton);
        return false;
    }
    CloseBook();
    CurrentBook = book.release();
    BuildIndexMenu();
    EnableCommands({cmCloseBook, cmSearch, cmSearchNext, cmFindForward, cmFindBackward});
    failures.Show();
    return true;
}

void TBookViewerApp::LoadBook(std::string_view path) {
    // The book is read from its full path, so a relative one still names it once its folder is current.
    TBookLocation where = LocateBook(path);
    if (where.Path.size() > kMaxPath) {
        // Never cut: a shorter path names another file, which a later save would overwrite.
        MessageBox(kPathTooLong, mfError | mfOKButton);
        return;
    }
    // The open book stays until the new one has loaded, so a failed open loses nothing.
    const std::string before = GetCurDir();
    TChapterFailures failures;
    TLoadError why;
    std::unique_ptr<TBook> book = ReadBookWithNotice(*this, where, why, [&](TLoadProgress step, TLoadCancel cancel) {
        return TBook::Init(where.Path, &why, step, cancel);
    });
    if (!AdoptBook(std::move(book), why, where.Path, before, failures)) return;
    // Lines refused for lack of memory leave chapters incomplete; the user is told as for any refusal.
    if (CurrentBook->DroppedLines() > 0) OutOfMemory();
    Memory.RestoreBook();
}

void TBookViewerApp::CloseBook() {
    if (!CurrentBook) return;
    Memory.Save();
    Message(this, evCommand, cmCloseAll, nullptr);
    // A chapter window that Close all did not reach (behind a view of another kind) must not outlive
    // the chapter it borrows.
    while (TView* w = Desktop ? Desktop->FirstThat([&](TView* v) { return IsChapterWindow(v); }) : nullptr)
        TView::Destroy(w);
    RemoveIndexMenu();
    ShowManualMenu(false);
    DisableCommands({cmClose, cmCloseAll, cmCloseBook, cmSearch, cmSearchNext, cmFindForward, cmFindBackward});
    WindowCount = 0;
    Navigation.ForgetBook();
    ClearSearchMarks();  // they name chapters of this book
    Search.ForgetBook();
    delete CurrentBook;
    CurrentBook = nullptr;
}

void TBookViewerApp::BuildIndexMenu() {
    if (!CurrentBook || !FileMenuItem) return;
    IndexMenuItem = NewSubMenu("~I~ndex", hcNoContext, NewMenu(NewIndexItems(*CurrentBook)), FileMenuItem->Next);
    FileMenuItem->Next = IndexMenuItem;
    MenuBarChanged();
}

void TBookViewerApp::RemoveIndexMenu() {
    if (!IndexMenuItem) return;
    FileMenuItem->Next = IndexMenuItem->Next;
    IndexMenuItem->Next = nullptr;
    DisposeMenuItem(IndexMenuItem);
    IndexMenuItem = nullptr;
    MenuBarChanged();
}

void TBookViewerApp::ShowChapter(std::uint16_t command) {
    // Item 0 is the book section, not a chapter; an index past the last chapter names nothing.
    int index = ChapterOfCommand(command);
    if (!CurrentBook || !Desktop || index < 1 || index >= CurrentBook->Count()) return;
    PChapter chapter = CurrentBook->Chapter(index);
    if (TChapterWindow* open = WindowOf(chapter)) {
        open->Select();
        return;
    }
    // Each new window starts one column and row further in, but keeps at least the smallest window size.
    TRect r = Desktop->GetExtent();
    r.A.X = std::min(r.A.X + WindowCount, std::max(r.A.X, r.B.X - minWinSize.X));
    r.A.Y = std::min(r.A.Y + WindowCount, std::max(r.A.Y, r.B.Y - minWinSize.Y));
    std::unique_ptr<TChapterWindow> window = TChapterWindow::Init(r, chapter);
    if (!window) {
        OutOfMemory();
        return;
    }
    TChapterWindow* shown = window.get();
    if (LineNumbers) shown->Viewer->SetLineNumbers(true);
    if (!InsertWindow(window.release())) return;
    PageMarks.Update(*shown);
    ++WindowCount;
    EnableCommands({cmClose, cmCloseAll});
    TellUnshown(*chapter);
}

namespace {

// The characters of a chapter's lines that the terminal shows only as a look-alike: each byte of a code
// page 437 chapter, each character of a UTF-8 one.
std::int64_t CharsNotShown(TChapter& chapter, const TScreenDriver& driver) {
    THugeCollection* lines = chapter.Lines.get();
    if (!lines) return 0;
    const bool utf8 = chapter.ReadAs == TEncoding::Utf8;
    std::int64_t n = 0;
    for (std::int32_t i = 0; i < lines->Count; ++i) {
        void* item = lines->At(i);
        if (!item) break;
        const std::string_view line = StrView(static_cast<const char*>(item));
        if (utf8) {
            for (std::size_t at = 0; at < line.size();)
                if (const char32_t cp = NextChar(line, at); cp >= 0x80 && !driver.CanShow(cp)) ++n;
        } else {
            for (unsigned char c : line)
                if ((c >= 0x80 || c < 0x20) && !driver.CanShow(Cp437Glyph(c))) ++n;
        }
        lines->ReleaseItem(item);
    }
    return n;
}

}  // namespace

// Once a run: how many characters of a chapter do not show as themselves. On a terminal that shows every
// character, only the bytes of a UTF-8 chapter that are no UTF-8; elsewhere those its text has no code
// page 437 form for (they read as "?"), else those the terminal lacks. Not while the desktop is locked:
// the box would run undrawn, so whoever locked tells after Unlock.
void TBookViewerApp::TellUnshown(TChapter& chapter) {
    if (unshownTold_ || chapter.UnshownTold || (Desktop && Desktop->Locked())) return;
    chapter.UnshownTold = true;  // each chapter is looked at once
    if (Driver().ShowsEveryCharacter()) {
        const std::int64_t n = chapter.KeptBytes;
        if (n <= 0) return;
        unshownTold_ = true;
        MessageBox(std::to_string(n) + (n == 1 ? " character of this chapter cannot be shown: it is not UTF-8."
                                               : " characters of this chapter cannot be shown: they are not UTF-8."),
                   mfInformation | mfOKButton);
        return;
    }
    std::int64_t n = chapter.UnshownChars;
    if (n > 0) {
        unshownTold_ = true;
        MessageBox(std::to_string(n) + (n == 1 ? " character of this chapter cannot be shown and reads as \"?\"."
                                               : " characters of this chapter cannot be shown and read as \"?\"."),
                   mfInformation | mfOKButton);
        return;
    }
    n = CharsNotShown(chapter, Driver());
    if (n <= 0) return;
    unshownTold_ = true;
    MessageBox(std::to_string(n) + (n == 1 ? " character of this chapter cannot be shown on this terminal."
                                           : " characters of this chapter cannot be shown on this terminal."),
               mfInformation | mfOKButton);
}

// Command 35: the directory dialog; whatever it ends with, the current directory is what it left.
void TBookViewerApp::ChangeDir() { ExecuteDialog(new TChDirDialog(cdNormal, 2), nullptr); }

}  // namespace lecterna
