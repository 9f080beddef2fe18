#pragma once
// TBookViewerApp: the application object. It builds the menu bar and the status line, disables at start
// the commands that need a book or a chapter window, turns commands into calls of its handlers, and holds
// the state those handlers share: the menu items the chapter index is linked to and the count of open
// chapter windows. It is the desk (viewer/reading_desk.h) the parts of the program work on, each owning
// its state: the search (Search), moving about (Navigation), what is remembered between runs (Memory),
// printing (Printing), help (Help) and the printed pages in the windows (PageMarks).
//
// Make it with Init on a borrowed screen driver (the ncurses driver in the main block, the memory driver
// in tests) and the command line; the help and version switches are answered by the main block before
// any screen is opened, so Init ignores them. The handlers are split by subject over their own files:
// book_commands.cpp (opening, closing, the index, chapter windows), text_commands.cpp (loose texts),
// app_dispatch.cpp holds the dispatch and Close all,
// reading_desk.cpp what the parts ask of it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/finding/book_search.h"
#include "app/help/book_help.h"
#include "app/help/help_keys.h"
#include "app/memory/reader_memory.h"
#include "app/printing/book_printing.h"
#include "app/reading/book_navigation.h"
#include "app/reading/page_marks.h"
#include "system/arguments.h"
#include "tui/application.h"
#include "tui/menu.h"
#include "viewer/reading_desk.h"

namespace lecterna {

class TBook;
class TChapter;
class TChapterFailures;
struct TLoadError;
class TChapterWindow;
struct TLinkTarget;
struct TCommandLine;
struct TMatchHit;

class TBookViewerApp : public TApplication, public TReadingDesk {
public:
    // The application with its menus and status line, then the book named on the command line opened.
    // An empty pointer when the screen cannot be set up (or another program runs).
    static std::unique_ptr<TBookViewerApp> Init(TScreenDriver& driver, const TArguments& args);

    // The desk the parts work on (reading_desk.cpp).
    PBook Book() const override;
    TChapterWindow* FrontChapterWindow() const override;
    TChapterWindow* ChapterWindowInFront() const override;
    std::vector<TChapterWindow*> ChapterWindows() const override;
    TChapterWindow* WindowOf(const TChapter* chapter) const override;
    void OpenChapter(int chapter) override;
    void SwitchChapter(TChapterWindow& window, PChapter chapter) override;
    void RecordJump() override { Navigation.RecordJump(); }
    bool SaveBook(std::string* backup) override;
    // SaveBook with why it failed, for Printer setup's message (the desk's SaveBook tells only whether).
    TStatus SaveBookFile(std::string* backup);
    void PagesChanged() override;
    void AddWindow(std::unique_ptr<TChapterWindow> window) override;
    void ShowMatchList(std::unique_ptr<TMatchListWindow> window) override;
    std::uint16_t RunDialog(TView* dialog, void* data) override;
    TRect Extent() const override;
    TPoint DeskOrigin() const override;
    void OpenBookFile(const std::string& path) override;
    void Hold() override;
    void Release() override;
    void RedrawDesk() override;

    // F1 (or cmHelp) anywhere, in a dialog or a menu too, shows the keys of the view in front.
    void GetEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    // Runs a slice of the search's work when some is under way, and wraps what came of texts read from
    // pipes (app_dispatch.cpp).
    void Idle() override;
    void InitMenuBar() override;
    void InitStatusLine() override;
    // The out-of-memory box.
    void OutOfMemory() override;

    // The About box, run modally.
    void ShowAbout();
    // Closes the chapter windows at the front of the desktop, redrawing it once.
    void CloseAllChapters();
    // Whether view is a window of the book: a chapter window or the Find all list. Close all stops at the
    // first view that is not; closing the book closes them all.
    bool IsChapterWindow(const TView* view) const;

    // Books (book_commands.cpp).
    void OpenBook();
    // Lets the user choose a book file; path in and out. True when one was chosen.
    bool AskBookFileName(std::string& path);
    void LoadBook(std::string_view path);
    // Makes a freshly loaded book the open one, closing the old; without one, says why (path names it),
    // makes before current again and keeps the old book. True when book was taken.
    bool AdoptBook(std::unique_ptr<TBook> book, const TLoadError& why, const std::string& path,
                   const std::string& before, TChapterFailures& failures);
    void CloseBook();
    void BuildIndexMenu();
    void RemoveIndexMenu();
    // Brings the window of the chapter of a chapter command to the front, or opens one.
    void ShowChapter(std::uint16_t command);
    void TellUnshown(TChapter& chapter) override;
    // The change-directory dialog.
    void ChangeDir();
    // Opens loose text files, or the text files of one folder, as a book in memory, with the first
    // chapter's window open (text_commands.cpp). A single book file opens as a book.
    void OpenTexts(const std::vector<std::string>& paths);
    // Texts read while they come (text_feeds.cpp). Wraps what came of each, a slice at a time, and tells
    // the windows; true when some bytes still wait.
    bool GrowTexts();
    // True while a text of the open book is still being read.
    bool ReadingTexts() const;
    // Esc or Ctrl+C while texts are read: stops reading them, keeping what came.
    void StopReadingTexts();
    // Opens path as a book when it is a book file, else as a loose text.
    void OpenFile(const std::string& path);
    // Asks for the name of a new book file for the open book of loose texts (its first text's name with
    // ".bk" offered, an existing file replaced only when the user says so) and saves it there. True when
    // saved or when the user cancelled; why the save failed otherwise (backup as in TProfile::Save).
    TStatus SaveLooseBook(std::string* backup);

    // The keys of a pager (pager_commands.cpp). q: closes the window of sender (a chapter viewer, else the
    // front text), or leaves the program when it was started on one text.
    void CloseText(TView* sender);
    // =: the front text's name, the lines in view, the share read and the page, on the foot line.
    void WhereAmI();
    // -F: when the program was started on one text that fits on the screen (its rows less one, lines wider
    // than the screen taking the rows the terminal would wrap them to), that text as UTF-8 lines ended by LF.
    bool TextOnOneScreen(std::string& text);
    // +N, +/TEXT and +G of the command line, in the front chapter window.
    void GoToStart(const TCommandLine& commandLine);
    std::string WhereText();

    // Links (manuals/link_commands.cpp): goes where target leads, in the chapter window of from (a chapter
    // viewer; else the front window).
    void FollowLink(const TLinkTarget& target, TView* from);
    // Back (Alt+Left, and l in a manual): in the open book, else into the book the last link came from.
    void GoBack();
    // The books links left, the newest last: each one's name, where it was, and the book opened from it.
    struct TBookPlace {
        std::string Book;
        std::string To;
        TPlace Place;
    };
    std::vector<TBookPlace> BookTrail;
    // Manuals (manuals/manual_commands.cpp). Opens name as a manual when it is one ("info:NAME", "info:"
    // for the directory, or an Info file), telling what went wrong; false when it is none.
    bool OpenManualIfOne(const std::string& name);
    // A key of a manual's chapter (n, p, u, t, l, [, ], i) sent by the viewer from, or by the Manual menu.
    void ManualKey(char key, TView* from);
    // i: asks for a text and lists the manual's index entries that hold it.
    void IndexLookup();
    void OpenIndexEntry(const TMatchHit& hit);
    // Enables the Manual menu while the front chapter window shows a node of a manual.
    void UpdateManualCommands();
    // The Manual menu in the menu bar, or out of it when the book closes.
    void ShowManualMenu(bool on);

    // The view the user works in, for the keys F1 shows: an open menu, a dialog, a chapter window in
    // front, or else none.
    THelpTopic HelpTopicInFront();

    PMenuItem FileMenuItem = nullptr;  // borrowed from the menu bar's tree: the "~F~ile" submenu item
    PMenuItem IndexMenuItem = nullptr;  // the "~I~ndex" submenu item while a book is open, linked after File
    PMenuItem ManualMenuItem = nullptr;  // the "~M~anual" submenu item while a manual is open, after Window
    std::int16_t WindowCount = 0;  // chapter windows opened and not yet closed
    TBookPrinting Printing{*this, [this](std::string* backup) {
                               return SaveBookFile(backup);
                           }};  // the print commands and where their pages go
    TBookHelp Help{*this, *this};  // the keys window and the user guide
    TPageMarks PageMarks{*this};  // the printed pages in the chapter windows
    TBookSearch Search{*this};  // the last search and where it goes on
    bool StartedOnOneText = false;  // the command line named one text: q leaves the program
    bool LineNumbers = false;  // -N: chapter windows open with line numbers
    bool ChopLongLines = false;  // -S: loose texts keep long lines whole instead of wrapping to the window
    TReaderMemory Memory{*this};  // what is remembered between runs
    TBookNavigation Navigation{*this};  // Go to, the next chapter, Back and Forward

protected:
    explicit TBookViewerApp(TScreenDriver& driver);
    // The fallible steps of Init.
    bool InitBookViewer(const TArguments& args);

private:
    bool unshownTold_ = false;  // the box of characters that cannot be shown came up this run
    // Calls the handler of event's command (cmQuit aside); false for a command that is the framework's.
    bool RunCommand(TEvent& event);
    bool readOnShown_ = false;  // the screen went out before a text read on was read further
    // Passes cmClose on, then counts a closed window down.
    void CloseWindow(TEvent& event);
};
using PBookViewerApp = TBookViewerApp*;

}  // namespace lecterna
