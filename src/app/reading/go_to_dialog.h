#pragma once
// Go to: where in the front chapter to go, typed as a line number ("120"), a page number as printed
// ("p12", or "pxii" in a chapter numbered in roman numerals) or a percentage of the chapter ("50%").
// TGoToTarget turns the text into the line to put at the top, with the message for anything it cannot
// take; pages come from the chapter's page map (print/page_map.h), laid out on the first page asked
// for and kept. TGoToDialog holds the input line "~G~o to" (filled through TGoToData) and the buttons
// "O~k~" (the default) and "Cancel"; OK is taken only for a place the target accepts, otherwise an
// error box says what to type and the dialog stays open with the text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/record_string.h"
#include "book/book.h"
#include "print/page_map.h"
#include "tui/dialog.h"

namespace lecterna {

inline constexpr std::size_t kGoToLength = 20;

struct TGoToData {
    TRecordString<kGoToLength> Text;
};
static_assert(sizeof(TGoToData) == kGoToLength + 1);

class TGoToTarget {
public:
    // chapter and book are borrowed and must outlive the target; either may be nullptr (no lines).
    TGoToTarget(PChapter chapter, PBook book) : chapter_(chapter), book_(book) {}

    // The 0-based line text names; false with *message (one line or two, CR LF between) otherwise.
    bool Resolve(std::string_view text, std::int32_t& line, std::string* message = nullptr);

private:
    std::int32_t LineCount() const;
    const TPageMap& Map();

    PChapter chapter_;
    PBook book_;
    std::optional<TPageMap> map_;
};

class TGoToDialog : public TDialog {
public:
    // target is borrowed and must outlive the dialog.
    explicit TGoToDialog(TGoToTarget& target);

    bool Valid(TCommand command) override;

private:
    TGoToTarget& target_;
};

}  // namespace lecterna
