#pragma once
// TChapterWindow: a window on the desktop whose whole interior is a TChapterViewer with a horizontal and
// a vertical scroll bar that take their keys (Up, Down, PgUp, PgDn, Ctrl+PgUp, Ctrl+PgDn on the vertical
// bar). Its title is the chapter's name without "~" marks, cut to 80 characters; it has no number (no
// Alt+digit selects it) and is tileable. Closing, moving, sizing, zooming and colours are TWindow's.
//
// Ownership: the viewer and the bars are subviews, deleted with the window. The chapter and its lines
// are borrowed from the book, which must outlive the window (closing the book closes its windows first).
#include <cstdint>
#include <memory>
#include <string_view>

#include "book/chapter.h"
#include "collections/huge_collection.h"
#include "tui/window.h"
#include "viewer/chapter_viewer.h"

namespace lecterna {

class TStream;

// Longest window title kept.
inline constexpr std::size_t kMaxChapterTitle = 80;

class TChapterWindow : public TWindow {
public:
    // A window over bounds showing chapter; empty when chapter is nullptr or has no name, or no viewer
    // could be made.
    static std::unique_ptr<TChapterWindow> Init(const TRect& bounds, PChapter chapter);
    // A window over bounds with title (cut to 80 characters) and an empty viewer; empty when no viewer
    // could be made.
    static std::unique_ptr<TChapterWindow> InitTitle(const TRect& bounds, std::string_view title);

    // The interior view over bounds driven by the two bars; a descendant may return its own kind.
    virtual std::unique_ptr<TChapterViewer> NewViewer(const TRect& bounds, TScrollBar* hScrollBar,
                                                      TScrollBar* vScrollBar);
    // Shows chapter (borrowed) instead, from its first line, with its title; false (nothing changed) when
    // chapter is nullptr or has no name.
    bool SwitchChapter(PChapter chapter);
    // Hands lines (owned from now on by the viewer) to the viewer.
    virtual void SetLines(std::unique_ptr<THugeCollection> lines);
    // Writes the window's place, flags, number and title, then the viewer's record.
    virtual void Store(TStream& s);
    // The viewer's position text ("line 12/340  p. 3"), or as much of it as maxSize allows: the line
    // part alone, then nothing.
    std::string GetFrameInfo(int maxSize) override;
    // The chapter shown, or nullptr.
    PChapter Chapter() const { return Viewer ? Viewer->Chapter : nullptr; }
    // The line at the top of the window.
    std::int32_t TopLine() const { return Viewer ? Viewer->Delta.Y : 0; }
    // Scrolls line to the top, from the left edge, once the lines that have come since are counted.
    void ShowLine(std::int32_t line);

    TChapterViewer* Viewer = nullptr;  // the interior, owned as a subview

protected:
    TChapterWindow(const TRect& bounds, std::string_view title);
    // The fallible step of construction: the bars and the viewer. False when no viewer was made.
    bool InitInterior();
};
using PChapterWindow = TChapterWindow*;

// How the application finds chapter windows on the desktop. group may be nullptr (then: nullptr).
// The front-most window of group that shows chapter, or nullptr.
TChapterWindow* ChapterWindowOf(TGroup* group, const TChapter* chapter);
// The front-most window of group that shows a chapter, or nullptr.
TChapterWindow* FrontChapterWindow(TGroup* group);
// For every chapter window of group whose viewer follows its file (F) when the file has changed since it was
// read: reads it again, the windows that show it following its end. True when a file was read.
bool ReadFollowedFiles(TGroup* group);
// The chapter FrontChapterWindow shows, or nullptr.
PChapter FrontChapter(TGroup* group);
// group's front view when it is a chapter window, or nullptr (a dialog or the Find all list in front).
TChapterWindow* ChapterWindowInFront(TGroup* group);

}  // namespace lecterna
