#include "app/finding/search_dialog.h"

#include <algorithm>
#include <cstring>

#include "tui/button.h"
#include "tui/check_boxes.h"
#include "tui/commands.h"
#include "tui/dialog.h"
#include "tui/history.h"
#include "tui/history_list.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/radio_buttons.h"

namespace lecterna {

void TSearchData::SetText(std::string_view text) {
    std::size_t n = std::min(text.size(), kMaxStringLength);
    std::memset(Text, 0, sizeof Text);
    Text[0] = static_cast<unsigned char>(n);
    std::memcpy(Text + 1, text.data(), n);
}

std::string TSearchData::GetText() const { return std::string(reinterpret_cast<const char*>(Text + 1), Text[0]); }

void TSearchData::SetOptions(TSearchOptions options) {
    Options =
        static_cast<std::uint16_t>((options.Pattern ? kSearchPattern : 0) | (options.MatchCase ? kSearchMatchCase : 0) |
                                   (options.WholeWords ? kSearchWholeWords : 0));
}

TSearchOptions TSearchData::GetOptions() const {
    return {(Options & kSearchPattern) != 0, (Options & kSearchMatchCase) != 0, (Options & kSearchWholeWords) != 0};
}

namespace {

// A text picked from the history brings back the check boxes it was searched with.
class TSearchDialog : public TDialog {
public:
    using TDialog::TDialog;

    void HandleEvent(TEvent& event) override {
        const std::string text = Text ? Text->Data : std::string();
        const std::uint16_t boxes = Boxes ? Boxes->Value : 0;
        const std::uint16_t scope = Scope ? Scope->Value : 0;
        TDialog::HandleEvent(event);
        if (event.What == evBroadcast && event.Command == cmHistoryChosen && Text && event.InfoPtr == Text && Boxes) {
            Boxes->Value = static_cast<std::uint16_t>(HistoryTagOf(kSearchHistoryId, Text->Data) & kSearchAllOptions);
            Boxes->DrawView();
        }
        if (OnEdit && Text && Boxes && Scope && (Text->Data != text || Boxes->Value != boxes || Scope->Value != scope))
            OnEdit(Text->Data, static_cast<std::uint16_t>(Boxes->Value & kSearchAllOptions),
                   static_cast<std::uint16_t>(Scope->Value));
    }

    TSearchEdit OnEdit;

    TInputLine* Text = nullptr;
    TCheckBoxes* Boxes = nullptr;
    TRadioButtons* Scope = nullptr;
};

}  // namespace

TDialog* NewSearchDialog(TSearchEdit onEdit) {
    auto* d = new TSearchDialog(TRect(10, 2, 69, 12), "Search");
    d->OnEdit = std::move(onEdit);
    d->Options |= ofCenterX;
    auto* text = new TInputLine(TRect(15, 2, 42, 3), static_cast<int>(kMaxStringLength));
    d->Insert(text);
    d->Insert(new THistory(TRect(42, 2, 45, 3), text, kSearchHistoryId));
    d->Insert(new TLabel(TRect(1, 2, 14, 3), "~T~ext to find", text));
    auto* scope = new TRadioButtons(TRect(15, 4, 44, 5), {"~C~hapter", "~B~ook"});
    d->Insert(scope);
    d->Scope = scope;
    d->Insert(new TLabel(TRect(2, 4, 8, 5), "~S~cope", scope));
    d->Text = text;
    d->Boxes = new TCheckBoxes(TRect(15, 6, 44, 9), {"~R~egular expression", "Match c~a~se", "~W~hole words"});
    d->Insert(d->Boxes);
    d->Insert(new TButton(TRect(47, 2, 57, 4), "O~k~", cmOK, bfDefault));
    d->Insert(new TButton(TRect(47, 4, 57, 6), "Cancel", cmCancel, bfNormal));
    d->SelectNext(false);
    return d;
}

}  // namespace lecterna
