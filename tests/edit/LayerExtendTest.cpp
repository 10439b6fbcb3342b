// The layer panel's extend, shrink, homogenize and fill-hole commands on
// 1-bit and 8-bit layers, with and without a selection, and the tile copy
// they use.

#include <gtest/gtest.h>

#include <vector>

#include "edit/LayerExtend.h"
#include "platform/Clock.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/foundation/ProgressReports.h"

using namespace reru;

namespace {

// A 1-bit pixel reads as 0 or 1, so the sum of the pixels is the number of set ones.
int CountBits(const CImageTile1& t)
{
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            n += t.GetPixel(x, y);
    return n;
}

// Half widths of the set runs of rows cy - r .. cy + r through column cx.
std::vector<int> RowHalfWidths(const CImageTile1& t, int cx, int cy, int r)
{
    // The width is counted from cx to the right, without cx itself, and -1 marks a row whose pixel
    // at cx is not set. A disc of radius 2 gives 0, 1, 2, 1, 0.
    std::vector<int> out;
    for (int y = cy - r; y <= cy + r; ++y) {
        int w = 0;
        while (t.GetPixel(cx + w + 1, y))
            ++w;
        out.push_back(t.GetPixel(cx, y) ? w : -1);
    }
    return out;
}

// Counts how often a command asked whether to go on. It is never reset, which works because one
// test uses it.
int g_asked = 0;
// Returning false asks the running command to stop.
bool Cancel(TProgressInfo)
{
    ++g_asked;
    return false;
}

} // namespace

TEST(LayerExtend, ASinglePixelGrowsIntoASquareOrADisc)
{
    for (bool round : {false, true}) {
        et::EditFixture f(64, 64);
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k1bpp);
        layer->GetTile1().SetPixel(30, 30, 1);
        LayerExtend(&f.input, 2, round, nullptr);
        // Radius 2 gives a square of 5 by 5 = 25 pixels, or a disc with rows of 1 + 3 + 5 + 3 + 1
        // = 13.
        EXPECT_EQ(CountBits(layer->GetTile1()), round ? 13 : 25);
        EXPECT_EQ(RowHalfWidths(layer->GetTile1(), 30, 30, 2),
                  round ? (std::vector<int>{0, 1, 2, 1, 0}) : (std::vector<int>{2, 2, 2, 2, 2}));
        ASSERT_EQ(f.undo.GetCount(), 1);
        EXPECT_EQ(f.LastLabel(), "Layer (Extend)");
        f.Undo();
        EXPECT_EQ(CountBits(layer->GetTile1()), 1);
    }

    // 8 bits: the grown pixels take the largest value near them.
    et::EditFixture f(64, 64);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().SetPixel(30, 30, 200);
    grey->GetTile8().SetPixel(31, 30, 90);
    LayerExtend(&f.input, 1, false, nullptr);
    // Pixel 29, 29 has only the 200 within reach and 32, 31 only the 90. Together the two pixels
    // grow to columns 29 to 32 and rows 29 to 31, which is 4 by 3.
    EXPECT_EQ(grey->GetTile8().GetPixel(29, 29), 200);
    EXPECT_EQ(grey->GetTile8().GetPixel(32, 31), 90);
    EXPECT_EQ(et::CountAtLeast(grey->GetTile8(), 1), 4 * 3);
}

TEST(LayerShrink, DrawnAreasShrinkAndErodeFromTheBorder)
{
    et::EditFixture f(64, 64);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    layer->GetTile8().FillRect(10, 10, 20, 12, 255);
    // The band touches the left, right and lower border of the layer. Outside counts as empty, so
    // it loses 3 pixels there as well.
    layer->GetTile8().FillRect(0, 40, 64, 24, 100);
    LayerShrink(&f.input, 3, false, nullptr);
    EXPECT_EQ(f.LastLabel(), "Layer (Shrink)");
    // 20 by 12 loses 3 on each side and becomes 14 by 6; the band goes from 64 by 24 to 58 by 18.
    // Counting from 255 sees the first area alone, counting from 100 sees both.
    EXPECT_EQ(et::CountAtLeast(layer->GetTile8(), 255), 14 * 6);
    EXPECT_EQ(et::CountAtLeast(layer->GetTile8(), 100), 14 * 6 + 58 * 18);
    EXPECT_EQ(layer->GetTile8().GetPixel(2, 50), 0);
}

TEST(LayerExtend, ASelectionLimitsTheChange)
{
    // A 1-bit layer: the grown pixels appear only where the selection is at
    // least half.
    et::EditFixture f(64, 64);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k1bpp);
    layer->GetTile1().FillRect(20, 20, 20, 20, 1);
    f.Selection().FillRect(0, 0, 30, 64, 255);
    // 100 is less than half of 255, so from column 30 on nothing may grow.
    f.Selection().FillRect(30, 0, 34, 64, 100);
    LayerExtend(&f.input, 3, false, nullptr);
    EXPECT_EQ(layer->GetTile1().GetPixel(17, 25), 1);
    EXPECT_EQ(layer->GetTile1().GetPixel(42, 25), 0);
    EXPECT_EQ(layer->GetTile1().GetPixel(35, 18), 0);
    EXPECT_EQ(layer->GetTile1().GetPixel(25, 18), 1);
    // The square's 400 pixels stay, also where the selection is weak. Added are 3 by 20 on the
    // left, 3 by 10 above and below up to column 29, and the two left corners of 9: 538 in all.
    EXPECT_EQ(CountBits(layer->GetTile1()), 400 + 3 * 20 + 3 * 10 * 2 + 9 * 2);
    f.Undo();
    EXPECT_EQ(CountBits(layer->GetTile1()), 400);

    // An 8-bit layer mixes the grown value in by the selection's value;
    // the layer's offset places it under the selection.
    et::EditFixture g(64, 64);
    CMangaLayer* grey = g.AddLayer(CMangaLayer::k8bpp);
    grey->SetSize(40, 40);
    grey->SetOffset(10, 10);
    // Columns 15 to 24 grow by 2 to 13 to 26. With the offset of 10, layer column 26 is canvas
    // column 36.
    grey->GetTile8().FillRect(15, 15, 10, 10, 200);
    g.Selection().FillRect(0, 0, 30, 64, 255);
    g.Selection().FillRect(30, 0, 34, 64, 128);
    LayerExtend(&g.input, 2, false, nullptr);
    EXPECT_EQ(grey->GetTile8().GetPixel(13, 20), 200);   // canvas 23: fully selected
    // 200 * 128 / 255 is 100.4, stored as 100, because the old value here was 0. Column 20 is also
    // half selected but mixes 200 with 200, and 28 lies past the grown edge.
    EXPECT_EQ(grey->GetTile8().GetPixel(26, 20), 100);   // canvas 36: half selected
    EXPECT_EQ(grey->GetTile8().GetPixel(20, 20), 200);
    EXPECT_EQ(grey->GetTile8().GetPixel(28, 20), 0);
}

TEST(LayerExtend, OtherLayersBadRadiiAndCancelsRecordNothing)
{
    et::EditFixture f(64, 64);
    // Only 1-bit and 8-bit layers can grow or shrink; a 32-bit layer must come through without a
    // change or a step.
    CMangaLayer* colour = f.AddLayer(CMangaLayer::k32bpp);
    colour->GetTile32().SetPixel(5, 5, 0xFF000000);
    LayerExtend(&f.input, 2, false, nullptr);
    LayerShrink(&f.input, 2, true, nullptr);
    LayerHomogenize(&f.input, 128, nullptr);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(colour->GetTile32().GetPixel(6, 5), 0u);

    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp);
    bits->GetTile1().SetPixel(30, 30, 1);
    for (int r : {0, -1, 512})
        LayerExtend(&f.input, r, false, nullptr);
    // Lock and busy flag are each taken off before the next try, so each refusal has a single
    // cause.
    bits->SetLocked(true);
    LayerExtend(&f.input, 2, false, nullptr);
    bits->SetLocked(false);
    CMangaEngine::SetBusy(true);
    LayerExtend(&f.input, 2, false, nullptr);
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(CountBits(bits->GetTile1()), 1);

    // A cancelled round grow or shrink leaves the pixels, no undo step and
    // no change mark behind.
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().FillRect(10, 10, 30, 30, 255);
    // Both marks are cleared after the drawing, so a mark found at the end could only come from
    // the cancelled commands.
    grey->SetModifiedFlag(false);
    f.engine.ClearModified();
    const std::vector<uint8_t> before = et::MaskPixels(grey->GetTile8());
    // Every progress report is let through at once.
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    LayerExtend(&f.input, 5, true, &Cancel);
    LayerShrink(&f.input, 5, true, &Cancel);
    // The third try runs with a selection, where the result is mixed in by its value, and has to
    // leave the pixels alone just the same.
    f.Selection().FillRect(0, 0, 64, 32, 255);
    LayerExtend(&f.input, 5, true, &Cancel);
    // The clock refers to the local now and must be replaced before the function returns.
    plat::InstallTickSource(previous);
    // At least three questions for three commands.
    EXPECT_GE(g_asked, 3);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(et::MaskPixels(grey->GetTile8()), before);
    EXPECT_FALSE(grey->IsModified());
    EXPECT_FALSE(f.engine.IsModified());
    EXPECT_FALSE(CMangaEngine::IsBusy());
}

TEST(LayerHomogenize, DrawnValuesTakeOneValueInsideTheSelection)
{
    et::EditFixture f(64, 64);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    // Any value above 0 counts as drawn, from 1 up to 255, while the empty neighbour at 7, 5 stays
    // 0.
    grey->GetTile8().SetPixel(5, 5, 1);
    grey->GetTile8().SetPixel(6, 5, 200);
    grey->GetTile8().SetPixel(50, 50, 255);
    LayerHomogenize(&f.input, 128, nullptr);
    EXPECT_EQ(f.LastLabel(), "Layer (Homogenize)");
    EXPECT_EQ(grey->GetTile8().GetPixel(5, 5), 128);
    EXPECT_EQ(grey->GetTile8().GetPixel(6, 5), 128);
    EXPECT_EQ(grey->GetTile8().GetPixel(50, 50), 128);
    EXPECT_EQ(grey->GetTile8().GetPixel(7, 5), 0);
    f.Undo();
    EXPECT_EQ(grey->GetTile8().GetPixel(6, 5), 200);

    // The selection covers columns 0 to 31, so the pixel at 6, 5 changes and the one at 50, 50
    // keeps its value.
    f.Selection().FillRect(0, 0, 32, 64, 255);
    LayerHomogenize(&f.input, 30, nullptr);
    EXPECT_EQ(grey->GetTile8().GetPixel(6, 5), 30);
    EXPECT_EQ(grey->GetTile8().GetPixel(50, 50), 255);
}

TEST(LayerFillHole, ChangesAndRecordsNothing)
{
    et::EditFixture f(64, 64);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().FillRect(10, 10, 30, 30, 255);
    grey->GetTile8().SetPixel(20, 20, 0);
    LayerFillHole(&f.input, nullptr);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(grey->GetTile8().GetPixel(20, 20), 0);
    EXPECT_FALSE(CMangaEngine::IsBusy());
}

TEST(CopyTileRect, WholeTilesUnderTheRectangleAreCopied)
{
    CImageTile8 src, dst;
    ASSERT_TRUE(src.Resize(300, 300));
    ASSERT_TRUE(dst.Resize(300, 300));
    src.SetPixel(5, 5, 9);
    src.SetPixel(200, 200, 7);
    src.FillTile(2, 0, 33);
    dst.SetPixel(130, 130, 4);
    // The rectangle spans 120 to 139 both ways and so crosses the tile border at 128. Whole tiles
    // are copied, which brings over 5, 5 and 200, 200 although both lie outside it.
    ASSERT_TRUE(CopyTileRect8(dst, src, NRECT(120, 100, 20, 40))); // tiles 0..1 x 0..1
    EXPECT_EQ(dst.GetPixel(5, 5), 9);
    EXPECT_EQ(dst.GetPixel(200, 200), 7);
    // The target's own 4 is gone: copied tiles replace what was there, empty pixels included. Tile
    // 2, 0 was not under the rectangle, so its 33 has not arrived yet.
    EXPECT_EQ(dst.GetPixel(130, 130), 0);
    EXPECT_EQ(dst.GetPixel(260, 10), 0);
    uint8_t fill = 0;
    EXPECT_TRUE(CopyTileRect8(dst, src, NRECT(256, 0, 1, 1)));
    // A null pointer means the tile owns no pixels and its value is in fill. The copy keeps a fill
    // as a fill.
    EXPECT_EQ(dst.GetTileOrFill(2, 0, fill), nullptr);
    EXPECT_EQ(fill, 33);
    EXPECT_FALSE(CopyTileRect8(dst, src, NRECT()));
    CImageTile8 other;
    // One column of difference is enough for a refusal: source and target must have the same size.
    ASSERT_TRUE(other.Resize(299, 300));
    EXPECT_FALSE(CopyTileRect8(other, src, NRECT(0, 0, 10, 10)));

    CImageTile1 bits, copy;
    ASSERT_TRUE(bits.Resize(300, 300));
    ASSERT_TRUE(copy.Resize(300, 300));
    bits.SetPixel(140, 3, 1);
    // The part left of and above 0 is cut off. The rectangle ends before column 140, yet its last
    // column, 139, lies in tile 1, which also holds the pixel at 140.
    ASSERT_TRUE(CopyTileRect1(copy, bits, NRECT(-50, -50, 190, 60)));
    EXPECT_EQ(copy.GetPixel(140, 3), 1);
}
