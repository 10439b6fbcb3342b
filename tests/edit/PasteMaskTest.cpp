/*
 * Pastes 8-bit coverage masks into layers of 32, 8 and 1 bit per pixel and checks the pixels, the
 * returned rectangle and the undo record. A test adds a layer, which becomes the target of the
 * next paste, fills a canvas-sized mask and calls the paste function for that depth; a selection
 * in the fixture, when it has content, scales or cuts the result. The blit and the mask helpers
 * are called directly on images. The layer edit bracket is checked for what it records before an
 * edit and what it updates after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "edit/EditFrame.h"
#include "filters/engine/ConcentLine.h"
#include "image/MaskSelectBlt.h"
#include "image/Random.h"
#include "foundation/MultiThread.h"
#include "tests/edit/EditTestSupport.h"

using namespace reru;
using et::EditFixture;

namespace {

// A canvas-sized mask with value v over the rectangle.
void MaskRect(CImageTile8& mask, const EditFixture& f, int x, int y, int w, int h, uint8_t v)
{
    // The size comes from the engine, so mask positions are canvas positions whatever offset the
    // layer has.
    mask.Resize(f.engine.GetWidth(), f.engine.GetHeight());
    mask.FillRect(x, y, w, h, v);
}

} // namespace

TEST(PasteMask, EightBitValuesFollowTheMeanOfTheChannels)
{
    // The stored value is 255 minus the mean of red, green and blue: pure red has the mean 255 / 3
    // = 85 and gives 170, grey 128 gives 127.
    struct Case {
        uint32_t colour;
        uint8_t value;
    } cases[] = {{0xFFFFFFFF, 0}, {0xFF000000, 255}, {0xFFFF0000, 170}, {0xFF808080, 127}};
    for (const Case& c : cases) {
        EditFixture f;
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
        CImageTile8 mask;
        MaskRect(mask, f, 10, 10, 20, 20, 255);
        PasteMask8(c.colour, mask, &f.engine, &f.undo, "Fill (Rect)");
        EXPECT_EQ(layer->GetTile8().GetPixel(15, 15), c.value) << std::hex << c.colour;
        EXPECT_EQ(layer->GetTile8().GetPixel(5, 5), 0);
        EXPECT_EQ(PasteValue8(c.colour), c.value);
    }
    // Gradients and selection fills take 255 - luma instead: red is darker there.
    EXPECT_EQ(LumaDarkness(0xFFFF0000), 179);
}

TEST(PasteMask, OneBitSetsBelowLumaHalfAndClearsFromIt)
{
    // Grey 128 counts as light and clears the bit, 127 counts as dark and sets it. The starting
    // bit is the opposite of the expected one, so a paste that did nothing would fail.
    struct Case {
        uint32_t colour;
        uint8_t before, after;
    } cases[] = {{0xFF808080, 1, 0}, {0xFF7F7F7F, 0, 1}, {0xFF000000, 0, 1}, {0xFFFFFFFF, 1, 0}};
    for (const Case& c : cases) {
        EditFixture f;
        CMangaLayer* layer = f.AddLayer(CMangaLayer::k1bpp);
        layer->GetTile1().FillRect(0, 0, 64, 64, c.before);
        CImageTile8 mask;
        MaskRect(mask, f, 10, 10, 20, 20, 255);
        PasteMask1(c.colour, mask, &f.engine, &f.undo, "Fill (Rect)");
        EXPECT_EQ(layer->GetTile1().GetPixel(15, 15), c.after) << std::hex << c.colour;
        EXPECT_EQ(layer->GetTile1().GetPixel(40, 40), c.before);
    }
}

TEST(PasteMask, PartlySelectedPixelsTakeAQuarterOnColourAndGreyAndNothingOnBits)
{
    EditFixture f;
    CMangaLayer* colour = f.AddLayer(CMangaLayer::k32bpp);
    colour->GetTile32().Fill(0xFFFFFFFF);
    // A selection value of 64 out of 255 lets a quarter of the paste through: black over white
    // leaves 255 - 64 = 191, and black on an empty grey layer gives 64.
    f.Selection().FillRect(0, 0, 64, 64, 64);
    CImageTile8 mask;
    MaskRect(mask, f, 0, 0, 100, 100, 255);
    PasteMask32(0xFF000000, mask, &f.engine, &f.undo, "Fill (Rect)");
    const uint32_t p = colour->GetTile32().GetPixel(10, 10);
    EXPECT_NEAR(et::Red(p), 191, 1);
    EXPECT_EQ(et::Alpha(p), 255);
    // Outside the selection nothing changes.
    EXPECT_EQ(colour->GetTile32().GetPixel(80, 80), 0xFFFFFFFFu);

    // The added layer is now the paste target, while the mask and the selection stay in force for
    // it and for the bit layer below.
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    PasteMask8(0xFF000000, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(grey->GetTile8().GetPixel(10, 10), 64);
    EXPECT_EQ(grey->GetTile8().GetPixel(80, 80), 0);

    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp);
    PasteMask1(0xFF000000, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(bits->GetTile1().GetPixel(10, 10), 0);
    // A bit cannot be partly inked. Selection value 64 left it clear, while 128 is enough to set
    // it.
    f.Selection().FillRect(0, 0, 64, 64, 128);
    PasteMask1(0xFF000000, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(bits->GetTile1().GetPixel(10, 10), 1);
    EXPECT_EQ(bits->GetTile1().GetPixel(80, 80), 0);
}

TEST(PasteMask, ColourZeroErasesOnEveryDepthAlsoUnderProtectAlpha)
{
    EditFixture f;
    CImageTile8 mask;
    MaskRect(mask, f, 0, 0, 50, 50, 255);

    CMangaLayer* colour = f.AddLayer(CMangaLayer::k32bpp);
    colour->GetTile32().Fill(0xFF336699);
    colour->SetProtectAlpha(true);
    // Colour 0 means erase, so alpha drops to 0 although the protect flag is set. Painting with an
    // opaque colour under the same flag keeps the alpha, as the next test checks.
    PasteMask32(0, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(et::Alpha(colour->GetTile32().GetPixel(10, 10)), 0);
    EXPECT_EQ(colour->GetTile32().GetPixel(60, 60), 0xFF336699u);

    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().Fill(200);
    PasteMask8(0, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(grey->GetTile8().GetPixel(10, 10), 0);
    // Inside a selection the drop is scaled by the selection value.
    grey->GetTile8().Fill(200);
    f.Selection().FillRect(0, 0, 128, 128, 128);
    PasteMask8(0, mask, &f.engine, &f.undo, "Fill (Rect)");
    // The erase subtracts the selection value, 200 - 128 = 72; scaling the pixel itself would
    // leave about 100.
    EXPECT_EQ(grey->GetTile8().GetPixel(10, 10), 72);
    // The selection belongs to the fixture and outlasts the layer it was made for, so it is
    // dropped before the bit layer is tested.
    f.Selection().Clear();

    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp);
    bits->GetTile1().Fill(1);
    PasteMask1(0, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(bits->GetTile1().GetPixel(10, 10), 0);
    EXPECT_EQ(bits->GetTile1().GetPixel(60, 60), 1);
}

TEST(PasteMask, ProtectAlphaKeepsTheAlphaOfPaintedPixels)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // Only pixels 0..19 have any alpha, and the mask covers 0..39. So (5, 5) turns red and keeps
    // 0x64, while (30, 30) has no alpha to keep and stays transparent.
    layer->GetTile32().FillRect(0, 0, 20, 20, 0x64000000);
    layer->SetProtectAlpha(true);
    CImageTile8 mask;
    MaskRect(mask, f, 0, 0, 40, 40, 255);
    PasteMask32(0xFFFF0000, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0x64FF0000u);
    EXPECT_EQ(et::Alpha(layer->GetTile32().GetPixel(30, 30)), 0);
}

TEST(PasteMask, OffsetLayerRecordsAndReturnsLayerCoordinates)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    // A layer position is the canvas position minus the offset: the mask square at 110..119 by
    // 60..69 lands on 10..19 by 10..19, which holds (15, 15) but not (25, 25).
    layer->SetOffset(100, 50);
    CImageTile8 mask;
    MaskRect(mask, f, 110, 60, 10, 10, 255);
    const NRECT r = PasteMask32(0xFF0000FF, mask, &f.engine, &f.undo, "Fill (Rect)");
    // The mask's tile (0, 0, 128, 128) moved by the offset.
    EXPECT_EQ(r, NRECT(-100, -50, 128, 128));
    ASSERT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(f.undo.NextUndo()->rect, r);
    EXPECT_EQ(f.undo.NextUndo()->kind, 10);
    EXPECT_EQ(f.LastLabel(), "Fill (Rect)");
    EXPECT_EQ(layer->GetTile32().GetPixel(15, 15), 0xFF0000FFu);
    EXPECT_EQ(layer->GetTile32().GetPixel(25, 25), 0u);
}

TEST(PasteMask, EmptyMaskOrMaskOutsideTheSelectionRecordsNothing)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    CImageTile8 mask;
    // A mask that was sized but not filled has no coverage, so the paste returns an empty
    // rectangle.
    mask.Resize(256, 256);
    EXPECT_EQ(PasteMask8(0xFF000000, mask, &f.engine, &f.undo, "Fill (Rect)"), NRECT());
    EXPECT_EQ(f.undo.GetCount(), 0);

    // Both the selection and the mask have content here, but 200..219 and 0..19 do not meet, so
    // there is nothing to record.
    f.Selection().FillRect(200, 200, 20, 20, 255);
    MaskRect(mask, f, 0, 0, 20, 20, 255);
    PasteMask8(0xFF000000, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(layer->GetTile8().GetPixel(5, 5), 0);
}

TEST(PasteMask, UndoRestoresAndUniformTilesAreCompacted)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    CImageTile8 mask;
    // The rectangle matches tile (0, 0), 128 by 128 pixels, exactly. The tile ends up uniform and
    // can drop its pixel storage, while GetPixel still answers with the fill value.
    MaskRect(mask, f, 0, 0, 128, 128, 255);
    PasteMask32(0xFF102030, mask, &f.engine, &f.undo, "Fill (Rect)");
    EXPECT_EQ(layer->GetTile32().GetPixel(127, 127), 0xFF102030u);
    // A wholly painted tile is held as its fill value.
    EXPECT_FALSE(layer->GetTile32().HasTileImage(0, 0));
    EXPECT_EQ(f.Undo(), 10);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0u);
}

TEST(PasteMask, HalftonePasteDotsAGreyMaskInsideTheSelection)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k1bpp);
    CImageTile8 mask;
    MaskRect(mask, f, 0, 0, 256, 256, 128);
    // The selection covers the left 128 columns, so the returned rectangle is cut to that half
    // although the mask fills the canvas.
    f.Selection().FillRect(0, 0, 128, 256, 255);
    const NRECT r = PasteMaskHalftone1(0xFF000000, mask, 60, 600, &f.engine, &f.undo, "Line");
    EXPECT_EQ(r, NRECT(0, 0, 128, 256));
    int dots = 0, outside = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            (x < 128 ? dots : outside) += layer->GetTile1().GetPixel(x, y);
    // About half of the selected pixels are inked, none outside.
    EXPECT_GT(dots, 128 * 256 / 4);
    // The bounds are loose, 8192 to 24576 of 32768 pixels, because the exact count depends on the
    // dot pattern.
    EXPECT_LT(dots, 128 * 256 * 3 / 4);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(f.undo.GetCount(), 1);
}

TEST(MaskSelectBlt, RefusesMasksOfOtherSizesAndWorkerSlots)
{
    CImageTile32 dst;
    dst.Resize(64, 64);
    CImageTile8 cover, select, small;
    cover.Resize(64, 64);
    select.Resize(64, 64);
    small.Resize(32, 64);
    cover.Fill(255);
    select.Fill(255);
    small.Fill(255);
    TDrawMode m;
    m.mode = 39;
    m.color = 0xFF00FF00;
    EXPECT_FALSE(BltMaskSelect8To32(m, dst, 0, 0, cover, small, 0, 0, 64, 64));
    // The sizes match from here on, so the slot alone causes this refusal; the same call passes
    // with slot -1. The pixel check in between shows that a refused blit writes nothing.
    m.slot = 3;
    EXPECT_FALSE(BltMaskSelect8To32(m, dst, 0, 0, cover, select, 0, 0, 64, 64));
    EXPECT_EQ(dst.GetPixel(1, 1), 0u);
    m.slot = -1;
    EXPECT_TRUE(BltMaskSelect8To32(m, dst, 0, 0, cover, select, 0, 0, 64, 64));
    EXPECT_EQ(dst.GetPixel(1, 1), 0xFF00FF00u);
}

TEST(EditHelpers, CopyAndBlendThroughMasksAndFillMaskRect)
{
    CImageTile1 src1, dst1;
    src1.Resize(16, 16);
    dst1.Resize(16, 16);
    src1.Fill(1);
    CImageTile8 mask;
    mask.Resize(32, 32);
    // With the offset of 10 these two values serve destination pixels (2, 3) and (3, 3), one on
    // each side of the copy threshold of 128.
    mask.SetPixel(12, 13, 128);
    mask.SetPixel(13, 13, 127);
    // Mask read at (x + 10, y + 10).
    CopyMaskedPixels1(NRECT(0, 0, 16, 16), src1, dst1, mask, 10, 10);
    EXPECT_EQ(dst1.GetPixel(2, 3), 1);
    EXPECT_EQ(dst1.GetPixel(3, 3), 0);

    CImageTile8 src8, dst8;
    src8.Resize(16, 16);
    dst8.Resize(16, 16);
    src8.Fill(200);
    BlendMaskedPixels8(NRECT(0, 0, 16, 16), src8, dst8, mask, 10, 10);
    // 200 * 128 / 255 is 100.4 and 200 * 127 / 255 is 99.6; the fraction is dropped, giving 100
    // and 99. Pixel (4, 4) reads a mask value of 0.
    EXPECT_EQ(dst8.GetPixel(2, 3), 100);
    EXPECT_EQ(dst8.GetPixel(3, 3), 99);
    EXPECT_EQ(dst8.GetPixel(4, 4), 0);

    CImageTile8 m;
    m.Resize(64, 64);
    m.Fill(100);
    // The last argument is the opacity: 255 writes 200 outright, then 128 moves 200 towards 0 and
    // leaves 200 * 127 / 255, cut to 99. The final call fails because its rectangle starts at 100,
    // outside the 64 by 64 mask.
    EXPECT_TRUE(FillMaskRect(m, 10, 10, 5, 5, 200, 255));
    EXPECT_EQ(m.GetPixel(12, 12), 200);
    EXPECT_TRUE(FillMaskRect(m, 10, 10, 5, 5, 0, 128));
    EXPECT_EQ(m.GetPixel(12, 12), 99);
    EXPECT_EQ(m.GetPixel(20, 20), 100);
    EXPECT_FALSE(FillMaskRect(m, 100, 100, 5, 5, 0, 255));
}

TEST(LayerEditBracket, RecordsTheLayerOrSelectionAndNothingOnOtherKinds)
{
    EditFixture f;
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    // This has to run before the pixels change, since its record holds what Undo() gives back.
    // With no selection it spans the whole layer.
    BeginLayerEdit(&f.input, "Filter");
    ASSERT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(0, 0, 256, 256));
    layer->GetTile8().FillRect(0, 0, 256, 256, 90);
    // Ending the edit compacts the uniform tile and brings the layer backup up to the new value,
    // 90.
    EndLayerEdit(&f.input);
    EXPECT_FALSE(layer->GetTile8().HasTileImage(0, 0));
    EXPECT_EQ(f.engine.GetLayerBackup8().GetPixel(3, 3), 90);
    EXPECT_EQ(f.Undo(), 11);
    EXPECT_EQ(layer->GetTile8().GetPixel(3, 3), 0);

    // Columns 130..139 lie in the second tile column, so the recorded rectangle grows to that
    // whole tile.
    f.Selection().FillRect(130, 0, 10, 10, 255);
    BeginLayerEdit(&f.input, "Filter");
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(128, 0, 128, 128));

    f.AddLayer(CMangaLayer::kVector);
    const int before = f.undo.GetCount();
    BeginLayerEdit(&f.input, "Filter");
    EndLayerEdit(&f.input);
    EXPECT_EQ(f.undo.GetCount(), before);
}

namespace {

// Every pixel of the layer's plane, row by row, widened to 32 bits.
std::vector<uint32_t> PlanePixels(const CMangaLayer& layer)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
            out.push_back(layer.Is32bpp()  ? layer.GetTile32().GetPixel(x, y)
                          : layer.Is8bpp() ? layer.GetTile8().GetPixel(x, y)
                                           : layer.GetTile1().GetPixel(x, y));
    return out;
}

// Pixels that do not repeat over the whole plane, one tile left of one value.
void PaintLayer(CMangaLayer& layer)
{
    // The fixed seed gives the same pixels in each run. Values are taken from the high bits
    // because the low bits of a generator that wraps at 32 bits repeat after few steps.
    uint32_t state = 12345;
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x) {
            state = state * 22695477u + 1u;
            if (layer.Is32bpp())
                layer.GetTile32().SetPixel(x, y, state);
            else if (layer.Is8bpp())
                layer.GetTile8().SetPixel(x, y, uint8_t(state >> 24));
            else
                layer.GetTile1().SetPixel(x, y, (state >> 28) & 1);
        }
    // Pixels 128..255 in both directions get one value, so the layer mixes a uniform tile with
    // noisy ones.
    if (layer.Is32bpp())
        layer.GetTile32().FillTile(1, 1, 0xFF808080);
    else if (layer.Is8bpp())
        layer.GetTile8().FillTile(1, 1, 77);
    else
        layer.GetTile1().FillTile(1, 1, 1);
}

} // namespace

// Concentration lines pasted as the line filters paste them, on every depth,
// through a layer offset off the tile grid and through a selection: undo
// gives back every byte of the layer, redo every byte of the lines again.
TEST(PasteMask, UndoOfPastedLinesRestoresEveryByteAndRedoTheLines)
{
    // The non-zero offsets are not multiples of 128, so mask tiles straddle layer tiles. Colour 0
    // tries erasing, and white on a bit layer tries clearing.
    struct Case {
        int kind;
        int offsetX, offsetY;
        bool select;
        uint32_t colour;
    } cases[] = {
        {CMangaLayer::k32bpp, 0, 0, false, 0xFF000000}, {CMangaLayer::k32bpp, -150, 140, false, 0xFF2040C0},
        {CMangaLayer::k32bpp, 37, -50, true, 0},        {CMangaLayer::k8bpp, 0, 0, false, 0xFF000000},
        {CMangaLayer::k8bpp, -70, 90, true, 0xFF000000}, {CMangaLayer::k1bpp, 0, 0, false, 0xFF000000},
        {CMangaLayer::k1bpp, 130, 5, false, 0xFFFFFFFF}, {CMangaLayer::k1bpp, 0, 0, true, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " offset " << c.offsetX << "," << c.offsetY
                                          << (c.select ? " selected" : ""));
        EditFixture f(700, 520);
        CMangaLayer* layer = f.AddLayer(c.kind);
        layer->SetOffset(c.offsetX, c.offsetY);
        PaintLayer(*layer);
        if (c.select)
            f.Selection().FillRect(0, 0, 300, 520, 200);
        // Short lines around the middle leave tiles in the middle untouched.
        CImageTile8 lines;
        lines.Resize(700, 520);
        NRECT area(0, 0, 700, 520);
        CConcentLine g;
        g.length = 0.3;
        g.width = 6;
        g.density = 0.25;
        g.SetHighQuality(true);
        // Reseeding in each case gives the same lines for every depth and offset. The qualified
        // name picks the reru generator over the C library's srand.
        reru::srand(20261214);
        g.Draw8(lines, area, 1.0, 350, 260, 255);

        // The reference: the same coverage with every tile of the mask held
        // as pixels, so that no tile can be passed over as untouched, pasted
        // on one thread.
        CImageTile8 dense;
        dense.Copy(lines);
        for (int row = 0; row < dense.TileCountY(); ++row)
            for (int col = 0; col < dense.TileCountX(); ++col)
                ASSERT_NE(dense.AllocTile(col, row), nullptr);
        auto paste = [&](const CImageTile8& mask) {
            return c.kind == CMangaLayer::k32bpp  ? PasteMask32(c.colour, mask, &f.engine, &f.undo, "Filter (Line)")
                   : c.kind == CMangaLayer::k8bpp ? PasteMask8(c.colour, mask, &f.engine, &f.undo, "Filter (Line)")
                                                  : PasteMask1(c.colour, mask, &f.engine, &f.undo, "Filter (Line)");
        };
        const std::vector<uint32_t> before = PlanePixels(*layer);
        // The reference runs on one thread and the paste of the plain mask with threads allowed,
        // so equal pixels show that neither passing over untouched tiles nor threading changes the
        // result.
        SetMultiThread(false);
        ASSERT_GT(paste(dense).width, 0);
        SetMultiThread(true);
        const std::vector<uint32_t> everywhere = PlanePixels(*layer);
        // The second paste must start from the same pixels as the reference. Clearing the stack as
        // well leaves the later Undo() and Redo() only that second paste to work on.
        f.Undo();
        ASSERT_EQ(PlanePixels(*layer), before);
        f.undo.Clear();

        paste(lines);
        const std::vector<uint32_t> after = PlanePixels(*layer);
        // If the lines changed no pixel, the undo and redo checks below would hold without proving
        // anything.
        ASSERT_NE(after, before);
        EXPECT_EQ(after, everywhere);
        // The expected kind is 10 for 32 bits, 11 for 8 bits and 12 for 1 bit.
        EXPECT_EQ(f.Undo(), 10 + (c.kind == CMangaLayer::k8bpp) + 2 * (c.kind == CMangaLayer::k1bpp));
        EXPECT_EQ(PlanePixels(*layer), before);
        f.Redo();
        EXPECT_EQ(PlanePixels(*layer), after);
        // Undoing once more shows that the redo left a record that still leads back to the
        // original pixels.
        f.Undo();
        EXPECT_EQ(PlanePixels(*layer), before);
    }
}
