#pragma once
// Manual pages as a book of loose texts: man's output (man_page.h) read while it is shown, as a pipe's is,
// its overstrike shown as bold and underline, one chapter a page titled like it ("ls(1)"). Each chapter's
// references to other pages ("printf(3)") are links whose target names the page as the command line does
// ("man:printf(3)"); a page followed from one is added to the book as a chapter of its own. The book prints
// at the width of its widest page (at least the 80 columns of loose texts), so no page is wrapped again.
#include <memory>
#include <string>

#include "book/loose_book.h"
#include "book/man_page.h"

namespace lecterna {

// What a link's target book begins with: the rest names a page.
inline constexpr std::string_view kManBookPrefix = "man:";

// Formats page at the options' screen width (80 when it has none) and makes it a book held in memory, its
// folder folder (where a saved copy would go). Empty when man gives no page: *problem then says why, or
// is empty when cancel stopped it (*why Cancelled) or memory ran out (*why NoMemory).
std::unique_ptr<TBook> InitManBook(const TManPageName& page, const std::string& folder, TLoadError* why,
                                   std::string* problem, TLoadProgress progress, TLoadCancel cancel,
                                   const TLooseOptions& options);

// Formats page and adds it to book (one InitManBook made) as its last chapter. Its book item index, or 0
// with *problem (empty when cancelled, or when memory or the room for chapters ran out: *why says which).
int AddManPage(TBook& book, const TManPageName& page, TLoadError* why, std::string* problem, TLoadCancel cancel,
               const TLooseOptions& options);

// The chapter of book that shows page: titled so (in any case), or, for a page named without a section,
// the first titled with that name and any section. 0 when none is.
int ManPageChapter(const TBook& book, const TManPageName& page);

}  // namespace lecterna
