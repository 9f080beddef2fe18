#include "app/printing/print_range_dialog.h"

#include "print/page_number.h"
#include "tui/button.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/static_text.h"

namespace lecterna {

namespace {

// "1 to 12", or "i to xii" for a chapter numbered in roman numerals.
std::string PagesText(const TPageSpan& span) {
    return PageLabel(span.First, span.Roman) + " to " + PageLabel(span.Last(), span.Roman);
}

}  // namespace

TPrintRangeData WholeSpanData(const TPageSpan& span) {
    TPrintRangeData data;
    data.First.Set(PageLabel(span.First, span.Roman));
    data.Last.Set(PageLabel(span.Last(), span.Roman));
    return data;
}

bool ReadPageRange(const TPrintRangeData& data, const TPageSpan& span, TPageRange& range) {
    std::int64_t first = 0, last = 0;
    if (!ParsePageNumber(data.First.Get(), first) || !ParsePageNumber(data.Last.Get(), last)) return false;
    if (first > last || first > span.Last() || last < span.First) return false;
    range.First = first;
    range.Last = last;
    return true;
}

TPrintRangeDialog::TPrintRangeDialog(const TPageSpan& span) : TDialog(TRect(0, 0, 40, 10), "Print Range"), span_(span) {
    Options |= ofCentered;
    Insert(new TStaticText(TRect(2, 2, 38, 3), "\x03Pages " + PagesText(span) + " of this chapter"));
    const int length = static_cast<int>(kPageNumberLength);
    auto* first = new TInputLine(TRect(16, 4, 33, 5), length);
    Insert(first);
    Insert(new TLabel(TRect(3, 4, 15, 5), "~F~irst page", first));
    auto* last = new TInputLine(TRect(16, 5, 33, 6), length);
    Insert(last);
    Insert(new TLabel(TRect(3, 5, 15, 6), "~L~ast page", last));
    Insert(new TButton(TRect(7, 7, 17, 9), "O~k~", cmOK, bfDefault));
    Insert(new TButton(TRect(22, 7, 32, 9), "Cancel", cmCancel, bfNormal));
    SelectNext(false);
}

bool TPrintRangeDialog::Valid(TCommand command) {
    if (!TDialog::Valid(command)) return false;
    if (command != cmOK) return true;
    TPrintRangeData data;
    GetData(&data);
    TPageRange range;
    if (ReadPageRange(data, span_, range)) return true;
    const std::string message =
        "\x03Type two page numbers, the first not\r\n\x03"
        "above the last, within pages " +
        PagesText(span_) + ".";
    MessageBox(message, mfError | mfOKButton);
    return false;
}

}  // namespace lecterna
