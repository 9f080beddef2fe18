#include "app/manuals/manual_menu.h"

#include "app/shell/app_commands.h"
#include "tui/view.h"

namespace lecterna {

PMenuItem ManualMenu(PMenuItem next) {
    // clang-format off (one menu item a line, as the menus read)
    return NewSubMenu(
        "~M~anual", hcNoContext,
        NewMenu(NewItem(
            "~N~ext node", "n", kbNoKey, cmNextNode, hcNoContext,
            NewItem(
                "~P~revious node", "p", kbNoKey, cmPrevNode, hcNoContext,
                NewItem("~U~p", "u", kbNoKey, cmUpNode, hcNoContext,
                        NewItem("~T~op", "t", kbNoKey, cmTopNode, hcNoContext,
                                NewItem("~L~ast visited", "l", kbNoKey, cmLastNode, hcNoContext,
                                        NewLine(NewItem(
                                            "Next in ~o~rder", "]", kbNoKey, cmNodeForward, hcNoContext,
                                            NewItem("Previous in o~r~der", "[", kbNoKey, cmNodeBackward, hcNoContext,
                                                    NewLine(NewItem("~I~ndex lookup...", "i", kbNoKey, cmIndexLookup,
                                                                    hcNoContext,
                                                                    NewItem("~D~irectory of manuals", "d", kbNoKey,
                                                                            cmManualDirectory, hcNoContext)))))))))))),
        next);
    // clang-format on
}

PMenuItem AddManualMenu(PMenuItem first) {
    PMenuItem window = first;
    while (window && window->Name != "~W~indow") window = window->Next;
    if (!window || (window->Next && window->Next->Name == "~M~anual")) return nullptr;
    window->Next = ManualMenu(window->Next);
    return window->Next;
}

void RemoveManualMenu(PMenuItem first, PMenuItem item) {
    for (PMenuItem p = first; p && item; p = p->Next)
        if (p->Next == item) {
            p->Next = item->Next;
            item->Next = nullptr;
            DisposeMenuItem(item);
            return;
        }
}

}  // namespace lecterna
