// The grid over the canvas: the pixel grid from zoom 6 up, pixel and
// centimetre pitches with their stressed lines, and damaged settings.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/MangaAlign.h"
#include "tests/view/OverlayTestSupport.h"
#include "view/MangaViewAux.h"

using namespace reru;

namespace {

constexpr uint32_t kBlue = CMangaViewAux::kGridColour;

// The columns of a row that differ from the paper.
std::vector<int> MarkedColumns(const CImage32& image, int y, int x0, int x1, uint32_t paper = vt::kGrey)
{
    std::vector<int> xs;
    for (int x = x0; x < x1; ++x)
        if (image.GetPixel(x, y) != paper)
            xs.push_back(x);
    return xs;
}

TEST(Grid, PixelGridShowsEveryPixelEdgeFromZoomSixWithStressedLines)
{
    // 72 canvas pixels at zoom 8: one line every 8 screen pixels.
    vt::OverlayFixture f(72, 4, 600, 100);
    f.system.GetGrid().GridZoomEnabled = true;
    const CImage32& screen = f.Show(8);
    const NPOINT o = f.view.CanvasToScreen(0, 0);
    const int ox = int(o.x), y = int(o.y) + 4;
    ASSERT_EQ(ox, 12);
    // Line 72 lies on the canvas's far edge, outside the picture of it.
    for (int i = 1; i < 72; ++i) {
        const uint8_t a = i % 64 == 0 ? 112 : i % 8 == 0 ? 64 : 32;
        EXPECT_EQ(screen.GetPixel(ox + 8 * i, y), vt::Blend(vt::kGrey, 0xFF000000u, a)) << i;
        EXPECT_EQ(screen.GetPixel(ox + 8 * i + 1, y), vt::Blend(vt::kGrey, 0xFFFFFFFFu, a)) << i;
        EXPECT_EQ(screen.GetPixel(ox + 8 * i - 3, y), vt::kGrey) << i;
    }
    EXPECT_EQ(screen.GetPixel(ox, y), vt::kGrey) << "no line on the canvas's own edge";

    // Zoom 6 draws the same lattice into the canvas image before it is
    // scaled by the rest; zoom 4 none at all.
    vt::OverlayFixture g(20, 20, 300, 300);
    g.system.GetGrid().GridZoomEnabled = true;
    g.Show(6);
    const CImage32& canvas = *g.view.GetCanvasImage();
    bool found = false;
    for (int row = 0; row < canvas.Height() && !found; ++row) {
        std::vector<int> xs;
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.GetPixel(x, row) == vt::Blend(vt::kGrey, 0xFF000000u, 32) ||
                canvas.GetPixel(x, row) == vt::Blend(vt::kGrey, 0xFF000000u, 64))
                xs.push_back(x);
        if (xs.size() != 19)
            continue;
        found = true;
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_EQ(xs[i] - xs[i - 1], 8);
    }
    EXPECT_TRUE(found) << "a row crossing 19 pixel lines 8 image pixels apart";
    g.Show(4);
    EXPECT_TRUE(MarkedColumns(g.Screen(), 150, 111, 189).empty());
}

TEST(Grid, ZoomFourShowsNoPixelGridAndTheSettingTurnsItOff)
{
    vt::OverlayFixture f(40, 40, 200, 200);
    f.system.GetGrid().GridZoomEnabled = true;
    const CImage32& screen = f.Show(4);
    EXPECT_TRUE(MarkedColumns(screen, 100, 20, 180).empty());
    f.system.GetGrid().GridZoomEnabled = false;
    f.Show(8);
    EXPECT_TRUE(MarkedColumns(f.Screen(), 100, 0, 200).empty());
}

TEST(Grid, CentimetreGridShowsMillimetresOnlyWhenACentimetreIsLongEnough)
{
    // 600 x 600 at 600 dpi: 2.54 cm, two centimetre lines each way.
    vt::OverlayFixture f(600, 600, 700, 700);
    f.system.GetGrid().GridShow = true;
    const CImage32& screen = f.Show(1);
    const double cm = 600 / 2.54;
    const int y = 60; // between the horizontal lines
    const uint32_t centimetre = vt::Blend(vt::Blend(vt::kGrey, kBlue, 32), kBlue, 64);
    for (int i = 1; i <= 25; ++i) {
        const int x = int(std::floor(50 + cm * i * 0.1));
        const uint32_t want = i % 10 == 0 ? centimetre : vt::Blend(vt::kGrey, kBlue, i % 5 == 0 ? 48 : 32);
        EXPECT_EQ(screen.GetPixel(x, y), want) << "millimetre " << i;
    }
    EXPECT_EQ(MarkedColumns(screen, y, 51, 650).size(), 25u) << "nothing between the lines";

    // A quarter of that: 59 screen pixels per centimetre, the two centimetre lines only.
    f.Show(0.25);
    const NPOINT o = f.view.CanvasToScreen(0, 0);
    const int row = int(o.y) + 5;
    const std::vector<int> xs = MarkedColumns(f.Screen(), row, int(o.x) + 1, int(o.x) + 150);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(f.Screen().GetPixel(xs[0], row), vt::Blend(vt::kGrey, kBlue, 64));
    EXPECT_EQ(xs[0], int(std::floor(o.x + 0.25 * cm)));
    EXPECT_EQ(xs[1], int(std::floor(o.x + 0.25 * cm * 2)));

    // A pitch of 1.5 cm draws no millimetres at any zoom.
    f.system.GetGrid().SetCmPitch(1.5, 1.5);
    for (double zoom : {1.0, 2.0}) {
        f.Show(zoom);
        const NPOINT p = f.view.CanvasToScreen(0, 0);
        const int row = std::max(0, int(p.y)) + 5;
        const std::vector<int> marks =
            MarkedColumns(f.Screen(), row, std::max(0, int(p.x) + 1), std::min(700, int(p.x + 600 * zoom)));
        ASSERT_EQ(marks.size(), 1u) << zoom;
        EXPECT_EQ(f.Screen().GetPixel(marks[0], row), vt::Blend(vt::kGrey, kBlue, 64));
    }
}

TEST(Grid, PixelPitchStressesEveryTenthLine)
{
    vt::OverlayFixture f(300, 300, 400, 400);
    f.system.GetGrid().GridShow = true;
    f.system.GetGrid().SetPixelPitch(10, 20);
    const CImage32& screen = f.Show(1);
    const NPOINT o = f.view.CanvasToScreen(0, 0);
    const int y = int(o.y) + 5;
    // Line 30 would lie on the canvas's far edge.
    const std::vector<int> xs = MarkedColumns(screen, y, int(o.x) + 1, int(o.x) + 300);
    ASSERT_EQ(xs.size(), 29u);
    for (int i = 1; i < 30; ++i) {
        EXPECT_EQ(xs[size_t(i - 1)], int(o.x) + 10 * i);
        EXPECT_EQ(screen.GetPixel(xs[size_t(i - 1)], y), vt::Blend(vt::kGrey, kBlue, i % 10 == 0 ? 64 : 32)) << i;
    }
    const std::vector<int> rows = [&] {
        std::vector<int> r;
        for (int j = int(o.y) + 1; j < int(o.y) + 300; ++j)
            if (screen.GetPixel(int(o.x) + 5, j) != vt::kGrey)
                r.push_back(j);
        return r;
    }();
    EXPECT_EQ(rows.size(), 14u) << "every 20 rows";
}

TEST(Grid, DamagedSettingsAndTheSnapRulerDrawNoLinesAndDoNotDivideByZero)
{
    vt::OverlayFixture f(100, 100, 200, 200);
    TMangaGrid& grid = f.system.GetGrid();
    grid.GridShow = true;
    // Settings are read from files unchecked.
    for (int pitch : {0, -5}) {
        grid.GridUnit = TMangaGrid::kUnitPixel;
        grid.GridPixelX = pitch;
        grid.GridPixelY = pitch;
        const CImage32& screen = f.Show(1);
        EXPECT_TRUE(MarkedColumns(screen, 100, 50, 150).empty()) << pitch;
    }
    // A stress of 0 or less stresses nothing: every pixel line at 32.
    grid.GridZoomEnabled = true;
    for (int stress : {0, -3}) {
        grid.GridZoom = stress;
        const CImage32& screen = f.Show(16);
        const NPOINT o = f.view.CanvasToScreen(0, 0);
        // Halfway between two horizontal lines, 16 screen pixels apart.
        int y = int(o.y) + 4;
        while (y < 0)
            y += 16;
        for (int x : MarkedColumns(screen, y, 0, 200))
            EXPECT_TRUE(screen.GetPixel(x, y) == vt::Blend(vt::kGrey, 0xFF000000u, 32) ||
                        screen.GetPixel(x, y) == vt::Blend(vt::kGrey, 0xFFFFFFFFu, 32))
                << stress << " at " << x;
    }
    // A third unit draws no grid lines (the pixel grid still shows).
    grid.GridZoomEnabled = false;
    grid.GridUnit = 2;
    EXPECT_TRUE(MarkedColumns(f.Show(1), 100, 50, 150).empty());
    // While a snap ruler is in use the grid may be hidden.
    grid.GridUnit = TMangaGrid::kUnitPixel;
    grid.SetPixelPitch(10, 10);
    f.system.SetSkipGrid(true);
    f.align.SetSnapMode(SnapParallel);
    GetMangaTool().SetHandMove(); // no snap guides over the picture
    EXPECT_TRUE(MarkedColumns(f.Show(1), 100, 50, 150).empty());
    f.align.SetSnapMode(SnapNone);
    EXPECT_EQ(MarkedColumns(f.Show(1), 103, 51, 150).size(), 9u);
}

TEST(Grid, ACentimetrePitchOfZeroOrLessDrawsNoLinesOnThatAxis)
{
    // 600 x 600 at 600 dpi: a 1 cm pitch crosses the page twice each way.
    vt::OverlayFixture f(600, 600, 700, 700);
    TMangaGrid& grid = f.system.GetGrid();
    grid.GridShow = true;
    grid.GridUnit = TMangaGrid::kUnitCm;
    // Lines across a row (the x pitch) and down a column (the y pitch), 5 pixels in from the
    // page's corner, away from the other axis' lines.
    auto count = [&](bool alongRow) {
        const CImage32& screen = f.Show(1);
        const NPOINT o = f.view.CanvasToScreen(0, 0);
        int n = 0;
        for (int i = 1; i < 600; ++i)
            n += alongRow ? screen.GetPixel(int(o.x) + i, int(o.y) + 5) != vt::kGrey
                          : screen.GetPixel(int(o.x) + 5, int(o.y) + i) != vt::kGrey;
        return n;
    };
    grid.SetCmPitch(1, 1);
    ASSERT_GT(count(true), 2) << "the millimetres and centimetres of a sound pitch";
    ASSERT_GT(count(false), 2);

    const double nan = std::nan("");
    // Settings are read from files unchecked: none of these may draw (or loop over) lines.
    for (const double bad : {0.0, -1.0, -0.01, -1e-300, nan, 1e-300}) {
        grid.GridCmX = bad;
        grid.GridCmY = bad;
        EXPECT_EQ(count(true), 0) << bad;
        EXPECT_EQ(count(false), 0) << bad;
        grid.GridCmX = 1.5;
        grid.GridCmY = bad;
        EXPECT_EQ(count(false), 0) << "y " << bad;
        grid.GridCmX = bad;
        grid.GridCmY = 1.5;
        EXPECT_EQ(count(true), 0) << "x " << bad;
    }
    // A pitch wider than the page has no line inside it.
    grid.GridCmX = grid.GridCmY = HUGE_VAL;
    EXPECT_EQ(count(true), 0);
    EXPECT_EQ(count(false), 0);
}

// The grid drawn band by band of rows (as the workers place it) gives the
// pixels of the grid drawn whole: every kind of grid, over an area inside
// the image or reaching past it, over opaque and translucent pixels, in bands
// of one row, of a few and of uneven heights.
TEST(Grid, BandsOfRowsGiveTheWholeGridsPixels)
{
    struct Case {
        const char* name;
        bool cm;
        double pitch;
        double zoom;
        NRECT area;
    };
    const Case cases[] = {
        {"millimetres", true, 1.0, 1.0, NRECT(0, 0, 300, 200)},
        {"half centimetres", true, 0.5, 0.5, NRECT(13, 7, 250, 151)},
        {"pixel pitch", false, 7.0, 1.0, NRECT(-20, -10, 400, 300)},
        {"pixel grid", false, 20.0, 8.0, NRECT(5, 3, 290, 190)},
    };
    for (const Case& c : cases) {
        vt::OverlayFixture f(300, 200, 300, 200);
        TMangaGrid& grid = f.system.GetGrid();
        grid.GridShow = true;
        grid.GridZoomEnabled = true;
        if (c.cm)
            grid.SetCmPitch(c.pitch, c.pitch);
        else
            grid.SetPixelPitch(int(c.pitch), int(c.pitch));
        f.Show(c.zoom);
        CImage32 base(300, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                base.SetPixel(x, y, (x + y) % 3 == 0 ? 0x80406080u : 0xFF000000u | uint32_t(x * 7 + y * 13));
        CImage32 whole(base);
        f.view.GetAux()->DrawGrid(whole, c.area);
        int marked = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                marked += whole.GetPixel(x, y) != base.GetPixel(x, y);
        EXPECT_GT(marked, 0) << c.name;
        for (const std::vector<int>& cuts : {std::vector<int>{0, 1, 2, 3, 57, 58, 199, 200},
                                             std::vector<int>{0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 200},
                                             std::vector<int>{0, 100, 200}}) {
            CImage32 banded(base);
            for (size_t i = 0; i + 1 < cuts.size(); ++i)
                f.view.GetAux()->DrawGridRows(banded, c.area, cuts[i], cuts[i + 1]);
            int differ = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    differ += banded.GetPixel(x, y) != whole.GetPixel(x, y);
            EXPECT_EQ(differ, 0) << c.name << " in " << cuts.size() - 1 << " bands";
        }
    }
}

TEST(Grid, TheTiledPathDrawsTheSameLinesAsTheDirectOne)
{
    for (double zoom : {1.0, 8.0}) {
        vt::OverlayFixture direct(300, 200, 400, 300);
        vt::OverlayFixture tiled(300, 200, 400, 300);
        tiled.system.SetTileCache(true);
        tiled.view.Resize(400, 300);
        for (vt::OverlayFixture* f : {&direct, &tiled}) {
            f->system.GetGrid().GridShow = true;
            f->system.GetGrid().GridZoomEnabled = true;
            f->system.GetGrid().SetPixelPitch(20, 20);
        }
        const CImage32& a = direct.Show(zoom);
        const CImage32& b = tiled.Show(zoom);
        // Within the canvas: on its far edges the tiles reach further than
        // the direct path's picture of the canvas.
        const NPOINT o = direct.view.CanvasToScreen(0, 0);
        const NPOINT e = direct.view.CanvasToScreen(300, 200);
        int differ = 0;
        for (int y = std::max(0, int(o.y)); y < std::min(300, int(e.y)); ++y)
            for (int x = std::max(0, int(o.x)); x < std::min(400, int(e.x)); ++x)
                differ += a.GetPixel(x, y) != b.GetPixel(x, y);
        EXPECT_EQ(differ, 0) << zoom;
        EXPECT_GT(MarkedColumns(b, 150, 0, 400).size(), 0u) << zoom;
    }
}

} // namespace
