// TBookViewerApp: Search and Search Next. The search commands fill these in; they are disabled until a
// book is open.
#include "app/book_viewer_app.h"

namespace lecterna {

void TBookViewerApp::FindText() {}

void TBookViewerApp::FindNext() {}

}  // namespace lecterna
