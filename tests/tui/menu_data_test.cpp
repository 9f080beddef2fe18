#include <gtest/gtest.h>

#include "tui/menu.h"
#include "tui/status_def.h"

namespace lecterna {

// The last argument of an item is the one that follows it, so the innermost call is made first and
// the chain reads Open, line, More, Exit. NewMenu takes the head and makes it the default item as
// well.
TEST(MenuData, BuildsListsInTheOrderWritten) {
    // clang-format off
    PMenu menu = NewMenu(
        NewItem("~O~pen", "F3", kbF3, 31, 0,
        NewLine(
        NewSubMenu("~M~ore", 7, NewMenu(NewItem("~A~", "", kbNoKey, 40, 0)),
        NewItem("E~x~it", "Alt+X", kbAltX, 1, 0)))));
    // clang-format on
    ASSERT_NE(menu->Items, nullptr);
    EXPECT_EQ(menu->Default, menu->Items);

    PMenuItem open = menu->Items;
    EXPECT_EQ(open->Name, "~O~pen");
    EXPECT_EQ(open->Param, "F3");
    EXPECT_EQ(open->KeyCode, kbF3);
    EXPECT_EQ(open->Command, 31);
    EXPECT_FALSE(open->IsLine());
    EXPECT_FALSE(open->IsSubMenu());

    PMenuItem line = open->Next;
    EXPECT_TRUE(line->IsLine());
    EXPECT_FALSE(line->IsSubMenu());

    // The submenu hangs from SubMenu, while Next goes on with the outer list; the two must not be
    // mixed up.
    PMenuItem more = line->Next;
    EXPECT_TRUE(more->IsSubMenu());
    EXPECT_EQ(more->HelpCtx, 7);
    ASSERT_NE(more->SubMenu, nullptr);
    EXPECT_EQ(more->SubMenu->Items->Command, 40);

    EXPECT_EQ(more->Next->Name, "E~x~it");
    EXPECT_EQ(more->Next->Next, nullptr);
    DisposeMenu(menu);  // the sanitizer build reports any item left behind
}

// Being a submenu does not depend on having items. A menu made from nullptr exists, with both
// Items and Default null, so code that walks it must accept null there.
TEST(MenuData, EmptySubmenuIsStillASubmenu) {
    PMenuItem item = NewSubMenu("~I~ndex", 0, NewMenu(nullptr));
    EXPECT_TRUE(item->IsSubMenu());
    ASSERT_NE(item->SubMenu, nullptr);
    EXPECT_EQ(item->SubMenu->Items, nullptr);
    EXPECT_EQ(item->SubMenu->Default, nullptr);
    DisposeMenuItem(item);

    // Even without a menu passed in, SubMenu is not null afterwards.
    PMenuItem noMenu = NewSubMenu("~E~mpty", 0, nullptr);
    EXPECT_TRUE(noMenu->IsSubMenu());
    EXPECT_NE(noMenu->SubMenu, nullptr);
    DisposeMenuItem(noMenu);
    DisposeMenu(nullptr);
}

TEST(MenuData, StandardWindowItems) {
    struct Row {
        const char* name;
        const char* param;
        TKeyCode key;
        TCommand command;
    } rows[] = {
        {"~T~ile", "", kbNoKey, cmTile},
        {"C~a~scade", "", kbNoKey, cmCascade},
        {"Cl~o~se all", "", kbNoKey, cmCloseAll},
        {"", "", kbNoKey, 0},
        {"~S~ize/Move", "Ctrl+F5", kbCtrlF5, cmResize},
        {"~Z~oom", "F5", kbF5, cmZoom},
        {"~N~ext", "F6", kbF6, cmNext},
        {"~P~revious", "Shift+F6", kbShiftF6, cmPrev},
        {"~C~lose", "Alt+F3", kbAltF3, cmClose},
    };
    // The tail is the caller's own item, to be linked behind the nine standard ones.
    PMenuItem tail = NewItem("~X~", "", kbNoKey, 99, 0);
    PMenu menu = NewMenu(StdWindowMenuItems(tail));
    PMenuItem item = menu->Items;
    // Walks the list and the table in step. The fourth row is a separator: empty name, no key,
    // command 0.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name, r.name);
        EXPECT_EQ(item->Param, r.param);
        EXPECT_EQ(item->KeyCode, r.key);
        EXPECT_EQ(item->Command, r.command);
        item = item->Next;
    }
    // Compares pointers: the very item passed in follows Close, not a copy. It now belongs to the
    // chain, so disposing of the menu covers it.
    EXPECT_EQ(item, tail);
    DisposeMenu(menu);
}

TEST(MenuData, HotKeyIsTheMarkedLetterUpperCased) {
    struct Row {
        const char* text;
        char hot;
    } rows[] = {
        {"~F~ile", 'F'},  {"E~x~it", 'X'}, {"O~k~", 'K'}, {"Print range", 0}, {"", 0},
        {"trailing~", 0}, {"~~", 0},       {"~1~", '1'},  {"a~~b", 0},        {"a~~b ~c~", 'C'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HotKey(r.text), r.hot);
    }
}

// Both ends of a range belong to it: 99 still finds the first definition and 100 the second. The
// upper limit 65535 is the largest 16-bit context, so the second range takes in all that the first
// leaves.
TEST(StatusData, FindsTheDefinitionOfAHelpContext) {
    // clang-format off
    PStatusDef defs = NewStatusDef(0, 99, NewStatusKey("~F1~ Help", kbF1, 9),
                      NewStatusDef(100, 65535, NewStatusKey("", kbAltX, 1, NewStatusKey("~F10~ Menu", kbF10, 3))));
    // clang-format on
    struct Row {
        std::uint16_t ctx;
        TKeyCode firstKey;
    } rows[] = {{0, kbF1}, {99, kbF1}, {100, kbAltX}, {65535, kbAltX}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ctx);
        PStatusItem items = FindStatusItems(defs, r.ctx);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->KeyCode, r.firstKey);
    }
    // Context 200 falls in the second range, whose first key has no text.
    PStatusItem second = FindStatusItems(defs, 200);
    EXPECT_TRUE(second->Text.empty());  // an unshown key is kept in the list
    EXPECT_EQ(second->Next->Command, 3);

    // Context 5 lies below 10 to 20. Without a definition that covers the context the result is
    // null, which a caller has to expect.
    PStatusDef gap = NewStatusDef(10, 20, nullptr);
    EXPECT_EQ(FindStatusItems(gap, 5), nullptr);
    DisposeStatusDefs(gap);
    DisposeStatusDefs(defs);
}

}  // namespace lecterna
