/*
 * Checks the rectangle helpers: cutting one rectangle out of another, fitting an aspect ratio into
 * an area, the size of a rotated rectangle, and a bounding box grown point by point. The
 * subtraction is tested twice, first against a table that fixes the result, the code and the order
 * of the pieces, then by counting pixels over many random placements. The other helpers are held
 * to worked values, including zero sizes.
 */
#include "image/RectGeometry.h"
#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace reru {
namespace {

TEST(SubtractRect, CasesByHowBMeetsA)
{
    // Covers pixels 0 to 9 on both axes, so a b that starts at 10 only touches it and counts as
    // disjoint.
    const NRECT a(0, 0, 10, 10);
    struct Case {
        const char* what;
        NRECT b;
        bool result;
        int code;
        std::vector<NRECT> pieces;
    };
    // Corner names say which corners of b lie inside a. Pieces are compared in order, with the
    // strip that spans a full side of a first: for "TL and TR" that is the 10 x 5 strip above b,
    // then the parts left and right of it, 50 + 10 + 15 = 75 pixels, which is 100 less the 25 that
    // b covers. The result is false only where nothing of a remains, codes 1 and 7.
    const Case cases[] = {
        {"b empty", {}, true, 0, {a}},
        {"equal", a, false, 1, {}},
        {"disjoint", {20, 0, 5, 5}, true, 2, {a}},
        {"touching on the right", {10, 2, 5, 5}, true, 2, {a}},
        {"touching below", {0, 10, 10, 5}, true, 2, {a}},
        {"hole", {2, 2, 3, 3}, true, 3, {a}},
        {"TL and TR", {2, 5, 5, 10}, true, 4, {{0, 0, 10, 5}, {0, 5, 2, 5}, {7, 5, 3, 5}}},
        {"BL and BR", {2, -5, 5, 10}, true, 4, {{0, 5, 10, 5}, {0, 0, 2, 5}, {7, 0, 3, 5}}},
        {"TL and BL", {5, 2, 10, 5}, true, 4, {{0, 0, 5, 10}, {5, 0, 5, 2}, {5, 7, 5, 3}}},
        {"TR and BR", {-5, 2, 10, 5}, true, 4, {{5, 0, 5, 10}, {0, 0, 5, 2}, {0, 7, 5, 3}}},
        {"only BL", {5, -5, 10, 10}, true, 5, {{0, 5, 10, 5}, {0, 0, 5, 5}}},
        {"only TL", {5, 5, 10, 10}, true, 5, {{0, 0, 10, 5}, {0, 5, 5, 5}}},
        {"only TR", {-5, 5, 10, 10}, true, 5, {{0, 0, 10, 5}, {5, 5, 5, 5}}},
        {"only BR", {-5, -5, 10, 10}, true, 5, {{0, 5, 10, 5}, {5, 0, 5, 5}}},
        {"covers the top", {-1, -1, 12, 4}, true, 6, {{0, 3, 10, 7}}},
        {"covers the left", {-1, -1, 4, 12}, true, 6, {{3, 0, 7, 10}}},
        {"horizontal band", {-5, 4, 20, 2}, true, 6, {{0, 0, 10, 4}, {0, 6, 10, 4}}},
        {"vertical band", {3, -5, 4, 20}, true, 6, {{0, 0, 3, 10}, {7, 0, 3, 10}}},
        {"covers a", {-1, -1, 12, 12}, false, 7, {}},
    };
    for (const Case& c : cases) {
        std::vector<NRECT> list{NRECT(99, 99, 1, 1)}; // pieces are appended
        // No case expects -9, so a call that leaves the code unset fails.
        int code = -9;
        EXPECT_EQ(SubtractRect(a, c.b, list, code), c.result) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        std::vector<NRECT> expected{NRECT(99, 99, 1, 1)};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(list, expected) << c.what;
    }
}

// Whatever the placement, the pieces of positive size cover exactly the
// pixels of a outside b, without overlap (a hole is reported as the whole a).
TEST(SubtractRect, PiecesCoverExactlyTheDifference)
{
    std::mt19937 gen(42);
    // Both ends are included: pick(-6, 6) gives one of 13 values. It needs lo <= hi, as hi = lo -
    // 1 would divide by zero.
    auto pick = [&gen](int lo, int hi) { return lo + int(gen() % unsigned(hi - lo + 1)); };
    for (int trial = 0; trial < 20000; ++trial) {
        const NRECT a(pick(-6, 6), pick(-6, 6), pick(1, 10), pick(1, 10));
        const NRECT b(pick(-8, 8), pick(-8, 8), pick(1, 12), pick(1, 12));
        std::vector<NRECT> list;
        int code = 0;
        const bool ok = SubtractRect(a, b, list, code);
        // Counts how often each pixel is covered, with 20 added so that coordinates -20 to 19
        // become valid indices. The placements fit: a starts at -6 or later and its last pixel is
        // at most 6 + 10 - 1 = 15, and b stays within -8 to 19. Pieces of no size add nothing.
        int count[40][40] = {};
        for (const NRECT& p : list)
            for (int y = p.y; y < p.y + p.height; ++y)
                for (int x = p.x; x < p.x + p.width; ++x)
                    ++count[y + 20][x + 20];
        bool anyLeft = false;
        for (int y = -20; y < 20; ++y)
            for (int x = -20; x < 20; ++x) {
                const bool inA = a.Contains(x, y);
                const bool want = code == 3 ? inA : inA && !b.Contains(x, y);
                anyLeft |= want;
                // A count of 0 where 1 is wanted is a gap, and 2 means that pieces overlap.
                ASSERT_EQ(count[y + 20][x + 20], want ? 1 : 0)
                    << "a (" << a.x << "," << a.y << "," << a.width << "," << a.height << ") b (" << b.x << "," << b.y
                    << "," << b.width << "," << b.height << ") code " << code << " at " << x << "," << y;
            }
        // Corner cases may report success with only empty pieces; a failure
        // must never hide a remaining part.
        if (anyLeft) {
            ASSERT_TRUE(ok) << "code " << code;
        }
    }
}

TEST(RectGeometry, FitAspect)
{
    struct Case {
        int w, h;
        double aw, ah;
        NRECT expected;
    };
    // The largest box of the aspect that fits the area, with fractions cut off: 100 x 50 at 4:3 is
    // limited by its height, and 50 x 4 / 3 = 66.7 gives 66; 50 x 100 is limited by its width, and
    // 37.5 gives 37.
    const Case cases[] = {
        {100, 50, 4, 3, {0, 0, 66, 50}},
        {50, 100, 4, 3, {0, 0, 50, 37}},
        {90, 60, 3, 2, {0, 0, 90, 60}},
        {100, 0, 4, 3, {0, 0, 100, 75}}, // no height: q counts as 1
        {100, 50, 4, 0, {0, 0, 50, 50}}, // no aspect height: square
        {0, 50, 0, 3, {0, 0, 0, 0}},     // zero aspect and zero area width: no division blow-up
    };
    for (const Case& c : cases) {
        // Starts with other values, so that the zero position is also seen to be written.
        NRECT r(1, 1, 1, 1);
        FitAspect(c.w, c.h, c.aw, c.ah, r);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " " << c.aw << ":" << c.ah;
    }
}

TEST(RectGeometry, RotatedSize)
{
    double w = 0, h = 0;
    GetRotatedSize(NRECT(5, 5, 40, 20), 0, w, h);
    EXPECT_DOUBLE_EQ(w, 40);
    EXPECT_DOUBLE_EQ(h, 20);
    // The angle is in radians. A quarter turn swaps the sides, but the cosine of the rounded pi /
    // 2 isn't exactly zero, hence the tolerance.
    GetRotatedSize(NRECT(0, 0, 40, 20), std::numbers::pi / 2, w, h);
    EXPECT_NEAR(w, 20, 1e-9);
    EXPECT_NEAR(h, 40, 1e-9);
    // Each side of the bounds is 10 cos + 10 sin of 45 degrees, about 14.14.
    GetRotatedSize(NRECT(0, 0, 10, 10), std::numbers::pi / 4, w, h);
    EXPECT_NEAR(w, 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(h, 10 * std::sqrt(2.0), 1e-9);
}

TEST(RectGeometry, BoundingBox)
{
    TBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    box.AddPoint(3, 4);
    EXPECT_FALSE(box.IsEmpty());
    // One point makes the box non-empty though its width is 0: sizes here are the distance between
    // extremes, not a pixel count.
    EXPECT_EQ(box.width, 0);
    box.AddPoint(1, 8);
    box.AddPoint(6.5, 5);
    EXPECT_EQ(box.x, 1);
    EXPECT_EQ(box.y, 4);
    // x runs from 1 to 6.5 and y from 4 to 8, each limit coming from a different call.
    EXPECT_EQ(box.width, 5.5);
    EXPECT_EQ(box.height, 4);
    box.Reset();
    EXPECT_TRUE(box.IsEmpty());
    // The height of 0 shows that no limit from before the reset survives.
    box.AddPoint(-2, -3);
    EXPECT_EQ(box.x, -2);
    EXPECT_EQ(box.height, 0);
}

} // namespace
} // namespace reru
