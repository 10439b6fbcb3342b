// The manga line generators: line counts and random draws per line (pinned
// through the next draw of the random source after a Draw), placement,
// offsets, clipping, masks, the three targets and refused input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "filters/engine/ConcentLine.h"
#include "filters/engine/RyusenLine.h"
#include "filters/engine/UniLine.h"
#include "image/Random.h"
#include "tests/filters/engine/FilterTestImages.h"

using namespace reru;

namespace {

constexpr uint32_t kSeed = 12345;

// The draw that follows `draws` draws after seeding.
int DrawAfter(int draws)
{
    // Seeding starts the shared source over, so a caller must store its own next draw before
    // calling this. DrawAfter(0) is the first draw after seeding and stands for a generator that
    // drew nothing.
    reru::srand(kSeed);
    for (int i = 0; i < draws; ++i)
        reru::rand();
    return reru::rand();
}

// The start values of the dialogs: width 33 x 0.25, density 25 / 100.
template <class T>
void StartValues(T& g)
{
    // Width and density decide the line counts below: with the farthest corner 707.1 from the
    // centre, trunc(2 pi 707.1 / 8.25 x 0.25) = 134 lines.
    g.width = 8.25;
    g.density = 0.25;
    g.length = 0.5;
    g.lengthRandom = 0.2;
    g.densityRandom = 0.2;
    g.widthRandom = 0.0;
}

int CountInk(const CImageTile8& img, int from = 1)
{
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            n += img.GetPixel(x, y) >= from;
    return n;
}

// kind chooses the generator in DrawKind; lines times drawsPerLine is the total of draws expected,
// for example 134 x 3 = 402 for concentration.
struct CountCase {
    const char* name;
    int kind; // 0 concentration, 1 speed, 2 burst
    int lines;
    int drawsPerLine;
};

class LineCounts : public ::testing::TestWithParam<CountCase> {};

// One draw over a 1000 x 1000 canvas with the start values; the next draw
// of the random source shows how many draws the generator made.
void DrawKind(int kind, CImageTile8& img, NRECT area)
{
    // Seeding comes right before the generator, so each draw counted belongs to it. area is a copy
    // because Draw8 can write a new rectangle into its argument.
    reru::srand(kSeed);
    if (kind == 0) {
        CConcentLine g;
        StartValues(g);
        g.Draw8(img, area, 1.0, 500, 500, 255);
    } else if (kind == 1) {
        CRyusenLine g;
        StartValues(g);
        g.length = 0.75;
        g.angle = std::numbers::pi / 2;
        g.Draw8(img, area, 1.0, 255);
    } else {
        CUniLine g;
        StartValues(g);
        g.Draw8(img, area, 1.0, 500, 500, 255);
    }
}

} // namespace

TEST_P(LineCounts, ExactDrawsPerLineOnAThousandPixelCanvas)
{
    const CountCase& c = GetParam();
    CImageTile8 img;
    img.Resize(1000, 1000);
    DrawKind(c.kind, img, NRECT(0, 0, 1000, 1000));
    {
        // Read the source before DrawAfter seeds it again. Written inside EXPECT_EQ, the two calls
        // would have no fixed order and the count could be checked against the wrong state.
        const int next = reru::rand();
        EXPECT_EQ(next, DrawAfter(c.lines * c.drawsPerLine));
    }
    // The check above means something only if neighbouring draws differ: were these two equal, a
    // generator that made one draw too few would pass.
    EXPECT_NE(DrawAfter(c.lines * c.drawsPerLine), DrawAfter(c.lines * c.drawsPerLine - 1));
    EXPECT_GT(CountInk(img), 10000);
}

INSTANTIATE_TEST_SUITE_P(Generators, LineCounts,
                         ::testing::Values(CountCase{"Concentration", 0, 134, 3}, CountCase{"Speed", 1, 42, 3},
                                           CountCase{"Burst", 2, 134, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineGenerator, CornerDistanceAndScaledWidth)
{
    double r = 0.0;
    // r is both input and output and is raised when a corner lies farther away. From 0 it becomes
    // sqrt(500 x 500 + 500 x 500) = 707.1; the next point is 141.4 away and leaves it.
    CLineGenerator::MaxCornerDistance(500, 500, 0, 0, r);
    EXPECT_NEAR(r, 707.1068, 1e-4);
    CLineGenerator::MaxCornerDistance(500, 500, 600, 600, r); // nearer: no change
    EXPECT_NEAR(r, 707.1068, 1e-4);
    // Twice the distance is the diagonal of the 1000 pixel canvas. Divided by 8.25 and times 0.25
    // it gives 42.8, which agrees with the 42 speed lines expected above.
    EXPECT_NEAR(2 * r, 1414.2136, 1e-4);
    CLineGenerator g;
    EXPECT_EQ(g.width, 10.0);
    EXPECT_EQ(g.density, 0.5);
    EXPECT_EQ(g.length, 0.5);
    EXPECT_EQ(g.lengthRandom, 0.1);
    EXPECT_EQ(g.densityRandom, 0.2);
    EXPECT_TRUE(g.antialias);
    EXPECT_EQ(g.ScaledWidth(0.25), 2.5);
    CUniLine u;
    EXPECT_TRUE(u.taperOuter && u.taperInner);
    EXPECT_EQ(u.taperCentre, 0.5);
    CRyusenLine s;
    EXPECT_TRUE(s.taper);
    EXPECT_EQ(s.angle, 0.0);
    CConcentLine c;
    EXPECT_EQ(c.aspect, 0.0);
}

TEST(LineGenerator, SkippedLinesStillMakeTheirDraws)
{
    // A clip rectangle far from every line skips them all.
    for (int kind = 0; kind < 3; ++kind) {
        // The draws have to match the unclipped counts, because a skipped line that made no draws
        // would shift the random values of the lines after it, and the visible lines would change
        // with the clip.
        SCOPED_TRACE(kind);
        CImageTile8 img;
        img.Resize(1000, 1000);
        reru::srand(kSeed);
        NRECT area(0, 0, 1000, 1000);
        int draws = 0;
        if (kind == 0) {
            CConcentLine g;
            StartValues(g);
            g.SetClipRect(50000, 50000, 10, 10);
            g.Draw8(img, area, 1.0, 500, 500, 255);
            draws = 134 * 3;
        } else if (kind == 1) {
            CRyusenLine g;
            StartValues(g);
            g.SetClipRect(50000, 50000, 10, 10);
            g.Draw8(img, area, 1.0, 255);
            draws = 42 * 3;
        } else {
            CUniLine g;
            StartValues(g);
            g.SetClipRect(50000, 50000, 10, 10);
            g.Draw8(img, area, 1.0, 500, 500, 255);
            draws = 134 * 4;
        }
        {
        const int next = reru::rand();
        EXPECT_EQ(next, DrawAfter(draws));
    }
        EXPECT_EQ(CountInk(img), 0);
    }
}

TEST(LineGenerator, TheMaskBoundsBecomeTheArea)
{
    // Burst lines over a 400 x 100 selection: hx 200, hy 50, 39 lines, all
    // inside the flat ellipse around the selection's centre.
    CImageTile8 mask;
    mask.Resize(1000, 1000);
    mask.FillRect(200, 300, 400, 100, 255);
    CImageTile8 img;
    img.Resize(1000, 1000);
    CUniLine g;
    StartValues(g);
    g.SetMask(&mask, 0, 0);
    NRECT area(0, 0, 1000, 1000);
    reru::srand(kSeed);
    g.Draw8(img, area, 1.0, 400, 350, 255);
    EXPECT_EQ(area, NRECT(200, 300, 400, 100));
    {
        const int next = reru::rand();
        // Half sizes 200 and 50 give R = 206.2 and trunc(2 pi 206.2 / 8.25 x 0.25) = 39, so the
        // total shows that the mask's bounds replaced the area before the lines were counted.
        EXPECT_EQ(next, DrawAfter(39 * 4));
    }
    for (int y = 0; y < 1000; y += 3)
        for (int x = 0; x < 1000; x += 3)
            if (img.GetPixel(x, y)) {
                // The radii are the half sizes 200 and 50 with two pixels added for soft edges. A
                // point such as (591, 390) lies in the selection's rectangle but outside this
                // ellipse, so lines limited by the mask alone could fail here.
                const double ex = (x - 400) / 202.0, ey = (y - 350) / 52.0;
                ASSERT_LE(ex * ex + ey * ey, 1.0) << x << "," << y;
            }
    EXPECT_GT(CountInk(img), 1000);
}

TEST(LineGenerator, OffsetsMoveLinesAndTheClipOnce)
{
    // A layer placed at (1000, 600) on the canvas, with the area, centre and
    // clip rectangle in canvas coordinates, gets exactly the lines that a
    // layer at the origin gets from the same values moved to the origin.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        CImageTile8 plain, moved;
        plain.Resize(1000, 1000);
        moved.Resize(1000, 1000);
        auto draw = [&](CImageTile8& img, int ox, int oy) {
            reru::srand(kSeed);
            NRECT area(ox, oy, 1000, 1000);
            // The plain run sets neither mask offset nor clip. The moved run clips to its whole
            // layer, so equal pictures mean the clip cut nothing; an offset taken off twice would
            // push the rectangle to (-1000, -600) and lose the lines.
            const bool placed = ox != 0;
            if (kind == 0) {
                CConcentLine g;
                StartValues(g);
                if (placed) {
                    g.SetMask(nullptr, ox, oy);
                    g.SetClipRect(ox, oy, 1000, 1000);
                }
                g.Draw8(img, area, 1.0, ox + 500, oy + 500, 255);
            } else if (kind == 1) {
                CRyusenLine g;
                StartValues(g);
                g.angle = 0.3;
                if (placed) {
                    g.SetMask(nullptr, ox, oy);
                    g.SetClipRect(ox, oy, 1000, 1000);
                }
                g.Draw8(img, area, 1.0, 255);
            } else {
                CUniLine g;
                StartValues(g);
                if (placed) {
                    g.SetMask(nullptr, ox, oy);
                    g.SetClipRect(ox, oy, 1000, 1000);
                }
                g.Draw8(img, area, 1.0, ox + 500, oy + 500, 255);
            }
        };
        draw(plain, 0, 0);
        draw(moved, 1000, 600);
        EXPECT_EQ(test::FirstDifference(moved, plain), "");
        EXPECT_GT(CountInk(plain), 10000);
    }
}

TEST(LineGenerator, ConcentrationLinesPointAtTheCentre)
{
    // Full-length lines without random reach the centre; half-length ones
    // leave a clear disc of about half the radius.
    CImageTile8 img;
    img.Resize(1000, 1000);
    CConcentLine g;
    StartValues(g);
    // Each line must keep the same length, half of R = 707.1. The inner ends then lie about 353.6
    // from the centre, and the 350 used below leaves a few pixels for soft ends. Adding 0.5
    // measures from the middle of a pixel.
    g.lengthRandom = 0;
    g.densityRandom = 0;
    NRECT area(0, 0, 1000, 1000);
    reru::srand(kSeed);
    g.Draw8(img, area, 1.0, 500, 500, 255);
    int insideDisc = 0;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (std::hypot(x + 0.5 - 500, y + 0.5 - 500) < 350 && img.GetPixel(x, y))
                ++insideDisc;
    EXPECT_EQ(insideDisc, 0);
    EXPECT_GT(img.GetPixel(500, 0) + img.GetPixel(0, 500) + img.GetPixel(999, 500), 0);

    CImageTile8 full;
    full.Resize(1000, 1000);
    g.length = 1.0;
    area = NRECT(0, 0, 1000, 1000);
    g.Draw8(full, area, 1.0, 500, 500, 255);
    int nearCentre = 0;
    for (int y = 490; y < 510; ++y)
        for (int x = 490; x < 510; ++x)
            nearCentre += full.GetPixel(x, y) != 0;
    EXPECT_GT(nearCentre, 20);
}

TEST(LineGenerator, SpeedLinesAtNinetyDegreesRunDownAndTaper)
{
    CImageTile8 img;
    img.Resize(600, 600);
    CRyusenLine g;
    StartValues(g);
    g.length = 0.75;
    g.angle = std::numbers::pi / 2;
    NRECT area(0, 0, 600, 600);
    reru::srand(kSeed);
    g.Draw8(img, area, 1.0, 255);
    // These are sums of pixel values over two bands of 60 rows each, so thinner and fainter ends
    // both count as taper. The taper flag keeps its default of true.
    long top = 0, bottom = 0;
    for (int x = 0; x < 600; ++x) {
        for (int y = 0; y < 60; ++y)
            top += img.GetPixel(x, y);
        for (int y = 400; y < 460; ++y)
            bottom += img.GetPixel(x, y);
    }
    EXPECT_GT(top, 2 * bottom);
    EXPECT_GT(top, 0);
}

TEST(LineGenerator, BurstLinesStayInsideTheEllipse)
{
    CImageTile8 img;
    img.Resize(1000, 1000);
    CUniLine g;
    StartValues(g);
    NRECT area(0, 0, 1000, 1000);
    reru::srand(kSeed);
    g.Draw8(img, area, 1.0, 500, 500, 255);
    int beyond = 0, nearRim = 0;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            if (!img.GetPixel(x, y))
                continue;
            const double d = std::hypot(x + 0.5 - 500, y + 0.5 - 500);
            // With a square area the ellipse is a circle of radius 500, and 1.5 pixels are allowed
            // for soft edges. The count beyond 400 shows that lines do reach toward the rim.
            beyond += d > 501.5;
            nearRim += d > 400;
        }
    EXPECT_EQ(beyond, 0);
    EXPECT_GT(nearRim, 100);
}

TEST(LineGenerator, EveryTargetGetsTheSameLines)
{
    CImageTile32 img32;
    CImageTile8 img8, alone8;
    CImageTile1 img1;
    img32.Resize(400, 300);
    img8.Resize(400, 300);
    alone8.Resize(400, 300);
    img1.Resize(400, 300);
    CConcentLine g;
    StartValues(g);
    // One Draw8 call fills the image passed in and both extra targets. Drawing again from the same
    // seed without them shows that they change nothing in the 8-bit result.
    g.target32 = &img32;
    g.colour32 = 0xFF102030;
    g.target1 = &img1;
    g.value1 = 1;
    NRECT area(0, 0, 400, 300);
    reru::srand(kSeed);
    g.Draw8(img8, area, 1.0, 150, 100, 200);

    CConcentLine h;
    StartValues(h);
    area = NRECT(0, 0, 400, 300);
    reru::srand(kSeed);
    h.Draw8(alone8, area, 1.0, 150, 100, 200);
    EXPECT_EQ(test::FirstDifference(img8, alone8), "");
    int agree = 0, ink = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // Pixels at the full value 200 are compared, since on a soft edge the 8-bit value is
            // partial and the other targets need not hold their plain colour there.
            const bool full = img8.GetPixel(x, y) == 200;
            if (full) {
                ++ink;
                agree += img32.GetPixel(x, y) == 0xFF102030u && img1.GetPixel(x, y) == 1;
            }
        }
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(agree, ink);
}

TEST(LineGenerator, LineModeDrawsOnePixelLines)
{
    CImageTile8 filled, thin;
    filled.Resize(500, 500);
    thin.Resize(500, 500);
    for (CImageTile8* img : {&filled, &thin}) {
        CUniLine g;
        StartValues(g);
        g.SetLineMode(img == &thin);
        NRECT area(0, 0, 500, 500);
        reru::srand(kSeed);
        g.Draw8(*img, area, 1.0, 250, 250, 255);
        {
        const int next = reru::rand();
        // Both modes must make the same draws. R is 353.6 here, and trunc(2 pi 353.6 / 8.25 x
        // 0.25) = 67 lines with four draws each.
        EXPECT_EQ(next, DrawAfter(67 * 4));
    }
    }
    const int thinInk = CountInk(thin);
    EXPECT_GT(thinInk, 67 * 20);
    EXPECT_LT(thinInk * 2, CountInk(filled));
}

TEST(LineGenerator, AHalfScalePreviewHalvesThePicture)
{
    // The preview draws at the view's level: ends and widths scale, the
    // lines and their count stay.
    CImageTile8 half;
    half.Resize(500, 500);
    CConcentLine g;
    StartValues(g);
    // Area and centre stay in canvas units while the image has half their size, and Draw8 applies
    // the scale. Counting lines from a halved radius with the full width would give 67 instead of
    // 134.
    NRECT area(0, 0, 1000, 1000);
    reru::srand(kSeed);
    g.Draw8(half, area, 0.5, 500, 500, 255);
    {
        const int next = reru::rand();
        EXPECT_EQ(next, DrawAfter(134 * 3));
    }
    EXPECT_GT(CountInk(half), 5000);
}

TEST(LineGenerator, RefusedInputDrawsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case must be refused before the first draw. NaN needs care because a test such as width
    // <= 0 is false for it, and the tiny width is positive and finite yet would ask for far more
    // lines than an int can count.
    struct Case {
        const char* what;
        double scale;
        double width;
        double density;
    } cases[] = {{"scale 0", 0.0, 8.25, 0.25},   {"scale -1", -1.0, 8.25, 0.25}, {"scale NaN", nan, 8.25, 0.25},
                 {"scale inf", inf, 8.25, 0.25}, {"width 0", 1.0, 0.0, 0.25},    {"width NaN", 1.0, nan, 0.25},
                 {"density inf", 1.0, 8.25, inf}, {"width tiny", 1.0, 1e-300, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CImageTile8 img;
        img.Resize(200, 200);
        for (int kind = 0; kind < 3; ++kind) {
            NRECT area(0, 0, 200, 200);
            reru::srand(kSeed);
            if (kind == 0) {
                CConcentLine g;
                g.width = c.width;
                g.density = c.density;
                g.Draw8(img, area, c.scale, 100, 100, 255);
            } else if (kind == 1) {
                CRyusenLine g;
                g.width = c.width;
                g.density = c.density;
                g.Draw8(img, area, c.scale, 255);
            } else {
                CUniLine g;
                g.width = c.width;
                g.density = c.density;
                g.Draw8(img, area, c.scale, 100, 100, 255);
            }
            {
        const int next = reru::rand();
        // Unlike a skipped line, a refused call leaves the random source untouched.
        EXPECT_EQ(next, DrawAfter(0));
    }
        }
        EXPECT_EQ(CountInk(img), 0);
    }
}

TEST(LineGenerator, NonFiniteEndsSkipTheLine)
{
    // A centre that is not finite leaves every line without usable ends:
    // nothing is drawn, the draws are made all the same.
    CImageTile8 img;
    img.Resize(200, 200);
    CUniLine g;
    NRECT area(0, 0, 200, 200);
    reru::srand(kSeed);
    g.Draw8(img, area, 1.0, std::numeric_limits<double>::quiet_NaN(), 100, 255);
    EXPECT_EQ(CountInk(img), 0);
    // hx = hy = 100: R 141.4, count trunc(2 pi 141.4 / 10 x 0.5) = 44.
    {
        const int next = reru::rand();
        EXPECT_EQ(next, DrawAfter(44 * 4));
    }

    // A width random that is not finite gives lines without a width.
    CConcentLine c;
    c.widthRandom = std::numeric_limits<double>::quiet_NaN();
    area = NRECT(0, 0, 200, 200);
    reru::srand(kSeed);
    c.Draw8(img, area, 1.0, 100, 100, 255);
    EXPECT_EQ(CountInk(img), 0);
    {
        const int next = reru::rand();
        // Radius and defaults are the same as above, so again 44 lines, now with three draws each.
        // A NaN width refuses the call, while a NaN width random lets it run and loses each line
        // in turn.
        EXPECT_EQ(next, DrawAfter(44 * 3));
    }
}
