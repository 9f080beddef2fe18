#pragma once
// TMenuView: what the menu bar and the menu boxes share. A menu view shows one TMenu and, while it is
// executed, runs its own modal loop (Execute) that tracks the keyboard and the mouse, opens the boxes of
// submenus and returns the command of the chosen item, or 0 when the menu was left without a choice.
//
// Items whose command is disabled are drawn greyed; they can be highlighted but not chosen, and their
// shortcut keys do nothing. The menu tree is borrowed from whoever owns it (the menu bar owns its own).
#include "tui/menu.h"
#include "tui/view.h"

namespace lecterna {

class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, PMenu menu, TMenuView* parent);

    void HandleEvent(TEvent& event) override;
    std::uint16_t Execute() override;
    std::uint16_t GetHelpCtx() override;
    TPalette GetPalette() const override;

    // The rectangle of item in this view's coordinates (empty when it is not shown).
    virtual TRect GetItemRect(PMenuItem item) const = 0;
    // The item whose rectangle holds p (view coordinates), or nullptr.
    PMenuItem ItemAt(TPoint p) const;
    // The item of this menu whose hot letter is ch (case ignored), or nullptr.
    PMenuItem FindItem(char ch) const;
    // The enabled command item, anywhere in this view's tree, whose shortcut is keyCode; nullptr if none.
    PMenuItem HotKey(TKeyCode keyCode) const;
    // Brings the items' Disabled flags in line with the enabled commands; true when one changed.
    bool UpdateMenu();
    // The box that shows a submenu of this view (the caller owns it).
    virtual TMenuView* NewSubView(const TRect& bounds, PMenu menu, TMenuView* parent);

    TMenuView* ParentMenu = nullptr;  // borrowed: the menu view this one was opened from
    PMenu Menu = nullptr;  // borrowed
    PMenuItem Current = nullptr;  // the highlighted item, while executing

protected:
    // How the loop of a box ended, for its parent to act on.
    enum class TExit { None, Chosen, Escaped, Passed, PassedToBar };

    virtual bool IsBar() const { return false; }
    // Where the box of item's submenu goes, in the owner's coordinates.
    virtual TRect SubMenuBounds(PMenuItem item) const = 0;
    // Called in the loop before each event is read: keeps Current visible (boxes that scroll).
    virtual void TrackCurrent() {}

    // Colours of an item: normal/shortcut pair for its state.
    TAttrPair ItemColor(PMenuItem item, bool selected) const;
    bool ItemEnabled(PMenuItem item) const;

    // Opens on execution with Current's submenu dropped down (mouse or Alt+letter) or not (cmMenu).
    bool dropOnStart_ = false;
    TExit exit_ = TExit::None;

private:
    struct TLoop;
    void RunEvent(TLoop& loop, TEvent& event);
    void KeyInBar(TLoop& loop, TEvent& event);
    void KeyInBox(TLoop& loop, TEvent& event);
    void MouseEventInLoop(TLoop& loop, TEvent& event);
    void OpenSubMenu(TLoop& loop);
    void Choose(TLoop& loop, PMenuItem item);
    void PassUp(TLoop& loop, TEvent& event, TExit how);
    void MoveCurrent(int step);  // to the next (1) or previous (-1) item, wrapping round
    void MoveToEdge(bool last);  // to the first or the last item
    PMenuItem FirstSelectable() const;
    void StartExecution(PMenuItem item, bool drop);
};
using PMenuView = TMenuView*;

}  // namespace lecterna
