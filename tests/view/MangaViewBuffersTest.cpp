/*
 * Checks the images a view holds behind its window: their sizes, what drops cached blocks, the
 * cursor outline, and how zoom and turn choose the scale and smoothing. Tests with a document
 * build a fixture, change its settings and then call Resize, which brings the buffers in line with
 * them; Redraw carries the picture on to a fake window. Document changes enter through UpdateRect
 * or ClearCache and must come out as emptied blocks or a dirty rectangle. Two tests lower the
 * shared limit on image memory and put it back before their first check. The last ones release and
 * restore the buffers and compare what the window shows.
 */
#include <gtest/gtest.h>

#include "document/MangaEngineMerged.h"
#include "image/ImageBase.h"
#include "tests/view/ViewTestSupport.h"

namespace {

using reru::CMangaView;

// The fixture starts at 10 x 10, so the sizes found below can only come from the Resize after the
// settings were made.
TEST(MangaViewBuffers, ResizeSizesEveryBufferFromTheSettings)
{
    vt::ViewFixture f(1000, 800, 10, 10);
    f.system.SetLargeRenderBuffer(true);
    f.system.SetScrollCache(true);
    f.system.SetTileCache(true);
    ASSERT_TRUE(f.view.Resize(800, 600));
    EXPECT_EQ(f.view.ViewWidth(), 800);
    EXPECT_EQ(f.view.ViewHeight(), 600);
    EXPECT_EQ(f.view.GetScreen()->Width(), 800);
    EXPECT_EQ(f.view.GetScreen()->Height(), 600);
    EXPECT_EQ(f.view.GetCursorBuffer()->Width(), 800);
    // The margin buffer is 512 pixels larger than the view each way: 800 + 512 = 1312 and 600 +
    // 512 = 1112.
    EXPECT_EQ(f.view.GetMarginBuffer()->Width(), 1312);
    EXPECT_EQ(f.view.GetMarginBuffer()->Height(), 1112);
    EXPECT_EQ(f.view.GetScrollCache().SlotCount(), 252);
    EXPECT_EQ(f.view.GetTileCache()->Width(), 800);
    EXPECT_EQ(f.view.GetAux()->GetRulerH().Width(), 800);
    // Each ruler is as long as its side of the view; the horizontal one is 20 pixels thick.
    EXPECT_EQ(f.view.GetAux()->GetRulerH().Height(), 20);
    EXPECT_EQ(f.view.GetAux()->GetRulerV().Height(), 600);

    f.system.SetLargeRenderBuffer(false);
    ASSERT_TRUE(f.view.Resize(300, 200));
    // Switched off, the buffer shrinks to 1 x 1 and is not removed, so GetMarginBuffer can still
    // be used.
    EXPECT_EQ(f.view.GetMarginBuffer()->Width(), 1);
    EXPECT_EQ(f.view.GetMarginBuffer()->Height(), 1);
    EXPECT_EQ(f.view.GetScrollCache().SlotCount(), reru::CMangaViewSC::CapacityFor(300, 200));
}

// With no document there are no settings to read. The margin buffer still comes out 512 pixels
// larger than the view, so the starting mode has the large render buffer on.
TEST(MangaViewBuffers, AViewWithoutADocumentUsesTheStartingDisplayMode)
{
    CMangaView view;
    EXPECT_EQ(view.ViewWidth(), 1);
    EXPECT_EQ(view.GetScreen()->Width(), 1);
    ASSERT_TRUE(view.Resize(800, 600));
    EXPECT_EQ(view.GetMarginBuffer()->Width(), 1312);
    EXPECT_EQ(view.GetMarginBuffer()->Height(), 1112);
    EXPECT_EQ(view.GetScrollCache().SlotCount(), 252);
}

// Works on a cache by itself, with slots filled by hand, so the results depend on keys and
// rectangles and not on any drawing.
TEST(MangaViewBuffers, ScrollCacheCapacityAndInvalidation)
{
    reru::CMangaViewSC sc;
    sc.SetCapacity(reru::CMangaViewSC::CapacityFor(800, 600));
    ASSERT_EQ(sc.SlotCount(), 252);
    // Three blocks: level 0 at (256, 0) and (512, 256), level 1 (512 canvas pixels) at (0, 0).
    struct Block {
        int x, y;
        double s;
    };
    // A block is 256 pixels square at its own level, so at scale 0.5 it covers 256 / 0.5 = 512
    // canvas pixels each way.
    const Block blocks[] = {{256, 0, 1.0}, {512, 256, 1.0}, {0, 0, 0.5}};
    for (int i = 0; i < 3; ++i) {
        reru::TScrollCacheSlot& slot = sc.Slot(i);
        slot.keyX = blocks[i].x;
        slot.keyY = blocks[i].y;
        slot.keyLevelScale = blocks[i].s;
        slot.image = std::make_unique<reru::CImage32>(256, 256);
    }
    int count = 0;
    int capacity = 0;
    // Three images of 256 x 256 at 4 bytes a pixel, 786432 bytes; empty slots add nothing.
    EXPECT_EQ(sc.MemoryStats(count, capacity), 3u * 256 * 256 * 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(capacity, 252);
    // One canvas pixel drops, at each level, the block that holds it.
    sc.InvalidateRect(300, 10, 1, 1);
    EXPECT_TRUE(sc.Slot(0).IsEmpty());
    EXPECT_FALSE(sc.Slot(1).IsEmpty());
    EXPECT_TRUE(sc.Slot(2).IsEmpty());
    // An empty slot carries a scale of 0.99. Levels are powers of two, so no lookup for a real
    // level can match it.
    EXPECT_EQ(sc.Slot(0).keyLevelScale, 0.99);
    EXPECT_EQ(sc.Slot(0).image, nullptr);
    sc.MemoryStats(count, capacity);
    EXPECT_EQ(count, 1);
    // The same count only clears.
    sc.SetCapacity(252);
    EXPECT_EQ(sc.SlotCount(), 252);
    EXPECT_TRUE(sc.Slot(1).IsEmpty());
}

TEST(MangaViewBuffers, ChangedRectanglesAndClearCacheDropCachedBlocks)
{
    vt::ViewFixture f(2000, 2000, 10, 10);
    f.system.SetScrollCache(true);
    ASSERT_TRUE(f.view.Resize(800, 600));
    reru::CMangaViewSC& sc = f.view.GetScrollCache();
    for (int i = 0; i < 4; ++i) {
        sc.Slot(i).keyX = 256 * i;
        sc.Slot(i).keyY = 0;
        sc.Slot(i).keyLevelScale = 1.0;
        sc.Slot(i).image = std::make_unique<reru::CImage32>(256, 256);
    }
    // The rectangle covers x 300 to 599. That touches the blocks starting at 256 and 512, while
    // block 0 ends at 255 and block 3 starts at 768.
    f.view.UpdateRect(300, 100, 300, 5);
    EXPECT_FALSE(sc.Slot(0).IsEmpty());
    EXPECT_TRUE(sc.Slot(1).IsEmpty());
    EXPECT_TRUE(sc.Slot(2).IsEmpty());
    EXPECT_FALSE(sc.Slot(3).IsEmpty());
    f.view.ClearCache();
    EXPECT_TRUE(sc.Slot(0).IsEmpty());
    EXPECT_TRUE(sc.Slot(3).IsEmpty());
}

// A changed rectangle reaches the document's merged cache, whose dirty
// rectangle tells the navigator to redraw; clearing the caches covers the page.
TEST(MangaViewBuffers, ChangedRectanglesReachTheMergedCache)
{
    vt::ViewFixture f(2000, 2000, 10, 10);
    reru::CMangaEngineMerged& merged = *f.engine.GetMerged();
    merged.SetEnabled(true);
    // Makes the tiles valid first, so that a tile still valid after the change is one that was
    // kept.
    merged.RenderAll();
    f.view.UpdateRect(300, 100, 300, 5);
    EXPECT_EQ(merged.GetDirtyRect(), reru::NRECT(300, 100, 300, 5));
    EXPECT_FALSE(merged.IsTileValid(2, 0));
    EXPECT_TRUE(merged.IsTileValid(5, 0));
    // Emptied so that the rectangle read next comes from ClearCache alone.
    merged.GetDirtyRect().Clear();
    f.view.ClearCache();
    EXPECT_EQ(merged.GetDirtyRect(), reru::NRECT(0, 0, 2000, 2000));
    EXPECT_FALSE(merged.IsTileValid(5, 0));
}

TEST(MangaViewBuffers, AFailedBackBufferKeepsTheViewAsItWas)
{
    vt::ViewFixture f(200, 100, 100, 80);
    vt::FakeTarget target(100, 80);
    f.view.Redraw(&target);
    const uint32_t centre = f.view.GetScreen()->GetPixel(50, 40);
    const uint64_t previous = reru::ImageAllocLimit();
    // 40000 bytes: enough for the present 100 x 80 screen at 32000, far too little for 2000 x 1500
    // at 12000000. To pass, the old images must survive until the new ones have been obtained.
    reru::SetImageAllocLimit(100 * 100 * 4);
    const bool resized = f.view.Resize(2000, 1500);
    // Put back before the checks, so that a failing one cannot leave the limit in force for other
    // tests.
    reru::SetImageAllocLimit(previous);
    EXPECT_FALSE(resized);
    EXPECT_EQ(f.view.ViewWidth(), 100);
    EXPECT_EQ(f.view.GetScreen()->Width(), 100);
    ASSERT_NE(f.view.GetScreen()->Pixels(), nullptr);
    EXPECT_EQ(f.view.GetScreen()->GetPixel(50, 40), centre);
    EXPECT_EQ(f.view.GetCursorBuffer()->Width(), 100);
}

TEST(MangaViewBuffers, AFailedCanvasImageLeavesThePreviousPictureOnTheWindow)
{
    vt::ViewFixture f(4000, 4000, 100, 80, 0xFF00FF00u);
    vt::FakeTarget target(100, 80);
    f.view.GetInfo()->SetZoom(1.0 / 64);
    // Counted beforehand: the failed redraw must not add a repaint, not even of an empty picture.
    const std::size_t repaints = target.repaints.size();
    const uint64_t previous = reru::ImageAllocLimit();
    // At 1/64 the picture comes from the 63 x 63 level: 4 KB leaves no room for it.
    reru::SetImageAllocLimit(1 << 12);
    f.view.Redraw(&target);
    reru::SetImageAllocLimit(previous);
    EXPECT_EQ(target.repaints.size(), repaints);
    EXPECT_EQ(target.picture.GetPixel(50, 40), vt::FakeTarget::kUntouched);
}

TEST(MangaViewBuffers, CursorOutlineOnlyForUsefulDiameters)
{
    struct Case {
        int d;
        bool valid;
        int size;
    };
    // Diameters from 2 to 511 give an outline, in an image 2 pixels larger than the diameter: 511
    // gives 513. Outside that range the image is 1 x 1 and the cursor is not valid.
    const Case cases[] = {{1, false, 1}, {0, false, 1}, {-7, false, 1}, {512, false, 1}, {511, true, 513}, {2, true, 4}};
    for (const Case& c : cases) {
        CMangaView view;
        view.SetCursorSize(c.d);
        EXPECT_EQ(view.IsCursorValid(), c.valid) << c.d;
        EXPECT_EQ(view.GetCursorImage().Width(), c.size) << c.d;
        EXPECT_EQ(view.GetCursorImage().Height(), c.size) << c.d;
    }
    CMangaView view;
    view.SetCursorSize(40);
    // A reference to the view's own image, so it also shows what the later calls of SetCursorSize
    // do to it.
    reru::CImage32& image = view.GetCursorImage();
    // Black outside, white inside, transparent at the centre and corners.
    EXPECT_EQ(image.GetPixel(20, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(20, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(20, 20), 0u);
    EXPECT_EQ(image.GetPixel(0, 0), 0u);
    // The same size again keeps the image as it is.
    image.SetPixel(20, 20, 0xFF00FF00u);
    view.SetCursorSize(40);
    EXPECT_EQ(image.GetPixel(20, 20), 0xFF00FF00u);
    view.SetCursorSize(1);
    EXPECT_EQ(image.GetPixel(0, 0), 0u);
}

TEST(MangaViewBuffers, RenderScaleIsAPowerOfTwoWithARestOfAtMostOne)
{
    struct Case {
        double zoom;
        double scale;
        double rest;
    };
    // Scale times rest gives the zoom back: 3 = 4 x 0.75 and 0.3 = 0.5 x 0.6. The canvas is thus
    // drawn at the scale or smaller, never enlarged from it.
    const Case cases[] = {{3, 4, 0.75}, {2, 2, 1}, {1.5, 2, 0.75}, {64, 64, 1}, {48, 64, 0.75}, {0.3, 0.5, 0.6}, {1, 1, 1}};
    for (const Case& c : cases) {
        CMangaView view;
        view.GetInfo()->SetZoom(c.zoom);
        const reru::TMangaMipmapLevel level = view.GetInfo()->GetMipmapLevel();
        view.SetRenderScale(level.levelScale, level.rest, c.zoom);
        // Powers of two are exact in a double and can be compared directly; a rest such as 0.6 is
        // not, hence the looser comparison below.
        EXPECT_EQ(view.GetRenderScale(), c.scale) << c.zoom;
        EXPECT_DOUBLE_EQ(view.GetRenderRest(), c.rest) << c.zoom;
    }
    CMangaView view;
    view.SetRenderScale(1, 1, 100);
    // The power of two next above a zoom of 100.
    EXPECT_EQ(view.GetRenderScale(), 128);
}

TEST(MangaViewBuffers, SmoothRotationOnlyWhereItShows)
{
    constexpr double kPi = 3.141592653589793;
    const double deg = kPi / 180;
    reru::TRedrawOptions plain;
    reru::TRedrawOptions scroll;
    scroll.scroll = 1;
    reru::TRedrawOptions rotating;
    rotating.rotating = 1;
    reru::TRedrawOptions noVectors;
    noVectors.renderVectorImages = 0;
    struct Case {
        double rest;
        double angle;
        const reru::TRedrawOptions* options;
        bool smooth;
    };
    // Smoothing is for a rest below 1 or an angle off the quarter turns. 90.05 degrees still
    // counts as a quarter turn and 90.2 does not, and 359.95 counts as 0. A scrolling redraw goes
    // without it when turned but keeps it for a mere rest.
    const Case cases[] = {
        {1, 0, &plain, false},          {0.75, 0, &plain, true},         {1, 30 * deg, &plain, true},
        {1, 90.05 * deg, &plain, false}, {1, 90.2 * deg, &plain, true},   {1, 270 * deg, &plain, false},
        {0.75, 30 * deg, &scroll, false}, {0.75, 0, &scroll, true},       {0.75, 0, &rotating, false},
        {1, 30 * deg, &noVectors, false}, {1, 359.95 * deg, &plain, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMangaView::UseSmoothRotation(c.rest, c.angle, *c.options), c.smooth)
            << c.rest << " " << c.angle / deg;
}

TEST(MangaViewBuffers, ReleaseAndRestoreAndMemoryUsage)
{
    vt::ViewFixture f(200, 100, 100, 80);
    f.system.SetScrollCache(true);
    f.view.Resize(100, 80);
    vt::FakeTarget target(100, 80);
    f.view.Redraw(&target);
    f.view.SetCursorSize(30);
    const reru::CImage32& canvas = *f.view.GetCanvasImage();
    int blocks = 0;
    int slots = 0;
    // The whole redraw went through the scroll cache: its blocks count too.
    const uint64_t cached = f.view.GetScrollCache().MemoryStats(blocks, slots);
    EXPECT_GT(blocks, 0);
    // Two images of the view's size, the canvas image, the cursor image at 30 + 2 = 32 pixels
    // square, and the blocks of the scroll cache.
    const uint64_t expected =
        (100u * 80 * 4) * 2 + uint64_t(canvas.Width()) * canvas.Height() * 4 + 32u * 32 * 4 + cached;
    EXPECT_EQ(f.view.MemoryUsage(), expected);

    int w = 0;
    int h = 0;
    // Hands back the size through w and h, which RestoreBuffers needs later. The screen keeps its
    // 100 pixels while the others shrink to 1.
    f.view.ReleaseBuffers(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(f.view.GetCursorBuffer()->Width(), 1);
    EXPECT_EQ(f.view.GetCanvasImage()->Width(), 1);
    EXPECT_EQ(f.view.GetWorkImage().Width(), 1);
    EXPECT_EQ(f.view.GetScreen()->Width(), 100);
    ASSERT_TRUE(f.view.RestoreBuffers(w, h));
    EXPECT_EQ(f.view.GetCursorBuffer()->Width(), 100);
}

} // namespace

namespace {

// A save releases the view's buffers and brings them back before the window is redrawn. What
// reaches the window meanwhile (the cursor taken off, a repainted rectangle) must still be the
// document, not the empty screen of a freshly sized view.
TEST(MangaViewBuffers, TheWindowKeepsThePictureThroughASave)
{
    for (const bool margin : {false, true}) {
        vt::ViewFixture f(200, 100, 120, 90, 0xFF20C040u);
        f.system.SetLargeRenderBuffer(margin);
        f.view.Resize(120, 90);
        vt::FakeTarget target(120, 90);
        f.view.Redraw(&target);
        const reru::CImage32 shown = target.picture;
        // Makes sure that the picture compared against is the document's colour and not an empty
        // window.
        ASSERT_EQ(shown.GetPixel(60, 45), 0xFF20C040u);

        int w = 0;
        int h = 0;
        f.view.ReleaseBuffers(w, h);
        ASSERT_TRUE(f.view.RestoreBuffers(w, h));
        EXPECT_EQ(f.view.GetMarginBuffer()->Width(), margin ? 120 + reru::CMangaView::kMarginExtra : 1);
        // Called with no redraw in between. The release had shrunk the cursor buffer to 1 x 1, so
        // restoring must have filled it with the picture again, not just resized it.
        f.view.RestoreFromCursorBuffer(&target);
        EXPECT_EQ(vt::CountDifferent(target.picture, shown), 0) << "margin " << margin;
        // Repaints a small rectangle only, which must agree with the untouched picture around it.
        f.view.RedrawRegion(&target, 90, 40, 10, 10);
        EXPECT_EQ(vt::CountDifferent(target.picture, shown), 0) << "margin " << margin;

        // Restored at another size every buffer is made anew.
        f.view.ReleaseBuffers(w, h);
        ASSERT_TRUE(f.view.RestoreBuffers(100, 70));
        EXPECT_EQ(f.view.GetScreen()->Width(), 100);
        EXPECT_EQ(f.view.GetCursorBuffer()->Height(), 70);
    }
}

} // namespace
