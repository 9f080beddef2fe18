#pragma once
// The plain body of a print job: its body lines as bytes, past the per-line hooks. TBodyLineFormat is the
// one rule for what such a line prints (its number field, the indent to the left margin, its characters
// as the device takes them, CR LF), whether a job lays the line out itself or another core does it ahead
// (body_prepare.h). TBodyText reads the text lines it prints, a batch at a time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "book/line_styles.h"
#include "print/page_number.h"

namespace lecterna {

// Enough spaces for any indent (MarginLeft is a byte).
inline constexpr std::string_view kPrintBlanks =
    "                                                                "
    "                                                                "
    "                                                                "
    "                                                                ";

// Copies a short run of bytes (a line's) with a few wide moves; a plain memcpy of a length the compiler
// knows is small becomes a string move instruction, slow to start for every line.
inline void CopyShort(char* to, const char* from, std::size_t n) {
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// How the characters of a text line reach a device.
enum class TOutText : std::uint8_t {
    AsTheyAre,  // code page 437 text, or UTF-8 known to hold no kept byte, to a device that takes UTF-8
    FileBytes,  // UTF-8 whose kept bytes go back out as themselves (Utf8ToFileBytes)
    PrinterCp437,  // UTF-8 to a code page 437 printer (Utf8ToPrinterCp437)
};
// Text as out says; scratch holds a converted text.
std::string_view OutTextAs(TOutText out, std::string_view text, std::string& scratch);

// text with its bold characters struck twice (c BS c) and its underlined ones over an underscore (_ BS c),
// as spans say (italic counts as underline): how a device that shows them (TakesStyles) is told. A
// character is UTF-8's when utf8, else a byte; control characters stay as they are. text when no span
// asks for either; else the result is in out.
std::string_view OverstrikeStyles(std::string_view text, std::span<const TStyleSpan> spans, bool utf8,
                                  std::string& out);

// One body line's pieces; Size bytes in all, Put writes them.
struct TBodyLine {
    const char* Number = nullptr;
    std::size_t NumberLength = 0;
    std::size_t Spaces = 0;
    std::string_view Text;
    std::size_t Size() const { return NumberLength + Spaces + Text.size() + 2; }
    // Writes the line at to, which has room for Size(); returns its end.
    char* Put(char* to) const {
        CopyShort(to, Number, NumberLength);
        to += NumberLength;
        CopyShort(to, kPrintBlanks.data(), Spaces);
        to += Spaces;
        CopyShort(to, Text.data(), Text.size());
        to += Text.size();
        to[0] = '\r';
        to[1] = '\n';
        return to + 2;
    }
};

class TBodyLineFormat {
public:
    bool Numbers = false;  // lines below NumberedEnd begin with their 1-based number
    std::int32_t NumberedEnd = 0;
    std::int32_t Indent = -1;  // the left margin, or -1 without margins
    TOutText Out = TOutText::AsTheyAre;
    bool Utf8 = false;  // the text's characters are UTF-8's, for the styles

    // Line `line` (0-based), whose stored text is item (a PString, nullptr for none), begun at column, with
    // styles as OverstrikeStyles sets them; valid until the next call. Lines in order count their numbers up
    // in place.
    TBodyLine Line(std::int32_t line, const char* item, std::int32_t column, std::span<const TStyleSpan> styles = {});

private:
    char number_[kLineNumberRoom];
    std::size_t numberLength_ = 0;
    std::int64_t numbered_ = -1;  // the number in number_
    std::string converted_;
    std::string styled_;
};

// The text lines a plain body prints, read a batch at a time in order.
class TBodyText {
public:
    virtual ~TBodyText() = default;
    // Lines below it have text; those from it on print empty.
    std::int32_t TextEnd = 0;
    // Puts the items of first .. first + count - 1 (all below TextEnd, count at most kBatch) into items.
    virtual void Read(std::int32_t first, std::int32_t count, const char** items) = 0;
    // The items of the last Read are no longer needed.
    virtual void Release(std::int32_t count, const char** items) {
        static_cast<void>(count);
        static_cast<void>(items);
    }
    static constexpr std::int32_t kBatch = 64;
};

}  // namespace lecterna
