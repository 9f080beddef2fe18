#include "print/print_job.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "objects/cp437_text.h"
#include "objects/utf8_text.h"
#include "print/page_number.h"
#include "print/pages_on_cores.h"

namespace lecterna {

TPrintJob::TPrintJob() = default;
TPrintJob::~TPrintJob() = default;

// Every member but TObject's: a field added to the job is added here too.
TPrintJob::TPrintJob(const TPrintJob& other)
    : TObject(),
      Device(other.Device),
      Column(other.Column),
      TextUtf8(other.TextUtf8),
      TextKeepsBytes(other.TextKeepsBytes),
      Options(other.Options),
      LineNo(other.LineNo),
      PageLine(other.PageLine),
      LinesPerPage(other.LinesPerPage),
      MarginBottom(other.MarginBottom),
      MarginLeft(other.MarginLeft),
      MarginRight(other.MarginRight),
      MarginTop(other.MarginTop),
      PageNo(other.PageNo),
      TextLine(other.TextLine),
      bodyLine_(other.bodyLine_),
      textOnPage_(other.textOnPage_),
      pageEnded_(other.pageEnded_),
      anyFormFeed_(other.anyFormFeed_),
      noRoom_(other.noRoom_),
      formFeedsFound_(other.formFeedsFound_),
      formFeeds_(other.formFeeds_) {}

void TPrintJob::Run() {
    if (!Device) return;
    Device->SetTextUtf8(TextUtf8);
    anyFormFeed_ = !FormFeeds().empty();
    if (anyFormFeed_) SkipFormFeedLines();
    noRoom_ = false;
    if (!RunPagesOnCores(*this)) RunPages(INT64_MAX);
}

std::int64_t TPrintJob::RunPages(std::int64_t most) {
    const bool margins = (Options & poMargins) != 0;
    std::int64_t pages = 0;
    while (pages < most && PagesLeft()) {
        ++pages;
        // A page without a body line never moves on in the text: stop rather than repeat it forever.
        if (RunPage(margins) == 0) {
            noRoom_ = true;
            break;
        }
        if (anyFormFeed_) SkipFormFeedLines();
    }
    return pages;
}

bool TPrintJob::PagesLeft() { return !noRoom_ && !AtEnd(); }

TPagePlace TPrintJob::Place() const { return {TextLine, PageNo, LineNo, PageLine, noRoom_}; }

void TPrintJob::MoveTo(const TPagePlace& place) {
    TextLine = place.TextLine;
    PageNo = place.PageNo;
    LineNo = place.LineNo;
    PageLine = place.PageLine;
    Column = 0;
    noRoom_ = place.Ended;
}

std::unique_ptr<TPrintJob> TPrintJob::CopyForPages() const { return nullptr; }

int TPrintJob::RunPage(bool margins) {
    BeginPage();
    textOnPage_ = pageEnded_ = false;
    if (PlainPages() && Device->PlainLines().Dropped && !(anyFormFeed_ && FormFeedWithin(TextLine, BodyLinesPerPage())))
        return CountPage(margins);
    if (margins) PrintTopMargin();
    if (Options & poHeader) {
        if (margins) Indent();
        PrintHeader();
    }
    int bodyLines = 0;
    PrintBody(MarginBottom - 1, margins, bodyLines);
    if (Options & poFooter) {
        NextLine();
        if (margins) Indent();
        PrintFooter();
    } else if (Options & poPageNumbers) {
        NextLine();
        PrintPageNumber();
    }
    PrintBody(MarginBottom + 1, margins, bodyLines);
    if (margins) FillPage();
    EndPage();
    return bodyLines;
}

int TPrintJob::CountPage(bool margins) {
    const TPageShape shape = PageShape(Options, MarginTop, MarginBottom);
    std::int32_t lines = shape.Lines;
    if (margins && lines < LinesPerPage) lines = LinesPerPage;  // FillPage
    TextLine += shape.BodyLines;
    LineNo += lines;
    PageLine = lines;
    Column = 0;
    // Still needed for a counted page: it moves PageNo on, and a range device picks its pages by
    // that number.
    EndPage();
    return shape.BodyLines;
}

bool TPrintJob::PlainPages() const { return false; }

void TPrintJob::PrintBody(std::int32_t below, bool margins, int& bodyLines) {
    if (PageLine < below) {
        const std::int32_t count = below - PageLine;
        if (!pageEnded_ && !(anyFormFeed_ && FormFeedWithin(TextLine, count))) {
            if (TPlainLines lines = Device->PlainLines(); lines && PrintPlainBody(count, margins, lines)) {
                bodyLines += count;
                textOnPage_ = true;
                return;
            }
        }
    }
    // A hook may end more or fewer lines than one, so the page line decides, not a count.
    for (; PageLine < below; ++bodyLines) PrintBodySlot(margins);
}

void TPrintJob::PrintBodySlot(bool margins) {
    if (pageEnded_) {
        NextLine();
        return;
    }
    const std::uint8_t kind = AtEnd() ? 0 : FormFeedKindAt(TextLine);
    if (kind & ffOnly) {
        ++TextLine;
        pageEnded_ = textOnPage_;
        return;
    }
    if ((kind & ffBefore) && textOnPage_) {
        pageEnded_ = true;
        NextLine();
        return;
    }
    PrintBodyLine(margins);
    textOnPage_ = true;
    pageEnded_ = (kind & ffAfter) != 0;
}

std::shared_ptr<const TFormFeedLines> TPrintJob::FindFormFeeds() { return nullptr; }

std::span<const TStyleSpan> TPrintJob::LineStyles(std::int32_t) { return {}; }

const TFormFeedLines& TPrintJob::FormFeeds() {
    static const TFormFeedLines none;
    if (!formFeedsFound_) {
        formFeeds_ = FindFormFeeds();
        formFeedsFound_ = true;
    }
    return formFeeds_ ? *formFeeds_ : none;
}

bool TPrintJob::FormFeedWithin(std::int32_t first, std::int32_t count) {
    const TFormFeedLines& lines = FormFeeds();
    if (lines.empty() || count <= 0) return false;
    auto it = std::lower_bound(lines.begin(), lines.end(), first,
                               [](const TFormFeedLine& l, std::int32_t line) { return l.Line < line; });
    return it != lines.end() && it->Line - first < count;
}

std::uint8_t TPrintJob::FormFeedKindAt(std::int32_t line) {
    const TFormFeedLines& lines = FormFeeds();
    if (lines.empty()) return 0;
    auto it = std::lower_bound(lines.begin(), lines.end(), line,
                               [](const TFormFeedLine& l, std::int32_t at) { return l.Line < at; });
    return it != lines.end() && it->Line == line ? it->Kind : 0;
}

void TPrintJob::SkipFormFeedLines() {
    while (!AtEnd() && (FormFeedKindAt(TextLine) & ffOnly)) ++TextLine;
}

void TPrintJob::WriteText(std::string_view text) {
    TPrintStream& out = *Device->GetStream();
    if (text.size() > 255) text = text.substr(0, 255);
    std::string converted, styled;
    if (Device->TakesStyles()) text = OverstrikeStyles(text, LineStyles(TextLine), TextUtf8, styled);
    text = OutTextAs(TextOut(), text, converted);
    for (std::size_t at = text.find('\f'); at != std::string_view::npos; at = text.find('\f')) {
        out.Write(text.data(), at);
        text.remove_prefix(at + 1);
    }
    out.Write(text.data(), text.size());
}

bool TPrintJob::PrintPlainBody(std::int32_t, bool, TPlainLines) { return false; }

void TPrintJob::PrintBodyLine(bool margins) {
    // PrintLineNumber writes nothing while this is false, so the Indent before a header or footer
    // gets no number.
    bodyLine_ = true;
    if (margins) {
        Indent();
    } else if (Options & poLineNumbers) {
        PrintLineNumber();
    }
    bodyLine_ = false;
    PrintLine();
    // Moves only after the number and the text are out, as both are taken from TextLine.
    ++TextLine;
    NextLine();
}

TPageShape PageShape(std::uint32_t options, std::int32_t top, std::int32_t bottom) {
    // The page loop of RunPage, counted in line ends instead of run.
    TPageShape shape;
    // Top 3, bottom 60, all options: the header brings line to 4, the body adds 55 lines up to 59,
    // and footer with page number end at 62. With no options the body takes 59 lines, then 2 more,
    // and line ends at 61.
    std::int32_t line = (options & poMargins) ? top : 0;
    if (options & poHeader) ++line;
    if (line < bottom - 1) {
        shape.BodyLines += bottom - 1 - line;
        line = bottom - 1;
    }
    if (options & poFooter)
        line += (options & poPageNumbers) ? 3 : 2;
    else if (options & poPageNumbers)
        line += 2;
    if (line <= bottom) {
        shape.BodyLines += bottom - line + 1;
        line = bottom + 1;
    }
    shape.Lines = line;
    return shape;
}

std::int32_t TPrintJob::BodyLinesPerPage() const { return PageShape(Options, MarginTop, MarginBottom).BodyLines; }

bool TPrintJob::LacksRoomForText(std::int32_t& top, std::int32_t& bottom) {
    if (AtEnd() || BodyLinesPerPage() > 0) return false;
    top = MarginTop;
    bottom = MarginBottom;
    return true;
}

void TPrintJob::BeginPage() {
    Device->BeginPage();
    PageLine = 0;
    Column = 0;
}

void TPrintJob::EndPage() {
    Device->EndPage();
    // Moves after the device's EndPage, so in both page calls the device sees the number of the
    // page in hand.
    ++PageNo;
}

void TPrintJob::NextLine() {
    ++LineNo;
    ++PageLine;
    Column = 0;
    Device->NextLine();
}

void TPrintJob::PrintTopMargin() {
    while (PageLine < MarginTop) NextLine();
}

void TPrintJob::FillPage() {
    while (PageLine < LinesPerPage) NextLine();
}

void TPrintJob::Indent() {
    if (Options & poLineNumbers) PrintLineNumber();
    // Pads from Column, so a line number uses up part of the margin: with MarginLeft 10, a number
    // field of 6 leaves 4 blanks to write.
    if (Column < MarginLeft) WriteChars(kPrintBlanks.substr(0, static_cast<std::size_t>(MarginLeft - Column)));
}

void TPrintJob::PrintHeader() { NextLine(); }

void TPrintJob::PrintFooter() {
    if (Options & poPageNumbers) PrintPageNumber();
    NextLine();
}

void TPrintJob::PrintPageNumber() {
    WritePageNumberField(std::to_string(PageNo));
    NextLine();
}

void TPrintJob::PrintLineNumber() {
    if (!bodyLine_ || AtEnd()) return;
    WriteChars(LineNumberField(static_cast<std::int64_t>(TextLine) + 1));
}

void TPrintJob::WriteChars(std::string_view chars) {
    std::string scratch;
    const std::string_view out = OutText(chars, scratch);
    Device->GetStream()->Write(out.data(), out.size());
    Column += static_cast<std::int32_t>(TextUtf8 ? TextColumns(chars) : chars.size());
}

std::string_view TPrintJob::OutText(std::string_view text, std::string& scratch) const {
    if (!TextUtf8) return text;
    return OutTextAs(Device->TakesCp437() ? TOutText::PrinterCp437 : TOutText::FileBytes, text, scratch);
}

TOutText TPrintJob::TextOut() const {
    if (!TextUtf8) return TOutText::AsTheyAre;
    if (Device->TakesCp437()) return TOutText::PrinterCp437;
    return TextKeepsBytes ? TOutText::FileBytes : TOutText::AsTheyAre;
}

void TPrintJob::WritePlainBody(std::int32_t count, bool margins, TPlainLines lines, std::int32_t numberedEnd,
                               TBodyText& text) {
    if (lines.Dropped) {
        TextLine += count;
        LineNo += count;
        PageLine += count;
        Column = 0;
        return;
    }
    TPrintStream& out = *lines.Stream;
    TBodyLineFormat format;
    format.Numbers = (Options & poLineNumbers) != 0;
    format.NumberedEnd = numberedEnd;
    format.Indent = margins ? MarginLeft : -1;
    format.Out = TextOut();
    format.Utf8 = TextUtf8;
    const bool styled = Device->TakesStyles();
    const char* items[TBodyText::kBatch];
    for (std::int32_t done = 0; done < count;) {
        const std::int32_t first = TextLine;
        const std::int32_t batch = std::min(count - done, TBodyText::kBatch);
        const std::int32_t fetched = std::clamp(text.TextEnd - first, 0, batch);
        if (fetched > 0) text.Read(first, fetched, items);
        for (std::int32_t i = 0; i < batch; ++i) {
            const std::span<const TStyleSpan> styles = styled ? LineStyles(first + i) : std::span<const TStyleSpan>();
            const TBodyLine line = format.Line(first + i, i < fetched ? items[i] : nullptr, Column, styles);
            if (char* p = out.Reserve(line.Size())) {
                out.Commit(line.Put(p));
            } else {
                // The block has no room for the line whole: the writes the hooks make, one by one.
                out.Write(line.Number, line.NumberLength);
                out.Write(kPrintBlanks.data(), line.Spaces);
                out.Write(line.Text.data(), line.Text.size());
                out.Write("\r\n", 2);
            }
            ++TextLine;
            ++LineNo;
            ++PageLine;
            Column = 0;
        }
        if (fetched > 0) text.Release(fetched, items);
        done += batch;
    }
}

std::string_view TPrintJob::FitColumns(std::string_view text, std::int32_t columns) const {
    const auto room = static_cast<std::size_t>(std::max(columns, 0));
    return text.substr(0, TextUtf8 ? FitBytes(text, room) : std::min(room, text.size()));
}

void TPrintJob::WritePageNumberField(std::string_view number) {
    // On the stack while it fits: the field is at most 256 + the number wide.
    const std::int64_t width = std::int64_t{MarginRight} - Column + 1;
    char field[256 + 64 + 1];
    if (PageNumberFieldSize(number.size(), width) > sizeof field) {
        WriteChars(PageNumberField(number, width));
        return;
    }
    WriteChars({field, lecterna::WritePageNumberField(field, number, width)});
}

}  // namespace lecterna
