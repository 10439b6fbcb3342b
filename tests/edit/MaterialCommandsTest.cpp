// The material order and delete commands on a raster layer with three frame
// rectangles, told apart by their left edges.

#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "edit/MaterialCommands.h"

using namespace reru;

namespace {

// The last shape added becomes the active one, so a test starts with index 2, the top of the list,
// active. The rectangles share their top, bottom and width, so x0 alone identifies a material
// after a reorder.
struct MaterialFixture : et::EditFixture {
    MaterialFixture() : et::EditFixture(128, 128)
    {
        layer = AddLayer(CMangaLayer::k32bpp);
        layer->GetOverlay().Resize(128, 128);
        for (double x0 : {10.0, 20.0, 30.0}) {
            CMangaLayerOverlayProp prop;
            prop.x0 = x0;
            prop.y0 = 5;
            prop.x1 = x0 + 40;
            prop.y1 = 60;
            layer->GetOverlay().AddShape(prop, true, true);
        }
    }
    CMangaLayerOverlayItems& Items() { return layer->GetOverlay().GetItems(); }
    // The left edges in list order, as "10 20 30".
    std::string Order()
    {
        std::string s;
        for (int i = 0; i < Items().Count(); ++i)
            s += (i ? " " : "") + std::to_string(int(Items().Get(i)->GetProp().x0));
        return s;
    }
    CMangaLayer* layer = nullptr;
};

} // namespace

TEST(MaterialCommands, UpperAtTheTopRecordsNothingLowerMovesAndUndoes)
{
    MaterialFixture f;
    ASSERT_EQ(f.Items().ActiveIndex(), 2);
    MoveMaterialUp(&f.input, "Upper");
    EXPECT_EQ(f.Order(), "10 20 30");
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    EXPECT_FALSE(f.engine.IsModified());

    // Lower swaps index 2 with index 1, so 10 20 30 becomes 10 30 20. The active index and the
    // selection follow the moved material instead of staying with the slot.
    MoveMaterialDown(&f.input, "Lower");
    EXPECT_EQ(f.Order(), "10 30 20");
    EXPECT_EQ(f.Items().ActiveIndex(), 1);
    EXPECT_TRUE(f.Items().IsSelected(1));
    EXPECT_EQ(f.LastLabel(), "Lower");
    EXPECT_TRUE(f.engine.IsModified());

    // Undo() gives 93 after an order move and 91 after a delete. It has to bring back the active
    // index as well as the order.
    EXPECT_EQ(f.Undo(), 93);
    EXPECT_EQ(f.Order(), "10 20 30");
    EXPECT_EQ(f.Items().ActiveIndex(), 2);
}

TEST(MaterialCommands, RepeatedMovesWalkTheActiveMaterialToTheEnds)
{
    MaterialFixture f;
    f.Items().SelectSingle(0);
    MoveMaterialDown(&f.input, "Lower");
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    // The first two moves give 20 10 30 and 20 30 10; the third finds the material at the top
    // already and leaves the list as it is.
    MoveMaterialUp(&f.input, "Upper");
    MoveMaterialUp(&f.input, "Upper");
    MoveMaterialUp(&f.input, "Upper");
    EXPECT_EQ(f.Order(), "20 30 10");
    EXPECT_EQ(f.Items().ActiveIndex(), 2);
    EXPECT_EQ(f.Items().SelectedCount(), 1);
}

TEST(MaterialCommands, DeleteMaterialRemovesTheActiveOneAndUndoBringsItBack)
{
    MaterialFixture f;
    f.Items().SelectSingle(1);
    DeleteMaterial(&f.input);
    EXPECT_EQ(f.Order(), "10 30");
    // The material with edge 30 slides into slot 1 and becomes the active one.
    EXPECT_EQ(f.Items().ActiveIndex(), 1);
    EXPECT_EQ(f.LastLabel(), "Delete Material");
    EXPECT_EQ(f.Undo(), 91);
    EXPECT_EQ(f.Order(), "10 20 30");
    EXPECT_EQ(f.Items().Get(1)->GetKind(), CMangaLayerOverlayData::kFrameRect);
    EXPECT_EQ(f.Items().Get(1)->GetProp().y1, 60.0);

    // Down to an empty list; then nothing more is recorded.
    DeleteMaterial(&f.input);
    DeleteMaterial(&f.input);
    DeleteMaterial(&f.input);
    EXPECT_EQ(f.Items().Count(), 0);
    EXPECT_EQ(f.Items().ActiveIndex(), -1);
    // This is the record of the last delete. The same pointer afterwards shows that commands on an
    // empty list push nothing.
    const TUndoData* before = f.undo.NextUndo();
    DeleteMaterial(&f.input);
    MoveMaterialUp(&f.input, "Upper");
    EXPECT_EQ(f.undo.NextUndo(), before);
}
