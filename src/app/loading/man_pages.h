#pragma once
// Manual pages by name: man:NAME on the command line and File > Open manual page (Alt+M). The page is
// formatted by the machine's man (book/man_book.h) at the width of a window and opens as the book, one
// chapter titled "ls(1)". A page man does not have is told in a box, and the open book stays.
#include <string_view>

namespace lecterna {

class TBookViewerApp;

// Opens the page name names ("ls", "ls.1", "ls(1)") in app, its window in front.
void OpenManPage(TBookViewerApp& app, std::string_view name);
// Asks for a page's name, then opens it.
void AskManPage(TBookViewerApp& app);

}  // namespace lecterna
