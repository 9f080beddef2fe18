#pragma once
// TScreenBuffer: the off-screen cells of the whole screen. Views write into it (clipped by TView); Flush
// sends the cells that changed since the last flush, and the cursor, to the driver. Drawing nests: the
// outermost EndDraw flushes, so a view drawn outside the event loop shows at once.
#include <vector>

#include "terminal/driver.h"
#include "tui/geometry.h"

namespace lecterna {

class TScreenBuffer {
public:
    explicit TScreenBuffer(TScreenDriver& driver);  // borrows the driver

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Takes the driver's size; every cell is sent again at the next flush.
    void Resize();
    // Forgets what the driver shows, so the next flush sends every cell (after the terminal was lost).
    void Invalidate();

    const TCell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    // Writes one cell; outside the screen or the clip rectangle it is dropped.
    void Put(int x, int y, const TCell& cell);
    // Writes count cells of one row from x, as Put does each; a wide character cut by the clip rectangle is
    // written whole (see PutHalf).
    void PutRow(int x, int y, const TCell* cells, int count);
    // Writes one half of a wide character whose other half is at (partnerX, y): when either half is in
    // the clip rectangle, so that a clip between them never leaves a half alone.
    void PutHalf(int x, int y, const TCell& cell, int partnerX);

    // Drawing may be limited to a rectangle of the screen; limits nest (each one within the last).
    void PushClip(const TRect& r);
    void PopClip();
    const TRect& Clip() const { return clip_.back(); }

    void BeginDraw() { ++drawDepth_; }
    void EndDraw();  // flushes when the outermost draw ends
    int DrawDepth() const { return drawDepth_; }

    // The cursor to show at the next flush; hidden when shape is Hidden.
    void SetCursor(int x, int y, TCursorShape shape);
    // Sends changed cells and the cursor, then asks the driver to flush, when anything changed.
    void Flush();

private:
    TScreenDriver& driver_;
    int width_ = 0;
    int height_ = 0;
    std::vector<TCell> cells_;
    std::vector<TCell> shown_;
    std::vector<bool> rowDirty_;
    std::vector<TRect> clip_;
    int drawDepth_ = 0;
    bool dirty_ = true;
    int cursorX_ = 0, cursorY_ = 0;
    TCursorShape shape_ = TCursorShape::Hidden;
    int shownX_ = -1, shownY_ = -1;
    TCursorShape shownShape_ = TCursorShape::Hidden;
    bool cursorKnown_ = false;
};

}  // namespace lecterna
