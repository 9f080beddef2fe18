#pragma once
// TPrintRangeDialog: asks which pages of the front chapter Print range prints. It tells the chapter's
// pages ("Pages 1 to 12 of this chapter"), holds the input lines "~F~irst page" and "~L~ast page" (filled
// in by the caller through TPrintRangeData) and the buttons "O~k~" (the default) and "Cancel". OK is taken
// only for two page numbers (decimal, or roman as printed) with the first not above the last and a range
// that meets the chapter's pages; otherwise an error box says what to type and the dialog stays open.
#include <cstddef>

#include "app/shell/record_string.h"
#include "print/page_map.h"
#include "print/page_range_device.h"
#include "tui/dialog.h"

namespace lecterna {

// Long enough for any roman page number ("mmmdccclxxxviii") and any page count in decimal.
inline constexpr std::size_t kPageNumberLength = 15;

struct TPrintRangeData {
    TRecordString<kPageNumberLength> First;
    TRecordString<kPageNumberLength> Last;
};
static_assert(sizeof(TPrintRangeData) == 2 * (kPageNumberLength + 1));

// The record filled with the whole span, numbers written as the chapter prints them.
TPrintRangeData WholeSpanData(const TPageSpan& span);

// The range typed in data: true when both are page numbers, the first is not above the last, and the
// range meets span.
bool ReadPageRange(const TPrintRangeData& data, const TPageSpan& span, TPageRange& range);

class TPrintRangeDialog : public TDialog {
public:
    explicit TPrintRangeDialog(const TPageSpan& span);

    bool Valid(TCommand command) override;

private:
    TPageSpan span_;
};

}  // namespace lecterna
