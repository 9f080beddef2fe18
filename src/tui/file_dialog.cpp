/*
 * Turns the text of an input line into the full path of a chosen file. Directory and WildCard are
 * the shared state: a change to either has to be followed by ReadDirectory, which refills the list
 * and copies the outcome to the info pane. The buttons and double clicks in the list both act
 * through cmFileOpen, and Valid works out what the text means: a wildcard or folder changes the
 * listing and keeps the dialog open, while a file's path is stored in chosen_. GetData prefers
 * chosen_ to the input line's text.
 */
#include "tui/file_dialog.h"

#include <algorithm>
#include <vector>

#include "objects/ascii_fold.h"
#include "system/directory.h"
#include "system/files.h"
#include "system/path.h"
#include "tui/button.h"
#include "tui/file_dialog_input.h"
#include "tui/file_info.h"
#include "tui/file_list.h"
#include "tui/history.h"
#include "tui/history_list.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/radio_buttons.h"
#include "tui/scroll_bar.h"

namespace lecterna {

namespace {

std::string Trim(std::string_view s) { return std::string(TrimSpaces(s)); }

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string CurrentFolder() {
    std::string cur = GetCurDir();
    return cur.empty() ? "/" : WithSlash(cur);
}

// Layout: the input line and its history on row 3, the list from row 6 with its bar on row 15, the
// buttons in a column on the right, the info pane on rows 17 and 18.
constexpr int kButtonX = 38;

// Books or all files: choosing (or moving onto) a kind lists it at once.
class TFileKinds : public TRadioButtons {
public:
    TFileKinds(const TRect& bounds, TFileDialog* dialog)
        : TRadioButtons(bounds, {"Boo~k~s", "~A~ll files"}), dialog_(dialog) {}
    void Press(int item) override {
        TRadioButtons::Press(item);
        dialog_->ChooseKind(item);
    }
    void MovedTo(int item) override {
        TRadioButtons::MovedTo(item);
        dialog_->ChooseKind(item);
    }

private:
    TFileDialog* dialog_;  // the owner
};

}  // namespace

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
                         std::uint16_t options, std::uint8_t historyId)
    : TDialog(TRect(0, 0, 51, 20), title),
      WildCard("*"),
      Directory(CurrentFolder()),
      HistoryId(historyId),
      FileOptions(options) {
    Options |= ofCentered;
    // The input line keeps this pointer, so it sees later changes to WildCard without being told.
    FileName = new TFileInputLine(TRect(3, 3, 32, 4), static_cast<int>(kFileNameMax), &WildCard);
    Insert(FileName);
    Insert(new TLabel(TRect(2, 2, 4 + CStrLen(inputName), 3), inputName, FileName));
    Insert(new THistory(TRect(32, 3, 35, 4), FileName, historyId));
    auto* bar = new TScrollBar(TRect(3, 15, 35, 16));
    Insert(bar);
    FileList = new TFileList(TRect(3, 6, 35, 15), bar);
    Insert(FileList);
    Insert(new TLabel(TRect(2, 5, 9, 6), "~F~iles", FileList));

    struct TButtonDef {
        std::string_view title;
        TCommand command;
    };
    std::vector<TButtonDef> buttons;
    if (options & fdOpenButton) buttons.push_back({"~O~pen", cmFileOpen});
    // With neither flag this still adds OK; with both, Open comes first and is the default, as y
    // is 3 for the first button only.
    if ((options & fdOKButton) || !(options & fdOpenButton)) buttons.push_back({"O~K~", cmFileOpen});
    buttons.push_back({"Cancel", cmCancel});
    if (options & fdHelpButton) buttons.push_back({"~H~elp", cmHelp});
    int y = 3;
    for (const TButtonDef& b : buttons) {
        Insert(
            new TButton(TRect(kButtonX, y, kButtonX + 11, y + 2), b.title, b.command, y == 3 ? bfDefault : bfNormal));
        y += 3;
    }

    if (options & fdFileKinds) Insert(new TFileKinds(TRect(kButtonX - 2, 12, 50, 14), this));
    Info = new TFileInfoPane(TRect(1, 17, 50, 19));
    Insert(Info);
    SelectNext(false);
    // ChangeWildCard lists by itself when it succeeds, so the direct call covers an empty wildcard
    // or a missing folder, where WildCard stays "*".
    if (wildCard.empty() || !ChangeWildCard(wildCard, false)) ReadDirectory();
    FileName->SetText(WildCard);
    bookWildCard_ = WildCard;
}

std::size_t TFileDialog::DataSize() { return InputRecordSize(kFileNameMax); }

void TFileDialog::GetData(void* record) {
    std::string path = chosen_.empty() ? GetFileName() : chosen_;
    if (path.size() > kFileNameMax) path.clear();  // never a cut path that names another file
    PutInputRecord(record, kFileNameMax, path);
}

void TFileDialog::SetData(const void* record) {
    std::string text = GetInputRecord(record, kFileNameMax);
    // A path accepted earlier would otherwise win over the new text in GetData.
    chosen_.clear();
    FileName->SetText(text);
    if (IsWild(text) && ChangeWildCard(Trim(text), false)) {
        FileName->SetText(WildCard);
        bookWildCard_ = WildCard;
    }
    FileName->Select();
}

void TFileDialog::Refuse(const std::string& message) {
    MessageBox(message, mfError | mfOKButton);
    // Back to the text, selected, so that typing replaces it.
    FileName->Focus();
    FileName->SelectAll(true);
}

std::string TFileDialog::Expand(std::string_view text) const {
    std::string path = (!text.empty() && text[0] == '/') ? std::string(text) : Directory + std::string(text);
    return FExpand(path);
}

std::string TFileDialog::GetFileName() { return Expand(Trim(FileName->Data)); }

void TFileDialog::ReadDirectory() {
    bool readable = FileList->ReadDirectory(Directory, WildCard);
    Info->Path = Directory + WildCard;
    Info->Unreadable = !readable;
    Info->Shown = FileList->Shown();
    Info->Found = FileList->Found();
    Info->DrawView();
}

void TFileDialog::ChooseKind(int kind) {
    WildCard = kind == 0 && !bookWildCard_.empty() ? bookWildCard_ : "*";
    ReadDirectory();
    // Set after the listing, since a cmFileFocused broadcast sent during it can overwrite Data
    // while the input line is not selected.
    FileName->Data = WildCard;
    FileName->SelectAll(FileName->GetState(sfSelected));
}

void TFileDialog::EnterFolder(const std::string& folder) {
    Directory = WithSlash(folder);
    ReadDirectory();
    if (FileName->GetState(sfSelected)) FileName->SetText(WildCard);
}

bool TFileDialog::ChangeWildCard(std::string_view text, bool loud) {
    std::size_t slash = text.rfind('/');
    std::string_view folderPart = slash == std::string_view::npos ? std::string_view() : text.substr(0, slash + 1);
    std::string_view pattern = text.substr(folderPart.size());
    if (!folderPart.empty()) {
        std::string folder = Expand(folderPart);
        if (!IsFolder(folder)) {
            if (loud) Refuse(FormatStr("No folder named \"%s\".", {folderPart}));
            return false;
        }
        Directory = WithSlash(folder);
    }
    WildCard = pattern.empty() ? "*" : std::string(pattern);
    ReadDirectory();
    if (FileName->GetState(sfSelected)) FileName->SetText(WildCard);
    return true;
}

// Tries the exact path, then another case, then both again with the wildcard's extension: under
// "*.BK", "/b/guide" is retried as "/b/guide.BK". A path that already has an extension is not
// retried, and a wild extension is not appended. The path must not be empty, because back() reads
// its last character.
std::string TFileDialog::FindFile(const std::string& path) const {
    auto find = [](const std::string& p) -> std::string {
        if (IsRegularFile(p)) return p;
        std::string other = LocateBookFile(p);  // the same name in another case
        return IsRegularFile(other) ? other : std::string();
    };
    std::string found = find(path);
    std::string ext = FSplit(WildCard).Ext;
    if (found.empty() && FSplit(path).Ext.empty() && path.back() != '/' && !ext.empty() && !IsWild(ext))
        found = find(path + ext);
    return found;
}

// For cmFileOpen and cmOK, true means that chosen_ has just been set. A wildcard or folder returns
// false even when it was acted on, since the dialog has to stay open to show the new listing.
bool TFileDialog::Valid(std::uint16_t command) {
    if (command != cmFileOpen && command != cmOK) return TDialog::Valid(command);
    if (!TDialog::Valid(command)) return false;
    std::string text = Trim(FileName->Data);
    if (text.empty()) {
        FileName->SetText(WildCard);
        ReadDirectory();
        return false;
    }
    if (IsWild(text)) {
        ChangeWildCard(text, true);
        return false;
    }
    std::string full = Expand(text);
    if (IsFolder(full)) {
        EnterFolder(full);
        return false;
    }
    std::string file = FindFile(full);
    // FindFile went first, so a name that exists in another case picks that file rather than a new
    // one beside it.
    if (file.empty() && (FileOptions & fdNewFile) && IsFolder(FSplit(full).Dir)) file = full;
    if (file.empty()) {
        Refuse(FormatStr("No file named \"%s\".", {text}));
        return false;
    }
    // Checked before chosen_ is set, because GetData would turn a longer path into an empty one.
    if (file.size() > kFileNameMax) {
        Refuse(FormatStr("The path of \"%s\" is longer than %d characters.",
                         {text, static_cast<std::int64_t>(kFileNameMax)}));
        return false;
    }
    chosen_ = file;
    HistoryAdd(HistoryId, file);
    return true;
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.What == evCommand && event.Command == cmFileOpen && (State & sfModal)) {
        EndModal(event.Command);
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Command == cmFileDoubleClicked && event.InfoPtr) {
        // Act on the entry itself, whatever the input line shows.
        const auto* r = static_cast<const TSearchRec*>(event.InfoPtr);
        FileName->Data = (r->Folder ? r->Name + "/" + WildCard : r->Name).substr(0, kFileNameMax);
        FileName->DrawView();
        TEvent open;
        open.SetCommand(evCommand, cmFileOpen, this);
        // Posting the command puts the entry through the same checks as typed text.
        PutEvent(open);
        ClearEvent(event);
    }
}

}  // namespace lecterna
