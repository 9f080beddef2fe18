#pragma once
// TChDirDialog: changing the current directory. An input line with the folder's name (and a history
// list), the folder's tree (see dir_list.h), and the buttons "O~K~", "~C~hdir" and "~R~evert" (and "Help"
// with cdHelpButton). It starts on the current directory. "~C~hdir" (or Enter or a double click in the
// tree) shows the folder named in the input line, or the tree's focused folder; "~R~evert" goes back to
// the current directory; O~K~ makes the folder named in the input line current and ends the dialog. A
// folder that does not exist or cannot be entered gets a clear message and the dialog stays open.
// Relative names are taken from the folder shown. There is no data record (DataSize 0).
#include <cstdint>
#include <string>

#include "tui/dialog.h"

namespace lecterna {

class TInputLine;
class TDirListBox;

inline constexpr std::uint16_t cdNormal = 0x0000;
inline constexpr std::uint16_t cdNoLoadDir = 0x0001;  // do not read the current directory at the start
inline constexpr std::uint16_t cdHelpButton = 0x0002;

class TChDirDialog : public TDialog {
public:
    TChDirDialog(std::uint16_t options, std::uint8_t historyId);

    std::size_t DataSize() override { return 0; }
    void GetData(void*) override {}
    void SetData(const void*) override {}
    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;

    // Shows the current directory.
    void SetUpDialog();

    TInputLine* DirInput = nullptr;  // owned as subviews
    TDirListBox* DirList = nullptr;

private:
    std::string Expand(const std::string& text) const;
    bool CanEnter(const std::string& dir) const;
    void ShowFolder(const std::string& dir);
};
using PChDirDialog = TChDirDialog*;

}  // namespace lecterna
