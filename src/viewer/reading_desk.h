#pragma once
// TReadingDesk: what the parts of the program (search, moving about, the remembered places, printing,
// help) need of the desktop the book is read on. They reach the open book and its windows through it,
// never through the desktop's views or the globals, so each part can be read, and changed, on its own.
// The application is the one desk; a part borrows it for its own life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/book.h"
#include "tui/geometry.h"

namespace lecterna {

class TChapterWindow;
class TMatchListWindow;
class TView;

class TReadingDesk {
public:
    // The open book, or nullptr.
    virtual PBook Book() const = 0;
    // The front-most window that shows a chapter, or nullptr.
    virtual TChapterWindow* FrontChapterWindow() const = 0;
    // The front view when it is a chapter window, or nullptr (a dialog or the Find all list in front).
    virtual TChapterWindow* ChapterWindowInFront() const = 0;
    // Every chapter window, front to back (a preview shows no chapter).
    virtual std::vector<TChapterWindow*> ChapterWindows() const = 0;
    // The front-most window that shows chapter, or nullptr.
    virtual TChapterWindow* WindowOf(const TChapter* chapter) const = 0;
    // Brings the window of chapter (a book item index) to the front, or opens one.
    virtual void OpenChapter(int chapter) = 0;
    // Shows chapter in window instead, with the pages it prints on.
    virtual void SwitchChapter(TChapterWindow& window, PChapter chapter) = 0;
    // Keeps the front chapter window's place for Back, before a jump.
    virtual void RecordJump() = 0;
    // Says once per chapter how many characters of it could only be read as "?".
    virtual void TellUnshown(TChapter& chapter) = 0;
    // Saves the open book to its file, a book of loose texts to a new book file the user names (true,
    // nothing saved, when they cancel); false (backup as in TProfile::Save) when the save failed.
    virtual bool SaveBook(std::string* backup) = 0;
    // The chapter windows' printed pages made again, after the print settings changed.
    virtual void PagesChanged() = 0;
    // Tells that memory ran out.
    virtual void OutOfMemory() = 0;
    // Puts window (a preview) on the desktop in front, counted among the book's windows.
    virtual void AddWindow(std::unique_ptr<TChapterWindow> window) = 0;
    // The Find all list window, taking the place of an open one (nullptr: the old one closes only).
    virtual void ShowMatchList(std::unique_ptr<TMatchListWindow> window) = 0;
    // Runs dialog (owned from now on) modally, data in and out; the command that ended it.
    virtual std::uint16_t RunDialog(TView* dialog, void* data) = 0;
    // The desktop's size, for a window that fills it, and where it stands in the program's view.
    virtual TRect Extent() const = 0;
    virtual TPoint DeskOrigin() const = 0;
    // Opens the book file at path as the book, the open one closed once it has loaded.
    virtual void OpenBookFile(const std::string& path) = 0;
    // Changes of the windows between Hold and Release are drawn once, at the end; they nest.
    virtual void Hold() = 0;
    virtual void Release() = 0;
    // Draws the desktop again, after the marks or a window's place changed.
    virtual void RedrawDesk() = 0;

protected:
    ~TReadingDesk() = default;
};

}  // namespace lecterna
