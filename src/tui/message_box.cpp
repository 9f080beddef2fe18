/*
 * Builds and runs modal message dialogs from a text and one word of option bits. The low bits
 * choose the title and the high bits choose the buttons, so the sizing code and the dialog builder
 * both read the same word and agree on the row of buttons. MessageBox measures the text against
 * its host, builds the dialog, asks for centring and runs it; MessageBoxRect skips the measuring.
 * Both delete the dialog once its command is known.
 */
#include "tui/message_box.h"

#include <algorithm>

#include "tui/button.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/program.h"
#include "tui/static_text.h"
#include "tui/static_text_layout.h"

namespace lecterna {

namespace {

struct TButtonKind {
    std::uint16_t flag;
    const char* title;
    TCommand command;
};
// Table order is also screen order, and the first entry whose flag is set becomes the default
// button: mfOKCancel shows OK, then Cancel, with OK as the default.
constexpr TButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
constexpr int kMinTextWidth = 24;
constexpr int kSideSpace = 3;  // frame and margin on either side of the text
constexpr int kExtraRows = 6;  // frame, blank, blank, two button rows, frame

int ButtonCount(std::uint16_t options) {
    int n = 0;
    for (const TButtonKind& b : kButtons)
        if (options & b.flag) ++n;
    return n;
}

// Gaps stand only between buttons, so three need 3 * 10 + 2 * 2 = 34 columns.
int ButtonRowWidth(int n) { return n > 0 ? n * kButtonWidth + (n - 1) * kButtonGap : 0; }

// The widest line the message asks for, without centre marks.
int LongestLine(std::string_view msg) {
    int longest = 0, len = 0;
    bool lineStart = true;
    for (char c : msg) {
        if (c == '\r' || c == '\n') {
            len = 0;
            lineStart = true;
            continue;
        }
        // Only a mark that opens a line is left out of the count; a later one counts as a
        // character. A mark, "Hi", CR LF and "there" give 2 and then 5, so the result is 5.
        if (!(lineStart && c == kCentreMark)) longest = std::max(longest, ++len);
        lineStart = false;
    }
    return longest;
}

// Boxes run on the desktop, or on the program when it has none.
TGroup* ExecHost() {
    if (Desktop) return Desktop;
    return Application;
}

}  // namespace

std::string_view MessageBoxTitle(std::uint16_t options) {
    // mfWarning is 0, so it has no case of its own and comes out of the default.
    switch (options & 0x0003) {
        case mfError: return "Error";
        case mfInformation: return "Information";
        case mfConfirmation: return "Confirm";
        default: return "Warning";
    }
}

// "Done" with mfOKButton on an 80 by 25 desktop: the text wants 4 columns, the button 10, the
// title 15 - 6 = 9, so the minimum of 24 wins; one line gives a box of 30 by 7.
TRect MessageBoxBounds(std::string_view msg, std::uint16_t options, TPoint desktopSize) {
    int buttons = ButtonRowWidth(ButtonCount(options));
    int title = static_cast<int>(MessageBoxTitle(options).size()) + 8;  // room for the title and icons
    int maxText = std::max(desktopSize.X - 2 * kSideSpace - 2, 1);  // leave room for the shadow
    int text = std::max({LongestLine(msg), kMinTextWidth, buttons, title - 2 * kSideSpace});
    text = std::min(text, maxText);
    int lines = std::max(static_cast<int>(LayoutStaticText(msg, text).size()), 1);
    int width = text + 2 * kSideSpace;
    // The desktop's height caps the box, but never below 7 rows, which leaves one row for text.
    int height = std::min(lines + kExtraRows, std::max(desktopSize.Y, kExtraRows + 1));
    return TRect(0, 0, width, height);
}

TDialog* NewMessageDialog(const TRect& bounds, std::string_view msg, std::uint16_t options) {
    auto* dialog = new TDialog(bounds, MessageBoxTitle(options));
    int w = bounds.Width(), h = bounds.Height();
    dialog->Insert(new TStaticText(TRect(kSideSpace, 2, w - kSideSpace, std::max(h - 4, 3)), msg));
    int n = ButtonCount(options);
    int x = (w - ButtonRowWidth(n)) / 2;
    bool first = true;
    for (const TButtonKind& b : kButtons) {
        if (!(options & b.flag)) continue;
        // The buttons take rows h - 3 and h - 2, leaving the last row to the frame. With w = 30
        // and two buttons, the row is 22 wide and starts at x = 4, then 16.
        TRect r(x, h - 3, x + kButtonWidth, h - 1);
        dialog->Insert(new TButton(r, b.title, b.command, first ? bfDefault : bfNormal));
        first = false;
        x += kButtonWidth + kButtonGap;
    }
    dialog->SelectNext(false);
    return dialog;
}

std::uint16_t MessageBoxRect(const TRect& bounds, std::string_view msg, std::uint16_t options) {
    TGroup* host = ExecHost();
    if (!host) return cmCancel;
    TDialog* dialog = NewMessageDialog(bounds, msg, options);
    std::uint16_t result = host->ExecView(dialog);
    delete dialog;
    return result;
}

std::uint16_t MessageBox(std::string_view msg, std::uint16_t options) {
    TGroup* host = ExecHost();
    if (!host) return cmCancel;
    TRect r = MessageBoxBounds(msg, options, host->Size);
    TDialog* dialog = NewMessageDialog(r, msg, options);
    dialog->Options |= ofCentered;
    std::uint16_t result = host->ExecView(dialog);
    delete dialog;
    return result;
}

std::uint16_t MessageBox(std::string_view format, std::initializer_list<TFormatArg> params, std::uint16_t options) {
    return MessageBox(FormatStr(format, params), options);
}

}  // namespace lecterna
