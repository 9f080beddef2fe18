#include "tui/desktop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tui/window.h"

namespace lecterna {

namespace {

bool Tileable(const TView* p) { return (p->Options & ofTileable) && (p->State & sfVisible); }

// When hi is below lo the result is lo, so a view larger than the desktop lands at 0.
int Range(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Background = new TBackground(GetExtent(), kDesktopPattern);
    Insert(Background);
}

void TDesktop::TileError() {}

void TDesktop::Tile(const TRect& r) {
    std::vector<TView*> views;
    ForEach([&](TView* p) {
        if (Tileable(p)) views.push_back(p);
    });
    int n = static_cast<int>(views.size());
    if (n == 0) return;
    // With 5 windows major is 3, base 1 and extra 2: the first line holds one window and the other
    // two hold two each.
    int major = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int base = n / major, extra = n % major;
    // major lines (columns, or rows with TileColumnsFirst) of base or base + 1 cells; the last take more.
    int along = TileColumnsFirst ? r.Height() : r.Width();
    int across = TileColumnsFirst ? r.Width() : r.Height();
    // The smallest cell must hold the smallest window, or windows would grow out of r.
    TPoint min, max;
    views.front()->SizeLimits(min, max);
    int minAlong = std::max(1, TileColumnsFirst ? min.Y : min.X);
    int minAcross = std::max(1, TileColumnsFirst ? min.X : min.Y);
    // The lines that take an extra window have the smallest cells, so those are measured. The
    // limits come from the front window alone. Returning here, before Lock, leaves every window
    // where it was.
    if (along / major < minAlong || across / (base + (extra ? 1 : 0)) < minAcross) {
        TileError();
        return;
    }
    Lock();
    int k = 0;
    for (int line = 0; line < major; ++line) {
        int cells = base + (line >= major - extra ? 1 : 0);
        // Both edges come from the same formula, so neighbours meet without gaps and the rounding
        // is spread out: 80 cells in 3 lines give edges at 0, 26, 53 and 80.
        int a0 = line * along / major, a1 = (line + 1) * along / major;
        for (int c = 0; c < cells && k < n; ++c, ++k) {
            int c0 = c * across / cells, c1 = (c + 1) * across / cells;
            TRect b = TileColumnsFirst ? TRect(r.A.X + c0, r.A.Y + a0, r.A.X + c1, r.A.Y + a1)
                                       : TRect(r.A.X + a0, r.A.Y + c0, r.A.X + a1, r.A.Y + c1);
            views[k]->Locate(b);
        }
    }
    Unlock();
}

void TDesktop::Cascade(const TRect& r) {
    std::vector<TView*> views;
    ForEach([&](TView* p) {
        if (Tileable(p)) views.push_back(p);
    });
    int n = static_cast<int>(views.size());
    if (n == 0) return;
    TPoint min, max;
    views.front()->SizeLimits(min, max);
    // The front window gets the largest offset, n - 1, and so the smallest size; if it fits, the
    // ones behind it have more room.
    if (r.Width() - (n - 1) < min.X || r.Height() - (n - 1) < min.Y) {
        TileError();
        return;
    }
    Lock();
    for (int i = 0; i < n; ++i) {
        int offset = n - 1 - i;  // views run front to back; the front one is furthest in
        TRect b(r.A.X + offset, r.A.Y + offset, r.B.X, r.B.Y);
        views[i]->Locate(b);
    }
    Unlock();
}

void TDesktop::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.What != evCommand) return;
    switch (event.Command) {
        case cmNext:
            // A refusal by Valid leaves the order of windows unchanged, but the command still
            // counts as handled and is cleared below.
            if (Valid(cmReleasedFocus)) SelectNext(false);
            break;
        case cmPrev:
            // In front of Background is the rearmost place a window can take while the background
            // stays behind it.
            if (Valid(cmReleasedFocus) && Current) Current->PutInFrontOf(Background);
            break;
        default: return;
    }
    ClearEvent(event);
}

void TDesktop::ChangeBounds(const TRect& bounds) {
    const TPoint old = Size;
    Lock();
    SetBounds(bounds);
    auto gone = [&](const TView* view) { return !FirstThat([&](TView* v) { return v == view; }); };
    std::erase_if(pushed_, [&](const TPushed& e) { return gone(e.view); });
    std::erase_if(homes_, [&](const THome& e) { return gone(e.view); });
    ForEach([&](TView* p) {
        if (!HasFixedSize(p)) {
            auto e = std::find_if(homes_.begin(), homes_.end(), [&](const THome& h) { return h.view == p; });
            if (e == homes_.end()) e = homes_.insert(homes_.end(), THome{p, {}, {}, {}});
            if (e->given != p->GetBounds() || p == Background) {  // placed anew since: that is its home now
                e->home = p->GetBounds();
                e->homeSize = old;
            }
            p->ChangeBounds(p->GrownBounds(e->home, Size - e->homeSize));
        }
        KeepInside(p);
        if (!HasFixedSize(p))
            for (THome& h : homes_)
                if (h.view == p) h.given = p->GetBounds();
    });
    DrawAtUnlock();
    Unlock();
}

TRect TDesktop::HomeBounds(const TView* view) const {
    for (const THome& h : homes_)
        if (h.view == view && h.given == view->GetBounds() && (Size.X < h.homeSize.X || Size.Y < h.homeSize.Y))
            return h.home;
    return view->GetBounds();
}

// Views that are not windows count as fixed, and so do windows without wfGrow, such as a dialog
// with its default flags.
bool TDesktop::HasFixedSize(const TView* p) const {
    if (p == Background) return false;
    auto* w = dynamic_cast<const TWindow*>(p);
    return !w || !(w->Flags & wfGrow);
}

void TDesktop::KeepInside(TView* p) {
    if (p == Background) return;
    TRect b = p->GetBounds();
    bool fixed = HasFixedSize(p);
    int w = fixed ? b.Width() : std::min(b.Width(), Size.X);
    int h = fixed ? b.Height() : std::min(b.Height(), Size.Y);
    // A view pushed in by an earlier shrink, and not moved since, heads back to where it was.
    TPoint want = b.A;
    auto e = std::find_if(pushed_.begin(), pushed_.end(), [&](const TPushed& x) { return x.view == p; });
    if (e != pushed_.end()) {
        // A 40-cell dialog at x 30 is pushed to 20 when the desktop shrinks from 80 to 60 columns,
        // which stores home 30 and at 20. Growing back to 80 finds it still at 20 and returns it
        // to 30. Had it been moved in between, its present place would become the new home.
        if (e->at == b.A) want = e->home;
        pushed_.erase(e);
    }
    int x = (p->Options & ofCenterX) ? (Size.X - w) / 2 : Range(want.X, 0, Size.X - w);
    int y = (p->Options & ofCenterY) ? (Size.Y - h) / 2 : Range(want.Y, 0, Size.Y - h);
    // A view larger than the desktop shows its top left corner: its title and first fields.
    x = std::max(x, 0);
    y = std::max(y, 0);
    // want, not the present position, is stored as home, so several shrinks in a row keep the
    // first place. A view centred both ways is computed afresh each time and needs no entry.
    if (fixed && TPoint{x, y} != want && (p->Options & ofCentered) != ofCentered) pushed_.push_back({p, want, {x, y}});
    TRect keep(x, y, x + w, y + h);
    if (keep == b) return;
    if (fixed)
        p->ChangeBounds(keep);  // moved only, so its controls keep their places
    else
        p->Locate(keep);
}

}  // namespace lecterna
