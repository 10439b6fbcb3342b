/*
 * Holds the faster forms of gradient drawing to the bytes of the plain form. One test compares
 * each row that CGradRamp::Row writes with what CGradRamp::At gives for the same pixels. The
 * drawing tests prepare several layers alike, draw the same gradient on each with a different
 * function and let SameImage look for a difference, in pixel values and in which tiles own pixels.
 * The multi-thread setting is global, so the tests change it through Threads, which puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "edit/GradientFill.h"
#include "foundation/MultiThread.h"

using namespace reru;

namespace {

// Going by the case names below, shape 0 is linear and 1 a circle around (x0, y0) whose radius is
// the distance to (x1, y1). Wrap 0 clamps, 1 repeats and 2 mirrors.
TGradLine Line(double x0, double y0, double x1, double y1, int shape, int wrap, bool protect = false)
{
    TGradLine l;
    l.x0 = x0;
    l.y0 = y0;
    l.x1 = x1;
    l.y1 = y1;
    l.shape = shape;
    l.wrap = wrap;
    l.protectAlpha = protect ? 1 : 0;
    return l;
}

// Switches the global multi-thread setting for one scope. The destructor puts the old value back
// even when a failed ASSERT returns early from the test. The old value is read in the initializer
// list, so it is taken before the body overwrites it.
struct Threads {
    explicit Threads(bool on) : previous(IsMultiThread()) { SetMultiThread(on); }
    ~Threads() { SetMultiThread(previous); }
    bool previous;
};

// Pixels and which tiles hold pixels, both.
template <class TTile>
::testing::AssertionResult SameImage(const TTile& a, const TTile& b)
{
    // Tiles are compared first because GetPixel can't tell a tile that is only a fill from one
    // that owns pixels of that value. The loops run over the size of a, so both images must have
    // the same size.
    for (int r = 0; r < a.TileCountY(); ++r)
        for (int c = 0; c < a.TileCountX(); ++c)
            if (a.HasTileImage(c, r) != b.HasTileImage(c, r))
                return ::testing::AssertionFailure() << "tile " << c << ", " << r << " held only by one";
    // The message widens the values to uint64_t, since an 8-bit pixel would otherwise be streamed
    // as a character.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel " << x << ", " << y << ": " << uint64_t(a.GetPixel(x, y)) << " against "
                       << uint64_t(b.GetPixel(x, y));
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(GradRamp, RowGivesThePositionsOfEachPixel)
{
    const struct {
        TGradLine line;
        const char* what;
    } cases[] = {
        {Line(10, 20, 400, 20, 0, 0), "linear, 0 degrees"},
        {Line(10, 20, 10, 300, 0, 0), "linear, 90 degrees"},
        {Line(10, 20, 210, 220, 0, 1), "linear, 45 degrees, repeat"},
        {Line(500.5, 300.25, 37.75, 1.5, 0, 2), "linear backwards, mirror"},
        {Line(3, 3, 4, 3, 0, 2), "linear of length 1, mirror"},
        {Line(3, 3, 4, 3, 0, 1), "linear of length 1, repeat"},
        {Line(100, 80, 900, 5000, 0, 7), "linear, unknown wrap clamps"},
        {Line(200, 150, 260, 190, 1, 0), "small circle, clamp"},
        {Line(200.7, 150.2, 1900, 40, 1, 0), "large circle, clamp"},
        {Line(200, 150, 230, 150, 1, 1), "small circle, repeat"},
        {Line(300.5, 90.5, 1100, 700, 1, 1), "large circle, repeat"},
        {Line(300, 90, 300, 700, 1, 2), "large circle, mirror"},
        {Line(-400, 250, 500, 250, 1, 2), "centre left of the row, mirror"},
        {Line(2000, 100, 2600, 100, 1, 0), "centre right of the row, clamp"},
        {Line(150, 100, 151, 100, 1, 1), "circle of radius 1, repeat"},
        {Line(150, 100, 150.5, 100.9, 1, 0), "circle of radius 1 from fractions"},
        {Line(2e8, 100, 2e8 + 900, 300, 1, 1), "far centre, rows go pixel by pixel"},
        {Line(300, 200, 300, 3e8, 1, 0), "huge clamp radius"},
    };
    // Rows read the circle's distance table where one was made for an area
    // around them, for part of them, or not at all.
    const NRECT prepared[] = {NRECT(0, 0, 0, 0), NRECT(0, 0, 50, 50), NRECT(-300, -300, 2000, 1500)};
    // From x0 = -260 a row ends at 839, and from 133 at 1232. Rows therefore start left of the 50
    // by 50 area and end right of it, while the largest area, x -300 to 1699, holds them whole.
    std::vector<uint8_t> row(1100);
    for (const auto& c : cases) {
        for (const NRECT& area : prepared) {
            // A new ramp for each area, so a table made for an earlier area can't answer for this
            // one.
            CGradRamp ramp;
            ASSERT_TRUE(ramp.Setup(c.line)) << c.what;
            ramp.PrepareRows(area);
            // The rows include 149, 150 and 151, around the centre row of the small circles, and
            // 100, the centre row of the circle of radius 1. Row -300 is the first row of the
            // largest area and 777 lies well below the small one.
            for (int y : {-300, -1, 0, 20, 90, 100, 149, 150, 151, 250, 777}) {
                for (int x0 : {-260, 0, 133}) {
                    ramp.Row(x0, y, int(row.size()), row.data());
                    // ASSERT rather than EXPECT: one wrong table entry could otherwise print a
                    // message for each of 1100 pixels.
                    for (int i = 0; i < int(row.size()); ++i)
                        ASSERT_EQ(row[size_t(i)], ramp.At(x0 + i, y))
                            << c.what << ", pixel " << x0 + i << ", " << y << ", table " << area.width;
                }
            }
        }
    }
}

namespace {

// Layers with a mix of what painting meets: opaque and half-transparent
// pixels, a tile that is only a fill of the foreground, empty tiles.
void Prepare(CImageTile32& img)
{
    img.Resize(650, 410);
    img.FillRect(0, 0, 200, 410, 0xFF808080);
    img.FillRect(260, 40, 300, 90, 0x80A0B0C0);
    img.FillRect(400, 300, 10, 10, 0x01FFFFFF);
    // FillTile leaves a tile that reads as one colour without owning pixels. Tiles are 128 pixels
    // wide and high, so tile 3, 2 covers x 384 to 511 and y 256 to 383. Its colour is the
    // foreground of most cases below; tile 4, 0 has the same colour at alpha 0x40.
    img.FillTile(3, 2, 0xFF112233);
    img.FillTile(4, 0, 0x40112233);
}

// The 8-bit counterpart. The tile that is only a fill holds 200, the same value the test passes as
// foreground to the 8-bit functions.
void Prepare(CImageTile8& img)
{
    img.Resize(650, 410);
    img.FillRect(0, 0, 200, 410, 90);
    img.FillRect(260, 40, 300, 90, 255);
    img.FillTile(3, 2, 200);
}

} // namespace

TEST(DrawGradient, RowAndTileFormsGiveThePlainBytes)
{
    // The mask mixes full selection, a part at 90, a hole of 0 and a tile that is only a fill of
    // 1. At 700 by 500 it is larger than the layers it is used with.
    CImageTile8 select;
    select.Resize(700, 500);
    select.FillRect(37, 21, 500, 300, 255);
    select.FillRect(300, 100, 200, 200, 90);
    select.FillRect(130, 130, 20, 20, 0);
    select.FillTile(4, 3, 1);
    // The third rectangle reaches past all four sides of the 650 by 410 layer, so clipping is
    // compared too. The last case passes 9 in place of a named source: the draw must still
    // succeed, and alike in each form.
    struct Case {
        TGradLine line;
        int source;
        bool select;
        NRECT rect;
        uint32_t fore;
    } cases[] = {
        {Line(10, 20, 400, 300, 0, 0), GradForeToBack, false, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(10, 20, 400, 20, 0, 1), GradForeToBack, false, NRECT(37, 21, 500, 300), 0xFF112233},
        {Line(10, 20, 10, 400, 0, 2), GradForeToBack, true, NRECT(-20, -10, 700, 500), 0xFF112233},
        {Line(10, 20, 100, 110, 0, 1), GradForeToTransparent, true, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(600, 400, 100, 30, 0, 0), GradTransparentToFore, false, NRECT(100, 100, 300, 300), 0x80112233},
        {Line(300, 200, 150, 100, 1, 0), GradTransparentToFore, true, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(300, 200, 250, 180, 1, 2), GradForeToBack, false, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(321.5, 207.5, 1200, 900, 1, 1), GradForeToBack, false, NRECT(0, 0, 650, 410), 0x40112233},
        {Line(100, 100, 1300, 600, 1, 2), GradForeToTransparent, false, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(10, 20, 400, 300, 0, 0, true), GradForeToBack, false, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(300, 200, 700, 380, 1, 1, true), GradTransparentToFore, true, NRECT(0, 0, 650, 410), 0xFF112233},
        {Line(10, 20, 400, 300, 0, 0), 9, false, NRECT(0, 0, 650, 410), 0xFF112233},
    };
    for (const Case& c : cases) {
        const CImageTile8* mask = c.select ? &select : nullptr;
        CImageTile32 plain, rows, tiles;
        // Each form gets its own copy of the same start, so a difference can come only from the
        // drawing function.
        Prepare(plain);
        Prepare(rows);
        Prepare(tiles);
        ASSERT_TRUE(DrawGradient32Plain(plain, mask, c.rect, 7, 3, c.line, c.fore, 0xFFEEDDCC, c.source, nullptr));
        ASSERT_TRUE(DrawGradient32(rows, mask, c.rect, 7, 3, c.line, c.fore, 0xFFEEDDCC, c.source, nullptr));
        {
            // The inner block ends the multi-thread setting right after the parallel draw, before
            // the next single-threaded ones run.
            Threads on(true);
            ASSERT_TRUE(
                DrawGradient32Parallel(tiles, mask, c.rect, 7, 3, c.line, c.fore, 0xFFEEDDCC, c.source, nullptr));
        }
        // EXPECT lets the 8-bit half run after a 32-bit failure. Since c is a reference into the
        // array, &c - cases is the index of the case.
        EXPECT_TRUE(SameImage(plain, rows)) << "32-bit rows, case " << &c - cases;
        EXPECT_TRUE(SameImage(plain, tiles)) << "32-bit tiles, case " << &c - cases;

        CImageTile8 plain8, rows8, tiles8;
        Prepare(plain8);
        Prepare(rows8);
        Prepare(tiles8);
        ASSERT_TRUE(DrawGradient8Plain(plain8, mask, c.rect, 7, 3, c.line, 200, 30, c.source, nullptr));
        ASSERT_TRUE(DrawGradient8(rows8, mask, c.rect, 7, 3, c.line, 200, 30, c.source, nullptr));
        {
            Threads on(true);
            ASSERT_TRUE(DrawGradient8Parallel(tiles8, mask, c.rect, 7, 3, c.line, 200, 30, c.source, nullptr));
        }
        EXPECT_TRUE(SameImage(plain8, rows8)) << "8-bit rows, case " << &c - cases;
        EXPECT_TRUE(SameImage(plain8, tiles8)) << "8-bit tiles, case " << &c - cases;
    }

    // A line without length draws nothing in any form.
    const TGradLine none = Line(40.2, 50, 40.7, 50, 0, 0);
    // The line above runs from 40.2 to 40.7 on one row. Half a pixel already counts as no length,
    // and the functions report that by returning false.
    const NRECT all(0, 0, 650, 410);
    CImageTile32 untouched, rows, tiles;
    Prepare(untouched);
    Prepare(rows);
    Prepare(tiles);
    EXPECT_FALSE(DrawGradient32(rows, nullptr, all, 0, 0, none, 0xFF112233, 0xFFEEDDCC, GradForeToBack, nullptr));
    EXPECT_FALSE(
        DrawGradient32Parallel(tiles, nullptr, all, 0, 0, none, 0xFF112233, 0xFFEEDDCC, GradForeToBack, nullptr));
    // SameImage also compares tile ownership, so a refused draw may not even give a tile pixels of
    // its own.
    EXPECT_TRUE(SameImage(untouched, rows));
    EXPECT_TRUE(SameImage(untouched, tiles));
    CImageTile8 untouched8, rows8;
    Prepare(untouched8);
    Prepare(rows8);
    EXPECT_FALSE(DrawGradient8(rows8, nullptr, all, 0, 0, none, 200, 30, GradForeToBack, nullptr));
    EXPECT_TRUE(SameImage(untouched8, rows8));
}

TEST(DrawGradient, ATileThatAlreadyReadsAsThePaintStaysWithoutPixels)
{
    // Fore to transparent paints the foreground everywhere: a tile that is
    // only a fill of it gains nothing, and its neighbour gets pixels.
    for (bool threaded : {false, true}) {
        Threads on(threaded);
        CImageTile32 img;
        img.Resize(256, 128);
        img.FillTile(0, 0, 0xFF112233);
        const TGradLine line = Line(0, 0, 256, 0, 0, 0);
        // Blending 0xFF112233 at whatever alpha over an opaque 0xFF112233 gives the same colour
        // again, which is why tile 0, 0 can stay a fill. Tile 1, 0 starts empty and has to take
        // pixels.
        ASSERT_TRUE(threaded ? DrawGradient32Parallel(img, nullptr, NRECT(0, 0, 256, 128), 0, 0, line, 0xFF112233,
                                                      0, GradForeToTransparent, nullptr)
                             : DrawGradient32(img, nullptr, NRECT(0, 0, 256, 128), 0, 0, line, 0xFF112233, 0,
                                              GradForeToTransparent, nullptr));
        EXPECT_FALSE(img.HasTileImage(0, 0));
        EXPECT_EQ(img.GetPixel(5, 5), 0xFF112233u);
        EXPECT_TRUE(img.HasTileImage(1, 0));
        // Pixel 128 is half way along the 256 long line, and half of 255 is 127.5, stored as 127.
        EXPECT_EQ(img.GetPixel(128, 5) >> 24, 127u);
    }
}
