#pragma once
// TFileDialog: choosing a file. An input line takes a name, a path or a new wildcard (with a history
// list); a two-column list shows ".." first, then the folders, then the files of the current folder
// that match the wildcard (case of a to z ignored); an info pane shows the folder, the wildcard and the
// focused entry's name, size and date. The folder starts as the process's current directory, which the
// dialog itself never changes.
//
// Enter (the default button) or the Open/OK button acts on the input line's text: a folder is entered,
// a wildcard (with or without a folder part) lists afresh, an existing file ends the dialog with
// cmFileOpen, anything else gets a clear message and the dialog stays open. A relative text is taken
// from the folder listed; a name that exists only in another case (GUIDE.BK for guide.bk), or without
// the wildcard's extension, finds the file. Enter, Space or a double click in the list act on the
// entry. A folder that cannot be read is listed as such, with ".." to leave it. Esc or Cancel ends with
// cmCancel.
//
// Data record: DataSize() = InputRecordSize(kFileNameMax) bytes, a length-counted string (as in
// input_line.h, the length in two bytes). SetData
// puts the text into the input line and, when it is a wildcard, lists for it ("*.BK", "books/*.BK");
// GetData writes the chosen file's full path. A file whose full path is longer than kFileNameMax is
// refused with a message rather than cut.
#include <cstdint>
#include <string>
#include <string_view>

#include "tui/dialog.h"

namespace lecterna {

class TFileInputLine;
class TFileList;
class TFileInfoPane;

// Options: the buttons beside the list. With neither Open nor OK the dialog has an OK button.
inline constexpr std::uint16_t fdOKButton = 0x0001;  // "O~K~", cmFileOpen
inline constexpr std::uint16_t fdOpenButton = 0x0002;  // "~O~pen", cmFileOpen
inline constexpr std::uint16_t fdHelpButton = 0x0010;  // "~H~elp", cmHelp
// A name of no file yet, in a folder that exists, is chosen too (a file to be written).
inline constexpr std::uint16_t fdNewFile = 0x0100;
// "Boo~k~s" and "~A~ll files" radio buttons under the buttons: Books lists the wildcard given, All files "*".
inline constexpr std::uint16_t fdFileKinds = 0x0200;

// The longest path the dialog takes and gives: the system's limit.
inline constexpr std::size_t kFileNameMax = 4095;

class TFileDialog : public TDialog {
public:
    TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName, std::uint16_t options,
                std::uint8_t historyId);

    std::size_t DataSize() override;
    void GetData(void* record) override;
    void SetData(const void* record) override;
    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;

    // The input line's text as a full path, relative text taken from Directory.
    std::string GetFileName();
    // Lists Directory for WildCard again.
    void ReadDirectory();
    // Lists books (kind 0: the wildcard the dialog was made with) or all files (kind 1).
    void ChooseKind(int kind);

    TFileInputLine* FileName = nullptr;  // owned as subviews
    TFileList* FileList = nullptr;
    TFileInfoPane* Info = nullptr;
    std::string WildCard;
    std::string Directory;  // full, ending in "/"
    std::uint8_t HistoryId;
    std::uint16_t FileOptions = 0;  // the fd... options it was made with

private:
    std::string bookWildCard_;
    std::string Expand(std::string_view text) const;
    // Acts on a wildcard text; false (after a message when loud) when its folder does not exist.
    bool ChangeWildCard(std::string_view text, bool loud);
    void EnterFolder(const std::string& folder);
    std::string FindFile(const std::string& path) const;
    void Refuse(const std::string& message);
    std::string chosen_;
};
using PFileDialog = TFileDialog*;

}  // namespace lecterna
