/*
 * Exercises filling, border filling and clearing through the canvas selection on layers of several
 * depths, and reads back pixels, undo label, kind and rectangle. A test adds a layer, which
 * becomes the current one, writes selection values in canvas coordinates and passes an input
 * handler to the command. A layer pixel sits at the canvas position minus the layer offset.
 * Commands on a single layer return 0x221 when they ran and 0 when refused, but clearing several
 * selected layers returns 0 on success too, so there the pixels and the undo record are the
 * evidence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "edit/SelectionFill.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;

namespace {

// The input handler of a fixture, with a pointer press held or not.
struct PressInput : et::TestInput {
    // The answer can change between two calls on the same handler. FillSelected and
    // ClearSelectedCommand return 0 while it is true.
    bool IsPressed() const override { return pressed; }
    bool pressed = false;
};

// Adds a second input handler to the layer fixture, so one test can send a command through a
// handler with a held press and another without one, against the same layers and undo list.
struct FillFixture : et::LayerFixture {
    FillFixture() : LayerFixture(200, 200)
    {
        // This handler is separate from the fixture's own input, so it has to be pointed at the
        // same objects by hand. Without them a command sent through it could not reach the
        // foreground colour the test sets or the undo list the test counts.
        press.view = &view;
        press.control = &control;
        press.undo = &undo;
    }

    // Takes canvas coordinates; x + w and y + h are exclusive. A call overwrites earlier values in
    // its rectangle and leaves other pixels as they were, so a 128 pixel can be laid beside a
    // block of 255 to get a half selected edge.
    void SelectRect(int x, int y, int w, int h, uint8_t value = 255)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Selection().SetPixel(i, j, value);
    }

    PressInput press;
};

// Opaque red. Its luma is 76, so an 8-bit layer receives 255 - 76 = 179 at full selection.
constexpr uint32_t kRed = 0xFFFF0000u;

// The columns of row y where the 8-bit layer is not 0.
std::vector<int> InkedColumns(const CImageTile8& t, int y)
{
    // Scans the full width, so comparing the result with an expected list also catches ink outside
    // the expected band. The columns come out in ascending order.
    std::vector<int> xs;
    for (int x = 0; x < t.Width(); ++x)
        if (t.GetPixel(x, y) != 0)
            xs.push_back(x);
    return xs;
}

// Both ends are included: Span(50, 54) gives five columns and Span(49, 49) gives one. The list is
// empty when from is greater than to.
std::vector<int> Span(int from, int to)
{
    std::vector<int> v;
    for (int x = from; x <= to; ++x)
        v.push_back(x);
    return v;
}

// The first list is taken by value, so the caller's copy does not grow. Pass the left span first,
// since vectors compare element by element and InkedColumns is ascending.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(FillSelected, AnEightBitLayerTakesTheColoursDarknessThroughTheSelection)
{
    FillFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    layer->SetOffset(10, 0);
    f.SelectRect(20, 30, 5, 5);
    // Column 25 touches the block of columns 20 to 24 without overlapping it. With the offset of
    // 10 the block lands on layer columns 10 to 14 and this half selected pixel on 15.
    f.SelectRect(25, 30, 1, 1, 128);
    EXPECT_EQ(FillSelected(&f.input, kRed), 0x221u);
    // Canvas (20, 30) is layer (10, 30); red has luma 76.
    EXPECT_EQ(layer->GetTile8().GetPixel(10, 30), 179);
    EXPECT_EQ(layer->GetTile8().GetPixel(14, 34), 179);
    // 179 * 128 / 255 is 89.85, and the fraction is dropped.
    EXPECT_EQ(layer->GetTile8().GetPixel(15, 30), 89);  // half selected
    EXPECT_EQ(layer->GetTile8().GetPixel(9, 30), 0);
    EXPECT_EQ(f.LastLabel(), "Fill (Selected)");
    EXPECT_EQ(f.LastKind(), 11);
    // The record covers the whole 128 x 128 canvas tile that holds the selection, moved into layer
    // coordinates: canvas x 0 minus the offset 10 is -10.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(-10, 0, 128, 128));
    f.Undo();
    EXPECT_EQ(layer->GetTile8().GetPixel(10, 30), 0);

    // Without a selection: the whole layer.
    f.Selection().Clear();
    FillSelected(&f.input, kRed);
    EXPECT_EQ(layer->GetTile8().GetPixel(0, 0), 179);
    EXPECT_EQ(layer->GetTile8().GetPixel(199, 199), 179);
    // The offset is still 10, yet the rectangle starts at 0: with no selection the fill covers the
    // layer's own plane and not the canvas area.
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(0, 0, 200, 200));
}

// Both branches must keep alpha, because the fill takes a different area with and without a
// selection. The colour is replaced while the alpha byte stays: 0x80102030 becomes 0x8000FF00.
TEST(FillSelected, ProtectAlphaKeepsEveryAlphaWithOrWithoutASelection)
{
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "selection" : "whole layer");
        FillFixture f;
        CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
        layer->SetProtectAlpha(true);
        layer->GetTile32().SetPixel(5, 5, 0x80102030u);
        layer->GetTile32().SetPixel(6, 5, 0xFF102030u);
        if (selected)
            f.SelectRect(0, 0, 10, 10);
        FillSelected(&f.input, 0xFF00FF00u);
        EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0x8000FF00u);
        EXPECT_EQ(layer->GetTile32().GetPixel(6, 5), 0xFF00FF00u);
        // A pixel with alpha 0 stays fully transparent even when the whole layer is filled. Only
        // the alpha byte is compared, which leaves the colour bits of such a pixel open.
        EXPECT_EQ(layer->GetTile32().GetPixel(50, 50) >> 24, 0u);
        EXPECT_EQ(f.LastKind(), 10);
    }
    // Without protect alpha the colour covers.
    FillFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    layer->GetTile32().SetPixel(5, 5, 0x80102030u);
    f.SelectRect(0, 0, 10, 10);
    FillSelected(&f.input, 0xFF00FF00u);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0xFF00FF00u);
    // Column 10 is the first one outside the selected columns 0 to 9.
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 5), 0u);
}

TEST(FillSelected, OneBitLayersTakeInkWhereTheSelectionIsHalfOrMore)
{
    FillFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k1bpp, L"a");
    // The two values straddle the threshold: 128 inks the pixel and 127 does not. A 1-bit layer
    // cannot hold a partial strength, so the selection value only decides yes or no.
    f.SelectRect(0, 0, 1, 1, 128);
    f.SelectRect(1, 0, 1, 1, 127);
    // White has no darkness and would leave nothing on an 8-bit layer by the 255 - luma rule, but
    // here the colour is not consulted.
    FillSelected(&f.input, 0xFFFFFFFFu);  // white still inks
    EXPECT_EQ(layer->GetTile1().GetPixel(0, 0), 1);
    EXPECT_EQ(layer->GetTile1().GetPixel(1, 0), 0);
    EXPECT_EQ(f.LastKind(), 12);
}

// The refusals are tried one at a time, each condition being undone before the next. The undo
// count and the empty layer are checked once after them, so a single leak in the series fails the
// test.
TEST(FillSelected, HiddenLockedLayersAndAHeldPressAreRefused)
{
    FillFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    layer->SetVisible(false);
    EXPECT_EQ(FillSelected(&f.input, kRed), 0u);
    EXPECT_EQ(ClearSelected(&f.input), 0u);
    EXPECT_EQ(FillBorder(&f.input, kRed, kBorderInside, 2, false, nullptr), 0u);
    layer->SetVisible(true);
    layer->SetLocked(true);
    EXPECT_EQ(FillSelected(&f.input, kRed), 0u);
    EXPECT_EQ(ClearSelected(&f.input), 0u);
    layer->SetLocked(false);
    f.press.pressed = true;
    EXPECT_EQ(FillSelected(&f.press, kRed), 0u);
    EXPECT_EQ(ClearSelectedCommand(&f.press), 0u);
    // The busy flag is set through the class and not through the fixture, so it must be cleared
    // again before the next command. The checks in between are EXPECT and not ASSERT, which would
    // return and leave the flag set.
    CMangaEngine::SetBusy(true);
    EXPECT_EQ(FillSelected(&f.input, kRed), 0u);
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_FALSE(layer->GetTile8().HasContent());

    // A press that ended: the fill runs, with the stored foreground colour.
    f.press.pressed = false;
    // The command takes no colour argument and reads this one through the handler's control
    // pointer. With luma 29 the 8-bit result is 255 - 29 = 226.
    f.control.foreColor = 0xFF0000FFu;  // luma 29
    EXPECT_EQ(FillSelectedForeColor(&f.press), 0x221u);
    EXPECT_EQ(layer->GetTile8().GetPixel(3, 3), 226);
}

TEST(FillBorder, TheBandLiesInsideOutsideOrOnTheEdgeOfTheSelection)
{
    // A selected square x, y in 50 .. 99; row 75 of the band.
    const struct {
        // Row 75 runs through the middle of the square, far from its top and bottom sides, so it
        // crosses just the left and right bands. On the edge an odd width gives its extra pixel to
        // the outside: width 5 splits into 3 and 2, and width 1 into 1 and 0, which leaves columns
        // 49 and 100.
        int position, width;
        bool round;
        std::vector<int> columns;
    } cases[] = {
        {kBorderInside, 5, false, Join(Span(50, 54), Span(95, 99))},
        {kBorderOutside, 5, false, Join(Span(45, 49), Span(100, 104))},
        // Width 5 on the edge: grown by 3, shrunk by 2.
        {kBorderOnEdge, 5, false, Join(Span(47, 51), Span(98, 102))},
        {kBorderOnEdge, 4, false, Join(Span(48, 51), Span(98, 101))},
        {kBorderOnEdge, 1, false, Join(Span(49, 49), Span(100, 100))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", width " << c.width);
        FillFixture f;
        CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
        f.SelectRect(50, 50, 50, 50);
        EXPECT_EQ(FillBorder(&f.input, 0xFF000000u, c.position, c.width, c.round, nullptr), 0x221u);
        EXPECT_EQ(InkedColumns(layer->GetTile8(), 75), c.columns);
        // Black has luma 0, so the outermost column already has the full 255: the band has no soft
        // edge.
        EXPECT_EQ(layer->GetTile8().GetPixel(c.columns.front(), 75), 255);
        EXPECT_EQ(f.LastLabel(), "Fill (Border)");
        EXPECT_EQ(f.LastKind(), 11);
        f.Undo();
        EXPECT_FALSE(layer->GetTile8().HasContent());
    }
}

TEST(FillBorder, RoundBandsLeaveTheCornersOut)
{
    for (bool round : {false, true}) {
        FillFixture f;
        CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
        // With one selected pixel the grown area is the brush shape itself. A square band of 3
        // reaches (103, 103), while that corner is about 4.2 away from the centre and falls
        // outside a round one. Straight along an axis both reach 3 pixels.
        f.SelectRect(100, 100, 1, 1);
        FillBorder(&f.input, 0xFF00FF00u, kBorderOutside, 3, round, nullptr);
        const CImageTile32& t = layer->GetTile32();
        EXPECT_EQ(t.GetPixel(100, 100), 0u);  // the selection itself
        EXPECT_EQ(t.GetPixel(103, 100), 0xFF00FF00u);
        EXPECT_EQ(t.GetPixel(100, 97), 0xFF00FF00u);
        EXPECT_EQ(t.GetPixel(103, 103), round ? 0u : 0xFF00FF00u);
        EXPECT_EQ(f.LastKind(), 10);
    }
}

TEST(FillBorder, IsRefusedOnVectorLayersAndWithoutASelection)
{
    FillFixture f;
    f.Layer(CMangaLayer::k8bpp, L"a");
    EXPECT_EQ(FillBorder(&f.input, kRed, kBorderInside, 2, false, nullptr), 0u);
    // From here on a selection exists, so the next refusals have other causes: a width of 0, a
    // position outside the known values, and a vector layer.
    f.SelectRect(10, 10, 20, 20);
    EXPECT_EQ(FillBorder(&f.input, kRed, kBorderInside, 0, false, nullptr), 0u);
    EXPECT_EQ(FillBorder(&f.input, kRed, 3, 2, false, nullptr), 0u);
    f.Layer(CMangaLayer::kVector, L"v");
    EXPECT_EQ(FillBorder(&f.input, kRed, kBorderInside, 2, false, nullptr), 0u);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

// The selection value is subtracted and not used as a factor: 200 - 128 leaves 72, where scaling
// would leave about 99. On a 1-bit layer a value of 128 already removes the ink.
TEST(ClearSelected, ErasesThroughTheSelectionByDepth)
{
    FillFixture f;
    CMangaLayer* c32 = f.Layer(CMangaLayer::k32bpp, L"c");
    CMangaLayer* c8 = f.Layer(CMangaLayer::k8bpp, L"g");
    CMangaLayer* c1 = f.Layer(CMangaLayer::k1bpp, L"m");
    for (int x = 0; x < 3; ++x) {
        c32->GetTile32().SetPixel(x, 0, 0xC8102030u);
        c8->GetTile8().SetPixel(x, 0, 200);
        c1->GetTile1().SetPixel(x, 0, 1);
    }
    f.SelectRect(0, 0, 1, 1, 255);
    f.SelectRect(1, 0, 1, 1, 128);
    // Nothing selected at x 2: it keeps everything.
    for (CMangaLayer* layer : {c32, c8, c1}) {
        // The command acts on the current layer, so each one is made current by its index before
        // the call.
        f.engine.SetCurrentLayer(f.engine.GetIndexById(layer->GetId()));
        EXPECT_EQ(ClearSelected(&f.input), 0x221u);
        EXPECT_EQ(f.LastLabel(), "Clear (Selected)");
    }
    EXPECT_EQ(c32->GetTile32().GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(c32->GetTile32().GetPixel(1, 0) >> 24, 200u - 128u);
    EXPECT_EQ(c32->GetTile32().GetPixel(2, 0), 0xC8102030u);
    EXPECT_EQ(c8->GetTile8().GetPixel(0, 0), 0);
    EXPECT_EQ(c8->GetTile8().GetPixel(1, 0), 72);
    EXPECT_EQ(c8->GetTile8().GetPixel(2, 0), 200);
    EXPECT_EQ(c1->GetTile1().GetPixel(0, 0), 0);
    EXPECT_EQ(c1->GetTile1().GetPixel(1, 0), 0);
    EXPECT_EQ(c1->GetTile1().GetPixel(2, 0), 1);
    EXPECT_EQ(f.LastKind(), 12);
    // The 1-bit layer was cleared last, so the first undo restores that one and the second
    // restores the 8-bit layer.
    f.Undo();
    f.Undo();
    EXPECT_EQ(c8->GetTile8().GetPixel(1, 0), 200);
}

TEST(ClearSelected, WithoutASelectionTheWholeLayerGoesButOneSixtyFourBitLayerStays)
{
    FillFixture f;
    CMangaLayer* deep = f.Layer(CMangaLayer::k64bpp, L"d");
    deep->GetTile64().Resize(200, 200);
    deep->GetTile64().SetPixel(4, 4, 0xFFFF000000000000ull);
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    layer->GetTile8().SetPixel(150, 150, 9);
    EXPECT_EQ(ClearSelectedCommand(&f.input), 0x221u);
    EXPECT_FALSE(layer->GetTile8().HasContent());
    // The record holds just the tile with content: pixel (150, 150) lies in the tile that starts
    // at (128, 128).
    EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(128, 128, 128, 128));
    f.Undo();
    EXPECT_EQ(layer->GetTile8().GetPixel(150, 150), 9);

    f.engine.SetCurrentLayer(0);
    // The return value is the same as for a clear that changed pixels, although the 64-bit pixel
    // survives. It does not tell whether anything was erased.
    EXPECT_EQ(ClearSelectedCommand(&f.input), 0x221u);
    EXPECT_TRUE(deep->GetTile64().HasContent());
    EXPECT_EQ(f.undo.GetCount(), 1);
}

// With several layers selected, ClearSelectedCommand takes the multi-layer path and returns 0.
// Unlike the single-layer clear, this path empties a 64-bit layer when there is no selection. A
// locked layer is passed over without stopping the others.
TEST(ClearSelectedLayers, ClearsEverySelectedLayerAsOneStepAndReturnsZero)
{
    FillFixture f;
    CMangaLayer* deep = f.Layer(CMangaLayer::k64bpp, L"d");
    deep->GetTile64().Resize(200, 200);
    deep->GetTile64().SetPixel(4, 4, 0xFFFF000000000000ull);
    CMangaLayer* a = f.Layer(CMangaLayer::k8bpp, L"a");
    a->GetTile8().SetPixel(4, 4, 50);
    CMangaLayer* locked = f.Layer(CMangaLayer::k8bpp, L"l");
    locked->GetTile8().SetPixel(4, 4, 60);
    locked->SetLocked(true);
    CMangaLayer* b = f.Layer(CMangaLayer::k32bpp, L"b");
    b->GetTile32().SetPixel(4, 4, 0xFF000000u);
    b->GetTile32().SetPixel(40, 4, 0xFF000000u);
    f.Select({L"a", L"d", L"l", L"b"});
    EXPECT_EQ(ClearSelectedCommand(&f.input), 0u);
    EXPECT_FALSE(deep->GetTile64().HasContent());
    EXPECT_FALSE(a->GetTile8().HasContent());
    EXPECT_EQ(locked->GetTile8().GetPixel(4, 4), 60);
    EXPECT_FALSE(b->GetTile32().HasContent());
    EXPECT_EQ(f.LastLabel(), "Clear (Selected)");
    // The joint step has a kind of its own, unlike the 10, 11 and 12 of the single-layer records.
    EXPECT_EQ(f.LastKind(), 31);
    EXPECT_EQ(f.undo.GetCount(), 1);
    f.Undo();
    // Layers are looked up by name again after the undo, so the test does not depend on the
    // earlier pointers.
    EXPECT_TRUE(f.Named(L"d")->GetTile64().HasContent());
    EXPECT_EQ(f.Named(L"a")->GetTile8().GetPixel(4, 4), 50);

    // Through a selection: only what it selects, and no 64-bit change.
    f.Select({L"a", L"d", L"b"});
    // Columns 0 to 9 take in the pixel at x 4 but not the one at x 40, which the clear without a
    // selection had erased as well.
    f.SelectRect(0, 0, 10, 10);
    EXPECT_EQ(ClearSelectedLayers(&f.input), 0u);
    EXPECT_EQ(f.Named(L"a")->GetTile8().GetPixel(4, 4), 0);
    EXPECT_EQ(f.Named(L"b")->GetTile32().GetPixel(4, 4), 0u);
    EXPECT_EQ(f.Named(L"b")->GetTile32().GetPixel(40, 4), 0xFF000000u);
    EXPECT_TRUE(f.Named(L"d")->GetTile64().HasContent());
}

TEST(SelectedLayerIndices, ListsTheFlaggedLayersInAscendingOrder)
{
    et::LayerFixture f;
    EXPECT_TRUE(SelectedLayerIndices(f.engine.GetLayers()).empty());
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        f.Layer(CMangaLayer::k8bpp, name);
    // The names are given out of order on purpose of the check: the result follows the layer
    // positions 0, 2 and 3, not the order of selecting.
    f.Select({L"d", L"a", L"c"});
    EXPECT_EQ(SelectedLayerIndices(f.engine.GetLayers()), (std::vector<int>{0, 2, 3}));
}
