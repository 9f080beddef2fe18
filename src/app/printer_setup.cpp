// TBookViewerApp::PrinterSetup: the Print Options dialog on the open book's print settings.
#include <sys/stat.h>
#include <unistd.h>

#include "app/book_viewer_app.h"
#include "app/print_options_dialog.h"
#include "app/print_port.h"
#include "app/print_settings.h"
#include "book/book.h"
#include "tui/desktop.h"
#include "tui/message_box.h"

namespace lecterna {

namespace {

// A book file the user made read-only is not replaced, although renaming a new file over it (or running
// as root) would get through. A file that is not there is left to Save.
bool MayRewrite(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

void TBookViewerApp::PrinterSetup() {
    if (!CurrentBook) return;
    TPrintOptionsData data = ReadPrintOptions(*CurrentBook);
    const std::uint16_t preselected = data.Port;
    // A text the book file cannot hold is refused, and the dialog comes back with what the user typed.
    for (;;) {
        if (ExecuteDialog(new TPrintOptionsDialog, &data) != cmOK) return;
        if (PrintOptionsStorable(data)) break;
        MessageBox("\x03" "A setting cannot hold the character \"[\".", mfError | mfOKButton);
    }
    const bool portPicked = data.Port != preselected;
    WritePrintOptions(*CurrentBook, data, portPicked);
    if (portPicked) PrintDestination = PortName(data.Port);
    const bool saved = MayRewrite(CurrentBook->FileName) && CurrentBook->Save();
    CurrentBook->LoadChapters();
    // The viewers read their chapters' new line counts as they draw.
    if (Desktop) Desktop->DrawView();
    if (!saved) MessageBox("Error saving book file.", mfError | mfOKButton);
    // Re-wrapping may have run out of memory and left chapters incomplete.
    if (CurrentBook->DroppedLines() > 0) OutOfMemory();
}

}  // namespace lecterna
