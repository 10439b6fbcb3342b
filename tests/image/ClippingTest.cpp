/*
 * Checks in-place clipping of rectangles against one image, block copies against two, stretches,
 * and lines against a box. Each clipper rewrites its arguments, so the tests pass a copy or a
 * fresh variable, check the returned flag first and compare clipped values only after a success.
 * The rectangle and block tables include extreme int values for which a plain origin plus size
 * would overflow.
 */
#include "image/Clipping.h"
#include "image/Image8.h"
#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace reru {
namespace {

TEST(Clipping, ClipRect)
{
    struct Case {
        // Rectangles are x, y, width, height: {-3, -2, 10, 10} loses 3 columns and 2 rows outside
        // the image and becomes {0, 0, 7, 8}.
        NRECT in;
        bool ok;
        NRECT out;
    };
    const Case cases[] = {
        {{-3, -2, 10, 10}, true, {0, 0, 7, 8}},
        {{5, 5, 100, 100}, true, {5, 5, 15, 5}},
        {{0, 0, 20, 10}, true, {0, 0, 20, 10}},
        {{20, 0, 5, 5}, false, {}},
        {{-5, 0, 5, 5}, false, {}},
        {{0, 0, 0, 5}, false, {}},
        {{0, 0, 5, -1}, false, {}},
        {{INT_MAX - 1, 0, INT_MAX, 5}, false, {}},
        {{INT_MIN, 0, INT_MAX, 5}, false, {}}, // ends at -1
        {{-10, 2, INT_MAX, 3}, true, {0, 2, 20, 3}},
    };
    for (const Case& c : cases) {
        NRECT r = c.in;
        EXPECT_EQ(ClipRect(20, 10, r), c.ok);
        // A refused rectangle is not compared, which is why those rows leave the expected result
        // empty.
        if (c.ok) {
            EXPECT_EQ(r, c.out);
        }
    }
    CImage8 img(20, 10);
    // Overlap is enough: a 5 x 5 rectangle at (19, 9) covers just the last pixel of the 20 x 10
    // image, while x = 20 is already past it.
    EXPECT_TRUE(IsRectInImage(img, 19, 9, 5, 5));
    EXPECT_FALSE(IsRectInImage(img, 20, 0, 5, 5));
}

TEST(Clipping, ClipBlt)
{
    struct Case {
        // Fields run sx, sy, width, height, dx, dy. In the first row dx = -3 moves sx to 3 and
        // leaves 7 columns, which the destination cuts to 5; dy = 2 leaves room for 3 rows.
        TBltClip in;
        bool ok;
        TBltClip out;
    };
    // 10 x 10 source, 5 x 5 destination.
    const Case cases[] = {
        {{0, 0, 10, 10, -3, 2}, true, {3, 0, 5, 3, 0, 2}},
        {{0, 0, 3, 3, 1, 1}, true, {0, 0, 3, 3, 1, 1}},
        {{-2, -1, 4, 4, 0, 0}, true, {0, 0, 2, 3, 2, 1}},
        {{8, 8, 5, 5, 0, 0}, true, {8, 8, 2, 2, 0, 0}},
        {{0, 0, 4, 4, 5, 0}, false, {}},
        {{10, 0, 4, 4, 0, 0}, false, {}},
        {{-5, 0, 4, 4, 0, 0}, false, {}},
        {{0, 0, INT_MAX, INT_MAX, -INT_MAX, 0}, false, {}},
        {{INT_MIN, 0, INT_MAX, 4, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        TBltClip r = c.in;
        ASSERT_EQ(ClipBlt(10, 10, 5, 5, r), c.ok) << c.in.sx << "," << c.in.sy << " " << c.in.dx << "," << c.in.dy;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.sx, c.out.sx);
        EXPECT_EQ(r.sy, c.out.sy);
        EXPECT_EQ(r.width, c.out.width);
        EXPECT_EQ(r.height, c.out.height);
        EXPECT_EQ(r.dx, c.out.dx);
        EXPECT_EQ(r.dy, c.out.dy);
        // The clipped block lies inside both images.
        EXPECT_GE(r.sx, 0);
        EXPECT_LE(r.sx + r.width, 10);
        EXPECT_GE(r.dx, 0);
        EXPECT_LE(r.dy + r.height, 5);
    }
}

TEST(Clipping, ClipStretch)
{
    // Double-size stretch of a 10 x 10 source into a 15 x 15 destination.
    TStretchClip c{0, 0, 10, 10, 0, 0, 20, 20, 0, 0};
    ASSERT_TRUE(ClipStretch(10, 10, 15, 15, c));
    // The step comes from the sizes before clipping, 10 / 20, and stays 0.5 although the width is
    // cut to 15.
    EXPECT_EQ(c.stepX, 0.5);
    EXPECT_EQ(c.dw, 15);
    EXPECT_EQ(c.dh, 15);

    // Negative destination origin moves the source origin by step x offset.
    TStretchClip n{0, 0, 10, 10, -4, -2, 20, 20, 0, 0};
    ASSERT_TRUE(ClipStretch(10, 10, 100, 100, n));
    // Four hidden columns at step 0.5 skip 2 source columns, and two hidden rows skip 1.
    EXPECT_EQ(n.sx, 2);
    EXPECT_EQ(n.sy, 1);
    EXPECT_EQ(n.dx, 0);
    EXPECT_EQ(n.dw, 16);
    EXPECT_EQ(n.dh, 18);

    // Negative source origin shifts the destination.
    TStretchClip s{-2, 0, 10, 10, 0, 0, 20, 20, 0, 0};
    ASSERT_TRUE(ClipStretch(10, 10, 100, 100, s));
    EXPECT_EQ(s.sx, 0);
    // Two missing source columns at step 0.5 cover 2 / 0.5 = 4 destination columns.
    EXPECT_EQ(s.dx, 4);
    EXPECT_EQ(s.dw, 16);

    // A source area running past the source image is cut on the destination.
    TStretchClip o{5, 0, 10, 10, 0, 0, 10, 10, 0, 0};
    ASSERT_TRUE(ClipStretch(10, 10, 100, 100, o));
    // Only source columns 5 to 9 exist, so at step 1 the width is 5.
    EXPECT_EQ(o.dw, 5);

    // Fractional destination origin: the source starts a fraction earlier.
    TStretchClip f{4, 0, 4, 4, 2.5, 0, 8, 8, 0, 0};
    ASSERT_TRUE(ClipStretch(10, 10, 100, 100, f));
    // The start falls on whole column 2, half a pixel before 2.5, so the source moves back 0.5 x
    // 0.5 = 0.25 from 4.
    EXPECT_EQ(f.sx, 3.75);

    const TStretchClip refused[] = {
        {0, 0, 10, 10, 0, 0, 0, 10, 0, 0},    // no destination width
        {0, 0, 10, 10, 100, 0, 10, 10, 0, 0}, // right of the destination
        {0, 0, 0, 10, 0, 0, 10, 10, 0, 0},    // empty source area
        {0, 0, 10, 10, -30, 0, 20, 20, 0, 0}, // left of the destination
    };
    // Taken by value because the table is const and ClipStretch needs an argument it can write to.
    for (TStretchClip r : refused)
        EXPECT_FALSE(ClipStretch(10, 10, 100, 100, r)) << r.sx << " " << r.dx << " " << r.dw << " " << r.sw;
}

TEST(Clipping, ClipLine)
{
    const NRECT box(0, 0, 10, 10);
    struct Case {
        double x0, y0, x1, y1;
        // swapped tells that the ends were exchanged so the major coordinate rises from first to
        // second. A single point counts as y-major and unswapped.
        bool ok, swapped, xMajor;
        double ex0, ey0, ex1, ey1;
    };
    // The fifth row is y-major and gets turned round: x falls 0.5 per unit of y, giving x = 10 at
    // y = 0 and x = 5 at y = 10.
    const Case cases[] = {
        {-10, 5, 20, 5, true, false, true, 0, 5, 10, 5},
        {20, 5, -10, 5, true, true, true, 0, 5, 10, 5},
        {-10, 0, 20, 15, true, false, true, 0, 5, 10, 10},
        {5, -10, 5, 20, true, false, false, 5, 0, 5, 10},
        {0, 20, 20, -20, true, true, false, 10, 0, 5, 10}, // y-major, ordered by y
        {2, 2, 2, 2, true, false, false, 2, 2, 2, 2},
        {-5, 1, -1, 9, false, false, true, 0, 0, 0, 0},
        {1, 11, 9, 12, false, false, true, 0, 0, 0, 0},
        // Only the major axis is clipped: the minor end may stay outside.
        {-10, -1, 20, -1.5, false, false, true, 0, 0, 0, 0},
        {-10, -3, 20, 12, true, false, true, 0, 2, 10, 7},
    };
    for (const Case& c : cases) {
        double x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        // Both flags start opposite to what the first row expects, so a call that left them unset
        // would fail there.
        bool swapped = true, xMajor = false;
        ASSERT_EQ(ClipLine(x0, y0, x1, y1, box, swapped, xMajor), c.ok) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        if (!c.ok)
            continue;
        EXPECT_EQ(swapped, c.swapped);
        EXPECT_EQ(xMajor, c.xMajor);
        EXPECT_DOUBLE_EQ(x0, c.ex0);
        EXPECT_DOUBLE_EQ(y0, c.ey0);
        EXPECT_DOUBLE_EQ(x1, c.ex1);
        EXPECT_DOUBLE_EQ(y1, c.ey1);
    }
}

} // namespace
} // namespace reru
