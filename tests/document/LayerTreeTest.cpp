/*
 * Checks how the engine answers questions about a flat stack of layers whose nesting exists only
 * as parent ids. A layer is addressed by its index, counted from the bottom, while its parent link
 * holds an id, so the lookups have to translate between the two. Some tests start from the TreeDoc
 * stack, change flags through the layer pointers and query the engine again; the others build a
 * small stack of their own. Changes add up within a test, so the order of the steps decides what
 * each expectation sees.
 */
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include "DocumentTestSupport.h"

using namespace reru;

namespace {

// The stack, bottom first:
//   0 id 1 in folder 11      3 id 3 in folder 10      6 id 5 top level
//   1 id 2 in folder 11      4 folder id 10 top level
//   2 folder id 11 in 10     5 id 4, parent 99 missing
struct TreeDoc {
    // Each call puts its layer on top, so the order of the calls fixes the indices 0 to 6 that the
    // tests use. Members are added before their folder, which places a folder above its contents.
    TreeDoc()
    {
        engine.Reset(256, 256);
        dt::AddLayer(engine, 1, 11);
        dt::AddLayer(engine, 2, 11);
        dt::AddLayer(engine, 11, 10, CMangaLayer::kFolder);
        dt::AddLayer(engine, 3, 10);
        dt::AddLayer(engine, 10, -1, CMangaLayer::kFolder);
        dt::AddLayer(engine, 4, 99);
        dt::AddLayer(engine, 5, -1);
    }
    // Takes an index, not an id: L(4) is the folder with id 10.
    CMangaLayer* L(int i) { return engine.GetLayer(i); }
    CMangaEngine engine{nullptr, nullptr};
};

TEST(LayerTree, LookupsFollowTheParentLinks)
{
    TreeDoc doc;
    CMangaEngine& e = doc.engine;
    struct Case {
        int index, parent, top, depth;
    };
    // Index 0 climbs through id 11 at index 2 to id 10 at index 4, hence top 4 and depth 2. A
    // top-level layer is its own top, as 6 shows. The broken link at 5 yields no top but still
    // depth 0, the same answer as for the indices 7 and -1 outside the stack.
    const Case cases[] = {{0, 2, 4, 2}, {2, 4, 4, 1}, {3, 4, 4, 1}, {4, -1, 4, 0}, {5, -1, -1, 0}, {6, -1, 6, 0},
                          {7, -1, -1, 0}, {-1, -1, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(e.GetParentIndex(c.index), c.parent) << c.index;
        EXPECT_EQ(e.GetTopLevelIndex(c.index), c.top) << c.index;
        EXPECT_EQ(e.GetDepth(c.index), c.depth) << c.index;
    }
    EXPECT_EQ(e.GetIndexById(11), 2);
    EXPECT_EQ(e.GetIndexById(99), -1);
    // As a parent value, -1 stands for "in no folder", so it must not match a layer.
    EXPECT_EQ(e.GetIndexById(-1), -1);
    // Members of every level are listed, bottom first. Subfolder 11 appears at index 2 along with
    // its own contents, but the folder asked about is left out.
    EXPECT_EQ(e.GetMembers(4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(e.GetMembers(2), (std::vector<int>{0, 1}));
    EXPECT_TRUE(e.GetMembers(6).empty());
    // The second argument is a folder id, and indirect nesting counts: layer 0 is two levels below
    // folder 10.
    EXPECT_TRUE(e.IsInside(0, 10));
    EXPECT_FALSE(e.IsInside(4, 10));

    // Starts as true so that the false results further down prove the call overwrites it, even for
    // the missing index 40.
    bool clip = true;
    doc.L(0)->SetClipping(true);
    EXPECT_EQ(e.GetDepthAndClip(0, clip), 2);
    EXPECT_TRUE(clip);
    EXPECT_EQ(e.GetDepthAndClip(3, clip), 1);
    EXPECT_FALSE(clip);
    EXPECT_EQ(e.GetDepthAndClip(40, clip), 0);
    EXPECT_FALSE(clip);

    // A parent chain that loops ends the walk instead of running forever.
    doc.L(4)->SetParentId(1);
    // The links now run 0, 2, 4 and back to 0, so no layer is the top. The depth is held only to
    // an upper bound, the number of layers.
    EXPECT_EQ(e.GetTopLevelIndex(0), -1);
    EXPECT_LE(e.GetDepth(0), e.GetLayers().Count());
}

// A folder's state reaches its contents at any depth but not its siblings: hiding folder 10 at
// index 4 hides layer 0 two levels down and leaves layer 6 alone.
TEST(LayerTree, StateWithParents)
{
    TreeDoc doc;
    CMangaEngine& e = doc.engine;
    EXPECT_TRUE(e.IsVisibleWithParents(0));
    doc.L(4)->SetVisible(false);
    EXPECT_FALSE(e.IsVisibleWithParents(0));
    EXPECT_TRUE(e.IsVisibleWithParents(6));
    // A broken link: only the layer's own flag.
    EXPECT_TRUE(e.IsVisibleWithParents(5));
    doc.L(5)->SetVisible(false);
    EXPECT_FALSE(e.IsVisibleWithParents(5));
    doc.L(4)->SetVisible(true);

    doc.L(2)->SetLocked(true);
    EXPECT_TRUE(e.IsLockedWithParents(0));
    // Layer 3 sits directly in folder 10, beside the locked folder 11, so the lock does not touch
    // it.
    EXPECT_FALSE(e.IsLockedWithParents(3));
    doc.L(4)->SetDraft(true);
    EXPECT_TRUE(e.IsDraftWithParents(1));
    EXPECT_FALSE(e.IsDraftWithParents(6));
    doc.L(2)->SetGroup(7);
    EXPECT_TRUE(e.IsInGroupWithParents(0, 7));
    EXPECT_FALSE(e.IsInGroupWithParents(3, 7));

    doc.L(2)->SetFolderOpen(false);
    doc.L(4)->SetFolderOpen(false);
    EXPECT_FALSE(e.AreParentsOpen(0));
    EXPECT_FALSE(e.AreParentsOpen(3));
    // A folder's own open state does not count here, only that of the folders around it, so the
    // closed folder 4 still has a row.
    EXPECT_TRUE(e.AreParentsOpen(4));
    EXPECT_TRUE(e.AreParentsOpen(5));
    std::vector<CMangaLayer*> rows;
    std::vector<int> indices;
    e.CollectPanelRows(rows, indices);
    // Both folders are closed, so just the rows outside them remain. The layer with the broken
    // link keeps its row and stays reachable.
    EXPECT_EQ(indices, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], doc.L(5));
    e.OpenParents(0);
    EXPECT_TRUE(doc.L(2)->IsFolderOpen() && doc.L(4)->IsFolderOpen());
    e.CollectPanelRows(rows, indices);
    // Seven, not ten: the call replaces the three entries left in the vectors by the previous one.
    EXPECT_EQ(indices.size(), 7u);
}

TEST(LayerTree, WhatIsEditable)
{
    TreeDoc doc;
    CMangaEngine& e = doc.engine;
    // A plain layer's own flags are the tools' business; its folders count.
    doc.L(0)->SetVisible(false);
    doc.L(0)->SetLocked(true);
    EXPECT_TRUE(e.IsEditable(0));
    doc.L(2)->SetLocked(true);
    EXPECT_FALSE(e.IsEditable(0));
    EXPECT_FALSE(e.IsEditable(2)) << "a locked folder";
    // Unlocked again so that the hidden outer folder is the only possible cause of the next
    // refusal.
    doc.L(2)->SetLocked(false);
    doc.L(4)->SetVisible(false);
    EXPECT_FALSE(e.IsEditable(0));
    EXPECT_FALSE(e.IsEditable(4));
    // A vector layer's own flags count too.
    doc.L(6)->SetType(CMangaLayer::kVector);
    EXPECT_TRUE(e.IsEditable(6));
    doc.L(6)->SetVisible(false);
    EXPECT_FALSE(e.IsEditable(6));
    EXPECT_FALSE(e.IsEditable(50));
}

// The search for a base goes down from a clipped or mask layer, passing over other clipped layers
// and layers with a different parent. From index 3 it passes 2 and 1 and ends at 0.
TEST(LayerTree, ClippingBases)
{
    CMangaEngine e(nullptr, nullptr);
    e.Reset(64, 64);
    dt::AddLayer(e, 1);         // 0 base
    dt::AddLayer(e, 2, 9);      // 1 inside a folder, skipped on the way down
    dt::AddLayer(e, 3);         // 2 clipped
    dt::AddLayer(e, 4);         // 3 mask
    dt::AddLayer(e, 5);         // 4 plain
    e.GetLayer(2)->SetClipping(true);
    e.GetLayer(3)->SetMasking(true);
    EXPECT_EQ(e.FindClipBase(3), 0);
    EXPECT_EQ(e.FindClipBase(2), 0);
    EXPECT_EQ(e.FindClipBase(0), -1);
    EXPECT_TRUE(e.IsClipBase(0));
    // A mask lies directly above index 2, but a layer that is itself clipped cannot serve as a
    // base.
    EXPECT_FALSE(e.IsClipBase(2));
    EXPECT_FALSE(e.IsClipBase(4));
    // Nothing to clip onto below.
    e.GetLayer(0)->SetClipping(true);
    EXPECT_EQ(e.FindClipBase(2), -1);
    // A pass-through folder is no clipped layer.
    CMangaEngine f(nullptr, nullptr);
    f.Reset(64, 64);
    dt::AddLayer(f, 1);
    CMangaLayer* folder = dt::AddLayer(f, 2, -1, CMangaLayer::kFolder);
    folder->SetMode(0);
    folder->SetClipping(true);
    EXPECT_FALSE(f.IsClipBase(0));
    folder->SetMode(1);
    EXPECT_TRUE(f.IsClipBase(0));
}

TEST(LayerTree, SelectionWithMembersAndFolderBounds)
{
    TreeDoc doc;
    CMangaEngine& e = doc.engine;
    e.GetLayers().SelectSingle(2);
    e.GetLayers().Flags().Set(6, true);
    // Selecting folder 11 at index 2 brings in its members 0 and 1, although their own flags are
    // off.
    EXPECT_EQ(e.GetSelectedWithMembers(), (std::vector<int>{0, 1, 2, 6}));

    // Folder 10: members 0, 1 and 3 have pixels; 1 is hidden.
    doc.L(0)->GetTile32().SetPixel(10, 20, 0xFF000000u);
    doc.L(0)->SetOffset(100, 0);
    doc.L(1)->GetTile32().SetPixel(200, 200, 0xFF000000u);
    doc.L(1)->SetVisible(false);
    doc.L(3)->GetTile32().SetPixel(30, 5, 0xFF000000u);
    e.SetCurrentLayer(4);
    // The offset moves layer 0's pixel to (110, 20) and layer 3's is at (30, 5), so the exact box
    // is 110 - 30 + 1 = 81 wide and 20 - 5 + 1 = 16 high. The hidden pixel at (200, 200) is not
    // counted.
    EXPECT_EQ(e.GetFolderBounds(true), NRECT(30, 5, 81, 16));
    // The coarse box works in blocks of 128 x 128: layer 0's block, shifted by 100, ends at 228.
    EXPECT_EQ(e.GetFolderBounds(false), NRECT(0, 0, 228, 128));
    EXPECT_TRUE(e.HasContent(e.GetCurrentLayer()));
    doc.L(2)->SetLocked(true);
    // The lock on folder 11 removes layer 0 from the box, leaving layer 3's single pixel.
    EXPECT_EQ(e.GetFolderBounds(true), NRECT(30, 5, 1, 1));
    e.SetCurrentLayer(6);
    EXPECT_EQ(e.GetFolderBounds(true), NRECT());
    EXPECT_FALSE(e.HasContent(e.GetCurrentLayer()));
    EXPECT_FALSE(e.HasContent(nullptr));
}

// The lowest holder of a shared id keeps it and later ones are numbered on from the highest id in
// use, here 7, giving 8 and 9. Layers whose parent was the shared id move to the top level, since
// the link no longer names one folder.
TEST(LayerTree, DuplicateIdsBecomeFreshOnes)
{
    CMangaEngine e(nullptr, nullptr);
    e.Reset(64, 64);
    dt::AddLayer(e, 5, 2); // inside the id that three layers share
    dt::AddLayer(e, 2, -1, CMangaLayer::kFolder);
    dt::AddLayer(e, 2);
    dt::AddLayer(e, 2);
    dt::AddLayer(e, 7, 2);
    e.FixDuplicateIds();
    EXPECT_EQ(e.GetLayer(1)->GetId(), 2);
    EXPECT_EQ(e.GetLayer(2)->GetId(), 8);
    EXPECT_EQ(e.GetLayer(3)->GetId(), 9);
    EXPECT_EQ(e.GetLayer(0)->GetParentId(), -1);
    EXPECT_EQ(e.GetLayer(4)->GetParentId(), -1);

    CMangaEngine plain(nullptr, nullptr);
    plain.Reset(64, 64);
    for (int i = 0; i < 3; ++i)
        dt::AddLayer(plain, 2);
    plain.FixDuplicateIds();
    EXPECT_EQ(plain.GetLayer(0)->GetId(), 2);
    EXPECT_EQ(plain.GetLayer(1)->GetId(), 3);
    EXPECT_EQ(plain.GetLayer(2)->GetId(), 4);
    EXPECT_EQ(plain.GetMaxId(), 4);
    EXPECT_EQ(plain.GetNextId(), 5);
}

// ToggleLink joins the given layer to the current one's group, or takes it out if it is already
// there. With groups 0 and 3 in use, a new group gets 4, one above the highest, rather than the
// free number 1.
TEST(LayerTree, LinkGroups)
{
    CMangaEngine e(nullptr, nullptr);
    e.Reset(64, 64);
    for (int id = 1; id <= 7; ++id)
        dt::AddLayer(e, id);
    e.GetLayer(0)->SetGroup(0);
    e.GetLayer(1)->SetGroup(0);
    e.GetLayer(2)->SetGroup(3);
    e.GetLayer(3)->SetGroup(3);
    e.SetCurrentLayer(4);
    e.ToggleLink(5);
    EXPECT_EQ(e.GetLayer(4)->GetGroup(), 4);
    EXPECT_EQ(e.GetLayer(5)->GetGroup(), 4);
    e.ToggleLink(6);
    EXPECT_EQ(e.GetLayer(6)->GetGroup(), 4);
    e.ToggleLink(6);
    EXPECT_EQ(e.GetLayer(6)->GetGroup(), -1);
    // The last other member leaves: the group of one is dissolved.
    e.ToggleLink(5);
    EXPECT_EQ(e.GetLayer(5)->GetGroup(), -1);
    EXPECT_EQ(e.GetLayer(4)->GetGroup(), -1);
    EXPECT_EQ(e.GetLayer(0)->GetGroup(), 0);
    // Joining another group's layer takes it out of its group.
    e.SetCurrentLayer(0);
    e.ToggleLink(2);
    EXPECT_EQ(e.GetLayer(2)->GetGroup(), 0);
    // Layer 3 was left alone in group 3, so that group is dissolved as well.
    EXPECT_EQ(e.GetLayer(3)->GetGroup(), -1);
    // The current layer itself and missing layers change nothing.
    e.ToggleLink(0);
    e.ToggleLink(40);
    EXPECT_EQ(e.GetLayer(0)->GetGroup(), 0);

    // A folder outside every group cannot be linked.
    e.GetLayer(6)->SetType(CMangaLayer::kFolder);
    EXPECT_FALSE(e.CanLink(6));
    e.ToggleLink(6);
    EXPECT_EQ(e.GetLayer(6)->GetGroup(), -1);
    e.GetLayer(6)->SetGroup(0);
    EXPECT_TRUE(e.CanLink(6));
    EXPECT_FALSE(e.CanLink(40));
}

} // namespace
