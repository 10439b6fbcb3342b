/*
 * Exercises the working copies an engine keeps of the current layer's pixels and of the active
 * selection mask: taking them whole, taking them by rectangle and putting them back. The tests
 * write straight into the layer's planes or the mask, take a copy, change something, then read the
 * copy or restore from it. Marks planted in the copy or the density images beforehand tell a call
 * that did nothing from one that copied empty pixels. Order matters, because a restore brings back
 * what the latest take saw, so the take has to come before the stroke it is meant to undo.
 */
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"

using namespace reru;

namespace {

TEST(WorkingCopies, TheCopyIsThePlaneOfTheCurrentLayersKind)
{
    struct Case {
        int kind;
        bool in32, in8, in1;
    };
    // The last four kinds expect no pixel in any copy. Text is among them although the layer has a
    // 32-bit plane with a pixel in it.
    const Case cases[] = {
        {CMangaLayer::k32bpp, true, false, false}, {CMangaLayer::k8bpp, false, true, false},
        {CMangaLayer::k1bpp, false, false, true},  {CMangaLayer::k64bpp, false, false, false},
        {CMangaLayer::kVector, false, false, false}, {CMangaLayer::kText, false, false, false},
        {CMangaLayer::kFolder, false, false, false},
    };
    for (const Case& c : cases) {
        CMangaEngine e(nullptr, nullptr);
        e.NewDocument(300, 200, c.kind);
        CMangaLayer* layer = e.GetCurrentLayer();
        // All three planes get the pixel whatever the kind, so only the kind can decide which copy
        // shows it. 150 / 128 = 1 puts it in tile (1, 1), away from the first tile.
        layer->GetTile32().SetPixel(150, 150, 0xFF0000FF);
        layer->GetTile8().SetPixel(150, 150, 66);
        layer->GetTile1().SetPixel(150, 150, 1);
        // The layer has nothing at (5, 5), so this mark must vanish even for kinds whose 32-bit
        // plane is not copied.
        e.GetLayerBackup32().SetPixel(5, 5, 9);
        e.TakeLayerBackup();
        EXPECT_EQ(e.GetLayerBackup32().GetPixel(150, 150) != 0, c.in32) << c.kind;
        EXPECT_EQ(e.GetLayerBackup8().GetPixel(150, 150) != 0, c.in8) << c.kind;
        EXPECT_EQ(e.GetLayerBackup1().GetPixel(150, 150) != 0, c.in1) << c.kind;
        EXPECT_EQ(e.GetLayerBackup32().GetPixel(5, 5), 0u) << c.kind;
        EXPECT_EQ(e.GetDensity().layer32.Width(), layer->Width()) << c.kind;
        EXPECT_EQ(e.GetDensity().layer8.Height(), layer->Height()) << c.kind;
    }
}

// A 32-bit document of 3 x 2 tiles whose layer has a pixel in tile (0, 0)
// and a filled tile (2, 1); the working copy holds stale marks in every tile.
class RectCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        e.NewDocument(384, 256, CMangaLayer::k32bpp);
        layer = e.GetCurrentLayer();
        // Tile (0, 0) gets real pixels, while tile (2, 1) only gets a fill value, so both ways of
        // holding a tile are covered.
        layer->GetTile32().SetPixel(10, 10, 0xFF111111);
        layer->GetTile32().FillTile(2, 1, 0xFF222222);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                e.GetLayerBackup32().SetPixel(col * 128 + 64, row * 128 + 64, 0xFFEEEEEE);
        // Shows later whether a take dropped the density image. It lies in tile (0, 0), which some
        // rectangles below do not touch.
        e.GetDensity().layer32.SetPixel(1, 1, 3);
    }
    // The layer never has this value at a tile centre: it holds 0 there, or 0xFF222222 in tile (2,
    // 1). A false result therefore means that the tile was overwritten.
    bool Stale(int col, int row) { return e.GetLayerBackup32().GetPixel(col * 128 + 64, row * 128 + 64) == 0xFFEEEEEE; }

    CMangaEngine e{nullptr, nullptr};
    CMangaLayer* layer = nullptr;
};

TEST_F(RectCopy, AnAllZeroRectangleCopiesNothing)
{
    e.TakeLayerBackupRect(0, 0, 0, 0);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(Stale(col, row));
    EXPECT_EQ(e.GetDensity().layer32.GetPixel(1, 1), 3u);
}

TEST_F(RectCopy, OnlyTheTilesUnderTheRectangleAreTaken)
{
    // (250, 100) .. (259, 139) lies in tile columns 1 and 2 of both rows.
    e.TakeLayerBackupRect(250, 100, 10, 40);
    EXPECT_TRUE(Stale(0, 0));
    EXPECT_TRUE(Stale(0, 1));
    // Whole tiles are taken: the centre (192, 64) lies outside the rectangle, yet its mark is
    // gone.
    EXPECT_FALSE(Stale(1, 0));
    EXPECT_FALSE(Stale(1, 1));
    EXPECT_FALSE(Stale(2, 0));
    EXPECT_FALSE(Stale(2, 1));
    // A tile without pixels is taken as its fill value, without pixels.
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(300, 200), 0xFF222222u);
    EXPECT_FALSE(e.GetLayerBackup32().HasTileImage(2, 1));
    // The layer has nothing in tile (2, 0). The mark had given the copy pixels there, and the take
    // must drop them instead of storing zeros.
    EXPECT_FALSE(e.GetLayerBackup32().HasTileImage(2, 0));
    // Pixel (1, 1) is in tile (0, 0), outside the rectangle, so even a partial take invalidates
    // the whole density image.
    EXPECT_EQ(e.GetDensity().layer32.GetPixel(1, 1), 0u);

    // One pixel is enough to bring in all of tile (0, 0), including (10, 10), but nothing from the
    // row below.
    e.TakeLayerBackupRect(0, 0, 1, 1);
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(10, 10), 0xFF111111u);
    EXPECT_FALSE(Stale(0, 0));
    EXPECT_TRUE(Stale(0, 1));
}

TEST_F(RectCopy, TheWholePlaneIsAFullCopy)
{
    e.TakeLayerBackupRect(0, 0, 384, 256);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_FALSE(Stale(col, row));
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(10, 10), 0xFF111111u);
    // Taken again over tiles it kept: every pixel follows the plane, a tile
    // that became one value holds no pixels, and the density images go.
    layer->GetTile32().FillTile(0, 0, 0xFF333333);
    // This tile goes the other way: 300 / 128 = 2 and 200 / 128 = 1, so tile (2, 1) changes from a
    // plain fill value to one with differing pixels.
    layer->GetTile32().SetPixel(300, 200, 0xFF444444);
    e.GetDensity().layer32.SetPixel(1, 1, 3);
    e.TakeLayerBackupRect(0, 0, 384, 256);
    // ASSERT ends the test at the first difference; an EXPECT could report up to 384 x 256 = 98304
    // lines.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 384; ++x)
            ASSERT_EQ(e.GetLayerBackup32().GetPixel(x, y), layer->GetTile32().GetPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(e.GetLayerBackup32().HasTileImage(0, 0));
    EXPECT_EQ(e.GetDensity().layer32.GetPixel(1, 1), 0u);
}

TEST_F(RectCopy, RectanglesOutsideOrAPlaneOfAnotherSizeCopyNothing)
{
    // This one ends at -401 on both axes and the next starts at 1000, past the width of 384, so no
    // tile is left after clipping.
    e.TakeLayerBackupRect(-500, -500, 100, 100);
    e.TakeLayerBackupRect(1000, 0, 100, 100);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(Stale(col, row));

    e.GetLayerBackup32().Resize(100, 100);
    e.GetLayerBackup32().SetPixel(64, 64, 0xFFEEEEEE);
    // The rectangle fits both sizes, so it is the mismatch of 100 x 100 against 384 x 256 that
    // stops the copy. The call does not resize the copy either.
    e.TakeLayerBackupRect(0, 0, 50, 50);
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(64, 64), 0xFFEEEEEEu);
    EXPECT_EQ(e.GetLayerBackup32().Width(), 100);
}

TEST(WorkingCopies, CancellingAStrokePutsThePixelsBack)
{
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        CMangaEngine e(nullptr, nullptr);
        e.NewDocument(300, 300, kind);
        CMangaLayer* layer = e.GetCurrentLayer();
        layer->GetTile32().SetPixel(20, 20, 0xFF010203);
        layer->GetTile8().SetPixel(20, 20, 40);
        layer->GetTile1().SetPixel(20, 20, 1);
        e.TakeLayerBackup();

        // The stroke paints over the old pixel and into rows and tiles that
        // were empty when the copy was taken.
        for (int y = 15; y < 200; ++y) {
            // Rows 15 to 199 of column 20 run through tile rows 0 and 1; only row 20 held a pixel
            // when the copy was taken.
            layer->GetTile32().SetPixel(20, y, 0xFFFFFFFF);
            layer->GetTile8().SetPixel(20, y, 255);
            // The 1-bit pixel at row 20 was already 1, so the stroke has to write 0 there to
            // change it, and 1 elsewhere.
            layer->GetTile1().SetPixel(20, y, y == 20 ? 0 : 1);
        }
        // The last two arguments are width and height, so rows 10 to 209 are restored, which
        // covers the whole stroke.
        e.RestoreLayerRect(NRECT(0, 10, 140, 200));

        for (int y = 15; y < 200; ++y) {
            const bool old = y == 20;
            // Only the plane of the layer's kind is put back.
            switch (kind) {
            case CMangaLayer::k32bpp:
                ASSERT_EQ(layer->GetTile32().GetPixel(20, y), old ? 0xFF010203u : 0u) << y;
                ASSERT_EQ(layer->GetTile8().GetPixel(20, y), 255) << y;
                break;
            case CMangaLayer::k8bpp:
                ASSERT_EQ(layer->GetTile8().GetPixel(20, y), old ? 40 : 0) << y;
                ASSERT_EQ(layer->GetTile32().GetPixel(20, y), 0xFFFFFFFFu) << y;
                break;
            default:
                ASSERT_EQ(layer->GetTile1().GetPixel(20, y), old ? 1 : 0) << y;
                ASSERT_EQ(layer->GetTile8().GetPixel(20, y), 255) << y;
                break;
            }
        }
    }
}

TEST(WorkingCopies, RestoringOutsideTheRectangleLeavesTheStroke)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(300, 300, CMangaLayer::k8bpp);
    CMangaLayer* layer = e.GetCurrentLayer();
    // Taken while the layer is still empty, so restoring means writing zeros over the stroke.
    e.TakeLayerBackup();
    layer->GetTile8().SetPixel(250, 250, 90);
    layer->GetTile8().SetPixel(50, 50, 90);
    e.RestoreLayerRect(NRECT(0, 0, 100, 100));
    EXPECT_EQ(layer->GetTile8().GetPixel(50, 50), 0);
    EXPECT_EQ(layer->GetTile8().GetPixel(250, 250), 90);
}

TEST(WorkingCopies, SelectionCopyAndItsWayBack)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(300, 300, CMangaLayer::k32bpp);
    CMangaSelect* mask = e.GetSelects().ActiveItem();
    mask->GetImage().FillRect(0, 0, 300, 300, 255);
    e.TakeSelectBackup();
    EXPECT_EQ(e.GetSelectBackup().GetPixel(299, 299), 255);

    // The selection pen clears part of the mask; its rectangle is taken again,
    // rows that are now empty included.
    mask->GetImage().FillRect(0, 100, 300, 50, 0);
    // Rows 90 to 169 enclose the cleared rows 100 to 149 with a margin on both sides, so cleared
    // and filled rows are both taken.
    e.TakeSelectBackupRect(0, 90, 300, 80);
    EXPECT_EQ(e.GetSelectBackup().GetPixel(150, 120), 0);
    EXPECT_EQ(e.GetSelectBackup().GetPixel(150, 95), 255);

    // A cancelled stroke then fills it in again and is undone.
    mask->GetImage().FillRect(0, 100, 300, 50, 255);
    // Goes back to the mask as the rectangle take saw it, with the gap, and not to the full mask
    // of the first take.
    e.RestoreSelectRect(NRECT(0, 90, 300, 80));
    EXPECT_EQ(mask->GetImage().GetPixel(150, 120), 0);
    EXPECT_EQ(mask->GetImage().GetPixel(150, 160), 255);
    // The reduced levels follow the restored rectangle.
    mask->GetMipmap8().UpdateAll();
    // Level 1 is half size, so (75, 60) stands for (150, 120). The right value is kept before the
    // level is overwritten with 7.
    const uint8_t expected = mask->GetMipmap8().Level(1)->GetPixel(75, 60);
    mask->GetMipmap8().Level(1)->FillRect(0, 0, 150, 150, 7);
    // The full-size mask already matches the copy here, so only a rebuild of the reduced levels
    // can remove the 7.
    e.RestoreSelectRect(NRECT(0, 90, 300, 80));
    EXPECT_EQ(mask->GetMipmap8().Level(1)->GetPixel(75, 60), expected);

    e.TakeSelectBackupRect(0, 0, 300, 300);
    EXPECT_EQ(e.GetSelectBackup().GetPixel(150, 120), 0);
}

TEST(WorkingCopies, WithoutASelectionMaskTheCopyIsEmpty)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(100, 100, CMangaLayer::k32bpp);
    // Leaves no active mask. The full take must then empty the copy instead of keeping the old
    // mark.
    e.GetSelects().Clear();
    e.GetSelectBackup().SetPixel(1, 1, 8);
    e.TakeSelectBackup();
    EXPECT_EQ(e.GetSelectBackup().GetPixel(1, 1), 0);
    // With no mask there is nothing to compare; this call and the next only have to return without
    // touching one.
    e.TakeSelectBackupRect(0, 0, 10, 10);
    e.RestoreSelectRect(NRECT(0, 0, 10, 10));
}

TEST(WorkingCopies, PrepareLayerWorkSizesTheLevelsOfTheKind)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(512, 256, CMangaLayer::k8bpp);
    CMangaLayer* layer = e.GetCurrentLayer();
    // Resizing the plane directly leaves the reduced levels and the density work image behind,
    // which is the state PrepareLayerWork has to repair.
    layer->GetTile8().Resize(1024, 512);
    e.GetDensity().work8.Resize(1, 1);
    e.PrepareLayerWork(layer);
    EXPECT_EQ(e.GetDensity().work8.Width(), 512);
    // Level 1 is half of the resized plane: 1024 / 2 = 512 wide and 512 / 2 = 256 high.
    EXPECT_EQ(layer->GetMipmap8().Level(1)->Width(), 512);
    EXPECT_EQ(layer->GetMipmap8().Level(1)->Height(), 256);
    // A null layer is accepted and ignored.
    e.PrepareLayerWork(nullptr);
}

} // namespace
