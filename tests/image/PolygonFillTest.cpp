#include "image/PolygonFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "image/ImageViewWin32.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using Points = std::vector<CVector2<double>>;

Points Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

bool SamePixels(const CImage32& a, const CImage32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.GetLine(0, y), b.GetLine(0, y), size_t(a.Width()) * 4) != 0)
            return false;
    return true;
}

TEST(FillPolygonWin32, RefusesWhatCannotBeFilled)
{
    CImageViewWin32 view(20, 20);
    view.Fill(0);
    CFillPolygonInfo info;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Points cases[] = {
        {},
        {{1, 1}, {10, 10}},
        Rect(2, -30, 10, -5),           // wholly above
        Rect(2, 25, 10, 40),            // wholly below
        {{1, 1}, {10, nan}, {1, 10}},   // not a number
        {{1, 1}, {INFINITY, 5}, {1, 10}},
    };
    for (const Points& p : cases)
        EXPECT_FALSE(FillPolygonWin32(view, p, 0xFFFF0000, 255, info)) << p.size();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(view.GetPixel(x, y), 0u);
    EXPECT_TRUE(info.bounds.IsZero());
}

TEST(FillPolygonWin32, RoundedSpansAndBounds)
{
    CImageViewWin32 view(32, 10);
    view.Fill(0);
    CFillPolygonInfo info;
    ASSERT_TRUE(FillPolygonWin32(view, Rect(10.4, 2, 20.6, 6), 0xFF0000FF, 255, info));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = y >= 2 && y <= 5 && x >= 10 && x <= 20;
            ASSERT_EQ(view.GetPixel(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
        }
    EXPECT_EQ(info.bounds, NRECT(10, 2, 12, 4));
}

TEST(FillPolygonWin32, ExactEndsGivePartialEndPixels)
{
    CImageViewWin32 view(10, 4);
    view.Fill(0xFFFFFFFF);
    CFillPolygonInfo info;
    info.exactEnds = 1;
    ASSERT_TRUE(FillPolygonWin32(view, Rect(2.25, 0, 5.5, 3), 0xFF000000, 255, info));
    // Pixel 2 is covered 192/255, pixel 5 127/255.
    EXPECT_EQ(view.GetPixel(2, 1), 0xFF3F3F3Fu);
    EXPECT_EQ(view.GetPixel(3, 1), 0xFF000000u);
    EXPECT_EQ(view.GetPixel(4, 1), 0xFF000000u);
    EXPECT_EQ(view.GetPixel(5, 1), 0xFF808080u);
    EXPECT_EQ(view.GetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(view.GetPixel(6, 1), 0xFFFFFFFFu);
}

TEST(FillPolygonWin32, MultiSampledRowsAverageTheirSubLines)
{
    CImageViewWin32 view(12, 6);
    view.Fill(0);
    CFillPolygonInfo info;
    info.multiSample = 1;
    // Quality 1: four sub-lines; row 2 has two of them inside.
    ASSERT_TRUE(FillPolygonWin32(view, Rect(0, 0, 10, 2.5), 0xFF00FF00, 255, info));
    EXPECT_EQ(view.GetPixel(5, 1), 0xFF00FF00u);
    EXPECT_EQ(view.GetPixel(5, 2), 0x7F00FF00u); // 127 of 255
    EXPECT_EQ(view.GetPixel(5, 3), 0u);
    // Row 3 is scanned but has no span: even its first pixel stays untouched,
    // not blended at opacity 0 (which would give it the colour at alpha 0).
    EXPECT_EQ(view.GetPixel(0, 3), 0u);
    EXPECT_EQ(view.GetPixel(11, 1), 0u);

    // Higher quality: the same area fills the same full rows.
    for (int q = 2; q <= 4; ++q) {
        CImageViewWin32 v2(12, 6);
        v2.Fill(0);
        CFillPolygonInfo i2;
        i2.multiSample = 1;
        i2.SetQuality(q);
        ASSERT_TRUE(FillPolygonWin32(v2, Rect(0, 0, 10, 2.5), 0xFF00FF00, 255, i2));
        EXPECT_EQ(v2.GetPixel(5, 1), 0xFF00FF00u) << q;
        EXPECT_EQ(v2.GetPixel(5, 2) >> 24, 0x7Fu) << q;
    }
}

TEST(FillPolygonWin32, MultiSampledSpansLeaveNoCoverageForLaterRows)
{
    // A sliver from x 3.6 to 3.8 over rows 1 to 3 rounds to pixel 4, beyond
    // its crossings; below it the polygon widens over rows 4 and 5. Coverage
    // of the sliver must be spent on its own rows, not summed into row 4.
    CImageViewWin32 view(10, 8);
    view.Fill(0);
    CFillPolygonInfo info;
    info.multiSample = 1;
    const Points p = {{3.6, 1}, {3.8, 1}, {3.8, 4}, {8, 4}, {8, 6}, {0, 6}, {0, 4}, {3.6, 4}};
    ASSERT_TRUE(FillPolygonWin32(view, p, 0xFF0000FF, 255, info));
    EXPECT_EQ(view.GetPixel(4, 2), 0xFF0000FFu);
    EXPECT_EQ(view.GetPixel(3, 2), 0u);
    EXPECT_EQ(view.GetPixel(4, 4), view.GetPixel(2, 4));
    EXPECT_EQ(view.GetPixel(4, 5), 0xFF0000FFu);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(view.GetPixel(x, 7), 0u) << x;
}

// A polygon filled into a part of a picture (its points moved by the part's origin) gives the
// part exactly the pixels of the whole: a span reaching just inside the part's left side took
// one pixel more, a seam where part of a picture was drawn again.
TEST(FillPolygon32, APartGetsThePixelsOfTheWhole)
{
    Points disc;
    for (int i = 0; i < 64; ++i) {
        const double a = i * 2.0 * 3.141592653589793 / 64;
        disc.push_back({60.3 + 40.2 * std::cos(a), 40.1 + 20.3 * std::sin(a)});
    }
    Points sliver = {{29.3, 5}, {31.7, 5}, {30.2, 70}, {29.9, 70}};
    for (const Points* shape : {&disc, &sliver})
        for (const int mode : {0, 1, 2}) {
            CFillPolygonInfo info;
            info.multiSample = mode == 1;
            info.exactEnds = mode == 2;
            CImage32 whole(120, 80);
            whole.Fill(0);
            ASSERT_TRUE(FillPolygon32(whole, *shape, 0xFF000000u, 200, info));
            for (int ox = 15; ox <= 95; ox += 1) {
                SCOPED_TRACE("mode " + std::to_string(mode) + ", part from x " + std::to_string(ox));
                Points moved = *shape;
                for (CVector2<double>& p : moved)
                    p.x -= ox;
                CImage32 part(120 - ox, 80);
                part.Fill(0);
                CFillPolygonInfo partInfo;
                partInfo.multiSample = info.multiSample;
                partInfo.exactEnds = info.exactEnds;
                FillPolygon32(part, moved, 0xFF000000u, 200, partInfo);
                int differ = 0;
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < part.Width(); ++x)
                        differ += part.GetPixel(x, y) != whole.GetPixel(x + ox, y);
                ASSERT_EQ(differ, 0);
            }
        }
}

TEST(FillPolygonWin32, EvenOddStarAndClippedTriangle)
{
    CImageViewWin32 view(40, 40);
    view.Fill(0);
    CFillPolygonInfo info;
    Points star;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({20 + 18 * std::cos(a), 20 + 18 * std::sin(a)});
    }
    ASSERT_TRUE(FillPolygonWin32(view, star, 0xFFFFFFFF, 255, info));
    EXPECT_EQ(view.GetPixel(20, 20), 0u);          // the pentagon in the middle
    EXPECT_EQ(view.GetPixel(20, 5), 0xFFFFFFFFu);  // the top point

    // Two points above the image, one inside.
    view.Fill(0);
    CFillPolygonInfo info2;
    ASSERT_TRUE(FillPolygonWin32(view, {{0, -50}, {39, -50}, {20, 30}}, 0xFF00FF00, 255, info2));
    EXPECT_EQ(view.GetPixel(20, 0), 0xFF00FF00u);
    EXPECT_EQ(view.GetPixel(20, 29), 0xFF00FF00u);
    EXPECT_EQ(view.GetPixel(20, 31), 0u);
    EXPECT_EQ(info2.bounds.y, 0);
}

// A wide bar over rows 0 .. 19 with T teeth hanging to row 30 below it:
// scan lines through the teeth cross 2 x T edges.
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

TEST(FillPolygonWin32, TooManyCrossingsRefuseTheWholeFill)
{
    for (int multi = 0; multi < 2; ++multi) {
        CImageViewWin32 view(620, 40);
        view.Fill(0xFF808080);
        CImage32 before(620, 40);
        before.Copy(view);
        CFillPolygonInfo info;
        info.multiSample = uint8_t(multi);
        // 254 crossings are allowed ...
        ASSERT_TRUE(FillPolygonWin32(view, Comb(127), 0xFF0000FF, 255, info)) << multi;
        EXPECT_EQ(view.GetPixel(300, 10), 0xFF0000FFu);
        EXPECT_EQ(view.GetPixel(599, 25), 0xFF0000FFu);

        // ... 256 are not, and nothing is drawn: not even the bar above.
        view.Copy(before);
        CFillPolygonInfo info2;
        info2.multiSample = uint8_t(multi);
        EXPECT_FALSE(FillPolygonWin32(view, Comb(128), 0xFF0000FF, 255, info2)) << multi;
        EXPECT_TRUE(SamePixels(view, before)) << multi;
        EXPECT_TRUE(info2.bounds.IsZero());
    }
}

TEST(FillPolygonWin32, NoMemoryForCoverageIsAFailure)
{
    CImageViewWin32 view(4000, 8);
    view.Fill(0);
    CFillPolygonInfo info;
    info.multiSample = 1;
    info.SetQuality(4);
    test::CAllocLimitGuard guard(1000); // the coverage rows need 64000 bytes
    EXPECT_FALSE(FillPolygonWin32(view, Rect(0, 0, 100, 5), 0xFF0000FF, 255, info));
    EXPECT_EQ(view.GetPixel(10, 2), 0u);
}

TEST(FillPolygonWin32Spans, ScansOnlyTheRowsGiven)
{
    CImageViewWin32 view(16, 16);
    view.Fill(0);
    const Points p = Rect(0, 0, 16, 16);
    CPolySides sides;
    for (size_t i = 0; i < p.size(); ++i)
        sides.AddSide(&p[i], &p[(i + 1) % p.size()]);
    CFillPolygonInfo info;
    ASSERT_TRUE(FillPolygonWin32Spans(view, sides, 0xFFFFFFFF, 255, info, 4, 6));
    EXPECT_EQ(view.GetPixel(8, 3), 0u);
    EXPECT_EQ(view.GetPixel(8, 4), 0xFFFFFFFFu);
    EXPECT_EQ(view.GetPixel(8, 6), 0xFFFFFFFFu);
    EXPECT_EQ(view.GetPixel(8, 7), 0u);
    EXPECT_EQ(info.bounds, NRECT(0, 4, 17, 3));
}


Points Pentagram(double cx, double cy, double r)
{
    Points p;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

void AddContour(CPolySides& sides, const Points& c)
{
    for (size_t i = 0; i < c.size(); ++i)
        sides.AddSide(&c[i], &c[(i + 1) % c.size()]);
}

TEST(FillPolygonNZ32, SimplePolygonsFillAsUnderTheEvenOddRule)
{
    const Points shapes[] = {
        Rect(2.4, 1.2, 30.6, 20.7),
        {{3, 2}, {35, 9.5}, {12, 28}},
        {{35, 2}, {3, 9.5}, {22, 28}}, // the other way round
        {{5, 5}, {20, 1}, {36, 5}, {30, 25}, {20, 15}, {8, 27}},
        {{-10, -10}, {50, 4}, {4, 50}},
    };
    for (int mode = 0; mode < 4; ++mode)
        for (size_t s = 0; s < std::size(shapes); ++s) {
            CImage32 evenOdd(40, 30), nonZero(40, 30);
            evenOdd.Fill(0xFF204060);
            nonZero.Fill(0xFF204060);
            CFillPolygonInfo a, b;
            a.multiSample = b.multiSample = mode >= 2;
            a.exactEnds = b.exactEnds = mode % 2;
            ASSERT_TRUE(FillPolygon32(evenOdd, shapes[s], 0xFFF0E0D0, 180, a));
            ASSERT_TRUE(FillPolygonNZ32(nonZero, shapes[s], 0xFFF0E0D0, 180, b));
            EXPECT_TRUE(SamePixels(evenOdd, nonZero)) << mode << " " << s;
            EXPECT_EQ(a.bounds, b.bounds) << mode << " " << s;
        }
}

TEST(FillPolygonNZ32, OverlapsArePaintedOnceAtTheirOpacity)
{
    // Under the non-zero rule the pentagram's middle is inside twice, yet it
    // must fill exactly like the star's outline (ten points, no overlap):
    // one blend per pixel, and no seam where the middle meets the arms.
    const double r = 18, inner = r * std::cos(2 * M_PI / 5) / std::cos(M_PI / 5);
    Points outline;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        outline.push_back({20 + r * std::cos(a), 20 + r * std::sin(a)});
        outline.push_back({20 + inner * std::cos(a + M_PI / 5), 20 + inner * std::sin(a + M_PI / 5)});
    }
    for (int mode = 0; mode < 4; ++mode) {
        CImage32 star(40, 40), expected(40, 40);
        star.Fill(0xFF000000);
        expected.Fill(0xFF000000);
        CFillPolygonInfo a, b;
        a.multiSample = b.multiSample = mode >= 2;
        a.exactEnds = b.exactEnds = mode % 2;
        ASSERT_TRUE(FillPolygonNZ32(star, Pentagram(20, 20, r), 0xFFFFFFFF, 128, a));
        ASSERT_TRUE(FillPolygon32(expected, outline, 0xFFFFFFFF, 128, b));
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const int d = int(star.GetPixel(x, y) & 0xFF) - int(expected.GetPixel(x, y) & 0xFF);
                // The outline's edges are parts of the star's, so crossings
                // agree but for rounding in the last place.
                EXPECT_LE(std::abs(d), 1) << mode << " at " << x << "," << y;
                differ += d != 0;
            }
        EXPECT_LE(differ, 2) << mode;
        EXPECT_EQ(star.GetPixel(20, 21), expected.GetPixel(20, 8)) << mode; // middle and a point alike
    }
}

TEST(FillPolySidesNZ32, ContourDirectionsDecideHoles)
{
    // An inner square running the same way as the outer one stays filled
    // under the non-zero rule; running the other way it is a hole. The
    // even-odd rule makes a hole either way.
    const Points outer = Rect(2, 2, 30, 30);
    const Points same = Rect(10, 10, 20, 20);
    const Points reversed = {{10, 10}, {10, 20}, {20, 20}, {20, 10}};
    struct Case {
        const Points* inner;
        bool nonZero;
        bool hole;
    };
    const Case cases[] = {
        {&same, true, false},
        {&reversed, true, true},
        {&same, false, true},
        {&reversed, false, true},
    };
    for (const Case& c : cases) {
        CPolySides sides;
        AddContour(sides, outer);
        AddContour(sides, *c.inner);
        CImage32 img(32, 32);
        img.Fill(0);
        CFillPolygonInfo info;
        ASSERT_TRUE(c.nonZero ? FillPolySidesNZ32(img, sides, 0xFFFFFFFF, 255, info, 1, 31)
                              : FillPolySides32(img, sides, 0xFFFFFFFF, 255, info, 1, 31));
        EXPECT_EQ(img.GetPixel(15, 15), c.hole ? 0u : 0xFFFFFFFFu) << c.nonZero << " " << (c.inner == &same);
        EXPECT_EQ(img.GetPixel(5, 15), 0xFFFFFFFFu);
        EXPECT_EQ(img.GetPixel(25, 15), 0xFFFFFFFFu);
    }
}

TEST(FillPolygonNZ32, TooManyCrossingsRefuseTheWholeFill)
{
    for (int multi = 0; multi < 2; ++multi) {
        CImage32 img(620, 40);
        img.Fill(0xFF808080);
        CFillPolygonInfo info;
        info.multiSample = uint8_t(multi);
        EXPECT_TRUE(FillPolygonNZ32(img, Comb(127), 0xFF0000FF, 255, info)) << multi;
        img.Fill(0xFF808080);
        CFillPolygonInfo info2;
        info2.multiSample = uint8_t(multi);
        EXPECT_FALSE(FillPolygonNZ32(img, Comb(128), 0xFF0000FF, 255, info2)) << multi;
        EXPECT_EQ(img.GetPixel(300, 10), 0xFF808080u);
        EXPECT_TRUE(info2.bounds.IsZero());
    }
}

} // namespace
} // namespace reru
