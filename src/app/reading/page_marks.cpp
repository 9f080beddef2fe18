// TPageMarks: where the printed pages of each chapter window's chapter begin, from the real print job.
#include "app/reading/page_marks.h"

#include <utility>

#include "book/book.h"
#include "print/page_map.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"

namespace lecterna {

namespace {

// The print layer's map as the viewer's plain marks.
std::vector<TPageMark> PageMarks(const TPageMap& map) {
    std::vector<TPageMark> marks;
    marks.reserve(map.Pages.size());
    for (std::size_t i = 0; i < map.Pages.size(); ++i)
        marks.push_back({map.Pages[i].FirstLine, map.Label(static_cast<std::ptrdiff_t>(i))});
    return marks;
}

}  // namespace

void TPageMarks::Update(TChapterWindow& window) const {
    if (!window.Viewer) return;
    PChapter chapter = window.Viewer->Chapter;
    std::vector<TPageMark> marks;
    if (chapter && chapter->TrackStarts) {
        // A text wrapped for the window: its pages are laid out at the print width, and each begins on the
        // window's row of the file line it begins in.
        {
            TPrintWidthScope print(desk_.Book(), chapter);
            marks = PageMarks(ChapterPageMap(chapter, desk_.Book()));
            for (TPageMark& mark : marks) mark.FirstLine = chapter->FileLineOf(mark.FirstLine);
        }
        for (TPageMark& mark : marks) mark.FirstLine = chapter->RowOfFileLine(mark.FirstLine);
    } else if (chapter) {
        marks = PageMarks(ChapterPageMap(chapter, desk_.Book()));
    }
    window.Viewer->SetPages(std::move(marks));
    window.Viewer->SetPageBreaks(ShowBreaks);
}

void TPageMarks::UpdateAll() const {
    for (TChapterWindow* w : desk_.ChapterWindows())
        if (w->Chapter()) Update(*w);
}

void TPageMarks::ToggleBreaks() {
    ShowBreaks = !ShowBreaks;
    for (TChapterWindow* w : desk_.ChapterWindows()) w->Viewer->SetPageBreaks(ShowBreaks);
}

}  // namespace lecterna
