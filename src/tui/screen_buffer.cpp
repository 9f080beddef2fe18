#include "tui/screen_buffer.h"

#include <algorithm>

namespace lecterna {

namespace {

// A wide character half of which another view drew over shows as a space in the half that is left.
void MendWideHalves(TCell* row, int width) {
    for (int x = 0; x < width; ++x) {
        if (row[x].width == 2 && (x + 1 >= width || !row[x + 1].Continues()))
            row[x] = TCell{' ', row[x].attr};
        else if (row[x].Continues() && (x == 0 || row[x - 1].width != 2))
            row[x] = TCell{' ', row[x].attr};
    }
}

}  // namespace

TScreenBuffer::TScreenBuffer(TScreenDriver& driver) : driver_(driver) { Resize(); }

void TScreenBuffer::Resize() {
    width_ = std::max(driver_.Width(), 0);
    height_ = std::max(driver_.Height(), 0);
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    cells_.assign(n, TCell{});
    // Nested limits are dropped here, since they were cut to the old size.
    clip_.assign(1, TRect(0, 0, width_, height_));
    Invalidate();
}

void TScreenBuffer::Invalidate() {
    // A cell value no view writes, so every cell differs at the next flush.
    shown_.assign(cells_.size(), TCell{0, 0xFF});
    rowDirty_.assign(static_cast<std::size_t>(height_), true);
    cursorKnown_ = false;
    dirty_ = true;
}

void TScreenBuffer::Put(int x, int y, const TCell& cell) {
    if (!Clip().Contains({x, y})) return;
    std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    if (cells_[i] == cell) return;
    cells_[i] = cell;
    rowDirty_[y] = true;
    dirty_ = true;
}

void TScreenBuffer::PutRow(int x, int y, const TCell* cells, int count) {
    const TRect& clip = Clip();
    if (y < clip.A.Y || y >= clip.B.Y || count <= 0) return;
    int from = std::max(x, clip.A.X), to = std::min(x + count, clip.B.X);
    // A half at either end of the clip takes its other half along.
    if (from > x && from < x + count && cells[from - x].Continues()) --from;
    if (to > x && to < x + count && cells[to - 1 - x].width == 2) ++to;
    from = std::max(from, 0);
    to = std::min(to, width_);
    if (from >= to) return;
    TCell* row = &cells_[static_cast<std::size_t>(y) * width_];
    bool changed = false;
    for (int i = from; i < to; ++i) {
        if (row[i] == cells[i - x]) continue;
        row[i] = cells[i - x];
        changed = true;
    }
    if (changed) {
        rowDirty_[y] = true;
        dirty_ = true;
    }
}

void TScreenBuffer::PutHalf(int x, int y, const TCell& cell, int partnerX) {
    if (!Clip().Contains({x, y}) && !Clip().Contains({partnerX, y})) return;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::size_t i = static_cast<std::size_t>(y) * width_ + x;
    if (cells_[i] == cell) return;
    cells_[i] = cell;
    rowDirty_[y] = true;
    dirty_ = true;
}

void TScreenBuffer::PushClip(const TRect& r) {
    TRect c = r;
    c.Intersect(clip_.back());
    clip_.push_back(c);
}

void TScreenBuffer::PopClip() {
    // The bottom entry, the whole screen, stays, so Clip() has a rectangle to return even after a
    // surplus pop.
    if (clip_.size() > 1) clip_.pop_back();
}

void TScreenBuffer::EndDraw() {
    if (drawDepth_ > 0 && --drawDepth_ == 0) Flush();
}

void TScreenBuffer::SetCursor(int x, int y, TCursorShape shape) {
    cursorX_ = x;
    cursorY_ = y;
    shape_ = shape;
}

void TScreenBuffer::Flush() {
    bool cursorChanged = !cursorKnown_ || shape_ != shownShape_ ||
                         (shape_ != TCursorShape::Hidden && (cursorX_ != shownX_ || cursorY_ != shownY_));
    if (!dirty_ && !cursorChanged) return;
    for (int y = 0; y < height_; ++y) {
        if (!rowDirty_[y]) continue;
        rowDirty_[y] = false;
        TCell* row = &cells_[static_cast<std::size_t>(y) * width_];
        TCell* shown = &shown_[static_cast<std::size_t>(y) * width_];
        MendWideHalves(row, width_);
        int x = 0;
        while (x < width_) {
            if (row[x] == shown[x]) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width_ && !(row[x] == shown[x])) ++x;
            driver_.WriteRow(start, y, row + start, x - start);
            std::copy(row + start, row + x, shown + start);
        }
    }
    if (shape_ != TCursorShape::Hidden) driver_.SetCursor(cursorX_, cursorY_);
    driver_.SetCursorShape(shape_);
    shownX_ = cursorX_;
    shownY_ = cursorY_;
    shownShape_ = shape_;
    cursorKnown_ = true;
    dirty_ = false;
    driver_.Flush();
}

}  // namespace lecterna
