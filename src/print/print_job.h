#pragma once
// TPrintJob: lays out a text as printed pages on a TPrintDevice. Each page: a top margin, a header line,
// body lines indented to the left margin up to the bottom margin, a footer or page-number line, and fill
// lines up to the page length. The job kinds supply the text (AtEnd, PrintLine) and the header, footer
// and page-number content. A job is used once: construct, set Device, Run, dispose. It borrows Device and
// whatever text it prints, which must outlive it.
//
// Two counters: LineNo counts every line end sent, while TextLine, the position in the text, moves only
// with body lines, so the line ends of margins, header and footer never skip a text line.
// Every setting is safe: counters are wide, so no page loops forever, and a page with room for no body
// line ends the job after it.
//
// Form feeds in the text end pages, line by line: a line that begins with one starts a new page, one
// later in a line ends the page after that line, and a line of form feeds alone prints nothing and ends
// the page. The rest of an ended page is blank lines, so its footer keeps its place; a page that has no
// text line yet is not ended again, so no form feed makes an empty page. The form feeds themselves are
// never printed: the page end sends the one the device sends. Other control bytes pass as they are.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "collections/form_feed_lines.h"
#include "objects/object.h"
#include "objects/pstring.h"
#include "print/body_lines.h"
#include "print/page_number.h"
#include "print/print_device.h"

namespace lecterna {

// Option bits of TPrintJob::Options.
inline constexpr std::uint32_t poLineNumbers = 0x01;  // each body line starts with its line number
inline constexpr std::uint32_t poHeader = 0x02;
inline constexpr std::uint32_t poFooter = 0x04;
inline constexpr std::uint32_t poPageNumbers = 0x08;  // in the footer, or on a line of its own
inline constexpr std::uint32_t poMargins = 0x20;  // MarginTop, MarginLeft and LinesPerPage apply

// One page as the page loop lays it out with options, top and bottom: the body lines it holds (0: no room
// for text) and its line ends before the fill up to the page length.
struct TPageShape {
    std::int32_t BodyLines = 0;
    std::int32_t Lines = 0;
};
TPageShape PageShape(std::uint32_t options, std::int32_t top, std::int32_t bottom);

// Where a job stands between two pages: what its page loop goes on from.
struct TPagePlace {
    std::int32_t TextLine = 0;
    std::int64_t PageNo = 1;
    std::int64_t LineNo = 0;
    std::int32_t PageLine = 0;
    bool Ended = false;  // a page had no room for a body line: no page follows
};

class TPrintJob : public TObject {
public:
    ~TPrintJob() override;
    PPrintDevice Device = nullptr;  // borrowed; set before Run
    std::int32_t Column = 0;  // screen columns written on the current line
    // The text's characters are UTF-8 (a UTF-8 chapter), else code page 437 bytes: the device is told at Run,
    // columns are counted by character, and each destination gets the text as it takes it (OutText).
    bool TextUtf8 = false;
    // A UTF-8 text may hold kept bytes, unless whoever loaded it knows it holds none: then its lines go to
    // a device that takes UTF-8 as they are, with no look at each.
    bool TextKeepsBytes = true;
    std::uint32_t Options = 0;
    std::int64_t LineNo = 0;  // line ends sent by this job
    std::int32_t PageLine = 0;  // line ends on the current page
    std::uint8_t LinesPerPage = 66;  // the page is filled to this many lines (with margins)
    std::uint8_t MarginBottom = 66;  // page line of the footer; without one the body runs to it
    std::uint8_t MarginLeft = 0;  // lines start in this column (with margins)
    std::uint8_t MarginRight = 80;  // bounds the header, the footer and the page number
    std::uint8_t MarginTop = 0;  // blank lines at the top of a page (with margins)
    std::int64_t PageNo = 1;  // the current page's number
    std::int32_t TextLine = 0;  // 0-based index of the next text line to print

    virtual void BeginPage();
    virtual void EndPage();
    // Prints every page of the text; prints nothing without a Device or when the text is empty.
    virtual void Run();
    virtual void PrintFooter();
    virtual void PrintHeader();
    virtual void FillPage();
    virtual void Indent();
    virtual void PrintTopMargin();
    virtual void PrintPageNumber();
    virtual bool AtEnd() = 0;
    virtual void NextLine();
    // Writes text line TextLine without ending the line; nothing past the end of the text.
    virtual void PrintLine() = 0;
    // On a body line that holds text: the line's 1-based number right-aligned in 5 columns and a space.
    virtual void PrintLineNumber();

    // True when this job has text to print but a page of its settings has no room for a text line, so
    // running it would print pages without the text; top and bottom then take the margins that say why.
    // A job kind that runs other jobs asks each of them.
    virtual bool LacksRoomForText(std::int32_t& top, std::int32_t& bottom);
    // The body lines one page holds with the current settings and Options; 0 for none.
    std::int32_t BodyLinesPerPage() const;

    // The page loop of Run, once Run has begun: lays out up to most pages from where the job stands and
    // returns how many. Place and MoveTo let a copy (CopyForPages) take up the loop where another stands.
    std::int64_t RunPages(std::int64_t most);
    // True while a page follows: text is left and no page lacked room for it.
    bool PagesLeft();
    TPagePlace Place() const;
    void MoveTo(const TPagePlace& place);
    // A job with this one's settings, text and state, that lays out any of its pages on another thread
    // while this one waits, byte for byte as this one would; nullptr (the default) when the kind cannot
    // vouch for that. Only a final kind answers, so that no kind derived from it is copied as its base.
    virtual std::unique_ptr<TPrintJob> CopyForPages() const;

protected:
    TPrintJob();
    // Copies the settings, the text's form feeds and the state of other (not its device's pages).
    TPrintJob(const TPrintJob& other);

    // Writes characters of the text and advances Column.
    void WriteChars(std::string_view chars);
    // Text as the device takes it: as it is, except that UTF-8 goes to a code page 437 printer as code page
    // 437 (Utf8ToPrinterCp437), and elsewhere with its kept bytes as the file's bytes (Utf8ToFileBytes).
    // scratch holds a converted text.
    std::string_view OutText(std::string_view text, std::string& scratch) const;
    // How the text's lines reach the device (TextUtf8, TextKeepsBytes and the device's TakesCp437).
    TOutText TextOut() const;
    // The longest start of text that takes at most columns screen columns.
    std::string_view FitColumns(std::string_view text, std::int32_t columns) const;
    // Writes the page-number field, MarginRight - Column + 1 wide, holding number.
    void WritePageNumberField(std::string_view number);

    // Prints count body lines to lines, byte for byte as the hooks would, without running them; false when
    // this kind cannot vouch that its body hooks (Indent, PrintLineNumber, PrintLine, NextLine, AtEnd) are
    // the plain ones, and the hooks run instead. Only a final kind answers true, so that no kind derived
    // from it can override a hook and be bypassed.
    virtual bool PrintPlainBody(std::int32_t count, bool margins, TPlainLines lines);
    // True when this kind vouches that its page hooks (margins, header, footer, page number, fill, page
    // ends) end the lines the plain ones end, so that a page whose lines go nowhere is counted, not laid
    // out. Only a final kind answers true.
    virtual bool PlainPages() const;
    // The plain body for a kind whose text lines are PStrings: lines before numberedEnd get a line number,
    // text gives the lines' text.
    void WritePlainBody(std::int32_t count, bool margins, TPlainLines lines, std::int32_t numberedEnd, TBodyText& text);
    // The styles of text line `line`, for a device that takes them; none (the default) for a kind without.
    virtual std::span<const TStyleSpan> LineStyles(std::int32_t line);
    // The lines of the text that hold form feeds, asked once per job; nullptr (the default): none.
    virtual std::shared_ptr<const TFormFeedLines> FindFormFeeds();
    // Moves TextLine past lines of form feeds alone, which a page does not begin with.
    void SkipFormFeedLines();
    // Writes a text line's characters without its form feeds.
    void WriteText(std::string_view text);

private:
    // Lays out one page; returns how many body lines it held.
    int RunPage(bool margins);
    // A page of PlainPages whose lines go nowhere: the counters moved as laying it out would move them.
    int CountPage(bool margins);
    // Prints body lines while PageLine is below below, adding them to bodyLines.
    void PrintBody(std::int32_t below, bool margins, int& bodyLines);
    // One body line as the form feeds have it: a text line, a blank one on an ended page, or none.
    void PrintBodySlot(bool margins);
    void PrintBodyLine(bool margins);
    const TFormFeedLines& FormFeeds();
    std::uint8_t FormFeedKindAt(std::int32_t line);
    // True when a line of first .. first + count - 1 holds a form feed.
    bool FormFeedWithin(std::int32_t first, std::int32_t count);

    bool bodyLine_ = false;  // Indent is preparing a body line
    bool textOnPage_ = false;  // the page holds a text line
    bool pageEnded_ = false;  // a form feed ended the page: its other body lines are blank
    bool anyFormFeed_ = false;  // the text holds one: set by Run
    bool noRoom_ = false;  // a page held no body line: the loop stops
    bool formFeedsFound_ = false;
    std::shared_ptr<const TFormFeedLines> formFeeds_;
};
using PPrintJob = TPrintJob*;

}  // namespace lecterna
