/*
 * Lets the user pick a folder by name or from a tree, and changes the current directory on OK.
 * ShowFolder loads the tree and copies its folder into the input line; moving through the tree
 * updates the line by broadcast. Chdir only changes what is shown, while Valid makes the real
 * change when the dialog is about to close with cmOK. Both go through Expand and CanEnter, apart
 * from a folder taken straight from the tree, which needs no Expand.
 */
#include "tui/chdir_dialog.h"

#include "objects/ascii_fold.h"
#include "system/directory.h"
#include "system/path.h"
#include "tui/button.h"
#include "tui/dir_list.h"
#include "tui/file_list_scan.h"
#include "tui/history.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/scroll_bar.h"

namespace lecterna {

namespace {

std::string Trim(std::string_view s) { return std::string(TrimSpaces(s)); }

constexpr int kButtonX = 35;

}  // namespace

TChDirDialog::TChDirDialog(std::uint16_t options, std::uint8_t historyId)
    : TDialog(TRect(0, 0, 50, 18), "Change Directory") {
    Options |= ofCentered;
    DirInput = new TInputLine(TRect(3, 3, 42, 4), 79);
    Insert(DirInput);
    Insert(new TLabel(TRect(2, 2, 19, 3), "Directory ~n~ame", DirInput));
    Insert(new THistory(TRect(42, 3, 45, 4), DirInput, historyId));
    // The scroll bar is made before the list, whose constructor takes it.
    auto* bar = new TScrollBar(TRect(32, 6, 33, 16));
    Insert(bar);
    DirList = new TDirListBox(TRect(3, 6, 32, 16), bar);
    Insert(DirList);
    Insert(new TLabel(TRect(2, 5, 19, 6), "Directory ~t~ree", DirList));
    Insert(new TButton(TRect(kButtonX, 6, kButtonX + 11, 8), "O~K~", cmOK, bfDefault));
    Insert(new TButton(TRect(kButtonX, 9, kButtonX + 11, 11), "~C~hdir", cmChangeDir, bfNormal));
    Insert(new TButton(TRect(kButtonX, 12, kButtonX + 11, 14), "~R~evert", cmRevert, bfNormal));
    if (options & cdHelpButton) Insert(new TButton(TRect(kButtonX, 15, kButtonX + 11, 17), "Help", cmHelp, bfNormal));
    SelectNext(false);
    if (!(options & cdNoLoadDir)) SetUpDialog();
}

void TChDirDialog::SetUpDialog() {
    std::string cur = GetCurDir();
    // With no current directory to be had, the dialog starts at the root.
    ShowFolder(cur.empty() ? "/" : cur);
}

void TChDirDialog::ShowFolder(const std::string& dir) {
    DirList->NewDirectory(dir);
    DirInput->SetText(DirList->Dir);
}

std::string TChDirDialog::Expand(const std::string& text) const {
    // A relative name is joined to the folder shown: "lib/" under "/usr" becomes "/usr/lib/", then
    // "/usr/lib" once the final slash is dropped. Empty text gives the shown folder itself. The
    // size test keeps "/" whole.
    std::string path = (!text.empty() && text[0] == '/') ? text : DirList->Dir + "/" + text;
    std::string full = FExpand(path);
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

bool TChDirDialog::CanEnter(const std::string& dir) const {
    if (!IsFolder(dir)) return false;
    // The hook gets the path with a slash at its end; the root already has one.
    if (UnreadableFolderHook && UnreadableFolderHook(dir == "/" ? dir : dir + "/")) return false;
    return CanListDirectory(dir);
}

void TChDirDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmRevert) {
        SetUpDialog();
        ClearEvent(event);
    } else if (event.What == evCommand && event.Command == cmChangeDir) {
        TDirEntry* focused = DirList->Entry(DirList->Focused);
        // The tree's entry counts only if the command came from the tree; from the button, the
        // typed name does. This is worked out before ClearEvent because it reads event.InfoPtr.
        std::string dir = (event.InfoPtr == DirList && focused) ? focused->Directory : Expand(Trim(DirInput->Data));
        ClearEvent(event);
        if (CanEnter(dir)) {
            ShowFolder(dir);
        } else {
            MessageBox("Cannot enter the folder \"%s\".", {dir}, mfError | mfOKButton);
            DirInput->Focus();
            DirInput->SelectAll(true);
        }
    } else if (event.What == evBroadcast && event.Command == cmDirFocused && event.InfoPtr &&
               !DirInput->GetState(sfSelected)) {
        // Data is set directly here, so the text is cut to the 79 characters given to the line in
        // the constructor.
        DirInput->Data = static_cast<const TDirEntry*>(event.InfoPtr)->Directory.substr(0, 79);
        DirInput->SelectAll(false);
    }
}

bool TChDirDialog::Valid(std::uint16_t command) {
    if (command != cmOK) return TDialog::Valid(command);
    std::string dir = Expand(Trim(DirInput->Data));
    // ChDir runs only if CanEnter passes, and a failure of either returns false, which keeps the
    // dialog open.
    if (CanEnter(dir) && ChDir(dir)) return TDialog::Valid(command);
    MessageBox("Cannot change to the folder \"%s\".", {dir}, mfError | mfOKButton);
    DirInput->Focus();
    DirInput->SelectAll(true);
    return false;
}

}  // namespace lecterna
