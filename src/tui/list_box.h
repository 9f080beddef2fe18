#pragma once
// TListBox: a list viewer of the strings in a collection of PString items (nullptr items read as empty).
// The collection is borrowed: the caller keeps it alive while the box shows it and frees it afterwards;
// NewList only changes which collection is shown.
//
// Data record (TListBoxRec, DataSize() = sizeof(TListBoxRec)): the collection shown, then the focused
// item as a 16-bit index. SetData shows the record's collection and focuses its item; GetData writes the
// collection shown and the focused item.
#include <cstdint>

#include "tui/list_viewer.h"

namespace lecterna {

class TCollection;

struct TListBoxRec {
    TCollection* List = nullptr;  // borrowed
    std::uint16_t Selection = 0;
};

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar);

    std::size_t DataSize() override;
    void GetData(void* record) override;
    void SetData(const void* record) override;
    std::string GetText(int item, int maxLen) override;
    // Shows list (nullptr: nothing) from its first item.
    virtual void NewList(TCollection* list);

    TCollection* List = nullptr;  // borrowed
};
using PListBox = TListBox*;

}  // namespace lecterna
