/*
 * Exercises the layer stack of CMangaEngine: adding, deleting, duplicating, replacing and merging
 * layers. The stack is a flat list, bottom first, in which a folder stands above its members and
 * the members name it by id, so an operation has to keep positions, parent ids, the current layer
 * and the selection in step. The tests fill an emptied engine through the dt helpers, run one
 * operation and compare the resulting order, ids or pixels. Refused operations are checked as
 * well, since they must leave the stack as it was.
 */
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompositorSupport.h"

using namespace reru;
using dt::Over;
using dt::TLayerSpec;

namespace {

class LayerStack : public ::testing::Test {
protected:
    void SetUp() override { e_.Reset(200, 150); }

    // "id:parent" of every layer, bottom first.
    std::string Tree() const
    {
        std::string s;
        for (int i = 0; i < e_.GetLayers().Count(); ++i) {
            const CMangaLayer* l = e_.GetLayer(i);
            s += (s.empty() ? "" : " ") + std::to_string(l->GetId()) + ":" + std::to_string(l->GetParentId());
        }
        return s;
    }

    // Members are built in the order they are declared, so the language is set before the engine
    // exists and stays until the engine is gone. Expected names such as Layer6 and Folder10 depend
    // on it.
    dt::ScopedLanguage english_{1};
    CMangaEngine e_{nullptr, nullptr};
};

// With an open current folder the new layer takes the folder's own index and pushes the folder up,
// which makes it the topmost member: index 3 with two members below. With a closed folder it goes
// one above, into the folder's parent. A new folder put beside an open but empty folder, at index
// 2 instead of 1, shows that the kind matters too.
TEST_F(LayerStack, AddedLayersGoBesideOrIntoTheCurrentFolder)
{
    using K = CMangaLayer;
    struct Case {
        const char* name;
        bool folderOpen;
        int members;
        int kind;
        bool useFolder;
        int index;
        int parent;
    };
    // The stack: a layer (id 1), the folder's members (ids 2, 3), the folder
    // (id 10) inside folder 20, then folder 20; the folder is current.
    const Case cases[] = {
        {"open folder", true, 2, K::k32bpp, true, 3, 10},
        {"closed folder", false, 2, K::k32bpp, true, 4, 20},
        {"open empty folder, new folder", true, 0, K::kFolder, true, 2, 20},
        {"open empty folder, new layer", true, 0, K::k1bpp, true, 1, 10},
        {"without the folder", true, 2, K::k8bpp, false, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e_.Reset(200, 150);
        // The parent id 20 is given before that folder is in the stack; parents are plain ids, so
        // the order of adding is free.
        dt::Build(e_, {{.id = 1, .parent = 20}});
        for (int m = 0; m < c.members; ++m)
            dt::AddSpec(e_, {.id = 2 + m, .parent = 10});
        CMangaLayer* folder = dt::AddSpec(e_, {.id = 10, .parent = 20, .kind = K::kFolder, .mode = 0});
        folder->SetFolderOpen(c.folderOpen);
        // The outer folder starts closed, so finding it open later proves that adding a layer
        // inside opened it.
        CMangaLayer* outer = dt::AddSpec(e_, {.id = 20, .kind = K::kFolder, .mode = 0});
        outer->SetFolderOpen(false);
        e_.SetCurrentLayerById(10);

        // The index is a result: the call stores the position of the new layer in it, whatever it
        // held before.
        int index = -1;
        CMangaLayer* added = nullptr;
        switch (c.kind) {
        case K::k32bpp:
            added = e_.AddLayer32(index, c.useFolder);
            break;
        case K::kFolder:
            added = e_.AddFolder(index, c.useFolder);
            break;
        case K::k1bpp:
            added = e_.AddLayer1(index, c.useFolder);
            break;
        default:
            added = e_.AddLayer8(index, c.useFolder, 0);
            break;
        }
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(e_.GetLayer(index), added);
        EXPECT_EQ(e_.GetCurrentLayer(), added);
        EXPECT_EQ(added->GetParentId(), c.parent);
        EXPECT_EQ(added->Type(), c.kind);
        // A new id is the highest id in the stack plus one, here folder 20's, and not the number
        // of layers.
        EXPECT_EQ(added->GetId(), 21);
        // The new layer shows in the panel: its folders are opened.
        EXPECT_EQ(outer->IsFolderOpen(), c.parent != -1);
        // The new layer replaces the earlier selection.
        EXPECT_EQ(e_.GetLayers().SelectedCount(), 1);
    }
}

// Names carry the id plus one: ids 0, 1 and 4 are taken, so the first new layer gets id 5 and the
// name Layer6. The number runs on across kinds, while the word before it changes for masks,
// stencils and folders. The expected names below therefore depend on the order of the calls.
TEST_F(LayerStack, IdsNamesAndKinds)
{
    dt::Build(e_, {{.id = 0}, {.id = 1}, {.id = 4}});
    int index = 0;
    CMangaLayer* layer = e_.AddLayer1(index, false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetId(), 5);
    EXPECT_EQ(layer->GetName(), L"Layer6");
    EXPECT_EQ(index, 3);

    struct Case {
        int maskType;
        const wchar_t* name;
        bool masking;
        int maskingType;
    };
    for (const Case& c : {Case{0, L"Layer7", false, 0}, Case{1, L"Mask8", true, 0}, Case{2, L"Stencil9", true, 1}}) {
        CMangaLayer* grey = e_.AddLayer8(index, false, c.maskType);
        ASSERT_NE(grey, nullptr);
        EXPECT_EQ(grey->GetName(), c.name);
        EXPECT_EQ(grey->Type(), CMangaLayer::k8bpp);
        EXPECT_EQ(grey->IsMasking(), c.masking);
        EXPECT_EQ(grey->GetMaskingType(), c.maskingType);
    }
    CMangaLayer* folder = e_.AddFolder(index, false);
    EXPECT_EQ(folder->GetName(), L"Folder10");
    EXPECT_EQ(folder->GetMode(), 0);
    // This layer takes id 10 although its name is not checked, which is why the text layer after
    // it is number 12.
    EXPECT_EQ(e_.AddLayer64(index, false)->Type(), CMangaLayer::k64bpp);
    CMangaLayer* text = e_.AddTextLayer(index, false);
    EXPECT_EQ(text->GetName(), L"Layer12");
    EXPECT_EQ(text->GetTile32().Width(), 200);
    EXPECT_EQ(text->GetTile32().Height(), 150);
    CMangaLayer* vector = e_.AddVectorLayer(index, false);
    EXPECT_EQ(vector->Type(), CMangaLayer::kVector);
    // The vector image is sized like the engine's reduced image, not like the canvas as the text
    // layer's plane is.
    EXPECT_EQ(vector->GetVectorImage().Width(), e_.GetReducedImage().Width());
    EXPECT_EQ(vector->GetVectorImage().Height(), e_.GetReducedImage().Height());
    EXPECT_EQ(e_.AddLayer32(index, false)->GetTile32().Width(), 200);
}

// A refused call returns null and changes neither the count, the current layer nor the selection.
// It still works out the index: with layer 10 current, -7 is overwritten with 11.
TEST_F(LayerStack, AFullStackTakesNoMoreAndStaysAsItIs)
{
    for (int i = 0; i < CMangaEngine::kMaxLayers - 1; ++i)
        dt::AddLayer(e_, i + 1);
    e_.GetLayers().Flags().Set(3, true);
    int index = 0;
    ASSERT_NE(e_.AddLayer32(index, false), nullptr); // the 1024th
    EXPECT_FALSE(e_.CanAddLayer());
    e_.SetCurrentLayer(10);
    // The successful add above left just its own layer selected, so the flag is set again to show
    // that refused calls keep it.
    e_.GetLayers().Flags().Set(3, true);
    index = -7;
    EXPECT_EQ(e_.AddLayer32(index, true), nullptr); // the 1025th
    EXPECT_EQ(index, 11);
    EXPECT_EQ(e_.AddFolder(index, false), nullptr);
    EXPECT_EQ(e_.AddLayer8(index, false, 2), nullptr);
    EXPECT_EQ(e_.AddBackgroundLayer(0xFF000000), nullptr);
    EXPECT_EQ(e_.GetLayers().Count(), CMangaEngine::kMaxLayers);
    EXPECT_EQ(e_.GetLayers().ActiveIndex(), 10);
    EXPECT_TRUE(e_.GetLayers().IsSelected(3));
    EXPECT_FALSE(e_.CanMergeFolder());
}

TEST_F(LayerStack, BackgroundLayerGoesUnderEverything)
{
    dt::Build(e_, {{.id = 3}, {.id = 7}});
    e_.SetCurrentLayer(0);
    // Remembered by pointer, because inserting at the bottom moves this layer from index 0 to 1
    // while it has to stay current.
    CMangaLayer* current = e_.GetCurrentLayer();
    CMangaLayer* bg = e_.AddBackgroundLayer(0xFF123456);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(e_.GetLayer(0), bg);
    EXPECT_EQ(e_.GetCurrentLayer(), current);
    EXPECT_EQ(bg->GetName(), L"BG");
    EXPECT_EQ(bg->GetId(), 8);
    EXPECT_EQ(bg->GetParentId(), -1);
    EXPECT_EQ(bg->Type(), CMangaLayer::k1bpp);
    EXPECT_EQ(bg->GetColor(), 0xFF123456u);
    // The first and the last canvas pixel are both set: the background is a full 1-bit plane shown
    // in the layer colour.
    EXPECT_EQ(bg->GetTile1().GetPixel(0, 0), 1);
    EXPECT_EQ(bg->GetTile1().GetPixel(199, 149), 1);
}

TEST_F(LayerStack, DeletingLayersAndFolders)
{
    // Folder at index 5 with members at 3 and 4.
    dt::Build(e_, {{.id = 1}, {.id = 2}, {.id = 3}, {.id = 4, .parent = 9}, {.id = 5, .parent = 9},
                   {.id = 9, .kind = CMangaLayer::kFolder}, {.id = 6}});
    // The index is the folder's; its members at 3 and 4 go with it, so three of the seven layers
    // disappear.
    e_.DeleteLayer(5);
    EXPECT_EQ(Tree(), "1:-1 2:-1 3:-1 6:-1");
    EXPECT_EQ(e_.GetLayers().SelectedCount(), 1);
    ASSERT_NE(e_.GetCurrentLayer(), nullptr);
    // Four layers are left, so 4 is just past the end; it and -1 are ignored.
    e_.DeleteLayer(4);
    e_.DeleteLayer(-1);
    EXPECT_EQ(Tree(), "1:-1 2:-1 3:-1 6:-1");
    e_.DeleteLayer(0);
    EXPECT_EQ(Tree(), "2:-1 3:-1 6:-1");

    // The last layer stays, and so does a folder holding everything.
    e_.Reset(200, 150);
    dt::Build(e_, {{.id = 1, .parent = 9}, {.id = 9, .kind = CMangaLayer::kFolder}});
    // Deleting the folder would take its member along and empty the stack, so nothing happens.
    // Once the member is deleted on its own, the folder is the last layer and stays for the same
    // reason.
    e_.DeleteLayer(1);
    EXPECT_EQ(Tree(), "1:9 9:-1");
    e_.DeleteLayer(0);
    EXPECT_EQ(Tree(), "9:-1");
    e_.DeleteLayer(0);
    EXPECT_EQ(Tree(), "9:-1");
}

TEST_F(LayerStack, DeletingTheSelection)
{
    dt::Build(e_, {{.id = 1}, {.id = 2, .parent = 9}, {.id = 9, .kind = CMangaLayer::kFolder}, {.id = 3}});
    // This reference is used again after the Reset below, so the flags object has to stay the same
    // one across it.
    auto& flags = e_.GetLayers().Flags();
    for (int i = 0; i < 4; ++i)
        flags.Set(i, true);
    // Everything is selected, and the request is refused as a whole instead of sparing one layer.
    e_.DeleteSelectedLayers();
    EXPECT_EQ(Tree(), "1:-1 2:9 9:-1 3:-1");

    // A folder goes with its members; a layer whose parent went without it
    // (a parent that is no folder, from a broken file) moves to the top
    // level.
    e_.Reset(200, 150);
    dt::Build(e_, {{.id = 1, .parent = 9}, {.id = 2, .parent = 9}, {.id = 9, .kind = CMangaLayer::kFolder},
                   {.id = 5}, {.id = 3, .parent = 5}, {.id = 4}});
    e_.GetLayers().ClearSelection();
    // Index 2 is folder 9, which takes layers 1 and 2 along. Index 3 is layer 5, a plain layer
    // that layer 3 names as its parent: layer 3 survives, but its parent id would point at
    // nothing, so it becomes -1.
    flags.Set(2, true);
    flags.Set(3, true);
    e_.DeleteSelectedLayers();
    EXPECT_EQ(Tree(), "3:-1 4:-1");
    EXPECT_EQ(e_.GetLayers().SelectedCount(), 1);
}

TEST_F(LayerStack, DuplicatingTheSelection)
{
    // Folder F (id 5, inside G id 9) with members A (1) and B (2); a layer
    // C (3) in G; a top-level layer D (4).
    dt::Build(e_, {{.id = 1, .parent = 5}, {.id = 2, .parent = 5}, {.id = 5, .parent = 9, .kind = CMangaLayer::kFolder},
                   {.id = 3, .parent = 9}, {.id = 9, .kind = CMangaLayer::kFolder}, {.id = 4}});
    e_.GetLayer(0)->SetName(L"A");
    e_.GetLayer(0)->GetTile32().SetPixel(5, 5, 0xFF00FF00);
    e_.GetLayers().ClearSelection();
    e_.GetLayers().Flags().Set(2, true);
    // Selecting the folder alone copies its members too. The copies go in directly above it in the
    // same order with ids 10, 11 and 12; the copied members point to the copied folder 12, not to
    // 5, and that folder stays in G. The folder's copy, at index 5, becomes current.
    e_.DuplicateSelectedLayers();
    EXPECT_EQ(Tree(), "1:5 2:5 5:9 10:12 11:12 12:9 3:9 9:-1 4:-1");
    EXPECT_EQ(e_.GetLayer(3)->GetName(), L"A");
    EXPECT_EQ(e_.GetLayer(3)->GetTile32().GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(e_.GetLayers().ActiveIndex(), 5);

    // Two unrelated layers: the copies go above the topmost, into its folder.
    e_.GetLayers().ClearSelection();
    // The indexes have moved by the three copies: layer 3 is now at 6 and layer 4 at 8. As layer 4
    // is the topmost and has no parent, both copies get parent -1, also the one whose source lies
    // in G.
    e_.GetLayers().Flags().Set(6, true); // 3 in G
    e_.GetLayers().Flags().Set(8, true); // 4 at the top level
    e_.DuplicateSelectedLayers();
    EXPECT_EQ(Tree(), "1:5 2:5 5:9 10:12 11:12 12:9 3:9 9:-1 4:-1 13:-1 14:-1");
}

TEST_F(LayerStack, DuplicatingIntoAFullStackStopsAtTheFirstCopyThatDoesNotFit)
{
    for (int i = 0; i < CMangaEngine::kMaxLayers - 2; ++i)
        dt::AddLayer(e_, i + 1);
    // These two fill the last places, with the folder at the top index. There is no room for even
    // the first copy, so the count has to stay at the limit.
    dt::Build(e_, {{.id = 2000, .parent = 3000}, {.id = 3000, .kind = CMangaLayer::kFolder}});
    e_.GetLayers().ClearSelection();
    e_.GetLayers().Flags().Set(CMangaEngine::kMaxLayers - 1, true);
    e_.DuplicateSelectedLayers();
    EXPECT_EQ(e_.GetLayers().Count(), CMangaEngine::kMaxLayers);
}

TEST_F(LayerStack, SetLayerAtPutsALayerBack)
{
    dt::Build(e_, {{.id = 1}, {.id = 2}});
    e_.GetLayers().Flags().Set(0, true);
    auto* other = new CMangaLayer;
    other->SetId(42);
    CMangaLayer* old = e_.GetLayer(0);
    // The call swaps the pointer and hands the old layer back to the caller, who deletes it below;
    // the new one belongs to the engine from here on. The extra selection is dropped and the
    // current layer alone remains selected.
    e_.SetLayerAt(0, other);
    EXPECT_EQ(e_.GetLayer(0), other);
    EXPECT_EQ(e_.GetLayers().SelectedCount(), 1);
    EXPECT_TRUE(e_.GetLayers().IsSelected(e_.GetLayers().ActiveIndex()));
    delete old;
    e_.SetLayerAt(2, other); // outside: ignored
    // A null layer is ignored, so a place in the stack cannot become empty.
    e_.SetLayerAt(0, nullptr);
    EXPECT_EQ(e_.GetLayer(0), other);
}

TEST(MergeDown, WhichPairsCanBeMerged)
{
    using K = CMangaLayer;
    struct Case {
        const char* name;
        TLayerSpec lower, upper;
        bool can;
    };
    // The lower layer has to be able to hold the result: 32-bit pixels need a 32-bit layer, 8-bit
    // ones go onto 8-bit in the same mode or onto 32-bit in whichever mode, and 1-bit ones fit all
    // three. Both layers must have the same parent. A clipped layer can go down onto a 32-bit
    // base, but not onto a layer that is clipped itself.
    const Case cases[] = {
        {"32 onto 32", {.id = 1}, {.id = 2, .mode = 5}, true},
        {"32 onto 8", {.id = 1, .kind = K::k8bpp}, {.id = 2}, false},
        {"8 onto 8, same mode", {.id = 1, .kind = K::k8bpp, .mode = 2}, {.id = 2, .kind = K::k8bpp, .mode = 2}, true},
        {"8 onto 8, other mode", {.id = 1, .kind = K::k8bpp}, {.id = 2, .kind = K::k8bpp, .mode = 2}, false},
        {"8 onto 32, any mode", {.id = 1}, {.id = 2, .kind = K::k8bpp, .mode = 9}, true},
        {"1 onto 8", {.id = 1, .kind = K::k8bpp}, {.id = 2, .kind = K::k1bpp}, true},
        {"1 onto 32", {.id = 1}, {.id = 2, .kind = K::k1bpp}, true},
        {"8 onto 1", {.id = 1, .kind = K::k1bpp}, {.id = 2, .kind = K::k8bpp}, false},
        {"64 onto 64", {.id = 1, .kind = K::k64bpp}, {.id = 2, .kind = K::k64bpp}, false},
        {"text", {.id = 1}, {.id = 2, .kind = K::kText}, false},
        {"vector", {.id = 1, .kind = K::kVector}, {.id = 2, .kind = K::kVector}, false},
        {"folder", {.id = 1, .kind = K::kFolder}, {.id = 2}, false},
        {"other folder", {.id = 1, .parent = 9}, {.id = 2}, false},
        {"clipped 8 onto 8", {.id = 1, .kind = K::k8bpp}, {.id = 2, .kind = K::k8bpp, .clipping = true}, false},
        {"clipped 8 onto 32", {.id = 1}, {.id = 2, .kind = K::k8bpp, .clipping = true}, true},
        {"clipped 32 onto its base", {.id = 1}, {.id = 2, .clipping = true}, true},
        {"clipped 32 onto a clipped one", {.id = 1, .clipping = true}, {.id = 2, .clipping = true}, false},
        {"mask 32 onto a mask", {.id = 1, .masking = true}, {.id = 2, .masking = true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMangaEngine e(nullptr, nullptr);
        e.Reset(10, 10);
        dt::Build(e, {c.lower, c.upper});
        // Without an argument the current layer is the upper one, which after Build is the layer
        // added last; the index form names the upper layer too.
        EXPECT_EQ(e.CanMergeDown(), c.can);
        EXPECT_EQ(e.CanMergeDown(1), c.can);
        if (c.can) {
            // A locked lower layer blocks a pair that could otherwise be merged. The lock is taken
            // off before the merge below, or that would be refused as well.
            e.GetLayer(0)->SetLocked(true);
            EXPECT_FALSE(e.CanMergeDown());
        }
        // Refused pairs stay as they are.
        e.GetLayer(0)->SetLocked(false);
        e.MergeDown(1);
        EXPECT_EQ(e.GetLayers().Count(), c.can ? 1 : 2);
    }
    CMangaEngine e(nullptr, nullptr);
    e.Reset(10, 10);
    dt::Build(e, {{.id = 1}});
    // The bottom layer has nothing to merge onto, and indexes past the end are refused in the same
    // way.
    EXPECT_FALSE(e.CanMergeDown());
    EXPECT_FALSE(e.CanMergeDown(5));
    e.MergeDown(0);
    e.MergeDown(7);
    EXPECT_EQ(e.GetLayers().Count(), 1);
}

TEST(MergeDown, PixelsOfEachPair)
{
    using K = CMangaLayer;
    CMangaEngine e(nullptr, nullptr);
    const auto stack = [&](const TLayerSpec& lower, const TLayerSpec& upper) {
        e.Reset(300, 20);
        dt::Build(e, {lower, upper});
        // The offsets tie the coordinates of the cases together: pixel (10, 4) of the upper layer
        // is (140, 6) on the canvas and so (140, 5) of the lower layer. The shift of 130 is no
        // multiple of the tile size, so pixels do not keep their place within a tile.
        e.GetLayer(1)->SetOffset(130, 2); // relative to the lower layer's (0, 1)
        e.GetLayer(0)->SetOffset(0, 1);
    };

    // 32 onto 32 in the upper layer's mode and opacity.
    stack({.id = 1}, {.id = 2, .mode = 2, .alpha = 200});
    e.GetLayer(0)->GetTile32().SetPixel(140, 5, 0xFF8090A0);
    e.GetLayer(1)->GetTile32().SetPixel(10, 4, 0xC0406080);
    e.MergeDown(1);
    ASSERT_EQ(e.GetLayers().Count(), 1);
    EXPECT_EQ(e.GetCurrentLayer(), e.GetLayer(0));
    EXPECT_TRUE(e.IsModified());
    // The source pixel has its own alpha of 0xC0 and the layer's opacity of 200 comes on top. Over
    // is given 40 for mode 2 here and in the coverage cases below.
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(140, 5), Over(40, 0xFF8090A0, 0xC0406080, 200));

    // Clipped onto its base: the base's alpha is kept.
    stack({.id = 1}, {.id = 2, .clipping = true});
    e.GetLayer(0)->GetTile32().SetPixel(140, 5, 0x40FFFFFF);
    e.GetLayer(1)->GetTile32().SetPixel(10, 4, 0xFF000000);
    // This pixel lands on (141, 5), where the base is empty, and must leave nothing there. At
    // (140, 5) black replaces white while the alpha stays 0x40.
    e.GetLayer(1)->GetTile32().SetPixel(11, 4, 0xFF000000);
    e.MergeDown(1);
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(140, 5), 0x40000000u);
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(141, 5), 0u);

    // A mask lowers the alpha under its coverage.
    stack({.id = 1}, {.id = 2, .masking = true});
    e.GetLayer(0)->GetTile32().Fill(0xFF00FF00);
    // An opaque mask pixel takes the alpha below it down to 0; its neighbour without coverage
    // keeps the full green.
    e.GetLayer(1)->GetTile32().SetPixel(10, 4, 0xFF000000);
    e.MergeDown(1);
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(140, 5) >> 24, 0u);
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(141, 5), 0xFF00FF00u);

    // 8 onto 8: value 255 painted through the upper coverage at its opacity.
    stack({.id = 1, .kind = K::k8bpp}, {.id = 2, .kind = K::k8bpp, .alpha = 255});
    e.GetLayer(0)->GetTile8().SetPixel(140, 5, 100);
    e.GetLayer(1)->GetTile8().SetPixel(10, 4, 255);
    e.GetLayer(1)->GetTile8().SetPixel(11, 4, 128);
    e.MergeDown(1);
    EXPECT_EQ(e.GetLayer(0)->GetTile8().GetPixel(140, 5), 255);
    // Half coverage over an empty pixel gives about 255 * 128 / 255 = 128; the loose bound leaves
    // room for rounding.
    EXPECT_GT(e.GetLayer(0)->GetTile8().GetPixel(141, 5), 120);

    // 8 onto 32 and 1 onto 32: the coverage in the upper layer's colour.
    for (int kind : {K::k8bpp, K::k1bpp}) {
        SCOPED_TRACE(kind);
        stack({.id = 1}, {.id = 2, .kind = kind, .mode = 2, .alpha = 128, .colour = 0xFF0000FF});
        e.GetLayer(0)->GetTile32().SetPixel(140, 5, 0xFFFFFFFF);
        if (kind == K::k8bpp)
            e.GetLayer(1)->GetTile8().SetPixel(10, 4, 255);
        else
            e.GetLayer(1)->GetTile1().SetPixel(10, 4, 1);
        e.MergeDown(1);
        // An 8-bit 255 and a set bit are both full coverage, so one expected value serves both
        // kinds.
        EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(140, 5), Over(40, 0xFFFFFFFF, 0xFF0000FF, 128));
    }

    // 1 onto 1 and 1 onto 8.
    stack({.id = 1, .kind = K::k1bpp}, {.id = 2, .kind = K::k1bpp});
    e.GetLayer(1)->GetTile1().SetPixel(10, 4, 1);
    e.MergeDown(1);
    EXPECT_EQ(e.GetLayer(0)->GetTile1().GetPixel(140, 5), 1);
    // The pixel with the upper layer's own coordinates stays clear, which shows that the offsets
    // were applied.
    EXPECT_EQ(e.GetLayer(0)->GetTile1().GetPixel(10, 4), 0);
    stack({.id = 1, .kind = K::k8bpp}, {.id = 2, .kind = K::k1bpp});
    // One row below the target, to show that unset bits leave the lower values alone.
    e.GetLayer(0)->GetTile8().SetPixel(140, 6, 30);
    e.GetLayer(1)->GetTile1().SetPixel(10, 4, 1);
    e.MergeDown(1);
    EXPECT_EQ(e.GetLayer(0)->GetTile8().GetPixel(140, 5), 255);
    EXPECT_EQ(e.GetLayer(0)->GetTile8().GetPixel(140, 6), 30);

    // The upper layer's overlay items go down with it.
    stack({.id = 1}, {.id = 2});
    int item = 0;
    CMangaLayer* upper = e.GetLayer(1);
    upper->GetOverlay().GetItems().Add(item);
    // The upper layer's offset must not be added here: with it the pixel would land on (280, 9) of
    // the lower layer.
    upper->GetOverlay().GetImage().SetPixel(150, 8, 0xFF112233);
    e.MergeDown(1);
    // The item image sits at the canvas origin: (150, 8) on the canvas is
    // (150, 7) of the lower layer.
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(150, 7), 0xFF112233u);
}

TEST(MergeFolder, OneColourLayerInThePlaceOfTheFolder)
{
    CMangaEngine e(nullptr, nullptr);
    e.Reset(50, 40);
    dt::Build(e, {{.id = 1},
                  {.id = 2, .parent = 9},
                  {.id = 3, .parent = 9, .alpha = 128},
                  {.id = 9, .parent = 20, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 200, .clipping = true},
                  {.id = 20, .kind = CMangaLayer::kFolder, .mode = 0}});
    e.GetLayer(1)->GetTile32().SetPixel(4, 4, 0xFFFF0000);
    e.GetLayer(2)->GetTile32().SetPixel(4, 4, 0xFF0000FF);
    CMangaLayer* folder = e.GetLayer(3);
    folder->SetName(L"Faces");
    folder->SetVisible(false);
    CImageTile32 expected;
    // Rendered before the merge, as the folder is gone afterwards. The folder is hidden, yet its
    // pixels are drawn here and merged below; being hidden is merely carried over to the new
    // layer.
    e.GetRaster()->RenderLayer(expected, *folder);
    e.SetCurrentLayer(3);
    EXPECT_TRUE(e.CanMergeFolder());
    e.MergeFolder();

    // Five layers become three: the two members and their folder give way to one layer at index 1,
    // where the lowest member was, still inside folder 20.
    ASSERT_EQ(e.GetLayers().Count(), 3);
    CMangaLayer* merged = e.GetLayer(1);
    EXPECT_EQ(e.GetCurrentLayer(), merged);
    EXPECT_EQ(merged->Type(), CMangaLayer::k32bpp);
    // The folder's mode 0 turns into mode 1, and its opacity of 200 is already in the pixels, so
    // the layer's own alpha is 255; keeping 200 would apply it twice.
    EXPECT_EQ(merged->GetMode(), 1);
    EXPECT_EQ(merged->GetAlpha(), 255);
    EXPECT_EQ(merged->GetName(), L"Faces");
    EXPECT_EQ(merged->GetParentId(), 20);
    EXPECT_TRUE(merged->IsClipping());
    EXPECT_FALSE(merged->Visible());
    // The folder's opacity scales each member before it is blended: full opacity becomes 200, and
    // 128 becomes 128 * 200 / 255 = 100 in whole numbers.
    const uint32_t pixel = Over(39, Over(39, 0, 0xFFFF0000, 200), 0xFF0000FF, 128 * 200 / 255);
    EXPECT_EQ(merged->GetTile32().GetPixel(4, 4), pixel);
    EXPECT_EQ(expected.GetPixel(4, 4), pixel);

    // A layer or an empty folder cannot be merged as a folder.
    EXPECT_FALSE(e.CanMergeFolder());
    e.MergeFolder();
    EXPECT_EQ(e.GetLayers().Count(), 3);
    int index = 0;
    // The new folder becomes the current layer and has no members, so there is nothing to merge.
    e.AddFolder(index, false);
    EXPECT_FALSE(e.CanMergeFolder());
}

// Unlike mode 0 above, the folder's mode 2 is kept, together with its masking type. The mode is
// not applied to the pixels: the single member's grey comes through unchanged.
TEST(MergeFolder, MaskFoldersStayMasksInTheirMode)
{
    CMangaEngine e(nullptr, nullptr);
    e.Reset(50, 40);
    dt::Build(e, {{.id = 1}, {.id = 2, .parent = 9},
                  {.id = 9, .kind = CMangaLayer::kFolder, .mode = 2, .masking = true, .maskingType = 1}});
    e.GetLayer(1)->GetTile32().SetPixel(1, 1, 0xFF808080);
    e.SetCurrentLayer(2);
    e.MergeFolder();
    CMangaLayer* merged = e.GetLayer(1);
    EXPECT_EQ(merged->GetMode(), 2);
    EXPECT_TRUE(merged->IsMasking());
    EXPECT_EQ(merged->GetMaskingType(), 1);
    EXPECT_FALSE(merged->IsClipping());
    EXPECT_EQ(merged->GetTile32().GetPixel(1, 1), 0xFF808080u);
    EXPECT_EQ(merged->GetParentId(), -1);
}

} // namespace
