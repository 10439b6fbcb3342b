// Edge smoothing of region masks: the ramp values, the row and column
// passes on small fixtures, and the whole smoothing across tile edges.

#include <gtest/gtest.h>

#include <vector>

#include "edit/SmoothMask.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/edit/FillTestSupport.h"

using namespace reru;

namespace {

std::vector<int> Ramp(int shape, int n)
{
    et::SizedMask work(64, 4);
    int x = 3;
    PaintRampRow(work, shape, x, 1, n);
    EXPECT_EQ(x, 3 + n);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(work.GetPixel(3 + i, 1));
    EXPECT_EQ(work.GetPixel(2, 1), 0);
    EXPECT_EQ(work.GetPixel(3 + n, 1), 0);
    return out;
}

// Pixels selected where the predicate holds, inside a w x h mask.
template <class F>
struct MaskWhere : et::SizedMask {
    MaskWhere(int w, int h, F selected) : et::SizedMask(w, h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (selected(x, y))
                    SetPixel(x, y, 255);
    }
};

} // namespace

TEST(SmoothMask, RampsTakeTheirValuesFromTheShapeAndLength)
{
    EXPECT_EQ(Ramp(0, 10), (std::vector<int>{21, 42, 63, 85, 106, 127, 148, 170, 191, 212}));
    EXPECT_EQ(Ramp(1, 2), (std::vector<int>{126, 129}));
    EXPECT_EQ(Ramp(1, 5), (std::vector<int>{72, 144, 183, 111, 37}));
    EXPECT_EQ(Ramp(2, 4), (std::vector<int>{213, 170, 128, 85}));
    EXPECT_EQ(Ramp(3, 1), (std::vector<int>{170}));
    EXPECT_EQ(Ramp(3, 4), (std::vector<int>{171, 85, 84, 170}));
    EXPECT_EQ(Ramp(0, 1), (std::vector<int>{85}));

    // A column ramp goes down and moves y; a second ramp mixes toward 255.
    et::SizedMask work(8, 8);
    int y = 2;
    PaintRampColumn(work, 0, 5, y, 1);
    EXPECT_EQ(y, 3);
    y = 2;
    PaintRampColumn(work, 0, 5, y, 1);
    EXPECT_EQ(work.GetPixel(5, 2), 141);
}

TEST(SmoothMask, StepsCornersHolesAndSidesGetTheirRamps)
{
    // A staircase falling to the left (selected where x + y >= 12): each
    // unselected corner gets a rising ramp of one pixel from each pass.
    MaskWhere stairs(16, 16, [](int x, int y) { return x + y >= 12; });
    et::SizedMask rows(16, 16);
    SmoothMaskRows(NRECT(0, 0, 16, 16), stairs, rows);
    EXPECT_EQ(rows.GetPixel(5, 6), 85);
    et::SizedMask columns(16, 16);
    SmoothMaskColumns(NRECT(0, 0, 16, 16), stairs, columns);
    EXPECT_EQ(columns.GetPixel(5, 6), 85);
    ASSERT_TRUE(SmoothMaskEdges(stairs, NRECT(0, 0, 128, 128)));
    for (int x = 1; x < 12; ++x)
        EXPECT_EQ(stairs.GetPixel(x, 11 - x), 141) << x;
    EXPECT_EQ(stairs.GetPixel(4, 6), 0);

    // The mirrored staircase (selected where x <= y): the corner right of a
    // selected pixel falls from it in the rows and rises toward the pixel
    // below in the columns.
    MaskWhere other(16, 16, [](int x, int y) { return x <= y; });
    ASSERT_TRUE(SmoothMaskEdges(other, NRECT(0, 0, 128, 128)));
    EXPECT_EQ(other.GetPixel(6, 5), 198);

    // An isolated hole: a valley of one pixel from each pass.
    MaskWhere hole(9, 9, [](int x, int y) { return !(x == 4 && y == 4); });
    et::SizedMask holeRows(9, 9);
    SmoothMaskRows(NRECT(0, 0, 128, 128), hole, holeRows);
    EXPECT_EQ(holeRows.GetPixel(4, 4), 170);
    ASSERT_TRUE(SmoothMaskEdges(hole, NRECT(0, 0, 128, 128)));
    EXPECT_EQ(hole.GetPixel(4, 4), 226);

    // Above the top side of a selected rectangle two pixels wide: a tent.
    MaskWhere box(12, 12, [](int x, int y) { return x >= 5 && x <= 6 && y >= 4 && y <= 8; });
    et::SizedMask boxRows(12, 12);
    SmoothMaskRows(NRECT(0, 0, 128, 128), box, boxRows);
    EXPECT_EQ(boxRows.GetPixel(5, 3), 126);
    EXPECT_EQ(boxRows.GetPixel(6, 3), 129);
    EXPECT_EQ(boxRows.GetPixel(4, 3), 0);
}

TEST(SmoothMask, SelectedPixelsKeepTheirValueAndTheTransposeCommutes)
{
    // Blobs and rectangles over several tiles, including a tile held as one
    // value; the two passes mix alike in either order, so smoothing the
    // transposed mask gives the transposed result.
    const int w = 300, h = 270;
    auto inside = [](int x, int y) {
        const int dx = x - 130, dy = y - 120;
        return (dx * dx * 3 + dy * dy * 2 < 9000) || (x >= 20 && x < 60 && y >= 200 && y < 211) ||
               (x >= 250 && y >= 10 && y < 128 + 30 && (x + y) % 7 != 0) || (x == 5 && y == 5);
    };
    MaskWhere mask(w, h, inside);
    mask.FillTile(1, 1, 255);
    MaskWhere flipped(h, w, [&](int x, int y) { return inside(y, x); });
    flipped.FillTile(1, 1, 255);
    et::SizedMask before(w, h);
    before.Copy(mask);
    ASSERT_TRUE(SmoothMaskEdges(mask, mask.TileBounds()));
    ASSERT_TRUE(SmoothMaskEdges(flipped, flipped.TileBounds()));
    int partial = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (before.GetPixel(x, y) == 255) {
                ASSERT_EQ(mask.GetPixel(x, y), 255) << x << "," << y;
            }
            ASSERT_EQ(mask.GetPixel(x, y), flipped.GetPixel(y, x)) << x << "," << y;
            partial += mask.GetPixel(x, y) != 0 && mask.GetPixel(x, y) != 255;
        }
    EXPECT_GT(partial, 200);
}
