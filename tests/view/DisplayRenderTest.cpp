/*
 * Checks the pixels the view draws for small pages built in memory, against known colours or
 * against a second way of getting the same picture. A test sets up a view fixture, adds layers
 * through AddSpec, fills their planes and then draws through DrawRegion, DrawRegionStrips,
 * DrawTile, the document renderers or the layer preview. Region wraps the first of these and
 * supplies reference pictures as well as tested ones. Order matters when a page is built: layers
 * go in bottom first with a folder after its children, and a painted plane is updated before a
 * reduced level is drawn from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/MangaEngineMerged.h"
#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "foundation/MultiThread.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewDraw.h"
#include "view/RenderDocument.h"

using namespace reru;
using dt::TLayerSpec;

namespace {

// Draws canvas rectangle r at 1 / 2^level into a new picture of the matching size. The size is
// truncated, so a 97 x 29 region at level 2 gives 24 x 7 pixels.
CImage32 Region(CMangaView& view, const NRECT& r, int level, int rowOffset = 0, int slot = -1)
{
    const double s = 1.0 / (1 << level);
    CImage32 out(int(r.width * s), int(r.height * s));
    // No test expects this colour, so a pixel that DrawRegion leaves unwritten shows up as a
    // mismatch instead of passing for paper.
    out.Fill(0xDEADBEEF);
    view.GetDraw()->DrawRegion(&out, r, level, s, false, slot, rowOffset);
    return out;
}

bool SameBytes(const CImage32& a, const CImage32& b)
{
    // The sizes have to agree first, because the loops run over a's size and read b at the same
    // positions.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// Fills a layer's plane with a pattern that differs per layer and varies in
// colour and alpha, then brings its reduced levels up to date.
void Paint(CMangaLayer& layer, int seed)
{
    const int w = layer.GetTile32().Width() > 0 ? layer.GetTile32().Width() : layer.GetTile8().Width();
    // These bounds are the 300 x 260 page that the callers of BuildGolden create; a page of
    // another size needs them changed as well.
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t v = uint32_t(x * (3 + seed) + y * (5 + 2 * seed) + seed * 41);
            // Leaves every third diagonal run of cells empty so that lower layers show through.
            // With seed 0 the cells are 17 x 13: the one at the origin gives 0 and stays empty,
            // its right neighbour gives 1 and is painted.
            const bool inside = ((x / (17 + seed)) + (y / (13 + seed))) % 3 != 0;
            switch (layer.Type()) {
            case CMangaLayer::k32bpp:
                // With seed 0 at (17, 0), v is 51, so alpha is 357 % 256 = 101 and the colour is
                // 0x3399FF.
                if (inside)
                    layer.GetTile32().SetPixel(x, y, ((v * 7 % 256) << 24) | (v * 0x010305u & 0xFFFFFF));
                break;
            case CMangaLayer::k8bpp:
                // The cast wraps modulo 256, so the coverage climbs and starts over several times
                // across the plane.
                if (inside)
                    layer.GetTile8().SetPixel(x, y, uint8_t(v * 3));
                break;
            case CMangaLayer::k1bpp:
                // BuildGolden's 1-bit layer gets seed 6, where v is 9x + 17y + 246; v % 3 is then
                // 0 exactly on rows divisible by 3, which stay empty.
                if (inside && v % 3 != 0)
                    layer.GetTile1().SetPixel(x, y, 1);
                break;
            // Folders end up here, as they have no plane to paint.
            default:
                break;
            }
        }
    (void)w;
    layer.Update();
}

// Folders, a pass-through folder, clipping groups with a mask, 8- and 1-bit
// layers, an offset layer and several blend modes.
void BuildGolden(CMangaEngine& e)
{
    // Children stand ahead of their folder, and a clipping layer follows its base in the same
    // folder: 3 on 2, 6 on 5, 8 on 7. Mode 0 makes folder 20 pass-through, while folder 10 with
    // mode 1 is not. Moving an entry changes these relations.
    const std::vector<TLayerSpec> specs = {
        {.id = 1, .alpha = 200},
        {.id = 2, .parent = 10, .mode = 2},
        {.id = 3, .parent = 10, .kind = CMangaLayer::k8bpp, .clipping = true, .colour = 0xFF20A040},
        {.id = 4, .parent = 10, .kind = CMangaLayer::k8bpp, .masking = true},
        {.id = 10, .kind = CMangaLayer::kFolder, .mode = 1, .alpha = 180},
        {.id = 5, .parent = 20, .mode = 7},
        {.id = 6, .parent = 20, .kind = CMangaLayer::k1bpp, .clipping = true, .colour = 0xFF3050F0},
        {.id = 20, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 128},
        {.id = 7, .mode = 10, .alpha = 230},
        {.id = 8, .kind = CMangaLayer::k8bpp, .alpha = 150, .clipping = true, .colour = 0xFFF0F000},
        {.id = 9, .mode = 15},
    };
    // The seed counts folders too, so it is the entry's position in the list; inserting an entry
    // changes the pattern of those after it.
    int seed = 0;
    for (const TLayerSpec& s : specs) {
        CMangaLayer* layer = dt::AddSpec(e, s);
        Paint(*layer, seed++);
    }
    // Shifts one layer so that its pixels no longer line up with the canvas or with the layers
    // around it.
    e.GetLayerById(7)->SetOffset(13, -9);
}

} // namespace

TEST(DisplayRender, TransparentPaperIsACheckerboardFixedToTheCanvas)
{
    vt::ViewFixture f(64, 64, 64, 64);
    f.engine.SetCheckerBG(true);
    const CImage32 out = Region(f.view, NRECT(0, 0, 32, 32), 0);
    EXPECT_EQ(out.GetPixel(0, 0), 0xFFF8F8F8u);
    EXPECT_EQ(out.GetPixel(8, 0), 0xFFE8E8E8u);
    EXPECT_EQ(out.GetPixel(8, 8), 0xFFF8F8F8u);
    // Cells stay 8 work pixels at every level and keep to the canvas: canvas
    // (16, 0) at level 1 is work pixel 4 of a region from canvas 8.
    const CImage32 half = Region(f.view, NRECT(8, 0, 32, 32), 1);
    // The region starts at work pixel 8 / 2 = 4, so x = 3, 4 and 12 are work pixels 7, 8 and 16,
    // in cells 0, 1 and 2: light, dark, light.
    EXPECT_EQ(half.GetPixel(3, 0), 0xFFF8F8F8u);
    EXPECT_EQ(half.GetPixel(4, 0), 0xFFE8E8E8u);
    EXPECT_EQ(half.GetPixel(12, 0), 0xFFF8F8F8u);
}

TEST(DisplayRender, NullTargetDrawsNothingAndOpaquePaperIsTheBackground)
{
    vt::ViewFixture f(64, 64, 64, 64, 0xFF336699u);
    // There is no picture to look at here; the check is that the call returns.
    f.view.GetDraw()->DrawRegion(nullptr, NRECT(0, 0, 8, 8), 0, 1.0, false, -1, 0);
    const CImage32 out = Region(f.view, NRECT(0, 0, 16, 16), 0);
    EXPECT_EQ(out.GetPixel(5, 5), 0xFF336699u);
}

TEST(DisplayRender, ComposedLayersEqualTheMergedCacheByteForByte)
{
    vt::ViewFixture f(300, 260, 64, 64);
    f.engine.SetCheckerBG(true);
    BuildGolden(f.engine);
    const NRECT whole(0, 0, 300, 260);
    // This has to be drawn before the cache is enabled below, or both pictures would come from the
    // same source.
    const CImage32 composed = Region(f.view, whole, 0);

    CMangaEngineMerged& merged = *f.engine.GetMerged();
    merged.SetEnabled(true);
    // Dropping what the cache holds and rendering it anew makes it reflect the layers just built;
    // the completeness check then ensures that the whole page is compared.
    merged.InvalidateAll();
    merged.RenderAll();
    ASSERT_TRUE(merged.IsComplete());
    const CImage32 cached = Region(f.view, whole, 0);
    int compared = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
            // The cache outlines each of its tiles.
            if (x % 128 == 0 || x % 128 == 127 || y % 128 == 0 || y % 128 == 127)
                continue;
            ASSERT_EQ(composed.GetPixel(x, y), cached.GetPixel(x, y)) << x << "," << y;
            ++compared;
        }
    // Guards against a skip condition that leaves out too much. Five columns and five rows are
    // skipped, which leaves 295 * 255 = 75225 pixels.
    EXPECT_GT(compared, 70000);
}

TEST(DisplayRender, PassThroughFoldersFoldTheirOpacityAndVisibility)
{
    struct Case {
        uint8_t outer, inner;
        bool outerVisible;
        uint8_t expected;
    };
    // The opacities multiply: 128 * 128 / 255 is 64, and 255 leaves the inner 128 as it is. A
    // hidden outer folder brings the result to 0 although the inner folder and the layer are
    // visible.
    const Case cases[] = {{128, 128, true, 64}, {255, 128, true, 128}, {128, 128, false, 0}};
    for (const Case& c : cases) {
        vt::ViewFixture f(32, 32, 32, 32);
        dt::AddSpec(f.engine, {.id = 1, .parent = 11})->GetTile32().FillRect(0, 0, 32, 32, 0xFFFF0000u);
        dt::AddSpec(f.engine, {.id = 11, .parent = 10, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = c.inner});
        dt::AddSpec(f.engine, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = c.outer,
                               .visible = c.outerVisible});
        const CImage32 out = Region(f.view, NRECT(0, 0, 32, 32), 0);
        // For an expected opacity of 0 this comes down to the white paper.
        EXPECT_EQ(out.GetPixel(4, 4), dt::Over(39, 0xFFFFFFFFu, 0xFFFF0000u, c.expected)) << int(c.expected);
    }
}

TEST(DisplayRender, AClippingLayerWithoutABaseInItsFolderIsNotDrawn)
{
    vt::ViewFixture f(32, 32, 32, 32);
    // The blue layer is the lowest in folder 10, so it has nothing beneath it to clip to. The
    // green one above does not serve as its base, and the two cover different halves so that each
    // can be checked alone.
    dt::AddSpec(f.engine, {.id = 1, .parent = 10, .clipping = true})->GetTile32().FillRect(0, 0, 16, 32, 0xFF0000FFu);
    dt::AddSpec(f.engine, {.id = 2, .parent = 10})->GetTile32().FillRect(16, 0, 16, 32, 0xFF00FF00u);
    dt::AddSpec(f.engine, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 1});
    const CImage32 out = Region(f.view, NRECT(0, 0, 32, 32), 0);
    EXPECT_EQ(out.GetPixel(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(out.GetPixel(20, 4), 0xFF00FF00u);
}

TEST(DisplayRender, ReducedLevelsArePlacedAtTheLevelScale)
{
    vt::ViewFixture f(256, 256, 64, 64);
    CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1});
    // The square's edges and the region's origin are multiples of 8, so they fall on whole pixels
    // down to level 3 and no edge pixel is a blend.
    layer->GetTile32().FillRect(64, 32, 64, 64, 0xFF102030u);
    // Levels 1 to 3 are reduced copies of the plane, so they have to be brought up to date after
    // the fill.
    layer->Update();
    for (int level : {1, 2, 3}) {
        const int step = 1 << level;
        // A region starting at canvas (16, 8): the square's corner lands on
        // ((64 - 16) / step, (32 - 8) / step).
        const CImage32 out = Region(f.view, NRECT(16, 8, 240, 248), level);
        // At level 3 the corner is at (6, 3) and the square is 8 pixels wide: x = 13 is its last
        // column and x = 14 is paper again.
        const int x = 48 / step, y = 24 / step;
        EXPECT_EQ(out.GetPixel(x, y), 0xFF102030u) << level;
        EXPECT_EQ(out.GetPixel(x - 1, y), 0xFFFFFFFFu) << level;
        EXPECT_EQ(out.GetPixel(x, y - 1), 0xFFFFFFFFu) << level;
        EXPECT_EQ(out.GetPixel(x + 64 / step - 1, y + 64 / step - 1), 0xFF102030u) << level;
        EXPECT_EQ(out.GetPixel(x + 64 / step, y), 0xFFFFFFFFu) << level;
    }
}

TEST(DisplayRender, StripsGiveTheBytesOfOneRegionSerialOrThreaded)
{
    vt::ViewFixture f(300, 260, 64, 64);
    BuildGolden(f.engine);
    struct Case {
        NRECT region;
        int level;
        bool transparent;
    };
    // The fifth case has 29 / 4 = 7 rows, so strips of one row run out after seven. The last has
    // 53 rows in strips of 5: the eleventh starts at row 50 and gets 3, and a twelfth would start
    // at 55, past the end.
    const Case cases[] = {{NRECT(0, 0, 300, 260), 0, true},
                          {NRECT(10, 20, 150, 77), 0, false},
                          {NRECT(0, 0, 300, 260), 1, true},
                          {NRECT(4, 8, 296, 252), 2, false},
                          // Fewer rows than bands, and a last band that gets no rows.
                          {NRECT(3, 5, 97, 29), 2, true},
                          {NRECT(0, 17, 300, 53), 0, false}};
    for (const Case& c : cases) {
        f.engine.SetCheckerBG(c.transparent);
        const CImage32 single = Region(f.view, c.region, c.level);
        // The same strips are drawn with threading off and on, so a difference in only one of the
        // two points to the threading and not to the division into strips.
        for (bool threaded : {false, true}) {
            vt::MultiThreadScope scope(threaded);
            const double s = 1.0 / (1 << c.level);
            CImage32 strips(single.Width(), single.Height());
            ASSERT_TRUE(f.view.GetDraw()->DrawRegionStrips(&strips, c.region, c.level, s, false));
            EXPECT_TRUE(SameBytes(single, strips)) << c.level << " " << c.region.height << " " << threaded;
        }
        // Strips of (H + 11) / 12 rows.
        EXPECT_EQ(f.view.GetDraw()->StripHeight(), (single.Height() + 11) / 12);
    }
}

TEST(DisplayRender, SelectionTintOutsideAndQuickMaskInside)
{
    vt::ViewFixture f(32, 32, 32, 32);
    CMangaSelect* select = f.engine.GetSelects().ActiveItem();
    ASSERT_NE(select, nullptr);
    select->GetImage().FillRect(0, 0, 16, 32, 255);
    struct Case {
        int display;
        bool pen;
        uint32_t inside, outside;
    };
    // Outside the pen mode, display 2 tints what is not selected and display 1 tints nothing. In
    // the pen mode the sides swap: the selected half is tinted and the rest stays plain.
    const Case cases[] = {
        {2, false, 0xFFFFFFFFu, dt::Paint(27, 0xFFFFFFFFu, 0, 0xFF0000FFu, 96)},
        {1, false, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {2, true, dt::Paint(6, 0xFFFFFFFFu, 255, 0xFFFF0000u, 96), 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        f.system.SetSelectDisplay(c.display);
        f.system.SetSelectPenMode(c.pen);
        const CImage32 out = Region(f.view, NRECT(0, 0, 32, 32), 0);
        EXPECT_EQ(out.GetPixel(4, 4), c.inside) << c.display << c.pen;
        EXPECT_EQ(out.GetPixel(20, 4), c.outside) << c.display << c.pen;
    }
    // An empty mask draws nothing, even for the quick mask.
    select->GetImage().FillRect(0, 0, 32, 32, 0);
    // The last case left display 2 and the pen mode on, so this drawing still runs as a quick
    // mask.
    const CImage32 out = Region(f.view, NRECT(0, 0, 32, 32), 0);
    EXPECT_EQ(out.GetPixel(4, 4), 0xFFFFFFFFu);
}

TEST(DisplayRender, TilesShowTheOutsideColourBeyondTheCanvas)
{
    vt::ViewFixture f(200, 150, 64, 64);
    CImage32 tile(128, 128);
    // The tile starts at canvas (128, 128) and the page ends at (200, 150), so 200 - 128 = 72
    // columns and 150 - 128 = 22 rows of it show paper.
    f.view.GetDraw()->DrawTile(&tile, NRECT(128, 128, 128, 128), 0, 1.0, -1);
    const uint32_t outside = f.system.GetOutsideColor();
    EXPECT_EQ(tile.GetPixel(71, 21), 0xFFFFFFFFu);
    EXPECT_EQ(tile.GetPixel(72, 0), outside);
    EXPECT_EQ(tile.GetPixel(0, 22), outside);
    // At level 1 the canvas edge is at 100 work pixels.
    f.view.GetDraw()->DrawTile(&tile, NRECT(0, 0, 256, 256), 1, 0.5, -1);
    EXPECT_EQ(tile.GetPixel(99, 74), 0xFFFFFFFFu);
    EXPECT_EQ(tile.GetPixel(100, 0), outside);
    EXPECT_EQ(tile.GetPixel(0, 75), outside);
}

TEST(DocumentRender, ScaleIsTheSmallestPowerOfTwoThatHoldsTheWidth)
{
    struct Case {
        int canvas, width;
        double scale;
    };
    // For a canvas of 4000, 1/32 gives exactly 125 pixels: a width of 125 still fits, 126 needs
    // 1/16. A width beyond the canvas stays at 1, so the picture is not enlarged.
    const Case cases[] = {{4000, 200, 1.0 / 16}, {4000, 100, 1.0 / 32}, {4000, 125, 1.0 / 32},
                          {4000, 126, 1.0 / 16}, {4000, 251, 1.0 / 8},  {4000, 4000, 1.0},
                          {4000, 9000, 1.0},     {100, 3, 1.0 / 32},    {100, 60, 1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(DocumentRenderScale(c.canvas, c.width), c.scale) << c.canvas << " " << c.width;
}

TEST(DocumentRender, FlattensOntoWhiteOrKeepsTheBackground)
{
    for (bool transparent : {true, false}) {
        vt::ViewFixture f(256, 128, 32, 32, 0xFF808080u);
        f.engine.SetCheckerBG(transparent);
        CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1});
        layer->GetTile32().FillRect(0, 0, 128, 128, 0x80000000u);
        layer->Update();
        // A quarter of the page's size, so picture pixel (48, 16) is canvas (192, 64), right of
        // the painted half, and (8, 16) lies inside it.
        CImage32 out(64, 32);
        RenderDocument(f.engine, out);
        // A transparent page is flattened onto plain white here and not onto the checkerboard that
        // the view shows.
        const uint32_t paper = transparent ? 0xFFFFFFFFu : 0xFF808080u;
        EXPECT_EQ(out.GetPixel(48, 16), paper) << transparent;
        const uint32_t half = out.GetPixel(8, 16);
        EXPECT_EQ(half >> 24, 0xFFu);
        // Black at alpha 128 leaves 127 / 255 of the paper: 127 on white and 63 on the grey, with
        // a little room for rounding.
        EXPECT_NEAR(int(half & 0xFF), int((paper & 0xFF) * 127 / 255), 2) << transparent;
    }
}

TEST(DocumentRender, AtAScaleUsesTheMatchingLevelAndThroughFolders)
{
    vt::ViewFixture f(256, 256, 32, 32);
    dt::AddSpec(f.engine, {.id = 1, .parent = 10})->GetTile32().FillRect(64, 64, 64, 64, 0xFF0000FFu);
    f.engine.GetLayerById(1)->Update();
    dt::AddSpec(f.engine, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 128});
    CImage32 out(64, 64);
    // A scale of 0.25 matches level 2, where the square from 64 to 127 covers pixels 16 to 31; 15
    // and 32 are the paper on either side.
    RenderDocumentAtScale(f.view, out, 0.25, 0xFFFFFFFFu);
    EXPECT_EQ(out.GetPixel(20, 20), dt::Over(39, 0xFFFFFFFFu, 0xFF0000FFu, 128));
    EXPECT_EQ(out.GetPixel(15, 20), 0xFFFFFFFFu);
    EXPECT_EQ(out.GetPixel(32, 20), 0xFFFFFFFFu);
}

// The document pictures draw screened layers from their values: a black tone of half coverage
// under a half mask is light grey in them (a quarter of black over white), as its dots show on
// the screen, not the white paper a value lowered as a whole by the mask would leave; whether the
// mask is the tone's own or a folder's around it.
TEST(DocumentRender, AToneUnderAGreyMaskIsLightGreyAsItsDotsShow)
{
    struct Case {
        const char* what;
        // The tone's parent and the layers around it, bottom first.
        int toneParent;
        std::vector<dt::TLayerSpec> above;
    };
    const Case cases[] = {
        {"its own mask", -1, {{.id = 2, .kind = CMangaLayer::k8bpp, .masking = true}}},
        {"a folder's mask", 10,
         {{.id = 10, .kind = CMangaLayer::kFolder}, {.id = 2, .kind = CMangaLayer::k8bpp, .masking = true}}},
        {"the mask of a folder around the tone's folder", 11,
         {{.id = 11, .parent = 10, .kind = CMangaLayer::kFolder},
          {.id = 10, .kind = CMangaLayer::kFolder},
          {.id = 2, .kind = CMangaLayer::k8bpp, .masking = true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vt::ViewFixture f(256, 256, 64, 64);
        f.engine.SetDpi(600);
        CMangaLayer* tone = dt::AddSpec(f.engine, {.id = 1, .parent = c.toneParent, .kind = CMangaLayer::k8bpp});
        tone->GetTile8().FillRect(0, 0, 256, 256, 128);
        tone->SetHalftone(1, 60, true);
        // The halftone is updated after the plane, so that it is made from the filled values.
        tone->Update();
        tone->UpdateHalftone();
        for (const dt::TLayerSpec& spec : c.above) {
            CMangaLayer* layer = dt::AddSpec(f.engine, spec);
            if (spec.masking) {
                layer->GetTile8().FillRect(0, 0, 256, 256, 128);
                layer->Update();
            }
        }

        const CImage32 shown = Region(f.view, NRECT(0, 0, 256, 256), 0);
        // A single pixel of the screened picture says little about its grey, so the mean over the
        // page is taken. Coverage 128 / 255 under an equal mask is about 0.252 black, and 255 * (1
        // - 0.252) is about 191.
        double dots = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                dots += shown.GetPixel(x, y) & 0xFF;
        dots /= 256 * 256;
        EXPECT_NEAR(dots, 191, 1.5);
        // Covers the picture at full size and at a quarter of it. One pixel is enough here, since
        // the document picture holds an even grey and no dots.
        for (const int side : {256, 64}) {
            CImage32 out(side, side);
            RenderDocument(f.engine, out);
            EXPECT_NEAR(int(out.GetPixel(side / 2, side / 2) & 0xFF), 191, 1) << side;
        }
    }
}

TEST(LayerPreview, FirstLevelSmallerThanTheViewAndAFrameForTheActiveLayer)
{
    vt::ViewFixture f(8000, 6000, 800, 600);
    dt::AddSpec(f.engine, {.id = 1});
    dt::AddSpec(f.engine, {.id = 2, .kind = CMangaLayer::k8bpp});
    // Level 3 would be 1000 x 750, larger than the view; level 4 is 500 x 375 and fits. An index
    // with no layer gives -1.
    EXPECT_EQ(f.view.LayerPreviewLevel(0), 4);
    EXPECT_EQ(f.view.LayerPreviewLevel(1), 4);
    EXPECT_EQ(f.view.LayerPreviewLevel(5), -1);

    // 500 x 375 centred in 800 x 600: the picture spans (150, 113) .. (649, 487).
    vt::FakeTarget target(800, 600);
    f.view.Redraw(&target);
    for (int active : {1, 0}) {
        f.engine.GetLayers().SetActive(active);
        f.view.ShowLayerPreview(&target, 1);
        const uint32_t frame = target.picture.GetPixel(150, 300);
        // The preview shows layer 1 both times and only the active layer changes. Unequal red and
        // blue mean a coloured frame, equal ones a grey edge.
        if (active == 1)
            EXPECT_NE(frame & 0xFF, frame >> 16 & 0xFF) << "red frame";
        else
            EXPECT_EQ(frame & 0xFF, frame >> 16 & 0xFF) << "no red frame";
        // The black outline one pixel outside.
        EXPECT_LT(target.picture.GetPixel(149, 300) & 0xFF, 0x60u);
    }
}

namespace {

// The canvas draws a 3D guide at the level's scale, partly off the picture;
// the guides its pass leaves are taken back to canvas pixels, where the same
// scene drawn at full size onto its own box puts them.
TEST(DisplayRender, ThreeDGuidesLeaveTheirVanishingPointsInCanvasPixels)
{
    vt::ViewFixture f(400, 300, 64, 64);
    int index = 0;
    CMangaLayer* layer = f.engine.AddVectorLayer(index, false);
    ASSERT_NE(layer, nullptr);
    CMangaVector* guide = f.engine.InsertVector(layer, 0);
    ASSERT_NE(guide, nullptr);
    guide->Set3D(L"3D");
    guide->SetPosition(-40, 10);
    CObjects3DList& list = *guide->GetObjects3D();
    list.AddBox(CObject3D::DefaultColor())->ry = 0.4;

    // The reference scene works on its own copy, apart from the list that the view draws from.
    CObjects3DList copy(list);
    CScene3D reference;
    reference.SetList(&copy);
    CImage32 lines(640, 480), shadow(640, 480);
    reference.Draw(lines, shadow, NRECT(0, 0, 640, 480));
    // Without this check, two empty lists would pass the comparison below.
    ASSERT_FALSE(reference.GetVanishingPoints().empty());

    // The picture is dropped; the call is made for the guides that drawing leaves in the object's
    // scene.
    Region(f.view, NRECT(0, 0, 400, 300), 1);
    const CScene3D& scene = guide->GetScene3D();
    ASSERT_EQ(scene.GetVanishingPoints().size(), reference.GetVanishingPoints().size());
    for (size_t i = 0; i < scene.GetVanishingPoints().size(); ++i) {
        const CVector2<double>& want = reference.GetVanishingPoints()[i];
        // Vanishing points can lie far from the picture, so the tolerance grows with the
        // coordinates: a sum of 1e6 allows about 0.001, while values near zero keep 1e-6.
        const double tolerance = 1e-6 + 1e-9 * (std::fabs(want.x) + std::fabs(want.y));
        // The reference box starts at (0, 0) and the guide sits at (-40, 10), so its points differ
        // by exactly that shift.
        EXPECT_NEAR(scene.GetVanishingPoints()[i].x, want.x - 40, tolerance) << i;
        EXPECT_NEAR(scene.GetVanishingPoints()[i].y, want.y + 10, tolerance) << i;
    }
    EXPECT_EQ(scene.GetParallelDirections().size(), reference.GetParallelDirections().size());
}

} // namespace
