// TBookViewerApp: the commands behind the keys of a pager in a chapter window (viewer/viewer_commands.h):
// closing the text (or leaving, when the program was started on one text) and where am I; its search
// keys are TBookSearch's (app/finding/pager_search.cpp).
#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

#include "app/shell/app_commands.h"
#include "app/shell/book_viewer_app.h"
#include "app/shell/command_line.h"
#include "book/book.h"
#include "book/line_styles.h"
#include "objects/cp437_text.h"
#include "objects/utf8_text.h"
#include "tui/desktop.h"
#include "tui/prompt_line.h"
#include "viewer/chapter_window.h"
#include "viewer/viewer_commands.h"

namespace lecterna {

namespace {

// The SGR sequence that sets style, from the plain state; these are the program's own bytes, never the text's.
std::string SgrOf(const TTextStyle& style) {
    std::string sgr = "\x1b[0";
    if (style.Flags & kStyleBold) sgr += ";1";
    if (style.Flags & kStyleDim) sgr += ";2";
    if (style.Flags & kStyleItalic) sgr += ";3";
    if (style.Flags & kStyleUnderline) sgr += ";4";
    if (style.Flags & kStyleReverse) sgr += ";7";
    auto number = [&](unsigned n) {
        sgr += ';';
        sgr += std::to_string(n);
    };
    auto colour = [&](TTextColour c, unsigned base) {
        if (c == kDefaultColour) return;
        if (c >= kDirect) {
            number(base + 8);
            number(2);
            number((c >> 16) & 0xFF);
            number((c >> 8) & 0xFF);
            number(c & 0xFF);
            return;
        }
        const unsigned n = (c - kIndexed) & 0xFF;
        if (n < 8) {
            number(base + n);
        } else if (n < 16) {
            number(base + 60 + n - 8);
        } else {
            number(base + 8);
            number(5);
            number(n);
        }
    };
    colour(style.Fg, 30);
    colour(style.Bg, 40);
    sgr += 'm';
    return sgr;
}

// A chapter line as UTF-8 for a terminal, its styles as SGR sequences.
// line as the chapter holds it, as UTF-8 that holds no control: code page 437 through its glyphs; UTF-8 as it
// is but for controls (their glyphs, as on the screen) and kept bytes (U+FFFD).
void AppendStyledLine(std::string& out, std::string_view line, bool utf8, std::span<const TStyleSpan> spans) {
    auto piece = [&](std::string_view text) {
        if (!utf8) {
            AppendCp437AsUtf8(out, text);
            return;
        }
        std::string valid;
        AppendValidUtf8(valid, text);
        for (char c : valid) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F)
                AppendUtf8(out, Cp437Glyph(b));
            else
                out += c;
        }
    };
    std::size_t at = 0;
    for (const TStyleSpan& span : spans) {
        if (span.Start >= line.size()) break;
        piece(line.substr(at, span.Start - at));
        out += SgrOf(span.Style);
        piece(line.substr(span.Start, span.Length));
        out += "\x1b[0m";
        at = std::min<std::size_t>(static_cast<std::size_t>(span.Start) + span.Length, line.size());
    }
    piece(line.substr(std::min(at, line.size())));
}

}  // namespace

void TBookViewerApp::CloseText(TView* sender) {
    if (StartedOnOneText) {
        TEvent quit;
        quit.SetCommand(evCommand, cmQuit);
        PutEvent(quit);
        return;
    }
    auto* viewer = dynamic_cast<TChapterViewer*>(sender);
    TView* window = viewer && viewer->Owner ? viewer->Owner : FrontChapterWindow();
    if (!window || !Desktop || !Desktop->Contains(window)) return;
    window->Select();
    TEvent close;
    close.SetCommand(evCommand, cmClose, window);
    CloseWindow(close);
}

std::string TBookViewerApp::WhereText() {
    TChapterWindow* front = FrontChapterWindow();
    if (!front) return "No text is open.";
    TChapterViewer& viewer = *front->Viewer;
    viewer.SyncLimit();
    const std::int32_t count = viewer.Lines ? viewer.Lines->Count : 0;
    std::string text = front->Title.empty() ? std::string("The text") : front->Title;
    if (count <= 0) return text + ", empty.";
    const std::int32_t top = std::clamp(viewer.Delta.Y, 0, count - 1);
    const std::int32_t bottom = std::min<std::int64_t>(std::int64_t{top} + viewer.Size.Y, count);
    // A text wrapped for the window counts its file's own lines.
    PChapter chapter = viewer.Chapter;
    const std::int32_t first = chapter ? chapter->FileLineOf(top) + 1 : top + 1;
    const std::int32_t last = chapter ? chapter->FileLineOf(bottom - 1) + 1 : bottom;
    const std::int32_t lines = chapter ? chapter->FileLines() : count;
    const auto percent = static_cast<int>(std::int64_t{last} * 100 / std::max(lines, 1));
    text += ", lines " + std::to_string(first) + " to " + std::to_string(last) + " of " + std::to_string(lines) + " (" +
            std::to_string(percent) + "%)";
    std::ptrdiff_t page = viewer.PageOfLine(top);
    if (page >= 0) text += ", page " + viewer.Pages()[static_cast<std::size_t>(page)].Label;
    return text + ".";
}

void TBookViewerApp::WhereAmI() { TellOnFootLine(WhereText()); }

bool TBookViewerApp::TextOnOneScreen(std::string& text) {
    TChapterWindow* front = FrontChapterWindow();
    if (!StartedOnOneText || !front || !front->Viewer->Lines) return false;
    THugeCollection& lines = *front->Viewer->Lines;
    // A pipe: until it ends or more than a screen of it has come.
    for (PChapter c = front->Viewer->Chapter; c && c->Growing() && lines.Count < Size.Y;)
        if (!c->Grow()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::int64_t width = std::max(Size.X, 1);
    std::int64_t rows = 0;
    std::string out;
    for (std::int32_t i = 0; i < lines.Count; ++i) {
        const std::string line = front->Viewer->RawLine(i);
        const bool utf8 = front->Viewer->Utf8Lines();
        // The terminal's own wrap: a line wider than the screen takes more rows.
        const auto columns = static_cast<std::int64_t>(utf8 ? TextColumns(line) : line.size());
        rows += std::max<std::int64_t>((columns + width - 1) / width, 1);
        if (rows > Size.Y - 1) return false;
        PChapter chapter = front->Viewer->Chapter;
        AppendStyledLine(out, line, utf8, chapter ? chapter->Styles.Of(i) : std::span<const TStyleSpan>());
        out += '\n';
    }
    text = std::move(out);
    return true;
}

void TBookViewerApp::GoToStart(const TCommandLine& commandLine) {
    TChapterWindow* front = FrontChapterWindow();
    if (!front || !CurrentBook) return;
    TChapterViewer& viewer = *front->Viewer;
    viewer.SyncLimit();
    if (!commandLine.StartText.empty()) {
        Search.FindAtStart(commandLine.StartText);
    } else if (commandLine.StartAtEnd) {
        viewer.ScrollTo(viewer.Delta.X, viewer.Limit.Y);
        viewer.FollowsEnd = viewer.Chapter && viewer.Chapter->Growing();  // a pipe: its end as it comes
    } else if (commandLine.StartLine > 0) {
        const std::int32_t row =
            viewer.Chapter ? viewer.Chapter->RowOfFileLine(commandLine.StartLine - 1) : commandLine.StartLine - 1;
        viewer.ScrollTo(viewer.Delta.X, std::min(row, std::max(viewer.Limit.Y - 1, 0)));
    }
}

}  // namespace lecterna
