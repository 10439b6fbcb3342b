/*
 * Checks the questions the event object answers about the document before a tool acts: whether a
 * layer may be edited, what lies under the pointer, and which colour, layer or object a press
 * picks. Tests set the mouse part's press and current points directly, then call one query and
 * compare its answer and any change of current layer or selection. TreeFixture supplies a folder
 * with a child and a vector layer, and TextFixture adds text targets to it. Key state is shared
 * through the platform layer, so tests that hold keys must release them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/MangaLayerOverlay.h"
#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "document/MangaVectorProp.h"
#include "InputTestSupport.h"
#include "view/MangaViewInfo.h"

using namespace reru;

namespace {

// Layers bottom up: 0 folder (id 10), 1 raster layer inside it (id 11), 2
// vector layer at the top level (id 12).
struct TreeFixture : it::EventFixture {
    // Every Add makes its layer current, so a test starts on the vector layer, the last one added,
    // unless it chooses another.
    TreeFixture()
    {
        engine.Reset(200, 100);
        Add(10, -1, CMangaLayer::kFolder);
        Add(11, 10, CMangaLayer::k32bpp);
        Add(12, -1, CMangaLayer::kVector);
    }
    // The parent is given by layer id, not by index, and -1 stands for the top level. The raster
    // layer therefore names 10, the folder's id, although the folder sits at index 0.
    CMangaLayer* Add(int id, int parent, int kind)
    {
        int index = 0;
        // The index goes in by reference, and its value after the call is used to make the new
        // layer current.
        CMangaLayer* layer = engine.GetLayers().Add(index);
        layer->SetEngine(&engine);
        layer->SetSize(200, 100);
        layer->SetType(kind);
        layer->SetId(id);
        layer->SetParentId(parent);
        engine.SetCurrentLayer(index);
        return layer;
    }
    CMangaLayer* Layer(int i) { return engine.GetLayer(i); }
};

TEST(Query, EditingNeedsTheLayerAndItsFoldersShownAndUnlocked)
{
    struct Case {
        const char* what;
        void (*set)(TreeFixture&);
        bool editLayer, navigate;
    };
    // The layer tested sits inside the folder, so flags on both levels count for editing.
    // Navigating ignores all of these flags and fails only for the pointer button. The selection
    // pen lifts a folder's lock but not the block that button 4 causes, and button 2 blocks only
    // when it is set to pick colours.
    const Case cases[] = {
        {"plain", [](TreeFixture&) {}, true, true},
        {"hidden", [](TreeFixture& t) { t.Layer(1)->SetVisible(false); }, false, true},
        {"locked", [](TreeFixture& t) { t.Layer(1)->SetLocked(true); }, false, true},
        {"folder hidden", [](TreeFixture& t) { t.Layer(0)->SetVisible(false); }, false, true},
        {"folder locked", [](TreeFixture& t) { t.Layer(0)->SetLocked(true); }, false, true},
        {"folder locked, selection pen", [](TreeFixture& t) {
             t.Layer(0)->SetLocked(true);
             t.system.SetSelectPenMode(true);
         }, true, true},
        {"no-action pointer", [](TreeFixture& t) { t.mouse->button = 4; }, false, false},
        {"no-action pointer, selection pen", [](TreeFixture& t) {
             t.mouse->button = 4;
             t.system.SetSelectPenMode(true);
         }, false, false},
        {"right button picks colour", [](TreeFixture& t) {
             t.mouse->button = 2;
             t.system.SetRightSpoit(true);
         }, false, false},
        {"right button draws", [](TreeFixture& t) { t.mouse->button = 2; }, true, true},
    };
    for (const Case& c : cases) {
        TreeFixture t;
        // Set before the row's change, as the fixture leaves the vector layer current and that one
        // has no folder.
        t.engine.SetCurrentLayer(1);
        c.set(t);
        EXPECT_EQ(t.event.CanEditLayer(), c.editLayer) << c.what;
        EXPECT_EQ(t.event.CanNavigateOnly(), c.navigate) << c.what;
    }
}

TEST(Query, ParentLoopsInADamagedDocumentEndTheWalk)
{
    TreeFixture t;
    // Layer 11 names 10 as its parent and now 10 names 11, so following parents until -1 would
    // never end.
    t.Layer(0)->SetParentId(11); // the folder claims to sit inside its own member
    t.engine.SetCurrentLayer(1);
    EXPECT_TRUE(t.event.CanEditLayer());
    t.Layer(0)->SetLocked(true);
    // The loop guard must not cut the walk short: the folder's lock still has to be seen before
    // the walk stops.
    EXPECT_FALSE(t.event.CanEditLayer());
}

TEST(Query, TextTargetsCheckTheGivenLayerOrTheCurrentOne)
{
    TreeFixture t;
    // With false as the first argument the index names the target. With true the current layer is
    // the target, and -1 is passed for the index.
    EXPECT_TRUE(t.event.CanEditTextTarget(false, 1));
    t.Layer(1)->SetVisible(false);
    EXPECT_FALSE(t.event.CanEditTextTarget(false, 1));
    // The document has only three layers, so index 7 names none and the answer is no.
    EXPECT_FALSE(t.event.CanEditTextTarget(false, 7));

    // The current raster layer: only its folders count.
    t.engine.SetCurrentLayer(1);
    // Layer 1 is still hidden from the step above, yet the answer is yes. Its own flag would have
    // blocked it in the indexed form.
    EXPECT_TRUE(t.event.CanEditTextTarget(true, -1));
    t.Layer(0)->SetLocked(true);
    EXPECT_FALSE(t.event.CanEditTextTarget(true, -1));
    // A vector layer's own flags count.
    t.engine.SetCurrentLayer(2);
    // The folder is still locked, but the vector layer lies at the top level, outside it.
    EXPECT_TRUE(t.event.CanEditTextTarget(true, -1));
    t.Layer(2)->SetLocked(true);
    EXPECT_FALSE(t.event.CanEditTextTarget(true, -1));
}

TEST(Query, FilledBoxesOnVectorLayersNeedAnUprightView)
{
    TreeFixture t;
    // The fixture's last layer, the vector one, is current, so the limits on rectangles apply from
    // the start.
    t.tool.SetFillRect();
    EXPECT_TRUE(t.event.CanShapeAct());
    t.view.GetInfo()->SetAngle(0.3);
    EXPECT_FALSE(t.event.CanShapeAct());
    // The view is still turned by 0.3, so this shows that the limit depends on the tool and not on
    // the angle alone.
    t.tool.SetFillPolygon();
    EXPECT_TRUE(t.event.CanShapeAct());
    t.tool.SetFrameRect();
    t.view.GetInfo()->SetAngle(0);
    // The angle is back at 0, so the mirror alone is enough to refuse the box.
    t.view.GetInfo()->SetMirror(true);
    EXPECT_FALSE(t.event.CanShapeAct());
    t.engine.SetCurrentLayer(1); // raster layers draw at any angle
    // Tool and mirrored view are unchanged, so only the change of layer can have turned the
    // answer.
    EXPECT_TRUE(t.event.CanShapeAct());

    // With no layers left there is no current layer to draw on, and the query has to answer no.
    t.engine.GetLayers().Clear();
    EXPECT_FALSE(t.event.CanShapeAct());
}

TEST(Query, SelectionUnderThePointer)
{
    it::EventFixture f;
    CImageTile8& mask = f.engine.GetSelects().ActiveItem()->GetImage();
    // The point is cut to pixel (10, 20). Rounding would give (11, 21) and miss the pixel set
    // below.
    f.mouse->current.Set(10.9, 20.9);
    // No mask tile: all counts as selected for painting, nothing as inside.
    EXPECT_EQ(f.event.SelectionAt(), 255);
    EXPECT_FALSE(f.event.InsideSelection());

    // Once a tile holds content, its values are taken literally: the neighbour at (11, 20) now
    // counts as 0 where an empty mask gave 255.
    mask.SetPixel(10, 20, 77);
    EXPECT_EQ(f.event.SelectionAt(), 77);
    EXPECT_TRUE(f.event.InsideSelection());
    f.mouse->current.Set(11, 20);
    EXPECT_EQ(f.event.SelectionAt(), 0);
    EXPECT_FALSE(f.event.InsideSelection());
}

TEST(Query, PointerOnCanvasAndSelectionDragDeltas)
{
    it::EventFixture f;
    struct Case {
        double x, y;
        bool on;
    };
    // The canvas takes in 0 but not its width or height, so 199.9 is on and 200 is off. The -0.1
    // rows need the check to come before any cut to whole numbers, which would turn -0.1 into 0.
    for (Case c : {Case{0, 0, true}, Case{199.9, 99.9, true}, Case{200, 50, false}, Case{50, 100, false},
             Case{-0.1, 5, false}, Case{5, -0.1, false}}) {
        f.mouse->current.Set(c.x, c.y);
        EXPECT_EQ(f.event.PointerOnCanvas(), c.on) << c.x << ", " << c.y;
    }
    f.mouse->press.Set(10, 10);
    f.mouse->current.Set(13.5, 6);
    // The pointer is already 3.5 away from the press, but the deltas stay 0 until a selection drag
    // is under way. Then they are current minus press, 13.5 - 10 and 6 - 10.
    EXPECT_EQ(f.event.DragDeltaX(), 0.0);
    f.mouse->selectionDrag = 1;
    EXPECT_EQ(f.event.DragDeltaX(), 3.5);
    EXPECT_EQ(f.event.DragDeltaY(), -4.0);
}

// A vector layer at index 2 with a text balloon covering (0, 0) .. (39, 29),
// and a text layer at index 3 covering (100, 50) .. (139, 69).
struct TextFixture : TreeFixture {
    TextFixture()
    {
        int index = 0;
        CMangaVector* balloon = Layer(2)->GetVectors().Add(index);
        CImageTile32 picture;
        picture.Resize(40, 30);
        balloon->SetImage(TMangaVectorProp::kText, picture);
        CMangaLayer* text = Add(13, -1, CMangaLayer::kText);
        text->SetSize(40, 20);
        text->SetOffset(100, 50);
        // The hit queries answer only while the text tool is active, so the fixture selects it for
        // every test.
        tool.SetText();
    }
};

TEST(Query, TheTextToolFindsBalloonsAndTextLayersUnderThePointer)
{
    TextFixture t;
    int layer = -1, object = -1;
    t.mouse->current.Set(20, 10);
    t.engine.SetCurrentLayer(1);
    // The last argument decides whether a hit also makes its layer current. With false the raster
    // layer stays current, and with true the balloon's layer takes over.
    EXPECT_TRUE(t.event.HitTextObject(layer, object, false));
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(object, 0);
    EXPECT_EQ(t.engine.GetLayers().ActiveIndex(), 1);
    EXPECT_TRUE(t.event.HitTextObject(layer, object, true));
    EXPECT_EQ(t.engine.GetLayers().ActiveIndex(), 2);
    // A balloon on a vector layer is not a text layer, so the two queries never both answer yes at
    // the points tried here.
    EXPECT_FALSE(t.event.HitTextLayer(layer));

    t.mouse->current.Set(120, 60);
    EXPECT_FALSE(t.event.HitTextObject(layer, object, false));
    EXPECT_TRUE(t.event.HitTextLayer(layer));
    EXPECT_EQ(layer, 3);

    // Hidden or locked targets, other tools and held Space find nothing.
    t.Layer(3)->SetLocked(true);
    EXPECT_FALSE(t.event.HitTextLayer(layer));
    t.mouse->current.Set(20, 10);
    t.Layer(2)->SetVisible(false);
    EXPECT_FALSE(t.event.HitTextObject(layer, object, false));
    t.Layer(2)->SetVisible(true);
    // Only the platform's key state changes and no key event is sent, so the query must read the
    // keyboard itself.
    plat::SetKeyDown(0x20, true);
    EXPECT_FALSE(t.event.HitTextObject(layer, object, false));
    plat::SetKeyDown(0x20, false);
    t.tool.SetBrush();
    EXPECT_FALSE(t.event.HitTextObject(layer, object, false));
}

TEST(Query, TextIsPlacedOnlyWhereNothingTextualIsHit)
{
    TextFixture t;
    t.engine.SetCurrentLayer(2);
    t.mouse->current.Set(150, 90);
    // The pointer at (150, 90) is clear of all text, so the refusal comes from the point passed
    // in. Placing checks both that point and the pointer.
    EXPECT_FALSE(t.event.CanPlaceText(20, 10)); // inside the balloon
    EXPECT_TRUE(t.event.CanPlaceText(60, 10));
    t.mouse->current.Set(120, 60); // the pointer over the text layer
    // The reverse case: (60, 10) is free, but the pointer lies on the text layer.
    EXPECT_FALSE(t.event.CanPlaceText(60, 10));
    t.mouse->current.Set(150, 90);
    // The key is both sent as an event and set in the platform state, so the window and the
    // keyboard agree that X is held.
    t.event.KeyDown(&t.window, 'X');
    plat::SetKeyDown('X', true);
    EXPECT_FALSE(t.event.CanPlaceText(60, 10));
    plat::ReleaseAllKeys();
    t.event.KeyUp(&t.window, 'X');
    // Locks the current layer, so neither text hit nor key is needed for the refusal.
    t.Layer(2)->SetLocked(true);
    EXPECT_FALSE(t.event.CanPlaceText(60, 10));
}

TEST(Query, PicksWithoutAnAnswerFromTheDocumentChangeNothing)
{
    it::EventFixture f;
    f.control.SetForeColor(0xFF112233);
    // Outside the canvas there is no colour; over empty pixels no layer.
    f.mouse->current.Set(-5, 10);
    // The 0 means no refresh is asked for, and the foreground colour has to stay as it was set.
    EXPECT_EQ(f.event.PickColour(), 0u);
    EXPECT_EQ(f.control.GetForeColor(), 0xFF112233u);
    f.mouse->press.Set(10, 10);
    EXPECT_EQ(f.event.PickLayer(&f.window), 0u);
    // A pick that finds no layer must not commit anything through the mouse part.
    EXPECT_EQ(f.mouse->commits, 0);
}

TEST(Query, PicksReadTheDocument)
{
    it::EventFixture f;
    f.engine.GetLayer(0)->GetTile32().SetPixel(10, 10, 0xFF4080C0);
    int index = 0;
    f.engine.DuplicateLayer(index);
    // The copy starts with the same ink, so it is cleared. Afterwards (10, 10) has ink only on
    // layer 0 and (20, 10) only on layer 1, and each pick has one right answer.
    f.engine.GetLayer(1)->GetTile32().Clear();
    f.engine.GetLayer(1)->GetTile32().SetPixel(20, 10, 0xFF000000);
    ASSERT_EQ(f.engine.GetLayers().ActiveIndex(), 1);

    f.mouse->current.Set(10, 10);
    // The upper layer is empty at this point, so the colour shows through from the layer below it,
    // not from the current layer.
    EXPECT_EQ(f.event.PickColour(), uint32_t(reru::RefreshColourWindow));
    EXPECT_EQ(f.control.GetForeColor(), 0xFF4080C0u);

    // The topmost layer with ink under the press becomes current.
    f.mouse->press.Set(10, 10);
    EXPECT_NE(f.event.PickLayer(&f.window), 0u);
    EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 0);
    EXPECT_EQ(f.mouse->commits, 1);
    f.mouse->press.Set(20, 10);
    EXPECT_NE(f.event.PickLayer(&f.window), 0u);
    EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 1);
}

// The layer pick takes the page pixel the picture shows under the press, not the pixel the press
// point's coordinates are cut to: they differ left of and above the page, where cutting toward
// zero lands on the page's first pixel, and on a view zoomed out, turned or mirrored.
TEST(Query, LayerPickTakesThePagePixelShownUnderThePress)
{
    constexpr double kPi = 3.14159265358979323846;
    const struct {
        const char* what;
        double zoom, degrees;
        bool mirrored;
    } views[] = {
        {"100 %", 1, 0, false},
        {"33 %", 0.3325, 0, false},
        {"66 %, turned and mirrored", 0.665, 30, true},
        {"400 %, turned", 4, 30, false},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        it::EventFixture f;
        int top = 0;
        // Supplies the second layer. Both are cleared so that the only ink is the pixel each step
        // places.
        f.engine.DuplicateLayer(top);
        f.engine.GetLayer(0)->GetTile32().Clear();
        f.engine.GetLayer(1)->GetTile32().Clear();
        CMangaViewInfo& info = *f.view.GetInfo();
        info.SetZoom(v.zoom);
        info.SetAngle(v.degrees * kPi / 180);
        info.SetMirror(v.mirrored);
        // Press points whose cut coordinates name another pixel than the one shown: one left of
        // the page where the page's first column shows next to it, and at 100 % also one the
        // window pixels of the transformed views make.
        std::vector<std::pair<CVector2<double>, IPOINT>> presses;
        // Cut to whole numbers this is (0, 10), a pixel of the page, although the point lies left
        // of it.
        const CVector2<double> left(-0.4, 10.3);
        if (v.zoom == 1)
            presses.push_back({left, f.view.ShownCanvasPixel(left.x, left.y)});
        // Walks the window on a coarse grid and stops at three presses, which keeps the number of
        // picks per view small.
        for (int y = 0; y < 100 && presses.size() < 3; y += 7) {
            for (int x = 0; x < 200 && presses.size() < 3; x += 3) {
                const NPOINT at = f.view.ScreenToCanvas(x, y);
                const IPOINT shown = f.view.ShownCanvasPixel(at.x, at.y);
                const IPOINT cut(static_cast<int>(at.x), static_cast<int>(at.y));
                // The cut pixel must lie on the page, since the first step below puts ink there.
                const bool inside = cut.x >= 0 && cut.x < 200 && cut.y >= 0 && cut.y < 100;
                if (inside && (shown.x != cut.x || shown.y != cut.y))
                    presses.push_back({CVector2<double>(at.x, at.y), shown});
            }
        }
        // Without a press the loop below would check nothing and the view would pass unnoticed.
        ASSERT_FALSE(presses.empty());
        for (const auto& [press, shown] : presses) {
            const IPOINT cut(static_cast<int>(press.x), static_cast<int>(press.y));
            SCOPED_TRACE("press (" + std::to_string(press.x) + ", " + std::to_string(press.y) + ")");
            // Ink where the cut point lies, on the bottom layer; the press must find none there.
            f.engine.GetLayer(0)->GetTile32().Clear();
            f.engine.GetLayer(0)->GetTile32().SetPixel(cut.x, cut.y, 0xFF000000u);
            f.engine.GetLayer(0)->Update();
            // The ink is on layer 0, so starting from layer 1 makes a wrong pick visible as a
            // change of the current layer.
            f.engine.SetCurrentLayer(1);
            f.mouse->press = press;
            EXPECT_EQ(f.event.PickLayer(&f.window), 0u);
            EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 1);
            // A point shown off the page has no pixel to put ink on, so only the first half of the
            // check applies to it.
            if (shown.x < 0 || shown.y < 0)
                continue;
            // Ink on the pixel shown: the press takes its layer.
            f.engine.GetLayer(0)->GetTile32().Clear();
            f.engine.GetLayer(0)->GetTile32().SetPixel(shown.x, shown.y, 0xFF000000u);
            f.engine.GetLayer(0)->Update();
            EXPECT_NE(f.event.PickLayer(&f.window), 0u);
            EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 0);
        }
    }
}

// The selected indices of a list, bottom up, as one string ("0 2").
template <typename List>
std::string SelectedIndices(const List& list)
{
    // The space goes in front of every entry but the first, so items 1 and 3 give "1 3" and an
    // empty selection gives an empty string.
    std::string out;
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsSelected(i))
            out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
}

TEST(Query, LayerPickSelectsTheTopObjectThatDrawsThePixel)
{
    it::EventFixture f;
    f.engine.GetLayer(0)->GetTile32().SetPixel(150, 20, 0xFF000000);
    // Receives the vector layer's index, which the table below expects as the picked layer.
    int top = 0;
    CMangaLayer& vector = *f.engine.GetLayers().Add(top);
    vector.SetEngine(&f.engine);
    vector.SetSize(200, 100);
    vector.SetType(CMangaLayer::kVector);
    vector.SetId(f.engine.GetNextId());
    CMangaVectors& objects = vector.GetVectors();
    int index = 0;
    objects.Add(index)->SetRect(10, 10, 80, 60);
    // Above the rectangle, its box reaching over the rectangle's corner.
    objects.Add(index)->SetEllipse(60, 30, 60, 40);
    objects.Add(index)->SetLine({{20, 85}, {180, 85}}, false, 1.0, 4);
    // A hidden object over everything counts for nothing.
    objects.Add(index)->SetRect(0, 0, 200, 100);
    // Left visible, this last and topmost rectangle would win every pick on the canvas.
    objects.Get(3)->GetProp().visible = false;

    // The ellipse is centred on (90, 50) with radii 30 and 20. For the second row the press is
    // (62.7, 32.7), and (27.3 / 30)² + (17.3 / 20)² is about 1.58. That is over 1 and so outside,
    // and the rectangle below takes the press. The last two rows hit no vector object, so the old
    // selection must survive.
    const struct {
        const char* what;
        int x, y;
        uint32_t mask;
        int layer;
        const char* selected;
    } cases[] = {
        {"the ellipse over the rectangle", 90, 50, 0x100202u, top, "1"},
        {"the ellipse's box but not the ellipse", 62, 32, 0x100202u, top, "0"},
        {"a line, which has no inside", 100, 85, 0x100202u, top, "2"},
        {"ink of the layer below", 150, 20, 0x100202u, 0, "0 2"},
        {"nothing under the point", 150, 60, 0u, 0, "0 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.engine.SetCurrentLayer(0);
        // Objects 0 and 2 together are a selection no single pick can produce, so "0 2" afterwards
        // proves it wasn't touched.
        objects.SelectSingle(0);
        objects.SelectItem(2, true);
        // Adding 0.7 keeps the press within the pixel named in the table but would expose a pick
        // that rounds to the next one.
        f.mouse->press.Set(c.x + 0.7, c.y + 0.7);
        EXPECT_EQ(f.event.PickLayer(&f.window), c.mask);
        EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), c.layer);
        EXPECT_EQ(SelectedIndices(objects), c.selected);
    }
}

TEST(Query, LayerPickSelectsTheTopMaterialUnderThePoint)
{
    it::EventFixture f;
    CMangaLayer& layer = *f.engine.GetLayer(0);
    // Ink everywhere means the layer itself is picked at every point, so even the rows outside
    // both materials return the same mask.
    layer.GetTile32().Fill(0xFF808080);
    CMangaLayerOverlay& overlay = layer.GetOverlay();
    CMangaLayerOverlayProp p;
    p.x0 = 20, p.y0 = 20, p.x1 = 100, p.y1 = 80;
    overlay.AddShape(p, true, true);
    p.x0 = 60, p.y0 = 10, p.x1 = 180, p.y1 = 60;
    overlay.AddShape(p, true, true);
    CMangaLayerOverlayItems& items = overlay.GetItems();
    // The boxes overlap from (60, 20) to (100, 60), so (80, 40) goes to the upper one. (30, 70)
    // lies only in the lower one. (150, 80) lies in neither and is tried with both earlier
    // selections, since each must be kept.
    const struct {
        int x, y;
        int before;
        const char* selected;
    } cases[] = {{80, 40, 0, "1"}, {30, 70, 1, "0"}, {150, 80, 1, "1"}, {150, 80, 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        items.SelectSingle(c.before);
        f.mouse->press.Set(c.x, c.y);
        EXPECT_EQ(f.event.PickLayer(&f.window), 0x100202u);
        EXPECT_EQ(SelectedIndices(items), c.selected);
    }
}

TEST(Query, PointerEventsReachTheMousePart)
{
    it::EventFixture f;
    bool ended = false;
    // Sets the sub-pixel mark, so that the test can see which pointer event clears it: press and
    // move leave it on, the release takes it off.
    f.event.PenSample(&f.window, 10.5, 10, 0.5, 1, ended);
    ASSERT_TRUE(f.event.IsSubpixelInput());
    // The expected values are the recording mouse part's own answers, one for each kind of event,
    // so they also show that the result is passed back unchanged.
    EXPECT_EQ(f.event.MouseDown(&f.window, 1, 3, 4, 0, 0), 0x11u);
    EXPECT_EQ(f.event.MouseMove(&f.window, 1, 5, 6, 0, 0), 0x22u);
    EXPECT_TRUE(f.event.IsSubpixelInput());
    EXPECT_EQ(f.event.MouseUp(&f.window, 2, 7, 8, 0, 0), 0x33u);
    EXPECT_FALSE(f.event.IsSubpixelInput());
    EXPECT_EQ(f.event.DoubleClick(&f.window), 0x44u);
    ASSERT_EQ(f.mouse->calls.size(), 4u);
    // Index 2 is the release, after the press and the move. It must arrive with its own button and
    // position.
    EXPECT_EQ(f.mouse->calls[2].kind, 'U');
    EXPECT_EQ(f.mouse->calls[2].button, 2);
    EXPECT_EQ(f.mouse->calls[2].x, 7.0);
}

} // namespace
