#pragma once
// TCluster: a block of items with hot letters, laid out in columns of Size.Y rows (a column is as wide
// as its longest item plus the 5-cell box before it). Up and Down move the cursor through the items,
// Left and Right by a column, both wrapping; Space presses the item under the cursor; Alt and an item's
// hot letter (or the letter alone when the focused control does not take it) focuses the cluster and
// presses that item; a click focuses it and presses the item released on. Kinds say what a mark and a
// press are (TCheckBoxes, TRadioButtons).
//
// Data record: DataSize() = 2 bytes, Value as a 16-bit unsigned integer in the machine's byte order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

namespace lecterna {

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> items);

    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    bool HasHotKey(TKeyCode keyCode) const override;
    TPalette GetPalette() const override;  // 1 normal, 2 item under the cursor, 3 hot letter, 4 disabled
    std::size_t DataSize() override;
    void GetData(void* record) override;
    void SetData(const void* record) override;

    virtual bool Mark(int item) = 0;
    virtual void Press(int item) = 0;
    // The cursor moved to item by a key.
    virtual void MovedTo(int item);

    int Count() const { return static_cast<int>(Strings.size()); }
    // The item at a point in view coordinates, -1 for none.
    int FindSel(TPoint p) const;

    std::uint16_t Value = 0;
    int Sel = 0;  // the item under the cursor
    std::vector<std::string> Strings;

protected:
    // Draws every item as icon (5 cells) and its text; marked items show marker at icon[2].
    void DrawBox(std::string_view icon, char32_t marker);

private:
    int ColumnX(int item) const;  // the first cell of item's column
    int ColumnWidth(int column) const;
    bool HotItem(const TEvent& event, int& item) const;
    void PressAt(int item);
};
using PCluster = TCluster*;

}  // namespace lecterna
