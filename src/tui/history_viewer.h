#pragma once
// The drop-down of a history list: THistoryWindow, a small framed window with a vertical scroll bar
// and a THistoryViewer listing the entries of one history id, the most recent first. Run modally (by
// THistory): Enter, Space or a double click ends it with cmOK, Esc, the close icon or a click outside
// it with cmCancel. GetSelection gives the focused entry.
#include <cstdint>
#include <string>

#include "tui/list_viewer.h"
#include "tui/window.h"

namespace lecterna {

class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, std::uint8_t historyId);

    TPalette GetPalette() const override;  // into the history window's entries
    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    void SelectItem(int item) override;

    std::uint8_t HistoryId;
};

class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, std::uint8_t historyId);

    TPalette GetPalette() const override;  // into the dialog's input line colours
    void HandleEvent(TEvent& event) override;
    // The focused entry ("" when the list is empty).
    std::string GetSelection();

    THistoryViewer* Viewer = nullptr;  // owned as a subview
};

}  // namespace lecterna
