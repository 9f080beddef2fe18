#include "tui/dir_list.h"

#include <algorithm>
#include <vector>

#include "objects/ascii_fold.h"
#include "objects/utf8_text.h"
#include "tui/file_list_scan.h"
#include "tui/group.h"

namespace lecterna {

namespace {

// Tree lines in code page 437.
constexpr const char* kLastBranch = "└──";  // the last subfolder, or a folder without any
constexpr const char* kMidBranch = "├──";
constexpr const char* kDownBranch = "└─┬";  // a folder on the way down

std::string Folded(std::string s) {
    for (char& c : s) c = UpCase(c);
    return s;
}

// Name order without regard to case; names equal but for case in byte order.
bool FoldedLess(const std::string& a, const std::string& b) {
    std::string fa = Folded(a), fb = Folded(b);
    // The byte order decides between names such as "Doc" and "doc", so the sort gives the same
    // result on each run.
    return fa != fb ? fa < fb : a < b;
}

// Empty parts are skipped, so "/usr//lib/" gives "usr" and "lib", and "/" gives none.
std::vector<std::string> Components(const std::string& dir) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < dir.size()) {
        std::size_t j = dir.find('/', i);
        if (j == std::string::npos) j = dir.size();
        if (j > i) parts.push_back(dir.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

std::vector<std::string> Subfolders(const std::string& dir) {
    std::vector<TSearchRec> entries;
    std::vector<std::string> names;
    ScanDirectory(dir, "", entries);
    for (const TSearchRec& e : entries)
        if (e.Folder && e.Name != "..") names.push_back(e.Name);
    std::sort(names.begin(), names.end(), FoldedLess);
    return names;
}

}  // namespace

// The collection stores untyped pointers; the cast is needed for the entry's strings to be
// destroyed.
void TDirCollection::FreeItem(void* item) { delete static_cast<TDirEntry*>(item); }

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* scrollBar) : TListBox(bounds, 1, scrollBar) {}

// Returns null before the first tree is built and for an index out of range, which the callers
// rely on.
TDirEntry* TDirListBox::Entry(int index) const {
    if (!dirs_ || index < 0 || index >= dirs_->Count()) return nullptr;
    return static_cast<TDirEntry*>(dirs_->At(index));
}

std::string TDirListBox::GetText(int item, int maxLen) {
    const TDirEntry* e = Entry(item);
    if (!e || maxLen <= 0) return {};
    return e->DisplayText.substr(0, FitBytes(e->DisplayText, static_cast<std::size_t>(maxLen)));
}

bool TDirListBox::IsSelected(int item) { return item == Cur; }

// Sends nothing when no entry has the focus. The receiver gets a borrowed pointer.
void TDirListBox::TellFocused() {
    if (TDirEntry* e = Entry(Focused)) Message(Owner, evBroadcast, cmDirFocused, e);
}

void TDirListBox::FocusItem(int item) {
    TListBox::FocusItem(item);
    TellFocused();
}

// The index is unused: the owner receives the tree itself and can read the focused line from it.
void TDirListBox::SelectItem(int) { Message(Owner, evCommand, cmChangeDir, this); }

void TDirListBox::SetState(std::uint16_t state, bool enable) {
    TListBox::SetState(state, enable);
    if (state == sfSelected && enable) TellFocused();
}

// For "/usr/lib" with subfolders a and b the lines are "/", "└─┬usr", "  └─┬lib", "    ├──a" and "
// └──b". Each level adds two spaces, which puts a branch under the tee of its parent's line.
void TDirListBox::NewDirectory(const std::string& dir) {
    auto dirs = std::make_unique<TDirCollection>();
    std::vector<std::string> parts = Components(dir);
    std::vector<std::string> subs = Subfolders(dir.empty() ? "/" : dir);
    dirs->Insert(new TDirEntry{"/", "/"});
    std::string path;
    std::string indent;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        path += "/" + parts[i];
        bool last = i + 1 == parts.size();
        const char* branch = (last && subs.empty()) ? kLastBranch : kDownBranch;
        dirs->Insert(new TDirEntry{indent + branch + parts[i], path});
        indent += "  ";
    }
    Dir = path.empty() ? "/" : path;
    Cur = static_cast<int>(parts.size());
    for (std::size_t i = 0; i < subs.size() && dirs->Count() < kMaxCollectionSize; ++i) {
        const char* branch = i + 1 == subs.size() ? kLastBranch : kMidBranch;
        // At the root path is empty, so a subfolder becomes "/bin" and not "//bin".
        dirs->Insert(new TDirEntry{indent + branch + subs[i], (path.empty() ? "" : path) + "/" + subs[i]});
    }
    // The list still points at the old collection until NewList replaces it; freeing it earlier
    // would leave that pointer dangling.
    std::unique_ptr<TDirCollection> old = std::move(dirs_);  // freed once the new tree shows
    dirs_ = std::move(dirs);
    NewList(dirs_.get());
    FocusItemNum(Cur);
    FocusItem(Focused);  // tells the owner even when the focus stayed on line 0
}

}  // namespace lecterna
