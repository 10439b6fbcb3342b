#pragma once

#include "image/Rect.h"

#include <vector>

namespace reru {

// Outcome codes of SubtractRect.
enum TSubtractCode : int {
    SubtractFailed = -1,
    SubtractNoCut = 0,      // b is all zero: a whole
    SubtractEqual = 1,      // a equals b: nothing left
    SubtractDisjoint = 2,   // b misses a: a whole
    SubtractHole = 3,       // b lies inside a: a whole, the hole is not cut out
    SubtractTwoCorners = 4, // three pieces
    SubtractOneCorner = 5,  // two pieces
    SubtractSides = 6,      // b covers a across one axis: the strips beside it
    SubtractCovered = 7,    // b covers a: nothing left
};

// Appends the parts of a that b does not cover and reports how b meets a.
// Returns false when nothing of a is left. Pieces may have zero or negative
// width or height; callers skip those.
bool SubtractRect(const NRECT& a, const NRECT& b, std::vector<NRECT>& list, int& code);

// The largest rectangle of aspect aw : ah that fits in W x H, at (0, 0).
void FitAspect(int areaWidth, int areaHeight, double aspectWidth, double aspectHeight, NRECT& out);

// Width and height of the axis-aligned bounding box of a box of the
// rectangle's size rotated about its centre.
void GetRotatedSize(const NRECT& r, double angle, double& width, double& height);

// Bounding box of a set of points; empty while width or height is negative.
struct TBoundingBox {
    double x = 0, y = 0, width = -1.0, height = -1.0;

    void Reset()
    {
        x = y = 0;
        width = height = -1.0;
    }
    bool IsEmpty() const { return width < 0 || height < 0; }
    void AddPoint(double px, double py);
};

} // namespace reru
