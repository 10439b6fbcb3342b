/*
 * Runs the whole-selection commands against a small in-memory document and checks four things
 * after each: the mask pixels, the kind of selection, the outline edges and the undo history. A
 * test fills the mask or a layer directly, calls one command through the fixture's input, then
 * reads the result back from the same active selection. Direct fills leave no undo step, so
 * whatever the history holds came from the command. The engine's busy flag and the clock are
 * shared by the whole process, so the tests that change them must put them back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/UndoData.h"
#include "edit/SelectCommands.h"
#include "image/MaskGrow.h"
#include "platform/Clock.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/foundation/ProgressReports.h"

using namespace reru;
using et::CountAtLeast;
using et::EditFixture;

namespace {

// Returns a reference into the fixture's engine, so it must not outlive the fixture, and it needs
// an active selection item because the pointer is dereferenced unchecked.
CMangaSelect& Select(EditFixture& f) { return *f.engine.GetSelects().ActiveItem(); }

// A selected rectangle of value v, as a pixel selection.
void SelectBox(EditFixture& f, int x, int y, int w, int h, uint8_t v = 255)
{
    // Only the given rectangle is written. Earlier pixels stay, so two calls build a selection of
    // two separate boxes.
    Select(f).GetImage().FillRect(x, y, w, h, v);
    // Filling the mask does not say what kind of selection it is, so the kind is set by hand here.
    // A test that needs another kind overrides it afterwards.
    Select(f).SetType(CMangaSelect::kPixels);
}

// Holds the busy flag for one scope, so it is released even when a test leaves that scope early.
// The destructor writes false instead of the earlier value, so two of these must not be nested.
struct Busy {
    Busy() { CMangaEngine::SetBusy(true); }
    ~Busy() { CMangaEngine::SetBusy(false); }
};

} // namespace

// Inverting a full mask leaves no pixels, yet the kind becomes kPixels and not kNone. Each undo
// then takes back one command, restoring both pixels and kind: first the full canvas with kAll,
// then the empty start with kNone.
TEST(SelectCommands, AllThenInverseLeavesAnEmptyPixelSelectionAndUndoesStepByStep)
{
    EditFixture f(300, 200);
    SelectAll(&f.input);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kAll);
    EXPECT_EQ(f.LastLabel(), "Select (All)");
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 300 * 200);
    // The outline is the border of the canvas: 2 x 300 + 2 x 200 unit edges.
    EXPECT_EQ(Select(f).GetAnts().Edges().size(), 1000u);

    SelectInverse(&f.input);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(f.LastLabel(), "Select (Inverse)");
    EXPECT_FALSE(f.Selection().HasContent());
    EXPECT_FALSE(f.Selection().AnyTile()) << "every tile compacted back to 0";
    EXPECT_TRUE(Select(f).GetAnts().Edges().empty());

    // Undo() returns the kind of the step it took back; 13 is the kind that the next test reads
    // from the records of all the selection commands it runs.
    EXPECT_EQ(f.Undo(), 13);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kAll);
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 300 * 200);
    EXPECT_EQ(f.Undo(), 13);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kNone);
    EXPECT_FALSE(f.Selection().HasContent());
}

TEST(SelectCommands, EachCommandRecordsTheWholeMaskUnderItsNameAndSetsItsKind)
{
    // One row per command. The lambdas capture nothing, which is what lets them convert to the
    // plain function pointer in run.
    struct Case {
        const char* name;
        void (*run)(IMangaInput*);
        int32_t kind; // -1: kept
    };
    const Case cases[] = {
        {"Select (Clear)", [](IMangaInput* e) { SelectClear(e); }, CMangaSelect::kNone},
        {"Select (All)", [](IMangaInput* e) { SelectAll(e); }, CMangaSelect::kAll},
        {"Select (Inverse)", [](IMangaInput* e) { SelectInverse(e); }, CMangaSelect::kPixels},
        {"Select (Extend)", [](IMangaInput* e) { SelectExtend(e, 2, false, nullptr); }, CMangaSelect::kPixels},
        {"Select (Shrink)", [](IMangaInput* e) { SelectShrink(e, 2, true, nullptr); }, CMangaSelect::kPixels},
        {"Select (Gauss)", [](IMangaInput* e) { SelectGauss(e, 3, nullptr); }, CMangaSelect::kPixels},
        {"Select (to Rect)", [](IMangaInput* e) { SelectToRect(e); }, CMangaSelect::kRect},
        {"Select (Move)", [](IMangaInput* e) { SelectMove(e, 5, -3); }, -1},
        {"Select Pixels", [](IMangaInput* e) { SelectPixels(e, 0, 0, false); }, CMangaSelect::kPixels},
        {"Select (Range)", [](IMangaInput* e) { SelectRange(e); }, CMangaSelect::kPixels},
    };
    // Each command gets a fresh fixture, so the newest undo step can only be its own and a single
    // undo must lead back to the starting mask.
    for (const Case& c : cases) {
        EditFixture f(200, 150);
        f.AddLayer(CMangaLayer::k8bpp)->GetTile8().FillRect(0, 0, 10, 10, 90);
        SelectBox(f, 20, 30, 40, 50);
        // Overrides the kPixels that SelectBox set. With kRect as the start, a command that should
        // switch to kPixels has to do so visibly, and the undo has to bring kRect back.
        Select(f).SetType(CMangaSelect::kRect);
        const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
        // Cleared last, after the setup, so that a true flag further down can only come from the
        // command.
        Select(f).SetChanged(false);
        c.run(&f.input);
        // A fatal check, because the lines below dereference this pointer.
        ASSERT_NE(f.undo.NextUndo(), nullptr) << c.name;
        EXPECT_EQ(f.undo.NextUndo()->kind, 13) << c.name;
        EXPECT_EQ(f.undo.NextUndo()->label, c.name);
        // The record covers the full 200 x 150 canvas although only a 40 x 50 box was selected.
        EXPECT_EQ(f.undo.NextUndo()->rect, NRECT(0, 0, 200, 150)) << c.name;
        EXPECT_EQ(Select(f).GetType(), c.kind == -1 ? CMangaSelect::kRect : c.kind) << c.name;
        EXPECT_TRUE(Select(f).IsChanged()) << c.name;
        // One undo brings the mask and its kind back.
        EXPECT_EQ(f.Undo(), 13) << c.name;
        EXPECT_EQ(et::MaskPixels(f.Selection()), before) << c.name;
        EXPECT_EQ(Select(f).GetType(), CMangaSelect::kRect) << c.name;
    }
}

TEST(SelectCommands, BusyTestedCommandsWaitForTheEngineOthersDoNot)
{
    EditFixture f(200, 150);
    // Lies clear of the selected box, which spans x 20 to 59 and y 30 to 79, so adding this layer
    // later does not touch the box.
    f.AddLayer(CMangaLayer::k8bpp)->GetTile8().FillRect(100, 100, 10, 10, 255);
    SelectBox(f, 20, 30, 40, 50, 200);
    {
        Busy busy;
        SelectClear(&f.input);
        SelectAll(&f.input);
        SelectInverse(&f.input);
        SelectExtend(&f.input, 3, false, nullptr);
        SelectShrink(&f.input, 3, false, nullptr);
        SelectGauss(&f.input, 3, nullptr);
        SelectMove(&f.input, 4, 4);
        SelectRange(&f.input);
        EXPECT_FALSE(TrimToSelection(&f.input, false, nullptr));
        EXPECT_EQ(f.undo.NextUndo(), nullptr);
        // The box holds 200 and not 255. An inverse or a select-all that slipped through would
        // lift the 28000 pixels around it to 255 and break this count.
        EXPECT_EQ(CountAtLeast(f.Selection(), 200), 40 * 50);
        // From here on the commands run although the flag is still held: these two do not test it.
        SelectToRect(&f.input);
        EXPECT_EQ(f.LastLabel(), "Select (to Rect)");
        SelectPixels(&f.input, 0, 0, true);
        EXPECT_EQ(f.LastLabel(), "Select Pixels");
        EXPECT_TRUE(CMangaEngine::IsBusy()) << "a command that does not hold busy must not clear it";
    }
    // The long commands clear the flag they held.
    SelectExtend(&f.input, 1, true, nullptr);
    // The Busy scope has closed by now, so the same command that was ignored above goes through.
    EXPECT_EQ(f.LastLabel(), "Select (Extend)");
    EXPECT_FALSE(CMangaEngine::IsBusy());
}

TEST(SelectCommands, GrowAndShrinkBySquareOrDisc)
{
    EditFixture f(300, 260);
    SelectAll(&f.input);
    // The canvas border counts as the edge of the selection, so each side loses 3: columns 3 to
    // 296 remain, 294 of them, and 254 rows.
    SelectShrink(&f.input, 3, false, nullptr);
    const CImageTile8& mask = f.Selection();
    EXPECT_EQ(mask.GetPixel(2, 100), 0);
    EXPECT_EQ(mask.GetPixel(3, 100), 255);
    EXPECT_EQ(mask.GetPixel(296, 100), 255);
    EXPECT_EQ(mask.GetPixel(297, 100), 0);
    EXPECT_EQ(CountAtLeast(mask, 255), 294 * 254);
    EXPECT_FALSE(Select(f).GetAnts().Edges().empty());

    SelectClear(&f.input);
    Select(f).GetImage().SetPixel(150, 130, 255);
    SelectExtend(&f.input, 2, true, nullptr);
    // The disc of radius 2 has rows of 1, 3, 5, 3 and 1 pixels, 13 in all.
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 13);
    // The square widens the rows to 3, 5, 7, 7, 7, 5 and 3, which is 37 pixels.
    SelectExtend(&f.input, 1, false, nullptr);
    // The disc of radius 2 grown by a 3 x 3 square: 7 x 7 less three corner pixels each.
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 49 - 4 * 3);

    // Radii outside what the grow plans for record nothing.
    const std::string last = f.LastLabel();
    const int steps = f.undo.GetCount();
    // Zero lies just below the accepted radii and kMaxMaskRadius + 1 just above them; both calls
    // must return before anything is recorded.
    SelectExtend(&f.input, 0, false, nullptr);
    SelectShrink(&f.input, kMaxMaskRadius + 1, false, nullptr);
    EXPECT_EQ(f.undo.GetCount(), steps);
    EXPECT_EQ(f.LastLabel(), last);
}

namespace {

// Counts the calls to the progress callback, which receives nothing but the progress info and so
// cannot reach a test's local variables. It has to be reset before each run.
int g_calls = 0;
// Returning false is the request to stop.
bool CancelAtOnce(TProgressInfo)
{
    ++g_calls;
    return false;
}

} // namespace

TEST(SelectCommands, ACancelledRoundGrowOrShrinkRecordsAndRefreshesNothing)
{
    uint32_t now = 0;
    // Each reading moves the clock on by 200, so reports that are spaced out by time are not held
    // back. The lambda refers to the local now, so the previous source must be reinstalled before
    // this test returns.
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    for (bool grow : {true, false}) {
        EditFixture f(300, 260);
        SelectBox(f, 40, 40, 100, 90, 255);
        Select(f).SetChanged(false);
        const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
        g_calls = 0;
        if (grow)
            SelectExtend(&f.input, 20, true, CancelAtOnce);
        else
            SelectShrink(&f.input, 20, true, CancelAtOnce);
        // Without this check the test would pass even if the callback had never been asked, and
        // nothing would have been cancelled.
        EXPECT_GT(g_calls, 0);
        EXPECT_EQ(f.undo.NextUndo(), nullptr) << grow;
        EXPECT_EQ(et::MaskPixels(f.Selection()), before) << grow;
        EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
        EXPECT_FALSE(Select(f).IsChanged()) << grow;
        EXPECT_FALSE(CMangaEngine::IsBusy());
    }
    plat::InstallTickSource(previous);
}

TEST(SelectCommands, MoveLosesWhatLeavesTheCanvas)
{
    EditFixture f(200, 100);
    // Covers columns 170 to 199. Moved by 10 it would span 180 to 209, and the canvas ends at 199,
    // so 20 of the 30 columns survive.
    SelectBox(f, 170, 10, 30, 20); // touches the right edge
    SelectMove(&f.input, 10, 0);
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 20 * 20);
    EXPECT_EQ(f.Selection().GetPixel(180, 15), 255);
    EXPECT_EQ(f.Selection().GetPixel(179, 15), 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels) << "the kind is kept";
    // The surviving 20 columns go back to 170 to 189; column 190 stays empty because the mask
    // keeps nothing from beyond the canvas.
    SelectMove(&f.input, -10, 0);
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 20 * 20) << "moving back restores nothing";
    EXPECT_EQ(f.Selection().GetPixel(170, 15), 255);
    EXPECT_EQ(f.Selection().GetPixel(190, 15), 0);
    // Far beyond the canvas the selection is simply gone.
    SelectMove(&f.input, 1 << 30, -(1 << 30));
    EXPECT_FALSE(f.Selection().HasContent());
}

TEST(SelectCommands, ToRectTakesTheBoundsOfTheSelectedPixels)
{
    EditFixture f(260, 200);
    // A weak value of 20 still counts as selected, so the bounds begin here. They run from (30,
    // 40) to (102, 152), 73 x 113 pixels, and the rectangle is filled with 255 throughout.
    SelectBox(f, 30, 40, 5, 5, 20);
    SelectBox(f, 100, 150, 3, 3, 255);
    SelectToRect(&f.input);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kRect);
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 73 * 113);
    EXPECT_EQ(f.Selection().GetPixel(30, 40), 255);
    EXPECT_EQ(f.Selection().GetPixel(102, 152), 255);
    EXPECT_EQ(f.Selection().GetPixel(103, 152), 0);
    CMangaAnts border;
    border.SetRect(f.Selection(), 30, 40, 73, 113);
    EXPECT_EQ(Select(f).GetAnts().Edges(), border.Edges());

    SelectClear(&f.input);
    SelectToRect(&f.input);
    // An empty selection has no bounds to fill, but the command still sets its kind.
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kRect);
    EXPECT_FALSE(f.Selection().HasContent());
}

TEST(SelectCommands, PixelsOfALayerArePlacedAtItsExactOffset)
{
    EditFixture f(300, 260);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().FillRect(0, 0, 20, 10, 120);
    // Tile (1, 1) covers layer pixels 128 to 255 both ways. The offset carries it to x 165 to 292
    // and y 123 to 250, across tile borders of the mask, so it cannot be taken over as one tile.
    grey->GetTile8().FillTile(1, 1, 60); // a uniform tile
    grey->SetOffset(37, -5);
    SelectPixels(&f.input, 0, 0, false);
    const CImageTile8& mask = f.Selection();
    EXPECT_EQ(mask.GetPixel(37, 0), 120);
    EXPECT_EQ(mask.GetPixel(56, 4), 120);
    EXPECT_EQ(mask.GetPixel(57, 4), 0);
    EXPECT_EQ(mask.GetPixel(56, 5), 0);
    EXPECT_EQ(mask.GetPixel(36, 0), 0);
    EXPECT_EQ(mask.GetPixel(128 + 37, 128 - 5), 60);
    EXPECT_EQ(mask.GetPixel(255 + 37, 255 - 5), 60);
    EXPECT_EQ(mask.GetPixel(128 + 36, 128 - 5), 0);
    EXPECT_EQ(mask.GetPixel(128 + 37, 128 - 6), 0);
    // The box loses its upper 5 rows above the canvas, leaving 20 x 5 pixels, while the uniform
    // tile fits completely.
    EXPECT_EQ(CountAtLeast(mask, 1), 20 * 5 + 128 * 128);

    // A tile-aligned uniform tile is placed as a whole tile.
    grey->SetOffset(128, 0);
    SelectPixels(&f.input, 0, 0, false);
    uint8_t fill = 0;
    // A null pointer means the tile is stored as one value, which is returned through fill. Layer
    // tile (1, 1) shifted by 128 columns lands on mask tile (2, 1).
    EXPECT_EQ(f.Selection().GetTileOrFill(2, 1, fill), nullptr);
    EXPECT_EQ(fill, 60);
}

TEST(SelectCommands, PixelsOfEachLayerKind)
{
    EditFixture f(200, 200);
    CMangaLayer* colour = f.AddLayer(CMangaLayer::k32bpp); // index 0
    colour->GetTile32().SetPixel(10, 10, 0x80FF0000);
    colour->GetTile32().SetPixel(11, 10, 0xFF00FF00);
    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp); // index 1
    bits->GetTile1().FillRect(50, 50, 4, 4, 1);

    SelectPixels(&f.input, 0, 0, false);
    // The mask takes the alpha byte of a colour pixel; its red and green play no part.
    EXPECT_EQ(f.Selection().GetPixel(10, 10), 0x80);
    EXPECT_EQ(f.Selection().GetPixel(11, 10), 0xFF);
    EXPECT_EQ(CountAtLeast(f.Selection(), 1), 2);

    // Adding a 1-bit layer raises set pixels to 255 and lowers nothing.
    SelectBox(f, 48, 48, 4, 4, 200);
    SelectPixels(&f.input, 1, 0, true);
    // The box covers 48 to 51 and the layer's square 50 to 53. Pixel 48 lies only in the box and
    // keeps 200, while 51 lies in both and rises to 255.
    EXPECT_EQ(f.Selection().GetPixel(48, 48), 200);
    EXPECT_EQ(f.Selection().GetPixel(51, 51), 255);
    EXPECT_EQ(f.Selection().GetPixel(53, 53), 255);
    EXPECT_EQ(f.Selection().GetPixel(10, 10), 0x80);

    // A vector layer or an index off the list records nothing.
    f.AddLayer(CMangaLayer::kVector); // index 2
    const int steps = f.undo.GetCount();
    const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
    SelectPixels(&f.input, 2, 0, false);
    SelectPixels(&f.input, 7, 0, false);
    SelectPixels(&f.input, -1, 0, false);
    EXPECT_EQ(f.undo.GetCount(), steps);
    EXPECT_EQ(et::MaskPixels(f.Selection()), before);

    // A 64-bit layer adds nothing: replacing by it empties the selection.
    f.AddLayer(CMangaLayer::k64bpp); // index 3
    // The selection still holds the pixels from above, so an empty result shows that replacing
    // clears the mask before the layer is read.
    SelectPixels(&f.input, 3, 0, false);
    EXPECT_FALSE(f.Selection().HasContent());
    EXPECT_EQ(f.LastLabel(), "Select Pixels");
}

TEST(SelectCommands, PixelsOfAFolderAreItsRenderedAlpha)
{
    EditFixture f(200, 200);
    CMangaLayer* inner = f.AddLayer(CMangaLayer::k8bpp);
    inner->GetTile8().FillRect(20, 20, 10, 10, 255);
    inner->SetOffset(3, 4);
    CMangaLayer* folder = f.AddLayer(CMangaLayer::kFolder);
    // Layer order alone does not put a layer inside a folder; the parent id does. The folder was
    // added second, hence index 1 in the call below.
    inner->SetParentId(folder->GetId());
    SelectPixels(&f.input, 1, 0, false);
    // The child's own offset applies inside the folder: its box at 20 to 29 appears at x 23 to 32
    // and y 24 to 33.
    EXPECT_EQ(f.Selection().GetPixel(23, 24), 255);
    EXPECT_EQ(f.Selection().GetPixel(32, 33), 255);
    EXPECT_EQ(f.Selection().GetPixel(22, 24), 0);
    EXPECT_EQ(CountAtLeast(f.Selection(), 1), 100);
}

TEST(SelectCommands, RangeTakesOnlyOpaquePixelsOfTheForegroundColour)
{
    EditFixture f(64, 64);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
    layer->GetTile32().FillRect(0, 0, 10, 10, 0xFFFF0000);
    // The right colour but only half opaque, so it must be left out. The next pixel is opaque but
    // one step off in red, which shows that the match has no tolerance.
    layer->GetTile32().SetPixel(20, 20, 0x80FF0000);
    layer->GetTile32().SetPixel(21, 20, 0xFFFE0000);
    f.control.foreColor = 0xFF0000;
    SelectBox(f, 40, 40, 5, 5); // replaced
    SelectRange(&f.input);
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 100);
    EXPECT_EQ(f.Selection().GetPixel(20, 20), 0);
    EXPECT_EQ(f.Selection().GetPixel(21, 20), 0);
    EXPECT_EQ(f.Selection().GetPixel(40, 40), 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
    EXPECT_FALSE(Select(f).GetAnts().Edges().empty());
    EXPECT_FALSE(CMangaEngine::IsBusy());
}

TEST(SelectCommands, GaussSoftensTheEdge)
{
    EditFixture f(200, 100);
    // Reaches the right, upper and lower borders of the canvas, so the only edge inside the canvas
    // is the one at x = 50.
    SelectBox(f, 50, 0, 150, 100);
    SelectGauss(&f.input, 4, nullptr);
    const uint8_t inside = f.Selection().GetPixel(120, 50);
    const uint8_t edge = f.Selection().GetPixel(50, 50);
    const uint8_t outside = f.Selection().GetPixel(20, 50);
    EXPECT_EQ(inside, 255);
    // This is the first selected column, where roughly half of the blur's weight falls on
    // unselected pixels. The wide range avoids tying the test to exact rounding.
    EXPECT_GT(edge, 100);
    EXPECT_LT(edge, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kPixels);
}

TEST(SelectCommands, TrimCropsTheDocumentToTheSelectedPixels)
{
    EditFixture f(300, 200);
    CMangaLayer* layer = f.AddLayer(CMangaLayer::k8bpp);
    layer->GetTile8().SetPixel(60, 70, 99);
    SelectBox(f, 50, 60, 40, 30);
    Select(f).SetType(CMangaSelect::kRect);
    EXPECT_TRUE(TrimToSelection(&f.input, true, nullptr));
    EXPECT_EQ(f.engine.GetWidth(), 40);
    EXPECT_EQ(f.engine.GetHeight(), 30);
    // The layer is cropped along with the canvas: (60, 70) less the selection's corner (50, 60)
    // gives (10, 10).
    EXPECT_EQ(layer->GetTile8().GetPixel(10, 10), 99);
    // The rectangle would now cover everything: it was dropped.
    EXPECT_FALSE(f.Selection().HasContent());
    EXPECT_EQ(Select(f).GetType(), CMangaSelect::kNone);
    EXPECT_EQ(f.undo.NextUndo(), nullptr) << "the caller records the document";
    EXPECT_FALSE(CMangaEngine::IsBusy());

    // A pixel selection is cropped with the document and kept.
    SelectBox(f, 5, 5, 10, 10);
    EXPECT_TRUE(TrimToSelection(&f.input, false, nullptr));
    EXPECT_EQ(f.engine.GetWidth(), 10);
    EXPECT_EQ(CountAtLeast(f.Selection(), 255), 100);

    SelectClear(&f.input);
    // With nothing selected there is nothing to crop to: the call returns false and the size stays
    // as it was.
    EXPECT_FALSE(TrimToSelection(&f.input, false, nullptr));
    EXPECT_EQ(f.engine.GetWidth(), 10);
}
