#pragma once
// TFileInputLine: the file dialog's input line. While it does not have the focus it shows the entry
// focused in the file list: a file's name, or a folder's name, "/" and the wildcard (so that Enter goes
// into the folder and keeps the wildcard); for ".." the wildcard alone.
#include <string>

#include "tui/input_line.h"

namespace lecterna {

class TFileInputLine : public TInputLine {
public:
    TFileInputLine(const TRect& bounds, int maxLen, const std::string* wildCard);

    void HandleEvent(TEvent& event) override;

    const std::string* WildCard;  // borrowed from the dialog
};

}  // namespace lecterna
