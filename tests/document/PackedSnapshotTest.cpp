/*
 * Takes packed copies of layers and documents, changes the live ones, restores the copies and
 * compares the result. A layer copy carries its settings, the pixels of its kind and any overlay
 * items. A whole-document copy adds the canvas size, resolution, selection and current layer,
 * while range and list copies put layers back at places the caller names. Each restore follows a
 * change to its target, so values that merely stayed in place would not pass.
 */
#include <gtest/gtest.h>

#include "document/MangaEngine.h"
#include "document/MangaEnginePacked.h"
#include "document/MangaLayerPacked.h"
#include "imaging/MangaSystem.h"
#include "tests/document/DocumentTestSupport.h"

using namespace reru;

namespace {

class PackedSnapshotTest : public ::testing::Test {
protected:
    // The engine is handed the address of system_, which must be declared first: members are built
    // in that order and destroyed in reverse, so the system outlasts the engine.
    PackedSnapshotTest() : engine_(nullptr, &system_) { engine_.Reset(300, 200); }

    CMangaLayer* Add(int id, int kind) { return dt::AddLayer(engine_, id, -1, kind); }

    CMangaSystem system_;
    CMangaEngine engine_;
};

} // namespace

TEST_F(PackedSnapshotTest, EachKindComesBackWithItsPixelsAndSettings)
{
    struct Case {
        int kind;
        const char* name;
    };
    for (const Case c : {Case{CMangaLayer::k1bpp, "1-bit"}, Case{CMangaLayer::k8bpp, "8-bit"},
                         Case{CMangaLayer::k32bpp, "32-bit"}, Case{CMangaLayer::kText, "text"},
                         Case{CMangaLayer::k64bpp, "64-bit"}}) {
        SCOPED_TRACE(c.name);
        CMangaLayer* layer = Add(7, c.kind);
        layer->SetName(L"kept");
        layer->SetOffset(-128, 256);
        layer->SetAlpha(77);
        layer->SetGroup(3);
        // All four planes are written whatever the kind, and the switch below then checks the
        // plane that matters for the kind in hand.
        layer->GetTile1().SetPixel(10, 20, 1);
        layer->GetTile8().SetPixel(10, 20, 99);
        layer->GetTile32().SetPixel(10, 20, 0x80112233);
        layer->GetTile64().SetPixel(10, 20, 0x8000111122223333ull);
        // With tiles of 128 pixels this one starts at (256, 128), so it covers the pixel (260,
        // 130) read back later.
        layer->GetTile32().FillTile(2, 1, 0xFF00FF00);

        CMangaLayerPacked packed;
        ASSERT_TRUE(packed.Capture(*layer, &engine_));
        EXPECT_EQ(packed.Width(), 300);
        EXPECT_EQ(packed.Height(), 200);

        // The live layer changes kind, size, settings and pixels; all come back.
        CMangaLayer* other = Add(8, CMangaLayer::k8bpp);
        other->SetSize(50, 60);
        other->GetTile8().Fill(1);
        ASSERT_TRUE(packed.Restore(*other, &engine_));
        EXPECT_EQ(other->Type(), c.kind);
        EXPECT_EQ(other->GetName(), L"kept");
        EXPECT_EQ(other->OffsetX(), -128);
        EXPECT_EQ(other->OffsetY(), 256);
        EXPECT_EQ(other->GetAlpha(), 77);
        EXPECT_EQ(other->GetId(), 7);
        EXPECT_EQ(other->GetGroup(), 3);
        switch (c.kind) {
        case CMangaLayer::k1bpp:
            EXPECT_EQ(other->GetTile1().Width(), 300);
            EXPECT_EQ(other->GetTile1().GetPixel(10, 20), 1);
            EXPECT_EQ(other->GetTile1().GetPixel(11, 20), 0);
            break;
        case CMangaLayer::k8bpp:
            EXPECT_EQ(other->GetTile8().GetPixel(10, 20), 99);
            EXPECT_EQ(other->GetTile8().GetPixel(0, 0), 0);
            break;
        case CMangaLayer::k64bpp:
            // The 64-bit plane is kept too; a step never empties it.
            EXPECT_EQ(other->GetTile64().Width(), 300);
            EXPECT_EQ(other->GetTile64().GetPixel(10, 20), 0x8000111122223333ull);
            break;
        default:
            EXPECT_EQ(other->GetTile32().GetPixel(10, 20), 0x80112233u);
            EXPECT_EQ(other->GetTile32().GetPixel(260, 130), 0xFF00FF00u);
            // A tile held only as a fill value comes back that way, without pixel storage of its
            // own.
            EXPECT_FALSE(other->GetTile32().HasTileImage(2, 1));
            break;
        }
        // The restored layer took over the id 7 as well, so the next kind starts from a reset
        // engine before ids 7 and 8 are used again.
        engine_.Reset(300, 200);
    }
}

TEST_F(PackedSnapshotTest, AnEmptyLayerKeepsOnlyItsSize)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k32bpp);
    layer->SetSize(1000, 1000);
    CMangaLayerPacked packed;
    ASSERT_TRUE(packed.Capture(*layer, &engine_));
    ASSERT_NE(packed.GetPixels32(), nullptr);
    // A plane of a million empty pixels packs to a length of 4: the cost of an empty layer does
    // not grow with its area.
    EXPECT_EQ(packed.GetPixels32()->Length(), 4);
    EXPECT_EQ(packed.GetPixels8(), nullptr);
    EXPECT_EQ(packed.GetOverlay(), nullptr);
    // Filling the plane first proves that restoring an empty copy clears the pixels and does not
    // just leave them alone.
    layer->GetTile32().Fill(0xFFFFFFFF);
    ASSERT_TRUE(packed.Restore(*layer, &engine_));
    EXPECT_EQ(layer->Width(), 1000);
    EXPECT_EQ(layer->Height(), 1000);
    EXPECT_FALSE(layer->GetTile32().HasContent());
}

TEST_F(PackedSnapshotTest, OverlayItemsAreKeptOrEmptied)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k32bpp);
    int index = 0;
    CMangaLayerOverlayData* item = layer->GetOverlay().GetItems().Add(index);
    item->SetKind(CMangaLayerOverlayData::kFrameRect);
    item->GetProp().x1 = 42.0;
    CMangaLayerPacked withItems;
    ASSERT_TRUE(withItems.Capture(*layer, &engine_));
    ASSERT_NE(withItems.GetOverlay(), nullptr);

    layer->GetOverlay().Clear();
    CMangaLayerPacked without;
    ASSERT_TRUE(without.Capture(*layer, &engine_));
    EXPECT_EQ(without.GetOverlay(), nullptr);

    ASSERT_TRUE(withItems.Restore(*layer, &engine_));
    ASSERT_EQ(layer->GetOverlay().GetItems().Count(), 1);
    EXPECT_EQ(layer->GetOverlay().GetItems().Get(0)->GetProp().x1, 42.0);
    // A null overlay in the copy means there were no items, and restoring it removes those the
    // layer has now. Skipping the null case would leave the item with x1 = 42 behind.
    ASSERT_TRUE(without.Restore(*layer, &engine_));
    EXPECT_EQ(layer->GetOverlay().GetItems().Count(), 0);
}

TEST_F(PackedSnapshotTest, TheWholeDocumentComesBackWithItsSelectionAndCurrentLayer)
{
    engine_.SetDpi(350);
    CMangaLayer* bottom = Add(1, CMangaLayer::k8bpp);
    bottom->GetTile8().SetPixel(5, 5, 200);
    Add(2, CMangaLayer::k32bpp)->GetTile32().SetPixel(6, 6, 0xFF123456);
    Add(3, CMangaLayer::kFolder);
    // The current layer is given by index, not id: 1 is the second layer, whose id is 2.
    engine_.SetCurrentLayer(1);
    CMangaSelect* select = engine_.GetSelects().Get(0);
    select->GetImage().Fill(255);
    select->SetType(CMangaSelect::kAll);

    CMangaEnginePacked packed;
    ASSERT_TRUE(packed.Capture(engine_));
    EXPECT_TRUE(packed.IsWhole());
    EXPECT_EQ(packed.GetCount(), 3);
    EXPECT_EQ(packed.GetCurrent(), 1);
    EXPECT_GT(packed.GetSize(), 0u);

    // Size, layer stack and resolution are all replaced, so the restore has to rebuild the stack
    // as well as refill pixels.
    engine_.NewDocument(40, 30, CMangaLayer::k1bpp);
    engine_.SetDpi(72);
    ASSERT_TRUE(packed.Restore(engine_));
    EXPECT_EQ(engine_.GetWidth(), 300);
    EXPECT_EQ(engine_.GetHeight(), 200);
    EXPECT_EQ(engine_.GetDpi(), 350);
    ASSERT_EQ(engine_.GetLayers().Count(), 3);
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 1);
    EXPECT_EQ(engine_.GetLayer(0)->GetTile8().GetPixel(5, 5), 200);
    EXPECT_EQ(engine_.GetLayer(1)->GetTile32().GetPixel(6, 6), 0xFF123456u);
    EXPECT_TRUE(engine_.GetLayer(2)->IsFolder());
    CMangaSelect* back = engine_.GetSelects().ActiveItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetType(), CMangaSelect::kAll);
    EXPECT_EQ(back->Width(), 300);
    EXPECT_EQ(back->GetImage().GetPixel(299, 199), 255);
    // The selection must come back with outline edges too, not just its mask and type.
    EXPECT_FALSE(back->GetAnts().Edges().empty());
    // The working copy was taken from the restored current layer.
    EXPECT_EQ(engine_.GetLayerBackup32().GetPixel(6, 6), 0xFF123456u);
}

TEST_F(PackedSnapshotTest, RangesAndListsGoBackToTheirPlaces)
{
    // Layers 0 to 3 hold 10, 20, 30 and 40 in their first pixel, so each value tells which layer a
    // copy came from.
    for (int id = 1; id <= 4; ++id)
        Add(id, CMangaLayer::k8bpp)->GetTile8().SetPixel(0, 0, uint8_t(id * 10));
    CMangaEnginePacked range;
    ASSERT_TRUE(range.CaptureRange(engine_, 1, 2));
    CMangaEnginePacked list;
    // Index 99 has no layer but still takes up a slot, which keeps the later entries of a list in
    // step with their targets and makes the count 3.
    ASSERT_TRUE(list.CaptureList(engine_, {3, 0, 99}));
    // The range and list forms hold no selection and count nothing.
    EXPECT_FALSE(range.IsWhole());
    EXPECT_EQ(range.GetSize(), 0u);
    EXPECT_EQ(list.GetCount(), 3);

    for (int i = 0; i < 4; ++i)
        engine_.GetLayer(i)->GetTile8().SetPixel(0, 0, 1);
    // The two packed layers, 20 and 30, were taken from index 1 onward and go back from index 2
    // onward, so layer 1 keeps the 1 written above.
    ASSERT_TRUE(range.RestoreRange(engine_, 2));
    EXPECT_EQ(engine_.GetLayer(2)->GetTile8().GetPixel(0, 0), 20);
    EXPECT_EQ(engine_.GetLayer(3)->GetTile8().GetPixel(0, 0), 30);
    EXPECT_EQ(engine_.GetLayer(1)->GetTile8().GetPixel(0, 0), 1);

    // Packed layer i goes to indices[i]; the entry for a missing layer and a
    // target past the stack change nothing.
    ASSERT_TRUE(list.RestoreList(engine_, {0, 1, 2}));
    EXPECT_EQ(engine_.GetLayer(0)->GetTile8().GetPixel(0, 0), 40);
    EXPECT_EQ(engine_.GetLayer(1)->GetTile8().GetPixel(0, 0), 10);
    EXPECT_EQ(engine_.GetLayer(2)->GetTile8().GetPixel(0, 0), 20);
    // Targets outside the stack, and a list shorter than the packed one, still count as success.
    EXPECT_TRUE(list.RestoreList(engine_, {500, -3}));
}

TEST_F(PackedSnapshotTest, NothingKeptRestoresNothing)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k32bpp);
    layer->GetTile32().SetPixel(1, 1, 0xFFFFFFFF);
    CMangaLayerPacked empty;
    // A copy that was never captured reports failure and must leave the target's pixels alone,
    // unlike a captured empty layer, which clears them.
    EXPECT_FALSE(empty.Restore(*layer, &engine_));
    EXPECT_EQ(layer->GetTile32().GetPixel(1, 1), 0xFFFFFFFFu);
    CMangaEnginePacked nothing;
    EXPECT_FALSE(nothing.Restore(engine_));
    EXPECT_EQ(engine_.GetLayers().Count(), 1);
}
