#include "tui/window.h"

#include "objects/utf8_text.h"
#include "tui/frame.h"

namespace lecterna {

TWindow::TWindow(const TRect& bounds, std::string_view title, short number)
    : TGroup(bounds), Number(number), Title(title) {
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    ZoomRect = GetBounds();
    Frame = new TFrame(GetExtent());
    Insert(Frame);
}

TWindow::~TWindow() {
    // Leaving the owner as a window gives back the window commands.
    if (Owner) Owner->Delete(this);
}

void TWindow::Close() {
    if (Valid(cmClose)) Destroy(this);
}

std::string TWindow::GetTitle(int maxSize) {
    if (maxSize <= 0) return {};
    const auto room = static_cast<std::size_t>(maxSize);
    if (TextColumns(Title) <= room) return Title;
    if (room < 7) return Title.substr(0, FitBytes(Title, room));
    // Shortened in the middle, so both the start and the end of a long name stay in sight.
    const std::size_t head = (room - 3 + 1) / 2;
    return Title.substr(0, FitBytes(Title, head)) + "..." + Title.substr(FitTailStart(Title, room - 3 - head));
}

std::string TWindow::GetFrameInfo(int) { return {}; }

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    if (Size != max) {
        ZoomRect = GetBounds();
        TRect r(0, 0, max.X, max.Y);
        Locate(r);
    } else {
        // A copy, because Locate clamps its argument in place and ZoomRect should keep the bounds
        // as saved.
        TRect r = ZoomRect;
        Locate(r);
    }
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What == evCommand) {
        bool forMe = !event.InfoPtr || event.InfoPtr == this;
        switch (event.Command) {
            case cmResize:
                if ((Flags & (wfMove | wfGrow)) && Owner) {
                    TRect limits = Owner->GetExtent();
                    TPoint min, max;
                    SizeLimits(min, max);
                    DragView(event, static_cast<std::uint8_t>(DragMode | (Flags & (wfMove | wfGrow))), limits, min,
                             max);
                    ClearEvent(event);
                }
                break;
            case cmClose:
                if ((Flags & wfClose) && forMe) {
                    // Cleared before Close, since nothing here may use this window once it is
                    // deleted.
                    ClearEvent(event);
                    if (State & sfModal) {
                        TEvent cancel;
                        cancel.SetCommand(evCommand, cmCancel, this);
                        PutEvent(cancel);
                    } else {
                        Close();  // may delete this window: nothing after it
                    }
                    return;
                }
                break;
            case cmZoom:
                if ((Flags & wfZoom) && forMe) {
                    Zoom();
                    ClearEvent(event);
                }
                break;
            default: break;
        }
    } else if (event.What == evKeyDown) {
        if (event.KeyCode == kbTab) {
            FocusNext(false);
            ClearEvent(event);
        } else if (event.KeyCode == kbShiftTab) {
            FocusNext(true);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Command == cmSelectWindowNum && Number != wnNoNumber &&
               event.InfoInt == Number && (Options & ofSelectable)) {
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(std::uint16_t state, bool enable) {
    TGroup::SetState(state, enable);
    if (!(state & sfSelected)) return;
    // This nested call does not carry sfSelected, so it returns at the test above and goes no
    // deeper.
    SetState(sfActive, enable);
    TCommandSet commands{cmNext, cmPrev};
    // Flags is read at this moment, so a change to it while the window is selected reaches the
    // commands only at the next selection change.
    if (Flags & (wfGrow | wfMove)) commands += cmResize;
    if (Flags & wfClose) commands += cmClose;
    if (Flags & wfZoom) commands += cmZoom;
    if (enable)
        EnableCommands(commands);
    else
        DisableCommands(commands);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TGroup::SizeLimits(min, max);
    min = minWinSize;
}

TPalette TWindow::GetPalette() const {
    switch (Palette) {
        case wpCyanWindow: return CyanWindowPalette();
        case wpGrayWindow: return GrayWindowPalette();
        default: return BlueWindowPalette();
    }
}

}  // namespace lecterna
