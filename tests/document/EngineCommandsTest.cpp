/*
 * Checks which editing commands the engine offers for a given layer stack, and which facts it
 * reports about a document, such as the colour depth it needs, its fonts and its object counts.
 * Each test builds a small stack with dt::AddLayer, which leaves the newest layer current, and
 * then changes one property at a time between queries. The order of the steps matters, because
 * later expectations rest on the state left by earlier ones. Layers and objects are addressed by
 * index from the bottom, parents by id.
 */
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentTestSupport.h"

using namespace reru;

namespace {

// A fresh 256 by 256 document. The engine is a member and so is constructed before the
// constructor's body resets it.
struct Doc {
    Doc() { engine.Reset(256, 256); }
    CMangaEngine engine{nullptr, nullptr};
};

TEST(EngineCommands, DeleteNeedsSomethingToRemain)
{
    Doc only;
    dt::AddLayer(only.engine, 1);
    EXPECT_FALSE(only.engine.CanDelete());

    // A folder holding every other layer.
    Doc all;
    // Members are added below their folder and name it by id before it exists; the link holds once
    // layer 3 is added.
    dt::AddLayer(all.engine, 1, 3);
    dt::AddLayer(all.engine, 2, 3);
    dt::AddLayer(all.engine, 3, -1, CMangaLayer::kFolder);
    // The folder is current, and deleting it would take both members along, leaving nothing. With
    // only layer 0 current, the folder and the other member remain.
    EXPECT_FALSE(all.engine.CanDelete());
    all.engine.SetCurrentLayer(0);
    EXPECT_TRUE(all.engine.CanDelete());
    // Every layer selected.
    all.engine.GetLayers().Flags().Set(1, true);
    all.engine.GetLayers().Flags().Set(2, true);
    EXPECT_FALSE(all.engine.CanDelete());
    // Locked through its folder.
    all.engine.SetCurrentLayer(0);
    // The lock sits on the folder at index 2 while its member at index 0 is current, so the lock
    // has to be found through the parent.
    all.engine.GetLayer(2)->SetLocked(true);
    EXPECT_FALSE(all.engine.CanDelete());
    Doc none;
    EXPECT_FALSE(none.engine.CanDelete());
}

TEST(EngineCommands, AddAndDuplicateNearAFullStack)
{
    Doc d;
    CMangaEngine& e = d.engine;
    // 1021 plain layers, one member and its folder make 1023. One more still fits, so the limit
    // tested is 1024: a single copy is possible, while two would make 1025.
    for (int i = 0; i < 1021; ++i)
        dt::AddLayer(e, i + 1);
    dt::AddLayer(e, 2000, 3000);
    dt::AddLayer(e, 3000, -1, CMangaLayer::kFolder); // 1023 layers, a folder of one current
    EXPECT_TRUE(e.CanAddLayer());
    EXPECT_FALSE(e.IsPlainOrEmptyFolder());
    EXPECT_FALSE(e.CanDuplicate()) << "the folder and its member need two places";
    e.SetCurrentLayer(0);
    EXPECT_TRUE(e.IsPlainOrEmptyFolder());
    EXPECT_TRUE(e.CanDuplicate());
    // Two selected need two places.
    e.GetLayers().Flags().Set(5, true);
    EXPECT_FALSE(e.CanDuplicate());
    // This is layer 1024, and the stack is full.
    dt::AddLayer(e, 4000);
    EXPECT_FALSE(e.CanAddLayer());
    EXPECT_FALSE(e.CanDuplicate());
    EXPECT_FALSE(e.CanRasterize());
}

TEST(EngineCommands, FillClearRasterizeByKind)
{
    struct Case {
        int kind;
        bool fill, clear, rasterize;
    };
    // The kinds differ in more than depth: a 64-bit layer can be cleared but not filled, and a
    // vector layer counts here as empty, so there is nothing to clear.
    const Case cases[] = {
        {CMangaLayer::k1bpp, true, true, false},      {CMangaLayer::k8bpp, true, true, false},
        {CMangaLayer::k32bpp, true, true, false},     {CMangaLayer::k64bpp, false, true, false},
        {CMangaLayer::kVector, false, false, true},   {CMangaLayer::kText, false, false, false},
        {CMangaLayer::kFolder, false, false, true},
    };
    for (const Case& c : cases) {
        Doc d;
        CMangaLayer* layer = dt::AddLayer(d.engine, 1, -1, c.kind);
        EXPECT_EQ(d.engine.CanFill(), c.fill) << c.kind;
        EXPECT_EQ(d.engine.CanClear(), c.clear) << c.kind;
        EXPECT_EQ(d.engine.CanRasterize(), c.rasterize) << c.kind;
        layer->SetLocked(true);
        EXPECT_FALSE(d.engine.CanFill());
        EXPECT_FALSE(d.engine.CanClear());
        // Unlocked again, so that the next refusals come from the hidden layer alone.
        layer->SetLocked(false);
        layer->SetVisible(false);
        EXPECT_FALSE(d.engine.CanFill());
        EXPECT_FALSE(d.engine.CanClear());
    }
    // A vector layer with objects can be cleared.
    Doc v;
    CMangaLayer* layer = dt::AddLayer(v.engine, 1, -1, CMangaLayer::kVector);
    int index = 0;
    // The table above covers the vector layer without objects; a single object is enough to change
    // the answer.
    layer->GetVectors().Add(index);
    EXPECT_TRUE(v.engine.CanClear());
}

TEST(EngineCommands, SelectionCommandsNeedContent)
{
    Doc d;
    CMangaEngine& e = d.engine;
    CMangaLayer* layer = dt::AddLayer(e, 1);
    EXPECT_FALSE(e.CanMakeSelection());
    EXPECT_FALSE(e.CanTransformSelection());
    layer->GetTile32().SetPixel(1, 1, 0xFF000000u);
    EXPECT_TRUE(e.CanMakeSelection());
    EXPECT_TRUE(e.CanTransformSelection());
    layer->SetVisible(false);
    // A hidden layer's pixels can still be made into a selection, but not transformed.
    EXPECT_TRUE(e.CanMakeSelection());
    EXPECT_FALSE(e.CanTransformSelection());
    layer->SetVisible(true);
    dt::AddLayer(e, 2);
    e.SetCurrentLayer(0);
    // Layer 0 is visible and has a pixel, so the refusals come from the second selected layer.
    e.GetLayers().Flags().Set(1, true);
    EXPECT_FALSE(e.CanMakeSelection());
    EXPECT_FALSE(e.CanTransformSelection());
}

TEST(EngineCommands, ClippingAndMaskSwitches)
{
    Doc d;
    CMangaEngine& e = d.engine;
    dt::AddLayer(e, 1);
    dt::AddLayer(e, 2);
    CMangaLayer* top = dt::AddLayer(e, 3);
    EXPECT_TRUE(e.CanSetClipping(2));
    EXPECT_FALSE(e.CanSetClipping(0)) << "nothing below";
    // The setters do not ask CanSetClipping, so the test can build a state the command refuses.
    // With layers 0 and 1 both clipped, layer 2 has no base left below it.
    e.GetLayer(0)->SetClipping(true);
    e.GetLayer(1)->SetClipping(true);
    EXPECT_FALSE(e.CanSetClipping(2));
    top->SetClipping(true);
    EXPECT_TRUE(e.CanSetClipping(0)) << "a clipped layer can always be released";
    // The mask switch looks at the current layer, here the top one. While that is clipped it
    // cannot become a mask.
    EXPECT_FALSE(e.CanSetMask(true));
    top->SetClipping(false);
    EXPECT_TRUE(e.CanSetMask(true));
    // The argument is the wanted state: switching off is refused as long as the layer is no mask.
    EXPECT_FALSE(e.CanSetMask(false));
    top->SetMasking(true);
    EXPECT_TRUE(e.CanSetMask(false));
    EXPECT_FALSE(e.CanSetClipping(2));
}

TEST(EngineCommands, OverlayItemOrder)
{
    Doc d;
    CMangaLayer* layer = dt::AddLayer(d.engine, 1);
    EXPECT_FALSE(d.engine.CanMoveOverlayUp());
    EXPECT_FALSE(d.engine.CanMoveOverlayDown());
    auto& items = layer->GetOverlay().GetItems();
    int index = 0;
    for (int i = 0; i < 3; ++i)
        items.Add(index);
    // The last index is the topmost item, so index 2 can only go down and index 0 only up.
    items.SelectSingle(2);
    EXPECT_FALSE(d.engine.CanMoveOverlayUp());
    EXPECT_TRUE(d.engine.CanMoveOverlayDown());
    items.SelectSingle(0);
    EXPECT_TRUE(d.engine.CanMoveOverlayUp());
    EXPECT_FALSE(d.engine.CanMoveOverlayDown());
}

// Objects of the types on a new vector layer.
CMangaLayer* AddVectorLayer(CMangaEngine& e, int id, const std::vector<int32_t>& types)
{
    CMangaLayer* layer = dt::AddLayer(e, id, -1, CMangaLayer::kVector);
    // Objects are added in the order of the list, so a test can find each by its position there.
    for (int32_t type : types) {
        int index = 0;
        layer->GetVectors().Add(index)->GetProp().type = type;
    }
    return layer;
}

TEST(EngineFacts, RequiredDepthLooksAtVisibleLayersOnly)
{
    Doc d;
    CMangaEngine& e = d.engine;
    dt::AddLayer(e, 1, -1, CMangaLayer::k1bpp);
    CMangaLayer* hidden = dt::AddLayer(e, 2);
    hidden->SetVisible(false);
    // The visible layer has 1 bit, but the answer is 8; the hidden 32-bit layer does not count.
    EXPECT_EQ(e.RequiredDepth(), 8);
    hidden->SetVisible(true);
    EXPECT_EQ(e.RequiredDepth(), 32);
    hidden->SetVisible(false);

    CMangaLayer* grey = dt::AddLayer(e, 3, -1, CMangaLayer::k8bpp);
    // White needs no colour depth, nor does black below. Blue does, although the layer itself
    // stores only 8-bit coverage.
    grey->SetColor(0xFFFFFFFFu);
    EXPECT_EQ(e.RequiredDepth(), 8);
    grey->SetColor(0xFF0000FFu);
    EXPECT_EQ(e.RequiredDepth(), 32);
    EXPECT_TRUE(e.HasColouredMonoLayers());
    grey->SetColor(0xFF000000u);
    EXPECT_FALSE(e.HasColouredMonoLayers());

    CMangaLayer* vector = AddVectorLayer(e, 4, {TMangaVectorProp::kRect});
    EXPECT_EQ(e.RequiredDepth(), 8);
    vector->GetVectors().Get(0)->GetProp().color = 0xFFFF0000u;
    EXPECT_EQ(e.RequiredDepth(), 32);
    // Visibility counts for each object too: the red rectangle no longer matters once it is
    // hidden, though its layer still shows.
    vector->GetVectors().Get(0)->GetProp().visible = false;
    EXPECT_EQ(e.RequiredDepth(), 8);
    // An image object asks for 32 bits without any colour being set on it.
    AddVectorLayer(e, 5, {TMangaVectorProp::kImage});
    EXPECT_EQ(e.RequiredDepth(), 32);
    e.GetLayer(4)->SetVisible(false);

    // Colour layers of the other kinds need colour too.
    CMangaLayer* deep = dt::AddLayer(e, 6, -1, CMangaLayer::k64bpp);
    EXPECT_EQ(e.RequiredDepth(), 32);
    deep->SetVisible(false);
    CMangaLayer* text = dt::AddLayer(e, 7, -1, CMangaLayer::kText);
    EXPECT_EQ(e.RequiredDepth(), 8);
    text->GetTextBalloon().SetEdgeColor(0xFF00A000u);
    EXPECT_EQ(e.RequiredDepth(), 8) << "no outline drawn";
    text->GetTextBalloon().SetEdgePixel(2);
    EXPECT_EQ(e.RequiredDepth(), 32);
    // The outline is taken away again, so the 32 that follows comes from the text colour alone.
    text->GetTextBalloon().SetEdgePixel(0);
    text->GetTextBalloon().SetColor(0xFF00A000u);
    EXPECT_EQ(e.RequiredDepth(), 32);
}

TEST(EngineFacts, ATextObjectWithoutAFaceNamesNoFont)
{
    Doc d;
    CMangaEngine& e = d.engine;
    CMangaLayer* layer = AddVectorLayer(e, 1, {TMangaVectorProp::kText, TMangaVectorProp::kText});
    std::vector<std::wstring> names;
    e.CollectFontNames(names);
    EXPECT_TRUE(names.empty());
    // Object 0 still has no face. It must not add an empty name to the list beside "Serif".
    layer->GetVectors().Get(1)->GetTextBalloon().SetFont(L"Serif", 0);
    e.CollectFontNames(names);
    EXPECT_EQ(names, std::vector<std::wstring>{L"Serif"});
}

TEST(EngineFacts, ObjectsFontsAndTemplates)
{
    Doc d;
    CMangaEngine& e = d.engine;
    CMangaLayer* a = AddVectorLayer(e, 1, {TMangaVectorProp::kText, TMangaVectorProp::kComicTemplate,
                                           TMangaVectorProp::kText});
    CMangaLayer* b = AddVectorLayer(e, 2, {TMangaVectorProp::kText, TMangaVectorProp::kComicTemplate});
    dt::AddLayer(e, 3);
    a->GetVectors().Get(0)->GetTextBalloon().SetFont(L"Serif", 0);
    a->GetVectors().Get(2)->GetTextBalloon().SetFont(L"Sans", 0);
    b->GetVectors().Get(0)->GetTextBalloon().SetFont(L"Serif", 0);
    // The list starts with a name in it: collecting adds to what is there and skips names already
    // listed, so "Sans" stays first and "Serif" appears once.
    std::vector<std::wstring> names{L"Sans"};
    e.CollectFontNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Sans", L"Serif"}));
    EXPECT_EQ(e.CountComicTemplates(), 2);
    EXPECT_EQ(e.CountVisibleObjects(), 5);
    b->SetVisible(false);
    a->GetVectors().Get(1)->GetProp().visible = false;
    // Of the 3 + 2 objects, the hidden layer takes away two and the hidden object one, which
    // leaves 2.
    EXPECT_EQ(e.CountVisibleObjects(), 2);

    a->GetVectors().Get(0)->GetProp().cutMark = true;
    b->GetVectors().Get(1)->GetProp().cutMark = true;
    // Layer b is hidden by now, and its mark is cleared all the same.
    e.ClearCutMarks();
    EXPECT_FALSE(a->GetVectors().Get(0)->GetProp().cutMark);
    EXPECT_FALSE(b->GetVectors().Get(1)->GetProp().cutMark);

    EXPECT_EQ(e.GetObject(0, 2), a->GetVectors().Get(2));
    EXPECT_EQ(e.GetObject(0, 3), nullptr);
    EXPECT_EQ(e.GetObject(9, 0), nullptr);
    // The engine pointer is removed on purpose: GetVector has to set it again on the object it
    // returns.
    a->GetVectors().Get(1)->SetEngine(nullptr);
    EXPECT_EQ(e.GetVector(a, 1), a->GetVectors().Get(1));
    EXPECT_EQ(a->GetVectors().Get(1)->GetEngine(), &e);
    EXPECT_EQ(e.GetVector(e.GetLayer(2), 0), nullptr);
    // The layer added last is current and is no vector layer, so there is no object list to
    // return.
    EXPECT_EQ(e.GetCurrentVectors(), nullptr);
    e.SetCurrentLayer(1);
    EXPECT_EQ(e.GetCurrentVectors(), &b->GetVectors());
}

TEST(EngineFacts, TrimAndHalftone)
{
    Doc d;
    CMangaEngine& e = d.engine;
    CMangaLayer* layer = dt::AddLayer(e, 1);
    // The vector layer is moved off the origin as well, yet asks for no trim.
    dt::AddLayer(e, 2, -1, CMangaLayer::kVector)->SetOffset(5, 5);
    EXPECT_FALSE(e.NeedsTrim());
    layer->SetOffset(-128, 0);
    EXPECT_TRUE(e.NeedsTrim());
    layer->SetOffset(0, 0);
    // At offset 0 the tile is now 128 pixels wider than the 256-pixel canvas, so size alone can
    // call for a trim, just as the offset did.
    layer->GetTile32().Resize(384, 256);
    EXPECT_TRUE(e.NeedsTrim());

    EXPECT_FALSE(e.UsesHalftone());
    CMangaLayer* grey = dt::AddLayer(e, 3, -1, CMangaLayer::k8bpp);
    grey->SetHalftone(3, 60, true);
    EXPECT_TRUE(e.UsesHalftone());
}

} // namespace
