// TBookViewerApp: the print commands and printer setup. The printing commands fill these in; they are
// disabled from start-up on.
#include "app/book_viewer_app.h"

namespace lecterna {

void TBookViewerApp::PrintChapter() {}

void TBookViewerApp::PrintBook() {}

void TBookViewerApp::PrintRange() {}

void TBookViewerApp::PrinterSetup() {}

}  // namespace lecterna
