/*
 * Drives CMangaUndo::Apply in both directions on a small document and checks what comes back. A
 * test builds layers, pushes a record, makes the change that record describes, then undoes and
 * redoes it, comparing pixels, layer order, the returned refresh mask, the reported kind and the
 * calls a recording view received. A push that copies state has to come before the change, because
 * it copies what is there at that moment; one that takes just a distance, a rotation or positions
 * can come on either side of it. Steps that remove, reinsert or reload layers produce new layer
 * objects, so after such a step the tests fetch layers again by index instead of using earlier
 * pointers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "imaging/MangaSystem.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/RecordingView.h"

using namespace reru;

namespace {

// Holds one 300x200 document with its own history and view. Googletest constructs a fresh fixture
// for each test, so records, layers and view calls do not carry over from one test to the next.
class UndoApplyTest : public ::testing::Test {
protected:
    // 300 by 200 is not square, so a swapped width and height shows up in the rotation tests. It
    // also is not a multiple of the 128-pixel tile, so the last column and row of tiles reach past
    // the canvas.
    UndoApplyTest() : engine_(nullptr, &system_) { engine_.Reset(300, 200); }

    CMangaLayer* Add(int id, int kind = CMangaLayer::k32bpp) { return dt::AddLayer(engine_, id, -1, kind); }
    // Both helpers pass kind_ by reference: Apply writes the applied record's kind there, or -1
    // when it applied nothing. The return value is the refresh mask, 0 when nothing was applied.
    uint32_t Undo() { return CMangaUndo::Apply(CMangaUndo::kUndo, nullptr, &engine_, &view_, &undo_, kind_); }
    uint32_t Redo() { return CMangaUndo::Apply(CMangaUndo::kRedo, nullptr, &engine_, &view_, &undo_, kind_); }
    // Layer ids in stack order. Comparing this list checks the count, the order and the identity
    // of the layers in one step.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (int i = 0; i < engine_.GetLayers().Count(); ++i)
            ids.push_back(engine_.GetLayer(i)->GetId());
        return ids;
    }

    // Has to stay declared above engine_: members are constructed in declaration order and
    // destroyed in reverse, and the engine is given a pointer to this object.
    CMangaSystem system_;
    CMangaEngine engine_;
    CMangaUndo undo_;
    dt::RecordingView view_;
    // Keeps the last value Apply wrote, so a test that wants to prove a write has to put another
    // value in first.
    int32_t kind_ = 0;
};

// Where the layer's only painted pixel sits, in canvas pixels; (-1, -1) when
// there is none.
std::pair<int, int> Marked(const CMangaEngine& engine, const CMangaLayer& layer)
{
    // Scans row by row over the canvas and returns the first pixel set, so a second painted pixel
    // would go unnoticed. A pixel moved off the canvas is reported as (-1, -1) too.
    for (int y = 0; y < engine.GetHeight(); ++y)
        for (int x = 0; x < engine.GetWidth(); ++x) {
            // Canvas to layer coordinates. With an offset of 12, canvas x 0 becomes layer x -12,
            // so this relies on GetPixel accepting coordinates outside the layer's own area. A
            // layer that is neither 32 nor 8 bit is read through its 1-bit plane.
            const int lx = x - layer.OffsetX();
            const int ly = y - layer.OffsetY();
            const bool set = layer.Is32bpp()  ? layer.GetTile32().GetPixel(lx, ly) != 0
                             : layer.Is8bpp() ? layer.GetTile8().GetPixel(lx, ly) != 0
                                              : layer.GetTile1().GetPixel(lx, ly) != 0;
            if (set)
                return {x, y};
        }
    return {-1, -1};
}

// Pixels that do not compress, different in each tile and each generation,
// so a packed copy of a plane of them is as large as its pixels.
void NoiseTile(uint32_t generation, int tileIndex, uint32_t* pixels)
{
    // The seed mixes generation and tile index, so the same pair gives the same pixels every time.
    // That lets HoldsNoise compute the expected values again instead of the test keeping a second
    // copy of the plane. The unsigned arithmetic wraps, which is well defined.
    uint32_t state = generation * 2654435761u + uint32_t(tileIndex);
    for (int i = 0; i < 128 * 128; ++i) {
        state = state * 22695477u + 1u;
        // Folding the high bits into the low ones breaks up the short cycles that the low bits of
        // such a generator have. For generation 0 and tile 0 the first state is 1 and the first
        // pixel is 1.
        pixels[i] = state ^ (state >> 13);
    }
}

void FillNoise(CImageTile32& plane, uint32_t generation)
{
    // Visits whole tiles, including the parts of edge tiles beyond the canvas, and allocates each
    // one. HoldsNoise compares the same full tiles.
    for (int r = 0; r < plane.TileCountY(); ++r)
        for (int c = 0; c < plane.TileCountX(); ++c)
            NoiseTile(generation, plane.TileIndex(c, r), plane.AllocTile(c, r)->Pixels());
}

// Every tile holds what FillNoise wrote for the generation.
bool HoldsNoise(const CImageTile32& plane, uint32_t generation)
{
    // One buffer of 128 * 128 pixels is reused for every tile, so the check needs 64 KiB of
    // scratch memory however large the plane is.
    std::vector<uint32_t> expected(128 * 128);
    for (int r = 0; r < plane.TileCountY(); ++r)
        for (int c = 0; c < plane.TileCountX(); ++c) {
            NoiseTile(generation, plane.TileIndex(c, r), expected.data());
            const CImage32* tile = plane.GetTile(c, r);
            // A tile without an image counts as a mismatch, since noise is not a single value that
            // a plain fill could stand for. The length is in bytes: 16384 pixels times 4.
            if (!tile || std::memcmp(tile->Pixels(), expected.data(), expected.size() * 4) != 0)
                return false;
        }
    return true;
}

} // namespace

TEST_F(UndoApplyTest, NothingToApplyReportsNoKind)
{
    // Starts from a value Apply would not leave there, so reading -1 afterwards proves that it was
    // written. It is set again before Redo for the same reason.
    kind_ = 5;
    EXPECT_EQ(Undo(), 0u);
    EXPECT_EQ(kind_, -1);
    kind_ = 5;
    EXPECT_EQ(Redo(), 0u);
    EXPECT_EQ(kind_, -1);
    EXPECT_TRUE(view_.calls.empty());
}

TEST_F(UndoApplyTest, AStrokeGoesAndComesBackInItsRectangleOnly)
{
    CMangaLayer* layer = Add(1);
    // The offset is non-zero and differs in x and y, so a redraw region left in layer coordinates,
    // or with its axes swapped, would not match the one expected below.
    layer->SetOffset(256, -128);
    layer->GetTile32().SetPixel(5, 5, 0xFF0000FF);
    // With 128-pixel tiles, (200, 150) lies in tile (1, 1) while the stroke lies in tile (0, 0).
    // This pixel therefore shows whether undo reaches beyond the record's tiles.
    layer->GetTile32().SetPixel(200, 150, 0xFF00FF00);
    const NRECT stroke(0, 0, 20, 20);
    // Copies the area before the fill. (5, 5) is already painted and (10, 10) is still empty, so
    // undo has to bring back a colour at one and emptiness at the other.
    undo_.PushRect32(layer->GetTile32(), stroke, 0, "Brush");
    layer->GetTile32().FillRect(0, 0, 20, 20, 0xFFFF0000);
    layer->GetTile32().SetPixel(200, 150, 0xFF777777); // outside the record

    EXPECT_EQ(Undo(), 0x11u);
    EXPECT_EQ(kind_, 10);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0u);
    EXPECT_EQ(layer->GetTile32().GetPixel(200, 150), 0xFF777777u);
    // Only the record's tile, shifted by the layer's offset, is redrawn.
    ASSERT_EQ(view_.regions.size(), 1u);
    // Layer tile (0, 0) covers 0..127 in both directions; adding the offset (256, -128) gives a
    // 128x128 region at (256, -128). The region is a whole tile although the stroke was 20x20.
    EXPECT_EQ(view_.regions[0], NRECT(256, -128, 128, 128));
    EXPECT_EQ(view_.Count("Redraw"), 0);
    EXPECT_TRUE(engine_.IsModified());

    EXPECT_EQ(Redo(), 0x11u);
    EXPECT_EQ(kind_, 10);
    EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0xFFFF0000u);
    // The fill covers 0..19, so (19, 19) is its last pixel and checks that redo reaches the far
    // corner of the rectangle.
    EXPECT_EQ(layer->GetTile32().GetPixel(19, 19), 0xFFFF0000u);
    EXPECT_EQ(view_.regions.size(), 2u);
}

TEST_F(UndoApplyTest, ATileLeftOfOneValueBecomesAFillAgain)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k8bpp);
    // FillTile stores the tile as one value without an image. SetPixel below has to give it an
    // image to hold a differing pixel, and the ASSERT confirms that before the undo is tried.
    layer->GetTile8().FillTile(0, 0, 30);
    undo_.PushRect8(layer->GetTile8(), NRECT(0, 0, 128, 128), 0, "Fill (Rect)");
    layer->GetTile8().SetPixel(3, 3, 200);
    ASSERT_TRUE(layer->GetTile8().HasTileImage(0, 0));
    Undo();
    // Correct pixels alone are not enough here: after the undo the tile is uniform again, and its
    // image has to be dropped as well.
    EXPECT_FALSE(layer->GetTile8().HasTileImage(0, 0));
    EXPECT_EQ(layer->GetTile8().GetPixel(3, 3), 30);
}

TEST_F(UndoApplyTest, EveryKindReturnsItsRefreshBits)
{
    // Two layers and two overlay items are the least the table needs: the pair, range and link
    // rows use layers 0 and 1, and the material order row moves between items 0 and 1.
    CMangaLayer* a = Add(1);
    Add(2, CMangaLayer::k8bpp);
    int index = 0;
    a->GetOverlay().GetItems().Add(index);
    a->GetOverlay().GetItems().Add(index);
    CMangaSelect& select = *engine_.GetSelects().Get(0);
    // One row per record kind: the kind, the mask expected from both directions, and a callback
    // that pushes such a record. The callbacks run inside the loop, so each one records the
    // document as the earlier rows left it.
    struct Case {
        int kind;
        uint32_t mask;
        std::function<void()> push;
    };
    const std::vector<Case> cases = {
        {1, 0x200, [&] { undo_.PushResolution(600, 350, "dpi"); }},
        {2, 0x220, [&] { undo_.PushBackground(engine_, "BG Color"); }},
        {10, 0x11, [&] { undo_.PushRect32(a->GetTile32(), NRECT(0, 0, 5, 5), 0, "Brush"); }},
        {13, 0x100, [&] { undo_.PushSelectRect(select.GetImage(), NRECT(0, 0, 9, 9), 0, 2, "Select (Rect)"); }},
        {20, 0x8A0, [&] { undo_.PushLayer(*a, 0, "Layer (fix)"); }},
        {21, 0x8A0, [&] { undo_.PushLayerPair(*a, *engine_.GetLayer(1), 0, 1, "Cut/Paste Vector"); }},
        {22, 0x8A0, [&] { undo_.PushLayerAndMask(*a, 0, select, "Layer Mirror"); }},
        {30, 0xA20, [&] { undo_.PushLayerRange(engine_, 0, 1, "Folder Mirror"); }},
        {31, 0xA20, [&] { undo_.PushLayerList(engine_, {1}, "Clear (Selected)"); }},
        {32, 0xA20, [&] { undo_.PushLayerRangeAndMask(engine_, 0, 1, select, "Move Selected"); }},
        {42, 0x820, [&] { undo_.PushLayerMove(engine_, 1, 1, "Layer (Insert)"); }},
        {43, 0x820, [&] { undo_.PushLayerOrder(engine_, "Layer (Inserts)"); }},
        {51, 0x800, [&] { undo_.PushLayerLink(engine_, "Link"); }},
        {60, 0x8A0, [&] { undo_.PushLayerProp(0, a->GetProp(), "Opacity"); }},
        {61, 0xA20, [&] { undo_.PushLayerFlags(engine_, {0, 1}, "Locked2"); }},
        {71, 0x11, [&] { undo_.PushMoveSelected(*a, 0, select, NRECT(0, 0, 4, 4), "Move Selected"); }},
        {72, 0x11, [&] { undo_.PushCopySelected(*a, 0, NRECT(0, 0, 4, 4), "Copy Selected"); }},
        {3, 0xA1, [&] { undo_.PushCanvasRotate(2, "Rotate (180deg)"); }},
        {70, 0x11, [&] { undo_.PushLayerOffset(*a, 0, 12, -5, "Move Layer"); }},
        {73, 0x91, [&] { undo_.PushLayersOffset({0, 1}, 12, -5, "Move Layers"); }},
        {92, 0x20, [&] { undo_.PushMaterialEdit(*a, 0, "Move Material"); }},
        {93, 0x21, [&] { undo_.PushMaterialOrder(*a, 0, 0, 1, "Upper"); }},
        {99, 0, [&] { undo_.PushLayerAdd(0, "Layer Add"); }},
        // Last: the whole document comes back as new layer and mask objects.
        {0, 0xAA0, [&] { undo_.PushDocument(engine_, "Resize"); }},
    };
    // No row changes the document between push and undo. Undo followed by redo leaves it in the
    // state the next row expects, for example the half turn of kind 3 is done twice and the offset
    // of kind 70 goes out and back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.push();
        // The layer-add push merely supplies a record to relabel. Under its own kind the undo
        // would delete layer 0. An unknown kind changes nothing and gives mask 0, yet it is still
        // reported and still redraws the view.
        if (c.kind == 99)
            const_cast<TUndoData*>(undo_.NextUndo())->kind = 99; // a kind no push writes
        // Drops the calls of earlier rows so that the count below covers this row's undo and redo
        // alone.
        view_.calls.clear();
        EXPECT_EQ(Undo(), c.mask);
        EXPECT_EQ(kind_, c.kind);
        EXPECT_EQ(Redo(), c.mask);
        EXPECT_EQ(kind_, c.kind);
        // Every kind but the pixel rectangles redraws the whole view.
        const bool rect = c.kind >= 10 && c.kind <= 12;
        // Two redraws are one for the undo and one for the redo. The pixel kinds invalidate
        // regions instead, as the stroke test shows.
        EXPECT_EQ(view_.Count("Redraw"), rect ? 0 : 2);
    }
}

TEST_F(UndoApplyTest, UndoOfAnAddDeletesTheLayerAndRedoBringsTheSameOneBack)
{
    Add(1);
    Add(2);
    CMangaLayer* added = Add(3, CMangaLayer::k8bpp);
    added->SetName(L"Ink");
    // This record is given an index and a label but no layer, so it cannot hold the layer's
    // content at this point.
    undo_.PushLayerAdd(2, "Layer Add (8bpp)");
    // Painted after the push. The pixel can come back on redo only if the undo saves the layer as
    // it is just before deleting it.
    added->GetTile8().SetPixel(7, 8, 123);

    EXPECT_EQ(Undo(), 0x8A0u);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    // With the layer at index 2 gone, the one below it becomes active; the redo makes index 2
    // active again.
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 1);
    EXPECT_EQ(Redo(), 0x8A0u);
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    // Fetched anew because the undo deleted the object that added pointed to. Type, name and
    // pixels are compared to show that the whole layer was rebuilt.
    const CMangaLayer* back = engine_.GetLayer(2);
    EXPECT_EQ(back->Type(), CMangaLayer::k8bpp);
    EXPECT_EQ(back->GetName(), L"Ink");
    EXPECT_EQ(back->GetTile8().GetPixel(7, 8), 123);
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 2);
}

TEST_F(UndoApplyTest, UndoOfADeleteInsertsTheLayerAgain)
{
    Add(1);
    CMangaLayer* doomed = Add(2);
    Add(3);
    doomed->GetTile32().SetPixel(1, 1, 0xFFABCDEF);
    // Must come before Delete, since the record copies the layer and doomed is no longer usable
    // once the layer is deleted.
    undo_.PushLayerDelete(*doomed, 1, "Layer (Delete)");
    engine_.GetLayers().Delete(1);
    // Makes another layer active, so the active index of 1 after the undo has to come from the
    // step itself.
    engine_.SetCurrentLayer(0);

    Undo();
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine_.GetLayer(1)->GetTile32().GetPixel(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 1);
    Redo();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 0);
}

TEST_F(UndoApplyTest, LayerMovesAndOrdersGoBack)
{
    Add(1);
    Add(2, CMangaLayer::kFolder);
    Add(3);
    undo_.PushLayerMove(engine_, 2, 0, "Layer (Insert)");
    // The destination comes first and the source second: taking the layer at 0 out of {1, 2, 3}
    // and putting it at 2 gives {2, 3, 1}. PushLayerMove takes its two indices in the same order.
    engine_.GetLayers().Move(2, 0);
    // Layer 1 now sits at index 2 and gets the folder with id 2 as its parent. A move can change
    // parents as well as the order, so the step has to take back both: -1 after undo and 2 after
    // redo.
    engine_.GetLayer(2)->SetParentId(2);
    ASSERT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    Undo();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine_.GetLayer(0)->GetParentId(), -1);
    Redo();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(engine_.GetLayer(2)->GetParentId(), 2);

    undo_.PushLayerOrder(engine_, "Layer (Inserts)");
    // The two moves turn {2, 3, 1} into {1, 2, 3} and then {1, 3, 2}. One order record takes both
    // back, because it holds the whole list of ids and not a single move.
    engine_.GetLayers().Move(0, 2);
    engine_.GetLayers().Move(2, 1);
    Undo();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 2);
}

TEST_F(UndoApplyTest, AnOrderThatNoLongerFitsTheStackChangesNothing)
{
    Add(1);
    Add(2);
    Add(3);
    undo_.PushLayerOrder(engine_, "Layer (Inserts)");
    // The test writes to the stored record through this reference to create orders that
    // PushLayerOrder would not record for this stack.
    TUndoData& r = const_cast<TUndoData&>(*undo_.NextUndo());
    // Changes the stack to {3, 1, 2} after the push. If a damaged order were applied even in part,
    // the result would differ from this list.
    engine_.GetLayers().Move(0, 2);
    const std::vector<int> before = Ids();
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
    };
    // Each list fails for a different reason: the first has the wrong length, the second the right
    // length but a repeated id, the third the right length and no repeats but an id that matches
    // no layer. Checking the length alone would let the last two through.
    for (const Case& c : {Case{"one id fewer", {1, 2}}, Case{"an id twice", {1, 1, 3}},
                          Case{"an id no layer has", {1, 2, 9}}}) {
        SCOPED_TRACE(c.what);
        r.indices2 = c.ids;
        Undo();
        EXPECT_EQ(Ids(), before);
        // Puts the step back on the undo side so that the next case can rewrite it and undo it
        // again.
        Redo();
    }
}

TEST_F(UndoApplyTest, AWholeCanvasSelectionComesBackFullAndItsRedoKeepsPixels)
{
    CMangaSelect& select = *engine_.GetSelects().Get(0);
    select.GetImage().Fill(255);
    select.SetType(CMangaSelect::kAll);
    // Recorded as kAll while the mask is full. The type is passed in by the caller, and the undo
    // restores both the full mask and this type from it.
    undo_.PushSelectRect(select.GetImage(), NRECT(0, 0, 300, 200), 0, CMangaSelect::kAll, "Select (Clear)");
    select.Clear();

    EXPECT_EQ(Undo(), 0x100u);
    EXPECT_EQ(select.GetType(), CMangaSelect::kAll);
    EXPECT_EQ(select.GetImage().GetPixel(0, 0), 255);
    EXPECT_EQ(select.GetImage().GetPixel(299, 199), 255);
    // The outline of the full canvas is counted in unit edges: 2 * (300 + 200) = 1000. It shows
    // that the outline was rebuilt together with the mask.
    EXPECT_EQ(select.GetAnts().Edges().size(), size_t(2 * (300 + 200)));
    EXPECT_TRUE(select.IsChanged());
    // The redo record holds pixels (here none), never a shortcut kind.
    ASSERT_NE(undo_.NextRedo(), nullptr);
    // The undo saves the mask it replaces, which was empty after Clear, so the record on the redo
    // side says kNone.
    EXPECT_EQ(undo_.NextRedo()->selKind, CMangaSelect::kNone);

    Redo();
    EXPECT_EQ(select.GetType(), CMangaSelect::kNone);
    EXPECT_FALSE(select.GetImage().HasContent());

    // A drawn selection keeps kind 2 in the redo record.
    select.GetImage().FillRect(10, 10, 50, 50, 255);
    // Pushed as kNone although the mask has pixels at this moment. The type decides the result:
    // the undo empties the mask, and the drawn pixels move into the redo record as kPixels.
    undo_.PushSelectRect(select.GetImage(), NRECT(0, 0, 300, 200), 0, CMangaSelect::kNone, "Select (Clear)");
    Undo();
    EXPECT_EQ(undo_.NextRedo()->selKind, CMangaSelect::kPixels);
    EXPECT_FALSE(select.GetImage().HasContent());
    Redo();
    // The rectangle starts at 10 and is 50 wide, so it covers 10..59: x 30 is inside and x 70 is
    // outside. Testing both tells a restored rectangle from a filled canvas.
    EXPECT_EQ(select.GetImage().GetPixel(30, 30), 255);
    EXPECT_EQ(select.GetImage().GetPixel(70, 30), 0);
    EXPECT_FALSE(select.GetAnts().Edges().empty());
}

TEST_F(UndoApplyTest, ResolutionAndBackgroundGoBothWays)
{
    Add(1)->GetTile32().SetPixel(3, 3, 0xFF112233);
    engine_.SetDpi(600);
    // Takes the old and the new value from the caller rather than reading the engine, so its
    // arguments have to match the SetDpi calls around it.
    undo_.PushResolution(600, 350, "dpi");
    engine_.SetDpi(350);
    Undo();
    EXPECT_EQ(engine_.GetDpi(), 600);
    Redo();
    EXPECT_EQ(engine_.GetDpi(), 350);
    // Changing the resolution leaves the pixels alone: the painted pixel is where it was after
    // both steps.
    EXPECT_EQ(engine_.GetLayer(0)->GetTile32().GetPixel(3, 3), 0xFF112233u);

    engine_.SetCheckerBG(true);
    engine_.BgColor() = 0xFFFFFFFF;
    // Copies the checker flag and the colour together. Both are changed afterwards, so an undo
    // that restored just one of them would fail.
    undo_.PushBackground(engine_, "BG Color");
    engine_.SetCheckerBG(false);
    engine_.BgColor() = 0xFF204060;
    Undo();
    EXPECT_TRUE(engine_.IsTransBG());
    EXPECT_EQ(engine_.BgColor(), 0xFFFFFFFFu);
    Redo();
    EXPECT_FALSE(engine_.IsTransBG());
    EXPECT_EQ(engine_.BgColor(), 0xFF204060u);
}

TEST_F(UndoApplyTest, ADocumentOfAnotherSizeIsCentred)
{
    Add(1)->GetTile32().SetPixel(0, 0, 0xFF000000);
    undo_.PushDocument(engine_, "Resize");
    engine_.NewDocument(50, 40, CMangaLayer::k8bpp);
    // NewDocument may leave the modified flag set. Clearing it first makes the check below show
    // that the undo sets it.
    engine_.ClearModified();
    EXPECT_EQ(Undo(), 0xAA0u);
    EXPECT_EQ(engine_.GetWidth(), 300);
    EXPECT_EQ(engine_.GetLayer(0)->GetTile32().GetPixel(0, 0), 0xFF000000u);
    EXPECT_TRUE(engine_.IsModified());
    // The canvas size went from 50x40 back to 300x200, and the view has to be centred for it. The
    // redo changes the size again, which makes the second call.
    EXPECT_EQ(view_.Count("CenterCanvas"), 1);
    Redo();
    EXPECT_EQ(engine_.GetWidth(), 50);
    EXPECT_EQ(engine_.GetLayer(0)->Type(), CMangaLayer::k8bpp);
    EXPECT_EQ(view_.Count("CenterCanvas"), 2);
}

TEST_F(UndoApplyTest, A64BitLayerKeepsItsPixelsThroughUndo)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k64bpp);
    // Both 32-bit halves of this value are non-zero, so a record that passed the layer through a
    // 32-bit plane could not give it back unchanged.
    layer->GetTile64().SetPixel(9, 9, 0xFFFF000080000000ull);
    undo_.PushLayer(*layer, 0, "Layer (fix)");
    layer->GetTile64().Clear();
    Undo();
    EXPECT_EQ(engine_.GetLayer(0)->GetTile64().GetPixel(9, 9), 0xFFFF000080000000ull);
    Redo();
    EXPECT_EQ(engine_.GetLayer(0)->GetTile64().GetPixel(9, 9), 0u);
}

TEST_F(UndoApplyTest, AMovedSelectionGoesBackToItsOwnMask)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k8bpp);
    int second = 0;
    // A second mask, while the engine's first mask stays at index 0. The record has to remember
    // which of the two it was taken from.
    CMangaSelect* other = engine_.AddSelect(second);
    other->GetImage().Resize(300, 200);
    other->GetImage().FillRect(0, 0, 40, 40, 255);
    CMangaSelect* first = engine_.GetSelects().Get(0);
    first->GetImage().FillRect(100, 100, 10, 10, 77);
    layer->GetTile8().FillRect(0, 0, 40, 40, 9);
    // The rectangle covers 0..79 because the move touches both the source square 0..39 and the
    // target square 40..79. With the source alone, undo would leave the moved pixels at (50, 50).
    undo_.PushMoveSelected(*layer, 0, *other, NRECT(0, 0, 80, 80), "Move Selected");
    // The move: pixels and mask shifted by 40.
    layer->GetTile8().FillRect(0, 0, 40, 40, 0);
    layer->GetTile8().FillRect(40, 40, 40, 40, 9);
    other->GetImage().Clear();
    other->GetImage().FillRect(40, 40, 40, 40, 255);

    EXPECT_EQ(Undo(), 0x11u);
    EXPECT_EQ(layer->GetTile8().GetPixel(10, 10), 9);
    EXPECT_EQ(layer->GetTile8().GetPixel(50, 50), 0);
    EXPECT_EQ(other->GetImage().GetPixel(10, 10), 255);
    EXPECT_EQ(other->GetImage().GetPixel(50, 50), 0);
    // The other mask is not touched.
    EXPECT_EQ(first->GetImage().GetPixel(105, 105), 77);
    // If the undo had written into the first mask instead, this pixel would be 255.
    EXPECT_EQ(first->GetImage().GetPixel(10, 10), 0);
    Redo();
    EXPECT_EQ(other->GetImage().GetPixel(50, 50), 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(50, 50), 9);
    EXPECT_EQ(first->GetImage().GetPixel(105, 105), 77);
}

// A move of a folder's selection changes the pixels of several layers and the selection: one
// step takes both back, and forward again, into the mask it was taken from.
TEST_F(UndoApplyTest, LayersMovedWithTheirSelectionGoBackTogether)
{
    CMangaLayer* a = Add(1);
    CMangaLayer* b = Add(2, CMangaLayer::k8bpp);
    int second = 0;
    CMangaSelect* other = engine_.AddSelect(second);
    other->GetImage().Resize(300, 200);
    other->GetImage().FillRect(0, 0, 20, 20, 255);
    CMangaSelect* first = engine_.GetSelects().Get(0);
    first->GetImage().FillRect(100, 100, 10, 10, 77);
    a->GetTile32().FillRect(0, 0, 20, 20, 0xFFFF0000u);
    b->GetTile8().FillRect(0, 0, 20, 20, 9);
    // The range 0 to 1 includes both ends, so the 32-bit and the 8-bit layer are both recorded,
    // along with the mask passed in.
    undo_.PushLayerRangeAndMask(engine_, 0, 1, *other, "Move Selected");
    a->GetTile32().Clear();
    a->GetTile32().FillRect(30, 30, 20, 20, 0xFFFF0000u);
    b->GetTile8().Clear();
    b->GetTile8().FillRect(30, 30, 20, 20, 9);
    other->GetImage().Clear();
    other->GetImage().FillRect(30, 30, 20, 20, 255);

    Undo();
    EXPECT_EQ(kind_, 32);
    // The pointers a and b are still used after the undo: this kind puts pixels back into the
    // existing layer objects instead of replacing them.
    EXPECT_EQ(a->GetTile32().GetPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(a->GetTile32().GetPixel(40, 40), 0u);
    EXPECT_EQ(b->GetTile8().GetPixel(10, 10), 9);
    EXPECT_EQ(b->GetTile8().GetPixel(40, 40), 0);
    EXPECT_EQ(other->GetImage().GetPixel(10, 10), 255);
    EXPECT_EQ(other->GetImage().GetPixel(40, 40), 0);
    EXPECT_EQ(first->GetImage().GetPixel(105, 105), 77) << "another mask";
    Redo();
    EXPECT_EQ(a->GetTile32().GetPixel(40, 40), 0xFFFF0000u);
    EXPECT_EQ(a->GetTile32().GetPixel(10, 10), 0u);
    EXPECT_EQ(b->GetTile8().GetPixel(40, 40), 9);
    EXPECT_EQ(other->GetImage().GetPixel(40, 40), 255);
    EXPECT_EQ(other->GetImage().GetPixel(10, 10), 0);
    EXPECT_EQ(first->GetImage().GetPixel(105, 105), 77);

    // A step whose mask could not be kept takes nothing back, the layers neither.
    undo_.PushLayerRangeAndMask(engine_, 0, 1, *other, "Move Selected");
    // Removes the mask from the stored record to imitate one that could not be kept.
    const_cast<TUndoData*>(undo_.NextUndo())->mask.reset();
    a->GetTile32().Clear();
    EXPECT_EQ(Undo(), 0u);
    EXPECT_TRUE(undo_.ApplyFailed());
    // (40, 40) was painted when the record was made and cleared afterwards. It stays 0, which
    // shows that the missing mask was noticed before any layer was written.
    EXPECT_EQ(a->GetTile32().GetPixel(40, 40), 0u);
}

TEST_F(UndoApplyTest, FlagsGroupsAndPropertiesGoBack)
{
    CMangaLayer* a = Add(1);
    CMangaLayer* b = Add(2);
    // Takes layer indices, so {1} means b. The record covers opacity as well as the lock: below,
    // the undo takes alpha from 10 back to 255.
    undo_.PushLayerFlags(engine_, {1}, "Locked2");
    b->SetLocked(true);
    b->SetAlpha(10);
    undo_.PushLayerLink(engine_, "Link");
    a->SetGroup(5);
    b->SetGroup(5);
    // Copied after the groups were set and before the name and mode change. The three steps
    // overlap in time, so undoing them newest first is what takes each property back to its right
    // value.
    TMangaLayerProp prop = a->GetProp();
    undo_.PushLayerProp(0, prop, "Layer Property");
    a->SetName(L"renamed");
    a->SetMode(3);

    Undo();
    // The empty name, mode 1 and, further down, group -1 and alpha 255 are the values a new layer
    // starts with here.
    EXPECT_EQ(a->GetName(), L"");
    EXPECT_EQ(a->GetMode(), 1);
    Undo();
    EXPECT_EQ(a->GetGroup(), -1);
    EXPECT_EQ(b->GetGroup(), -1);
    Undo();
    EXPECT_FALSE(b->Locked());
    EXPECT_EQ(b->GetAlpha(), 255);
    Redo();
    Redo();
    Redo();
    EXPECT_TRUE(b->Locked());
    EXPECT_EQ(b->GetAlpha(), 10);
    EXPECT_EQ(a->GetGroup(), 5);
    EXPECT_EQ(a->GetName(), L"renamed");
}

TEST_F(UndoApplyTest, OverlayItemsComeBackInPlace)
{
    CMangaLayer* layer = Add(1);
    CMangaLayerOverlayItems& items = layer->GetOverlay().GetItems();
    int index = 0;
    items.Add(index)->SetKind(CMangaLayerOverlayData::kBitmap);
    CMangaLayerOverlayData* frame = items.Add(index);
    frame->SetKind(CMangaLayerOverlayData::kFrameRect);
    frame->GetProp().x0 = 10;
    frame->GetProp().x1 = 90;
    frame->GetProp().fw = 3;
    frame->GetProp().colour = 0xFF00FF00;
    // Neither of the next two pushes takes an item index, so the selection is set to the item that
    // is then edited and deleted.
    items.SelectSingle(1);

    undo_.PushMaterialEdit(*layer, 0, "Move Material");
    frame->GetProp().x0 = 50;
    // Pushed after x0 became 50, so undoing the delete brings back an item with 50, and undoing
    // the edit then takes it to 10. The two steps must be undone in that order.
    undo_.PushMaterialDelete(*layer, 0, "Delete Material");
    items.Delete(1);

    EXPECT_EQ(Undo(), 0x21u);
    ASSERT_EQ(items.Count(), 2);
    // Fetched again from the list: frame pointed to the item that was deleted.
    const CMangaLayerOverlayData* back = items.Get(1);
    EXPECT_EQ(back->GetKind(), CMangaLayerOverlayData::kFrameRect);
    EXPECT_EQ(back->GetProp().x0, 50.0);
    EXPECT_EQ(back->GetProp().x1, 90.0);
    EXPECT_EQ(back->GetProp().fw, 3);
    EXPECT_EQ(back->GetProp().colour, 0xFF00FF00u);
    EXPECT_EQ(Undo(), 0x20u);
    EXPECT_EQ(items.Get(1)->GetProp().x0, 10.0);
    Redo();
    EXPECT_EQ(items.Get(1)->GetProp().x0, 50.0);
    Redo();
    EXPECT_EQ(items.Count(), 1);

    // Takes the positions 0 and 1 but no item data. The second item does not exist yet when this
    // is pushed; it is added before the move and is still there after the undo.
    undo_.PushMaterialOrder(*layer, 0, 0, 1, "Upper");
    items.Add(index)->SetKind(CMangaLayerOverlayData::kFramePoly);
    items.Move(1, 0);
    Undo();
    EXPECT_EQ(items.Get(0)->GetKind(), CMangaLayerOverlayData::kBitmap);
    EXPECT_EQ(items.Get(1)->GetKind(), CMangaLayerOverlayData::kFramePoly);
    // The selection follows the moved bitmap: it is at 0 after the undo and at 1 after the redo,
    // and is selected in both places.
    EXPECT_TRUE(items.IsSelected(0));
    Redo();
    EXPECT_EQ(items.Get(0)->GetKind(), CMangaLayerOverlayData::kFramePoly);
    EXPECT_TRUE(items.IsSelected(1));
}

// A deleted picture comes back with its pixels and placement, and every
// overlay step leaves the overlay's image drawn from the items.
TEST_F(UndoApplyTest, DeletedPicturesAndPolygonsComeBackDrawn)
{
    CMangaLayer* layer = Add(1);
    CMangaLayerOverlay& overlay = layer->GetOverlay();
    CImage32 picture(6, 4);
    picture.Fill(0xFF336699);
    CMangaLayerOverlayProp place;
    place.x = 50;
    place.y = 40;
    place.rot = 0.0;
    overlay.AddImage(picture, place, false);
    CMangaLayerOverlayProp poly;
    poly.points = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
    poly.fw = 3;
    poly.colour = 0xFFFF0000;
    overlay.AddShape(poly, false, true);
    CMangaLayerOverlayItems& items = overlay.GetItems();
    // The placement is the picture's centre: 50 - 6 / 2 = 47 and 40 - 4 / 2 = 38, so (47, 38) is
    // its top left pixel.
    ASSERT_EQ(overlay.GetImage().GetPixel(47, 38), 0xFF336699u);

    items.SelectSingle(0);
    undo_.PushMaterialDelete(*layer, 0, "Delete Material");
    items.Delete(0);
    // Deleting an item leaves the drawn image as it was until Render runs, so the test draws it
    // here. After Undo and Redo it makes no such call, because those have to redraw by themselves.
    overlay.Render();
    ASSERT_EQ(overlay.GetImage().GetPixel(47, 38), 0u);
    EXPECT_EQ(Undo(), 0x21u);
    ASSERT_EQ(items.Count(), 2);
    ASSERT_TRUE(items.Get(0)->IsBitmap());
    EXPECT_EQ(items.Get(0)->GetImage().Width(), 6);
    EXPECT_EQ(items.Get(0)->GetImage().GetPixel(5, 3), 0xFF336699u);
    EXPECT_EQ(items.Get(0)->GetProp().x, 50.0);
    EXPECT_EQ(overlay.GetImage().GetPixel(47, 38), 0xFF336699u);
    Redo();
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(overlay.GetImage().GetPixel(47, 38), 0u);

    // A polygon's points and look go back and forth with its edits.
    items.SelectSingle(0);
    undo_.PushMaterialEdit(*layer, 0, "Move Material");
    for (auto& p : items.Get(0)->GetProp().points)
        p.x += 50;
    items.Get(0)->GetProp().colour = 0xFF00FF00;
    overlay.Render();
    ASSERT_EQ(overlay.GetImage().GetPixel(151, 120), 0xFF00FF00u);
    EXPECT_EQ(Undo(), 0x20u);
    EXPECT_EQ(items.Get(0)->GetProp().points.front().x, 100.0);
    EXPECT_EQ(overlay.GetImage().GetPixel(101, 120), 0xFFFF0000u);
    EXPECT_EQ(overlay.GetImage().GetPixel(151, 120), 0u);
    Redo();
    EXPECT_EQ(items.Get(0)->GetProp().points.front().x, 150.0);
    EXPECT_EQ(overlay.GetImage().GetPixel(151, 120), 0xFF00FF00u);
}

// A record whose pixels could not be kept (the stream could never hold the
// area) restores nothing: the history stays, nothing is reported as applied.
TEST_F(UndoApplyTest, ARecordThatCouldNotBeKeptRestoresNothing)
{
    CMangaLayer* layer = Add(1);
    layer->GetTile32().SetPixel(1, 1, 0xFF00FF00);
    // The push still adds a record to the history, but without packed pixels, as the next ASSERT
    // confirms. Apply has to notice this before it changes the layer.
    undo_.PushRect32(layer->GetTile32(), NRECT(0, 0, 2000000000, 2000000000), 0, "Brush");
    ASSERT_EQ(undo_.NextUndo()->packed32, nullptr);
    const int32_t serial = undo_.GetSerial();

    EXPECT_EQ(Undo(), 0u);
    EXPECT_EQ(kind_, -1);
    EXPECT_TRUE(undo_.ApplyFailed());
    // The failed step stays on the undo side: it can still be undone, nothing becomes available to
    // redo, and the undone and unsaved counts are what they were after the push.
    EXPECT_TRUE(undo_.CanUndo());
    EXPECT_FALSE(undo_.CanRedo());
    EXPECT_EQ(undo_.GetUndone(), 0);
    EXPECT_EQ(undo_.GetUnsaved(), 1);
    // The serial still advances by one, although nothing was applied.
    EXPECT_EQ(undo_.GetSerial(), serial + 1);
    EXPECT_EQ(layer->GetTile32().GetPixel(1, 1), 0xFF00FF00u);

    // ApplyFailed describes the latest Apply and does not stick: a step that succeeds clears it.
    // This undo deletes the layer, so the pointer above must not be used after it.
    undo_.PushLayerAdd(0, "Layer Add");
    Undo();
    EXPECT_FALSE(undo_.ApplyFailed());
}

// On a large page a filter's step and a dropped file's step hold the whole
// layer or document, each more than 64 MiB. The history kept only the newest
// of them, and the filter could never be undone.
TEST_F(UndoApplyTest, TwoStepsLargerThan64MiBBothUndoInTurn)
{
    constexpr uint64_t kMiB = 1024 * 1024;
    // 34 * 33 = 1122 tiles of 128 * 128 * 4 bytes, which is 64 KiB each, so about 70.1 MiB. Whole
    // tiles in both directions keep the canvas and the plane the same size.
    engine_.Reset(34 * 128, 33 * 128); // 1122 tiles: 70 MiB of 32-bit pixels
    CMangaLayer* layer = Add(1);
    FillNoise(layer->GetTile32(), 0);
    undo_.PushRect32(layer->GetTile32(), NRECT(0, 0, engine_.GetWidth(), engine_.GetHeight()), 0,
                     "Filter (Lens Blur)");
    // The first record holds generation 0 and the document record below holds generation 1. The
    // number found after each undo tells which record was applied.
    FillNoise(layer->GetTile32(), 1);
    undo_.PushDocument(engine_, "Import Layers");
    Add(2);
    EXPECT_GT(undo_.UndoSlot(0).GetSize(), 64 * kMiB);
    EXPECT_GT(undo_.UndoSlot(1).GetSize(), 64 * kMiB);
    EXPECT_EQ(undo_.GetCount(), 2);

    Undo();
    EXPECT_EQ(kind_, 0);
    EXPECT_EQ(Ids(), std::vector<int>{1});
    // The document undo rebuilt the layers, so the layer pointer from above is stale and the plane
    // is reached through the engine.
    EXPECT_TRUE(HoldsNoise(engine_.GetLayer(0)->GetTile32(), 1));
    ASSERT_TRUE(undo_.CanUndo());
    ASSERT_NE(undo_.NextUndo(), nullptr);
    EXPECT_EQ(undo_.NextUndo()->label, "Filter (Lens Blur)");

    Undo();
    EXPECT_EQ(kind_, 10);
    // The filter record was taken from a layer object that has since been replaced. It finds the
    // new one because it refers to its layer by index 0.
    EXPECT_TRUE(HoldsNoise(engine_.GetLayer(0)->GetTile32(), 0));
    EXPECT_FALSE(undo_.CanUndo());

    // And both come back.
    Redo();
    EXPECT_TRUE(HoldsNoise(engine_.GetLayer(0)->GetTile32(), 1));
    Redo();
    EXPECT_EQ(Ids().size(), 2u);
    EXPECT_FALSE(undo_.CanRedo());
}

// Records whose indices name nothing in the document apply nothing.
TEST_F(UndoApplyTest, IndicesOutsideTheDocumentChangeNothing)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k8bpp);
    layer->GetTile8().SetPixel(2, 2, 50);
    CMangaSelect& select = *engine_.GetSelects().Get(0);
    // Each callback names an index beyond the single layer, a negative one, or a mask that does
    // not exist, across the kinds that carry an index. The pushes accept them, so the range check
    // has to happen when the record is applied, in both directions.
    const std::vector<std::function<void()>> pushes = {
        [&] { undo_.PushRect8(layer->GetTile8(), NRECT(0, 0, 8, 8), 40, "Brush"); },
        [&] { undo_.PushSelectRect(select.GetImage(), NRECT(0, 0, 8, 8), 9, 2, "SelectPen"); },
        [&] { undo_.PushLayer(*layer, 40, "Layer (fix)"); },
        [&] { undo_.PushLayerPair(*layer, *layer, -1, 40, "Cut/Paste Vector"); },
        [&] { undo_.PushLayerAndMask(*layer, 40, select, "Layer Mirror"); },
        [&] { undo_.PushLayerRange(engine_, 5, 9, "Folder Mirror"); },
        [&] { undo_.PushLayerList(engine_, {7, -2}, "Clear (Selected)"); },
        [&] { undo_.PushLayerAdd(40, "Layer Add"); },
        [&] { undo_.PushLayerDelete(*layer, 40, "Layer (Delete)"); },
        [&] { undo_.PushLayerMove(engine_, 40, -3, "Layer (Insert)"); },
        [&] { undo_.PushMergeDown(*layer, 40, *layer, 41, "Merge Down"); },
        [&] { undo_.PushLayerProp(40, layer->GetProp(), "Opacity"); },
        [&] { undo_.PushLayerFlags(engine_, {40, -1}, "Locked2"); },
        [&] { undo_.PushMoveSelected(*layer, 40, select, NRECT(0, 0, 8, 8), "Move Selected"); },
        [&] { undo_.PushCopySelected(*layer, 40, NRECT(0, 0, 8, 8), "Copy Selected"); },
        [&] { undo_.PushMaterialDelete(*layer, 40, "Delete Material"); },
        [&] { undo_.PushMaterialEdit(*layer, 40, "Move Material"); },
        [&] { undo_.PushMaterialOrder(*layer, 40, 3, 4, "Upper"); },
    };
    for (size_t i = 0; i < pushes.size(); ++i) {
        SCOPED_TRACE(i);
        pushes[i]();
        Undo();
        Redo();
        // Must hold before the next line reads layer 0. The callbacks also keep using the layer
        // pointer, which stays valid just as long as no step deletes or replaces that layer.
        ASSERT_EQ(engine_.GetLayers().Count(), 1);
        EXPECT_EQ(engine_.GetLayer(0)->GetTile8().GetPixel(2, 2), 50);
    }
}

TEST_F(UndoApplyTest, VectorObjectsAreAddedDeletedAndReorderedBack)
{
    CMangaLayer* layer = Add(1, CMangaLayer::kVector);
    CMangaVectors& objects = layer->GetVectors();
    for (int i = 0; i < 3; ++i) {
        int index = 0;
        // The x positions 0, 10 and 20 serve as names for the three objects, so xs() shows both
        // which ones are present and their order.
        objects.Add(index)->SetRect(10.0 * i, 0, 5, 5);
    }
    auto xs = [&] {
        std::vector<int> v;
        for (int i = 0; i < objects.Count(); ++i)
            v.push_back(objects.Get(i)->GetX());
        return v;
    };

    // Takes the layer index 0 and the object index 2, with no copy of the object. Its content has
    // to be saved by the undo that removes it for the redo to bring it back.
    undo_.PushVectorAdd(0, 2, "Add (Rect)");
    EXPECT_EQ(Undo(), 0x8081u);
    EXPECT_EQ(xs(), (std::vector<int>{0, 10}));
    // The object that was last is gone, and the selection goes to the one now at the end.
    EXPECT_TRUE(objects.IsSelected(1));
    EXPECT_EQ(Redo(), 0x8081u);
    EXPECT_EQ(xs(), (std::vector<int>{0, 10, 20}));

    // Copies the object, so it has to come before Delete. The two numbers are the layer index and
    // the object's position.
    undo_.PushVectorDelete(*objects.Get(0), 0, 0, "Vector (Delete)");
    objects.Delete(0);
    Undo();
    EXPECT_EQ(xs(), (std::vector<int>{0, 10, 20}));
    Redo();
    EXPECT_EQ(xs(), (std::vector<int>{10, 20}));

    // The command moved the object at 0 to 1.
    undo_.PushVectorOrder(0, 1, 0, "Vector (Insert)");
    objects.Move(1, 0);
    ASSERT_EQ(xs(), (std::vector<int>{20, 10}));
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(xs(), (std::vector<int>{10, 20}));
    // The selection follows the moved object, the one with x 10: index 0 after the undo and index
    // 1 after the redo.
    EXPECT_TRUE(objects.IsSelected(0));
    EXPECT_FALSE(objects.IsSelected(1));
    Redo();
    EXPECT_EQ(xs(), (std::vector<int>{20, 10}));
    EXPECT_TRUE(objects.IsSelected(1));
}

TEST_F(UndoApplyTest, AnEditedObjectAndItsPropertiesGoBack)
{
    CMangaLayer* layer = Add(1, CMangaLayer::kVector);
    CMangaVectors& objects = layer->GetVectors();
    int index = 0;
    CMangaVector* object = objects.Add(index);
    object->SetRect(0, 0, 5, 5);

    undo_.PushVectorEdit(*object, 0, 0, "Vector (Edit)");
    object->SetRect(40, 7, 5, 5);
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(kind_, 80);
    EXPECT_EQ(objects.Get(0)->GetX(), 0);
    EXPECT_EQ(objects.Get(0)->GetY(), 0);
    EXPECT_EQ(Redo(), 0x80A1u);
    // Both coordinates were changed from 0 to different values, so a swap of x and y would be seen
    // as well.
    EXPECT_EQ(objects.Get(0)->GetX(), 40);
    EXPECT_EQ(objects.Get(0)->GetY(), 7);

    // object is still used after an undo and a redo, so these steps have to write into the
    // existing object and not put a new one in its place.
    TMangaVectorProp before = object->GetProp();
    before.color = 0xFF102030u;
    object->SetProp(before);
    undo_.PushVectorProp(object->GetProp(), 0, 0, "Vector (Color)");
    object->GetProp().color = 0xFFA0B0C0u;
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(kind_, 83);
    EXPECT_EQ(objects.Get(0)->GetColor(), 0xFF102030u);
    // Only the property record changes: the geometry stays.
    EXPECT_EQ(objects.Get(0)->GetX(), 40);
    EXPECT_EQ(Redo(), 0x80A1u);
    EXPECT_EQ(objects.Get(0)->GetColor(), 0xFFA0B0C0u);

    // An object index the layer no longer has changes nothing.
    undo_.PushVectorProp(before, 0, 3, "Vector (Color)");
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_EQ(objects.Get(0)->GetColor(), 0xFFA0B0C0u);
}

TEST_F(UndoApplyTest, MovedAndRotatedObjectsGoBackAndAreSelectedAgain)
{
    CMangaLayer* layer = Add(1, CMangaLayer::kVector);
    CMangaVectors& objects = layer->GetVectors();
    int index = 0;
    objects.Add(index)->SetRect(10, 20, 5, 5);
    objects.Add(index)->SetRect(50, 50, 5, 5);
    objects.Add(index)->SetPolygon({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, false, 0.0);
    // References to the objects themselves. They hold through the moves and the rotation because
    // those steps change objects in place; polygon is not used any more once object 2 is deleted.
    CMangaVector& rect = *objects.Get(0);
    CMangaVector& other = *objects.Get(1);
    CMangaVector& polygon = *objects.Get(2);
    auto selected = [&] {
        std::vector<int> v;
        for (int i = 0; i < objects.Count(); ++i)
            if (objects.IsSelected(i))
                v.push_back(i);
        return v;
    };

    // The distance is kept as given and truncated toward zero when applied.
    layer->SelectObjects({0, 2});
    // 12.9 and -5.4 become 12 and -5, the same whole numbers the test moves by. Rounding would
    // undo by 13 and leave the rectangle at 22 - 13 = 9 instead of 10.
    undo_.PushVectorMove(*layer, 0, 12.9, -5.4, "Move Vector");
    rect.Offset(12, -5);
    polygon.Offset(12, -5);
    objects.SelectSingle(1);
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(kind_, 85);
    EXPECT_EQ(rect.GetX(), 10);
    EXPECT_EQ(rect.GetY(), 20);
    EXPECT_EQ(polygon.GetPoints()[1].x, 10.0);
    EXPECT_EQ(polygon.GetPoints()[1].y, 0.0);
    // Object 1 was selected when the undo ran but is not part of the record, so it must not move.
    EXPECT_EQ(other.GetX(), 50);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    objects.SelectSingle(1);
    EXPECT_EQ(Redo(), 0x80A1u);
    EXPECT_EQ(rect.GetX(), 22);
    EXPECT_EQ(rect.GetY(), 15);
    EXPECT_EQ(polygon.GetPoints()[0].x, 12.0);
    EXPECT_EQ(polygon.GetPoints()[0].y, -5.0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));

    layer->SelectObjects({2});
    // A copy of the points and not a reference, because the rotation changes them in place.
    const std::vector<CVector2<double>> before = polygon.GetPoints();
    undo_.PushVectorRotate(*layer, 0, 0.5, 3.0, 4.0, "Rotate Layer");
    polygon.Rotate(0.5, 3.0, 4.0);
    const std::vector<CVector2<double>> after = polygon.GetPoints();
    // Makes sure the rotation did move a point; otherwise the comparisons after the undo would
    // pass without showing anything.
    ASSERT_NE(after[1].x, before[1].x);
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(kind_, 86);
    for (size_t i = 0; i < before.size(); ++i) {
        // Turning forward and back goes through floating-point sines and cosines, so the points
        // return within a tolerance rather than exactly.
        EXPECT_NEAR(polygon.GetPoints()[i].x, before[i].x, 1e-9);
        EXPECT_NEAR(polygon.GetPoints()[i].y, before[i].y, 1e-9);
    }
    EXPECT_EQ(Redo(), 0x80A1u);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(polygon.GetPoints()[i].x, after[i].x, 1e-9);
        EXPECT_NEAR(polygon.GetPoints()[i].y, after[i].y, 1e-9);
    }

    // A distance the geometry cannot take, and objects the layer no longer
    // has, move nothing.
    layer->SelectObjects({0, 2});
    // Neither 1e300 nor a NaN fits an integer, and converting such a value is undefined in C++, so
    // it has to be turned down before the conversion.
    undo_.PushVectorMove(*layer, 0, 1e300, std::nan(""), "Move Vector");
    objects.Delete(2);
    EXPECT_EQ(Undo(), 0x80A1u);
    EXPECT_EQ(rect.GetX(), 22);
    EXPECT_EQ(rect.GetY(), 15);
    // Index 2 was recorded but its object is gone, so it is left out and the selection comes back
    // as {0}.
    EXPECT_EQ(selected(), (std::vector<int>{0}));
}

TEST_F(UndoApplyTest, UndoOfAMergeBringsBothLayersBackAndRedoMergesAgain)
{
    CMangaLayer* lower = Add(1);
    CMangaLayer* upper = Add(2);
    // The two painted pixels do not overlap, so the merged layer shows both colours unblended and
    // each can be traced to its source.
    lower->GetTile32().SetPixel(3, 3, 0xFF0000FFu);
    upper->GetTile32().SetPixel(5, 5, 0xFFFF0000u);
    // Needs both layers as they were, so it comes before MergeDown, which changes the lower one
    // and removes the upper one.
    undo_.PushMergeDown(*upper, 1, *lower, 0, "Merge Down");
    ASSERT_TRUE(engine_.CanMergeDown(1));
    engine_.MergeDown(1);
    ASSERT_EQ(Ids(), (std::vector<int>{1}));

    EXPECT_EQ(Undo(), 0x820u);
    EXPECT_EQ(kind_, 50);
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(engine_.GetLayers().ActiveIndex(), 1);
    // The lower layer has to lose the pixel it took from the upper one, and that pixel has to be
    // in the restored upper layer instead.
    EXPECT_EQ(engine_.GetLayer(0)->GetTile32().GetPixel(5, 5), 0u);
    EXPECT_EQ(engine_.GetLayer(0)->GetTile32().GetPixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(engine_.GetLayer(1)->GetTile32().GetPixel(5, 5), 0xFFFF0000u);

    EXPECT_EQ(Redo(), 0x820u);
    ASSERT_EQ(Ids(), (std::vector<int>{1}));
    EXPECT_EQ(engine_.GetLayer(0)->GetTile32().GetPixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(engine_.GetLayer(0)->GetTile32().GetPixel(3, 3), 0xFF0000FFu);

    // A pair that can no longer be merged (the lower layer was locked since)
    // is left as it is.
    Undo();
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2}));
    // Redo performs the merge again instead of loading a stored result, so it depends on the
    // layers as they are now. With the lower one locked the merge is refused, and both layers stay
    // although the usual mask is returned.
    engine_.GetLayer(0)->SetLocked(true);
    EXPECT_EQ(Redo(), 0x820u);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(engine_.GetLayer(1)->GetTile32().GetPixel(5, 5), 0xFFFF0000u);
}

TEST_F(UndoApplyTest, ACanvasRotationTurnsBackAndAgain)
{
    // The record holds the command's rotation: 0 right, 1 left, 2 half turn,
    // 3 mirror, 4 upside down. The engine's turns: 0 right, 1 left, 2 mirror,
    // 3 upside down, 4 half turn.
    struct Case {
        int rotation;
        int undoTurn;
        int redoTurn;
    };
    // Right and left are each other's opposite, so a recorded 0 is undone by engine turn 1 and a
    // recorded 1 by turn 0. The other three undo themselves and use the same turn both ways, but
    // under other numbers: a recorded 2 is turn 4, 3 is turn 2 and 4 is turn 3.
    const Case cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 4, 4}, {3, 2, 2}, {4, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // A pixel off every axis of a canvas that is not square tells all
        // five turns apart.
        CMangaEngine engine(nullptr, &system_);
        CMangaEngine expected(nullptr, &system_);
        for (CMangaEngine* e : {&engine, &expected}) {
            e->Reset(300, 200);
            dt::AddLayer(*e, 1)->GetTile32().SetPixel(10, 20, 0xFF0000FF);
        }
        CMangaUndo undo;
        undo.PushCanvasRotate(c.rotation, "Rotate");
        int32_t kind = 0;

        EXPECT_EQ(CMangaUndo::Apply(CMangaUndo::kUndo, nullptr, &engine, &view_, &undo, kind), 0xA1u);
        EXPECT_EQ(kind, 3);
        ASSERT_TRUE(expected.RotateCanvas(c.undoTurn, nullptr));
        EXPECT_EQ(engine.GetWidth(), expected.GetWidth());
        EXPECT_EQ(engine.GetHeight(), expected.GetHeight());
        EXPECT_EQ(Marked(engine, *engine.GetLayer(0)), Marked(expected, *expected.GetLayer(0)));

        EXPECT_EQ(CMangaUndo::Apply(CMangaUndo::kRedo, nullptr, &engine, &view_, &undo, kind), 0xA1u);
        EXPECT_EQ(kind, 3);
        ASSERT_TRUE(expected.RotateCanvas(c.redoTurn, nullptr));
        EXPECT_EQ(engine.GetWidth(), expected.GetWidth());
        EXPECT_EQ(engine.GetHeight(), expected.GetHeight());
        EXPECT_EQ(Marked(engine, *engine.GetLayer(0)), Marked(expected, *expected.GetLayer(0)));
    }
}

TEST_F(UndoApplyTest, UndoOfARotateRightTurnsTheCanvasLeft)
{
    CMangaLayer* layer = Add(1);
    layer->GetTile32().SetPixel(10, 20, 0xFF0000FF);
    ASSERT_TRUE(engine_.RotateCanvas(0, nullptr));
    // The record stores the rotation and no pixels, so it can be pushed after the canvas was
    // turned.
    undo_.PushCanvasRotate(0, "Rotate (Right)");
    // A right turn sends (x, y) to (height - 1 - y, x): 200 - 1 - 20 = 179, and the old x of 10
    // becomes y.
    ASSERT_EQ(Marked(engine_, *layer), std::make_pair(179, 10));

    EXPECT_EQ(Undo(), 0xA1u);
    EXPECT_EQ(engine_.GetWidth(), 300);
    EXPECT_EQ(engine_.GetHeight(), 200);
    EXPECT_EQ(Marked(engine_, *engine_.GetLayer(0)), std::make_pair(10, 20));
    EXPECT_EQ(Redo(), 0xA1u);
    EXPECT_EQ(engine_.GetWidth(), 200);
    EXPECT_EQ(Marked(engine_, *engine_.GetLayer(0)), std::make_pair(179, 10));
}

TEST_F(UndoApplyTest, ARotationOutsideTheKnownOnesChangesNothing)
{
    CMangaLayer* layer = Add(1);
    layer->GetTile32().SetPixel(10, 20, 0xFF0000FF);
    // One below the lowest known rotation, one above the highest, which is 4, and one far outside.
    // The mask is the usual one for this kind, but canvas size and pixel stay as they were.
    for (const int rotation : {-1, 5, 1000}) {
        SCOPED_TRACE(rotation);
        undo_.PushCanvasRotate(rotation, "Rotate");
        EXPECT_EQ(Undo(), 0xA1u);
        EXPECT_EQ(Redo(), 0xA1u);
        EXPECT_EQ(engine_.GetWidth(), 300);
        EXPECT_EQ(engine_.GetHeight(), 200);
        EXPECT_EQ(Marked(engine_, *layer), std::make_pair(10, 20));
    }
}

TEST_F(UndoApplyTest, AMovedLayerGoesBackByTheOppositeDistance)
{
    CMangaLayer* layer = Add(1, CMangaLayer::k8bpp);
    layer->GetTile8().SetPixel(40, 30, 200);
    // Moves the layer's content by (12, -5) on the canvas, so the pixel goes from (40, 30) to (52,
    // 25). The undo applies (-12, 5) to get back.
    layer->Trim(12, -5);
    undo_.PushLayerOffset(*layer, 0, 12, -5, "Move Layer");
    ASSERT_EQ(Marked(engine_, *layer), std::make_pair(52, 25));

    EXPECT_EQ(Undo(), 0x11u);
    EXPECT_EQ(kind_, 70);
    EXPECT_EQ(Marked(engine_, *layer), std::make_pair(40, 30));
    EXPECT_TRUE(engine_.IsModified());
    EXPECT_EQ(Redo(), 0x11u);
    EXPECT_EQ(Marked(engine_, *layer), std::make_pair(52, 25));
}

TEST_F(UndoApplyTest, MovedLayersOfEveryKindGoBackTogether)
{
    CMangaLayer* colour = Add(1);
    CMangaLayer* grey = Add(2, CMangaLayer::k8bpp);
    CMangaLayer* mono = Add(3, CMangaLayer::k1bpp);
    CMangaLayer* text = Add(4, CMangaLayer::kText);
    CMangaLayer* vector = Add(5, CMangaLayer::kVector);
    // Each layer starts at a different position, so a distance applied to the wrong layer, or
    // twice to the same one, would not match.
    colour->GetTile32().SetPixel(40, 30, 0xFF00FF00);
    grey->GetTile8().SetPixel(41, 31, 90);
    mono->GetTile1().SetPixel(42, 32, 1);
    // A text layer is moved through its own text offset, and a vector layer through the geometry
    // of its objects, so check() reads those values where Marked() would find no pixel.
    text->SetTextOffset(7, 8);
    int index = 0;
    vector->GetVectors().Add(index)->SetRect(10, 20, 5, 5);
    vector->GetVectors().Add(index)->SetPolygon({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}}, false, 0.0);
    const CMangaVector& rect = *vector->GetVectors().Get(0);
    const CMangaVector& polygon = *vector->GetVectors().Get(1);
    // Takes the distance from the starting positions: (12, -5) after the move and after the redo,
    // (0, 0) after the undo.
    auto check = [&](int dx, int dy) {
        EXPECT_EQ(Marked(engine_, *colour), std::make_pair(40 + dx, 30 + dy));
        EXPECT_EQ(Marked(engine_, *grey), std::make_pair(41 + dx, 31 + dy));
        EXPECT_EQ(Marked(engine_, *mono), std::make_pair(42 + dx, 32 + dy));
        EXPECT_EQ(text->GetTextOffsetX(), 7 + dx);
        EXPECT_EQ(text->GetTextOffsetY(), 8 + dy);
        EXPECT_EQ(rect.GetX(), 10 + dx);
        EXPECT_EQ(rect.GetY(), 20 + dy);
        EXPECT_DOUBLE_EQ(polygon.GetPoints()[1].x, 10.0 + dx);
        EXPECT_DOUBLE_EQ(polygon.GetPoints()[1].y, 0.0 + dy);
    };
    // Index 9 names no layer and is passed over.
    undo_.PushLayersOffset({0, 1, 2, 3, 4, 9}, 12, -5, "Move Layers");
    for (CMangaLayer* layer : {colour, grey, mono, text})
        layer->Trim(12, -5);
    // The vector layer's objects are moved one by one here, while the undo of the record has to
    // reach both of them through the layer's index.
    for (int i = 0; i < 2; ++i)
        vector->GetVectors().Get(i)->Offset(12, -5);
    check(12, -5);

    EXPECT_EQ(Undo(), 0x91u);
    EXPECT_EQ(kind_, 73);
    check(0, 0);
    EXPECT_EQ(Redo(), 0x91u);
    check(12, -5);
}
