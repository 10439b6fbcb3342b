#pragma once

#include <cstdint>

namespace reru {

// Largest multiple of b not above a (b > 0, any a).
int FloorToMultiple(int a, int b);
// a rounded up to a multiple of b (a >= 0, b > 0).
int CeilToMultiple(int a, int b);

// Integer rectangle covering pixels x .. x + width - 1 and y .. y + height - 1.
// The all-zero rectangle is the empty one for the operations that test
// emptiness; a zero-sized rectangle with a non-zero origin is not.
struct NRECT {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr NRECT() = default;
    constexpr NRECT(int ax, int ay, int w, int h) : x(ax), y(ay), width(w), height(h) {}

    void Set(int ax, int ay, int w, int h)
    {
        x = ax;
        y = ay;
        width = w;
        height = h;
    }
    void Clear() { Set(0, 0, 0, 0); }
    friend constexpr bool operator==(const NRECT& a, const NRECT& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

    bool IsZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool IsWhole(int w, int h) const { return x == 0 && y == 0 && width == w && height == h; }
    bool Contains(int px, int py) const;
    bool ContainsRect(const NRECT& r) const;
    // Overlaps the area 0 .. w - 1 x 0 .. h - 1.
    bool IntersectsArea(int w, int h) const;

    // Becomes the overlap of a and b; all zero when they only touch or miss.
    void SetIntersection(const NRECT& a, const NRECT& b);
    // Bounding box of both; an all-zero rectangle on either side takes no part.
    void Union(const NRECT& r);
    void AddPoint(int px, int py) { Union(NRECT(px, py, 1, 1)); }
    void Inflate(int dx, int dy);
    // Each field divided by n, truncating toward zero; n = 0 leaves it alone.
    void Divide(int n);
    // Grows outward to multiples of the pitch; all zero stays all zero, and a
    // pitch of 0 or less changes nothing.
    void ExpandToGrid(int pitch) { ExpandToGridXY(pitch, pitch); }
    void ExpandToGridXY(int pitchX, int pitchY);
};

} // namespace reru
