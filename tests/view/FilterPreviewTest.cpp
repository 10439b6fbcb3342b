// The filter preview region: the visible part of the current layer at the
// zoom's level, the copies a filter dialog works on, and the composition
// showing them in place of the layer.

#include <gtest/gtest.h>

#include "document/MangaSelect.h"
#include "filters/engine/FilterInfo.h"
#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewFilter.h"

using namespace reru;

namespace {

// An 800 x 600 page shown whole: the visible canvas rectangle is the page at
// any zoom up to 1.
struct FilterFixture : vt::ViewFixture {
    // The base class sets up the engine and view first; the layer is then added in the body, since
    // it needs the engine.
    explicit FilterFixture(int kind = CMangaLayer::k32bpp, int w = 800, int h = 600, int vw = 1000, int vh = 800)
        : vt::ViewFixture(w, h, vw, vh)
    {
        layer = dt::AddSpec(engine, {.id = engine.GetNextId(), .kind = kind});
    }
    CMangaViewFilter& F() { return *view.GetFilter(); }
    // Centres the page again after the zoom change, so that the visible rectangle does not depend
    // on the earlier scroll position.
    void Zoom(double z)
    {
        view.GetInfo()->SetZoom(z);
        view.CenterCanvas();
    }
    CMangaLayer* layer;
};

TEST(FilterPreview, TheRegionIsTheVisiblePartInTheLayersLevelPixels)
{
    struct Case {
        double zoom;
        NRECT region;
        int ox, oy;
        double scale;
    };
    // The region is the visible rectangle in the layer's own pixels, 128 wider and higher, then
    // scaled to the level. At zoom 1 that is (0 - 100, 0 - 50, 800 + 128, 600 + 128). Zoom 0.3
    // works on the half-size level, so the region and the offset are halved.
    for (const Case& c : {Case{1.0, NRECT(-100, -50, 928, 728), 100, 50, 1.0},
                          Case{0.3, NRECT(-50, -25, 464, 364), 50, 25, 0.5}}) {
        FilterFixture f;
        f.layer->SetOffset(100, 50);
        f.Zoom(c.zoom);
        ASSERT_EQ(f.view.VisibleCanvasRect(), NRECT(0, 0, 800, 600)) << c.zoom;
        EXPECT_EQ(f.F().Region(), c.region) << c.zoom;
        int ox = 0, oy = 0;
        f.F().GetOffset(ox, oy);
        EXPECT_EQ(ox, c.ox);
        EXPECT_EQ(oy, c.oy);
        EXPECT_EQ(f.F().GetLevelScale(), c.scale);
        // Without a selection tile the filter sees no mask.
        CFilterInfo args;
        // Starts from values that no case expects, so offsets that GetFilterArgs leaves unset are
        // noticed.
        args.offsetX = args.offsetY = -1;
        f.view.GetFilterArgs(args);
        EXPECT_EQ(args.rect, c.region);
        EXPECT_EQ(args.mask, nullptr);
        EXPECT_EQ(args.offsetX, c.ox);
        EXPECT_EQ(args.offsetY, c.oy);
        EXPECT_EQ(f.F().RegionInSelection(), c.region);
    }
}

TEST(FilterPreview, ASelectionLimitsTheRegionInSelectionAndLendsItsLevelAsMask)
{
    FilterFixture f;
    f.Zoom(0.3);
    CMangaSelect* select = f.engine.GetSelects().ActiveItem();
    ASSERT_NE(select, nullptr);
    select->GetImage().SetPixel(300, 200, 255); // the tile (256, 128, 128, 128)
    // The mask is taken from the selection's level 1, which has to be built after the pixel is
    // set.
    select->UpdateAll();
    CFilterInfo args;
    f.view.GetFilterArgs(args);
    // The filter gets the whole region together with the mask; only RegionInSelection is narrowed
    // to the selected tile.
    EXPECT_EQ(args.rect, NRECT(0, 0, 464, 364)) << "not cut to the selection";
    EXPECT_EQ(args.mask, select->GetMipmap8().Level(1));
    EXPECT_EQ(f.F().GetMask(), select->GetMipmap8().Level(1));
    // The selection's tile grown by 128 and halved.
    EXPECT_EQ(f.F().RegionInSelection(), NRECT(128, 64, 128, 128));
}

TEST(FilterPreview, BeginCopiesTheRegionGrownByTheMarginAndEndFreesEverything)
{
    // 2000 x 1500 seen through 400 x 300 at zoom 1 from the top-left.
    FilterFixture f(CMangaLayer::k32bpp, 2000, 1500, 400, 300);
    f.view.GetInfo()->SetZoom(1);
    f.view.PinCanvasPoint(0, 0, 0, 0);
    ASSERT_EQ(f.view.VisibleCanvasRect(), NRECT(0, 0, 400, 300));
    f.layer->GetTile32().FillRectValue(0, 0, 2000, 1500, 0xFF336699u);
    f.layer->Update();
    EXPECT_FALSE(f.F().IsActive());
    f.F().Begin(10);
    EXPECT_TRUE(f.F().IsActive());
    EXPECT_TRUE(f.F().IsPreviewing());
    const CImageTile32& image = f.F().GetImage32();
    // The image has the size of the whole layer although only part is copied, so layer coordinates
    // can be used in it unchanged. Pixels outside the copied part stay 0.
    ASSERT_EQ(image.Width(), 2000);
    ASSERT_EQ(image.Height(), 1500);
    // Region (0, 0, 528, 428) grown by 10: up to x 537 and y 437.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF336699u);
    EXPECT_EQ(image.GetPixel(537, 437), 0xFF336699u);
    EXPECT_EQ(image.GetPixel(538, 100), 0u);
    EXPECT_EQ(image.GetPixel(100, 438), 0u);
    EXPECT_EQ(f.F().GetImage8().Width(), 0) << "only the layer's own depth";

    f.F().End();
    EXPECT_FALSE(f.F().IsActive());
    // All three depths are checked, including those that this 32-bit layer did not use.
    for (const CImageBase* i :
         {static_cast<const CImageBase*>(&f.F().GetImage32()), static_cast<const CImageBase*>(&f.F().GetImage8()),
          static_cast<const CImageBase*>(&f.F().GetImage1())}) {
        EXPECT_EQ(i->Width(), 0);
        EXPECT_EQ(i->Height(), 0);
    }

    // At a reduced zoom the preview has the size of the layer's level.
    f.view.GetInfo()->SetZoom(0.3);
    f.view.PinCanvasPoint(0, 0, 0, 0);
    f.F().Begin(0);
    // Zoom 0.3 works on level 1, so the copy is compared with that level and not with the full
    // plane.
    const CImageTile32* level = f.layer->GetMipmap32().Level(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(f.F().GetImage32().Width(), level->Width());
    EXPECT_EQ(f.F().GetImage32().Height(), level->Height());
    EXPECT_EQ(f.F().GetImage32().GetPixel(10, 10), level->GetPixel(10, 10));
}

TEST(FilterPreview, OneBitLayersArePreviewedAsCoverageAtReducedLevels)
{
    struct Case {
        double zoom;
        bool eightBit;
    };
    // The cases lie on both sides of the switch: 0.5 already uses a reduced level and gets the
    // 8-bit image, while 0.75 still works on the full plane and keeps one bit.
    for (const Case& c : {Case{0.5, true}, Case{0.3, true}, Case{0.75, false}, Case{1.0, false}}) {
        FilterFixture f(CMangaLayer::k1bpp);
        // With all bits set, a reduced pixel is fully covered, so the 8-bit preview has to read
        // 255 where the 1-bit one reads 1.
        f.layer->GetTile1().FillRectValue(0, 0, 800, 600, 1);
        f.layer->Update();
        f.Zoom(c.zoom);
        f.F().Begin(0);
        EXPECT_EQ(f.F().GetImage8().Width() > 0, c.eightBit) << c.zoom;
        EXPECT_EQ(f.F().GetImage1().Width() > 0, !c.eightBit) << c.zoom;
        if (c.eightBit)
            EXPECT_EQ(f.F().GetImage8().GetPixel(5, 5), 255) << c.zoom;
        else
            EXPECT_EQ(f.F().GetImage1().GetPixel(5, 5), 1) << c.zoom;
    }
}

TEST(FilterPreview, TheViewShowsThePreviewInPlaceOfTheLayerUntilItEnds)
{
    FilterFixture f(CMangaLayer::k32bpp, 200, 100, 200, 100);
    vt::FakeTarget target(200, 100);
    f.layer->GetTile32().FillRectValue(0, 0, 200, 100, 0xFFFF0000u);
    f.layer->Update();
    f.Zoom(1);
    // Shows the unfiltered layer first, so that the later change on the screen can only come from
    // the preview.
    f.view.Redraw(&target);
    ASSERT_EQ(f.view.GetScreen()->GetPixel(50, 50), 0xFFFF0000u);

    f.F().Begin(0);
    // The dialog's filter turns the left half blue.
    f.F().GetImage32().FillRectValue(0, 0, 100, 100, 0xFF0000FFu);
    // The preview's pixels were written directly, so the view is cleared and drawn anew to pick
    // them up.
    f.view.ClearAndRedraw(&target);
    EXPECT_EQ(f.view.GetScreen()->GetPixel(50, 50), 0xFF0000FFu);
    EXPECT_EQ(f.view.GetScreen()->GetPixel(150, 50), 0xFFFF0000u);
    EXPECT_EQ(f.layer->GetTile32().GetPixel(50, 50), 0xFFFF0000u) << "the layer keeps its pixels";

    // Ending the preview discards the blue half; since the layer's plane was not touched, the next
    // full redraw shows red again.
    f.F().End();
    f.view.ClearAndRedraw(&target);
    EXPECT_EQ(f.view.GetScreen()->GetPixel(50, 50), 0xFFFF0000u);
}

} // namespace
