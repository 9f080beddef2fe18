#include "tui/dialog_fit.h"

#include <algorithm>
#include <vector>

#include "tui/button.h"
#include "tui/frame.h"
#include "tui/group.h"
#include "tui/label.h"

namespace lecterna {

namespace {

int Priority(const TButton& b) {
    if (b.Flags & bfDefault) return 0;
    return b.Command == cmCancel ? 1 : 2;
}

}  // namespace

void FitDialog(TGroup& dialog, TPoint room) {
    if (dialog.Size.X <= room.X && dialog.Size.Y <= room.Y) return;
    int w = std::min(dialog.Size.X, room.X);
    int h = std::min(dialog.Size.Y, room.Y);
    const TRect inside(1, 1, w - 1, h - 1);
    std::vector<TButton*> hidden;
    int lowest = 1;  // below the other controls that still show
    int rowHeight = 0;
    dialog.ForEach([&](TView* v) {
        TRect r = v->GetBounds();
        if (auto* b = dynamic_cast<TButton*>(v)) {
            TRect shown = r;
            shown.Intersect(inside);
            if (shown != r) {
                hidden.push_back(b);
                rowHeight = std::max(rowHeight, r.Height());
            }
        } else if (!dynamic_cast<TFrame*>(v) && r.A.X < w - 1 && r.A.Y < h - 1) {
            lowest = std::max(lowest, r.B.Y);
        }
    });
    if (!hidden.empty()) {
        std::stable_sort(hidden.begin(), hidden.end(),
                         [](const TButton* a, const TButton* b) { return Priority(*a) < Priority(*b); });
        h = std::max(h, std::min(room.Y, lowest + rowHeight + 1));
        const int y = std::max(1, h - 1 - rowHeight);
        // As many as fit, in that order, the row ending at the right edge; the first two always go in.
        std::size_t n = 0;
        int width = 0;
        for (TButton* b : hidden) {
            int more = b->Size.X + (n > 0 ? 1 : 0);
            if (n >= 2 && width + more > w - 2) break;
            width += more;
            ++n;
        }
        int x = std::max(1, w - 1 - width);
        for (std::size_t i = 0; i < n; ++i) {
            hidden[i]->MoveTo(x, y);
            x += hidden[i]->Size.X + 1;
        }
        hidden.erase(hidden.begin(), hidden.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // The rest is cut to the frame's inside; what lies wholly outside is hidden, so Tab skips it, and so
    // is the label of a hidden control.
    const TRect interior(1, 1, w - 1, h - 1);
    dialog.ForEach([&](TView* v) {
        if (dynamic_cast<TFrame*>(v)) return;
        TRect r = v->GetBounds();
        TRect shown = r;
        shown.Intersect(interior);
        bool gone = shown.Empty() || std::find(hidden.begin(), hidden.end(), v) != hidden.end();
        if (gone)
            v->Hide();
        else if (shown != r)
            v->ChangeBounds(shown);
    });
    dialog.ForEach([&](TView* v) {
        auto* label = dynamic_cast<TLabel*>(v);
        if (label && label->Link && !(label->Link->State & sfVisible)) label->Hide();
    });
    dialog.ChangeBounds(TRect(dialog.Origin.X, dialog.Origin.Y, dialog.Origin.X + w, dialog.Origin.Y + h));
}

}  // namespace lecterna
