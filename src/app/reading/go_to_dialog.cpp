#include "app/reading/go_to_dialog.h"

#include <algorithm>

#include "objects/ascii_fold.h"
#include "print/page_number.h"
#include "tui/button.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/static_text.h"

namespace lecterna {

namespace {

constexpr const char* kGoToHelp = "\x03Type a line number, a page such as p12,\r\n\x03or a percentage such as 50%.";

// Decimal digits only, at most 9 of them (so any value fits a line index).
bool ParseCount(std::string_view text, std::int64_t& n) {
    if (text.empty() || text.size() > 9) return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::int32_t TGoToTarget::LineCount() const { return chapter_ && chapter_->Lines ? chapter_->FileLines() : 0; }

const TPageMap& TGoToTarget::Map() {
    if (!map_) map_ = ChapterPageMap(chapter_, book_);
    return *map_;
}

bool TGoToTarget::Resolve(std::string_view text, std::int32_t& line, std::string* message) {
    auto fail = [&](std::string why) {
        if (message) *message = std::move(why);
        return false;
    };
    const std::string_view typed = TrimSpaces(text);
    const std::int32_t count = LineCount();
    if (count == 0) return fail("\x03This chapter has no lines.");
    std::int64_t n = 0;
    if (!typed.empty() && typed.back() == '%') {
        if (!ParseCount(TrimSpaces(typed.substr(0, typed.size() - 1)), n)) return fail(kGoToHelp);
        if (n > 100)
            return fail(
                "\x03"
                "A percentage goes from 0% to 100%.");
        line = chapter_->RowOfFileLine(static_cast<std::int32_t>(std::min<std::int64_t>(n * count / 100, count - 1)));
        return true;
    }
    if (!typed.empty() && (typed.front() == 'p' || typed.front() == 'P')) {
        std::int64_t page = 0;
        if (!ParsePageNumber(typed.substr(1), page)) return fail(kGoToHelp);
        const TPageMap& map = Map();
        if (map.Pages.empty()) return fail("\x03This chapter has no lines to print.");
        const std::ptrdiff_t index = map.FindNumber(page);
        if (index < 0)
            return fail("\x03This chapter prints pages " + map.Label(0) + " to " +
                        map.Label(static_cast<std::ptrdiff_t>(map.Pages.size()) - 1) + ".");
        line = std::min(map.Pages[static_cast<std::size_t>(index)].FirstLine, count - 1);
        return true;
    }
    if (!ParseCount(typed, n)) return fail(kGoToHelp);
    if (n < 1 || n > count) return fail("\x03This chapter has lines 1 to " + std::to_string(count) + ".");
    line = chapter_->RowOfFileLine(static_cast<std::int32_t>(n - 1));
    return true;
}

TGoToDialog::TGoToDialog(TGoToTarget& target) : TDialog(TRect(0, 0, 48, 10), "Go To"), target_(target) {
    Options |= ofCentered;
    Insert(new TStaticText(TRect(2, 2, 46, 4), kGoToHelp));
    auto* text = new TInputLine(TRect(12, 5, 34, 6), static_cast<int>(kGoToLength));
    Insert(text);
    Insert(new TLabel(TRect(4, 5, 11, 6), "~G~o to", text));
    Insert(new TButton(TRect(10, 7, 20, 9), "O~k~", cmOK, bfDefault));
    Insert(new TButton(TRect(27, 7, 37, 9), "Cancel", cmCancel, bfNormal));
    SelectNext(false);
}

bool TGoToDialog::Valid(TCommand command) {
    if (!TDialog::Valid(command)) return false;
    if (command != cmOK) return true;
    TGoToData data;
    GetData(&data);
    std::int32_t line = 0;
    std::string message;
    if (target_.Resolve(data.Text.Get(), line, &message)) return true;
    MessageBox(message, mfError | mfOKButton);
    return false;
}

}  // namespace lecterna
