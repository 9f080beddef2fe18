#pragma once
// Manual pages by name: man:NAME on the command line and File > Open manual page (Alt+M). The page is
// formatted by the machine's man (book/man_book.h) at the width of a window and opens as the book, one
// chapter titled "ls(1)". A page man does not have is told in a box, and the open book stays.
#include <string>
#include <string_view>

namespace lecterna {

class TBookViewerApp;

// Opens the page name names ("ls", "ls.1", "ls(1)") in app as the book, its window in front; in a book of
// pages it joins the book instead, shown in the front window as a link's page is.
void OpenManPage(TBookViewerApp& app, std::string_view name);
// Asks for a page's name, then opens it.
void AskManPage(TBookViewerApp& app);
// For a link whose target book is a page ("man:printf(3)"), followed in a book of manual pages: the book
// item index of the page's chapter, the page added to the book when it has none yet (and the Index made
// again); 0 when it could not be had (a box said why); -1 for a link of another kind or in another book.
int LinkedManPage(TBookViewerApp& app, const std::string& book);

}  // namespace lecterna
