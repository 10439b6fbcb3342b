/*
 * Checks the non-zero fills of tiled images at 32, 8 and 1 bit, for single polygons and for paths
 * of several contours. A shape goes through CTarget, which picks the fill for the depth, and the
 * result is read back as a strength from 0 to 255. ScriptOptions() supplies the sampling options
 * in a record that also collects the painted bounds. The direction of a contour matters
 * throughout: crossings add up with their sign, and a pixel is inside when the sum is not zero.
 */
#include "image/PolygonFillTile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "image/PolygonFill.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using Points = std::vector<CVector2<double>>;
using Contours = std::vector<Points>;

// The flag gives the direction as seen on screen, with y growing downwards. Both orders cover the
// same area; they differ in the sign they add to the winding.
Points Square(double x0, double y0, double x1, double y1, bool clockwise = true)
{
    if (clockwise)
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Steps of 144 degrees skip a point each time, so the outline goes twice round the centre in the
// same direction. The pentagon in the middle has winding two, which is not zero and counts as
// inside.
Points Pentagram(double cx, double cy, double r)
{
    Points p;
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A bar with teeth below it: scan lines through the teeth cross 2 x teeth edges.
Points Comb(int teeth)
{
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

enum class EDepth { Tile32, Tile8, Tile1 };

std::string Name(EDepth d)
{
    switch (d) {
    case EDepth::Tile32: return "32 bits";
    case EDepth::Tile8: return "8 bits";
    case EDepth::Tile1: return "1 bit";
    }
    return "?";
}

constexpr EDepth kDepths[] = {EDepth::Tile32, EDepth::Tile8, EDepth::Tile1};

// One empty tiled target per depth; fills paint white / 255 / bit 1 and At()
// reads the strength a pixel received (alpha, value, 0 or 255).
class CTarget {
public:
    CTarget(EDepth depth, int w, int h) : depth_(depth)
    {
        t32_.Resize(w, h);
        t8_.Resize(w, h);
        t1_.Resize(w, h);
    }

    // The image type selects the rule here: FillPolygon32 on a tiled image fills by non-zero,
    // while the same name on a CImage32 fills by even-odd. The plain counterpart of this one is
    // FillPolygonNZ32.
    bool Polygon(const Points& p, uint8_t opacity, CFillPolygonInfo& info)
    {
        switch (depth_) {
        case EDepth::Tile32: return FillPolygon32(t32_, p, 0xFFFFFFFF, opacity, info);
        case EDepth::Tile8: return FillPolygon8(t8_, p, 255, opacity, info);
        case EDepth::Tile1: return FillPolygon1(t1_, p, 1, opacity, info);
        }
        return false;
    }

    // Takes all contours in one call, so their windings add up. Filling them one after another
    // would paint over a hole instead of leaving it.
    bool Path(const Contours& c, uint8_t opacity, CFillPolygonInfo& info)
    {
        switch (depth_) {
        case EDepth::Tile32: return FillPath32(t32_, c, 0xFFFFFFFF, opacity, info);
        case EDepth::Tile8: return FillPath8(t8_, c, 255, opacity, info);
        case EDepth::Tile1: return FillPath1(t1_, c, 1, opacity, info);
        }
        return false;
    }

    int At(int x, int y) const
    {
        switch (depth_) {
        case EDepth::Tile32: return int(t32_.GetPixel(x, y) >> 24);
        case EDepth::Tile8: return t8_.GetPixel(x, y);
        case EDepth::Tile1: return t1_.GetPixel(x, y) ? 255 : 0;
        }
        return -1;
    }

    bool AnyTile() const
    {
        switch (depth_) {
        case EDepth::Tile32: return t32_.AnyTile();
        case EDepth::Tile8: return t8_.AnyTile();
        case EDepth::Tile1: return t1_.AnyTile();
        }
        return false;
    }

private:
    EDepth depth_;
    CImageTile32 t32_;
    CImageTile8 t8_;
    CImageTile1 t1_;
};

// Anti-aliasing switches on both sub-rows and exact span ends, so edges are softened in both
// directions. Quality 1 means four sub-rows, which the expected shares below are worked out from.
CFillPolygonInfo ScriptOptions(bool antiAlias)
{
    CFillPolygonInfo info;
    info.quality = 1;
    info.multiSample = antiAlias ? 1 : 0;
    info.exactEnds = antiAlias ? 1 : 0;
    return info;
}

TEST(FillPolygonNonZeroTile, PentagramCentreIsFilled)
{
    for (EDepth d : kDepths)
        for (bool aa : {false, true}) {
            SCOPED_TRACE(Name(d) + (aa ? " anti-aliased" : ""));
            CTarget t(d, 100, 100);
            CFillPolygonInfo info = ScriptOptions(aa);
            ASSERT_TRUE(t.Polygon(Pentagram(50, 50, 40), 255, info));
            EXPECT_EQ(t.At(50, 52), 255); // inside the inner pentagon, wound twice
            // The tip is at y = 10. Four rows lower the point is about 2.6 pixels wide, enough to
            // cover pixel 50 in full even with anti-aliasing.
            EXPECT_EQ(t.At(50, 14), 255); // the top point
            EXPECT_EQ(t.At(5, 95), 0);
        }
}

// Inside the inner square the windings add to two when both contours run the same way and cancel
// to zero when they run against each other. Even-odd would leave a hole in both cases, so this
// tells the two rules apart.
TEST(FillPathNonZeroTile, ContourDirectionDecidesHoles)
{
    struct TCase {
        const char* name;
        bool innerClockwise;
        int centre;
    } cases[] = {
        {"inner contour against the outer cuts a hole", false, 0},
        {"inner contour with the outer fills", true, 255},
    };
    for (const TCase& c : cases)
        for (EDepth d : kDepths) {
            SCOPED_TRACE(std::string(c.name) + ", " + Name(d));
            CTarget t(d, 64, 64);
            CFillPolygonInfo info = ScriptOptions(true);
            const Contours shape = {Square(4, 4, 60, 60), Square(20, 20, 44, 44, c.innerClockwise)};
            ASSERT_TRUE(t.Path(shape, 255, info));
            EXPECT_EQ(t.At(32, 32), c.centre);
            // Lies between the two squares, where only the outer contour winds, so it is filled in
            // both cases.
            EXPECT_EQ(t.At(10, 10), 255);
            EXPECT_EQ(t.At(2, 2), 0);
        }
}

TEST(FillPolygonNonZeroTile, Tiled32MatchesThePlainNonZeroFill)
{
    // The coordinates are mostly fractional so that rounding and partial coverage are compared
    // too. The last shape crosses itself and is the one that reaches past x = 128, into a second
    // tile.
    const Points shapes[] = {Pentagram(70, 60, 55.3), Square(10.25, 10.75, 120.5, 33.25),
                             {{3.5, 2}, {140, 40.5}, {20, 110.25}, {130, 100}}};
    for (bool aa : {false, true})
        for (const Points& shape : shapes) {
            CImage32 plain(150, 120);
            // Cleared by hand so that both images start out empty and differences can only come
            // from the fills.
            plain.Fill(0);
            CImageTile32 tiled;
            tiled.Resize(150, 120);
            CFillPolygonInfo a = ScriptOptions(aa), b = ScriptOptions(aa);
            ASSERT_TRUE(FillPolygonNZ32(plain, shape, 0xC0306090, 200, a));
            ASSERT_TRUE(FillPolygon32(tiled, shape, 0xC0306090, 200, b));
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 150; ++x)
                    ASSERT_EQ(tiled.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y << " aa " << aa;
            EXPECT_EQ(a.bounds, b.bounds);
        }
}

TEST(FillPolygonNonZeroTile, AntiAliasedRowsTakeTheShareOfTheirFourSubRows)
{
    // The square covers the lower half of row 10 (sub-rows 2 and 3 of 4) and
    // whole rows 11 .. 19, from x = 10 to 30 exactly.
    for (EDepth d : {EDepth::Tile32, EDepth::Tile8}) {
        SCOPED_TRACE(Name(d));
        CTarget t(d, 40, 40);
        CFillPolygonInfo info = ScriptOptions(true);
        ASSERT_TRUE(t.Polygon(Square(10, 10.5, 30, 20), 200, info));
        // Two of four sub-rows at opacity 200 give 100. The whole rows below keep the full 200.
        EXPECT_EQ(t.At(20, 10), 100);
        EXPECT_EQ(t.At(20, 15), 200);
        EXPECT_EQ(t.At(20, 20), 0);
        EXPECT_EQ(t.At(9, 15), 0);
    }
    // On 1 bit a pixel is set from coverage 128 on: three sub-rows of four at
    // 255 give 191, at 160 they give 120.
    for (uint8_t opacity : {uint8_t(255), uint8_t(160)}) {
        CTarget t(EDepth::Tile1, 40, 40);
        CFillPolygonInfo info = ScriptOptions(true);
        ASSERT_TRUE(t.Polygon(Square(10, 10.25, 30, 20), opacity, info));
        EXPECT_EQ(t.At(20, 10), opacity == 255 ? 255 : 0) << int(opacity);
        // A whole row at opacity 160 has coverage 160, which is above 128, so it is set although
        // the partial row above it is not.
        EXPECT_EQ(t.At(20, 15), 255);
    }
}

TEST(FillPolygonNonZeroTile, BadShapesDrawNothingAndFail)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* name;
        Contours shape;
    } cases[] = {
        {"two points", {{{5, 5}, {30, 30}}}},
        {"a point that is not a number", {{{5, 5}, {30, nan}, {5, 30}}}},
        {"wholly above the image", {Square(5, -40, 30, -10)}},
        {"wholly below the image", {Square(5, 70, 30, 90)}},
        {"more than 255 crossings on a line", {Comb(130)}},
        {"nothing at all", {}},
    };
    for (const TCase& c : cases)
        for (EDepth d : kDepths)
            for (bool aa : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", " + Name(d) + (aa ? " anti-aliased" : ""));
                CTarget t(d, 640, 64);
                CFillPolygonInfo info = ScriptOptions(aa);
                // The single-polygon fill can take only a shape of one contour, so the empty path
                // is tried through Path() alone.
                if (c.shape.size() == 1) {
                    EXPECT_FALSE(t.Polygon(c.shape[0], 255, info));
                }
                // Uses the same target and record as the call above, so the checks below cover
                // both refusals together.
                EXPECT_FALSE(t.Path(c.shape, 255, info));
                EXPECT_FALSE(t.AnyTile());
                EXPECT_TRUE(info.bounds.IsZero());
            }
}

TEST(FillPathNonZeroTile, ShortContoursCountTowardsTheShapeOnly)
{
    // A path whose contours hold three points between them is a shape; a
    // stray one-point contour beside a square changes nothing.
    for (EDepth d : kDepths) {
        SCOPED_TRACE(Name(d));
        CTarget a(d, 64, 64), b(d, 64, 64);
        CFillPolygonInfo ia = ScriptOptions(false), ib = ScriptOptions(false);
        // The stray point lies outside the square, so anything drawn for it would show up in the
        // comparison with the square alone.
        ASSERT_TRUE(a.Path({Square(8, 8, 40, 40), {{50, 50}}}, 255, ia));
        ASSERT_TRUE(b.Polygon(Square(8, 8, 40, 40), 255, ib));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
    }
}

} // namespace
} // namespace reru
