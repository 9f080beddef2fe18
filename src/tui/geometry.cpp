/*
 * Changes rectangles in place by arithmetic on their two corners.
 */
#include "tui/geometry.h"

#include <algorithm>

namespace lecterna {

void TRect::Move(int dx, int dy) {
    A.X += dx;
    A.Y += dy;
    B.X += dx;
    B.Y += dy;
}

void TRect::Grow(int dx, int dy) {
    A.X -= dx;
    A.Y -= dy;
    B.X += dx;
    B.Y += dy;
}

void TRect::Intersect(const TRect& r) {
    A.X = std::max(A.X, r.A.X);
    A.Y = std::max(A.Y, r.A.Y);
    B.X = std::min(B.X, r.B.X);
    B.Y = std::min(B.Y, r.B.Y);
    // (0,0)-(2,2) and (5,5)-(9,9) give A (5,5) and B (2,2); setting B to A makes the width 0
    // instead of -3.
    if (Empty()) B = A;
}

void TRect::Union(const TRect& r) {
    A.X = std::min(A.X, r.A.X);
    A.Y = std::min(A.Y, r.A.Y);
    B.X = std::max(B.X, r.B.X);
    B.Y = std::max(B.Y, r.B.Y);
}

}  // namespace lecterna
