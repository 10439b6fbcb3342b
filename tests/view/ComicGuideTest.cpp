// The comic guide over the screen: trim, bleed and inner frames centred on
// the canvas, the spread's two pages, the crop marks and the clip rectangle.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/view/OverlayTestSupport.h"
#include "view/MangaViewAux.h"

using namespace reru;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kFrame = vt::Blend(kWhite, CMangaViewAux::kComicFrameColour, 196);

// 12 x 15 cm at 254 dpi (100 pixels a centimetre), at zoom 0.5 in an 800 x
// 900 view: the canvas centre lands on (400, 450), a centimetre is 50 pixels.
struct ComicFixture : vt::OverlayFixture {
    ComicFixture() : vt::OverlayFixture(1200, 1500, 800, 900, kWhite, 254)
    {
        TComicGuide& g = engine.GetComicGuide();
        g.enabled = g.visible = true;
        g.outerWidth = 10;
        g.outerHeight = 13;
        g.innerWidth = 8;
        g.innerHeight = 11;
        g.nuritashi = 0.3;
        view.GetInfo()->SetZoom(0.5);
        view.CenterCanvas();
    }
    // The guide alone over a white screen.
    const CImage32& Guide()
    {
        Screen().Fill(kWhite);
        view.GetAux()->DrawComicGuide(Screen());
        return Screen();
    }
};

bool NearColour(const CImage32& image, double x, double y, uint32_t colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.GetPixel(int(std::floor(x)) + dx, int(std::floor(y)) + dy) == colour)
                return true;
    return false;
}

TEST(ComicGuide, FramesAreCentredOnTheCanvasWithEndsRoundedDown)
{
    ComicFixture f;
    const CImage32& s = f.Guide();
    // Trim 10 x 13 cm: 500 x 650 about (400, 450); ends at ceil(v) - 1.
    EXPECT_EQ(s.GetPixel(400, 124), kFrame);
    EXPECT_EQ(s.GetPixel(149, 450), kFrame);
    EXPECT_EQ(s.GetPixel(649, 450), kFrame);
    EXPECT_EQ(s.GetPixel(400, 774), kFrame);
    // Bleed 0.3 cm around it, inner frame 8 x 11 cm.
    EXPECT_EQ(s.GetPixel(410, 109), kFrame);
    EXPECT_EQ(s.GetPixel(400, 174), kFrame);
    EXPECT_EQ(s.GetPixel(300, 300), kWhite);
    // The centre cross, 0.5 cm each way.
    EXPECT_EQ(s.GetPixel(399, 449 - 25), kFrame);
    EXPECT_EQ(s.GetPixel(399, 449 - 27), kWhite);

    // Without an inner width there is no inner frame.
    f.engine.GetComicGuide().innerWidth = 0;
    EXPECT_EQ(f.Guide().GetPixel(400, 174), kWhite);
    EXPECT_EQ(f.Screen().GetPixel(400, 124), kFrame);
}

TEST(ComicGuide, CropMarksSitAtTheBleedBoxCornersAndMiddles)
{
    ComicFixture f;
    const CImage32& s = f.Guide();
    // Marks of 2 cm, but at most 5 % of (W + H) on the screen: 67.5 pixels.
    // The bleed box: 530 x 680 about the centre, left 135, top 110.
    // Top-left: two upward marks, on the bleed line and on the trim line,
    // each two pixels wide.
    for (int x : {134, 135, 149, 150})
        EXPECT_EQ(s.GetPixel(x, 80), 0xFF000000u) << x;
    EXPECT_EQ(s.GetPixel(134, 109 - 66), 0xFF000000u);
    EXPECT_EQ(s.GetPixel(134, 109 - 69), kWhite) << "the mark's length";
    // Leftward marks on the bleed and trim lines.
    for (int y : {109, 110, 124, 125})
        EXPECT_EQ(s.GetPixel(100, y), 0xFF000000u) << y;
    // Centre marks: above the top and left of the left edge.
    EXPECT_EQ(s.GetPixel(399, 80), 0xFF000000u);
    EXPECT_EQ(s.GetPixel(100, 449), 0xFF000000u);
    EXPECT_EQ(s.GetPixel(100, 300), kWhite);

    // A small canvas gets short marks: 5 % of (W + H) times the zoom.
    vt::OverlayFixture g(200, 100, 400, 300, kWhite, 254);
    TComicGuide& guide = g.engine.GetComicGuide();
    guide.visible = guide.enabled = true;
    guide.outerWidth = 1.5;
    guide.outerHeight = 0.8;
    guide.innerWidth = guide.innerHeight = 0;
    g.view.GetInfo()->SetZoom(1);
    g.view.CenterCanvas();
    g.Screen().Fill(kWhite);
    g.view.GetAux()->DrawComicGuide(g.Screen());
    // The bleed box 2.1 x 1.4 cm: left 95, top 80; marks of 15 pixels.
    EXPECT_EQ(g.Screen().GetPixel(94, 80 - 14), 0xFF000000u);
    EXPECT_EQ(g.Screen().GetPixel(94, 80 - 17), kWhite);
}

TEST(ComicGuide, ASpreadHasTwoPagesWithTheBleedOnTheirOuterSides)
{
    ComicFixture f;
    TComicGuide& g = f.engine.GetComicGuide();
    g.spread = true;
    g.spineWidth = 1;
    const CImage32& s = f.Guide();
    // Page centres 275 pixels either side of the canvas centre.
    EXPECT_EQ(s.GetPixel(300, 124), kFrame) << "left page's trim";
    EXPECT_EQ(s.GetPixel(500, 124), kFrame) << "right page's trim";
    EXPECT_EQ(s.GetPixel(410, 124), kFrame) << "the spine's top";
    // Its sides lie on the pages' inner trim lines (drawn over more than once).
    EXPECT_NE(s.GetPixel(374, 300), kWhite);
    EXPECT_NE(s.GetPixel(424, 300), kWhite);
    EXPECT_EQ(s.GetPixel(390, 300), kWhite);
    EXPECT_EQ(s.GetPixel(300, 109), kFrame) << "bleed above the left page";
    EXPECT_EQ(s.GetPixel(410, 109), kWhite) << "no bleed over the spine";
    // The centre crosses of the pages and of the spine (1 cm > zoom 0.5).
    EXPECT_EQ(s.GetPixel(124, 449 - 20), kFrame);
    EXPECT_EQ(s.GetPixel(674, 449 - 20), kFrame);
    EXPECT_EQ(s.GetPixel(399, 449 - 20), kFrame);
    // Crop marks above the top: the middle of the spread, the spine's sides
    // and each page's middle.
    for (int x : {399, 374, 424, 124, 674})
        EXPECT_EQ(s.GetPixel(x, 80), 0xFF000000u) << x;
    EXPECT_EQ(s.GetPixel(300, 80), kWhite);
}

TEST(ComicGuide, TurnedAndMirroredViewsKeepTheFramesOnTheCanvas)
{
    for (bool mirrored : {false, true}) {
        ComicFixture f;
        f.view.GetInfo()->SetAngle(0.4);
        if (mirrored)
            f.view.GetInfo()->GetScale()->x = -1;
        const CImage32& s = f.Guide();
        // The trim frame's corners and middles are canvas points 1 and 14 cm in.
        for (const NPOINT& p : {NPOINT(100, 100), NPOINT(1100, 100), NPOINT(600, 100), NPOINT(100, 1400),
                                NPOINT(1100, 750)}) {
            const NPOINT q = f.view.CanvasToScreen(p.x, p.y);
            EXPECT_TRUE(NearColour(s, q.x, q.y, kFrame)) << mirrored << " " << p.x << "," << p.y;
        }
    }
}

TEST(ComicGuide, TheClipRectangleSkipsLinesWhollyOutsideAndKeepsCrossingOnesWhole)
{
    ComicFixture f;
    f.view.GetAux()->SetClipRect(NRECT(390, 440, 20, 20));
    const CImage32& s = f.Guide();
    EXPECT_EQ(s.GetPixel(400, 124), kWhite) << "the trim's top lies above the clip";
    EXPECT_EQ(s.GetPixel(399, 449 - 25), kFrame) << "the cross crosses it and is drawn whole";
    EXPECT_EQ(s.GetPixel(134, 80), kWhite);
    f.view.GetAux()->SetClipRect(NRECT());
    EXPECT_EQ(f.Guide().GetPixel(400, 124), kFrame);
}

TEST(ComicGuide, TheViewDrawsTheGuideOnlyWhileItIsVisible)
{
    ComicFixture f;
    f.engine.GetComicGuide().visible = false;
    const CImage32& hidden = f.Show(0.5);
    EXPECT_EQ(hidden.GetPixel(400, 124), kWhite);
    f.engine.GetComicGuide().visible = true;
    EXPECT_EQ(f.Show(0.5).GetPixel(400, 124), kFrame);
}

} // namespace
