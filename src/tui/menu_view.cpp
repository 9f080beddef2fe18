// TMenuView: the shared menu loop. A bar runs the loop while the user is in the menus; each box it drops
// down runs its own loop inside it, through the owner's ExecView. A box hands an event it cannot use back
// to its parent by putting it into the event queue and ending (the parent then reads it next).
#include "tui/menu_view.h"

#include <vector>

#include "objects/ascii_fold.h"
#include "tui/group.h"
#include "tui/program.h"

namespace lecterna {

namespace {

// Menu colours 1..6 map to the application's menu entries.
constexpr char kMenuPalette[] = {apMenu, apMenu + 1, apMenu + 2, apMenu + 3, apMenu + 4, apMenu + 5};

// Searches depth first in list order. A disabled item does not end the search, so when two items
// share a key the first enabled one wins.
PMenuItem FindHotKey(PMenu menu, TKeyCode keyCode) {
    if (!menu) return nullptr;
    for (PMenuItem p = menu->Items; p; p = p->Next) {
        if (p->IsSubMenu()) {
            if (PMenuItem q = FindHotKey(p->SubMenu, keyCode)) return q;
        } else if (!p->IsLine() && p->KeyCode == keyCode && TView::CommandEnabled(p->Command)) {
            return p;
        }
    }
    return nullptr;
}

// Copies the state of the command set into the Disabled flags of the whole tree and tells whether
// any flag changed. The |= always evaluates its right side, so every submenu is visited even after
// a change was found.
bool UpdateTree(PMenu menu) {
    bool changed = false;
    if (!menu) return false;
    for (PMenuItem p = menu->Items; p; p = p->Next) {
        if (p->IsSubMenu()) {
            changed |= UpdateTree(p->SubMenu);
        } else if (!p->IsLine()) {
            bool disabled = !TView::CommandEnabled(p->Command);
            changed |= disabled != p->Disabled;
            p->Disabled = disabled;
        }
    }
    return changed;
}

void IssueCommand(TView& view, TCommand command) {
    TEvent c;
    c.SetCommand(evCommand, command);
    view.PutEvent(c);
}

}  // namespace

// State of a single run of Execute. It lives on that call's stack, so nested boxes do not share
// it; how a run ended goes into exit_ instead, which the parent reads after the run is over.
struct TMenuView::TLoop {
    bool done = false;
    bool dropped = false;  // the bar's submenus open as soon as their item is current
    TCommand result = 0;
};

TMenuView::TMenuView(const TRect& bounds, PMenu menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu) {
    // Broadcasts are needed to hear cmCommandSetChanged, which keeps the Disabled flags current
    // after the first UpdateMenu below.
    EventMask |= evBroadcast;
    UpdateMenu();
}

TPalette TMenuView::GetPalette() const { return TPalette(kMenuPalette, sizeof kMenuPalette); }

// Searches from the innermost box towards the bar, so a highlighted item without a context of its
// own takes the one of the title it was opened from.
std::uint16_t TMenuView::GetHelpCtx() {
    for (TMenuView* v = this; v; v = v->ParentMenu)
        if (v->Current && v->Current->HelpCtx != hcNoContext) return v->Current->HelpCtx;
    return HelpCtx;
}

// A submenu counts as enabled even when all its commands are disabled, so it can still be opened.
// Commands are looked up in the command set, not in the Disabled flag.
bool TMenuView::ItemEnabled(PMenuItem item) const {
    if (!item || item->IsLine()) return false;
    return item->IsSubMenu() || CommandEnabled(item->Command);
}

TAttrPair TMenuView::ItemColor(PMenuItem item, bool selected) const {
    // The low byte colours the text and the high byte the hot letter. Disabled items use one entry
    // for both, so their hot letter does not stand out.
    if (ItemEnabled(item)) return GetColor(selected ? 0x0504 : 0x0201);
    return GetColor(selected ? 0x0606 : 0x0303);
}

PMenuItem TMenuView::ItemAt(TPoint p) const {
    if (!Menu) return nullptr;
    for (PMenuItem item = Menu->Items; item; item = item->Next)
        if (!item->IsLine() && GetItemRect(item).Contains(p)) return item;
    return nullptr;
}

PMenuItem TMenuView::FindItem(char ch) const {
    // The test for 0 matters: names without a marked letter have hot key 0 and would otherwise
    // match it. Disabled items are found too; Choose is what refuses them.
    if (!Menu || !ch) return nullptr;
    char up = UpCase(ch);
    for (PMenuItem item = Menu->Items; item; item = item->Next)
        if (!item->IsLine() && lecterna::HotKey(item->Name) == up) return item;
    return nullptr;
}

PMenuItem TMenuView::HotKey(TKeyCode keyCode) const {
    // Items without a shortcut store kbNoKey, so searching for it would return the first such
    // enabled command. The search then starts at the root menu, which makes every shortcut work
    // from inside any box.
    if (keyCode == kbNoKey) return nullptr;
    const TMenuView* root = this;
    while (root->ParentMenu) root = root->ParentMenu;
    return FindHotKey(root->Menu, keyCode);
}

bool TMenuView::UpdateMenu() { return UpdateTree(Menu); }

TMenuView* TMenuView::NewSubView(const TRect&, PMenu, TMenuView*) { return nullptr; }

PMenuItem TMenuView::FirstSelectable() const {
    if (!Menu) return nullptr;
    if (Menu->Default && !Menu->Default->IsLine()) return Menu->Default;
    for (PMenuItem p = Menu->Items; p; p = p->Next)
        if (!p->IsLine()) return p;
    return nullptr;
}

void TMenuView::MoveCurrent(int step) {
    if (!Menu) return;
    std::vector<PMenuItem> items;
    int at = -1;
    for (PMenuItem p = Menu->Items; p; p = p->Next) {
        if (p->IsLine()) continue;
        if (p == Current) at = static_cast<int>(items.size());
        items.push_back(p);
    }
    if (items.empty()) return;
    int n = static_cast<int>(items.size());
    // With nothing current, a step of 1 lands on the first item and a step of -1 on the last.
    if (at < 0) at = step > 0 ? -1 : 0;
    // The added n keeps the index from going negative. With 5 items, 4 + 1 wraps to 0 and 0 - 1
    // wraps to 4. Separators are not in the vector, but disabled items are and can be highlighted.
    Current = items[((at + step) % n + n) % n];
}

void TMenuView::MoveToEdge(bool last) {
    PMenuItem found = nullptr;
    for (PMenuItem p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
        if (p->IsLine()) continue;
        found = p;
        if (!last) break;
    }
    if (found) Current = found;
}

// ---- outside the loop: the bar's keys and clicks ----

void TMenuView::StartExecution(PMenuItem item, bool drop) {
    if (!Owner || !Menu) return;
    // Set before ExecView because Execute keeps the Current of a bar; dropOnStart_ likewise
    // carries drop into the run.
    Current = item ? item : FirstSelectable();
    dropOnStart_ = drop;
    TCommand command = Owner->ExecView(this);
    Current = nullptr;
    DrawView();
    // The test is needed because RunEvent accepts a command event as the result without checking
    // it. The command is queued only after the menu has closed and Current is cleared.
    if (command != 0 && CommandEnabled(command)) IssueCommand(*this, command);
}

void TMenuView::HandleEvent(TEvent& event) {
    if (!Menu) return;
    switch (event.What) {
        case evMouseDown:
            if (MouseInView(event.Where)) {
                PMenuItem item = ItemAt(MakeLocal(event.Where));
                ClearEvent(event);
                if (item) StartExecution(item, true);
            }
            break;
        case evKeyDown: {
            // Titles come before shortcuts: Alt and a letter opens the matching title, and only a
            // letter that fits no title is looked up as a shortcut.
            if (char alt = GetAltChar(event.KeyCode); alt && IsBar()) {
                if (PMenuItem item = FindItem(alt)) {
                    ClearEvent(event);
                    StartExecution(item, true);
                    break;
                }
            }
            if (PMenuItem item = HotKey(event.KeyCode)) {
                ClearEvent(event);
                IssueCommand(*this, item->Command);
            }
            break;
        }
        case evCommand:
            if (event.Command == cmMenu) {
                ClearEvent(event);
                // Opened this way, the first title is highlighted but nothing drops down until
                // Down, Enter, a letter or a click chooses it.
                StartExecution(nullptr, false);
            }
            break;
        case evBroadcast:
            // The event is not cleared, so other views can react to it as well.
            if (event.Command == cmCommandSetChanged && UpdateMenu()) DrawView();
            break;
        default: break;
    }
}

// ---- the loop ----

std::uint16_t TMenuView::Execute() {
    TLoop loop;
    exit_ = TExit::None;
    if (IsBar()) {
        if (!Current) Current = FirstSelectable();
        loop.dropped = dropOnStart_;
    } else {
        Current = FirstSelectable();
    }
    TrackCurrent();
    DrawView();
    // A click or Alt+letter has already picked the title, so its box opens before any event is
    // read.
    if (loop.dropped && Current && Current->IsSubMenu()) OpenSubMenu(loop);
    while (!loop.done) {
        TEvent event;
        GetEvent(event);
        if (event.What == evNothing) {
            if (TProgram::InputExhausted()) loop.done = true;  // a test ran dry: leave without a choice
            continue;
        }
        PMenuItem before = Current;
        RunEvent(loop, event);
        // Leaving here keeps the test at the end of the loop from opening another box once the run
        // is over.
        if (loop.done) break;
        if (Current != before) {
            TrackCurrent();
            DrawView();
        }
        // This makes an open menu follow the highlight: a box passes Left up, the bar moves to the
        // neighbouring title, and since dropped is still set that title's box opens. A passed
        // event that changes nothing reopens the same box.
        if (IsBar() && loop.dropped && Current && Current->IsSubMenu()) OpenSubMenu(loop);
    }
    // The bar's Current is left for StartExecution to clear.
    if (!IsBar()) Current = nullptr;
    return loop.result;
}

void TMenuView::RunEvent(TLoop& loop, TEvent& event) {
    if (event.What & evMouse) {
        MouseEventInLoop(loop, event);
    } else if (event.What == evKeyDown) {
        if (IsBar())
            KeyInBar(loop, event);
        else
            KeyInBox(loop, event);
    } else if (event.What == evCommand) {
        // A status key pressed while in the menus: F10 leaves them, any other command is carried out.
        if (event.Command != cmMenu) {
            loop.result = event.Command;
            // Chosen makes each OpenSubMenu further out copy the result and end its own loop, so
            // the command travels from the innermost box to the bar.
            exit_ = TExit::Chosen;
            loop.done = true;
        } else if (IsBar() || !ParentMenu) {
            loop.done = true;
        } else {
            // The event is queued once. Outer boxes just end with PassedToBar, and the bar then
            // reads cmMenu and closes the menus.
            PassUp(loop, event, TExit::PassedToBar);
        }
    }
}

void TMenuView::Choose(TLoop& loop, PMenuItem item) {
    if (!ItemEnabled(item)) return;
    Current = item;
    if (item->IsSubMenu()) {
        // The bar only notes the wish; Execute opens the box after it has redrawn the new
        // highlight. A box opens its submenu at once.
        if (IsBar())
            loop.dropped = true;
        else
            OpenSubMenu(loop);
        return;
    }
    loop.result = item->Command;
    loop.done = true;
    exit_ = TExit::Chosen;
}

void TMenuView::PassUp(TLoop& loop, TEvent& event, TExit how) {
    // Without a parent the event is dropped and the box stays open.
    if (!ParentMenu) return;
    PutEvent(event);
    exit_ = how;
    loop.done = true;
}

// Left and Right leave dropped as it is, so they switch open boxes or, after Esc has closed one,
// only move the highlight.
void TMenuView::KeyInBar(TLoop& loop, TEvent& event) {
    switch (event.KeyCode) {
        case kbLeft: MoveCurrent(-1); return;
        case kbRight: MoveCurrent(1); return;
        case kbDown:
        case kbEnter: Choose(loop, Current); return;
        case kbEsc:
        case kbF10: loop.done = true; return;
        default: break;
    }
    char ch = GetAltChar(event.KeyCode);
    // Alt and Ctrl combinations are kept out of the letter search so that they can be matched as
    // shortcuts below.
    if (!ch && event.CharCode >= ' ' && !(event.ShiftState & (kbAltShift | kbCtrlShift))) ch = event.CharCode;
    if (PMenuItem item = FindItem(ch)) {
        // Set here as well as in Choose, which returns early for a disabled item; the highlight
        // then still moves to it.
        Current = item;
        Choose(loop, item);
    } else if (PMenuItem hot = HotKey(event.KeyCode)) {
        // The item may belong to a different menu than this one. That is harmless to Current
        // because HotKey returns only enabled command items, so Choose ends the loop before
        // Current is drawn or stepped from.
        Choose(loop, hot);
    }
}

// Keys are tried in a fixed order: movement, a letter of this box, a shortcut from the whole tree,
// and last Alt and a letter for the bar. An Alt+letter shortcut therefore wins over a title here,
// unlike in the bar.
void TMenuView::KeyInBox(TLoop& loop, TEvent& event) {
    switch (event.KeyCode) {
        case kbUp: MoveCurrent(-1); return;
        case kbDown: MoveCurrent(1); return;
        case kbHome: MoveToEdge(false); return;
        case kbEnd: MoveToEdge(true); return;
        case kbEnter: Choose(loop, Current); return;
        case kbEsc:
            exit_ = TExit::Escaped;
            loop.done = true;
            return;
        case kbLeft:
            // Directly under the bar, Left goes up so that the bar moves to the title on the left.
            // In a deeper box it only closes that box.
            if (ParentMenu && ParentMenu->IsBar()) {
                PassUp(loop, event, TExit::Passed);
            } else if (ParentMenu) {
                exit_ = TExit::Escaped;
                loop.done = true;
            }
            return;
        case kbRight:
            if (Current && Current->IsSubMenu())
                OpenSubMenu(loop);
            else
                PassUp(loop, event, TExit::PassedToBar);
            return;
        case kbF10: PassUp(loop, event, TExit::PassedToBar); return;
        default: break;
    }
    if (event.CharCode >= ' ' && !(event.ShiftState & (kbAltShift | kbCtrlShift))) {
        if (PMenuItem item = FindItem(static_cast<char>(event.CharCode))) {
            Current = item;
            Choose(loop, item);
            return;
        }
    }
    if (PMenuItem hot = HotKey(event.KeyCode)) {
        Choose(loop, hot);
        return;
    }
    if (GetAltChar(event.KeyCode)) PassUp(loop, event, TExit::PassedToBar);  // Alt+letter: another menu
}

void TMenuView::MouseEventInLoop(TLoop& loop, TEvent& event) {
    bool inside = MouseInView(event.Where);
    PMenuItem item = inside ? ItemAt(MakeLocal(event.Where)) : nullptr;
    // Over the item this box was opened from: the press or drag that opened it goes on.
    bool overOpener = !inside && ParentMenu && ParentMenu->MouseInView(event.Where) &&
                      ParentMenu->ItemAt(ParentMenu->MakeLocal(event.Where)) == ParentMenu->Current;
    switch (event.What) {
        case evMouseDown:
            if (inside) {
                // A press only highlights; the choice is made on release, so the user can still
                // drag to another item.
                if (item) Current = item;
                if (IsBar()) {
                    if (item)
                        loop.dropped = true;
                    else
                        loop.done = true;  // the empty part of the bar
                }
            } else if (IsBar() || !ParentMenu) {
                // A click outside the menus closes them and still reaches the view it was meant for.
                PutEvent(event);
                loop.done = true;
            } else {
                // Each level hands the press to its parent until a view contains it. If none does,
                // the bar queues it again and closes the menus.
                PassUp(loop, event, TExit::Passed);
            }
            break;
        case evMouseMove:
            // Plain movement without a button leaves the highlight alone.
            if (!event.Buttons) break;
            if (inside) {
                if (item) Current = item;
            } else if (!overOpener && ParentMenu && ParentMenu->MouseInView(event.Where)) {
                PassUp(loop, event, TExit::Passed);  // dragged along the bar to another menu
            }
            break;
        case evMouseWheel:
            if (inside && !IsBar()) MoveCurrent(event.Wheel > 0 ? 1 : -1);
            break;
        case evMouseUp:
            if (inside) {
                // A title in the bar was opened by the press, so its release does nothing.
                // Together with overOpener, this lets a box stay open after a simple click on its
                // title.
                if (item && !(IsBar() && item->IsSubMenu())) Choose(loop, item);
            } else if (!overOpener && ParentMenu && ParentMenu->MouseInView(event.Where)) {
                PassUp(loop, event, TExit::Passed);
            }
            break;
        default: break;
    }
}

void TMenuView::OpenSubMenu(TLoop& loop) {
    if (!Owner || !Current || !Current->IsSubMenu()) return;
    TMenuView* box = NewSubView(SubMenuBounds(Current), Current->SubMenu, this);
    if (!box) return;
    // Runs the box's own Execute and returns its result, so this call lasts until the box has
    // ended.
    TCommand command = Owner->ExecView(box);
    // Read before the delete, as exit_ is a member of the box. The delete frees only the view; its
    // menu still belongs to the tree.
    TExit how = box->exit_;
    delete box;
    switch (how) {
        case TExit::Chosen:
            loop.result = command;
            loop.done = true;
            exit_ = TExit::Chosen;
            break;
        case TExit::Escaped:
            // Matters only for the bar, whose loop would otherwise open the same box again at
            // once. In a box the flag has no effect.
            loop.dropped = false;  // back in the bar, nothing dropped down
            break;
        case TExit::Passed: break;  // the event waits in the queue for this loop
        case TExit::PassedToBar:
            if (!IsBar()) {
                exit_ = TExit::PassedToBar;
                loop.done = true;
            }
            break;
        // The box ended without a choice, for example when input ran out, so this loop ends too
        // and the whole chain unwinds with result 0.
        case TExit::None: loop.done = true; break;
    }
}

}  // namespace lecterna
