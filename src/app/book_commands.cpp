// TBookViewerApp: opening and closing books, the chapter index and chapter windows. The reading commands
// fill these in; until then no book opens, so every one of them finds nothing to do.
#include "app/book_viewer_app.h"

namespace lecterna {

void TBookViewerApp::OpenBook() {}

bool TBookViewerApp::AskBookFileName(std::string&) { return false; }

void TBookViewerApp::LoadBook(std::string_view) {}

void TBookViewerApp::CloseBook() {}

void TBookViewerApp::BuildIndexMenu() {}

void TBookViewerApp::RemoveIndexMenu() {}

void TBookViewerApp::ShowChapter(std::uint16_t) {}

void TBookViewerApp::ChangeDir() {}

}  // namespace lecterna
