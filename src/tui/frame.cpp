#include "tui/frame.h"

#include <algorithm>
#include <string>

#include "objects/utf8_text.h"
#include "tui/window.h"

namespace lecterna {

namespace {

using TLineChars = TFrame::TLineChars;
constexpr TLineChars kDouble{U'╔', U'═', U'╗', U'║', U'╚', U'╝'};
constexpr TLineChars kSingle{U'┌', U'─', U'┐', U'│', U'└', U'┘'};

constexpr int kCloseAt = 2;  // "[■]" at columns 2..4
constexpr char kCloseIcon[] = "[■]";
constexpr char kZoomIcon[] = "[↑]";
constexpr char kUnzoomIcon[] = "[↕]";

// A window counts as zoomed when its size equals the largest it may have, however it got there.
bool IsZoomed(TWindow* w) {
    TPoint min, max;
    w->SizeLimits(min, max);
    return w->Size == max;
}

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    EventMask |= evBroadcast;
}

TPalette TFrame::GetPalette() const {
    static constexpr char kPalette[] = {wcFramePassive, wcFramePassive, wcFrameActive, wcFrameActive, wcFrameIcons};
    return TPalette(kPalette, sizeof kPalette);
}

void TFrame::DrawTop(TDrawBuffer& b, const TLineChars& c, std::uint8_t frame, bool active) {
    b.MoveChar(0, c.h, frame, Size.X);
    b.PutChar(0, c.tl);
    b.PutChar(Size.X - 1, c.tr);
    TWindow* w = dynamic_cast<TWindow*>(Owner);
    if (!w) return;
    std::uint8_t title = LowAttr(GetColor(active ? 4 : 2));
    std::uint8_t icons = LowAttr(GetColor(5));
    bool closeIcon = active && (w->Flags & wfClose) && Size.X >= 6;
    bool zoomIcon = active && (w->Flags & wfZoom) && Size.X >= 10;
    int numberAt = zoomIcon ? Size.X - 7 : Size.X - 3;
    bool number = w->Number > 0 && w->Number < 10 && numberAt > 0;
    if (number) b.MoveChar(numberAt, static_cast<char32_t>(U'0' + w->Number), frame, 1);
    // The title is centred, but kept clear of the icons and the number.
    int lo = closeIcon ? kCloseAt + 3 : 1;
    int hi = number ? numberAt : zoomIcon ? Size.X - 5 : Size.X - 1;
    // The frame info stands at the right, in the room the whole title leaves.
    int titleRoom = static_cast<int>(TextColumns(w->GetTitle(std::max(0, hi - lo - 2)))) + 2;
    std::string info = w->GetFrameInfo(hi - lo - titleRoom - 3);
    if (!info.empty()) {
        int len = static_cast<int>(TextColumns(info)) + 2;
        b.MoveChar(hi - len, U' ', title, len);
        b.MoveStr(hi - len + 1, info, title);
        hi -= len + 1;
    }
    std::string t = w->GetTitle(hi - lo - 2);
    if (!t.empty()) {
        int len = static_cast<int>(TextColumns(t)) + 2;
        int at = std::max(lo, std::min((Size.X - len) / 2, hi - len));
        b.MoveChar(at, U' ', title, len);
        b.MoveStr(at + 1, t, title);
    }
    if (closeIcon) b.MoveStr(kCloseAt, kCloseIcon, icons);
    if (zoomIcon) b.MoveStr(Size.X - 5, IsZoomed(w) ? kUnzoomIcon : kZoomIcon, icons);
}

void TFrame::Draw() {
    if (Size.X <= 0 || Size.Y <= 0) return;
    bool active = (State & sfActive) && !(State & sfDragging);
    const TLineChars& c = active ? kDouble : kSingle;
    std::uint8_t frame = LowAttr(GetColor((State & sfDragging) ? 5 : active ? 3 : 1));
    int right = Size.X - 1;
    TDrawBuffer b;
    DrawTop(b, c, frame, active);
    WriteLine(0, 0, Size.X, 1, b);

    // Sides and the blank inside.
    if (Size.Y > 2) {
        b.MoveChar(0, U' ', frame, Size.X);
        b.PutChar(0, c.v);
        b.PutChar(right, c.v);
        WriteLine(0, 1, Size.X, Size.Y - 2, b);
    }

    // Bottom line, with the resize grip when the window can be sized.
    if (Size.Y > 1) {
        b.MoveChar(0, c.h, frame, Size.X);
        b.PutChar(0, c.bl);
        b.PutChar(right, c.br);
        TWindow* w = dynamic_cast<TWindow*>(Owner);
        if (w && active && (w->Flags & wfGrow) && Size.X >= 3) {
            std::uint8_t icons = LowAttr(GetColor(5));
            b.MoveChar(right - 1, U'─', icons, 1);
            b.MoveChar(right, U'┘', icons, 1);
        }
        WriteLine(0, Size.Y - 1, Size.X, 1, b);
    }
}

void TFrame::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfDragging)) DrawView();
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    TWindow* w = dynamic_cast<TWindow*>(Owner);
    if (event.What != evMouseDown || !w) return;
    TPoint m = MakeLocal(event.Where);
    bool active = State & sfActive;
    auto track = [&](int from, int to) {
        // A press on an icon counts when the button is let go over it.
        while (MouseEvent(event, evMouseMove)) {
        }
        // By now event holds the release, not the press that started the loop.
        TPoint up = MakeLocal(event.Where);
        return up.Y == 0 && up.X >= from && up.X <= to;
    };
    auto put = [&](TCommand command) {
        TEvent e;
        e.SetCommand(evCommand, command, w);
        // The command is put back as an event rather than carried out here, while the frame is
        // still handling the press.
        PutEvent(e);
    };
    auto drag = [&](std::uint8_t mode) {
        TRect limits = w->Owner ? w->Owner->GetExtent() : TRect(0, 0, 0, 0);
        TPoint min, max;
        w->SizeLimits(min, max);
        w->DragView(event, static_cast<std::uint8_t>(w->DragMode | mode), limits, min, max);
    };
    if (m.Y == 0) {
        // The icons are drawn just on an active window, so on a passive one a press in their
        // columns falls through to the double click and move cases.
        if (active && (w->Flags & wfClose) && m.X >= kCloseAt && m.X <= kCloseAt + 2) {
            if (track(kCloseAt, kCloseAt + 2)) put(cmClose);
        } else if (active && (w->Flags & wfZoom) && m.X >= Size.X - 5 && m.X <= Size.X - 3) {
            if (track(Size.X - 5, Size.X - 3)) put(cmZoom);
        } else if (event.Double && (w->Flags & wfZoom)) {
            put(cmZoom);
        } else if (w->Flags & wfMove) {
            drag(dmDragMove);
        }
        ClearEvent(event);
    } else if (active && (w->Flags & wfGrow) && m.Y == Size.Y - 1 && m.X >= Size.X - 2) {
        drag(dmDragGrow);
        ClearEvent(event);
    }
}

}  // namespace lecterna
