// TView's geometry: bounds, growing with the owner, moving and sizing, dragging.
#include <algorithm>

#include "tui/group.h"
#include "tui/view.h"

namespace lecterna {

namespace {

// v limited to [lo, hi]; lo wins when the range is empty.
int Range(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// One edge coordinate after the owner's size changed by d to s.
int GrowEdge(int i, int s, int d, bool relative) {
    int old = s - d;
    if (!relative || old <= 0) return i + d;
    // The edge keeps its share of the owner's size, rounded to the nearest cell: edge 27 in an
    // owner grown from 80 to 100 gives (2700 + 40) / 80 = 34. The product is taken in long long so
    // that it does not overflow int, and the old <= 0 test above keeps zero out of the division.
    return static_cast<int>((static_cast<long long>(i) * s + old / 2) / old);
}

}  // namespace

TRect TView::GetBounds() const { return TRect(Origin, Origin + Size); }

TRect TView::GetExtent() const { return TRect(0, 0, Size.X, Size.Y); }

// The visible part in the view's own coordinates. The recursion climbs through the owners; an
// owner's result is in the coordinates this view's bounds use, so the two can be intersected
// before the shift by -Origin.
TRect TView::GetClipRect() const {
    TRect clip = GetBounds();
    if (Owner) {
        TRect o = Owner->GetClipRect();
        clip.Intersect(o);
    }
    clip.Move(-Origin.X, -Origin.Y);
    return clip;
}

void TView::SetBounds(const TRect& bounds) {
    Origin = bounds.A;
    // Bounds with B before A give size 0, not a negative one.
    Size = TPoint{std::max(bounds.B.X - bounds.A.X, 0), std::max(bounds.B.Y - bounds.A.Y, 0)};
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::CalcBounds(TRect& bounds, TPoint delta) { bounds = GrownBounds(GetBounds(), delta); }

TRect TView::GrownBounds(const TRect& from, TPoint delta) {
    TRect bounds = from;
    if (!Owner) return bounds;
    bool rel = GrowMode & gfGrowRel;
    TPoint s = Owner->Size;
    if (GrowMode & gfGrowLoX) bounds.A.X = GrowEdge(bounds.A.X, s.X, delta.X, rel);
    if (GrowMode & gfGrowHiX) bounds.B.X = GrowEdge(bounds.B.X, s.X, delta.X, rel);
    if (GrowMode & gfGrowLoY) bounds.A.Y = GrowEdge(bounds.A.Y, s.Y, delta.Y, rel);
    if (GrowMode & gfGrowHiY) bounds.B.Y = GrowEdge(bounds.B.Y, s.Y, delta.Y, rel);
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.B.X - bounds.A.X, min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.B.Y - bounds.A.Y, min.Y, max.Y);
    return bounds;
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    max = Owner ? Owner->Size : TPoint{TDrawBuffer::kMaxWidth, TDrawBuffer::kMaxWidth};
}

void TView::Locate(TRect& bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.B.X - bounds.A.X, min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.B.Y - bounds.A.Y, min.Y, max.Y);
    // Taken before the change, because the cells that the view and its shadow leave must be
    // repainted too; the union below covers both places.
    TRect old = ShadowBounds();
    if (bounds == GetBounds()) return;
    ChangeBounds(bounds);
    if (Owner && (State & sfVisible)) {
        old.Union(ShadowBounds());
        DrawUnder(old);
    }
}

void TView::MoveTo(int x, int y) {
    TRect r(x, y, x + Size.X, y + Size.Y);
    Locate(r);
}

void TView::GrowTo(int x, int y) {
    TRect r(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y);
    Locate(r);
}

void TView::MoveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, std::uint8_t mode) {
    // The size is settled first because the position limits below depend on it.
    s.X = Range(s.X, minSize.X, maxSize.X);
    s.Y = Range(s.Y, minSize.Y, maxSize.Y);
    // Some part of the view stays within the limits; the limit flags keep whole edges inside.
    p.X = Range(p.X, limits.A.X - s.X + 1, limits.B.X - 1);
    // For limits 0 to 25 and a height of 10, p.Y runs from -9 to 24, which leaves at least one row
    // inside.
    p.Y = Range(p.Y, limits.A.Y - s.Y + 1, limits.B.Y - 1);
    if (mode & dmLimitLoX) p.X = std::max(p.X, limits.A.X);
    if (mode & dmLimitLoY) p.Y = std::max(p.Y, limits.A.Y);
    // The high limits come after the low ones, so they win when the view is larger than the
    // limits: width 90 in 0 to 80 gives p.X = -10.
    if (mode & dmLimitHiX) p.X = std::min(p.X, limits.B.X - s.X);
    if (mode & dmLimitHiY) p.Y = std::min(p.Y, limits.B.Y - s.Y);
    TRect r(p, p + s);
    Locate(r);
}

namespace {

// A screen resize during a drag changes the owner's size: limits and a largest size that stood at the
// owner's far edges follow it, so the rest of the drag keeps the view on the new screen.
void FollowOwnerSize(TPoint size, TPoint& seen, TRect& limits, TPoint& maxSize) {
    if (size == seen) return;
    // With seen at 80 and the owner now 100 wide, a right limit of 80 becomes 100 while one of 60
    // stays.
    if (limits.B.X == seen.X) limits.B.X = size.X;
    if (limits.B.Y == seen.Y) limits.B.Y = size.Y;
    if (maxSize.X == seen.X) maxSize.X = size.X;
    if (maxSize.Y == seen.Y) maxSize.Y = size.Y;
    seen = size;
}

}  // namespace

void TView::DragByMouse(TEvent& event, std::uint8_t mode, const TRect& startLimits, TPoint minSize, TPoint maxSize) {
    bool move = mode & dmDragMove;
    TRect limits = startLimits;
    TPoint seen = Owner->Size;
    // The grip: where the mouse holds the view, kept under it while it moves.
    TPoint grip = (move ? Origin : Size) - Owner->MakeLocal(event.Where);
    // The place is worked out from the mouse and the grip, not by adding up steps, so a clamped
    // move leaves no drift: with Origin.X 10 and the mouse at 13 the grip is -3, and the mouse at
    // 20 puts the view at 17.
    auto apply = [&] {
        FollowOwnerSize(Owner->Size, seen, limits, maxSize);
        TPoint at = Owner->MakeLocal(event.Where) + grip;
        if (move)
            MoveGrow(at, Size, limits, minSize, maxSize, mode);
        else
            MoveGrow(Origin, at, limits, minSize, maxSize, mode);
    };
    while (MouseEvent(event, evMouseMove)) apply();
    apply();  // the release point counts too
}

void TView::DragByKeys(TEvent& event, std::uint8_t mode, const TRect& startLimits, TPoint minSize, TPoint maxSize) {
    TRect limits = startLimits;
    TPoint seen = Owner->Size;
    TRect saved = GetBounds();
    for (;;) {
        KeyEvent(event);
        FollowOwnerSize(Owner->Size, seen, limits, maxSize);
        if (event.KeyCode == kbEnter) return;
        if (event.KeyCode == kbEsc) {
            // Earlier keys have already been applied, so Esc has to put the saved bounds back.
            // They pass through MoveGrow and are held to the limits as they are now, after any
            // screen resize.
            MoveGrow(saved.A, saved.B - saved.A, limits, minSize, maxSize, mode);
            return;
        }
        TPoint p = Origin, s = Size;
        bool shift = event.ShiftState & kbShift;
        // Shift chooses between moving and sizing, and the mode must allow the chosen one;
        // otherwise the arrow changes nothing.
        auto change = [&](int dx, int dy) {
            if ((mode & dmDragMove) && !shift)
                p += TPoint{dx, dy};
            else if ((mode & dmDragGrow) && shift)
                s += TPoint{dx, dy};
        };
        bool moving = mode & dmDragMove;
        switch (event.KeyCode) {
            case kbLeft: change(-1, 0); break;
            case kbRight: change(1, 0); break;
            case kbUp: change(0, -1); break;
            case kbDown: change(0, 1); break;
            case kbCtrlLeft: change(-8, 0); break;
            case kbCtrlRight: change(8, 0); break;
            case kbHome:
                if (moving) p.X = limits.A.X;
                break;
            case kbEnd:
                if (moving) p.X = limits.B.X - s.X;
                break;
            case kbPgUp:
                if (moving) p.Y = limits.A.Y;
                break;
            case kbPgDn:
                if (moving) p.Y = limits.B.Y - s.Y;
                break;
            default: break;
        }
        MoveGrow(p, s, limits, minSize, maxSize, mode);
    }
}

void TView::DragView(TEvent& event, std::uint8_t mode, TRect& limits, TPoint minSize, TPoint maxSize) {
    if (!Owner) return;
    // The drag loop runs to its end inside this call, and event then holds the last event it read,
    // not the one that started the drag.
    SetState(sfDragging, true);
    if (event.What == evMouseDown)
        DragByMouse(event, mode, limits, minSize, maxSize);
    else
        DragByKeys(event, mode, limits, minSize, maxSize);
    SetState(sfDragging, false);
}

}  // namespace lecterna
