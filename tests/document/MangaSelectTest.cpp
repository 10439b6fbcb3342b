/*
 * Checks that a selection mask and the data derived from it (reduced levels, a small preview and
 * an outline) agree after painting, clearing, resampling and cropping. Most tests paint straight
 * into GetImage(), call the update under test and then read single pixels of the results. Tests
 * that read pixels of the levels or the preview run Prepare first, because it gives both their
 * size.
 */
#include "document/MangaSelect.h"

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"

using namespace reru;

namespace {

// A selection bound to a canvas of the given size, as a new document has it.
void Prepare(CMangaSelect& s, int w, int h)
{
    // The mask gets its size first: the two calls that follow take no size of their own and work
    // from the mask's.
    s.GetImage().Resize(w, h);
    s.GetMipmap8().Resize();
    s.FitPreview();
    s.ClearPreview();
}

TEST(MangaSelect, NewSelectionIsEmpty)
{
    CMangaSelect s;
    EXPECT_EQ(s.GetEngine(), nullptr);
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Height(), 0);
    EXPECT_EQ(s.GetType(), CMangaSelect::kNone);
    EXPECT_FALSE(s.IsChanged());
    EXPECT_EQ(s.GetChangeTime(), 0u);
    EXPECT_EQ(s.GetAnts().Edges().size(), 0u);
    // Level 0 is the mask itself, not a copy, so painting the mask needs no update of that level.
    EXPECT_EQ(s.GetMipmap8().Level(0), &s.GetImage());
    EXPECT_EQ(s.GetSize(), 0u);
}

TEST(MangaSelect, PreviewKeepsTheMasksAspectWithinFiftyPixels)
{
    struct Case {
        int w, h, pw, ph;
    };
    // The longer side becomes 50 and the other is scaled and truncated: 300x900 gives 50 * 300 /
    // 900 = 16.7, so 16. A side never drops to 0 (4000x3 gives 0.04, raised to 1), and an empty
    // mask gets the full 50x50.
    const Case cases[] = {{100, 50, 50, 25}, {300, 900, 16, 50}, {20, 20, 50, 50}, {4000, 3, 50, 1}, {0, 0, 50, 50}};
    for (const Case& c : cases) {
        CMangaSelect s;
        s.GetImage().Resize(c.w, c.h);
        s.FitPreview();
        EXPECT_EQ(s.GetPreview().Width(), c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(s.GetPreview().Height(), c.ph) << c.w << "x" << c.h;
    }
}

TEST(MangaSelect, UpdateAllRebuildsLevelsAndPreview)
{
    CMangaSelect s;
    Prepare(s, 400, 200);
    s.GetImage().FillRect(0, 0, 200, 200, 255);
    s.UpdateAll();
    // Level 1 halves the mask, so x = 50 reads mask column 100, inside the painted 200, and x =
    // 150 reads column 300, outside it.
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(50, 50), 255);
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(150, 50), 0);
    ASSERT_EQ(s.GetPreview().Width(), 50);
    ASSERT_EQ(s.GetPreview().Height(), 25);
    // One preview pixel covers 400 / 50 = 8 mask pixels: x = 5 starts at column 40, x = 45 at
    // column 360.
    EXPECT_EQ(s.GetPreview().GetPixel(5, 12), 255);
    EXPECT_EQ(s.GetPreview().GetPixel(45, 12), 0);
    // A soft edge averages over what each preview pixel covers.
    s.GetImage().FillRect(0, 0, 400, 200, 0);
    // Four of the eight columns under preview column 0 are painted, so the average is 255 * 4 / 8
    // = 127.5.
    s.GetImage().FillRect(0, 0, 4, 200, 255);
    s.UpdateAll();
    EXPECT_NEAR(s.GetPreview().GetPixel(0, 10), 127, 2);
}

TEST(MangaSelect, UpdateRectRefreshesWholeTilesAroundTheRectangle)
{
    CMangaSelect s;
    Prepare(s, 512, 512);
    s.GetImage().FillRect(130, 5, 10, 10, 255);
    s.GetImage().FillRect(300, 300, 200, 200, 255);
    s.UpdateRect(130, 5, 10, 10);
    // Tile (1, 0) is refreshed in the levels and the preview ...
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(67, 5), 255);
    // A preview pixel covers 512 / 50 = 10.24 mask pixels, so column 13 starts at about 133 and is
    // only partly painted; the exact grey is left open.
    EXPECT_GT(s.GetPreview().GetPixel(13, 0), 0);
    // ... the other painted area is not.
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(200, 200), 0);
    // Preview pixel 40 starts near mask pixel 410, inside the second square, so 0 here means stale
    // data was left alone.
    EXPECT_EQ(s.GetPreview().GetPixel(40, 40), 0);
}

TEST(MangaSelect, ResetRectStartsFromEmptyLevelsAndPreview)
{
    CMangaSelect s;
    Prepare(s, 512, 512);
    // Levels and preview start out full, so the zeros expected below can only come from ResetRect
    // clearing them before it rebuilds.
    s.FillDerived();
    s.GetImage().FillRect(0, 0, 128, 128, 255);
    s.ResetRect(10, 10, 5, 5);
    // This reads mask pixel (20, 20), outside the 5x5 rectangle but in the same 128-pixel tile, so
    // the whole tile has to be rebuilt.
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(10, 10), 255);
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(200, 200), 0);
    EXPECT_EQ(s.GetPreview().GetPixel(2, 2), 255);
    EXPECT_EQ(s.GetPreview().GetPixel(40, 40), 0);
}

TEST(MangaSelect, ClearedAndFullDerivedParts)
{
    CMangaSelect s;
    Prepare(s, 300, 300);
    // The mask stays empty here: the derived parts are filled and cleared without looking at it.
    s.FillDerived();
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(s.GetMipmap8().Level(k)->GetPixel(0, 0), 255) << k;
    EXPECT_EQ(s.GetPreview().GetPixel(49, 49), 255);
    s.ClearDerived();
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(s.GetMipmap8().Level(k)->GetPixel(0, 0), 0) << k;
    EXPECT_EQ(s.GetPreview().GetPixel(49, 49), 0);
    EXPECT_EQ(s.GetMipmap8().Level(1)->Width(), 150);
}

TEST(MangaSelect, ClearEmptiesMaskLevelsAndOutline)
{
    CMangaSelect s;
    Prepare(s, 300, 300);
    s.GetImage().FillRect(10, 10, 20, 20, 255);
    s.SetType(CMangaSelect::kRect);
    s.UpdateAll();
    // Without this call there might be no outline for Clear to remove; the assertion below guards
    // against a test that passes for nothing.
    s.GetAnts().Build(s.GetImage());
    ASSERT_GT(s.GetAnts().Edges().size(), 0u);
    s.Clear();
    EXPECT_EQ(s.GetImage().GetPixel(15, 15), 0);
    EXPECT_EQ(s.GetImage().Width(), 300);
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(10, 10), 0);
    EXPECT_EQ(s.GetAnts().Edges().size(), 0u);
    EXPECT_EQ(s.GetType(), CMangaSelect::kNone);
}

TEST(MangaSelect, ResampleStretchesThePaintedMask)
{
    CMangaSelect s;
    Prepare(s, 256, 256);
    s.GetImage().FillRect(128, 128, 128, 128, 255);
    s.Resample(128, 128, nullptr);
    EXPECT_EQ(s.Width(), 128);
    // Halving the size moves the painted quarter from 128..255 to 64..127, so 100 lies inside and
    // 30 outside.
    EXPECT_EQ(s.GetImage().GetPixel(100, 100), 255);
    EXPECT_EQ(s.GetImage().GetPixel(30, 30), 0);
    EXPECT_EQ(s.GetMipmap8().Level(1)->Width(), 64);
    EXPECT_EQ(s.GetMipmap8().Level(1)->GetPixel(50, 50), 255);
    // The outline follows the new mask: the square's top edge at y = 64.
    bool topEdge = false;
    // x = 80 lies well inside the 64..127 span, so an edge recorded only at the square's corner
    // would not match.
    for (const TAntsData& a : s.GetAnts().Edges())
        topEdge |= !a.vertical && a.x == 80 && a.y == 64;
    EXPECT_TRUE(topEdge);
}

TEST(MangaSelect, ResampleKeepsASelectionHeldOnlyAsFilledTiles)
{
    CMangaSelect s;
    Prepare(s, 256, 256);
    s.GetImage().Fill(255);
    s.SetType(CMangaSelect::kAll);
    // A uniform fill allocates no tile pixels. A resample that visited only allocated tiles would
    // lose this selection.
    ASSERT_FALSE(s.GetImage().HasTileImage(0, 0));
    s.Resample(384, 128, nullptr);
    EXPECT_EQ(s.Width(), 384);
    EXPECT_EQ(s.Height(), 128);
    EXPECT_EQ(s.GetImage().GetPixel(0, 0), 255);
    EXPECT_EQ(s.GetImage().GetPixel(383, 127), 255);
    EXPECT_EQ(s.GetType(), CMangaSelect::kAll);
    EXPECT_GT(s.GetAnts().Edges().size(), 0u);
}

TEST(MangaSelect, ResampleOfAnEmptyMaskOnlyResizes)
{
    CMangaSelect s;
    Prepare(s, 100, 100);
    // Sizes out of range are clamped: 0 is raised to 1 and 50000 lowered to 32760.
    s.Resample(0, 50000, nullptr);
    EXPECT_EQ(s.Width(), 1);
    EXPECT_EQ(s.Height(), 32760);
    EXPECT_EQ(s.GetAnts().Edges().size(), 0u);
}

TEST(MangaSelect, CropMovesTheMaskByTheRectangle)
{
    CMangaSelect s;
    Prepare(s, 300, 300);
    s.GetImage().SetPixel(150, 160, 255);
    s.Crop(NRECT(100, 100, 80, 90));
    EXPECT_EQ(s.Width(), 80);
    EXPECT_EQ(s.Height(), 90);
    // The pixel moves by the rectangle's origin: 150 - 100 = 50 and 160 - 100 = 60. A lone pixel
    // has four outline edges, rebuilt by the crop itself.
    EXPECT_EQ(s.GetImage().GetPixel(50, 60), 255);
    EXPECT_EQ(s.GetAnts().Edges().size(), 4u);

    // Extending to the left and top moves the mask the other way.
    s.Crop(NRECT(-20, -10, 200, 200));
    EXPECT_EQ(s.GetImage().GetPixel(70, 70), 255);
    EXPECT_EQ(s.GetImage().GetPixel(50, 60), 0);

    CMangaSelect all;
    Prepare(all, 256, 256);
    all.GetImage().Fill(255);
    // Only 128 columns of the old mask lie under this rectangle, so the right half of the result
    // comes from outside it and must be unselected.
    all.Crop(NRECT(128, 0, 256, 256));
    EXPECT_EQ(all.GetImage().GetPixel(0, 0), 255);
    EXPECT_EQ(all.GetImage().GetPixel(127, 255), 255);
    EXPECT_EQ(all.GetImage().GetPixel(128, 0), 0);
}

TEST(MangaSelect, ChangeMarks)
{
    dt::ManualClock clock(9000);
    CMangaSelect s;
    s.MarkChanged();
    EXPECT_TRUE(s.IsChanged());
    EXPECT_EQ(s.GetChangeTime(), 9000u);
    s.SetChanged(false);
    EXPECT_FALSE(s.IsChanged());
    // Taking back the changed flag keeps the time of the last change.
    EXPECT_EQ(s.GetChangeTime(), 9000u);
}

TEST(MangaSelect, SizeCountsTheMaskAndItsLevels)
{
    CMangaSelect s;
    Prepare(s, 512, 512);
    s.GetImage().SetPixel(0, 0, 255);
    // One painted pixel allocates one tile of 128 * 128 bytes; the other fifteen tiles cost
    // nothing.
    EXPECT_EQ(s.GetSize(), 16384u);
    s.GetMipmap8().UpdateAll();
    EXPECT_GT(s.GetSize(), 16384u);
    // The bound allows one tile for the mask and one for each of the seven levels.
    EXPECT_LE(s.GetSize(), 16384u * 8);
    s.GetImage().Fill(255);
    s.GetMipmap8().ClearLevels();
    EXPECT_EQ(s.GetSize(), 0u);
}

} // namespace
