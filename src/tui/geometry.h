#pragma once
// Points and rectangles in cell coordinates. A rectangle is A (top left, inclusive) to B (bottom right,
// exclusive); it is empty when it has no cell. Coordinates are relative to the owner of the view they
// belong to unless a comment says otherwise.
namespace lecterna {

struct TPoint {
    int X = 0;
    int Y = 0;

    TPoint& operator+=(const TPoint& p) {
        X += p.X;
        Y += p.Y;
        return *this;
    }
    TPoint& operator-=(const TPoint& p) {
        X -= p.X;
        Y -= p.Y;
        return *this;
    }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    TPoint A;
    TPoint B;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    TRect(TPoint a, TPoint b) : A(a), B(b) {}

    void Assign(int ax, int ay, int bx, int by) { *this = TRect(ax, ay, bx, by); }
    // Shifts both corners by (dx, dy).
    void Move(int dx, int dy);
    // Moves A by (-dx, -dy) and B by (dx, dy): a positive delta grows, a negative one shrinks.
    void Grow(int dx, int dy);
    // Becomes the common part of this and r; empty (A == B) when they do not meet.
    void Intersect(const TRect& r);
    // Becomes the smallest rectangle holding this and r.
    void Union(const TRect& r);
    bool Contains(const TPoint& p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
    bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
    int Width() const { return B.X - A.X; }
    int Height() const { return B.Y - A.Y; }
    bool operator==(const TRect&) const = default;
};

}  // namespace lecterna
