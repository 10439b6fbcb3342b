// The points a click tool has placed and not yet finished, against what may happen while they
// wait: redraws, edits of the document, another layer or tool, the dispatcher's reset. Points
// that are kept stay on the window and the next click continues them; points that are dropped
// leave the window and the list alike, and the next click starts a new shape under the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "document/LumbraData.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/CanvasRotate.h"
#include "edit/LayerCommands.h"
#include "view/MangaViewInfo.h"

using namespace reru;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhitePaper = 0xFFFFFFFFu;
// The key code of Escape.
constexpr int kEscape = 0x1B;

// A white 200 x 100 page with a second, empty layer below the current one and an undo history,
// scrolled so that window and page pixels differ, and the real mouse part.
struct ClickFixture : it::EventFixture {
    ClickFixture()
    {
        event.Bind(&view, &tool, &data, &control);
        UseRealMouse();
        AddLayer(&event, kAdd32bpp);
        engine.SetCurrentLayer(0);
        CMangaLayer* layer = engine.GetCurrentLayer();
        layer->GetTile32().Fill(kWhitePaper);
        layer->Update();
        engine.TakeLayerBackup();
        control.SetForeColor(kBlack);
        control.lineWidth = 3;
        control.fillAntiAlias = 0;
        system.SetRightSpoit(false);
        view.GetInfo()->SetScroll(-14, -6);
        view.Redraw(&window);
    }
    void Down(IPOINT s) { event.MouseDown(&window, 1, s.x, s.y, 1.0, 0); }
    void Move(IPOINT s) { event.MouseMove(&window, 1, s.x, s.y, 1.0, 0); }
    void Up(IPOINT s) { event.MouseUp(&window, 1, s.x, s.y, 1.0, 0); }
    void Click(IPOINT s)
    {
        Move(s);
        Down(s);
        Up(s);
    }
    // The second click of a double click: the toolkit's double click, then its press and release.
    void DoubleClick(IPOINT s)
    {
        event.DoubleClick(&window);
        Down(s);
        Up(s);
    }
    // The page point under a window point, as a click there places it.
    CVector2<double> Under(IPOINT s) const
    {
        const NPOINT c = view.ScreenToCanvas(s.x, s.y);
        return {std::trunc(c.x + 0.5), std::trunc(c.y + 0.5)};
    }
    IPOINT Shown(CVector2<double> c) const
    {
        const NPOINT s = view.CanvasToScreen(c.x, c.y);
        return IPOINT(int(std::lround(s.x)), int(std::lround(s.y)));
    }
    // Whether the window shows a band line through the middle of a and b (the black line or the
    // white one beside it, within a pixel).
    bool BandBetween(CVector2<double> a, CVector2<double> b)
    {
        const IPOINT m = Shown({(a.x + b.x) / 2, (a.y + b.y) / 2});
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (window.picture.GetPixel(m.x + dx, m.y + dy) == kBlack)
                    return true;
        return false;
    }
    // Ink of the current layer at the middle of a and b.
    bool InkBetween(CVector2<double> a, CVector2<double> b)
    {
        const CMangaLayer* layer = engine.GetCurrentLayer();
        const int x = int((a.x + b.x) / 2);
        const int y = int((a.y + b.y) / 2);
        for (int dy = -1; dy <= 1; ++dy) {
            const uint32_t p = layer->GetTile32().GetPixel(x, y + dy);
            if (p != kWhitePaper && (p >> 24) != 0)
                return true;
        }
        return false;
    }

    LumbraData data;
};

} // namespace

TEST(ClickPoints, WhatHappensUnderPendingPointsKeepsOrDropsThemEverywhere)
{
    const IPOINT a(40, 20), b(120, 30), pointer(150, 60), next(60, 80), last(170, 85);
    struct State {
        const char* what;
        std::function<void(ClickFixture&)> tool;
        std::function<void(ClickFixture&)> place;
        size_t points;
    };
    const std::vector<State> states = {
        {"two clicks of the line tool", [](ClickFixture& f) { f.tool.SetLine(); },
            [&](ClickFixture& f) {
                f.Click(a);
                f.Click(b);
                f.Move(pointer);
            },
            2},
        {"a drag of the line tool", [](ClickFixture& f) { f.tool.SetLine(); },
            [&](ClickFixture& f) {
                f.Move(a);
                f.Down(a);
                f.Move(IPOINT((a.x + b.x) / 2, (a.y + b.y) / 2));
                f.Move(b);
                f.Up(b);
                f.Move(pointer);
            },
            1},
        {"two clicks of the polygon selection", [](ClickFixture& f) { f.tool.SetSelectPolygon(); },
            [&](ClickFixture& f) {
                f.Click(a);
                f.Click(b);
                f.Move(pointer);
            },
            2},
    };
    struct Action {
        const char* what;
        std::function<void(ClickFixture&, const State&)> act;
        bool kept;
    };
    const std::vector<Action> actions = {
        {"nothing", [](ClickFixture&, const State&) {}, true},
        {"the view redrawn by a tool window", [](ClickFixture& f, const State&) { f.view.Redraw(&f.window); }, true},
        {"the view only presented", [](ClickFixture& f, const State&) { f.view.Present(&f.window); }, true},
        {"the current layer chosen again", [](ClickFixture& f, const State&) { f.engine.SetCurrentLayer(0); }, true},
        {"the same tool chosen again", [](ClickFixture& f, const State& s) { s.tool(f); }, true},
        {"a new layer", [](ClickFixture& f, const State&) { AddLayer(&f.event, kAdd32bpp); }, false},
        {"the page turned", [](ClickFixture& f, const State&) { RotateCanvas(&f.event, kRotate180); }, false},
        {"another layer made current", [](ClickFixture& f, const State&) { f.engine.SetCurrentLayer(1); }, false},
        {"another tool and back", [](ClickFixture& f, const State& s) {
             f.tool.SetBrush();
             f.view.Redraw(&f.window);
             s.tool(f);
         },
            false},
        {"the dispatcher reset at an activation",
            [](ClickFixture& f, const State&) { f.event.Reset(true, &f.window); }, false},
    };

    for (const State& s : states) {
        for (const Action& action : actions) {
            const std::string what = std::string(s.what) + ", then " + action.what;
            ClickFixture f;
            s.tool(f);
            s.place(f);
            ASSERT_EQ(f.event.PendingClickPoints(), s.points) << what;
            const std::vector<CVector2<double>> placed = f.event.GetClickPoints();
            EXPECT_EQ(placed.front(), f.Under(a)) << what;
            const CVector2<double> end = s.points == 2 ? placed.back() : f.Under(pointer);
            ASSERT_TRUE(f.BandBetween(placed.front(), end)) << what << ": the band shows before";
            const double scrollX = f.view.GetInfo()->GetScrollX();
            const double scrollY = f.view.GetInfo()->GetScrollY();
            const double zoom = f.view.GetInfo()->Zoom();

            action.act(f, s);
            // What the program does after every command: the window shows the document anew.
            f.view.Redraw(&f.window);

            EXPECT_EQ(f.event.PendingClickPoints(), action.kept ? s.points : 0u) << what;
            EXPECT_EQ(f.BandBetween(placed.front(), end), action.kept) << what << ": the band agrees with the list";
            EXPECT_EQ(f.view.GetInfo()->GetScrollX(), scrollX) << what;
            EXPECT_EQ(f.view.GetInfo()->GetScrollY(), scrollY) << what;
            EXPECT_EQ(f.view.GetInfo()->Zoom(), zoom) << what;

            // The next click lands under the pointer: after the kept points, or as a new shape.
            f.Click(next);
            std::vector<CVector2<double>> want = action.kept ? placed : std::vector<CVector2<double>>{};
            want.push_back(f.Under(next));
            EXPECT_EQ(f.event.GetClickPoints(), want) << what;
            EXPECT_EQ(f.event.PendingClickPoints(), want.size()) << what;
            EXPECT_TRUE(f.BandBetween(want.front(), want.size() > 1 ? want[1] : f.Under(next))) << what;

            if (!f.tool.IsLine())
                continue;
            // Finished: the line runs through the points the window showed, and only those.
            f.Click(last);
            f.DoubleClick(last);
            EXPECT_TRUE(f.event.GetClickPoints().empty()) << what;
            EXPECT_TRUE(f.InkBetween(f.Under(next), f.Under(last))) << what;
            EXPECT_EQ(f.InkBetween(placed.back(), f.Under(next)), action.kept) << what;
        }
    }
}

// Undo and redo wait while points are pending; once the points are stale they no longer hold
// the history back.
TEST(ClickPoints, StalePointsHoldNothingBack)
{
    ClickFixture f;
    f.tool.SetFillPolygon();
    f.Click(IPOINT(30, 30));
    f.Click(IPOINT(90, 30));
    ASSERT_EQ(f.event.PendingClickPoints(), 2u);
    EXPECT_FALSE(f.event.ClickPointsStale());
    AddLayer(&f.event, kAdd32bpp);
    EXPECT_TRUE(f.event.ClickPointsStale());
    EXPECT_EQ(f.event.PendingClickPoints(), 0u);
    // A double click now finishes nothing: no fill lands on the new layer.
    const int steps = f.data.GetUndo()->GetCount();
    f.DoubleClick(IPOINT(90, 80));
    EXPECT_EQ(f.data.GetUndo()->GetCount(), steps);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    // Escape drops fresh points everywhere too.
    f.Click(IPOINT(30, 30));
    f.Click(IPOINT(90, 30));
    f.Move(IPOINT(90, 80));
    ASSERT_TRUE(f.BandBetween(f.Under(IPOINT(30, 30)), f.Under(IPOINT(90, 30))));
    f.Hold(kEscape);
    f.Let(kEscape);
    EXPECT_EQ(f.event.PendingClickPoints(), 0u);
    EXPECT_FALSE(f.BandBetween(f.Under(IPOINT(30, 30)), f.Under(IPOINT(90, 30))));
    // So does the dispatcher's reset (another window or program activated), at once.
    f.Click(IPOINT(30, 30));
    f.Click(IPOINT(90, 30));
    f.Move(IPOINT(90, 80));
    ASSERT_TRUE(f.BandBetween(f.Under(IPOINT(30, 30)), f.Under(IPOINT(90, 30))));
    f.event.Reset(true, &f.window);
    EXPECT_TRUE(f.event.GetClickPoints().empty());
    EXPECT_FALSE(f.BandBetween(f.Under(IPOINT(30, 30)), f.Under(IPOINT(90, 30))));
}
