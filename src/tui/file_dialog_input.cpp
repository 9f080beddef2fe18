#include "tui/file_dialog_input.h"

#include "tui/file_list_scan.h"

namespace lecterna {

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen, const std::string* wildCard)
    : TInputLine(bounds, maxLen), WildCard(wildCard) {
    EventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    if (event.What == evBroadcast && event.Command == cmFileFocused && !(State & sfSelected) && event.InfoPtr) {
        const auto* r = static_cast<const TSearchRec*>(event.InfoPtr);
        const std::string wild = WildCard ? *WildCard : std::string();
        // ".." shows the wildcard alone, so that Enter after climbing lists again instead of climbing on.
        Data = r->Name == ".." ? wild : r->Folder ? r->Name + "/" + wild : r->Name;
        Data.resize(std::min(Data.size(), static_cast<std::size_t>(MaxLen)));
        SelectAll(false);
    }
}

}  // namespace lecterna
