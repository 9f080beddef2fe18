#pragma once
// The items of the "~I~ndex" submenu: one per chapter whose "Show" key reads True, in book order, with
// the chapter's command (ChapterCommand of its book item index). A name over 31 characters is listed as its
// first 27 followed by "..."; "~" marks stay and mark the item's hot letter.
#include <string>
#include <string_view>

#include "book/book.h"
#include "tui/menu.h"

namespace lecterna {

inline constexpr std::size_t kMaxIndexName = 31;
inline constexpr std::size_t kIndexNameCut = 27;

// The text the index lists for a chapter name.
std::string IndexItemText(std::string_view name);

// The item list for book, nullptr when no chapter is shown. The caller owns it (through the menu it is
// put in).
PMenuItem NewIndexItems(const TBook& book);

}  // namespace lecterna
