#pragma once
// Internal to the framework: how a view's writes find the screen and how they are clipped. Views and
// groups use it; nothing outside src/tui needs it.
#include "tui/group.h"
#include "tui/screen_buffer.h"

namespace lecterna {

class TDrawing {
public:
    enum class TAccess { Ok, Locked, Detached };

    // The chain from a view up to the top group, with each group's origin in screen coordinates.
    struct TLevel {
        const TGroup* group;
        const TView* child;
        TPoint origin;
    };
    struct TChain {
        static constexpr int kMaxDepth = 32;
        TLevel levels[kMaxDepth];
        int depth = 0;
        TPoint origin;  // the view's own origin on screen
        TGroup* top = nullptr;
        TScreenBuffer* screen = nullptr;
    };

    // Builds the chain for view. Detached: not (visibly) in a program. Locked: an owner is locked; the
    // outermost locked owner then redraws when it is unlocked.
    static TAccess Prepare(const TView* view, TChain& chain);
    // Whether the screen cell at p (screen coordinates) of the chain's view shows, and whether a shadow
    // of a view in front falls on it.
    static bool Visible(const TChain& chain, TPoint p, bool& shadow);
    // The same for the cells [x0, x1) of screen row y at once, in one pass over the views in front:
    // mask[x - x0] gets kHidden and kShadowed bits. False when every cell is hidden (mask is then
    // not filled in). mask holds x1 - x0 entries.
    static constexpr std::uint8_t kHidden = 1;
    static constexpr std::uint8_t kShadowed = 2;
    static bool RowMask(const TChain& chain, int y, int x0, int x1, std::uint8_t* mask);
    // The screen of a view's program, or nullptr.
    static TScreenBuffer* ScreenOf(const TView* view, TGroup** top = nullptr);
    // Puts the screen cursor where the focused view wants it, or hides it.
    static void PlaceCursor(TGroup* top, TScreenBuffer& screen);
};

// Nests a drawing: the outermost scope places the cursor and flushes the screen when it ends.
class TDrawScope {
public:
    TDrawScope(TGroup* top, TScreenBuffer* screen) : top_(top), screen_(screen) {
        if (screen_) screen_->BeginDraw();
    }
    ~TDrawScope() {
        if (!screen_) return;
        if (screen_->DrawDepth() == 1) TDrawing::PlaceCursor(top_, *screen_);
        screen_->EndDraw();
    }
    TDrawScope(const TDrawScope&) = delete;
    TDrawScope& operator=(const TDrawScope&) = delete;

private:
    TGroup* top_;
    TScreenBuffer* screen_;
};

// Counts nested event dispatches; views given to TView::Destroy are deleted when the outermost ends.
class TDispatchScope {
public:
    TDispatchScope();
    ~TDispatchScope();
    TDispatchScope(const TDispatchScope&) = delete;
    TDispatchScope& operator=(const TDispatchScope&) = delete;
    static bool Active();
    static void DeferDelete(TView* view);
};

}  // namespace lecterna
