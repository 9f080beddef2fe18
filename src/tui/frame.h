#pragma once
// TFrame: a window's border. Double lines while the window is active, single ones when not (and while
// it is dragged). The top line holds the centred title, the close icon [■] at the left and the zoom icon
// ([↑], or [↕] when zoomed) at the right, with the window's number before it and the window's frame info
// (GetFrameInfo) before that, in the room the whole title leaves; the bottom right corner is
// the resize grip. Mouse: the close icon puts cmClose, the zoom icon or a double click on the top line puts
// cmZoom, dragging the top line moves the window, dragging the grip sizes it.
#include "tui/view.h"

namespace lecterna {

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    TPalette GetPalette() const override;  // 1 passive frame, 2 passive title, 3 active frame, 4 active
                                           // title, 5 icons, in the owner's window layout

    struct TLineChars {
        char32_t tl, h, tr, v, bl, br;
    };

private:
    void DrawTop(TDrawBuffer& b, const TLineChars& c, std::uint8_t frame, bool active);
};
using PFrame = TFrame*;

}  // namespace lecterna
