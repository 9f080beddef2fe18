#pragma once
// TPdfRenderer: sets the pages of a print job as a PDF document through cairo and pango. It takes the
// bytes a print file would hold (CR LF ends a line, a form feed ends a page) and draws each page's lines
// in one monospace font found through fontconfig (DejaVu Sans Mono), embedded and searchable, each
// character in its column, so the text read back from the PDF is the print file's. Overstruck
// characters ("X", backspace, "X") print bold, underscored ones ("_", backspace, "X") underlined.
// One font size serves the whole document: the largest (up to 12 points) at which the widest line and
// the longest page fit the paper inside half-inch margins, so the caller says both before the first page.
// Beside the text: the title and the date in the document's information, an outline entry for each
// chapter and a label for each page. Failures are results: Ok() and Error() tell them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "print/paper_size.h"

namespace lecterna {

enum class TPdfEncoding { Cp437, Utf8 };

struct TPdfSettings {
    TPaper Paper;
    std::string Title;  // UTF-8
    std::string Date;  // ISO 8601 ("2027-01-03T15:40:00Z"); empty: now
    std::int64_t Columns = 80;  // the widest line the pages hold, in columns
    std::int64_t Lines = 66;  // the most lines a page holds
};

// The measure of a print job's bytes: its widest line and its longest page. Feed it the bytes in pieces.
class TPdfExtent {
public:
    void Feed(std::string_view bytes, TPdfEncoding encoding);
    std::int64_t Columns() const;
    std::int64_t Lines() const;

private:
    std::int64_t columns_ = 0, lines_ = 0;
    std::int64_t column_ = 0, line_ = 0;
    bool afterCr_ = false;
    int utf8Left_ = 0;
};

class TPdfRenderer {
public:
    // out receives the document; it returns false when it could not take the bytes.
    using TWrite = bool (*)(void* context, const unsigned char* bytes, std::size_t count);
    TPdfRenderer(const TPdfSettings& settings, TWrite write, void* context);
    ~TPdfRenderer();
    TPdfRenderer(const TPdfRenderer&) = delete;
    TPdfRenderer& operator=(const TPdfRenderer&) = delete;

    // The text of the pages that follow.
    void SetEncoding(TPdfEncoding encoding) { encoding_ = encoding; }
    // An outline entry that leads to the next page begun.
    void Chapter(std::string_view titleUtf8);
    // The label of the next page begun ("iv", "12"); empty: none.
    void Label(std::string_view labelUtf8);
    // Bytes of the pages, in pieces of any size.
    void Feed(std::string_view bytes);
    // Ends the document (a page left open is ended). True when the whole document was written.
    bool Finish();

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    std::int64_t Pages() const { return pages_; }
    // The font and size the pages are set in: "DejaVu Sans Mono 9.8".
    std::string FontName() const;

    struct TState;  // cairo's and pango's objects, the page and the line being set

private:
    void BeginPage();
    void EndPage();
    void EndLine();
    void Fail(std::string message);

    std::unique_ptr<TState> state_;
    TPdfEncoding encoding_ = TPdfEncoding::Cp437;
    std::string error_;
    std::int64_t pages_ = 0;
};

}  // namespace lecterna
