#include "tui/button.h"

#include <algorithm>

#include "objects/ascii_fold.h"
#include "tui/group.h"
#include "tui/menu.h"

namespace lecterna {

namespace {

// Button colours: 1 normal, 2 default, 3 focused, 4 disabled, 5 hot letter, 6 shadow.
constexpr char kButtonPalette[] = {dcButtonNormal,   dcButtonDefault,  dcButtonSelected,
                                   dcButtonDisabled, dcButtonShortcut, dcButtonShadow};
constexpr char32_t kShadowRight = U'▄';  // lower half block, beside the face
constexpr char32_t kShadowBelow = U'▀';  // upper half block, under it
constexpr char32_t kShadowFull = U'█';  // beside the lower rows of a tall face

}  // namespace

TButton::TButton(const TRect& bounds, std::string_view title, TCommand command, std::uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    // The starting state follows the command set; cmCommandSetChanged keeps it in step afterwards.
    if (!CommandEnabled(command)) State |= sfDisabled;
}

TPalette TButton::GetPalette() const { return TPalette(kButtonPalette, sizeof kButtonPalette); }

void TButton::Draw() { DrawState(false); }

void TButton::DrawState(bool down) {
    std::uint8_t shadow = LowAttr(GetColor(6));
    TAttrPair face;
    if (State & sfDisabled)
        face = GetColor(0x0404);
    else if (State & sfSelected)
        face = GetColor(0x0503);
    else if (AmDefault || (Flags & bfDefault))
        face = GetColor(0x0502);
    else
        face = GetColor(0x0501);
    int faceWidth = std::max(Size.X - 1, 0);
    int faceRows = std::max(Size.Y - 1, 1);
    int titleRow = (faceRows - 1) / 2;
    int shift = down ? 1 : 0;
    for (int y = 0; y < faceRows; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', shadow, Size.X);
        b.MoveChar(shift, U' ', LowAttr(face), faceWidth);
        if (!down) b.PutChar(Size.X - 1, y == 0 ? kShadowRight : kShadowFull);
        if (y == titleRow) {
            int len = CStrLen(Title);
            int indent = (Flags & bfLeftJust) ? 1 : (faceWidth - len) / 2;
            b.MoveCStr(shift + std::max(indent, 0), Title, face);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    if (Size.Y > 1) {
        TDrawBuffer b;
        b.MoveChar(0, U' ', shadow, Size.X);
        if (!down) b.MoveChar(1, kShadowBelow, shadow, Size.X - 1);
        WriteLine(0, Size.Y - 1, Size.X, 1, b);
    }
}

void TButton::Press() {
    if (Flags & bfBroadcast) {
        Message(Owner, evBroadcast, Command, this);
    } else {
        TEvent e;
        e.SetCommand(evCommand, Command, this);
        PutEvent(e);
    }
}

void TButton::MakeDefault(bool enable) {
    // The bfDefault button sends no broadcast itself; its AmDefault changes only when HandleEvent
    // hears another button grab or release the default.
    if (Flags & bfDefault) return;
    Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void TButton::SetState(std::uint16_t state, bool enable) {
    // The base class comes first, because DrawState reads the new bits from State.
    TView::SetState(state, enable);
    if (state & (sfSelected | sfActive | sfDisabled)) DrawView();
    if (state & sfFocused) MakeDefault(enable);
}

bool TButton::HasHotKey(TKeyCode keyCode) const {
    char hot = HotKey(Title);
    return hot && keyCode == GetAltCode(hot);
}

bool TButton::HotKeyPressed(const TEvent& event) const {
    char hot = HotKey(Title);
    if (!hot) return false;
    if (event.KeyCode == GetAltCode(hot)) return true;
    char typed = static_cast<char>(event.CharCode);
    typed = UpCase(typed);
    // A plain letter counts only in the post-process phase, after the focused view has had its
    // chance to take it as typed text.
    return Owner && Owner->Phase == TGroup::phPostProcess && typed == hot && !(event.ShiftState & kbAltShift);
}

void TButton::TrackMouse(TEvent& event) {
    bool down = false;
    // Redraws only when the pointer crosses the edge. Afterwards down holds the last position
    // seen, so a click dragged off the button ends without a Press.
    do {
        bool inside = MouseInView(event.Where);
        if (inside != down) {
            down = inside;
            DrawState(down);
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (down) {
        DrawState(false);
        Press();
    }
}

void TButton::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown && !MouseInView(event.Where)) return;
    TView::HandleEvent(event);
    switch (event.What) {
        case evMouseDown:
            if (!(State & sfDisabled)) TrackMouse(event);
            // A click on a disabled button is used up too, though it does nothing.
            ClearEvent(event);
            break;
        case evKeyDown:
            if (State & sfDisabled) break;
            if (HotKeyPressed(event) || ((State & sfFocused) && event.CharCode == ' ')) {
                if (Flags & bfGrabFocus) Focus();
                Press();
                ClearEvent(event);
            }
            break;
        case evBroadcast:
            switch (event.Command) {
                case cmDefault:
                    // AmDefault, not bfDefault, decides here, so Enter goes to the button that
                    // holds the default now.
                    if (AmDefault && !(State & sfDisabled)) {
                        Press();
                        ClearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    if (Flags & bfDefault) {
                        AmDefault = event.Command == cmReleaseDefault;
                        DrawView();
                    }
                    break;
                case cmCommandSetChanged:
                    // Equal values mean the state is out of date: an enabled command with
                    // sfDisabled set gives true == true, and the flag is cleared. If they differ,
                    // nothing is redrawn.
                    if (CommandEnabled(Command) == ((State & sfDisabled) != 0))
                        SetState(sfDisabled, !CommandEnabled(Command));
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

}  // namespace lecterna
