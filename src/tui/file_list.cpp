#include "tui/file_list.h"

#include <algorithm>
#include <vector>

#include "objects/ascii_fold.h"
#include "objects/utf8_text.h"
#include "tui/group.h"

namespace lecterna {

namespace {

int Group(const TSearchRec& r) { return r.Name == ".." ? 0 : r.Folder ? 1 : 2; }

int CompareFolded(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(UpCase(a[i])), y = static_cast<unsigned char>(UpCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

int TFileCollection::Compare(void* key1, void* key2) {
    const auto& a = *static_cast<const TSearchRec*>(key1);
    const auto& b = *static_cast<const TSearchRec*>(key2);
    if (Group(a) != Group(b)) return Group(a) < Group(b) ? -1 : 1;
    return CompareFolded(a.Name, b.Name);
}

void TFileCollection::FreeItem(void* item) { delete static_cast<TSearchRec*>(item); }

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar) : TSortedListBox(bounds, 2, scrollBar) {}

TSearchRec* TFileList::Entry(int index) const {
    if (!files_ || index < 0 || index >= files_->Count()) return nullptr;
    return files_->Entry(index);
}

std::string TFileList::GetText(int item, int maxLen) {
    const TSearchRec* r = Entry(item);
    if (!r || maxLen <= 0) return {};
    std::string text = r->Folder ? r->Name + "/" : r->Name;
    // Cut only when even one column cannot hold it, and then visibly.
    const auto room = static_cast<std::size_t>(maxLen);
    if (TextColumns(text) > room && maxLen > 1) return text.substr(0, FitBytes(text, room - 1)) + "~";
    return text.substr(0, FitBytes(text, room));
}

void TFileList::TellFocused() { Message(Owner, evBroadcast, cmFileFocused, Range > 0 ? Entry(Focused) : nullptr); }

void TFileList::FocusItem(int item) {
    TSortedListBox::FocusItem(item);
    TellFocused();
}

void TFileList::SelectItem(int item) {
    if (TSearchRec* r = Entry(item)) Message(Owner, evBroadcast, cmFileDoubleClicked, r);
}

void TFileList::SetState(std::uint16_t state, bool enable) {
    TSortedListBox::SetState(state, enable);
    if (state == sfSelected && enable) TellFocused();
}

bool TFileList::ReadDirectory(const std::string& dir, std::string_view wildCard) {
    std::vector<TSearchRec> entries;
    bool readable = ScanDirectory(dir, wildCard, entries);
    int dotDot = !entries.empty() && entries.front().Name == ".." ? 1 : 0;  // scanned first when there
    auto files = std::make_unique<TFileCollection>();
    // In order already, each insert lands at the end: no shifting of a large folder's list.
    std::sort(entries.begin(), entries.end(), [&](TSearchRec& a, TSearchRec& b) { return files->Compare(&a, &b) < 0; });
    for (TSearchRec& e : entries) {
        auto* item = new TSearchRec(std::move(e));
        files->Insert(item);
        if (files->LastError() != 0) {  // a folder beyond what a collection holds: the rest is left out
            delete item;
            break;
        }
    }
    found_ = static_cast<int>(std::min<std::size_t>(entries.size(), INT32_MAX)) - dotDot;
    shown_ = files->Count() - dotDot;
    std::unique_ptr<TFileCollection> old = std::move(files_);  // freed once the new list shows
    files_ = std::move(files);
    // Two columns while every name fits in one, else one column, so that names show whole where they can.
    std::size_t longest = 0;
    for (int i = 0; i < files_->Count(); ++i)
        longest = std::max(longest, files_->Entry(i)->Name.size() + (files_->Entry(i)->Folder ? 1 : 0));
    const int wideText = Size.X / wideCols_ + 1 - 2;  // TextWidth() in wideCols_ columns
    const int cols = longest > static_cast<std::size_t>(wideText) ? 1 : wideCols_;
    if (cols != NumCols) SetNumCols(cols);
    NewList(files_.get());
    if (Range == 0) TellFocused();
    return readable;
}

}  // namespace lecterna
