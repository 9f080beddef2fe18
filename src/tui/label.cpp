#include "tui/label.h"

#include "objects/ascii_fold.h"
#include "tui/group.h"
#include "tui/menu.h"

namespace lecterna {

namespace {

constexpr char kLabelPalette[] = {dcLabelNormal, dcLabelSelected, dcLabelShortcut};

}  // namespace

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link) : TStaticText(bounds, text), Link(link) {
    // Both phases are needed: Alt with the letter is accepted in either, the plain letter only
    // after the focused control.
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette TLabel::GetPalette() const { return TPalette(kLabelPalette, sizeof kLabelPalette); }

void TLabel::Draw() {
    TAttrPair color = GetColor(Light ? 0x0302 : 0x0301);
    TDrawBuffer b;
    b.MoveChar(0, U' ', LowAttr(color), Size.X);
    b.MoveCStr(1, Text, color);
    WriteLine(0, 0, Size.X, 1, b);
    for (int y = 1; y < Size.Y; ++y) {
        TDrawBuffer blank;
        blank.MoveChar(0, U' ', LowAttr(color), Size.X);
        WriteLine(0, y, Size.X, 1, blank);
    }
}

void TLabel::FocusLink(TEvent& event) {
    if (Link && (Link->Options & ofSelectable) && !(Link->State & sfDisabled)) Link->Focus();
    // The event is consumed even when the link cannot take the focus.
    ClearEvent(event);
}

bool TLabel::HasHotKey(TKeyCode keyCode) const {
    char hot = HotKey(Text);
    return hot && keyCode == GetAltCode(hot) && Link && (Link->Options & ofSelectable) && !(Link->State & sfDisabled);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown) {
        FocusLink(event);
    } else if (event.What == evKeyDown) {
        char hot = HotKey(Text);
        if (!hot) return;
        char typed = static_cast<char>(event.CharCode);
        typed = UpCase(typed);
        bool plain = Owner && Owner->Phase == TGroup::phPostProcess && typed == hot && !(event.ShiftState & kbAltShift);
        if (event.KeyCode == GetAltCode(hot) || plain) FocusLink(event);
    } else if (event.What == evBroadcast && Link &&
               (event.Command == cmReceivedFocus || event.Command == cmReleasedFocus)) {
        // Focus broadcasts may concern other views, so the link's own state decides, and an
        // unchanged result needs no redraw.
        bool light = (Link->State & sfFocused) != 0;
        if (light != Light) {
            Light = light;
            DrawView();
        }
    }
}

}  // namespace lecterna
