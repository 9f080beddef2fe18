#include "print/body_lines.h"

#include "objects/cp437_text.h"
#include "objects/pstring.h"
#include "objects/utf8_text.h"

namespace lecterna {

std::string_view OutTextAs(TOutText out, std::string_view text, std::string& scratch) {
    switch (out) {
        case TOutText::AsTheyAre: break;
        case TOutText::FileBytes:
            if (!HoldsRawBytes(text)) break;
            scratch = Utf8ToFileBytes(text);
            return scratch;
        case TOutText::PrinterCp437:
            if (IsAscii(text)) break;
            scratch = Utf8ToPrinterCp437(text);
            return scratch;
    }
    return text;
}

TBodyLine TBodyLineFormat::Line(std::int32_t line, const char* item, std::int32_t column) {
    TBodyLine body;
    if (Numbers && line < NumberedEnd) {
        const std::int64_t n = std::int64_t{line} + 1;
        // Counting up in place, where no digit is added in front, saves a division per digit.
        if (n != numbered_ + 1 || !StepLineNumberField(number_, numberLength_))
            numberLength_ = WriteLineNumberField(number_, n);
        numbered_ = n;
        body.Number = number_;
        body.NumberLength = numberLength_;
        column += static_cast<std::int32_t>(numberLength_);
    }
    if (column < Indent) body.Spaces = static_cast<std::size_t>(Indent - column);
    std::string_view text = StrView(item);
    if (text.size() > 255) text = text.substr(0, 255);
    body.Text = OutTextAs(Out, text, converted_);
    return body;
}

}  // namespace lecterna
