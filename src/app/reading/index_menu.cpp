#include "app/reading/index_menu.h"

#include "app/shell/app_commands.h"
#include "book/text_utils.h"
#include "objects/utf8_text.h"
#include "tui/view.h"

namespace lecterna {

std::string IndexItemText(std::string_view name) {
    const std::string shown = ShownName(name);
    if (TextColumns(shown) <= kMaxIndexName) return shown;
    return shown.substr(0, FitBytes(shown, kIndexNameCut)) + "...";
}

PMenuItem NewIndexItems(const TBook& book) {
    // Built from the last chapter back, each item put in front, so the list runs in book order.
    PMenuItem items = nullptr;
    for (int i = book.Count() - 1; i >= 1; --i) {
        PChapter chapter = book.Chapter(i);
        if (!chapter || !chapter->GetBoolean("Show")) continue;
        TCommand command = ChapterCommand(i);
        items = NewItem(IndexItemText(chapter->Name), "", kbNoKey, command, hcNoContext, items);
    }
    return items;
}

}  // namespace lecterna
