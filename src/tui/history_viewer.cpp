#include "tui/history_viewer.h"

#include "objects/utf8_text.h"
#include "tui/history_list.h"
#include "tui/input_line.h"
#include "tui/scroll_bar.h"

namespace lecterna {

namespace {

// Frame, frame, icons, bar page, bar arrows, list, focused entry, spare; dialog entries.
constexpr char kHistoryWindowPalette[] = {dcInputNormal,       dcInputNormal, dcInputArrows,   wcScrollBarPage,
                                          wcScrollBarControls, dcInputNormal, dcInputSelected, dcInputNormal};
// Normal, inactive, focused, selected, divider; history window entries.
constexpr char kHistoryViewerPalette[] = {wcScrollerNormal, wcScrollerNormal, wcScrollerSelected, wcScrollerNormal,
                                          wcScrollerNormal};

}  // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                               std::uint8_t historyId)
    : TListViewer(bounds, 1, hScrollBar, vScrollBar), HistoryId(historyId) {
    // The count is taken once while GetText reads the list live, so the list must not change while
    // the viewer exists.
    SetRange(HistoryCount(historyId));
    // The first entry is the text the input line holds now; offer the one before it.
    if (Range > 1) FocusItem(1);
}

TPalette THistoryViewer::GetPalette() const { return TPalette(kHistoryViewerPalette, sizeof kHistoryViewerPalette); }

std::string THistoryViewer::GetText(int item, int maxLen) {
    if (maxLen <= 0) return {};
    const std::string text = HistoryStr(HistoryId, item);
    return text.substr(0, FitBytes(text, static_cast<std::size_t>(maxLen)));
}

// Replaces the base class's broadcast: ending the modal run is enough, as the item stays in
// Focused.
void THistoryViewer::SelectItem(int) { EndModal(cmOK); }

void THistoryViewer::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown && event.KeyCode == kbEsc) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId) : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    TScrollBar* bar = StandardScrollBar(sbVertical);
    TRect r = GetExtent();
    r.Grow(-1, -1);
    Viewer = new THistoryViewer(r, nullptr, bar, historyId);
    Insert(Viewer);
}

TPalette THistoryWindow::GetPalette() const { return TPalette(kHistoryWindowPalette, sizeof kHistoryWindowPalette); }

void THistoryWindow::HandleEvent(TEvent& event) {
    // Tested before the base handler, since a press outside belongs to no subview and would not
    // close the window.
    if (event.What == evMouseDown && !MouseInView(event.Where)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
    // Checked after the base handler, so a cancel command still unhandled there ends the run.
    if (event.What == evCommand && event.Command == cmCancel) {
        EndModal(cmCancel);
        ClearEvent(event);
    }
}

std::string THistoryWindow::GetSelection() {
    if (!Viewer || Viewer->Range == 0) return {};
    // The limit is that of an input line, not the column width, so an entry cut short on screen is
    // returned in full.
    return Viewer->GetText(Viewer->Focused, kInputLineMax);
}

}  // namespace lecterna
