#include "tui/menu.h"

#include <cctype>

namespace lecterna {

PMenuItem NewItem(std::string_view name, std::string_view param, TKeyCode keyCode, TCommand command,
                  std::uint16_t helpCtx, PMenuItem next) {
    auto* item = new TMenuItem;
    item->Next = next;
    item->Name = name;
    item->Command = command;
    item->KeyCode = keyCode;
    item->HelpCtx = helpCtx;
    item->Param = param;
    return item;
}

PMenuItem NewSubMenu(std::string_view name, std::uint16_t helpCtx, PMenu subMenu, PMenuItem next) {
    auto* item = new TMenuItem;
    item->Next = next;
    item->Name = name;
    item->HelpCtx = helpCtx;
    // An empty submenu still needs a menu to open, so the item never reads as a separator.
    item->SubMenu = subMenu ? subMenu : NewMenu(nullptr);
    return item;
}

PMenuItem NewLine(PMenuItem next) {
    auto* item = new TMenuItem;
    item->Next = next;
    return item;
}

PMenu NewMenu(PMenuItem items) {
    auto* menu = new TMenu;
    menu->Items = items;
    menu->Default = items;
    return menu;
}

void DisposeMenuItem(PMenuItem item) {
    if (!item) return;
    DisposeMenu(item->SubMenu);
    delete item;
}

void DisposeMenu(PMenu menu) {
    if (!menu) return;
    PMenuItem item = menu->Items;
    while (item) {
        // Read before the item is freed, since DisposeMenuItem deletes the node that holds Next.
        PMenuItem next = item->Next;
        DisposeMenuItem(item);
        item = next;
    }
    delete menu;
}

PMenuItem StdWindowMenuItems(PMenuItem next) {
    // clang-format off
    return NewItem("~T~ile", "", kbNoKey, cmTile, 0,
           NewItem("C~a~scade", "", kbNoKey, cmCascade, 0,
           NewItem("Cl~o~se all", "", kbNoKey, cmCloseAll, 0,
           NewLine(
           NewItem("~S~ize/Move", "Ctrl+F5", kbCtrlF5, cmResize, 0,
           NewItem("~Z~oom", "F5", kbF5, cmZoom, 0,
           NewItem("~N~ext", "F6", kbF6, cmNext, 0,
           NewItem("~P~revious", "Shift+F6", kbShiftF6, cmPrev, 0,
           NewItem("~C~lose", "Alt+F3", kbAltF3, cmClose, 0, next)))))))));
    // clang-format on
}

char HotKey(std::string_view text) {
    // The letter after the first "~" that is no "~~" (a "~" of the text).
    std::size_t p = text.find('~');
    while (p != std::string_view::npos && p + 1 < text.size() && text[p + 1] == '~') p = text.find('~', p + 2);
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

}  // namespace lecterna
