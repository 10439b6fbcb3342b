// A whole redraw with nothing changed since the last one shows the canvas
// image that one composed; any change of what the image is composed from
// must compose it anew. The tests mark the kept image with a square that no
// composition draws: it must show after a redraw with nothing changed, and
// after every change the window must show exactly what a composition from
// nothing shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/MangaAlign.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "foundation/MultiThread.h"
#include "tests/view/OverlayTestSupport.h"
#include "tests/view/VectorObjectSupport.h"

using namespace reru;

namespace {

// Fully opaque, so the tests can look for it by exact equality in every picture the canvas image
// is carried into.
constexpr uint32_t kMark = 0xFFFF00FFu;

// 800 x 600 through a 320 x 240 window: a raster layer, a vector layer of
// shapes over it in a blend mode, and a half-opaque raster layer on top.
struct KeptFixture : vt::OverlayFixture {
    // Layers are added from the bottom up. The tests below reach them through the three pointers,
    // and reach the shapes by their index in the vector layer.
    KeptFixture() : vt::OverlayFixture(800, 600, 320, 240, 0xFFF0E8D0u)
    {
        // The grid is part of the composed image, so it has to be on here: with it off, the later
        // changes of pitch would have nothing to show.
        system.GetGrid().GridShow = true;
        int index = 0;
        under = engine.AddLayer32(index, false);
        under->GetTile32().FillRect(50, 40, 500, 400, 0xFF4080C0u);
        under->Update();
        shapes = engine.AddVectorLayer(shapesIndex, false);
        Add(0xFF2040E0u).SetRect(100, 90, 300, 160);
        Add(0xFFE04020u).SetEllipse(330, 220, 380, 300);
        Add(0xFF101010u).SetLine({{20, 560}, {420, 300}, {780, 590}}, false, 1.0, 7);
        // Starts in a mode other than the 3 that the blend mode change sets, so that change is a
        // real one.
        shapes->SetMode(1);
        over = engine.AddLayer32(index, false);
        over->GetTile32().FillRect(420, 60, 300, 480, 0xFF30A070u);
        // Translucent, so what lies below shows through from x 420 to 719 and a change of either
        // opacity or order of the layers reaches the picture.
        over->SetAlpha(150);
        over->Update();
        // The vector layer is left as the selected one. The floating move case below needs another
        // layer and selects it itself.
        engine.GetLayers().SelectSingle(shapesIndex);
    }

    CMangaVector& Add(uint32_t colour) { return vt::AddObject(*shapes, colour); }

    // A square of the mark in the middle of the canvas image, which the
    // middle of the window shows at every zoom and turn.
    void MarkCanvas()
    {
        CImage32& canvas = *view.GetCanvasImage();
        // The square reaches 3 pixels to each side of the middle. Where the screen is scaled or
        // turned from the canvas image, a screen pixel may mix neighbouring image pixels, and this
        // border lets the middle one still come out as the pure mark.
        canvas.FillRect(canvas.Width() / 2 - 3, canvas.Height() / 2 - 3, 7, 7, kMark);
    }
    // Reads the view's screen, not the window, so a caller that cares about the window has to look
    // at the target's picture as well.
    bool MarkShown() { return Screen().GetPixel(Screen().Width() / 2, Screen().Height() / 2) == kMark; }

    // Plain pointers into the engine's layers; the tests never delete them.
    CMangaLayer* under = nullptr;
    CMangaLayer* shapes = nullptr;
    CMangaLayer* over = nullptr;
    // Set before the constructor body runs, so AddVectorLayer is handed 0 here and SelectSingle
    // then uses the same variable.
    int shapesIndex = 0;
};

// Holds whole copies. The next redraw writes into the view's same images, so pointers would end up
// comparing a picture with itself.
struct Shown {
    CImage32 window, screen, canvas, cursor;
};

Shown Take(KeptFixture& f)
{
    // The order must follow the members of Shown: all four have one type, so a swapped pair would
    // still compile and be reported under the wrong name.
    return {f.target.picture, *f.view.GetScreen(), *f.view.GetCanvasImage(), *f.view.GetCursorBuffer()};
}

// The redraw's pictures against those of the same view composing anew.
void ExpectComposedAnew(KeptFixture& f, const std::string& what)
{
    // Has to be taken before the redraw below paints over these pictures.
    const Shown kept = Take(f);
    // Dropping the kept image forces the next redraw to compose while document and view stay the
    // same. Any difference then means the earlier redraw showed something out of date. The view is
    // left holding the fresh composition.
    f.view.ForgetKeptCanvas();
    f.view.Redraw(&f.target);
    const Shown fresh = Take(f);
    EXPECT_EQ(vt::CountDifferent(kept.window, fresh.window), 0) << "window, " << what;
    EXPECT_EQ(vt::CountDifferent(kept.screen, fresh.screen), 0) << "screen, " << what;
    EXPECT_EQ(vt::CountDifferent(kept.canvas, fresh.canvas), 0) << "canvas image, " << what;
    EXPECT_EQ(vt::CountDifferent(kept.cursor, fresh.cursor), 0) << "cursor buffer, " << what;
}

// Zoom is a factor, 1.0 for 100 %, and the turn is in degrees; Show converts it to the radians
// that SetAngle takes.
struct View {
    const char* name;
    double zoom;
    double degrees;
    bool mirrored;
};

// Views where the screen is the canvas image (up to 100 %, no turn) and
// where it is turned or scaled from it.
const View kViews[] = {{"50 %", 0.5, 0, false},   {"25 %", 0.25, 0, false}, {"100 %", 1.0, 0, false},
                       {"200 %", 2.0, 0, false},  {"50 % turned", 0.5, 30, false},
                       {"75 % mirrored", 0.75, 0, true}};

// Puts the view in place and redraws it whole. Centring comes before the scroll, as it would
// otherwise undo the 13 and -9 pixels that move the view off the exact middle.
void Show(KeptFixture& f, const View& v)
{
    f.view.GetInfo()->SetZoom(v.zoom);
    f.view.GetInfo()->SetAngle(v.degrees * 3.141592653589793 / 180.0);
    f.view.GetInfo()->SetMirror(v.mirrored);
    f.view.CenterCanvas();
    f.view.GetInfo()->ScrollBy(13, -9);
    f.view.Redraw(&f.target);
}

} // namespace

// Equal pictures alone would not prove reuse, since composing the same document again gives them
// too. So each combination is checked twice: first that a second redraw changes nothing, then that
// a mark put into the kept image comes through.
TEST(KeptCanvas, ARedrawWithNothingChangedShowsTheKeptImageAsItIs)
{
    for (const bool threads : {true, false})
        for (const bool overlays : {false, true})
            for (const View& v : kViews) {
                // Set before the fixture is built, so even the first composition runs in the
                // chosen mode. The setting outlives the fixture.
                SetMultiThread(threads);
                KeptFixture f;
                // The screen's own overlays go over the kept image once, as over a composed one.
                if (overlays) {
                    f.system.SetRulerShow(true);
                    // Object 1 is the ellipse; with one object selected there is something for the
                    // view to draw on top besides the rulers.
                    f.shapes->GetVectors().SelectSingle(1);
                }
                Show(f, v);
                ASSERT_TRUE(f.view.HasKeptCanvas()) << v.name;
                const Shown first = Take(f);
                // Shown again from the kept image: the same pictures, byte for byte.
                f.view.Redraw(&f.target);
                const Shown again = Take(f);
                EXPECT_EQ(vt::CountDifferent(first.window, again.window), 0) << v.name;
                EXPECT_EQ(vt::CountDifferent(first.screen, again.screen), 0) << v.name;
                EXPECT_EQ(vt::CountDifferent(first.canvas, again.canvas), 0) << v.name;
                EXPECT_EQ(vt::CountDifferent(first.cursor, again.cursor), 0) << v.name;
                // And it is the kept image that is shown, not one composed anew.
                f.MarkCanvas();
                f.view.Redraw(&f.target);
                EXPECT_TRUE(f.MarkShown()) << v.name;
                // The window is 320 x 240, so (160, 120) is its middle. The mark went into the
                // canvas image only, and finding it here and in the cursor buffer shows that both
                // were filled from that image.
                EXPECT_EQ(f.target.picture.GetPixel(160, 120), kMark) << v.name;
                EXPECT_EQ(f.view.GetCursorBuffer()->GetPixel(160, 120), kMark) << v.name;
            }
    // The last passes ran with threads off, so they are switched on for the tests that follow.
    SetMultiThread(true);
}

// Each pair of view and change gets its own fixture: show, mark the kept image, make the change,
// redraw. The mark must be gone, which proves a new composition, and the result must match one
// made from nothing, which proves that no stale part was used.
TEST(KeptCanvas, EveryChangeOfWhatTheImageShowsComposesItAnew)
{
    // A change that redraws on its way must mark the canvas again afterwards, or the missing mark
    // would prove nothing.
    struct Change {
        const char* name;
        std::function<void(KeptFixture&)> make;
    };
    const Change changes[] = {
        {"pixels drawn, rectangle reported",
         [](KeptFixture& f) {
             // The rectangle spans x 300 to 419 and y 250 to 339, around the canvas middle at
             // (400, 300). It is therefore in sight even at 200 %, where the window holds only 160
             // x 120 canvas pixels.
             f.under->GetTile32().FillRect(300, 250, 120, 90, 0xFFC02020u);
             f.under->Update();
             f.view.UpdateRect(300, 250, 120, 90);
         }},
        {"pixels drawn, caches cleared",
         [](KeptFixture& f) {
             f.under->GetTile32().FillRect(300, 250, 120, 90, 0xFFC02020u);
             f.under->Update();
             f.view.ClearCache();
         }},
        // Edits that refresh their plane but do not tell the view.
        {"pixels drawn, only the layer refreshed",
         [](KeptFixture& f) {
             f.under->GetTile32().FillRect(300, 250, 120, 90, 0xFFC02020u);
             f.under->UpdateRect(300, 250, 120, 90);
         }},
        {"pixels of a stroke, only the reduced levels refreshed",
         [](KeptFixture& f) {
             f.under->GetTile32().FillRect(310, 260, 40, 30, 0xFF20C020u);
             f.under->UpdateMipmapsRect(310, 260, 40, 30);
         }},
        {"selection under its tint, only the selection refreshed",
         [](KeptFixture& f) {
             // Switching the display mode is a change of its own. It is redrawn and the mark set
             // again, so that the edit of the selection is the only thing left for the next redraw
             // to notice.
             f.system.SetSelectDisplay(2);
             f.view.Redraw(&f.target);
             f.MarkCanvas();
             CMangaSelect* select = f.engine.GetSelects().ActiveItem();
             // Covers the left half of the canvas, so the edge of the selection runs through the
             // middle of the picture at x 400.
             select->GetImage().FillRect(0, 0, 400, 600, 255);
             select->SetType(CMangaSelect::kPixels);
             select->UpdateAll();
         }},
        {"layer hidden", [](KeptFixture& f) { f.under->SetVisible(false); }},
        {"vector layer hidden", [](KeptFixture& f) { f.shapes->SetVisible(false); }},
        {"opacity", [](KeptFixture& f) { f.over->SetAlpha(40); }},
        {"blend mode", [](KeptFixture& f) { f.shapes->SetMode(3); }},
        {"layer offset", [](KeptFixture& f) { f.over->SetOffset(-30, 20); }},
        {"pending move of a raster layer", [](KeptFixture& f) { f.under->AddMove(21.4, -7.6); }},
        {"pending move of the vector layer", [](KeptFixture& f) { f.shapes->AddMove(-11.6, 5.2); }},
        {"object colour", [](KeptFixture& f) { f.shapes->GetVectors().Get(0)->GetProp().color = 0xFF00C000u; }},
        {"object added",
         [](KeptFixture& f) { f.Add(0xFF800080u).SetEllipse(200, 150, 400, 300); }},
        {"layer added",
         [](KeptFixture& f) {
             // Nothing is drawn on the new layer: its being added must be enough.
             int index = 0;
             f.engine.AddLayer32(index, false)->SetAlpha(255);
         }},
        {"paper colour", [](KeptFixture& f) { f.engine.BgColor() = 0xFF203040u; }},
        {"transparent paper", [](KeptFixture& f) { f.engine.SetCheckerBG(true); }},
        {"checker colour",
         [](KeptFixture& f) {
             // The checker is turned on and drawn first, so that the new colour alone has to cause
             // the next composition.
             f.engine.SetCheckerBG(true);
             f.view.Redraw(&f.target);
             f.MarkCanvas();
             f.system.SetCheckerColor1(0xFF7F0000u);
         }},
        {"outside colour", [](KeptFixture& f) { f.system.SetOutsideColor(0xFF102030u); }},
        {"grid hidden", [](KeptFixture& f) { f.system.GetGrid().GridShow = false; }},
        {"grid in pixels", [](KeptFixture& f) { f.system.GetGrid().SetPixelPitch(37, 41); }},
        {"grid in centimetres", [](KeptFixture& f) { f.system.GetGrid().SetCmPitch(0.5, 0.7); }},
        {"resolution", [](KeptFixture& f) { f.engine.SetDpi(300); }},
        {"zoom", [](KeptFixture& f) { f.view.GetInfo()->SetZoom(f.view.GetInfo()->Zoom() * 1.5); }},
        {"scroll", [](KeptFixture& f) { f.view.GetInfo()->ScrollBy(1, 0); }},
        {"turn", [](KeptFixture& f) { f.view.GetInfo()->SetAngle(f.view.GetInfo()->GetAngle() + 0.2); }},
        {"mirror", [](KeptFixture& f) { f.view.GetInfo()->SetMirror(!f.view.GetInfo()->IsMirrored()); }},
        {"window size", [](KeptFixture& f) { f.view.Resize(300, 220); }},
        {"selection shown as a tint",
         [](KeptFixture& f) {
             f.system.SetSelectDisplay(2);
             f.system.SetSelectPenMode(true);
         }},
        {"redraw without the vector layers", [](KeptFixture&) {}},
    };
    for (const View& v : kViews)
        for (const Change& c : changes) {
            KeptFixture f;
            Show(f, v);
            ASSERT_TRUE(f.view.HasKeptCanvas()) << v.name;
            f.MarkCanvas();
            c.make(f);
            const std::string what = std::string(c.name) + ", " + v.name;
            // Found by its name, so the text here and in the table must stay the same. Its change
            // does nothing, and an ordinary redraw after it would rightly show the mark and fail.
            if (std::string(c.name) == "redraw without the vector layers") {
                TRedrawOptions o;
                o.renderVectorImages = 0;
                // Here the document stays as it is and only the options of the redraw differ. The
                // comparison with a fresh composition is left out because that one redraws with
                // the vector layers.
                f.view.RedrawWith(&f.target, &o);
                EXPECT_FALSE(f.MarkShown()) << what;
                continue;
            }
            f.view.Redraw(&f.target);
            EXPECT_FALSE(f.MarkShown()) << what;
            ExpectComposedAnew(f, what);
        }
}

// While one of these is on, a redraw must leave no kept image behind, because the picture can
// change with no change in the document to tell of it. Once it is undone, keeping must start
// again.
TEST(KeptCanvas, PicturesThatChangeWithoutTheDocumentAreNotKept)
{
    struct Case {
        const char* name;
        std::function<void(KeptFixture&)> make;
        std::function<void(KeptFixture&)> undo;
    };
    const Case cases[] = {
        {"parallel snap guides", [](KeptFixture& f) { f.align.SetSnapMode(SnapParallel); },
         [](KeptFixture& f) { f.align.SetSnapMode(SnapNone); }},
        {"pivot mark",
         [](KeptFixture& f) {
             f.view.SetPivotMarkShown(true);
             // The middle of the canvas, so that the pivot mark falls inside the window.
             f.align.brushBase = CVector2<double>(400, 300);
         },
         [](KeptFixture& f) { f.view.SetPivotMarkShown(false); }},
        {"floating move",
         [](KeptFixture& f) {
             // The fixture leaves the vector layer selected; the move is started on layer 0
             // instead.
             f.engine.GetLayers().SelectSingle(0);
             f.view.GetFloating()->BeginMove(false, false);
         },
         [](KeptFixture& f) { f.view.GetFloating()->End(); }},
    };
    for (const Case& c : cases) {
        KeptFixture f;
        Show(f, kViews[0]);
        c.make(f);
        f.view.Redraw(&f.target);
        EXPECT_FALSE(f.view.HasKeptCanvas()) << c.name;
        // Composed anew by every redraw while it lasts.
        f.MarkCanvas();
        f.view.Redraw(&f.target);
        EXPECT_FALSE(f.MarkShown()) << c.name;
        // Gone again: the first redraw composes, the next shows what it kept.
        c.undo(f);
        f.view.Redraw(&f.target);
        EXPECT_FALSE(f.MarkShown()) << c.name;
        ExpectComposedAnew(f, c.name);
        // Asked after the redraw made inside ExpectComposedAnew, so this is about the image which
        // that composition left.
        EXPECT_TRUE(f.view.HasKeptCanvas()) << c.name;
    }
}

// Redraws of a part or a scroll work on the canvas image too, after which it can no longer stand
// for the whole view.
TEST(KeptCanvas, RedrawsOfPartsAndScrollsComposeTheNextWholeRedraw)
{
    struct Case {
        const char* name;
        std::function<void(KeptFixture&)> redraw;
    };
    const Case cases[] = {
        {"part", [](KeptFixture& f) { f.view.RedrawRegion(&f.target, 300, 200, 50, 40); }},
        {"scroll there and back",
         [](KeptFixture& f) {
             TRedrawOptions o;
             o.scroll = 1;
             // Going 40 pixels out and back ends at the starting position. Comparing the view's
             // position with that of the last whole redraw would find no difference, so the
             // scrolled redraws themselves must make the kept image invalid.
             f.view.GetInfo()->ScrollBy(40, 0);
             f.view.RedrawWith(&f.target, &o);
             f.view.GetInfo()->ScrollBy(-40, 0);
             TRedrawOptions back;
             back.scroll = 1;
             f.view.RedrawWith(&f.target, &back);
         }},
    };
    for (const Case& c : cases) {
        KeptFixture f;
        Show(f, kViews[0]);
        f.MarkCanvas();
        c.redraw(f);
        // Marked a second time, since the partial redraw may have painted over the first mark.
        // Without this the check below could pass for the wrong reason.
        f.MarkCanvas();
        f.view.Redraw(&f.target);
        EXPECT_FALSE(f.MarkShown()) << c.name;
        ExpectComposedAnew(f, c.name);
    }
}
