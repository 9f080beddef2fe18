// TBookPrinting::Preview: the front chapter's pages as the print job lays them out, each in a box, in a
// window of their own.
#include <algorithm>
#include <utility>

#include "app/printing/book_printing.h"
#include "app/printing/print_width.h"
#include "app/shell/text_lines.h"
#include "book/book.h"
#include "book/text_utils.h"
#include "objects/cp437_text.h"
#include "objects/utf8_text.h"
#include "print/chapter_print_job.h"
#include "print/preview_device.h"
#include "viewer/chapter_window.h"
#include "viewer/reading_desk.h"

namespace lecterna {

namespace {

// The preview keeps this many pages; a longer chapter is shown up to there.
constexpr std::int64_t kPreviewPages = 500;
// The widest page drawn: the edges take two of the 255 characters a line holds.
constexpr std::size_t kPreviewWidth = 253;

// Each page in a box of its own, its number in the top edge, an empty line between pages. A page's top or
// bottom edge: its corners and a rule between them. In UTF-8 (a UTF-8 chapter's pages) the box is UTF-8
// too, and widths are screen columns.
std::string Edge(std::size_t width, char left, char right, bool utf8) {
    std::string edge(width + 2, '\xC4');
    edge.front() = left;
    edge.back() = right;
    return utf8 ? Cp437AsUtf8(edge) : edge;
}

std::size_t Columns(std::string_view line, bool utf8) { return utf8 ? TextColumns(line) : line.size(); }

// The first width columns of line, padded with blanks to width.
std::string Fitted(std::string_view line, std::size_t width, bool utf8) {
    std::string body;
    if (!utf8) {
        body = std::string(line.substr(0, width));
    } else {
        TGraphemeState state;
        std::size_t columns = 0, cut = 0;
        for (std::size_t at = 0; at < line.size();) {
            const char32_t cp = NextChar(line, at);
            if (StartsCharacter(state, cp)) {
                const auto w = static_cast<std::size_t>(CharColumns(cp));
                if (columns + w > width) break;
                columns += w;
            }
            cut = at;
        }
        body = std::string(line.substr(0, cut));
        body.append(width - columns, ' ');
        return body;
    }
    body.resize(width, ' ');
    return body;
}

std::vector<std::string> PreviewLines(const std::vector<std::vector<std::string>>& pages, std::int64_t printed,
                                      bool utf8) {
    std::size_t width = 20;
    for (const auto& page : pages)
        for (const std::string& line : page) width = std::max(width, Columns(line, utf8));
    width = std::min(width, kPreviewWidth);
    const std::string side = utf8 ? Cp437AsUtf8("\xB3") : "\xB3";
    std::vector<std::string> out;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::string top(width + 2, '\xC4');
        top.front() = '\xDA';
        top.back() = '\xBF';
        std::string label = " page " + std::to_string(p + 1) + " of " + std::to_string(printed) + " ";
        if (label.size() + 2 <= width) top.replace(width - label.size(), label.size(), label);
        out.push_back(utf8 ? Cp437AsUtf8(top) : top);
        for (const std::string& line : pages[p]) out.push_back(side + Fitted(line, width, utf8) + side);
        out.push_back(Edge(width, '\xC0', '\xD9', utf8));
        out.emplace_back();
    }
    if (printed > static_cast<std::int64_t>(pages.size()))
        out.push_back("The preview shows the first " + std::to_string(pages.size()) + " of " + std::to_string(printed) +
                      " pages.");
    return out;
}

}  // namespace

void TBookPrinting::Preview() {
    PBook book = desk_.Book();
    TPrintWidth printWidth(book, desk_.ChapterWindows());
    PChapter chapter = FrontChapter();
    if (!chapter) return;
    std::unique_ptr<TChapterPrintJob> job = TChapterPrintJob::Init(chapter, book);
    if (!job) return;
    TPreviewDevice device(kPreviewPages);
    job->Device = &device;
    job->Run();
    // Pages of ASCII alone are boxed as before, in code page 437.
    bool utf8 = false;
    if (chapter->ReadAs == TEncoding::Utf8)
        for (const auto& page : device.KeptPages())
            for (const std::string& line : page) utf8 = utf8 || !IsAscii(line);
    std::unique_ptr<THugeCollection> lines = MakeTextLines(PreviewLines(device.KeptPages(), device.Pages(), utf8));
    std::unique_ptr<TChapterWindow> window =
        lines ? TChapterWindow::InitTitle(desk_.Extent(), "Preview: " + ShownName(StripTildes(chapter->Name)))
              : nullptr;
    if (!window) {
        desk_.OutOfMemory();
        return;
    }
    if (window->Viewer) window->Viewer->SetUtf8Lines(utf8);
    window->SetLines(std::move(lines));
    desk_.AddWindow(std::move(window));
}

}  // namespace lecterna
