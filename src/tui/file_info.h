#pragma once
// TFileInfoPane: the two rows under the file dialog's list. The first shows the folder and wildcard
// being listed (its start cut to "..." when too long), and, for a folder with more entries than the list
// holds, how many are shown; the second the focused entry's name, its size
// (or "Folder") and the date and time of its last change, or that the folder cannot be read. It follows
// the cmFileFocused broadcasts of the file list.
#include <string>

#include "objects/format.h"
#include "tui/file_list_scan.h"
#include "tui/view.h"

namespace lecterna {

class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;  // 1 the pane
    void HandleEvent(TEvent& event) override;

    std::string Path;  // folder and wildcard
    bool Unreadable = false;  // the folder cannot be read
    int Shown = 0;  // when below Found: "first Shown of Found shown" beside the path
    int Found = 0;
    bool HasEntry = false;
    TSearchRec Entry;  // a copy of the focused entry
};

// "2024-03-04 10:15" for a time in seconds since 1970, in local time.
std::string FileTimeText(std::int64_t time);

}  // namespace lecterna
