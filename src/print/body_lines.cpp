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

std::string_view OverstrikeStyles(std::string_view text, std::span<const TStyleSpan> spans, bool utf8,
                                  std::string& out) {
    constexpr std::uint8_t kStruck = kStyleBold | kStyleUnderline | kStyleItalic;
    bool any = false;
    for (const TStyleSpan& span : spans) any = any || (span.Style.Flags & kStruck);
    if (!any) return text;
    out.clear();
    auto span = spans.begin();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        if (utf8)
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        const std::string_view c = text.substr(at, end - at);
        while (span != spans.end() && std::size_t{span->Start} + span->Length <= at) ++span;
        const std::uint8_t flags = span != spans.end() && span->Start <= at ? span->Style.Flags : 0;
        if ((flags & (kStyleUnderline | kStyleItalic)) && static_cast<unsigned char>(c[0]) >= 0x20) out += "_\b";
        out += c;
        if ((flags & kStyleBold) && static_cast<unsigned char>(c[0]) >= 0x20) (out += '\b') += c;
        at = end;
    }
    return out;
}

TBodyLine TBodyLineFormat::Line(std::int32_t line, const char* item, std::int32_t column,
                                std::span<const TStyleSpan> styles) {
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
    if (!styles.empty()) text = OverstrikeStyles(text, styles, Utf8, styled_);
    body.Text = OutTextAs(Out, text, converted_);
    return body;
}

}  // namespace lecterna
