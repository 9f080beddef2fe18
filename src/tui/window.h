#pragma once
// TWindow: a framed, movable group on the desktop. Its frame (a TFrame, the back subview) shows the title,
// the number, the close and zoom icons and the resize corner. A window enables cmNext, cmPrev and, as its
// Flags allow, cmClose, cmZoom and cmResize while it is selected, and disables them when it is not.
//
// Commands it answers: cmClose (InfoPtr nullptr or this window; a modal window turns it into cmCancel),
// cmZoom, cmResize (move with the arrows, size with Shift+arrows, Enter keeps, Esc restores); Tab and
// Shift+Tab move the focus between its views; cmSelectWindowNum with its number selects it.
#include <string>
#include <string_view>

#include "tui/group.h"

namespace lecterna {

class TFrame;
class TScrollBar;

// Window flags.
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

inline constexpr short wnNoNumber = 0;

// Window palettes (TWindow::Palette).
inline constexpr int wpBlueWindow = 0;
inline constexpr int wpCyanWindow = 1;
inline constexpr int wpGrayWindow = 2;

inline constexpr TPoint minWinSize{16, 6};

// Scroll bar options for StandardScrollBar.
inline constexpr std::uint16_t sbHorizontal = 0x0000;
inline constexpr std::uint16_t sbVertical = 0x0001;
inline constexpr std::uint16_t sbHandleKeyboard = 0x0002;

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string_view title, short number);
    ~TWindow() override;

    // Closes the window when Valid(cmClose) agrees: removes it from its owner and deletes it.
    virtual void Close();
    // The title, shortened in the middle with "..." to maxSize characters (cut at the end below 7).
    virtual std::string GetTitle(int maxSize);
    // A short text the frame shows at the right of its top line, beside the title (where the window is,
    // say); at most maxSize characters, "" for none. The default has none.
    virtual std::string GetFrameInfo(int maxSize);
    // Between the owner's full size and the bounds it had before.
    virtual void Zoom();
    // A scroll bar on the right edge (sbVertical) or the bottom edge of the frame, inserted; with
    // sbHandleKeyboard it takes its keys in the post-process phase.
    TScrollBar* StandardScrollBar(std::uint16_t options);

    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;  // at least minWinSize
    TPalette GetPalette() const override;

    std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;  // the bounds to go back to from the zoomed size
    short Number;
    int Palette = wpBlueWindow;
    TFrame* Frame = nullptr;  // owned as a subview
    std::string Title;
};
using PWindow = TWindow*;

}  // namespace lecterna
