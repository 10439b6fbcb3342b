/*
 * Runs the layer panel's commands on small documents and checks both the layers and the undo step
 * they leave. A test builds its layers through LayerFixture, picks the current or selected ones
 * and passes the fixture's input to a command. It then reads the list back, often as a Stack
 * string that names layers from the bottom up with members below their folder, and looks at the
 * label and kind of the last step before undoing it. Refused commands are recognised by an
 * unchanged list and an empty undo history. The busy flag, the tick source and the progress window
 * are shared by the whole program, so a test that sets one has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/MangaVector.h"
#include "edit/LayerCommands.h"
#include "foundation/ProgressWindow.h"
#include "objects/scene3d/Objects3DList.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "tests/edit/LayerTestSupport.h"
#include "tests/foundation/ProgressReports.h"

using namespace reru;
using et::LayerFixture;

TEST(AddLayer, EachKindCodeAddsItsLayerAboveTheCurrentOneAsOneUndoStep)
{
    // Several codes share a layer type. The 3D entry makes a vector layer, and mask and stencil
    // are both 8-bit masking layers told apart by masking type 0 or 1.
    const struct {
        int code;
        int type;
        bool masking;
        int maskingType;
        const char* name;
        const wchar_t* layerName;
    } cases[] = {
        {kAddFolder, CMangaLayer::kFolder, false, 0, "Layer Add (Folder)", L"Folder"},
        {kAdd1bpp, CMangaLayer::k1bpp, false, 0, "Layer Add (1bpp)", L"Layer"},
        {kAdd8bpp, CMangaLayer::k8bpp, false, 0, "Layer Add (8bpp)", L"Layer"},
        {kAdd32bpp, CMangaLayer::k32bpp, false, 0, "Layer Add (32bpp)", L"Layer"},
        {kAdd64bpp, CMangaLayer::k64bpp, false, 0, "Layer Add (64bpp)", L"Layer"},
        {kAddVector, CMangaLayer::kVector, false, 0, "Layer Add (Vector)", L"Layer"},
        {kAddText, CMangaLayer::kText, false, 0, "Layer Add (Text)", L"Layer"},
        {kAdd3D, CMangaLayer::kVector, false, 0, "Layer Add (3D)", L"Layer"},
        {kAddMask, CMangaLayer::k8bpp, true, 0, "Layer Add (Mask)", L"Mask"},
        {kAddStencil, CMangaLayer::k8bpp, true, 1, "Layer Add (Stencil)", L"Stencil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.Layer(CMangaLayer::k32bpp, L"a");
        f.Layer(CMangaLayer::k32bpp, L"b");
        // With the lower of two layers current, the new one has to land at index 1, between them.
        // Were the upper one current, adding above the current layer and adding on top would look
        // the same.
        f.engine.SetCurrentLayer(0);
        AddLayer(&f.input, c.code);
        ASSERT_EQ(f.engine.GetLayers().Count(), 3);
        const CMangaLayer* added = f.engine.GetLayer(1);
        EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 1);
        EXPECT_EQ(added->Type(), c.type);
        EXPECT_EQ(added->IsMasking(), c.masking);
        EXPECT_EQ(added->GetMaskingType(), c.maskingType);
        // rfind with position 0 can match only at the start, so this checks a prefix and leaves
        // room for whatever follows the base name.
        EXPECT_EQ(added->GetName().rfind(c.layerName, 0), 0u);
        EXPECT_EQ(f.LastLabel(), c.name);
        EXPECT_EQ(f.LastKind(), 40);
        EXPECT_EQ(f.undo.GetCount(), 1);

        // Undo and Redo return the kind of the step they ran, which has to be the 40 that was
        // recorded.
        EXPECT_EQ(f.Undo(), 40);
        EXPECT_EQ(f.Stack(), "a b");
        EXPECT_EQ(f.Redo(), 40);
        // The layer is fetched from the list again, because undo took the one behind added out of
        // it.
        ASSERT_EQ(f.engine.GetLayers().Count(), 3);
        EXPECT_EQ(f.engine.GetLayer(1)->Type(), c.type);
    }

    LayerFixture f;
    AddLayer(&f.input, 16);  // not a kind code
    AddLayer(&f.input, -6);
    EXPECT_EQ(f.engine.GetLayers().Count(), 0);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(AddLayer, ANewLayerBelowAClippingLayerClipsButNotBelowAClippingFolder)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"base");
    f.Layer(CMangaLayer::k32bpp, L"clip")->SetClipping(true);
    f.engine.SetCurrentLayer(0);
    // The new layer lands between base and the clipping layer. It takes the clipping flag on, so
    // the run of clipping layers above base stays unbroken.
    AddLayer(&f.input, kAdd8bpp);
    EXPECT_TRUE(f.engine.GetLayer(1)->IsClipping());

    LayerFixture g;
    g.Layer(CMangaLayer::k32bpp, L"base");
    g.Layer(CMangaLayer::kFolder, L"F")->SetClipping(true);
    g.engine.SetCurrentLayer(0);
    // The same position, but the clipping neighbour above is a folder, and its flag is not passed
    // down.
    AddLayer(&g.input, kAdd8bpp);
    EXPECT_FALSE(g.engine.GetLayer(1)->IsClipping());

    // Above a clipping layer, nothing is inherited.
    LayerFixture h;
    h.Layer(CMangaLayer::k32bpp, L"base");
    h.Layer(CMangaLayer::k32bpp, L"clip")->SetClipping(true);
    // No current layer is set here: the fixture leaves the newest layer, clip, current, so the
    // addition comes out at index 2 with nothing above it.
    AddLayer(&h.input, kAdd8bpp);
    EXPECT_FALSE(h.engine.GetLayer(2)->IsClipping());
}

TEST(AddLayer, GoesIntoAnOpenCurrentFolderAsItsTopmostMember)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    f.Layer(CMangaLayer::kFolder, L"F");
    f.Layer(CMangaLayer::k32bpp, L"b", L"F");
    // The fixture puts b on top; put it inside the folder's run.
    f.engine.GetLayers().Move(1, 2);
    // Open matters here: only an open current folder is shown to take the new layer in.
    f.Named(L"F")->SetFolderOpen(true);
    f.engine.SetCurrentLayer(f.IndexOf(L"F"));
    AddLayer(&f.input, kAdd1bpp);
    // The new layer gets a short name so that Stack shows where it went. In the list n stands
    // directly below F, which makes it the topmost member.
    f.engine.GetCurrentLayer()->SetName(L"n");
    EXPECT_EQ(f.Stack(), "a b[F] n[F] F");
    EXPECT_EQ(f.CurrentName(), "n");

    // A layer beside a member stays in its folder.
    f.engine.SetCurrentLayer(f.IndexOf(L"b"));
    // The current layer is now b, a member and not the folder. The new layer goes right above it,
    // below n, and shares its parent.
    AddLayer(&f.input, kAdd1bpp);
    f.engine.GetCurrentLayer()->SetName(L"m");
    EXPECT_EQ(f.Stack(), "a b[F] m[F] n[F] F");
}

TEST(AddLayer, The3DLayerHoldsOneGuideCentredUnderTheViewAndClampedToTheCanvas)
{
    {
        // The view is not sized: its centre is window point (0, 0), left of
        // and above a canvas scrolled to the middle, so it clamps to 0, 0.
        LayerFixture f(100, 100);
        f.Layer(CMangaLayer::k32bpp, L"a");
        AddLayer(&f.input, kAdd3D);
        const CMangaLayer* layer = f.engine.GetCurrentLayer();
        ASSERT_TRUE(layer->IsVector());
        ASSERT_EQ(layer->GetVectors().Count(), 1);
        const CMangaVector* guide = layer->GetVectors().Get(0);
        EXPECT_EQ(guide->GetType(), 31);
        EXPECT_EQ(guide->GetProp().name, L"3D");
        ASSERT_NE(guide->GetObjects3D(), nullptr);
        EXPECT_EQ(guide->GetRect().width, 640);
        EXPECT_EQ(guide->GetRect().height, 480);
        const NPOINT centre = f.view.ScreenToCanvas(0, 0);
        // Only the centre is clamped to the canvas, not the guide. A centre of 0, 0 puts the
        // corner of the 640 by 480 guide at -320, -240. Even a centre at 100 would leave x at
        // -220, so the guide reaches over the left side in either case.
        const int cx = std::clamp(int(centre.x), 0, 100), cy = std::clamp(int(centre.y), 0, 100);
        EXPECT_EQ(guide->GetRect().x, cx - 320);
        EXPECT_EQ(guide->GetRect().y, cy - 240);
        EXPECT_LT(guide->GetRect().x, 0);
        // The guide starts with its stage and a box on it, the box active.
        const CObjects3DList& list = *guide->GetObjects3D();
        // The order counts: the stage comes first and the box second, and ActiveIndex 1 below
        // refers to the box.
        ASSERT_EQ(list.Count(), 2);
        const CObject3D& stage = *list.Get(0);
        EXPECT_TRUE(stage.IsStage());
        EXPECT_EQ(stage.GetName(), L"Stage");
        // Size and divisions share the ratio 4 to 3: 364 / 4 and 273 / 3 are both 91.
        EXPECT_EQ(stage.GetPlaneParams().x, 364.0);
        EXPECT_EQ(stage.GetPlaneParams().z, 273.0);
        EXPECT_EQ(stage.GetColor(), 0xFFD0D0D0u);
        EXPECT_EQ(stage.divlong, 4);
        EXPECT_EQ(stage.divshort, 3);
        EXPECT_EQ(stage.GetMesh().Count(), 1);
        const CObject3D& box = *list.Get(1);
        EXPECT_EQ(box.GetKind(), CObject3D::kBox);
        EXPECT_EQ(box.GetName(), L"Box1");
        EXPECT_EQ(box.GetColor(), 0xFF40FF40u);
        EXPECT_EQ(box.position, (TVector3{0, 0, 0}));
        EXPECT_EQ(box.GetVertices().Get(0)->y, 100.0);
        EXPECT_EQ(list.ActiveIndex(), 1);
    }
    {
        // A sized view centred on the canvas: the guide is centred on it.
        LayerFixture f(1000, 800);
        ASSERT_TRUE(f.view.Resize(400, 300));
        f.view.CenterOn(500, 400);
        AddLayer(&f.input, kAdd3D);
        const CMangaVector* guide = f.engine.GetCurrentLayer()->GetVectors().Get(0);
        // The view's centre is canvas point 500, 400, well inside the canvas, so no clamping takes
        // part and the corner is at 180, 160. The document had no layer before, which doesn't stop
        // the command.
        EXPECT_EQ(guide->GetRect().x, 500 - 320);
        EXPECT_EQ(guide->GetRect().y, 400 - 240);
    }
}

TEST(AddLayer, AFullListAddsNothingAndRecordsNothing)
{
    // The canvas is tiny because the test fills the list up to kMaxLayers.
    LayerFixture f(8, 8);
    for (int i = 0; i < CMangaEngine::kMaxLayers; ++i)
        f.AddLayer(CMangaLayer::k1bpp);
    AddLayer(&f.input, kAdd32bpp);
    AddLayer(&f.input, kAddFolder);
    // A copy needs a free place in the list as much as a new layer or a folder does.
    DuplicateLayerCommand(&f.input);
    EXPECT_EQ(f.engine.GetLayers().Count(), CMangaEngine::kMaxLayers);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(DuplicateLayer, TheCopyIsNamedCopyOfUnlessItsNameSaysSoAlready)
{
    // The name is searched for "Copy of" at any position and with case respected. "My Copy of X"
    // is therefore kept, while "copy of X" gets the prefix.
    const struct {
        const wchar_t* name;
        const char* copy;
    } cases[] = {
        {L"X", "Copy of X"},
        {L"Copy of X", "Copy of X"},
        {L"My Copy of X", "My Copy of X"},
        {L"copy of X", "Copy of copy of X"},
    };
    for (const auto& c : cases) {
        LayerFixture f;
        f.Layer(CMangaLayer::k32bpp, L"a");
        CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, c.name);
        // One pixel marks the contents, so the check below can tell a real copy from an empty
        // layer of the same type.
        layer->GetTile8().SetPixel(3, 4, 200);
        f.Layer(CMangaLayer::k32bpp, L"b");
        f.engine.SetCurrentLayer(1);
        DuplicateLayerCommand(&f.input);
        ASSERT_EQ(f.engine.GetLayers().Count(), 4);
        EXPECT_EQ(f.CurrentName(), c.copy);
        // The copy goes directly above its original at index 1, not on top of b, and becomes the
        // current layer.
        EXPECT_EQ(f.engine.GetLayers().ActiveIndex(), 2);
        EXPECT_EQ(f.engine.GetLayer(2)->GetTile8().GetPixel(3, 4), 200);
        // The copy needs an id of its own, because members refer to their folder by id.
        EXPECT_NE(f.engine.GetLayer(2)->GetId(), layer->GetId());
        EXPECT_EQ(f.LastLabel(), "Layer (Duplicate)");
        EXPECT_EQ(f.LastKind(), 40);
        f.Undo();
        EXPECT_EQ(f.engine.GetLayers().Count(), 3);
    }
}

TEST(DuplicateLayer, AFolderAndSeveralLayersAreDuplicatedWithTheWholeDocumentRecorded)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    f.Layer(CMangaLayer::kFolder, L"F");
    f.Layer(CMangaLayer::k32bpp, L"b", L"F");
    f.engine.GetLayers().Move(1, 2);
    f.engine.SetCurrentLayer(f.IndexOf(L"F"));
    DuplicateLayerCommand(&f.input);
    // The copied run stands above the original folder, with the member again below its folder.
    // Unlike a single layer, folder and member keep their names.
    EXPECT_EQ(f.Stack(), "a b[F] F b[F] F");
    EXPECT_EQ(f.LastLabel(), "Folder (Duplicate)");
    // Kind 0 is the step that records the whole document, used where several layers change at
    // once. A single duplicated layer is recorded as kind 40.
    EXPECT_EQ(f.LastKind(), 0);
    // The copy's member belongs to the copy of the folder.
    EXPECT_EQ(f.engine.GetLayer(3)->GetParentId(), f.engine.GetLayer(4)->GetId());
    f.Undo();
    EXPECT_EQ(f.Stack(), "a b[F] F");

    f.Select({L"a", L"F"});
    DuplicateLayerCommand(&f.input);
    // Three layers become six: a, F and the member b that comes along with F are each copied once,
    // although b was not selected.
    EXPECT_EQ(f.engine.GetLayers().Count(), 6);
    EXPECT_EQ(f.LastLabel(), "Layers (Duplicate)");
    EXPECT_EQ(f.LastKind(), 0);
    f.Undo();
    EXPECT_EQ(f.Stack(), "a b[F] F");
}

TEST(DeleteLayer, TheOnlyLayerAndLockedLayersAreRefusedWithoutAnUndoStep)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    // Both ways to delete are tried, the command and the direct call for the current layer, and
    // each has to keep the last layer.
    DeleteLayerCommand(&f.input);
    DeleteCurrentLayer(&f.input);
    EXPECT_EQ(f.engine.GetLayers().Count(), 1);

    f.Layer(CMangaLayer::k32bpp, L"b")->SetLocked(true);
    DeleteLayerCommand(&f.input);
    EXPECT_EQ(f.Stack(), "a b");

    // A layer in a locked folder is locked too.
    f.Named(L"b")->SetLocked(false);
    f.Layer(CMangaLayer::kFolder, L"F")->SetLocked(true);
    f.Layer(CMangaLayer::k32bpp, L"c", L"F");
    // The list was a b F c. The move puts c below F, where a member belongs, and c itself stays
    // unlocked, so the refusal can come only from its folder.
    f.engine.GetLayers().Move(2, 3);
    f.engine.SetCurrentLayer(f.IndexOf(L"c"));
    DeleteLayerCommand(&f.input);
    EXPECT_EQ(f.Stack(), "a b c[F] F");

    // Every layer selected: nothing would be left.
    f.Named(L"F")->SetLocked(false);
    // The member c is not selected, but it would go with F. The check therefore has to count
    // members of selected folders and not just the selected layers.
    f.Select({L"a", L"b", L"F"});
    DeleteLayerCommand(&f.input);
    DeleteSelectedLayers(&f.input);
    EXPECT_EQ(f.Stack(), "a b c[F] F");
    // One look at the end covers the refusals above, since they share this fixture's history.
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(DeleteLayer, ALayerIsKeptForUndoAndAFolderGoesWithItsMembers)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    CMangaLayer* b = f.Layer(CMangaLayer::k8bpp, L"b");
    // The pixel shows after undo that the layer came back with its contents and not just its name.
    b->GetTile8().SetPixel(5, 6, 99);
    f.Layer(CMangaLayer::kFolder, L"F");
    f.Layer(CMangaLayer::k32bpp, L"c", L"F");
    f.engine.GetLayers().Move(2, 3);
    f.Layer(CMangaLayer::k32bpp, L"d");

    f.engine.SetCurrentLayer(1);
    DeleteLayerCommand(&f.input);
    EXPECT_EQ(f.Stack(), "a c[F] F d");
    EXPECT_EQ(f.LastLabel(), "Layer (Delete)");
    // A single plain layer has its own kind of step, 41. Deleting a folder or several layers
    // records the whole document, kind 0, even when just one folder was current.
    EXPECT_EQ(f.LastKind(), 41);
    f.Undo();
    EXPECT_EQ(f.Stack(), "a b c[F] F d");
    EXPECT_EQ(f.Named(L"b")->GetTile8().GetPixel(5, 6), 99);

    f.engine.SetCurrentLayer(f.IndexOf(L"F"));
    DeleteLayerCommand(&f.input);
    // Deleting the folder takes c along, because a member left behind would point at a parent that
    // is gone.
    EXPECT_EQ(f.Stack(), "a b d");
    EXPECT_EQ(f.LastLabel(), "Layer (Deletes)");
    EXPECT_EQ(f.LastKind(), 0);
    f.Undo();
    EXPECT_EQ(f.Stack(), "a b c[F] F d");

    // Several: a selected member's folder gone, the others stay.
    f.Select({L"F", L"a"});
    DeleteLayerCommand(&f.input);
    EXPECT_EQ(f.Stack(), "b d");
    EXPECT_EQ(f.LastLabel(), "Layer (Deletes)");
    EXPECT_EQ(f.LastKind(), 0);
}

TEST(LayerFlags, SeveralSelectedLayersTakeTheOppositeOfTheCurrentLayersFlag)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    f.Layer(CMangaLayer::k32bpp, L"b")->SetClipping(true);
    f.Layer(CMangaLayer::kFolder, L"F")->SetFolderOpen(false);
    f.Layer(CMangaLayer::k32bpp, L"c", L"F");
    f.engine.GetLayers().Move(2, 3);  // a b c[F] F
    f.Layer(CMangaLayer::k32bpp, L"d");
    // The clipping flag of the current layer is off, so the toggle turns it on for the selection.
    // The layer b is already on and shows that one value is set for all of them: flipping each
    // layer by itself would turn b off.
    f.Select({L"d", L"b", L"c"});

    ToggleClipping(&f.input);
    EXPECT_TRUE(f.Named(L"d")->IsClipping());
    EXPECT_TRUE(f.Named(L"b")->IsClipping());   // set, not flipped
    EXPECT_FALSE(f.Named(L"c")->IsClipping());  // inside a closed folder
    EXPECT_FALSE(f.Named(L"a")->IsClipping());  // not selected
    EXPECT_EQ(f.LastLabel(), "Clipping2");
    EXPECT_EQ(f.LastKind(), 61);
    f.Undo();
    // The step keeps each layer's earlier value. Undo turns d off again but leaves b on, where it
    // was before the command.
    EXPECT_FALSE(f.Named(L"d")->IsClipping());
    EXPECT_TRUE(f.Named(L"b")->IsClipping());

    // The other two reach into closed folders.
    f.Select({L"d", L"c"});
    ToggleLocked(&f.input);
    EXPECT_TRUE(f.Named(L"d")->Locked());
    EXPECT_TRUE(f.Named(L"c")->Locked());
    EXPECT_EQ(f.LastLabel(), "Locked2");
    // The layers d and c have just been locked, and the lock holds back neither this flag nor the
    // opacity below.
    ToggleProtectAlpha(&f.input);
    EXPECT_TRUE(f.Named(L"c")->ProtectAlpha());
    EXPECT_EQ(f.LastLabel(), "ProtectAlpha2");
    // Opacity is limited to 0 to 255, so 300 becomes 255.
    SetLayerOpacity(&f.input, 300);
    EXPECT_EQ(f.Named(L"d")->GetAlpha(), 255);
    SetLayerOpacity(&f.input, 70);
    EXPECT_EQ(f.Named(L"c")->GetAlpha(), 70);
    EXPECT_EQ(f.Named(L"b")->GetAlpha(), 255);
    EXPECT_EQ(f.LastLabel(), "Opacity2");
    EXPECT_EQ(f.LastKind(), 61);
    // One undo takes back the 70 only, which returns c to the 255 it had before.
    f.Undo();
    EXPECT_EQ(f.Named(L"c")->GetAlpha(), 255);
}

TEST(LayerFlags, OneLayerRecordsItsPropertiesUnderTheFlagsName)
{
    // Each toggle is paired with the getter of the flag it changes, as a pointer to member, so one
    // loop can check the three flags.
    const struct {
        void (*toggle)(IMangaInput*);
        bool (CMangaLayer::*get)() const;
        const char* name;
    } cases[] = {
        {ToggleClipping, &CMangaLayer::IsClipping, "Clipping"},
        {ToggleProtectAlpha, &CMangaLayer::ProtectAlpha, "ProtectAlpha"},
        {ToggleLocked, &CMangaLayer::Locked, "Locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.Layer(CMangaLayer::k32bpp, L"a");
        CMangaLayer* b = f.Layer(CMangaLayer::k32bpp, L"b");
        // The newest layer, b, is current and nothing else is selected. That gives the plain label
        // and kind 60 in place of the "2" labels and kind 61.
        c.toggle(&f.input);
        EXPECT_TRUE((b->*c.get)());
        EXPECT_EQ(f.LastLabel(), c.name);
        EXPECT_EQ(f.LastKind(), 60);
        c.toggle(&f.input);
        EXPECT_FALSE((b->*c.get)());
        // Two toggles made two steps. The first undo brings the flag back on, the second off. The
        // test goes on using b, so undoing a property step has to restore the same layer object.
        f.Undo();
        EXPECT_TRUE((b->*c.get)());
        f.Undo();
        EXPECT_FALSE((b->*c.get)());
    }

    LayerFixture f;
    CMangaLayer* a = f.Layer(CMangaLayer::k32bpp, L"a");
    // The lower limit: -5 becomes 0.
    SetLayerOpacity(&f.input, -5);
    EXPECT_EQ(a->GetAlpha(), 0);
    EXPECT_EQ(f.LastLabel(), "Opacity");
    EXPECT_EQ(f.LastKind(), 60);
    f.Undo();
    EXPECT_EQ(a->GetAlpha(), 255);
}

TEST(ConvertLayer, ConvertsTheCurrentLayerWithTheWholeLayerRecorded)
{
    LayerFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    // The values lie on both sides of the threshold: 200 becomes a set bit and 100 an empty one,
    // so the second pixel's value is lost for the conversions that follow.
    layer->GetTile8().SetPixel(1, 1, 200);
    layer->GetTile8().SetPixel(2, 1, 100);
    ConvertLayerTo1(&f.input);
    EXPECT_TRUE(layer->Is1bpp());
    EXPECT_EQ(layer->GetTile1().GetPixel(1, 1), 1);
    EXPECT_EQ(layer->GetTile1().GetPixel(2, 1), 0);
    EXPECT_EQ(f.LastLabel(), "Layer (to 1bpp)");
    EXPECT_EQ(f.LastKind(), 20);

    // A red 1-bit layer to densities: 255 - luminance 76, and black.
    layer->SetColor(0xFFFF0000u);
    ConvertLayerTo8(&f.input, true);
    EXPECT_TRUE(layer->Is8bpp());
    EXPECT_EQ(layer->GetTile8().GetPixel(1, 1), 179);
    // The darkness of red now sits in the pixel values, 255 - 76 = 179. Keeping the red as well
    // would count it twice, so the layer colour goes to black.
    EXPECT_EQ(layer->GetColor(), 0xFF000000u);
    EXPECT_EQ(f.LastLabel(), "Layer (to 8bpp)");

    ConvertLayerTo32(&f.input);
    EXPECT_TRUE(layer->Is32bpp());
    // The density turns into the alpha of the 32-bit pixel.
    EXPECT_EQ(layer->GetTile32().GetPixel(1, 1) >> 24, 179u);
    EXPECT_EQ(f.LastLabel(), "Layer (to 32bpp)");

    // The same depth records a step that changes nothing.
    ConvertLayerTo32(&f.input);
    // Four steps: to 1, to 8, to 32 and the repeated to 32.
    EXPECT_EQ(f.undo.GetCount(), 4);
    EXPECT_TRUE(layer->Is32bpp());

    // Three undos take back the repeated step, the 32-bit and the 8-bit conversion. The fourth
    // returns the first 8-bit state with its 100, which the 1-bit pixels could not have given
    // back. The layer is asked from the engine each time instead of through the pointer taken at
    // the start.
    f.Undo();
    f.Undo();
    f.Undo();
    ASSERT_TRUE(f.engine.GetCurrentLayer()->Is1bpp());
    f.Undo();
    ASSERT_TRUE(f.engine.GetCurrentLayer()->Is8bpp());
    EXPECT_EQ(f.engine.GetCurrentLayer()->GetTile8().GetPixel(2, 1), 100);
}

// A progress window without widgets that counts what it is told.
class CountingProgressWindow : public CProgressWindowBase {
public:
    bool IsWindowVisible() const override { return visible; }
    void ShowWindow() override
    {
        visible = true;
        ++shows;
    }
    // Hiding leaves shows alone, so the count tells how often the window was opened over several
    // commands.
    void HideWindow() override { visible = false; }
    void SetCancelEnabled(bool) override {}
    int BarMaximum() const override { return 100; }
    // The position is ignored; the tests need to know only that reports arrived.
    void SetBarPosition(int) override { ++reports; }
    std::wstring StatusText() const override { return {}; }
    void SetStatusText(const std::wstring&) override {}
    void RefreshWindow() override {}
    void PumpMessages() override {}

    bool visible = false;
    int shows = 0;
    int reports = 0;
};

TEST(ConvertLayer, ADepthChangeRunsInTheProgressWindowAndReportsThere)
{
    // A large layer takes a second or more to record and convert: the window shows at once, as
    // for the panel's other conversions, hears from the work and goes when it is over.
    uint32_t now = 0;
    // The clock moves on by 200 at each reading. Reports that are spaced out by time then get
    // through without the test having to wait.
    const plat::TickSource clock = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    plat::ReleaseAllKeys();
    CountingProgressWindow window;
    // The window is a local object, so the earlier one must be put back before the function ends.
    // Between here and there the checks are EXPECTs, since a failing ASSERT would return with the
    // local window still installed.
    CProgressWindowBase* previous = InstallProgressWindow(&window);
    LayerFixture f(300, 260);
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    layer->GetTile32().FillRect(10, 10, 280, 240, 0xFF405060u);
    ConvertLayerTo8(&f.input, false);
    EXPECT_TRUE(layer->Is8bpp());
    EXPECT_EQ(window.shows, 1);
    // More than one report shows that the work itself is heard from, not just its end.
    EXPECT_GT(window.reports, 1);
    EXPECT_FALSE(window.visible);
    ConvertLayerTo1(&f.input);
    ConvertLayerTo32(&f.input);
    EXPECT_TRUE(layer->Is32bpp());
    // Each of the three conversions opens the window once and closes it again.
    EXPECT_EQ(window.shows, 3);
    EXPECT_FALSE(window.visible);
    InstallProgressWindow(previous);
    // The installed clock refers to the local now, so it too has to go before the function
    // returns.
    plat::InstallTickSource(clock);
}

TEST(ConvertLayer, LayersWithoutPixelsToConvertAreLeftAsTheyAre)
{
    // A folder would become a 32-bit layer its members still point at, and
    // a vector layer would lose its objects from view.
    const int kinds[] = {CMangaLayer::kFolder, CMangaLayer::kVector, CMangaLayer::k64bpp, CMangaLayer::kText};
    for (int kind : kinds) {
        LayerFixture f;
        CMangaLayer* layer = f.Layer(kind, L"a");
        ConvertLayerTo1(&f.input);
        ConvertLayerTo8(&f.input, false);
        // Text is the exception in this list: it is left alone by the 1-bit and 8-bit conversions
        // but does become a 32-bit layer, as checked after the loop.
        if (kind != CMangaLayer::kText)
            ConvertLayerTo32(&f.input);
        EXPECT_EQ(layer->Type(), kind);
        EXPECT_EQ(f.undo.GetCount(), 0);
    }
    LayerFixture f;
    CMangaLayer* text = f.Layer(CMangaLayer::kText, L"t");
    ConvertLayerTo32(&f.input);
    EXPECT_TRUE(text->Is32bpp());
}

TEST(LayerCommands, DoNothingWhileALongEditHoldsTheBusyFlag)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    f.Layer(CMangaLayer::k32bpp, L"b");
    // The flag is static and outlives the fixture. If it stayed set, the commands of later tests
    // would do nothing.
    CMangaEngine::SetBusy(true);
    AddLayer(&f.input, kAdd32bpp);
    DuplicateLayerCommand(&f.input);
    DeleteLayerCommand(&f.input);
    ToggleClipping(&f.input);
    SetLayerOpacity(&f.input, 3);
    ConvertLayerTo8(&f.input, false);
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.Stack(), "a b");
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_FALSE(f.Named(L"b")->IsClipping());
}
