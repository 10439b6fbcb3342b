#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/MangaSelect.h"
#include "foundation/MultiThread.h"
#include "image/Geometry.h"
#include "image/ImageBase.h"
#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewDraw.h"

using namespace reru;
using vt::CountDifferent;

namespace {

constexpr uint32_t kPaper = 0xFFFFE0C0u;

class AllocLimitScope {
public:
    explicit AllocLimitScope(uint64_t bytes) : previous_(ImageAllocLimit()) { SetImageAllocLimit(bytes); }
    ~AllocLimitScope() { SetImageAllocLimit(previous_); }

private:
    uint64_t previous_;
};

NRECT BoxOf(const CImage32& image, uint32_t colour)
{
    NRECT box;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) == colour)
                box.AddPoint(x, y);
    return box;
}

// A layer with a pattern that differs at every pixel of the first 300 x 300,
// so that a misplaced block or tile shows.
CMangaLayer* PatternLayer(CMangaEngine& e)
{
    CMangaLayer* layer = dt::AddSpec(e, {.id = 1});
    for (int y = 0; y < std::min(e.GetHeight(), 600); ++y)
        for (int x = 0; x < std::min(e.GetWidth(), 1200); ++x)
            layer->GetTile32().SetPixel(x, y, 0xFF000000u | uint32_t(x * 0x0107 + y * 0x010300));
    layer->Update();
    return layer;
}

CImage32 Direct(CMangaView& view, const NRECT& r, int level, double s)
{
    CImage32 out(TruncToInt(r.width * s), TruncToInt(r.height * s));
    view.GetDraw()->DrawRegion(&out, r, level, s, true, -1, 0);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Direct path

TEST(DirectPath, FullOrPartialByTheAreaAtTheLevelScale)
{
    struct Case {
        int w, h;
        double s;
        bool full;
    };
    const Case cases[] = {{3000, 2000, 1.0, true},   {3000, 2000, 0.5, false}, {2048, 2048, 1.0, true},
                          {2047, 2048, 1.0, false},  {4096, 4096, 0.5, true},  {4096, 4095, 0.5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CMangaView::IsFullRegion(c.w, c.h, c.s), c.full) << c.w << "x" << c.h << " at " << c.s;

    // A full partial redraw lays a fresh canvas image; a partial one draws
    // over the one it finds.
    for (const double zoom : {1.0, 0.5}) {
        // The region starts at the window's centre, away from the canvas image's corner.
        vt::ViewFixture f(6000, 2100, 300, 200, kPaper);
        vt::FakeTarget target(300, 200);
        f.view.GetInfo()->SetZoom(zoom);
        f.view.Redraw(&target);
        CImage32& canvas = *f.view.GetCanvasImage();
        canvas.SetPixel(0, 0, 0xFF0000FFu);
        f.view.RedrawRegion(&target, 3000, 50, 3000, 2000);
        EXPECT_EQ(canvas.GetPixel(0, 0) == 0xFF0000FFu, zoom == 0.5) << zoom;
    }
}

// Below 100 % a whole redraw leaves out only the page's own last level pixel where it would hold
// part of a run of page pixels; a window that ends inside the page shows the page to its last
// column and row, whatever the scroll.
TEST(DirectPath, BelowZoomOneTheWindowShowsThePageToItsEdges)
{
    const struct {
        const char* what;
        int w, h;
        double scrollX, scrollY;
        bool lastColumnIsPage, lastRowIsPage;
    } cases[] = {
        {"page past the window, centred", 640, 480, 0, 0, true, true},
        {"page past the window, scrolled by odd pixels", 640, 480, 7, -5, true, true},
        {"page past the window, scrolled by parts of pixels", 640, 480, 7.5, -5.75, true, true},
        // 322 x 242 at 25 %: its last level pixel would hold 2 of 4 page columns and rows. The
        // page's right and bottom edges lie inside the window.
        {"page ending in a part-filled level pixel", 322, 242, -20, -15, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt::ViewFixture f(c.w, c.h, 80, 60, kPaper);
        vt::FakeTarget target(80, 60);
        f.view.GetInfo()->SetZoom(0.25);
        f.view.GetInfo()->SetScroll(c.scrollX, c.scrollY);
        f.view.Redraw(&target);
        const uint32_t outside = f.system.GetOutsideColor();
        if (c.lastColumnIsPage) {
            for (int y = 0; y < 60; ++y)
                ASSERT_EQ(target.picture.GetPixel(79, y), kPaper) << "row " << y;
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(target.picture.GetPixel(x, 59), kPaper) << "column " << x;
        } else {
            // The window pixel past the page's last whole level pixel shows the outside.
            const NPOINT edge = f.view.CanvasToScreen(320, 240);
            EXPECT_EQ(target.picture.GetPixel(TruncToInt(edge.x), 10), outside);
            EXPECT_EQ(target.picture.GetPixel(TruncToInt(edge.x) - 1, 10), kPaper);
            EXPECT_EQ(target.picture.GetPixel(10, TruncToInt(edge.y)), outside);
            EXPECT_EQ(target.picture.GetPixel(10, TruncToInt(edge.y) - 1), kPaper);
        }
    }
}

TEST(DirectPath, BelowZoomOneARegionGrowsToWholeLevelPixels)
{
    vt::ViewFixture f(400, 300, 200, 150, kPaper);
    vt::FakeTarget target(200, 150);
    f.view.GetInfo()->SetZoom(1.0 / 3);
    const TMangaMipmapLevel level = f.view.GetInfo()->GetMipmapLevel();
    ASSERT_EQ(level.level, 1);
    ASSERT_NEAR(level.rest, 2.0 / 3, 1e-9);
    f.view.Redraw(&target);
    // Canvas 3 .. 13 grows to 2 .. 14: 6 level pixels.
    f.view.RedrawRegion(&target, 3, 3, 10, 9);
    EXPECT_EQ(f.view.GetWorkImage().Width(), 6);
    EXPECT_EQ(f.view.GetWorkImage().Height(), 5);
}

TEST(DirectPath, VisibleRegionOfAViewLargerThanTheCanvas)
{
    vt::ViewFixture f(200, 100, 400, 300, kPaper);
    vt::FakeTarget target(400, 300);
    f.view.GetInfo()->SetZoom(0.25);
    f.view.Redraw(&target);
    // The canvas is 50 x 25 window pixels in the middle; the rest is the outside colour.
    const NRECT paper = BoxOf(target.picture, kPaper);
    EXPECT_NEAR(paper.width, 50, 1);
    EXPECT_NEAR(paper.height, 25, 1);
    EXPECT_NEAR(paper.x, 175, 1);
    EXPECT_EQ(target.picture.GetPixel(5, 5), f.system.GetOutsideColor());
    EXPECT_EQ(target.picture.GetPixel(395, 295), f.system.GetOutsideColor());

    // Scrolled wholly away: nothing to render, the window shows only the outside colour.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    f.view.GetInfo()->SetScroll(5000, 0);
    f.view.Redraw(&target);
    EXPECT_EQ(BoxOf(target.picture, kPaper), NRECT());
    EXPECT_TRUE(f.view.VisibleRegion(x0, y0, x1, y1, 5000, 0, true));
}

TEST(DirectPath, APartialRedrawShowsADabAndRepaintsOnlyAroundIt)
{
    for (const double zoom : {1.0, 0.25, 2.0}) {
        vt::ViewFixture f(400, 300, 300, 200, kPaper);
        vt::FakeTarget target(300, 200);
        CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1});
        f.view.GetInfo()->SetZoom(zoom);
        f.view.Redraw(&target);
        // An 8 x 8 dab on whole pixels of level 2 around the canvas centre.
        for (int y = 144; y < 152; ++y)
            for (int x = 196; x < 204; ++x)
                layer->GetTile32().SetPixel(x, y, 0xFF0000FFu);
        layer->Update();
        f.view.UpdateRect(196, 144, 8, 8);
        target.repaints.clear();
        f.view.RedrawRegion(&target, 196, 144, 8, 8);
        ASSERT_EQ(target.repaints.size(), 1u) << zoom;
        const NRECT r = target.repaints[0];
        EXPECT_LT(r.width, 40) << zoom;
        // The window pixel over the dab's middle shows it.
        const NPOINT middle = f.view.CanvasToScreen(200, 148);
        const int mx = int(std::floor(middle.x)), my = int(std::floor(middle.y));
        EXPECT_TRUE(r.Contains(mx, my)) << zoom;
        EXPECT_EQ(target.picture.GetPixel(mx, my) & 0xFFFFFFu, 0x0000FFu) << zoom;
        // The same picture as a whole redraw.
        vt::FakeTarget whole(300, 200);
        f.view.Redraw(&whole);
        EXPECT_EQ(CountDifferent(whole.picture, target.picture), 0) << zoom;
    }
}

TEST(DirectPath, ScrollsWithinTheMarginBufferAreOneCopyAndFartherOnesShowTheStepAtOnce)
{
    for (const double angle : {0.0, 1.5707963267948966}) {
        vt::ViewFixture f(300, 200, 400, 300, kPaper);
        f.system.SetLargeRenderBuffer(true);
        ASSERT_TRUE(f.view.Resize(400, 300));
        vt::FakeTarget target(400, 300);
        CMangaViewInfo* info = f.view.GetInfo();
        info->SetAngle(angle);
        f.view.Redraw(&target);
        const NRECT start = BoxOf(target.picture, kPaper);

        // The drag starts: the margin buffer is rendered for this place, where
        // the window already is.
        TRedrawOptions first;
        first.scroll = 1;
        first.force = 1;
        f.view.RedrawWith(&target, &first);
        EXPECT_EQ(f.view.MarginOriginX(), 0);
        EXPECT_EQ(BoxOf(target.picture, kPaper), start) << angle;

        // Reference pictures from a view without margin buffer.
        auto expected = [&](double sx) {
            vt::ViewFixture g(300, 200, 400, 300, kPaper);
            vt::FakeTarget t(400, 300);
            g.view.GetInfo()->SetAngle(angle);
            g.view.GetInfo()->SetScroll(sx, 0);
            g.view.Redraw(&t);
            return BoxOf(t.picture, kPaper);
        };
        // Each step is one repaint of the whole window showing the moved
        // picture: a copy within the buffer's reach, a new render past it.
        struct Step {
            double scrollX;
            int marginOrigin;
        };
        const Step steps[] = {{255, 0}, {256, 256}, {260, 256}, {-300, -300}, {1000, 1000}, {-310, -310}};
        for (const Step& step : steps) {
            info->SetScroll(step.scrollX, 0);
            const size_t repaints = target.repaints.size();
            TRedrawOptions scroll;
            scroll.scroll = 1;
            f.view.RedrawWith(&target, &scroll);
            EXPECT_EQ(f.view.MarginOriginX(), step.marginOrigin) << step.scrollX;
            EXPECT_EQ(BoxOf(target.picture, kPaper), expected(step.scrollX)) << angle << " " << step.scrollX;
            ASSERT_EQ(target.repaints.size(), repaints + 1) << step.scrollX;
            EXPECT_EQ(target.repaints.back(), NRECT(0, 0, 400, 300)) << step.scrollX;
        }
        EXPECT_NE(start, expected(260));
    }
}

TEST(DirectPath, AFailedWorkImageOrMarginBufferKeepsTheOldPicture)
{
    vt::ViewFixture f(600, 400, 200, 150, kPaper);
    PatternLayer(f.engine);
    vt::FakeTarget target(200, 150);
    f.view.Redraw(&target);
    CImageViewWin32 shown(200, 150);
    shown.Blt(0, 0, target.picture);
    const size_t repaints = target.repaints.size();

    // Work image: a partial redraw of a large region with memory only for the buffers.
    f.view.GetInfo()->SetScroll(40, 30);
    {
        AllocLimitScope limit(64 * 1024);
        f.view.RedrawRegion(&target, 0, 0, 590, 390);
    }
    EXPECT_EQ(target.repaints.size(), repaints);
    EXPECT_EQ(CountDifferent(shown, target.picture), 0);

    // Margin buffer turned on after sizing, and no memory to make it.
    f.system.SetLargeRenderBuffer(true);
    {
        AllocLimitScope limit(64 * 1024);
        TRedrawOptions scroll;
        scroll.scroll = 1;
        f.view.RedrawWith(&target, &scroll);
    }
    EXPECT_EQ(target.repaints.size(), repaints);
    EXPECT_EQ(CountDifferent(shown, target.picture), 0);
    // With memory again the scroll renders and shows the moved picture.
    TRedrawOptions scroll;
    scroll.scroll = 1;
    f.view.RedrawWith(&target, &scroll);
    scroll.force = 0;
    f.view.RedrawWith(&target, &scroll);
    EXPECT_GT(CountDifferent(shown, target.picture), 0);
}

TEST(DirectPath, TheScrollCachePathShowsWhatTheRendererDraws)
{
    for (const bool threads : {false, true}) {
        vt::MultiThreadScope mt(threads);
        for (const double zoom : {1.0, 0.5, 2.0}) {
            vt::ViewFixture f(1200, 600, 300, 200, kPaper);
            f.system.SetScrollCache(true);
            ASSERT_TRUE(f.view.Resize(300, 200));
            PatternLayer(f.engine);
            f.view.GetInfo()->SetZoom(zoom);
            f.view.GetInfo()->SetScroll(123, 45);
            vt::FakeTarget cached(300, 200);
            TRedrawOptions scroll;
            scroll.scroll = 1;
            f.view.RedrawWith(&cached, &scroll);
            int count = 0, capacity = 0;
            f.view.GetScrollCache().MemoryStats(count, capacity);
            EXPECT_GT(count, 0);

            f.system.SetScrollCache(false);
            vt::FakeTarget direct(300, 200);
            TRedrawOptions again;
            again.scroll = 1;
            f.view.RedrawWith(&direct, &again);
            EXPECT_EQ(CountDifferent(cached.picture, direct.picture), 0) << zoom << " threads " << threads;
        }
    }
}

// Every kind of redraw shows the layer as it is after edits and their undo,
// with the margin buffer and the scroll cache on (as a new program has them):
// a stale block or margin picture would bring back the pixels of before.
TEST(DirectPath, EditsAndTheirUndoReachEveryRedrawWithTheDisplayCachesOn)
{
    for (const bool threads : {false, true}) {
        vt::MultiThreadScope mt(threads);
        for (const double zoom : {1.0, 0.5}) {
            vt::ViewFixture f(1200, 600, 300, 200, kPaper);
            f.system.SetScrollCache(true);
            f.system.SetLargeRenderBuffer(true);
            ASSERT_TRUE(f.view.Resize(300, 200));
            CMangaLayer* layer = PatternLayer(f.engine);
            CMangaViewInfo* info = f.view.GetInfo();
            info->SetZoom(zoom);
            vt::FakeTarget target(300, 200);
            f.view.Redraw(&target);
            TRedrawOptions drag;
            drag.scroll = 1;
            drag.force = 1;
            f.view.RedrawWith(&target, &drag);

            auto reference = [&](double sx, double sy) {
                vt::ViewFixture g(1200, 600, 300, 200, kPaper);
                g.system.SetScrollCache(false);
                g.system.SetLargeRenderBuffer(false);
                CMangaLayer* copy = dt::AddSpec(g.engine, {.id = 1});
                copy->GetTile32().Copy(layer->GetTile32());
                copy->Update();
                g.view.GetInfo()->SetZoom(zoom);
                g.view.GetInfo()->SetScroll(sx, sy);
                vt::FakeTarget t(300, 200);
                g.view.Redraw(&t);
                return CImage32(t.picture);
            };
            auto wholeRedrawMatches = [&](const char* when) {
                f.view.Redraw(&target);
                EXPECT_EQ(CountDifferent(target.picture, reference(info->GetScrollX(), info->GetScrollY())), 0)
                    << when << " zoom " << zoom << " threads " << threads;
            };

            // A stroke: the layer changes, the view is told and redraws the part.
            CImageTile32 before;
            before.Copy(layer->GetTile32());
            const NPOINT centre = f.view.ScreenToCanvas(150, 100);
            const int cx = TruncToInt(centre.x), cy = TruncToInt(centre.y);
            for (int y = cy - 20; y < cy + 20; ++y)
                for (int x = cx - 40; x < cx + 40; ++x)
                    layer->GetTile32().SetPixel(x, y, 0xFF0000FFu);
            layer->UpdateRect(cx - 40, cy - 20, 80, 40);
            f.view.UpdateRect(cx - 40, cy - 20, 80, 40);
            f.view.RedrawRegion(&target, cx - 40, cy - 20, 80, 40);
            wholeRedrawMatches("after the stroke");

            // Scrolls: the margin buffer is rendered anew (the window lags
            // one scroll), then copied.
            info->SetScroll(-300, 0);
            TRedrawOptions far;
            far.scroll = 1;
            f.view.RedrawWith(&target, &far);
            info->SetScroll(-310, 0);
            TRedrawOptions near;
            near.scroll = 1;
            f.view.RedrawWith(&target, &near);
            EXPECT_EQ(CountDifferent(target.picture, reference(-310, 0)), 0) << "scrolled, zoom " << zoom;
            wholeRedrawMatches("after the scroll");

            // Undo: the old pixels come back and the view drops its caches.
            layer->GetTile32().Copy(before);
            layer->Update();
            static_cast<IMangaView&>(f.view).ClearCache();
            f.view.RedrawRegion(&target, cx - 40, cy - 20, 80, 40);
            wholeRedrawMatches("after the undo");
            info->SetScroll(0, 0);
            TRedrawOptions back;
            back.scroll = 1;
            f.view.RedrawWith(&target, &back);
            f.view.RedrawWith(&target, &back);
            EXPECT_EQ(CountDifferent(target.picture, reference(0, 0)), 0) << "scrolled back, zoom " << zoom;
        }
    }
}

// A change of how a layer is composed, made as the property commands make it (the layer
// changed, then a plain redraw, the view not told which area changed), reaches the next redraw of
// every kind with the display caches on: the scroll cache's blocks and the margin buffer held the
// layer as it was drawn before, and a halftone applied in the property dialog stayed flat grey.
TEST(DirectPath, LayerPropertyChangesReachEveryRedrawWithTheDisplayCachesOn)
{
    struct Layers {
        CMangaLayer* tone;  // 8 bits: a grey area, with or without a screen
        CMangaLayer* over;  // 32 bits: a square over part of it, at the view's top left
    };
    // The square given an edge effect of this width and strength.
    const auto edge = [](int width, int strength) {
        return [=](CMangaEngine&, Layers& l) {
            l.over->GetProp().effect = 1;
            l.over->GetProp().wcEdgePx = width;
            l.over->GetProp().wcEdgeAlpha = strength;
            l.over->Update();
        };
    };
    const struct {
        const char* name;
        std::function<void(CMangaEngine&, Layers&)> before;  // the state the page shows first
        std::function<void(CMangaEngine&, Layers&)> change;
    } changes[] = {
        {"screen applied", nullptr,
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(1, 60, true);
             l.tone->UpdateHalftone();
         }},
        {"screen ruling",
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(1, 60, true);
             l.tone->UpdateHalftone();
         },
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(1, 30, true);
             l.tone->UpdateHalftone();
         }},
        {"screen pattern",
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(1, 40, true);
             l.tone->UpdateHalftone();
         },
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(2, 40, true);
             l.tone->UpdateHalftone();
         }},
        {"screen taken off",
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(1, 60, true);
             l.tone->UpdateHalftone();
         },
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(0, 60, true);
             l.tone->UpdateHalftone();
         }},
        {"resolution under a screen",
         [](CMangaEngine&, Layers& l) {
             l.tone->SetHalftone(1, 60, true);
             l.tone->UpdateHalftone();
         },
         [](CMangaEngine& e, Layers&) {
             e.SetDpi(e.GetDpi() / 2);
             e.UpdateAfterDpi();
         }},
        {"opacity", nullptr, [](CMangaEngine&, Layers& l) { l.tone->SetAlpha(70); }},
        {"blend mode", nullptr, [](CMangaEngine&, Layers& l) { l.over->SetMode(3); }},
        {"layer colour", nullptr, [](CMangaEngine&, Layers& l) { l.tone->SetColor(0xFF2060C0u); }},
        {"hidden", nullptr, [](CMangaEngine&, Layers& l) { l.over->SetVisible(false); }},
        {"clipped to the layer below", nullptr, [](CMangaEngine&, Layers& l) { l.over->SetClipping(true); }},
        {"edge effect", nullptr, edge(6, 255)},
        {"edge width", edge(6, 255), edge(12, 255)},
        {"edge strength", edge(6, 255), edge(6, 110)},
    };
    for (const bool threads : {false, true}) {
        vt::MultiThreadScope mt(threads);
        for (const double zoom : {1.0, 0.5})
            for (const auto& c : changes) {
                const std::string what = std::string(c.name) + ", zoom " + std::to_string(zoom) +
                                         (threads ? ", threads" : "");
                vt::ViewFixture f(700, 500, 300, 200, kPaper);
                f.system.SetScrollCache(true);
                f.system.SetLargeRenderBuffer(true);
                ASSERT_TRUE(f.view.Resize(300, 200));
                PatternLayer(f.engine);
                Layers l;
                l.tone = dt::AddSpec(f.engine, {.id = 2, .kind = CMangaLayer::k8bpp});
                l.tone->GetTile8().FillRect(20, 20, 660, 460, 128);
                l.tone->Update();
                l.over = dt::AddSpec(f.engine, {.id = 3});
                l.over->GetTile32().FillRect(150, 100, 150, 100, 0xFF20A040u);
                l.over->Update();
                if (c.before)
                    c.before(f.engine, l);
                CMangaViewInfo* info = f.view.GetInfo();
                info->SetZoom(zoom);
                vt::FakeTarget target(300, 200);
                // The page as the user sees it before: drawn whole, scrolled (the margin buffer
                // and the blocks filled) and back.
                f.view.Redraw(&target);
                for (const double dx : {40.0, -40.0}) {
                    info->ScrollBy(dx, 0);
                    TRedrawOptions scroll;
                    scroll.scroll = 1;
                    f.view.RedrawWith(&target, &scroll);
                }
                f.view.Redraw(&target);
                const CImage32 shownBefore(target.picture);

                // A view that never drew this document before shows what a composition from
                // nothing shows.
                auto fresh = [&] {
                    CMangaView view;
                    view.SetEngine(&f.engine);
                    EXPECT_TRUE(view.Resize(300, 200));
                    view.GetInfo()->SetZoom(zoom);
                    view.GetInfo()->SetScroll(info->GetScrollX(), info->GetScrollY());
                    vt::FakeTarget t(300, 200);
                    view.Redraw(&t);
                    return CImage32(t.picture);
                };
                c.change(f.engine, l);
                f.view.Redraw(&target);
                const CImage32 expected = fresh();
                ASSERT_GT(CountDifferent(shownBefore, expected), 0) << "the change shows, " << what;
                EXPECT_EQ(CountDifferent(target.picture, expected), 0) << "whole redraw, " << what;
                // A scroll within the margin buffer's reach is a copy of it.
                info->ScrollBy(30, 0);
                TRedrawOptions scroll;
                scroll.scroll = 1;
                f.view.RedrawWith(&target, &scroll);
                EXPECT_EQ(CountDifferent(target.picture, fresh()), 0) << "scrolled, " << what;
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Scroll cache

TEST(ScrollCache, BlocksLieOnTheCanvasGridAndScrollingBackIsAllHits)
{
    for (const bool threads : {false, true}) {
        vt::MultiThreadScope mt(threads);
        vt::ViewFixture f(2000, 600, 300, 200, kPaper);
        f.system.SetScrollCache(true);
        ASSERT_TRUE(f.view.Resize(300, 200));
        PatternLayer(f.engine);
        CMangaViewSC& sc = f.view.GetScrollCache();
        CImage32& work = f.view.GetWorkImage();

        const NRECT region(700, 20, 300, 200);
        ASSERT_TRUE(work.Resize(300, 200));
        f.view.RenderRegionCached(region, 0, 1.0);
        EXPECT_EQ(sc.HitPercentage(), 0);
        // The grid starts at 512, 188 pixels left of the region.
        bool found512 = false;
        for (int i = 0; i < sc.SlotCount(); ++i)
            if (sc.Slot(i).image && sc.Slot(i).keyX == 512 && sc.Slot(i).keyY == 0)
                found512 = true;
        EXPECT_TRUE(found512);
        EXPECT_EQ(CountDifferent(work, Direct(f.view, region, 0, 1.0)), 0) << threads;

        const NRECT right(956, 20, 300, 200);
        f.view.RenderRegionCached(right, 0, 1.0);
        EXPECT_LT(sc.HitPercentage(), 100);
        EXPECT_EQ(CountDifferent(work, Direct(f.view, right, 0, 1.0)), 0) << threads;
        f.view.RenderRegionCached(region, 0, 1.0);
        EXPECT_EQ(sc.HitPercentage(), 100) << threads;
        EXPECT_EQ(CountDifferent(work, Direct(f.view, region, 0, 1.0)), 0) << threads;

        // Another level misses once; its blocks are 512 canvas pixels.
        ASSERT_TRUE(work.Resize(150, 100));
        f.view.RenderRegionCached(region, 1, 0.5);
        EXPECT_EQ(sc.HitPercentage(), 0);
        EXPECT_EQ(CountDifferent(work, Direct(f.view, region, 1, 0.5)), 0) << threads;
    }
}

TEST(ScrollCache, LookupTakesEmptySlotsThenTheLeastRecentlyUsed)
{
    CMangaViewSC sc;
    bool hit = true;
    EXPECT_EQ(sc.Lookup(NRECT(0, 0, 256, 256), 0, 1.0, hit, false, 0, 0), nullptr);
    sc.SetCapacity(2);
    TScrollCacheSlot* a = sc.Lookup(NRECT(0, 0, 256, 256), 0, 1.0, hit, false, 0, 0);
    EXPECT_FALSE(hit);
    TScrollCacheSlot* b = sc.Lookup(NRECT(256, 0, 256, 256), 0, 1.0, hit, false, 1, 0);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(a->image->Width(), 256);
    EXPECT_EQ(sc.Lookup(NRECT(0, 0, 256, 256), 0, 1.0, hit, false, 0, 0), a);
    EXPECT_TRUE(hit);
    EXPECT_EQ(a->hits, 1);
    // The same corner at another level scale is another block.
    TScrollCacheSlot* c = sc.Lookup(NRECT(0, 0, 512, 512), 1, 0.5, hit, false, 0, 0);
    EXPECT_FALSE(hit);
    EXPECT_EQ(c, b) << "b was used least recently";
    EXPECT_EQ(c->keyLevelScale, 0.5);
    EXPECT_EQ(c->hits, 0);
    EXPECT_EQ(c->index, 1);
}

TEST(ScrollCache, ADeferredPassNeverReassignsItsOwnSlots)
{
    CMangaViewSC sc;
    sc.SetCapacity(3);
    bool hit = false;
    sc.BeginPass();
    for (int i = 0; i < 5; ++i)
        sc.Lookup(NRECT(i * 256, 0, 256, 256), 0, 1.0, hit, true, i, 0);
    const std::vector<TScrollCacheStack>& work = sc.WorkList();
    ASSERT_EQ(work.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(work[size_t(i)].noSlot, 0);
        EXPECT_EQ(work[size_t(i)].slot->keyX, i * 256);
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(work[size_t(i)].noSlot, 1);
        EXPECT_EQ(work[size_t(i)].slot, nullptr);
    }
    // The next pass may take them back, but not the one it hit.
    sc.BeginPass();
    EXPECT_NE(sc.Lookup(NRECT(0, 0, 256, 256), 0, 1.0, hit, true, 0, 0), nullptr);
    EXPECT_TRUE(hit);
    TScrollCacheSlot* next = sc.Lookup(NRECT(2000, 0, 256, 256), 0, 1.0, hit, true, 1, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(hit);
    EXPECT_EQ(next->index, 1);

    // The path: with too few slots the blocks still reach the work image.
    for (const bool threads : {false, true}) {
        vt::MultiThreadScope mt(threads);
        vt::ViewFixture f(1200, 600, 300, 200, kPaper);
        PatternLayer(f.engine);
        f.view.GetScrollCache().SetCapacity(2);
        CImage32& out = f.view.GetWorkImage();
        const NRECT region(100, 50, 700, 300);
        ASSERT_TRUE(out.Resize(700, 300));
        f.view.RenderRegionCached(region, 0, 1.0);
        EXPECT_EQ(CountDifferent(out, Direct(f.view, region, 0, 1.0)), 0) << threads;
    }
}

// ---------------------------------------------------------------------------------------------
// Display tile cache

TEST(TileCache, CapacityFollowsTheViewSize)
{
    CMangaViewGPU cache(nullptr);
    EXPECT_EQ(cache.SlotCount(), 64);
    EXPECT_NEAR(cache.CapacityMB(), 64 * 65536 * 1e-6, 1e-9);
    cache.SetCapacity(800, 600);
    EXPECT_EQ(cache.SlotCount(), 560);
    EXPECT_EQ(cache.MemoryMB(), 0.0);
}

TEST(TileCache, FetchRendersMissingTilesAndEvictsTheLeastRecentlyUsedFirst)
{
    vt::ViewFixture f(600, 400, 100, 100, kPaper);
    PatternLayer(f.engine);
    CMangaViewGPU& cache = *f.view.GetTileCache();
    CMangaViewDraw* draw = f.view.GetDraw();
    ASSERT_EQ(cache.SlotCount(), 64);
    bool hit = true;
    CImage32* tile = cache.Fetch(draw, 128, 0, 0, 1.0, hit);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(hit);
    CImage32 expected(128, 128);
    draw->DrawTile(&expected, NRECT(128, 0, 128, 128), 0, 1.0, -1);
    EXPECT_EQ(CountDifferent(*tile, expected), 0);
    EXPECT_EQ(cache.Fetch(draw, 128, 0, 0, 1.0, hit), tile);
    EXPECT_TRUE(hit);
    EXPECT_NEAR(cache.MemoryMB(), 65536 * 1e-6, 1e-9);

    // Fill every slot, the level-1 tile first.
    cache.Clear();
    cache.Fetch(draw, 0, 0, 1, 0.5, hit);
    for (int i = 1; i < 64; ++i)
        cache.Fetch(draw, i * 128, 0, 0, 1.0, hit);
    // Each lookup first evicts the least recently used slot, even when it
    // would have been a hit.
    cache.Fetch(draw, 0, 0, 1, 0.5, hit);
    EXPECT_FALSE(hit);
    cache.Fetch(draw, 128, 0, 0, 1.0, hit);
    EXPECT_FALSE(hit);
    // That eviction emptied the slot of (256, 0), in front of the slot of
    // the last tile: the search ends at the first empty slot and misses it.
    cache.Fetch(draw, 63 * 128, 0, 0, 1.0, hit);
    EXPECT_FALSE(hit);
    // A tile in front of the emptied slot is found.
    EXPECT_EQ(cache.Fetch(draw, 128, 0, 0, 1.0, hit), cache.Slot(1).image.get());
    EXPECT_TRUE(hit);
}

TEST(TileCache, InvalidationMarksPartsDirtyAndDropsOtherLevelsAndCoveredTiles)
{
    vt::ViewFixture f(600, 400, 100, 100, kPaper);
    CMangaLayer* layer = PatternLayer(f.engine);
    CMangaViewGPU& cache = *f.view.GetTileCache();
    CMangaViewDraw* draw = f.view.GetDraw();
    bool hit = false;
    cache.Fetch(draw, 0, 0, 1, 0.5, hit);   // level 1 tile over 0 .. 256
    cache.Fetch(draw, 0, 0, 0, 1.0, hit);   // level 0 tile over 0 .. 128
    cache.Fetch(draw, 256, 0, 0, 1.0, hit); // elsewhere
    auto find = [&](int x, double s) -> const TTileCacheSlot* {
        for (int i = 0; i < cache.SlotCount(); ++i)
            if (cache.Slot(i).image && cache.Slot(i).key.x == x && cache.Slot(i).key.y == 0 &&
                cache.Slot(i).keyLevelScale == s)
                return &cache.Slot(i);
        return nullptr;
    };
    for (int y = 10; y < 15; ++y)
        for (int x = 10; x < 15; ++x)
            layer->GetTile32().SetPixel(x, y, 0xFF00FF00u);
    layer->UpdateRect(10, 10, 5, 5);
    cache.InvalidateRect(NRECT(10, 10, 5, 5), 0.5);
    ASSERT_NE(find(0, 0.5), nullptr);
    EXPECT_EQ(find(0, 0.5)->dirty, NRECT(10, 10, 5, 5));
    EXPECT_EQ(find(0, 1.0), nullptr);
    EXPECT_NE(find(256, 1.0), nullptr);

    // The dirty part is rendered again: the tile equals a fresh one.
    const CImage32* tile = cache.Fetch(draw, 0, 0, 1, 0.5, hit);
    EXPECT_FALSE(hit);
    CImage32 expected(128, 128);
    draw->DrawTile(&expected, NRECT(0, 0, 256, 256), 1, 0.5, -1);
    EXPECT_EQ(CountDifferent(*tile, expected), 0);
    EXPECT_EQ(find(0, 0.5)->dirty, NRECT());

    // A worker re-renders only the part: the same bytes.
    for (int y = 100; y < 140; ++y)
        for (int x = 30; x < 60; ++x)
            layer->GetTile32().SetPixel(x, y, 0xFFFF0000u);
    layer->UpdateRect(30, 100, 30, 40);
    cache.InvalidateRect(NRECT(31, 101, 29, 39), 0.5);
    const int index = cache.Reserve(0, 0, 1, 0.5);
    ASSERT_GE(index, 0);
    cache.RenderSlot(draw, index, 0, 0, 1, 0.5, -1);
    draw->DrawTile(&expected, NRECT(0, 0, 256, 256), 1, 0.5, -1);
    EXPECT_EQ(CountDifferent(*cache.Slot(index).image, expected), 0);
    EXPECT_EQ(cache.Reserve(0, 0, 1, 0.5), -1) << "clean now";

    // Covering a whole tile drops it at every level.
    cache.Fetch(draw, 0, 0, 0, 1.0, hit);
    cache.InvalidateRect(NRECT(0, 0, 256, 256), 0.5);
    EXPECT_EQ(find(0, 0.5), nullptr);
    EXPECT_EQ(find(0, 1.0), nullptr);
}

TEST(TileCache, TheTiledPathPlacesTheCanvasLikeTheDirectOne)
{
    struct Case {
        double zoom, angle;
        bool mirrored;
        double scrollX, scrollY;
    };
    const double quarter = 1.5707963267948966;
    const Case cases[] = {{1, 0, false, 0, 0},       {0.5, 0, false, 17, -9},   {3, 0, false, -40, 25},
                          {2, quarter, false, 0, 0}, {1.5, 0, true, 31, 0},     {0.25, 2 * quarter, true, 5, 5}};
    for (const bool threads : {false, true}) {
        vt::MultiThreadScope mt(threads);
        for (const Case& c : cases) {
            vt::ViewFixture f(200, 150, 300, 200, kPaper);
            f.system.SetTileCache(true);
            ASSERT_TRUE(f.view.Resize(300, 200));
            PatternLayer(f.engine);
            vt::FakeTarget target(300, 200);
            CMangaViewInfo* info = f.view.GetInfo();
            info->SetZoom(c.zoom);
            info->SetAngle(c.angle);
            info->SetMirror(c.mirrored);
            info->SetScroll(c.scrollX, c.scrollY);
            f.view.Redraw(&target);
            // Window pixels whose centres lie well outside the canvas show
            // the outside colour, those well inside the pattern.
            int wrong = 0;
            const uint32_t outsideColour = f.system.GetOutsideColor();
            for (int y = 0; y < 200; y += 3)
                for (int x = 0; x < 300; x += 3) {
                    const NPOINT p = f.view.ScreenToCanvas(x + 0.5, y + 0.5);
                    const bool outside = p.x < -2 || p.y < -2 || p.x > 202 || p.y > 152;
                    const bool inside = p.x > 2 && p.y > 2 && p.x < 198 && p.y < 148;
                    const uint32_t shown = target.picture.GetPixel(x, y);
                    if ((outside && shown != outsideColour) || (inside && shown == outsideColour))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << c.zoom << " " << c.angle << " threads " << threads;
            // The same picture as the direct path where the canvas shows at one level pixel per window pixel.
            if (c.zoom == 1 && c.angle == 0) {
                f.system.SetTileCache(false);
                vt::FakeTarget direct(300, 200);
                f.view.Redraw(&direct);
                EXPECT_EQ(CountDifferent(direct.picture, target.picture), 0);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Marching ants

struct AntsFixture : vt::ViewFixture {
    AntsFixture(int w = 100, int h = 80) : vt::ViewFixture(w, h, 200, 160, kPaper)
    {
        view.Redraw(&target);
        target.repaints.clear();
    }
    // A rectangular selection with its outline.
    void Select(int x, int y, int w, int h)
    {
        CMangaSelect* select = engine.GetSelects().ActiveItem();
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                select->GetImage().SetPixel(i, j, 255);
        select->GetAnts().Build(select->GetImage());
    }
    // Pixels that differ from the last presented picture.
    NRECT Changed() const
    {
        NRECT box;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (target.picture.GetPixel(x, y) != view.GetScreen()->GetPixel(x, y))
                    box.AddPoint(x, y);
        return box;
    }
    vt::FakeTarget target{200, 160};
};

TEST(Ants, ATenPixelSquareHasFortyEdgesInDashesThatMoveOnePixelPerPhase)
{
    AntsFixture f;
    f.Select(20, 30, 10, 10);
    ASSERT_EQ(f.engine.GetSelects().ActiveItem()->GetAnts().Edges().size(), 40u);
    const NPOINT corner = f.view.CanvasToScreen(20, 30);
    const int sx = int(corner.x), sy = int(corner.y);
    std::vector<uint32_t> previous;
    for (int phase = 0; phase < 3; ++phase) {
        ASSERT_TRUE(f.view.GetViewEvent()->DrawAnts(&f.target, phase, 0, 0, false, false));
        EXPECT_FALSE(f.view.GetViewEvent()->AntsViaImage());
        std::vector<uint32_t> top;
        for (int i = 0; i < 10; ++i)
            top.push_back(f.target.picture.GetPixel(sx + i, sy));
        // 4 light, 4 dark along the top edge.
        for (int i = 0; i < 10; ++i) {
            const bool dark = ((sx + i + phase) & 7) >= 4;
            EXPECT_EQ(top[size_t(i)], dark ? 0xFF000000u : 0xFFFFFFFFu) << "phase " << phase << " at " << i;
        }
        if (!previous.empty()) {
            for (int i = 1; i < 10; ++i)
                EXPECT_EQ(top[size_t(i) - 1], previous[size_t(i)]) << "moved by one pixel";
        }
        previous = top;
    }
    // Only the outline changed, and only there was repainted.
    EXPECT_EQ(f.Changed(), NRECT(sx, sy, 11, 11));
    ASSERT_FALSE(f.target.repaints.empty());
    EXPECT_TRUE(f.target.repaints.back().ContainsRect(NRECT(sx, sy, 11, 11)));
    // The next presentation erases them.
    f.view.Present(&f.target);
    EXPECT_EQ(f.Changed(), NRECT());
}

TEST(Ants, ZoomBordersRulersAndViaAnImage)
{
    struct Case {
        double zoom;
        int x, y, w, h;
        bool rulers;
    };
    const Case cases[] = {
        {4, 5, 5, 6, 6, false},        // every edge 4 pixels
        {0.5, 10, 10, 40, 40, false},  // one pixel at half the coordinates
        {1, 80, 60, 20, 20, false},    // right and bottom canvas border
        {1, 0, 0, 50, 50, true},       // under the rulers
    };
    for (const Case& c : cases) {
        AntsFixture f;
        f.system.SetRulerShow(c.rulers);
        f.view.GetInfo()->SetZoom(c.zoom);
        if (c.rulers)
            f.view.GetInfo()->SetScroll(-40, -30); // the canvas corner at window (10, 10)
        else
            f.view.CenterOn(c.x + c.w * 0.5, c.y + c.h * 0.5);
        f.view.Redraw(&f.target);
        const NPOINT p0 = f.view.CanvasToScreen(c.x, c.y);
        const NPOINT p1 = f.view.CanvasToScreen(c.x + c.w, c.y + c.h);
        f.Select(c.x, c.y, c.w, c.h);
        ASSERT_TRUE(f.view.GetViewEvent()->DrawAnts(&f.target, 0, 0, 0, false, false));
        const NRECT changed = f.Changed();
        if (c.rulers) {
            // The outline begins under the rulers; nothing is drawn within 20 pixels of the left and top.
            EXPECT_GE(changed.x, 20);
            EXPECT_GE(changed.y, 20);
            EXPECT_EQ(changed.x + changed.width, int(p1.x) + 1);
            continue;
        }
        const bool border = c.x + c.w == 100;
        // Border edges are drawn one pixel inside: the box ends at the last canvas pixel.
        const int right = int(std::floor(p1.x)) + (border ? 0 : 1);
        EXPECT_EQ(changed, NRECT(int(std::floor(p0.x)), int(std::floor(p0.y)), right - int(std::floor(p0.x)),
                                 right - int(std::floor(p0.x))))
            << c.zoom;
    }

    // From 20000 edges on the outline goes through an image; the screen is untouched.
    AntsFixture big(600, 400);
    big.Select(0, 0, 5000, 5001);
    CMangaSelect* select = big.engine.GetSelects().ActiveItem();
    select->GetAnts().Clear();
    for (int i = 0; i < 20000; ++i)
        select->GetAnts().AddEdge(i % 100, i / 100, uint8_t(i & 1));
    CImageViewWin32 screen(200, 160);
    screen.Blt(0, 0, *big.view.GetScreen());
    for (const bool viaImage : {true, false}) {
        // Canvas (250, 120) is at window (50, 40).
        ASSERT_TRUE(big.view.GetViewEvent()->DrawAnts(&big.target, 1, 250, 120, false, viaImage));
        EXPECT_TRUE(big.view.GetViewEvent()->AntsViaImage());
        EXPECT_NE(big.Changed(), NRECT());
        EXPECT_EQ(CountDifferent(screen, *big.view.GetScreen()), 0);
    }
}

TEST(Ants, NothingWithoutOutlineOrWhileHiddenUnlessForced)
{
    AntsFixture f;
    CMangaViewEvent& event = *f.view.GetViewEvent();
    EXPECT_FALSE(event.DrawAnts(&f.target, 0, 0, 0, false, false)) << "no outline";
    f.Select(10, 10, 5, 5);
    f.system.SetAntsShow(false);
    EXPECT_FALSE(event.DrawAnts(&f.target, 0, 0, 0, true, false));
    f.system.SetAntsShow(true);
    f.system.SetSelectPenMode(true);
    EXPECT_FALSE(event.DrawAnts(&f.target, 0, 0, 0, true, false));
    f.system.SetSelectPenMode(false);
    f.system.SetSelectDisplay(0);
    EXPECT_TRUE(event.DrawAnts(&f.target, 0, 0, 0, false, false));
    EXPECT_EQ(f.Changed(), NRECT()) << "colour-only display draws no ants";
    EXPECT_TRUE(event.DrawAnts(&f.target, 0, 0, 0, true, false));
    EXPECT_NE(f.Changed(), NRECT()) << "unless forced";

    // A selection being moved is outlined at its moved place.
    f.view.Present(&f.target);
    f.system.SetSelectDisplay(CMangaSystem::kSelectAnts);
    ASSERT_TRUE(event.DrawAnts(&f.target, 0, 7, -3, false, false));
    const NPOINT moved = f.view.CanvasToScreen(17, 7);
    EXPECT_EQ(f.Changed().x, int(std::floor(moved.x)));
    EXPECT_EQ(f.Changed().y, int(std::floor(moved.y)));
}

} // namespace

// A whole redraw whose turn of the canvas image into the window is a plain
// copy places the picture on the canvas image and the screen at once: the
// screen then holds the canvas image's very pixels, grid included, for odd
// window sizes, scrolls and zooms of a whole level; a zoom between levels
// or above 100 % takes the usual way.
TEST(DisplayPath, AWholeRedrawWithoutATurnPlacesThePictureOnTheScreenToo)
{
    struct Case {
        double zoom;
        int w, h;
        double scrollX, scrollY;
        bool grid, scroll;
        bool copy;
    };
    const Case cases[] = {
        {1.0, 320, 240, 0, 0, true, false, true},   {0.5, 321, 239, 17, -9, true, false, true},
        {0.25, 97, 389, -40, 3, true, true, true},  {1.0, 333, 199, 51, 27, false, true, true},
        {0.75, 320, 240, 0, 0, true, false, false}, {2.0, 320, 240, 10, 10, true, false, false},
    };
    for (const Case& c : cases) {
        vt::ViewFixture f(600, 400, c.w, c.h);
        int index = 0;
        reru::CMangaLayer* layer = f.engine.AddLayer32(index, false);
        for (int y = 0; y < 400; y += 7)
            layer->GetTile32().FillRect(0, y, 600, 3, 0xFF000000u | uint32_t(y * 0x010203));
        layer->Update();
        f.system.GetGrid().GridShow = c.grid;
        f.system.GetGrid().GridUnit = reru::TMangaGrid::kUnitPixel;
        f.system.GetGrid().SetPixelPitch(13, 11);
        f.view.GetInfo()->SetZoom(c.zoom);
        f.view.GetInfo()->SetScroll(c.scrollX, c.scrollY);
        vt::FakeTarget target(c.w, c.h);
        reru::TRedrawOptions o;
        o.scroll = c.scroll ? 1 : 0;
        f.view.RedrawWith(&target, &o);
        const reru::CImage32& canvas = *f.view.GetCanvasImage();
        const reru::CImage32& screen = *f.view.GetScreen();
        EXPECT_EQ(f.view.ScreenIsCanvas(screen, o), c.copy) << c.zoom;
        if (c.copy) {
            EXPECT_EQ(vt::CountDifferent(screen, canvas), 0) << c.zoom << " " << c.w << "x" << c.h;
        }
        EXPECT_EQ(vt::CountDifferent(screen, target.picture), 0) << c.zoom;
    }
}
