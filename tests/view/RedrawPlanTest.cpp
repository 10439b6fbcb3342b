// A redraw works out the layers' compositing steps once and hands them to the checks of its kept
// pictures and to everything it composes: on a page of many layers the walk over the stack cost
// a small redraw as much as its pixels, and the checks and every strip once made their own. The
// steps it shares must be those its composition draws by: a screened layer shows its values
// while a filter preview works on the current layer, its dots otherwise, also while the current
// layer's content floats.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>

#include "document/CompositePlan.h"
#include "foundation/MultiThread.h"
#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewFilter.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

// 600 x 400 through a 300 x 200 window at 50 %: a folder holding a clipping group, a screened
// 8-bit layer and a 32-bit one on top, current. With `caches` the scroll cache and the margin
// buffer are on.
struct PlanFixture : vt::ViewFixture {
    explicit PlanFixture(bool caches = true) : vt::ViewFixture(600, 400, 300, 200)
    {
        system.SetScrollCache(caches);
        system.SetLargeRenderBuffer(caches);
        view.Resize(300, 200);
        dt::AddSpec(engine, {.id = 2, .parent = 1})->GetTile32().FillRect(40, 40, 300, 200, 0xFF3060A0u);
        dt::AddSpec(engine, {.id = 3, .parent = 1, .mode = 2, .clipping = true})
            ->GetTile32()
            .FillRect(100, 100, 300, 200, 0xFFC08020u);
        dt::AddSpec(engine, {.id = 1, .kind = CMangaLayer::kFolder});
        tone = dt::AddSpec(engine, {.id = 4, .kind = CMangaLayer::k8bpp});
        tone->GetTile8().FillRect(0, 0, 600, 400, 128);
        tone->SetHalftone(1, 60, true);
        tone->UpdateHalftone();
        top = dt::AddSpec(engine, {.id = 5});
        top->GetTile32().FillRect(400, 250, 120, 100, 0xFF20A040u);
        for (int i = 0; i < engine.GetLayers().Count(); ++i)
            engine.GetLayer(i)->Update();
        view.GetInfo()->SetZoom(0.5);
        view.CenterCanvas();
    }
    CMangaLayer* tone = nullptr;
    CMangaLayer* top = nullptr;
};

int CountUntouched(const CImage32& window)
{
    int n = 0;
    for (int y = 0; y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x)
            n += window.GetPixel(x, y) == vt::FakeTarget::kUntouched;
    return n;
}

TEST(RedrawPlan, EveryKindOfRedrawWorksOutTheLayersStepsOnce)
{
    const struct {
        const char* name;
        bool threads;
        bool caches;
        bool tiles;
        std::function<void(PlanFixture&, vt::FakeTarget&)> redraw;
    } redraws[] = {
        {"whole, composed", false, false, false,
         [](PlanFixture& f, vt::FakeTarget& t) {
             f.view.ClearCache();
             f.view.Redraw(&t);
         }},
        {"whole, composed in strips", true, false, false,
         [](PlanFixture& f, vt::FakeTarget& t) {
             f.view.ClearCache();
             f.view.Redraw(&t);
         }},
        {"whole, composed in blocks of the scroll cache", true, true, false,
         [](PlanFixture& f, vt::FakeTarget& t) {
             f.view.ClearCache();
             f.view.Redraw(&t);
         }},
        {"whole, nothing changed", false, false, false, [](PlanFixture& f, vt::FakeTarget& t) { f.view.Redraw(&t); }},
        {"a dab's rectangle", false, false, false,
         [](PlanFixture& f, vt::FakeTarget& t) {
             f.view.UpdateRect(280, 180, 64, 64);
             f.view.RedrawRegion(&t, 280, 180, 64, 64);
         }},
        {"a scroll past the margin buffer after an edit", true, true, false,
         [](PlanFixture& f, vt::FakeTarget& t) {
             f.view.UpdateRect(0, 0, 600, 400);
             f.view.GetInfo()->ScrollBy(300, 0);
             TRedrawOptions scroll;
             scroll.scroll = 1;
             f.view.RedrawWith(&t, &scroll);
         }},
        {"whole, through the display tiles", true, false, true,
         [](PlanFixture& f, vt::FakeTarget& t) {
             f.view.ClearCache();
             f.view.Redraw(&t);
         }},
    };
    for (const auto& r : redraws) {
        vt::MultiThreadScope mt(r.threads);
        PlanFixture f(r.caches);
        f.system.SetTileCache(r.tiles);
        vt::FakeTarget target(300, 200);
        f.view.Redraw(&target);
        target.picture.Fill(vt::FakeTarget::kUntouched);
        const uint64_t builds = CCompositePlan::Builds();
        r.redraw(f, target);
        EXPECT_EQ(CCompositePlan::Builds() - builds, 1u) << r.name;
        EXPECT_LT(CountUntouched(target.picture), 300 * 200) << "something was shown, " << r.name;
    }
}

// Distinct colours of the window over the screened layer only (left of the other layers).
size_t ColoursOverTheTone(const CImage32& window)
{
    std::set<uint32_t> colours;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 15; ++x)
            colours.insert(window.GetPixel(x, y));
    return colours.size();
}

TEST(RedrawPlan, AScreenedLayerShowsItsValuesWhileTheCurrentLayerIsPreviewedItsDotsWhileItIsTransformed)
{
    const struct {
        const char* name;
        std::function<void(CMangaView&)> begin;
        std::function<void(CMangaView&)> end;
        // The screened layer shows its values meanwhile, else its dots.
        bool values;
    } works[] = {
        {"filter preview", [](CMangaView& v) { v.GetFilter()->Begin(0); }, [](CMangaView& v) { v.GetFilter()->End(); },
         true},
        {"free transform", [](CMangaView& v) { v.GetFloating()->BeginFreeTransform(); },
         [](CMangaView& v) { v.GetFloating()->Cancel(); }, false},
        {"moved free transform",
         [](CMangaView& v) {
             v.GetFloating()->BeginFreeTransform();
             v.GetFloating()->SetMoveX(-30);
         },
         [](CMangaView& v) { v.GetFloating()->Cancel(); }, false},
        {"move", [](CMangaView& v) {
             v.GetFloating()->BeginMove(true, false);
             v.GetFloating()->MoveBy(-30, 0);
         },
         [](CMangaView& v) { v.GetFloating()->Cancel(); }, false},
    };
    for (const bool threads : {false, true})
        for (const auto& w : works) {
            vt::MultiThreadScope mt(threads);
            PlanFixture f;
            vt::FakeTarget target(300, 200);
            f.view.Redraw(&target);
            ASSERT_GT(ColoursOverTheTone(target.picture), 1u) << "the screen's dots, " << w.name;
            w.begin(f.view);
            f.view.ClearAndRedraw(&target);
            if (w.values)
                EXPECT_EQ(ColoursOverTheTone(target.picture), 1u) << "the layer's flat values, " << w.name;
            else
                EXPECT_GT(ColoursOverTheTone(target.picture), 1u) << "the dots kept, " << w.name;
            w.end(f.view);
            f.view.ClearAndRedraw(&target);
            EXPECT_GT(ColoursOverTheTone(target.picture), 1u) << "the dots again, " << w.name;
        }
}

} // namespace
