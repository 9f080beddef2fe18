#pragma once
// TFileList: the file dialog's list of a folder's entries in two columns (one when a name would not fit in
// half the width; a name too long even for that ends in "~"): ".." first, then the folders
// (shown with a trailing "/"), then the files that match the wildcard, each group in name order without
// regard to case. Typing finds an entry (see sorted_list_box.h).
//
// It tells its owner (broadcasts): cmFileFocused with InfoPtr the focused TSearchRec (nullptr when the
// list is empty) whenever the focus moves or the list gains the focus; cmFileDoubleClicked with the
// entry on Enter, Space or a double click. It holds no data record (DataSize 0).
#include <memory>
#include <string>
#include <string_view>

#include "objects/collection.h"
#include "tui/file_list_scan.h"
#include "tui/sorted_list_box.h"

namespace lecterna {

// TSearchRec items (owned) in the list's order.
class TFileCollection : public TSortedCollection {
public:
    TFileCollection() : TSortedCollection(32, 32) { Duplicates = true; }
    ~TFileCollection() override { FreeAll(); }
    int Compare(void* key1, void* key2) override;
    void FreeItem(void* item) override;
    TSearchRec* Entry(int index) const { return static_cast<TSearchRec*>(At(index)); }
};

class TFileList : public TSortedListBox {
public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);

    std::size_t DataSize() override { return 0; }
    void GetData(void*) override {}
    void SetData(const void*) override {}
    std::string GetText(int item, int maxLen) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    void SetState(std::uint16_t state, bool enable) override;

    // Lists folder dir (a full path) for wildCard; false when it cannot be read.
    bool ReadDirectory(const std::string& dir, std::string_view wildCard);
    // The entry at index, nullptr outside the list.
    TSearchRec* Entry(int index) const;
    // How many entries (".." aside) the last ReadDirectory found, and how many of them the list holds:
    // fewer in a folder beyond what a collection can hold.
    int Found() const { return found_; }
    int Shown() const { return shown_; }

private:
    void TellFocused();
    std::unique_ptr<TFileCollection> files_;
    int wideCols_ = 2;  // the columns while every name fits
    int found_ = 0;
    int shown_ = 0;
};
using PFileList = TFileList*;

}  // namespace lecterna
