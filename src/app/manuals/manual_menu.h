#pragma once
// The Manual menu, in the menu bar while a manual is open: moving about a GNU Info manual as info does, and
// the directory of manuals. Its keys are a manual chapter's own (the viewer sends them); the items show them.
#include "tui/menu.h"

namespace lecterna {

// The "~M~anual" submenu, then next.
PMenuItem ManualMenu(PMenuItem next);

// Puts the Manual menu in the menu bar's list that starts at first, after the Window menu; gives the item
// (owned by the list from then on), or nullptr when it is there already or there is no Window menu.
PMenuItem AddManualMenu(PMenuItem first);
// Takes item out of the list that starts at first and frees it.
void RemoveManualMenu(PMenuItem first, PMenuItem item);

}  // namespace lecterna
