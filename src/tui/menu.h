#pragma once
// Menu data: a menu is a singly linked list of items, each a command item, a submenu or a separator line.
// Trees are built bottom-up with NewItem, NewSubMenu, NewLine and NewMenu, each taking the item that follows
// as its last argument, and freed as a whole with DisposeMenu.
//
// Ownership: a TMenu owns its item list; a submenu item owns its TMenu. Whoever holds the root TMenu (the
// menu bar) disposes the tree. Code that relinks items at run time (the application's index submenu)
// takes the items out before the tree is disposed, or leaves them in so the tree frees them.
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/keys.h"
#include "tui/commands.h"

namespace lecterna {

struct TMenu;

struct TMenuItem {
    TMenuItem* Next = nullptr;
    std::string Name;  // with "~" pairs around the hot letter; empty for a separator
    TCommand Command = 0;  // 0 for a submenu or a separator
    bool Disabled = false;  // kept in step with the command set by the menu views
    TKeyCode KeyCode = kbNoKey;  // shortcut of a command item, kbNoKey for none
    std::uint16_t HelpCtx = 0;
    std::string Param;  // key text shown right-aligned ("Alt+X"); command items only
    TMenu* SubMenu = nullptr;  // owned; submenu items only

    bool IsLine() const { return Name.empty(); }
    bool IsSubMenu() const { return !Name.empty() && Command == 0; }
};
using PMenuItem = TMenuItem*;

struct TMenu {
    PMenuItem Items = nullptr;  // owned list
    PMenuItem Default = nullptr;  // borrowed: the item a menu box first highlights
};
using PMenu = TMenu*;

// A command item. The caller owns the result (through the menu it is linked into).
PMenuItem NewItem(std::string_view name, std::string_view param, TKeyCode keyCode, TCommand command,
                  std::uint16_t helpCtx, PMenuItem next = nullptr);
// A submenu item owning subMenu (which may hold no items).
PMenuItem NewSubMenu(std::string_view name, std::uint16_t helpCtx, PMenu subMenu, PMenuItem next = nullptr);
// A separator line.
PMenuItem NewLine(PMenuItem next = nullptr);
// A menu over the list items, with the first item as its default.
PMenu NewMenu(PMenuItem items);

// Frees menu, its items and their submenus, recursively. nullptr is ignored.
void DisposeMenu(PMenu menu);
// Frees one item (and its submenu) without following Next; for items unlinked from a tree.
void DisposeMenuItem(PMenuItem item);

// The standard Window menu items: Tile, Cascade, Close all, a line, Size/Move (Ctrl+F5), Zoom (F5),
// Next (F6), Previous (Shift+F6), Close (Alt+F3); then next.
PMenuItem StdWindowMenuItems(PMenuItem next = nullptr);

// The hot letter of a "~"-marked text, upper-cased; 0 when there is none.
char HotKey(std::string_view text);

}  // namespace lecterna
