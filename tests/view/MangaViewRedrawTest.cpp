/*
 * Checks what the view draws, by counting pixels and by measuring the box that a colour fills. A
 * redraw renders the canvas into the view's screen image and then presents it to the target, which
 * records its repaint rectangles and the resulting picture. The brush outline and the size preview
 * go onto the presented picture only, with the screen image left as it was. The busy flag and the
 * threading switch are set outside any fixture, so tests that change them have to set them again
 * before they end. The circle drawing used for outlines is tested separately at the end.
 */
#include <gtest/gtest.h>

#include "document/MangaEngine.h"
#include "foundation/MultiThread.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CircleOutline.h"

namespace {

using reru::NRECT;
constexpr uint32_t kOutside = 0xFF707070u;
constexpr uint32_t kPaper = 0xFFFFE0C0u;

// The bounding box of the pixels of one colour.
NRECT BoxOf(const reru::CImage32& image, uint32_t colour)
{
    NRECT box;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) == colour)
                box.AddPoint(x, y);
    return box;
}

// Pixels of the rectangle that are not of the colour.
int CountOther(const reru::CImage32& image, uint32_t colour, const NRECT& r)
{
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            n += image.GetPixel(x, y) != colour;
    return n;
}

int CountOf(const reru::CImage32& image, uint32_t colour)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.GetPixel(x, y) == colour;
    return n;
}

TEST(MangaViewRedraw, ShowsTheCanvasCentredOnTheOutsideColour)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    f.view.GetInfo()->SetZoom(2);
    f.view.Redraw(&target);
    // At zoom 2 the page is 400 by 200, which fills the window's width and leaves (300 - 200) / 2
    // = 50 rows above and below it.
    EXPECT_EQ(BoxOf(target.picture, kPaper), NRECT(0, 50, 400, 200));
    EXPECT_EQ(CountOf(target.picture, kPaper), 400 * 200);
    EXPECT_EQ(CountOf(target.picture, kOutside), 400 * 100);
    // This has to be an ASSERT, because the next line reads the first entry and must not run on an
    // empty list.
    ASSERT_EQ(target.repaints.size(), 1u);
    EXPECT_EQ(target.repaints[0], NRECT(0, 0, 400, 300));
    // The cursor buffer holds the same picture for the brush outline.
    EXPECT_EQ(BoxOf(*f.view.GetCursorBuffer(), kPaper), NRECT(0, 50, 400, 200));
}

// Up to 100 % a whole redraw fills the canvas image only around the page it
// places: after other redraws left the page elsewhere, the window shows what
// a fresh view shows at the place (the page, the outside colour around it),
// over odd window sizes, scrolled past the page's edges, and with nothing of
// the page in sight at all.
TEST(MangaViewRedraw, AWholeRedrawLeavesNothingOfTheLastOneAroundThePage)
{
    struct Case {
        double zoom;
        int w, h;
        double x, y;
    };
    const Case cases[] = {
        {1.0, 401, 299, 0, 0},   {1.0, 401, 299, 150, -90}, {0.5, 333, 211, -40, 25}, {0.5, 333, 211, 95, 70},
        {0.25, 97, 389, 30, -80}, {1.0, 400, 300, 5000, 0}, {2.0, 401, 299, -120, 60},
    };
    for (bool threads : {false, true}) {
        reru::SetMultiThread(threads);
        // One view goes through the whole list of cases, so its images still hold earlier pictures
        // when the next case starts.
        vt::ViewFixture used(200, 100, 401, 299, kPaper);
        for (const Case& c : cases) {
            used.view.Resize(c.w, c.h);
            vt::FakeTarget a(c.w, c.h), b(c.w, c.h);
            // Elsewhere first, then here.
            used.view.GetInfo()->SetZoom(c.zoom);
            // Swapping the coordinates and negating one puts the page elsewhere unless both are
            // zero: (150, -90) is first drawn at (90, 150).
            used.view.GetInfo()->SetScroll(-c.y, c.x);
            used.view.Redraw(&a);
            used.view.GetInfo()->SetScroll(c.x, c.y);
            used.view.Redraw(&a);
            // A view that has drawn nothing before gives the reference picture, with no remains
            // that could hide a fault.
            vt::ViewFixture fresh(200, 100, c.w, c.h, kPaper);
            fresh.view.GetInfo()->SetZoom(c.zoom);
            fresh.view.GetInfo()->SetScroll(c.x, c.y);
            fresh.view.Redraw(&b);
            EXPECT_EQ(vt::CountDifferent(a.picture, b.picture), 0)
                << c.zoom << " " << c.w << "x" << c.h << " at " << c.x << "," << c.y << " threads " << threads;
            // Makes sure that the case has some outside colour in sight; a window full of page
            // would prove nothing about its surroundings.
            EXPECT_GT(CountOf(b.picture, kOutside), 0) << c.zoom << " " << c.x << "," << c.y;
        }
    }
    // The switch outlives the test, so it is left on for those that run after it.
    reru::SetMultiThread(true);
}

TEST(MangaViewRedraw, PlacesTheCanvasWhereTheTransformSaysForEveryZoomAndTurn)
{
    struct Case {
        double zoom;
        double angle;
        bool mirrored;
        double scrollX, scrollY;
    };
    const double quarter = 1.5707963267948966;
    const Case cases[] = {
        {1, 0, false, 0, 0},      {0.5, 0, false, 17, -9},   {3, 0, false, -40, 25}, {2, quarter, false, 0, 0},
        {1.5, 0, true, 31, 0},    {0.25, 2 * quarter, true, 5, 5}, {64, 0, false, 0, 0},
    };
    // The switch outlives the fixtures, so the value found here is put back at the end.
    const bool wasMultiThread = reru::IsMultiThread();
    for (bool threads : {false, true}) {
        reru::SetMultiThread(threads);
        for (const Case& c : cases) {
            vt::ViewFixture f(120, 70, 300, 200, kPaper);
            vt::FakeTarget target(300, 200);
            reru::CMangaViewInfo* info = f.view.GetInfo();
            info->SetZoom(c.zoom);
            info->SetAngle(c.angle);
            info->SetMirror(c.mirrored);
            info->SetScroll(c.scrollX, c.scrollY);
            f.view.Redraw(&target);
            // Each window pixel whose centre the transform puts well inside
            // the canvas shows paper; well outside, the outside colour.
            int wrong = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x) {
                    // The half pixels address the centre of the window pixel; its corner would
                    // shift the comparison by half a pixel.
                    const reru::NPOINT p = f.view.ScreenToCanvas(x + 0.5, y + 0.5);
                    // Pixels within one canvas pixel of the page's edge are not judged, because
                    // there rounding may decide for either colour.
                    const double margin = 1.0;
                    const bool inside = p.x > margin && p.y > margin && p.x < 120 - margin && p.y < 70 - margin;
                    const bool outside = p.x < -margin || p.y < -margin || p.x > 120 + margin || p.y > 70 + margin;
                    const uint32_t shown = target.picture.GetPixel(x, y);
                    // Misses are counted and reported once per case, since a misplaced page could
                    // otherwise give thousands of messages.
                    if ((inside && shown != kPaper) || (outside && shown != kOutside))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << c.zoom << " " << c.angle << " " << c.mirrored << " threads " << threads;
        }
    }
    reru::SetMultiThread(wasMultiThread);
}

TEST(MangaViewRedraw, BusyEngineOnlyShowsTheLastPictureAgain)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    f.view.Redraw(&target);
    // Both the colour and the zoom change before the busy redraw, so a picture rendered anew would
    // differ from the old one in colour and in size.
    f.engine.BgColor() = 0xFF0000FFu;
    f.view.GetInfo()->SetZoom(2);
    reru::CMangaEngine::SetBusy(true);
    target.repaints.clear();
    // Wiping the target shows that the paper found below was presented again and is not left from
    // the first redraw.
    target.picture.Fill(vt::FakeTarget::kUntouched);
    f.view.Redraw(&target);
    // The flag is static and is cleared before the first ASSERT, which would leave the test early
    // and keep the engine busy for later tests.
    reru::CMangaEngine::SetBusy(false);
    ASSERT_EQ(target.repaints.size(), 1u);
    EXPECT_EQ(CountOf(target.picture, 0xFF0000FFu), 0);
    // The old picture is at zoom 1: a 200 by 100 page with (400 - 200) / 2 = 100 columns at the
    // left and (300 - 100) / 2 = 100 rows above.
    EXPECT_EQ(BoxOf(target.picture, kPaper), NRECT(100, 100, 200, 100));
    EXPECT_EQ(BoxOf(*f.view.GetScreen(), kPaper), NRECT(100, 100, 200, 100));

    f.view.Redraw(&target);
    EXPECT_EQ(BoxOf(target.picture, 0xFF0000FFu), NRECT(0, 50, 400, 200));
}

TEST(MangaViewRedraw, WithoutADocumentNothingIsDrawnOrShown)
{
    // A view made without the fixture has no document. The redraw calls must return without
    // touching the target, and the last one also has to cope with a null target.
    reru::CMangaView view;
    view.Resize(50, 40);
    vt::FakeTarget target(50, 40);
    view.Redraw(&target);
    view.RedrawRegion(&target, 1, 2, 3, 4);
    view.RedrawHalf(&target);
    EXPECT_TRUE(target.repaints.empty());
    EXPECT_EQ(target.picture.GetPixel(10, 10), vt::FakeTarget::kUntouched);
    view.Redraw(nullptr);
}

TEST(MangaViewRedraw, SilentRedrawRendersWithoutPresenting)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    // Only the screen image is filled here; the target gets its picture from the separate Present
    // call.
    f.view.RedrawSilently(&target);
    EXPECT_TRUE(target.repaints.empty());
    EXPECT_EQ(BoxOf(*f.view.GetScreen(), kPaper), NRECT(100, 100, 200, 100));
    f.view.Present(&target);
    EXPECT_EQ(BoxOf(target.picture, kPaper), NRECT(100, 100, 200, 100));
}

TEST(MangaViewRedraw, PresentRectCopiesOnlyTheRectangleAndClipsToThePicture)
{
    vt::ViewFixture f(200, 100, 100, 100, kPaper);
    vt::FakeTarget target(60, 60);
    reru::CImage32 source(100, 100);
    source.Fill(0xFF0000FFu);
    // The target is only 60 by 60, so of the 30 by 30 rectangle at (50, 40) just 10 columns and 20
    // rows remain.
    f.view.PresentRect(&target, source, 50, 40, 30, 30);
    ASSERT_EQ(target.repaints.size(), 1u);
    EXPECT_EQ(target.repaints[0], NRECT(50, 40, 10, 20));
    EXPECT_EQ(BoxOf(target.picture, 0xFF0000FFu), NRECT(50, 40, 10, 20));
    // This rectangle lies wholly outside the target, so no repaint is requested and the count
    // stays at 1.
    f.view.PresentRect(&target, source, 70, 70, 10, 10);
    EXPECT_EQ(target.repaints.size(), 1u);
}

TEST(MangaViewRedraw, TransparentBackgroundShowsACheckerboardFixedToTheCanvas)
{
    vt::ViewFixture f(64, 64, 64, 64);
    f.engine.SetCheckerBG(true);
    reru::CImage32 image(16, 16);
    // Canvas (8, 8) onward: cells of 8 pixels, the first colour on the canvas origin's cell.
    f.view.GetDraw()->DrawRegion(&image, NRECT(8, 8, 16, 16), 0, 1.0, false, -1, 0);
    // A cell has the first colour when its column and row numbers add up to an even number. Image
    // pixel (0, 0) is canvas (8, 8) in cell (1, 1), while (8, 0) is canvas (16, 8) in cell (2, 1)
    // and has the second colour.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFF8F8F8u);
    EXPECT_EQ(image.GetPixel(7, 0), 0xFFF8F8F8u);
    EXPECT_EQ(image.GetPixel(8, 0), 0xFFE8E8E8u);
    EXPECT_EQ(image.GetPixel(0, 8), 0xFFE8E8E8u);
    EXPECT_EQ(image.GetPixel(8, 8), 0xFFF8F8F8u);
    f.view.GetDraw()->DrawRegion(&image, NRECT(4, 0, 16, 16), 0, 1.0, false, -1, 0);
    // The region now starts at canvas x = 4, so the cell border at canvas x = 8 falls between
    // image pixels 3 and 4. A pattern fixed to the image would change colour at pixel 8.
    EXPECT_EQ(image.GetPixel(3, 0), 0xFFF8F8F8u);
    EXPECT_EQ(image.GetPixel(4, 0), 0xFFE8E8E8u);
}

TEST(MangaViewRedraw, HalfResolutionRendersHalfSizeAndStretches)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    f.system.SetRulerShow(false);
    f.view.GetInfo()->SetZoom(2);
    f.view.SetHalfResolution(true);
    f.view.RedrawHalf(&target);
    // The stretched picture must cover the same area as a full-size redraw at zoom 2, and the
    // view's own zoom must read the same afterwards.
    EXPECT_EQ(BoxOf(target.picture, kPaper), NRECT(0, 50, 400, 200));
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 2.0);

    // Half of this zoom is below the lower limit of the zoom list, so going through SetZoom with
    // it would be clamped. The stored zoom still has to come out unchanged.
    f.view.GetInfo()->SetZoom(1.0 / 64);
    f.view.RedrawHalf(&target);
    EXPECT_EQ(f.view.GetInfo()->Zoom(), 1.0 / 64);
    // 3.1 window pixels wide at half size, each stretched to two.
    const NRECT box = BoxOf(target.picture, kPaper);
    EXPECT_GT(box.width, 0);
    EXPECT_LE(box.width, 8);
    // Each half-size pixel becomes two window pixels, so an odd width would mean an uneven
    // stretch.
    EXPECT_EQ(box.width % 2, 0);
    // Placed on whole level pixels (64 canvas pixels here): one half-size
    // pixel either way of the centre.
    EXPECT_NEAR(box.x + box.width / 2, 200, 2);
}

TEST(MangaViewRedraw, RulersCoverTheTopAndLeftWithAMarkedCorner)
{
    // The 200 by 100 page is larger than the 100 by 80 window and covers it fully, so anything
    // that is not paper belongs to the rulers.
    vt::ViewFixture f(200, 100, 100, 80, kPaper);
    f.system.SetRulerShow(true);
    vt::FakeTarget target(100, 80);
    f.view.Redraw(&target);
    f.view.PresentWithRulers(&target);
    // White strips with a black baseline along the canvas side.
    EXPECT_EQ(target.picture.GetPixel(50, 19), 0xFF000000u);
    EXPECT_EQ(target.picture.GetPixel(19, 50), 0xFF000000u);
    EXPECT_EQ(target.picture.GetPixel(50, 10), 0xFFFFFFFFu);
    EXPECT_EQ(target.picture.GetPixel(10, 50), 0xFFFFFFFFu);
    EXPECT_EQ(target.picture.GetPixel(50, 20), kPaper);
    EXPECT_EQ(target.picture.GetPixel(5, 5), 0xFFFFFFFFu);
    EXPECT_NE(target.picture.GetPixel(0, 5), 0xFFFFFFFFu);
    EXPECT_NE(target.picture.GetPixel(17, 5), 0xFFFFFFFFu);

    f.system.SetRulerShow(false);
    f.view.Redraw(&target);
    f.view.PresentWithRulers(&target);
    // With the rulers switched off, the same call shows the page where the strip was.
    EXPECT_EQ(target.picture.GetPixel(50, 10), kPaper);
}

TEST(MangaViewRedraw, BrushCursorFollowsThePointerAndRepaintsAroundIt)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    f.view.GetInfo()->SetZoom(2);
    f.view.Redraw(&target);
    f.view.SetCursorSize(10);
    f.view.GetViewEvent()->SetLastPoint(100, 120);
    target.repaints.clear();
    f.view.DrawCursor(&target, true, false, 0, 0);
    ASSERT_EQ(target.repaints.size(), 1u);
    EXPECT_EQ(target.repaints[0], NRECT(0, 0, 400, 300));  // no earlier outline: whole
    // A cursor of size 10 gets a box with one more pixel on each side, 12 in all, which starts at
    // 100 - 6 = 94 and 120 - 6 = 114.
    EXPECT_EQ(f.view.LastCursorRect(), NRECT(94, 114, 12, 12));
    EXPECT_GT(CountOther(target.picture, kPaper, NRECT(94, 114, 12, 12)), 0);

    f.view.GetViewEvent()->SetLastPoint(110, 120);
    f.view.DrawCursor(&target, true, false, 0, 0);
    ASSERT_EQ(target.repaints.size(), 2u);
    // The repaint joins the old box at x = 94 with the new one at x = 104 into (94, 114, 22, 12)
    // and adds 2 pixels on each side. Without the old box in it, the previous outline would stay
    // on the window.
    EXPECT_EQ(target.repaints[1], NRECT(92, 112, 26, 16));
    // The checked area ends at column 103, just before the new outline's box begins.
    EXPECT_EQ(CountOther(target.picture, kPaper, NRECT(92, 112, 12, 16)), 0);  // the old outline is gone
    EXPECT_GT(CountOther(target.picture, kPaper, NRECT(104, 114, 12, 12)), 0);
    EXPECT_EQ(CountOther(*f.view.GetScreen(), kPaper, NRECT(92, 112, 26, 16)), 0);  // the screen stays clean

    f.view.SetCursorVisible(false);
    // Hiding the cursor also forgets its last box, and drawing it while hidden requests no
    // repaint.
    EXPECT_TRUE(f.view.LastCursorRect().IsZero());
    f.view.DrawCursor(&target, true, false, 0, 0);
    EXPECT_EQ(target.repaints.size(), 2u);
}

TEST(MangaViewRedraw, BrushSizePreviewDrawsACircleAtTheCentreOnlyWhenBigEnough)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    f.view.GetInfo()->SetZoom(2);
    f.view.Redraw(&target);
    f.view.ShowBrushSize(&target, 1.9);  // radius 1.9 window pixels: no circle
    EXPECT_EQ(CountOf(target.picture, kPaper), 400 * 200);
    f.view.ShowBrushSize(&target, 50);  // radius 50
    // The window centre is (200, 150), so a radius of 50 puts the top of the circle at y = 100. A
    // white ring runs directly inside the black one, which keeps the circle visible on dark and
    // light pictures.
    EXPECT_EQ(target.picture.GetPixel(200, 100), 0xFF000000u);
    EXPECT_EQ(target.picture.GetPixel(200, 101), 0xFFFFFFFFu);
    EXPECT_EQ(f.view.GetScreen()->GetPixel(200, 100), kPaper);
    // No expectation follows: with such a huge radius the calls only have to return.
    f.view.ShowBrushSize(&target, 1e12);
    f.view.RestoreFromCursorBuffer(&target);
}

TEST(CircleOutline, ARadiusThreeRing)
{
    // Radius 3 about the centre pixel (4, 4) spans 2 x 3 + 1 = 7 pixels, which leaves a free
    // border of one pixel in the 9 by 9 image.
    const char* expected[] = {
        ".........", "...###...", "..#...#..", ".#.....#.", ".#.....#.",
        ".#.....#.", "..#...#..", "...###...", ".........",
    };
    reru::CImage32 image(9, 9);
    image.Fill(0);
    reru::DrawCircleOutline(image, 4, 4, 3, 0xFFFFFFFFu, 255);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(image.GetPixel(x, y) != 0, expected[y][x] == '#') << x << "," << y;
}

TEST(CircleOutline, RingsAreClosedAndOnTheirRadius)
{
    for (int r : {4, 10, 57, 300}) {
        // With the centre at r + 4 the ring reaches from pixel 4 to pixel 2r + 4, so it fits into
        // the image without clipping.
        reru::CImage32 image(2 * r + 8, 2 * r + 8);
        image.Fill(0);
        reru::DrawCircleOutline(image, r + 4, r + 4, r, 0xFFFFFFFFu, 255);
        int plotted = 0;
        NRECT box;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                if (image.GetPixel(x, y) == 0)
                    continue;
                ++plotted;
                box.AddPoint(x, y);
                // The distance is taken between pixel centres, hence the half pixels on both
                // sides.
                const double dx = x + 0.5 - (r + 4.5);
                const double dy = y + 0.5 - (r + 4.5);
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), r, 1.0) << r;
            }
        EXPECT_EQ(box, NRECT(4, 4, 2 * r + 1, 2 * r + 1)) << r;
        // A closed 8-connected ring has at least 4 x (r x sqrt 2) pixels.
        EXPECT_GE(plotted, int(4 * r * 1.41)) << r;
    }
    reru::CImage32 image(10, 10);
    image.Fill(0);
    // A radius of zero and one far beyond the image both have to leave each of the 100 pixels
    // untouched.
    reru::DrawCircleOutline(image, 5, 5, 0, 0xFFFFFFFFu, 255);
    reru::DrawCircleOutline(image, 5, 5, 2000000000, 0xFFFFFFFFu, 255);
    EXPECT_EQ(CountOf(image, 0), 100);
}

} // namespace
