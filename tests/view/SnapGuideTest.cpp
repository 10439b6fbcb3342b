// The guides of the snap state over the picture: the straight guides turning
// with the canvas, the vanishing-point construction, the curve ruler with its
// box and the document's guide lines.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/MangaAlign.h"
#include "platform/Keys.h"
#include "tests/view/OverlayTestSupport.h"
#include "view/MangaViewAux.h"

using namespace reru;

namespace {

constexpr uint32_t kRed = CMangaViewAux::kRed;
constexpr uint32_t kWhite = CMangaViewAux::kWhite;

std::vector<int> ColumnsOf(const CImage32& image, int y, uint32_t colour)
{
    std::vector<int> xs;
    for (int x = 0; x < image.Width(); ++x)
        if (image.GetPixel(x, y) == colour)
            xs.push_back(x);
    return xs;
}

int CountNot(const CImage32& image, uint32_t colour)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.GetPixel(x, y) != colour;
    return n;
}

TEST(SnapGuides, ParallelLinesAre50PixelsApartAndBrighterWhileEdited)
{
    vt::OverlayFixture f(400, 400, 400, 400);
    f.align.SetSnapMode(SnapParallel);
    const CImage32& screen = f.Show(1);
    // 45 degrees: lines 50 pixels apart, red with a white one beside it.
    std::vector<int> xs = ColumnsOf(screen, 200, vt::Blend(vt::kGrey, kRed, 64));
    ASSERT_EQ(xs.size(), 8u);
    const uint32_t white = vt::Blend(vt::kGrey, kWhite, 64);
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(xs[i], 50 * int(i)) << i;
        if (i > 0) {
            EXPECT_TRUE(screen.GetPixel(xs[i] + 1, 200) == white || screen.GetPixel(xs[i] - 1, 200) == white) << i;
        }
    }
    // Along the lines: 45 degrees.
    EXPECT_EQ(screen.GetPixel(210, 210), vt::Blend(vt::kGrey, kRed, 64));
    EXPECT_EQ(screen.GetPixel(190, 190), vt::Blend(vt::kGrey, kRed, 64));

    f.align.SetEditMode(true);
    f.align.editOrigin = IPOINT(100, 300);
    // The origin's 6 x 6 square covers 97 .. 102 x 297 .. 302.
    f.Show(1);
    xs = ColumnsOf(f.Screen(), 200, vt::Blend(vt::kGrey, kRed, 196));
    EXPECT_EQ(xs.size(), 8u);
    // The edit origin's square, red at 196.
    EXPECT_EQ(f.Screen().GetPixel(100 + 2, 300 - 3), vt::Blend(vt::kGrey, kRed, 196));

    // Only painting tools see the guides.
    GetMangaTool().SetHandMove();
    EXPECT_EQ(CountNot(f.Show(1), vt::kGrey), 0);
    GetMangaTool().SetSelectPen();
    EXPECT_GT(CountNot(f.Show(1), vt::kGrey), 0);
}

TEST(SnapGuides, TheAxisLatticeAndRadialRaysAreDrawn)
{
    vt::OverlayFixture f(400, 400, 400, 400);
    f.align.SetSnapMode(SnapAxis);
    const CImage32& screen = f.Show(1);
    // Lines every 100 pixels of the image, both ways.
    EXPECT_EQ(ColumnsOf(screen, 50, vt::Blend(vt::kGrey, kRed, 64)), (std::vector<int>{0, 100, 200, 300}));
    EXPECT_EQ(screen.GetPixel(50, 100), vt::Blend(vt::kGrey, kRed, 64));
    EXPECT_EQ(screen.GetPixel(50, 101), vt::Blend(vt::kGrey, kWhite, 64));

    f.align.SetSnapMode(SnapRadial);
    f.align.centre = IPOINT(200, 200);
    f.Show(1);
    // Ray 0 runs right from 25 pixels out, ray 8 down.
    EXPECT_EQ(f.Screen().GetPixel(230, 200), vt::Blend(vt::kGrey, kRed, 96));
    EXPECT_EQ(f.Screen().GetPixel(200, 230), vt::Blend(vt::kGrey, kRed, 96));
    EXPECT_EQ(f.Screen().GetPixel(215, 200), vt::kGrey) << "nothing between the cross and 25 pixels";
    EXPECT_NE(f.Screen().GetPixel(204, 200), vt::kGrey) << "the 5-pixel cross";
}

TEST(SnapGuides, VanishingPointOfTwoLinesOrNoneOfParallelOnes)
{
    vt::OverlayFixture f(400, 400, 400, 400);
    f.align.SetSnapMode(SnapVanishing);
    f.align.vanishingClicks = {CVector2<double>(0, 0), CVector2<double>(100, 100), CVector2<double>(0, 200),
                               CVector2<double>(100, 100)};
    f.align.vanishingCount = 4;
    f.Show(1);
    EXPECT_EQ(f.align.vanishingPoint, IPOINT(100, 100));
    EXPECT_EQ(f.align.vanishingCount, 4);
    // Nine rays fan out from the point: the middle one along the mean of the
    // clicks (to the left), the outer ones twice the lines' half angle
    // either way (straight up and down).
    EXPECT_EQ(f.Screen().GetPixel(50, 100), vt::Blend(vt::kGrey, kRed, 64));
    EXPECT_EQ(f.Screen().GetPixel(100, 40), vt::Blend(vt::kGrey, kRed, 64));
    EXPECT_EQ(f.Screen().GetPixel(100, 160), vt::Blend(vt::kGrey, kRed, 64));
    EXPECT_EQ(f.Screen().GetPixel(150, 100), vt::kGrey) << "none away from the clicks";

    // Two parallel lines: the points are dropped and nothing is drawn.
    f.align.vanishingClicks = {CVector2<double>(0, 0), CVector2<double>(100, 0), CVector2<double>(0, 50),
                               CVector2<double>(100, 50)};
    f.align.vanishingCount = 4;
    EXPECT_EQ(CountNot(f.Show(1), vt::kGrey), 0);
    EXPECT_EQ(f.align.vanishingCount, 0);
    EXPECT_EQ(f.align.vanishingPoint, IPOINT(0, 0));

    // While points are being placed the pending one follows the pointer.
    f.align.SetEditMode(true);
    f.align.vanishingCount = 1;
    f.align.vanishingClicks[0] = CVector2<double>(50, 50);
    f.align.pointer = CVector2<double>(150, 50);
    f.Show(1);
    EXPECT_EQ(f.Screen().GetPixel(100, 50), vt::Blend(vt::kGrey, kRed, 196));
}

TEST(SnapGuides, ConcentricRingsAreDashedAndTheInnermostIsACross)
{
    struct Case {
        int size;
        int step;
    };
    for (const Case& c : {Case{400, 30}, Case{600, 100}}) {
        vt::OverlayFixture f(c.size, c.size, c.size, c.size);
        f.align.SetSnapMode(SnapConcentric);
        f.align.centre = IPOINT(c.size / 2, c.size / 2);
        const CImage32& screen = f.Show(1);
        const int m = c.size / 2;
        const uint32_t red = vt::Blend(vt::kGrey, kRed, 128);
        // Dash 0 of ring 1 is upright, across the ring's rightmost point.
        EXPECT_EQ(screen.GetPixel(m + c.step, m), red) << c.size;
        EXPECT_EQ(screen.GetPixel(m + c.step, m - 3), red) << c.size;
        EXPECT_EQ(screen.GetPixel(m + c.step + 1, m), vt::Blend(vt::kGrey, kWhite, 128)) << c.size;
        // The centre: a small cross of two dashes of half-length 4.
        EXPECT_EQ(screen.GetPixel(m, m - 4), red) << c.size;
        EXPECT_EQ(screen.GetPixel(m - 4, m), red) << c.size;
        EXPECT_EQ(screen.GetPixel(m + 4, m + 4), vt::kGrey) << c.size;
    }
}

TEST(SnapGuides, PivotMarkShowsWhileMarkedAndSet)
{
    vt::OverlayFixture f(200, 200, 200, 200);
    f.align.brushBase = CVector2<double>(60, 80);
    EXPECT_EQ(CountNot(f.Show(1), vt::kGrey), 0) << "not marked";
    f.view.SetPivotMarkShown(true);
    const CImage32& screen = f.Show(1);
    EXPECT_EQ(screen.GetPixel(62, 78), vt::Blend(vt::Blend(vt::kGrey, kWhite, 128), kRed, 128));
    EXPECT_EQ(screen.GetPixel(63, 77), vt::Blend(vt::kGrey, kWhite, 128)) << "the white square's rim";
    EXPECT_EQ(screen.GetPixel(60 + 30, 80), vt::Blend(vt::kGrey, kRed, 128)) << "the cross arm";
    EXPECT_EQ(screen.GetPixel(60 + 31, 80), vt::kGrey);
    f.align.ResetBrushBase();
    EXPECT_EQ(CountNot(f.Show(1), vt::kGrey), 0) << "not set";
}

TEST(SnapGuides, CurveRulerDrawsItsBoxButtonsAndHandlesAndRemembersThem)
{
    vt::OverlayFixture f(400, 400, 400, 400);
    f.align.SetSnapMode(SnapCurve);
    f.align.curve = {CVector2<double>(180, 200), CVector2<double>(200, 205), CVector2<double>(220, 200)};
    f.Show(1);
    ASSERT_FALSE(f.align.curveScreen.empty());
    EXPECT_EQ(f.align.curveScreen.back().x, 220);
    // Points 180 .. 220 grown by 15 is 70 wide: widened to 150 about its middle.
    const NRECT bar = f.align.curveButtons;
    EXPECT_EQ(bar.width, 150);
    EXPECT_EQ(bar.height, 24);
    // The points' box 180 .. 220 grown by 15 is 71 wide: 79 short of 150.
    EXPECT_EQ(bar.x, 165 - 79 / 2);
    EXPECT_EQ(bar.y, 200 - 15 - 24);
    EXPECT_EQ(f.align.guideImages[CMangaAlign::kButtonRotate].rect, NRECT(bar.x + 2, bar.y + 2, 20, 20));
    EXPECT_EQ(f.align.guideImages[CMangaAlign::kButtonSnapOff].rect, NRECT(bar.x + 150 - 22, bar.y + 2, 20, 20));
    EXPECT_EQ(f.align.guideImages[CMangaAlign::kButtonFlipVertical].rect, NRECT(bar.x + 24, bar.y + 2, 20, 20));
    EXPECT_EQ(f.align.guideImages[CMangaAlign::kButtonFlipHorizontal].rect, NRECT(bar.x + 46, bar.y + 2, 20, 20));
    const int right = bar.x + 150, bottom = bar.y + 24 + 15 + 5 + 15 + 1;
    EXPECT_EQ(f.align.guideRects[0].x, right);
    EXPECT_EQ(f.align.guideRects[2], NRECT(right, bottom, 16, 16));
    // The buttons' pictures (white until the window gives them their own)
    // and a handle's white centre over its red disc.
    EXPECT_EQ(f.Screen().GetPixel(bar.x + 10, bar.y + 10), kWhite);
    EXPECT_EQ(f.Screen().GetPixel(bar.x + 100, bar.y + 12), vt::Blend(vt::kGrey, kRed, 196));
    EXPECT_EQ(f.Screen().GetPixel(right + 8, bottom + 8), kWhite);
    EXPECT_EQ(f.Screen().GetPixel(right + 2, bottom + 3), kRed);

    // While the curve is edited there is no box, and the next point follows the pointer.
    f.align.curveButtons = NRECT();
    f.align.SetEditMode(true);
    f.align.pointer = CVector2<double>(300, 300);
    f.Show(1);
    EXPECT_TRUE(f.align.curveButtons.IsZero());
    EXPECT_EQ(f.align.curveScreen.back().x, 300);
    EXPECT_EQ(f.Screen().GetPixel(300 + 2, 300 + 2), vt::Blend(vt::kGrey, kWhite, 196)) << "the point's mark";
    // Ctrl at the last key makes the next drag an ellipse: no pending point.
    plat::SetKeyDown(plat::kVkControl, true);
    f.engine.UpdateModifierKeys();
    plat::SetKeyDown(plat::kVkControl, false);
    f.Show(1);
    EXPECT_EQ(f.align.curveScreen.back().x, 220);
}

TEST(SnapGuides, GuideLinesCrossTheWholeTurnedView)
{
    vt::OverlayFixture f(300, 300, 400, 400);
    f.engine.GetGuides().push_back({0, 150.0});
    f.engine.GetGuides().push_back({1, 40.0});
    f.view.GetInfo()->SetAngle(0.5);
    f.Show(1);
    const uint32_t blue = CMangaViewAux::kGuideLineColour;
    EXPECT_FALSE(ColumnsOf(f.Screen(), 0, blue).empty());
    EXPECT_FALSE(ColumnsOf(f.Screen(), 399, blue).empty());
    // The vertical guide runs through the canvas centre.
    const NPOINT c = f.view.CanvasToScreen(150, 150);
    bool near = false;
    for (int dx = -1; dx <= 1; ++dx)
        near = near || f.Screen().GetPixel(int(c.x) + dx, int(c.y)) == blue;
    EXPECT_TRUE(near);

    f.system.SetGuideShow(false);
    f.Show(1);
    for (int y : {0, 200, 399})
        EXPECT_TRUE(ColumnsOf(f.Screen(), y, blue).empty());
}

} // namespace
