#pragma once
// A manual page as a loose text: man's output (man_page.h) read while it is shown, as a pipe's is, its
// overstrike shown as bold and underline. The book holds one chapter titled like the page, "ls(1)".
#include <memory>
#include <string>

#include "book/loose_book.h"
#include "book/man_page.h"

namespace lecterna {

// Formats page at the options' screen width (80 when it has none) and makes it a book held in memory, its
// folder folder (where a saved copy would go). Empty when man gives no page: *problem then says why, or
// is empty when cancel stopped it (*why Cancelled).
std::unique_ptr<TBook> InitManBook(const TManPageName& page, const std::string& folder, TLoadError* why,
                                   std::string* problem, TLoadProgress progress, TLoadCancel cancel,
                                   const TLooseOptions& options);

}  // namespace lecterna
