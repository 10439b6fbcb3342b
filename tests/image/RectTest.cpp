/*
 * Checks the integer rectangle: containment, intersection, union, growth by points or margins, and
 * rounding outwards to a grid. A rectangle covers x to x + width - 1, and likewise in y, so
 * neighbours that touch share no pixel. The all-zero rectangle stands for "nothing" and has its
 * own cases in union, growth and grid expansion.
 */
#include "image/Rect.h"

#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

namespace reru {
namespace {

TEST(Rect, ConstructionAndTests)
{
    NRECT r;
    EXPECT_TRUE(r.IsZero());
    // Having no area isn't enough to be zero: the width of 5 alone makes the answer false.
    r.Set(0, 0, 5, 0);
    EXPECT_FALSE(r.IsZero());
    EXPECT_TRUE(NRECT(0, 0, 640, 480).IsWhole(640, 480));
    EXPECT_FALSE(NRECT(1, 0, 640, 480).IsWhole(640, 480));
    r.Clear();
    EXPECT_EQ(r, NRECT());

    const NRECT a(2, 3, 4, 5); // pixels 2..5 x 3..7
    EXPECT_TRUE(a.Contains(2, 3));
    EXPECT_TRUE(a.Contains(5, 7));
    EXPECT_FALSE(a.Contains(6, 7));
    EXPECT_FALSE(a.Contains(5, 8));
    EXPECT_FALSE(a.Contains(1, 3));
    EXPECT_TRUE(a.ContainsRect(NRECT(2, 3, 4, 5)));
    EXPECT_TRUE(a.ContainsRect(NRECT(3, 4, 1, 1)));
    // Three pixels from x = 3 end at 5, the last column of a; a fourth would reach 6.
    EXPECT_TRUE(a.ContainsRect(NRECT(3, 4, 3, 1)));
    EXPECT_FALSE(a.ContainsRect(NRECT(3, 4, 4, 1)));
    EXPECT_FALSE(a.ContainsRect(NRECT(1, 4, 1, 1)));
    EXPECT_TRUE(a.IntersectsArea(3, 4));
    EXPECT_FALSE(a.IntersectsArea(2, 10)); // x = 2 is outside 0..1
    // Four pixels from -4 end at -1, just outside the area; a fifth reaches column 0.
    EXPECT_FALSE(NRECT(-4, 0, 4, 4).IntersectsArea(10, 10));
    EXPECT_TRUE(NRECT(-4, 0, 5, 4).IntersectsArea(10, 10));
}

TEST(Rect, Intersection)
{
    struct Case {
        NRECT a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},         // touching
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 3, 4, 2}, {2, 3, 4, 2}}, // inside
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {}},
        {{0, 0, 10, 10}, {0, 12, 10, 5}, {}},
        {{-5, -5, 10, 10}, {0, 0, 3, 30}, {0, 0, 3, 5}},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that pairs without overlap must clear all four fields.
        NRECT r(9, 9, 9, 9);
        r.SetIntersection(c.a, c.b);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(Rect, UnionAndGrowth)
{
    NRECT r;
    r.Union(NRECT(3, 4, 5, 6));
    EXPECT_EQ(r, NRECT(3, 4, 5, 6));
    // A zero rectangle adds nothing; taken as a real one, it would pull the corner to (0, 0).
    r.Union(NRECT());
    EXPECT_EQ(r, NRECT(3, 4, 5, 6));
    // The joined spans are -1 to 8 and 4 to 18, ends excluded, hence 9 x 14.
    r.Union(NRECT(-1, 8, 2, 10));
    EXPECT_EQ(r, NRECT(-1, 4, 9, 14));

    NRECT p;
    p.AddPoint(5, 6);
    EXPECT_EQ(p, NRECT(5, 6, 1, 1));
    // Points are whole pixels, so columns 2 to 5 and rows 6 to 9 give 4 x 4.
    p.AddPoint(2, 9);
    EXPECT_EQ(p, NRECT(2, 6, 4, 4));

    NRECT inf(10, 10, 4, 4);
    // The margin goes on both sides: 4 + 2 x 2 = 8 and 4 + 2 x 3 = 10.
    inf.Inflate(2, 3);
    EXPECT_EQ(inf, NRECT(8, 7, 8, 10));
    NRECT zero;
    zero.Inflate(2, 3);
    EXPECT_TRUE(zero.IsZero());

    NRECT d(-130, 257, 255, -3);
    d.Divide(128);
    EXPECT_EQ(d, NRECT(-1, 2, 1, 0)); // truncation toward zero
}

TEST(Rect, GridExpansion)
{
    struct Case {
        NRECT in;
        int px, py;
        NRECT expected;
    };
    // Both edges move outwards to the pitch. In the first case y covers -5 to 5, end excluded, and
    // grows to -128 to 128, so the height becomes 256.
    const Case cases[] = {
        {{130, -5, 10, 10}, 128, 128, {128, -128, 128, 256}},
        {{0, 0, 128, 128}, 128, 128, {0, 0, 128, 128}},
        {{-128, -1, 1, 1}, 128, 128, {-128, -128, 128, 128}},
        {{127, 127, 2, 2}, 128, 128, {0, 0, 256, 256}},
        {{5, 9, 1, 1}, 4, 8, {4, 8, 4, 8}},
        {{}, 128, 128, {}},
    };
    for (const Case& c : cases) {
        NRECT r = c.in;
        r.ExpandToGridXY(c.px, c.py);
        EXPECT_EQ(r, c.expected);
    }
    NRECT r(130, -5, 10, 10);
    r.ExpandToGrid(128);
    EXPECT_EQ(r, NRECT(128, -128, 128, 256));
    r.ExpandToGrid(0); // no pitch: unchanged rather than a division by zero
    EXPECT_EQ(r, NRECT(128, -128, 128, 256));

    // Rounds down, not toward zero, so negative coordinates get the grid line below them, unlike
    // in Divide.
    EXPECT_EQ(FloorToMultiple(-1, 128), -128);
    EXPECT_EQ(FloorToMultiple(-128, 128), -128);
    EXPECT_EQ(FloorToMultiple(255, 128), 128);
    EXPECT_EQ(CeilToMultiple(0, 128), 0);
    EXPECT_EQ(CeilToMultiple(129, 128), 256);
}

} // namespace
} // namespace reru
