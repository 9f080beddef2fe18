// TView's drawing: the clipped writes, colours and the cursor.
#include <algorithm>
#include <cstring>
#include <vector>

#include "tui/drawing.h"
#include "tui/view.h"

namespace lecterna {

// Climbs from view to the top group, recording one level per owner with the innermost at index 0.
// The origins and the screen are filled in last, so chain may be used only when the result is Ok.
TDrawing::TAccess TDrawing::Prepare(const TView* view, TChain& chain) {
    chain = TChain{};
    TGroup* locked = nullptr;
    const TView* v = view;
    TPoint origin;
    while (v->Owner) {
        // One hidden view on the way up is enough to detach everything inside it, and so is
        // nesting deeper than kMaxDepth.
        if (!(v->State & sfVisible) || chain.depth == TChain::kMaxDepth) return TAccess::Detached;
        origin += v->Origin;
        chain.levels[chain.depth++] = TLevel{v->Owner, v, TPoint{}};
        // Overwritten at each locked owner, so the outermost one is left at the end.
        if (v->Owner->lockFlag_ > 0) locked = v->Owner;
        v = v->Owner;
    }
    // v is the top group; it draws only when it holds a screen.
    const TGroup* top = dynamic_cast<const TGroup*>(v);
    if (!top || !top->screen_ || !(v->State & sfVisible)) return TAccess::Detached;
    // The loop above looks at owners only; this catches a group that is locked itself and draws
    // while no owner is locked.
    if (const TGroup* self = dynamic_cast<const TGroup*>(view); !locked && self && self->lockFlag_ > 0)
        locked = const_cast<TGroup*>(self);
    if (locked) {
        // The write is dropped, and this flag is the record that something was missed.
        locked->drawPending_ = true;
        return TAccess::Locked;
    }
    // Each group's screen origin: the view's origin less the origins on the way up.
    TPoint o = origin;
    // For a view at (3, 2) in a window at (10, 5), origin is (13, 7). Level 0 gets (13, 7) - (3,
    // 2) = (10, 5), the window's corner, and level 1 gets (0, 0). The top group's own Origin is
    // not counted.
    for (int i = 0; i < chain.depth; ++i) {
        o -= chain.levels[i].child->Origin;
        chain.levels[i].origin = o;
    }
    chain.origin = origin;
    chain.top = const_cast<TGroup*>(top);
    chain.screen = top->screen_;
    return TAccess::Ok;
}

// Tests one cell against each owner's extent and the visible siblings in front of the chain's
// child at that level. The value of shadow means something only when the result is true.
bool TDrawing::Visible(const TChain& chain, TPoint p, bool& shadow) {
    shadow = false;
    for (int i = 0; i < chain.depth; ++i) {
        const TLevel& l = chain.levels[i];
        TPoint q = p - l.origin;
        if (q.X < 0 || q.Y < 0 || q.X >= l.group->Size.X || q.Y >= l.group->Size.Y) return false;
        const TView* first = l.group->First();
        for (const TView* s = first; s && s != l.child; s = s->Next) {
            if (s->State & sfVisible) {
                TRect b = s->GetBounds();
                if (b.Contains(q)) return false;
                if (s->State & sfShadow) {
                    // The shadow is the whole rectangle shifted. For bounds (0, 0)-(10, 3) it is
                    // (2, 1)-(12, 4), and the part under the view itself has already returned
                    // false above. The scan goes on, as a sibling further back may still hide the
                    // cell.
                    b.Move(kShadowSize.X, kShadowSize.Y);
                    if (b.Contains(q)) shadow = true;
                }
            }
            if (s->Next == first) break;  // the child is not in the list: treat it as at the back
        }
    }
    return true;
}

// Does for a row what Visible does for one cell. mask needs x1 - x0 bytes, with index 0 standing
// for column x0. The result is true when at least one cell can be seen; after false the mask may
// be incomplete.
bool TDrawing::RowMask(const TChain& chain, int y, int x0, int x1, std::uint8_t* mask) {
    if (x0 >= x1) return false;
    std::fill(mask, mask + (x1 - x0), std::uint8_t{0});
    // Sets bit over the screen columns [a, b) that fall in [x0, x1); true when that is all of them.
    auto mark = [&](int a, int b, std::uint8_t bit) {
        a = std::max(a, x0);
        b = std::min(b, x1);
        if (a >= b) return false;
        for (int x = a; x < b; ++x) mask[x - x0] |= bit;
        // An early exit for a single hidden span that covers the whole row. Spans that cover it
        // only together are found by the loop at the end.
        return bit == kHidden && a == x0 && b == x1;
    };
    for (int i = 0; i < chain.depth; ++i) {
        const TLevel& l = chain.levels[i];
        int qy = y - l.origin.Y;
        if (qy < 0 || qy >= l.group->Size.Y) return false;
        // Hides the columns outside the group: for columns 5 to 14 and a group 4 wide at column 8,
        // that is 5 to 7 and 12 to 14.
        if (mark(x0, l.origin.X, kHidden) || mark(l.origin.X + l.group->Size.X, x1, kHidden)) return false;
        const TGroup::TCover& cover = l.group->cover_;
        // The cover is used only while its size equals the group's, because its cells are indexed
        // by row times width.
        if (l.group->coverActive_ && cover.width == l.group->Size.X && cover.height == l.group->Size.Y) {
            // The group is redrawing all of its views: who is in front is known cell by cell.
            int a = std::max(x0, l.origin.X), b = std::min(x1, l.origin.X + cover.width);
            std::size_t row = static_cast<std::size_t>(qy) * cover.width;
            for (int x = a; x < b; ++x) {
                std::size_t at = row + (x - l.origin.X);
                const TView* owner = cover.owner[at];
                // A cell with no recorded owner, or owned by the child on this chain, stays open.
                if (owner && owner != l.child) mask[x - x0] |= kHidden;
                if (cover.shadow[at]) mask[x - x0] |= kShadowed;
            }
            continue;
        }
        const TView* first = l.group->First();
        for (const TView* s = first; s && s != l.child; s = s->Next) {
            if (s->State & sfVisible) {
                const TPoint& o = s->Origin;
                const TPoint& z = s->Size;
                if (qy >= o.Y && qy < o.Y + z.Y && mark(l.origin.X + o.X, l.origin.X + o.X + z.X, kHidden))
                    return false;
                // Marking a shadow does not end the scan, and a cell may carry both bits; WriteRow
                // tests kHidden first.
                if ((s->State & sfShadow) && qy >= o.Y + kShadowSize.Y && qy < o.Y + z.Y + kShadowSize.Y)
                    mark(l.origin.X + o.X + kShadowSize.X, l.origin.X + o.X + z.X + kShadowSize.X, kShadowed);
            }
            if (s->Next == first) break;  // the child is not in the list: treat it as at the back
        }
    }
    for (int x = x0; x < x1; ++x)
        if (!(mask[x - x0] & kHidden)) return true;
    return false;
}

namespace {

// A row's mask, kept between calls: drawing never nests across threads.
std::uint8_t* MaskRoom(int n) {
    // One buffer serves every caller and only grows. A result is good until the next call, which
    // may move the storage or have its contents overwritten.
    static std::vector<std::uint8_t> room;
    if (static_cast<int>(room.size()) < n) room.resize(static_cast<std::size_t>(n));
    return room.data();
}

// The cells of a row on their way to the screen, kept between calls like the mask.
TCell* CellRoom(int n) {
    static std::vector<TCell> room;
    if (static_cast<int>(room.size()) < n) room.resize(static_cast<std::size_t>(n));
    return room.data();
}

}  // namespace

// Unlike Prepare, this ignores visibility and locks. It gives null, also in top, when the
// outermost view is not a group.
TScreenBuffer* TDrawing::ScreenOf(const TView* view, TGroup** top) {
    const TView* v = view;
    while (v->Owner) v = v->Owner;
    const TGroup* g = dynamic_cast<const TGroup*>(v);
    if (top) *top = const_cast<TGroup*>(g);
    return g ? g->screen_ : nullptr;
}

void TDrawing::PlaceCursor(TGroup* top, TScreenBuffer& screen) {
    const TView* v = top;
    while (const TGroup* g = dynamic_cast<const TGroup*>(v)) {
        // Follows the focused views downwards and stops at the innermost one. The Owner test keeps
        // the walk from entering a Current that no longer belongs to this group.
        if (!g->Current || !(g->Current->State & sfFocused) || g->Current->Owner != g) break;
        v = g->Current;
    }
    TChain chain;
    bool shadow = false;
    if (v != top && (v->State & sfCursorVis) && v->GetExtent().Contains(v->Cursor) &&
        Prepare(v, chain) == TAccess::Ok) {
        TPoint p = chain.origin + v->Cursor;
        // A view in front hides the cursor, while a mere shadow over the cell does not. Every
        // failed test, including a locked group, ends in the hidden cursor below.
        if (Visible(chain, p, shadow)) {
            screen.SetCursor(p.X, p.Y, (v->State & sfCursorIns) ? TCursorShape::Block : TCursorShape::Underline);
            return;
        }
    }
    screen.SetCursor(0, 0, TCursorShape::Hidden);
}

void TView::WriteRow(int x, int y, const TCell* cells, int count) {
    if (y < 0 || y >= Size.Y || count <= 0) return;
    int first = std::max(x, 0);
    int last = std::min(x + count, Size.X);
    if (first >= last) return;
    TDrawing::TChain chain;
    if (TDrawing::Prepare(this, chain) != TDrawing::TAccess::Ok) return;
    TDrawScope scope(chain.top, chain.screen);
    int sx0 = chain.origin.X + first, sy = chain.origin.Y + y;
    std::uint8_t* mask = MaskRoom(last - first);
    if (!TDrawing::RowMask(chain, sy, sx0, sx0 + (last - first), mask)) return;
    // Runs of cells in sight go to the screen together, shadowed where a shadow falls.
    TCell* run = CellRoom(last - first);
    for (int cx = first; cx < last;) {
        if (mask[cx - first] & TDrawing::kHidden) {
            ++cx;
            continue;
        }
        const int start = cx;
        std::uint8_t seen = 0;
        for (; cx < last && !(mask[cx - first] & TDrawing::kHidden); ++cx) seen |= mask[cx - first];
        const int n = cx - start;
        std::memcpy(static_cast<void*>(run), cells + (start - x), static_cast<std::size_t>(n) * sizeof(TCell));
        // A wide character whose other half is cut off shows as a space: only the ends of a run can be
        // cut, as the cells on either side of it are out of sight.
        if (run[0].Continues()) run[0] = TCell{' ', run[0].attr};
        if (run[n - 1].width == 2) run[n - 1] = TCell{' ', run[n - 1].attr};
        if (seen & TDrawing::kShadowed)
            for (int i = 0; i < n; ++i)
                if (mask[start - first + i] & TDrawing::kShadowed) run[i].attr = kShadowAttr;
        chain.screen->PutRow(chain.origin.X + start, sy, run, n);
    }
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* cells) {
    if (!cells || w <= 0) return;
    // The source advances by the full w for each row, even where WriteRow clips part of it away.
    for (int i = 0; i < h; ++i) WriteRow(x, y + i, cells + static_cast<std::size_t>(i) * w, w);
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
    if (w <= 0) return;
    // The rows that fit in one buffer.
    h = std::min(h, TDrawBuffer::kMaxWidth / w);
    WriteBuf(x, y, w, h, buf.Data());
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    w = std::min(w, TDrawBuffer::kMaxWidth);
    for (int i = 0; i < h; ++i) WriteRow(x, y + i, buf.Data(), w);
}

void TView::WriteStr(int x, int y, std::string_view str, std::uint8_t color) {
    TDrawBuffer b;
    int n = b.MoveStr(0, str, MapColor(color));
    WriteRow(x, y, b.Data(), n);
}

void TView::WriteChar(int x, int y, char32_t c, std::uint8_t color, int count) {
    if (count <= 0) return;
    TDrawBuffer b;
    count = std::min(count, TDrawBuffer::kMaxWidth);
    b.MoveChar(0, c, MapColor(color), count);
    WriteRow(x, y, b.Data(), count);
}

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, U' ', LowAttr(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void TView::DrawView() {
    TDrawing::TChain chain;
    // Both tests are needed: Exposed answers true under a lock, and only the Prepare result keeps
    // Draw from running then.
    if (TDrawing::Prepare(this, chain) != TDrawing::TAccess::Ok || !Exposed()) return;
    TDrawScope scope(chain.top, chain.screen);
    Draw();
}

bool TView::Exposed() const {
    if (!(State & sfExposed) || Size.X <= 0 || Size.Y <= 0) return false;
    TDrawing::TChain chain;
    TDrawing::TAccess a = TDrawing::Prepare(this, chain);
    // Under a lock the cells are not examined, so true means only that the view may be on screen.
    if (a == TDrawing::TAccess::Locked) return true;
    if (a != TDrawing::TAccess::Ok) return false;
    std::uint8_t* mask = MaskRoom(Size.X);
    for (int y = 0; y < Size.Y; ++y)
        if (TDrawing::RowMask(chain, chain.origin.Y + y, chain.origin.X, chain.origin.X + Size.X, mask)) return true;
    return false;
}

void TView::DrawUnder(const TRect& rect) {
    if (Owner) Owner->DrawRect(rect);
}

TRect TView::ShadowBounds() const {
    TRect r = GetBounds();
    if (State & sfShadow) {
        r.B.X += kShadowSize.X;
        r.B.Y += kShadowSize.Y;
    }
    return r;
}

TPalette TView::GetPalette() const { return {}; }

std::uint8_t TView::MapColor(std::uint8_t color) const {
    if (color == 0) return kErrorAttr;
    // Each palette on the way up translates the number once, and views without one are skipped.
    // With a palette of {4, 5, 6}, colour 3 becomes 6, which is then looked up as entry 6 of the
    // next owner's palette. What leaves the last palette is the attribute.
    for (const TView* v = this; v; v = v->Owner) {
        TPalette p = v->GetPalette();
        if (p.empty()) continue;
        if (color > p.size()) return kErrorAttr;
        color = static_cast<std::uint8_t>(p[color - 1]);
        if (color == 0) return kErrorAttr;
    }
    return color;
}

TAttrPair TView::GetColor(std::uint16_t color) const {
    TAttrPair result = MapColor(static_cast<std::uint8_t>(color & 0xFF));
    // A high byte of 0 is left unmapped, since MapColor would turn it into kErrorAttr.
    // GetColor(0x0201) puts colour 1 in the low attribute and colour 2 in the high one.
    if (color >> 8) result |= static_cast<TAttrPair>(MapColor(static_cast<std::uint8_t>(color >> 8)) << 8);
    return result;
}

void TView::UpdateCursor() {
    TGroup* top = nullptr;
    TScreenBuffer* screen = TDrawing::ScreenOf(this, &top);
    // Without a screen there is nothing to update, so SetCursor on a view that is not inserted
    // just stores the position.
    if (!screen) return;
    TDrawScope scope(top, screen);
}

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
    UpdateCursor();
}

// These four go through the virtual SetState, so overrides see the change; with no owner only the
// flag is set.
void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }

}  // namespace lecterna
