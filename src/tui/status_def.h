#pragma once
// Status line data: a list of status definitions, each covering a range of help contexts with its own list
// of keys. A key with an empty text is not shown but its key still issues its command.
//
// Ownership: a TStatusDef owns its items and the definitions that follow it; the status line owns the first
// definition and frees the chain with DisposeStatusDefs.
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/keys.h"
#include "tui/commands.h"

namespace lecterna {

struct TStatusItem {
    TStatusItem* Next = nullptr;
    std::string Text;  // "~" pairs mark the highlighted part; empty: not shown
    TKeyCode KeyCode = kbNoKey;
    TCommand Command = 0;
};
using PStatusItem = TStatusItem*;

struct TStatusDef {
    TStatusDef* Next = nullptr;
    std::uint16_t Min = 0;  // help contexts Min .. Max, both included
    std::uint16_t Max = 0;
    PStatusItem Items = nullptr;
};
using PStatusDef = TStatusDef*;

PStatusItem NewStatusKey(std::string_view text, TKeyCode keyCode, TCommand command, PStatusItem next = nullptr);
PStatusDef NewStatusDef(std::uint16_t min, std::uint16_t max, PStatusItem items, PStatusDef next = nullptr);

// Frees defs, every definition after it and all their items. nullptr is ignored.
void DisposeStatusDefs(PStatusDef defs);

// The items of the first definition whose range holds helpCtx; nullptr when none does.
PStatusItem FindStatusItems(PStatusDef defs, std::uint16_t helpCtx);

}  // namespace lecterna
