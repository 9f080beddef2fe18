#pragma once
// TDirListBox: a folder as a tree: the root "/", each folder on the way down to it one step further in,
// then its subfolders (in name order without regard to case, hidden ones left out). The folder itself
// is marked and focused when the tree is built.
//
// It tells its owner: cmDirFocused (broadcast, InfoPtr the focused TDirEntry) when the focus moves or
// the tree gains the focus; cmChangeDir (a command, InfoPtr the tree) on Enter, Space or a double click,
// asking the owner to show the focused folder. It holds no data record (DataSize 0).
#include <memory>
#include <string>

#include "objects/collection.h"
#include "tui/list_box.h"

namespace lecterna {

struct TDirEntry {
    std::string DisplayText;  // with its tree lines, in code page 437
    std::string Directory;  // the full path
};

class TDirCollection : public TCollection {
public:
    TDirCollection() : TCollection(16, 16) {}
    ~TDirCollection() override { FreeAll(); }
    void FreeItem(void* item) override;
};

class TDirListBox : public TListBox {
public:
    TDirListBox(const TRect& bounds, TScrollBar* scrollBar);

    std::size_t DataSize() override { return 0; }
    void GetData(void*) override {}
    void SetData(const void*) override {}
    std::string GetText(int item, int maxLen) override;
    bool IsSelected(int item) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    void SetState(std::uint16_t state, bool enable) override;

    // Builds the tree of folder dir (a full path; a trailing "/" is ignored).
    void NewDirectory(const std::string& dir);
    TDirEntry* Entry(int index) const;

    std::string Dir;  // the folder shown
    int Cur = 0;  // its line

private:
    void TellFocused();
    std::unique_ptr<TDirCollection> dirs_;
};
using PDirListBox = TDirListBox*;

}  // namespace lecterna
