#include "tui/history.h"

#include "tui/group.h"
#include "tui/history_list.h"
#include "tui/history_viewer.h"
#include "tui/input_line.h"

namespace lecterna {

namespace {

constexpr char kHistoryPalette[] = {dcHistoryArrow, dcHistorySides};
constexpr int kDropDownRows = 7;

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    // Post-processing lets the button see the Down key after the focused line has declined it.
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette THistory::GetPalette() const { return TPalette(kHistoryPalette, sizeof kHistoryPalette); }

void THistory::Draw() {
    TDrawBuffer b;
    b.MoveCStr(0, "▐~↓~▌", GetColor(0x0102));
    WriteLine(0, 0, Size.X, Size.Y, b);
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
    auto* w = new THistoryWindow(bounds, HistoryId);
    w->HelpCtx = Link ? Link->HelpCtx : hcNoContext;
    return w;
}

void THistory::RecordHistory(std::string_view text) { HistoryAdd(HistoryId, text); }

void THistory::Open() {
    if (!Link || !Owner || !Link->Focus()) return;
    RecordHistory(Link->Data);
    // Under the line, one cell wider each side, inside the owner and above its bottom frame row.
    TRect r = Link->GetBounds();
    r.A.X -= 1;
    r.B.X += 1;
    r.A.Y -= 1;
    r.B.Y += kDropDownRows;
    r.Intersect(Owner->GetExtent());
    r.B.Y -= 1;
    if (r.Empty()) return;
    THistoryWindow* w = InitHistoryWindow(r);
    if (!w) return;
    if (Owner->ExecView(w) == cmOK) {
        std::string chosen = w->GetSelection();
        Link->SetText(chosen);
        Message(Owner, evBroadcast, cmHistoryChosen, Link);
    }
    delete w;
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    bool open = event.What == evMouseDown ||
                (event.What == evKeyDown && event.KeyCode == kbDown && Link && (Link->State & sfFocused));
    if (open) {
        Open();
        // The event is consumed even when Open returned early, for instance because the line
        // refused the focus.
        ClearEvent(event);
    } else if (event.What == evBroadcast && Link &&
               ((event.Command == cmReleasedFocus && event.InfoPtr == Link) || event.Command == cmRecordHistory)) {
        RecordHistory(Link->Data);
    }
}

}  // namespace lecterna
