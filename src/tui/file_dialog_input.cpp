#include "tui/file_dialog_input.h"

#include "tui/file_list_scan.h"

namespace lecterna {

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen, const std::string* wildCard)
    : TInputLine(bounds, maxLen), WildCard(wildCard) {
    EventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmFileFocused && !(State & sfSelected) &&
        event.InfoPtr) {
        const auto* r = static_cast<const TSearchRec*>(event.InfoPtr);
        Data = r->Folder ? r->Name + "/" + (WildCard ? *WildCard : std::string()) : r->Name;
        Data.resize(std::min(Data.size(), static_cast<std::size_t>(MaxLen)));
        SelectAll(false);
    }
}

}  // namespace lecterna
