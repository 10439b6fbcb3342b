/*
 * Checks polygon fills on 32, 8 and 1-bit images, against pixel values worked out by hand and
 * against the plain 32-bit fill. A test builds a shape, sets the sampling options in a
 * CFillPolygonInfo, fills, and reads the pixels back; CTarget hides which image and which fill
 * function are behind that. The same info record takes the options in and brings the painted
 * bounds out, so it is set up before the fill and read after it. Paint stays in an image, so loops
 * build a fresh one for each combination they try.
 */
#include "image/PolygonFillTile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "image/PolygonFill.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using Points = std::vector<CVector2<double>>;

// The corners run in order round the rectangle and the last one is not joined back to the first
// here; the fills close the outline themselves.
Points Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Builds 2 x points vertices at equal angles, outer and inner radius in turn, starting with an
// outer one at (cx + outer, cy). No vertex lies further than outer from the centre, which the tile
// tests rely on.
Points Star(double cx, double cy, double inner, double outer, int points)
{
    Points p;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = i * std::numbers::pi / points;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A wide bar over rows 0 .. 19 with T teeth hanging to row 30 below it:
// scan lines through the teeth cross 2 x T edges.
Points Comb(int teeth)
{
    // Each tooth is a triangle 2 wide and 10 high, added from right to left. Comb(127) uses x from
    // 600 down to 346, and its lines between y 20 and 30 cross 254 edges; one more tooth makes
    // 256.
    Points p = {{0, 0}, {600, 0}, {600, 20}};
    double x = 600;
    for (int t = 0; t < teeth; ++t) {
        p.push_back({x - 1, 30});
        p.push_back({x - 2, 20});
        x -= 2;
    }
    p.push_back({0, 20});
    return p;
}

// One fill target of each depth and rule, all starting empty; the fill
// paints full white (value 255, bit 1). At() answers the strength a pixel
// received: alpha on 32 bits, the value on 8, 0 or 255 on 1 bit.
enum class EDepth { Plain32, Plain32NonZero, Tile32, Tile8, Tile1 };

std::string Name(EDepth d)
{
    switch (d) {
    case EDepth::Plain32: return "plain 32";
    case EDepth::Plain32NonZero: return "plain 32 non-zero";
    case EDepth::Tile32: return "tiled 32";
    case EDepth::Tile8: return "tiled 8";
    case EDepth::Tile1: return "tiled 1";
    }
    return "?";
}

// The loops below take their depths from this list, so a value added to EDepth is not tested until
// it is added here too.
constexpr EDepth kDepths[] = {EDepth::Plain32, EDepth::Plain32NonZero, EDepth::Tile32, EDepth::Tile8,
                              EDepth::Tile1};

// Holds one image of each kind but fills and reads just the one chosen by depth_. Fill() and At()
// must pick the same image for a depth, or a test would read pixels that were never painted.
class CTarget {
public:
    CTarget(EDepth depth, int w, int h) : depth_(depth), plain_(w, h)
    {
        // The plain image is cleared by hand so that unpainted pixels read 0. The tiled ones are
        // only sized: the tests expect them to read 0 with no tile made.
        plain_.Fill(0);
        t32_.Resize(w, h);
        t8_.Resize(w, h);
        t1_.Resize(w, h);
    }

    // Passes on the result of the fill unchanged, since the tests check refusals as well as paint.
    // The plain image appears twice, once for each rule, which lets one shape show the difference
    // between them.
    bool Fill(const Points& p, uint8_t opacity, CFillPolygonInfo& info)
    {
        switch (depth_) {
        case EDepth::Plain32: return FillPolygon32(plain_, p, 0xFFFFFFFF, opacity, info);
        case EDepth::Plain32NonZero: return FillPolygonNZ32(plain_, p, 0xFFFFFFFF, opacity, info);
        case EDepth::Tile32: return FillPolygonTile32(t32_, p, 0xFFFFFFFF, opacity, info);
        case EDepth::Tile8: return FillPolygonTile8(t8_, p, 255, opacity, info);
        case EDepth::Tile1: return FillPolygonTile1(t1_, p, 1, opacity, info);
        }
        return false;
    }

    int At(int x, int y) const
    {
        switch (depth_) {
        case EDepth::Plain32:
        // Alpha is the top byte. White paint on an empty pixel leaves the strength of the paint
        // there, so opacity 100 reads back as 100.
        case EDepth::Plain32NonZero: return int(plain_.GetPixel(x, y) >> 24);
        case EDepth::Tile32: return int(t32_.GetPixel(x, y) >> 24);
        case EDepth::Tile8: return t8_.GetPixel(x, y);
        case EDepth::Tile1: return t1_.GetPixel(x, y) ? 255 : 0;
        }
        // No expected value is -1, so a depth missing from the switch would fail its test instead
        // of passing as an empty pixel.
        return -1;
    }

    // Plain images have no tiles and answer false, so for them a check that no tile was made
    // passes whatever happened; their pixels have to be checked as well.
    bool AnyTile() const
    {
        switch (depth_) {
        case EDepth::Tile32: return t32_.AnyTile();
        case EDepth::Tile8: return t8_.AnyTile();
        case EDepth::Tile1: return t1_.AnyTile();
        default: return false;
        }
    }

private:
    EDepth depth_;
    CImage32 plain_;
    CImageTile32 t32_;
    CImageTile8 t8_;
    CImageTile1 t1_;
};

TEST(PolygonFillDepths, WholePixelSpansPaintThePixelsWhoseCentresAreInside)
{
    struct Case {
        const char* what;
        Points shape;
        int x0, y0, x1, y1; // painted pixels, inclusive
    };
    // The painted columns fit one rule: round both ends, halves up, and stop one short of the
    // right one. 2.4 .. 5.6 becomes 2 .. 6 and paints 2 to 5; an end at 6.5 starts at 7, while one
    // at 3.5 still paints 3. 2.6 .. 2.8 becomes 3 .. 3, which would be empty, yet one pixel is
    // painted: a span inside the image does not vanish.
    const Case cases[] = {
        {"square on whole pixels", Rect(2, 2, 5, 5), 2, 2, 4, 4},
        {"span 2.4 .. 5.6", Rect(2.4, 1, 5.6, 4), 2, 1, 5, 3},
        {"span inside pixel 2", Rect(2.4, 1, 2.6, 4), 2, 1, 2, 3},
        {"sliver in the right half of pixel 2", Rect(2.6, 1, 2.8, 4), 3, 1, 3, 3},
        {"left edge outside the image", Rect(-7.5, 0, 3.5, 2), 0, 0, 3, 1},
        {"right edge outside the image", Rect(6.5, 6, 40, 9), 7, 6, 11, 8},
    };
    for (EDepth depth : kDepths)
        for (const Case& c : cases) {
            for (uint8_t opacity : {uint8_t(255), uint8_t(100)}) {
                CTarget t(depth, 12, 10);
                // The info keeps its defaults here, which stand for the fill without
                // anti-aliasing.
                CFillPolygonInfo info;
                ASSERT_TRUE(t.Fill(c.shape, opacity, info)) << Name(depth) << ": " << c.what;
                // A 1-bit target sets every covered pixel whatever the opacity.
                const int full = depth == EDepth::Tile1 ? 255 : opacity;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 12; ++x) {
                        // The whole image is compared, so paint outside the expected box fails the
                        // test just as a gap inside it does.
                        const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                        ASSERT_EQ(t.At(x, y), inside ? full : 0)
                            << Name(depth) << ": " << c.what << " opacity " << int(opacity) << " at " << x << ","
                            << y;
                    }
            }
        }
}

TEST(PolygonFillDepths, AntiAliasedRowsAverageTheirSubLines)
{
    for (EDepth depth : kDepths) {
        // Quality 1: an edge at y = 10.5 leaves two of row 10's four
        // sub-lines inside.
        CTarget t(depth, 12, 16);
        CFillPolygonInfo info;
        info.multiSample = 1;
        ASSERT_TRUE(t.Fill(Rect(2, 10.5, 8, 14), 255, info)) << Name(depth);
        const bool oneBit = depth == EDepth::Tile1;
        EXPECT_EQ(t.At(5, 9), 0) << Name(depth);
        // Two of four sub-lines at 255 give 127.5, cut to 127. That is one short of the 128 a
        // 1-bit pixel needs, so half a row stays clear there.
        EXPECT_EQ(t.At(5, 10), oneBit ? 0 : 127) << Name(depth);
        EXPECT_EQ(t.At(5, 11), 255) << Name(depth);
        EXPECT_EQ(t.At(5, 13), 255) << Name(depth);
        EXPECT_EQ(t.At(5, 14), 0) << Name(depth);

        // Quality 4: sixteen sub-lines give 17 coverage steps, k of 16
        // sub-lines inside for a bottom edge at 10 + k / 16. Into 1 bit a
        // pixel is set from coverage 128 on.
        for (int k = 0; k <= 16; ++k) {
            // A new target for each k, because a second fill would blend over the partly covered
            // row left by the one before.
            CTarget q(depth, 12, 16);
            CFillPolygonInfo i4;
            i4.multiSample = 1;
            i4.SetQuality(4);
            ASSERT_TRUE(q.Fill(Rect(2, 5, 8, 10 + k / 16.0), 255, i4)) << Name(depth) << " k " << k;
            // Integer division cuts the fraction off, as the fill is expected to. k = 8 gives 127
            // and leaves a 1-bit pixel clear, k = 9 gives 143 and sets it.
            const int coverage = 255 * k / 16;
            EXPECT_EQ(q.At(5, 10), oneBit ? (coverage >= 128 ? 255 : 0) : coverage) << Name(depth) << " k " << k;
            // Row 9 is covered in full for every k, so this catches a partial row that disturbs
            // the one above it.
            EXPECT_EQ(q.At(5, 9), 255) << Name(depth) << " k " << k;
        }
    }
}

// With anti-aliasing on, opacity counts towards the 1-bit threshold. This differs from the
// whole-pixel fill, where opacity 100 still sets each covered pixel.
TEST(PolygonFillDepths, OneBitAntiAliasedFillIsAThresholdAtHalfCoverage)
{
    struct Case {
        double bottom;   // the edge crossing row 10
        uint8_t opacity;
        bool set;        // row 10 set
        bool setInside;  // row 9 set
    };
    // Quality 1: coverage = opacity x (sub-lines inside) / 4.
    const Case cases[] = {
        {10.5, 255, false, true},   // 127
        {10.75, 255, true, true},   // 191
        {10.75, 170, false, true},  // 127, inside 170
        {11, 128, true, true},      // full rows at 128
        {11, 127, false, false},    // full rows at 127
    };
    for (const Case& c : cases) {
        CImageTile1 img;
        img.Resize(16, 16);
        CFillPolygonInfo info;
        info.multiSample = 1;
        // The fill is expected to return true even for opacity 127, where both rows checked below
        // stay clear: success means the shape was accepted, not that a bit changed.
        ASSERT_TRUE(FillPolygonTile1(img, Rect(2, 5, 8, c.bottom), 1, c.opacity, info));
        EXPECT_EQ(img.GetPixel(4, 10), c.set ? 1 : 0) << c.bottom << " " << int(c.opacity);
        EXPECT_EQ(img.GetPixel(4, 9), c.setInside ? 1 : 0) << c.bottom << " " << int(c.opacity);
    }
}

// The outline winds twice round the centre. Even-odd counts two as outside and leaves a hole,
// while the non-zero rule fills it, so the one non-zero depth expects the opposite value at (20,
// 20).
TEST(PolygonFillDepths, PentagramHoleIsLeftOnlyByTheEvenOddRule)
{
    Points star;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top, since y grows downwards, and steps by 144 degrees. Each step skips a
        // point of the star, which is what makes the edges cross and enclose a pentagon in the
        // middle.
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star.push_back({20 + 18 * std::cos(a), 20 + 18 * std::sin(a)});
    }
    for (EDepth depth : kDepths)
        for (int multi = 0; multi < 2; ++multi) {
            CTarget t(depth, 40, 40);
            CFillPolygonInfo info;
            info.multiSample = uint8_t(multi);
            ASSERT_TRUE(t.Fill(star, 255, info)) << Name(depth);
            EXPECT_EQ(t.At(20, 20), depth == EDepth::Plain32NonZero ? 255 : 0) << Name(depth) << " " << multi;
            EXPECT_EQ(t.At(20, 6), 255) << Name(depth) << " " << multi; // a point
            // The tip of the star is at y = 2, so row 1 lies just above it.
            EXPECT_EQ(t.At(20, 1), 0) << Name(depth) << " " << multi;
        }
}

// A closed outline crosses a line an even number of times, so 254 and 256 are the nearest counts
// on either side of 255. The lines through the bar cross just two edges, so refusing before any
// paint means the crossings of all rows are counted first.
TEST(PolygonFillDepths, TooManyCrossingsRefuseThePolygonBeforeAnyPixel)
{
    for (EDepth depth : kDepths)
        for (int multi = 0; multi < 2; ++multi) {
            // 254 crossings on the lines through the teeth are allowed ...
            CTarget ok(depth, 620, 40);
            CFillPolygonInfo info;
            info.multiSample = uint8_t(multi);
            ASSERT_TRUE(ok.Fill(Comb(127), 255, info)) << Name(depth) << " " << multi;
            EXPECT_EQ(ok.At(300, 10), 255) << Name(depth);
            // Lies in the first tooth, which narrows from x 598 .. 600 at row 20 to its tip at
            // (599, 30).
            EXPECT_EQ(ok.At(599, 25), 255) << Name(depth);

            // ... 256 are not: false, not even the bar above the teeth is
            // drawn, no tile is made and the bounds stay empty.
            CTarget refused(depth, 620, 40);
            CFillPolygonInfo info2;
            info2.multiSample = uint8_t(multi);
            EXPECT_FALSE(refused.Fill(Comb(128), 255, info2)) << Name(depth) << " " << multi;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 620; ++x)
                    ASSERT_EQ(refused.At(x, y), 0) << Name(depth) << " " << multi << " at " << x << "," << y;
            EXPECT_FALSE(refused.AnyTile()) << Name(depth);
            EXPECT_TRUE(info2.bounds.IsZero()) << Name(depth);
        }
}

TEST(PolygonFillDepths, UnfillablePolygonsReturnFalseAndDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last three have three points each, so it is the coordinate that is not finite, and not
    // the number of points, that gets them refused.
    const Points cases[] = {
        {},
        {{1, 1}, {10, 10}},
        Rect(2, -30, 10, -5), // wholly above
        Rect(2, 25, 10, 40),  // wholly below
        Rect(2, 20, 10, 40),  // from the row just below the last
        {{1, 1}, {10, nan}, {1, 10}},
        {{1, 1}, {inf, 5}, {1, 10}},
        {{-inf, 1}, {5, 5}, {1, 10}},
    };
    for (EDepth depth : kDepths)
        for (const Points& p : cases) {
            CTarget t(depth, 20, 20);
            CFillPolygonInfo info;
            info.multiSample = 1;
            EXPECT_FALSE(t.Fill(p, 255, info)) << Name(depth) << " " << p.size();
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(t.At(x, y), 0) << Name(depth);
            // A refused shape must leave no trace: no pixel, no tile and no bounds. Reading pixels
            // alone would miss a tile that was made but holds only zeros.
            EXPECT_FALSE(t.AnyTile());
            EXPECT_TRUE(info.bounds.IsZero());
        }
}

TEST(PolygonFillDepths, AbsurdlyDistantPointsAreClippedToTheImage)
{
    // A triangle whose points lie far beyond every side covers the image.
    const Points huge = {{-1e300, -1e300}, {1e300, -1e300}, {0, 1e300}};
    // These fit a double with ease but not a 32-bit integer, whose largest value is 2147483647, so
    // crossings have to be clipped to the image before they are converted.
    const Points far = {{-3e9, -3e9}, {3e9, -3e9}, {10, 3e9}};
    for (EDepth depth : kDepths)
        for (int mode = 0; mode < 3; ++mode)
            for (const Points* p : {&huge, &far}) {
                CTarget t(depth, 20, 20);
                CFillPolygonInfo info;
                // Mode 0 is the plain whole-pixel fill, mode 1 takes sub-lines and mode 2 exact
                // span ends, so each way of turning a crossing into a column is clipped once.
                info.multiSample = mode == 1;
                info.exactEnds = mode == 2;
                EXPECT_TRUE(t.Fill(*p, 255, info)) << Name(depth) << " " << mode;
                EXPECT_EQ(t.At(0, 0), 255) << Name(depth) << " " << mode;
                EXPECT_EQ(t.At(10, 10), 255) << Name(depth) << " " << mode;
                EXPECT_EQ(t.At(19, 19), 255) << Name(depth) << " " << mode;
            }
}

TEST(PolygonFillDepths, BoundsSpanTheFloorAndCeilingOfEachDrawnRow)
{
    for (EDepth depth : kDepths)
        for (int multi = 0; multi < 2; ++multi) {
            CTarget t(depth, 20, 10);
            CFillPolygonInfo info;
            info.multiSample = uint8_t(multi);
            ASSERT_TRUE(t.Fill(Rect(2.3, 1, 7.6, 4), 255, info));
            // Bounds are inclusive: 2.3 goes down to 2, 7.6 goes up to 8 and makes 7 the last
            // column, and rows 1 to 3 lie above the edge at y = 4.
            EXPECT_EQ(info.bounds, NRECT(2, 1, 7, 3)) << Name(depth) << " " << multi;
            // A second fill in the same record adds to what it holds.
            ASSERT_TRUE(t.Fill(Rect(12, 6, 14, 8), 255, info));
            // The record keeps one rectangle round both fills, so it also takes in rows 4 and 5,
            // which neither of them painted. A caller that wants the bounds of a single fill needs
            // a new record.
            EXPECT_EQ(info.bounds, NRECT(2, 1, 13, 7)) << Name(depth) << " " << multi;
        }
}

// A background of varied colours and alphas (0, 255 and between), so that
// both blend kernels and the empty-pixel case are met.
void PaintBackground(CImage32& img)
{
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            // Cells 7 wide and 5 high go through alpha 0, 255 and a varying value along x and y.
            // The varying one lies between 40 and 239, so it never repeats the other two: at (14,
            // 0) it is 54.
            const uint32_t alpha = (x / 7 + y / 5) % 3 == 0 ? 0 : ((x / 7 + y / 5) % 3 == 1 ? 255 : 40 + x % 200);
            *img.PixelAtUnchecked(x, y) = alpha << 24 | uint32_t(x * 3 % 256) << 16 | uint32_t(y * 5 % 256) << 8 |
                                          uint32_t((x + y) % 256);
        }
}

// The plain fill is the reference: with equal options, the tiled fill must return the same result,
// bounds and pixels, wherever the tile edges fall.
TEST(FillPolygonTile32, GivesThePixelsOfThePlainFill)
{
    const Points shapes[] = {
        Star(150, 100, 40, 95, 32),
        {{-50, -40}, {310, 60}, {20, 260}},    // leaves the image on three sides
        {{129.7, 3}, {130.1, 3}, {130.1, 190}, {129.7, 190}}, // a sliver on a tile edge
        Rect(127.5, 127.5, 128.5, 128.5),      // one pixel across four tiles
        {{10, 10}, {290, 30}, {20, 50}, {280, 90}, {15, 130}, {285, 180}}, // self-crossing zigzag
    };
    struct Mode {
        uint8_t multi, exact;
        int quality;
    };
    // In the order multi, exact, quality. Quality is varied only with sub-lines on, and exact ends
    // are tried with and without them.
    const Mode modes[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {1, 1, 1}, {1, 1, 4}};
    CImage32 background(300, 200);
    PaintBackground(background);
    int s = 0;
    for (const Points& shape : shapes) {
        for (const Mode& m : modes)
            for (uint8_t opacity : {uint8_t(255), uint8_t(150)}) {
                CImage32 plain;
                // Blending depends on what is already there, so both images start again from the
                // same background for each combination.
                ASSERT_TRUE(plain.Copy(background));
                CImageTile32 tiled;
                ASSERT_TRUE(tiled.CopyFromImage(background));
                CFillPolygonInfo a, b;
                a.multiSample = b.multiSample = m.multi;
                a.exactEnds = b.exactEnds = m.exact;
                a.SetQuality(m.quality);
                b.SetQuality(m.quality);
                // The colour has alpha 0xC0, so even at opacity 255 it mixes with the background
                // and the blend is tested, not a mere overwrite.
                const bool ra = FillPolygon32(plain, shape, 0xC0306090, opacity, a);
                const bool rb = FillPolygonTile32(tiled, shape, 0xC0306090, opacity, b);
                const std::string what = "shape " + std::to_string(s) + " multi " + std::to_string(m.multi) +
                                         " exact " + std::to_string(m.exact) + " quality " +
                                         std::to_string(m.quality) + " opacity " + std::to_string(opacity);
                ASSERT_EQ(ra, rb) << what;
                EXPECT_EQ(a.bounds, b.bounds) << what;
                // Differences are counted over the whole image and reported once, so that a broken
                // mode gives one message and not thousands.
                int differ = 0;
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 300; ++x)
                        differ += plain.GetPixel(x, y) != tiled.GetPixel(x, y);
                EXPECT_EQ(differ, 0) << what;
            }
        ++s;
    }
}

TEST(FillPolygonTile, CreatesOnlyTilesThatReceivePaint)
{
    // A star across several tiles of an empty 8-bit image: every tile made
    // holds a painted pixel, and far tiles are not made.
    for (int mode = 0; mode < 3; ++mode) {
        CImageTile8 img;
        img.Resize(640, 512);
        CFillPolygonInfo info;
        info.multiSample = mode == 1;
        info.exactEnds = mode == 2;
        // No point of the star is further than 120 from (200, 200), so nothing reaches past 320 in
        // x or y. Tile (4, 3) starts at (512, 384) and has to stay missing.
        ASSERT_TRUE(FillPolygonTile8(img, Star(200, 200, 50, 120, 9), 200, 255, info));
        int made = 0;
        for (int r = 0; r < img.TileCountY(); ++r)
            for (int c = 0; c < img.TileCountX(); ++c) {
                if (!img.HasTileImage(c, r))
                    continue;
                ++made;
                bool painted = false;
                // Tiles are 128 pixels square and the image is exactly 5 x 4 of them, so this scan
                // stays inside the image.
                for (int y = r * 128; y < r * 128 + 128 && !painted; ++y)
                    for (int x = c * 128; x < c * 128 + 128 && !painted; ++x)
                        painted = img.GetPixel(x, y) != 0;
                EXPECT_TRUE(painted) << mode << " tile " << c << "," << r;
            }
        // Without this, a fill that made no tiles at all would pass the loop above.
        EXPECT_GT(made, 0);
        EXPECT_FALSE(img.HasTileImage(4, 3)) << mode;
    }

    // Anti-aliased paint of the value a missing tile already reads as makes
    // no tile at all.
    CImageTile8 grey;
    grey.Resize(256, 256);
    grey.Fill(90);
    CFillPolygonInfo info;
    info.multiSample = 1;
    // The star reaches into all four tiles, and mixing 90 into 90 gives 90 at any coverage. The
    // fill still returns true although it changes nothing.
    ASSERT_TRUE(FillPolygonTile8(grey, Star(128, 128, 40, 100, 7), 90, 255, info));
    EXPECT_FALSE(grey.HasTileImage(0, 0));
    EXPECT_FALSE(grey.HasTileImage(1, 1));
    EXPECT_EQ(grey.GetPixel(128, 128), 90);
}

TEST(FillPolySidesTile, ContoursInOneEdgeListMakeHoles)
{
    // An outer square and an inner one in the same list: even-odd leaves the
    // inner one empty at every depth.
    const Points outer = Rect(2, 2, 30, 30);
    const Points inner = Rect(10, 10, 20, 20);
    CPolySides sides;
    for (const Points* c : {&outer, &inner})
        for (size_t i = 0; i < c->size(); ++i)
            sides.AddSide(&(*c)[i], &(*c)[(i + 1) % c->size()]);
    CImageTile32 t32;
    CImageTile8 t8;
    CImageTile1 t1;
    t32.Resize(32, 32);
    t8.Resize(32, 32);
    t1.Resize(32, 32);
    CFillPolygonInfo i32, i8, i1;
    ASSERT_TRUE(FillPolySidesTile32(t32, sides, 0xFF112233, 255, i32, 1, 31));
    ASSERT_TRUE(FillPolySidesTile8(t8, sides, 77, 255, i8, 1, 31));
    ASSERT_TRUE(FillPolySidesTile1(t1, sides, 1, 255, i1, 1, 31));
    for (int x : {5, 15, 25}) {
        const bool hole = x == 15;
        EXPECT_EQ(t32.GetPixel(x, 15), hole ? 0u : 0xFF112233u) << x;
        EXPECT_EQ(t8.GetPixel(x, 15), hole ? 0 : 77) << x;
        EXPECT_EQ(t1.GetPixel(x, 15), hole ? 0 : 1) << x;
    }

    // Only the rows asked for are scanned.
    CImageTile8 part;
    part.Resize(32, 32);
    CFillPolygonInfo ip;
    // Both row limits are inclusive: rows 4 and 6 are painted, 3 and 7 are not, although the
    // square covers all four.
    ASSERT_TRUE(FillPolySidesTile8(part, sides, 77, 255, ip, 4, 6));
    EXPECT_EQ(part.GetPixel(5, 3), 0);
    EXPECT_EQ(part.GetPixel(5, 4), 77);
    EXPECT_EQ(part.GetPixel(5, 6), 77);
    EXPECT_EQ(part.GetPixel(5, 7), 0);
}

TEST(FillPolygonTile, NoMemoryForCoverageIsAFailure)
{
    CImageTile8 img;
    img.Resize(4000, 8);
    CFillPolygonInfo info;
    info.multiSample = 1;
    info.SetQuality(4);
    // Set after the image has its size, so that the limit meets the fill and not the set-up. The
    // 64000 bytes are 4000 columns times the sixteen sub-lines of quality 4.
    test::CAllocLimitGuard guard(1000); // the coverage rows need 64000 bytes
    EXPECT_FALSE(FillPolygonTile8(img, Rect(0, 0, 100, 5), 255, 255, info));
    // The failure has to come before any tile is made, so that a fill short of memory leaves the
    // image as it was.
    EXPECT_FALSE(img.AnyTile());
}

} // namespace
} // namespace reru
