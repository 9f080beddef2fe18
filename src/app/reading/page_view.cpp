// TBookViewerApp: the printout's pages in the chapter windows (the frame's page number and the page
// breaks), and the print preview.
#include <algorithm>
#include <utility>

#include "app/printing/print_width.h"
#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/text_lines.h"
#include "book/book.h"
#include "book/text_utils.h"
#include "print/chapter_print_job.h"
#include "print/page_map.h"
#include "print/preview_device.h"
#include "tui/desktop.h"
#include "viewer/chapter_window.h"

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

// The preview keeps this many pages; a longer chapter is shown up to there.
constexpr std::int64_t kPreviewPages = 500;
// The widest page drawn: the edges take two of the 255 characters a line holds.
constexpr std::size_t kPreviewWidth = 253;

// The chapter of the chapter window in front (the current one, else the front-most with a chapter).
PChapter FrontChapterShown() { return CurrentBook ? FrontChapter(Desktop) : nullptr; }

// Each page in a box of its own, its number in the top edge, an empty line between pages.
// A page's top or bottom edge: its corners and a rule between them.
std::string Edge(std::size_t width, char left, char right) {
    std::string edge(width + 2, '\xC4');
    edge.front() = left;
    edge.back() = right;
    return edge;
}

std::vector<std::string> PreviewLines(const std::vector<std::vector<std::string>>& pages, std::int64_t printed) {
    std::size_t width = 20;
    for (const auto& page : pages)
        for (const std::string& line : page) width = std::max(width, line.size());
    width = std::min(width, kPreviewWidth);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::string top = Edge(width, '\xDA', '\xBF');
        std::string label = " page " + std::to_string(p + 1) + " of " + std::to_string(printed) + " ";
        if (label.size() + 2 <= width) top.replace(width - label.size(), label.size(), label);
        out.push_back(top);
        for (const std::string& line : pages[p]) {
            std::string body = line.substr(0, width);
            body.resize(width, ' ');
            body.insert(body.begin(), '\xB3');
            body.push_back('\xB3');
            out.push_back(std::move(body));
        }
        out.push_back(Edge(width, '\xC0', '\xD9'));
        out.emplace_back();
    }
    if (printed > static_cast<std::int64_t>(pages.size()))
        out.push_back("The preview shows the first " + std::to_string(pages.size()) + " of " + std::to_string(printed) +
                      " pages.");
    return out;
}

}  // namespace

void TBookViewerApp::UpdatePageMarks(TChapterWindow& window) {
    if (!window.Viewer) return;
    PChapter chapter = window.Viewer->Chapter;
    std::vector<TPageMark> marks;
    if (chapter && chapter->TrackStarts) {
        // A text wrapped for the window: its pages are laid out at the print width, and each begins on the
        // window's row of the file line it begins in.
        {
            TPrintWidthScope print(CurrentBook, chapter);
            marks = PageMarks(ChapterPageMap(chapter, CurrentBook));
            for (TPageMark& mark : marks) mark.FirstLine = chapter->FileLineOf(mark.FirstLine);
        }
        for (TPageMark& mark : marks) mark.FirstLine = chapter->RowOfFileLine(mark.FirstLine);
    } else if (chapter) {
        marks = PageMarks(ChapterPageMap(chapter, CurrentBook));
    }
    window.Viewer->SetPages(std::move(marks));
    window.Viewer->SetPageBreaks(ShowPageBreaks);
}

void TBookViewerApp::UpdateAllPageMarks() {
    if (!Desktop) return;
    Desktop->ForEach([&](TView* v) {
        if (auto* w = dynamic_cast<TChapterWindow*>(v); w && w->Viewer && w->Viewer->Chapter) UpdatePageMarks(*w);
    });
}

void TBookViewerApp::TogglePageBreaks() {
    ShowPageBreaks = !ShowPageBreaks;
    if (!Desktop) return;
    Desktop->ForEach([&](TView* v) {
        if (auto* w = dynamic_cast<TChapterWindow*>(v); w && w->Viewer) w->Viewer->SetPageBreaks(ShowPageBreaks);
    });
}

void TBookViewerApp::PrintPreview() {
    TPrintWidth printWidth(CurrentBook);
    PChapter chapter = FrontChapterShown();
    if (!chapter) return;
    std::unique_ptr<TChapterPrintJob> job = TChapterPrintJob::Init(chapter, CurrentBook);
    if (!job) return;
    TPreviewDevice device(kPreviewPages);
    job->Device = &device;
    job->Run();
    std::unique_ptr<THugeCollection> lines = MakeTextLines(PreviewLines(device.KeptPages(), device.Pages()));
    std::unique_ptr<TChapterWindow> window =
        lines ? TChapterWindow::InitTitle(Desktop->GetExtent(), "Preview: " + ShownName(StripTildes(chapter->Name)))
              : nullptr;
    if (!window) {
        OutOfMemory();
        return;
    }
    window->SetLines(std::move(lines));
    if (!InsertWindow(window.release())) return;
    ++WindowCount;
    EnableCommands({cmClose, cmCloseAll});
}

}  // namespace lecterna
