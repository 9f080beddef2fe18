/*
 * Builds, searches and frees the linked lists behind the status line. The next parameters let
 * calls be nested, so a whole chain can be written as one expression.
 */
#include "tui/status_def.h"

namespace lecterna {

PStatusItem NewStatusKey(std::string_view text, TKeyCode keyCode, TCommand command, PStatusItem next) {
    auto* item = new TStatusItem;
    item->Next = next;
    item->Text = text;
    item->KeyCode = keyCode;
    item->Command = command;
    return item;
}

PStatusDef NewStatusDef(std::uint16_t min, std::uint16_t max, PStatusItem items, PStatusDef next) {
    auto* def = new TStatusDef;
    def->Next = next;
    def->Min = min;
    def->Max = max;
    def->Items = items;
    return def;
}

void DisposeStatusDefs(PStatusDef defs) {
    while (defs) {
        // Next and Items are read before the definition is deleted.
        PStatusDef nextDef = defs->Next;
        PStatusItem item = defs->Items;
        while (item) {
            PStatusItem next = item->Next;
            delete item;
            item = next;
        }
        delete defs;
        defs = nextDef;
    }
}

PStatusItem FindStatusItems(PStatusDef defs, std::uint16_t helpCtx) {
    // The first match wins, so a narrow range must precede a wider one that overlaps it.
    for (; defs; defs = defs->Next)
        if (helpCtx >= defs->Min && helpCtx <= defs->Max) return defs->Items;
    return nullptr;
}

}  // namespace lecterna
