#include "tui/list_box.h"

#include <cstring>

#include "objects/collection.h"
#include "objects/pstring.h"
#include "objects/utf8_text.h"

namespace lecterna {

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar)
    : TListViewer(bounds, numCols, nullptr, scrollBar) {
    SetRange(0);
}

std::size_t TListBox::DataSize() { return sizeof(TListBoxRec); }

void TListBox::GetData(void* record) {
    TListBoxRec rec;
    rec.List = List;
    rec.Selection = static_cast<std::uint16_t>(Focused);
    // Copying through a local struct means the caller's record need not be aligned.
    std::memcpy(record, &rec, sizeof rec);
}

void TListBox::SetData(const void* record) {
    TListBoxRec rec;
    std::memcpy(&rec, record, sizeof rec);
    // The list comes first: NewList resets the focus to 0 and sets the range that limits the
    // selection.
    NewList(rec.List);
    FocusItemNum(rec.Selection);
    DrawView();
}

std::string TListBox::GetText(int item, int maxLen) {
    if (!List || item < 0 || item >= List->Count() || maxLen <= 0) return {};
    std::string_view s = StrView(static_cast<const char*>(List->At(item)));
    return std::string(s.substr(0, FitBytes(s, static_cast<std::size_t>(maxLen))));
}

void TListBox::NewList(TCollection* list) {
    List = list;
    Focused = 0;
    TopItem = 0;
    SetRange(List ? List->Count() : 0);
    if (Range > 0) FocusItem(0);
    DrawView();
}

}  // namespace lecterna
