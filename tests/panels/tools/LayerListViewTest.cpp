#include <gtest/gtest.h>

#include <string>

#include "document/UiFlags.h"
#include "tests/panels/tools/LayerListFixture.h"

namespace {

using reru::CMangaLayer;
using reru::CMangaViewLayer;

class LayerList : public ::testing::Test, public lt::ListFixture {};

constexpr int H = lt::H;

// --- Rows, parts, positions ---------------------------------------------------------------------

TEST_F(LayerList, PointerPositionsNameRowsPartsAndLayers)
{
    // Bottom to top: a, b clipped to a, folder F holding c and d (clipped to c).
    Layer(CMangaLayer::k32bpp, L"a");
    Layer(CMangaLayer::k8bpp, L"b")->SetClipping(true);
    Layer(CMangaLayer::k32bpp, L"c");
    Layer(CMangaLayer::k32bpp, L"d")->SetClipping(true);
    Layer(CMangaLayer::kFolder, L"F");
    Into(L"F", {L"c", L"d"});
    Layout();
    // Rows from the top: F (indent 0), d (20 + 10), c (20), b (10), a (0).
    struct Case {
        int x, y, position, part;
    };
    const Case cases[] = {
        {5, 5, 4, CMangaViewLayer::kPartEye},     {25, 5, 4, CMangaViewLayer::kPartLink},
        {40, 5, 4, CMangaViewLayer::kPartFolder}, {76, 5, 4, CMangaViewLayer::kPartFolder},
        {77, 5, 4, CMangaViewLayer::kPartBody},   {29, H + 5, 3, CMangaViewLayer::kPartIndent},
        {30, H + 5, 3, CMangaViewLayer::kPartEye}, {49, H + 5, 3, CMangaViewLayer::kPartEye},
        {50, H + 5, 3, CMangaViewLayer::kPartLink}, {66, H + 5, 3, CMangaViewLayer::kPartBody},
        {19, 2 * H, 2, CMangaViewLayer::kPartIndent}, {10, 3 * H + 39, 1, CMangaViewLayer::kPartEye},
        {9, 3 * H + 39, 1, CMangaViewLayer::kPartIndent}, {0, 4 * H, 0, CMangaViewLayer::kPartEye},
        {0, 5 * H, -1, CMangaViewLayer::kPartNone}, {0, -1, -1, CMangaViewLayer::kPartNone},
        {0, 251, -1, CMangaViewLayer::kPartNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Move(c.x, c.y);
        EXPECT_EQ(list.PositionUnderPointer(&view), c.position);
        EXPECT_EQ(list.PartUnderPointer(&view), c.part);
    }
    // Display positions hold layer indices bottom first; past the last one the layer count.
    EXPECT_EQ(list.LayerIndexAt(&view, 2), IndexOf(L"c"));
    EXPECT_EQ(list.LayerIndexAt(&view, 5), 5);
    EXPECT_EQ(list.LayerIndexAt(&view, -1), 0);
    EXPECT_EQ(list.LayerIndexAt(nullptr, 2), 0);
    EXPECT_EQ(CMangaViewLayer::FindDisplayPosition({}, 3), -1);
    EXPECT_EQ(CMangaViewLayer::FindDisplayPosition({0, 2, 4}, -1), -1);
    EXPECT_EQ(CMangaViewLayer::FindDisplayPosition({0, 2, 4}, 4), 2);
    EXPECT_EQ(CMangaViewLayer::FindDisplayPosition({0, 2, 4}, 3), 3);
}

TEST_F(LayerList, TheScrollBarCoversTheRowsAndShiftsThem)
{
    Numbered(10);
    Layout();
    ASSERT_TRUE(bar->Enabled());
    bar->SetPosition(H * 2 + 5);
    Move(100, 0);
    // 85 pixels down the list: row 2, which shows the layer third from the top.
    EXPECT_EQ(list.PositionUnderPointer(&view), 7);
    Layout(217, 500);
    EXPECT_FALSE(bar->Enabled());
    EXPECT_EQ(bar->Position(), 0);
}

// --- Drop positions and the drop rule -----------------------------------------------------------

TEST_F(LayerList, DropPositionsByThePointerWithinARow)
{
    // Rows from the top: c, the open empty folder F, a.
    Layer(CMangaLayer::k32bpp, L"a");
    Layer(CMangaLayer::kFolder, L"F");
    Layer(CMangaLayer::k32bpp, L"c");
    Layout();
    EXPECT_EQ(list.DropPosition(&view), -1) << "only while a press layer exists";
    Press(120, RowY(0, 30));
    struct Case {
        int y, position;
        bool into;
    };
    const Case cases[] = {
        {H + 12, 2, false},     // 12 pixels into a row: the gap above it
        {H + 13, 1, true},      // 13 to 26 into a folder row: the folder itself
        {H + 26, 1, true},      //
        {H + 27, 1, false},     // 27: the gap below it
        {2 * H + 13, 0, false}, // 13 into a layer row: the gap below it
        {2 * H + 12, 1, false}, //
        {0, 3, false},          // the upper third of the top row: the top of the stack
        {3 * H + 5, 0, false},  // just under the last row: the gap below it
        {3 * H + 20, -1, false}, // further down: no drop
        {4 * H + 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Move(120, c.y);
        bool into = !c.into;
        EXPECT_EQ(list.DropPosition(&view, &into), c.position);
        EXPECT_EQ(into, c.into);
    }
}

TEST_F(LayerList, ADragShorterThanHalfARowShowsNothingAndMovesNothing)
{
    Layer(CMangaLayer::k32bpp, L"a");
    Layer(CMangaLayer::k32bpp, L"b");
    Layer(CMangaLayer::k32bpp, L"c");
    Layout();
    // From 35 pixels into c's row to 13 into b's: the gap below b, 18 pixels of travel.
    Press(120, RowY(0, 35));
    Move(120, RowY(1, 13));
    list.Draw(&window, &view);
    EXPECT_FALSE(list.IsDropTarget());
    EXPECT_EQ(Release(120, RowY(1, 13)), 0u);
    EXPECT_EQ(Stack(), "a b c");
    EXPECT_EQ(UndoSteps(), 0);

    // Two pixels further it is a drag: c goes below b.
    EXPECT_EQ(Drag(RowY(0, 35), RowY(1, 15)), 0x920u);
    EXPECT_EQ(Stack(), "a c b");
    EXPECT_EQ(LastLabel(), "Layer (Insert)");

    // Below the last row there is nowhere to drop.
    Press(120, RowY(0, 30));
    Move(120, RowY(3, 20));
    list.Draw(&window, &view);
    EXPECT_FALSE(list.IsDropTarget());
    Release(120, RowY(3, 20));
    EXPECT_EQ(Stack(), "a c b");

    // The gap right above itself moves nothing (and shows nothing).
    Press(120, RowY(1, 30));
    Move(120, RowY(1, 5));
    list.Draw(&window, &view);
    EXPECT_FALSE(list.IsDropTarget());
}

TEST_F(LayerList, ASelectionIsDroppedOnlyOutsideItsOwnSpan)
{
    // L0 .. L7 with L2, L3 and L5 selected; the press is a plain click on L3, which keeps the
    // selection for the drag.
    struct Case {
        int dropY;        // list y of the release
        int target;       // the layer index the gap names
        const char* after; // the stack afterwards, "" when refused
    };
    const Case cases[] = {
        {4 * H + 5, 4, ""},                            // inside the span 2 .. 5: refused
        {6 * H + 20, 1, "L0 L2 L3 L5 L1 L4 L6 L7"},     // below the span
        {2 * H + 5, 6, "L0 L1 L4 L2 L3 L5 L6 L7"},      // above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        lt::ListFixture f;
        f.Numbered(8);
        f.Layout(217, 400);
        f.Select({L"L5", L"L2", L"L3"});
        f.Press(120, RowY(4, 35));
        EXPECT_EQ(f.engine.GetLayers().SelectedCount(), 3);
        f.Move(120, c.dropY);
        EXPECT_EQ(f.list.LayerIndexAt(&f.view, f.list.DropPosition(&f.view)), c.target);
        bool refused = false;
        f.list.CanDrop(&f.view, c.target, 3, &refused);
        EXPECT_EQ(refused, std::string(c.after).empty());
        f.list.Draw(&f.window, &f.view);
        EXPECT_EQ(f.list.IsDropTarget(), !refused);
        const uint32_t mask = f.Release(120, c.dropY);
        if (std::string(c.after).empty()) {
            EXPECT_EQ(mask, 0u);
            EXPECT_EQ(f.Stack(), "L0 L1 L2 L3 L4 L5 L6 L7");
            EXPECT_EQ(f.UndoSteps(), 0);
        } else {
            EXPECT_EQ(mask, 0x920u);
            EXPECT_EQ(f.Stack(), c.after);
            EXPECT_EQ(f.UndoSteps(), 1);
            EXPECT_EQ(f.LastLabel(), "Layer (Inserts)");
        }
    }
}

TEST_F(LayerList, DropsBesideAndIntoFolders)
{
    // x, the closed folder F holding a and b, t on top: rows t, F, x.
    Layer(CMangaLayer::k32bpp, L"x");
    Layer(CMangaLayer::k32bpp, L"a");
    Layer(CMangaLayer::k32bpp, L"b");
    Layer(CMangaLayer::kFolder, L"F")->SetFolderOpen(false);
    Layer(CMangaLayer::k32bpp, L"t");
    Into(L"F", {L"a", L"b"});
    Layout();
    // The gap under the closed folder's row: below its contents, outside it.
    EXPECT_EQ(Drag(RowY(0, 5), RowY(1, 30)), 0x920u);
    EXPECT_EQ(Stack(), "x t a[F] b[F] F");

    // The middle third of the folder row: into the folder.
    lt::ListFixture g;
    g.Layer(CMangaLayer::k32bpp, L"x");
    g.Layer(CMangaLayer::k32bpp, L"a");
    g.Layer(CMangaLayer::kFolder, L"F")->SetFolderOpen(false);
    g.Layer(CMangaLayer::k32bpp, L"t");
    g.Into(L"F", {L"a"});
    g.Layout();
    g.Press(120, RowY(0, 5));
    g.Move(120, RowY(1, 20));
    g.list.Draw(&g.window, &g.view);
    EXPECT_TRUE(g.list.IsDropTarget());
    EXPECT_EQ(g.Release(120, RowY(1, 20)), 0x920u);
    EXPECT_EQ(g.Stack(), "x a[F] t[F] F");
}

TEST_F(LayerList, AFolderIsNeverDroppedIntoItsOwnFolders)
{
    // F holds G, which holds a; rows F, G, a.
    Layer(CMangaLayer::k32bpp, L"a");
    Layer(CMangaLayer::kFolder, L"G");
    Layer(CMangaLayer::kFolder, L"F");
    Into(L"G", {L"a"});
    Into(L"F", {L"G"});
    Layout();
    Press(120, RowY(0, 5));
    Move(120, RowY(1, 20));
    list.Draw(&window, &view);
    EXPECT_FALSE(list.IsDropTarget());
    EXPECT_EQ(Release(120, RowY(1, 20)), 0u);
    EXPECT_EQ(Stack(), "a[G] G[F] F");
    EXPECT_EQ(UndoSteps(), 0);
}

// --- Selection by clicks ------------------------------------------------------------------------

TEST_F(LayerList, ClicksOnRowBodiesSelect)
{
    Numbered(4);
    Layout();
    // A plain click on another layer makes it current and the only one selected.
    EXPECT_EQ(Press(120, RowY(2)), 0x181u);
    Release(120, RowY(2));
    EXPECT_EQ(CurrentName(), "L1");
    EXPECT_EQ(SelectedFlags(), "0100");

    // Shift and Ctrl report what the panel does: range and flip.
    {
        lt::Keys shift({plat::kVkShift});
        EXPECT_EQ(Press(120, RowY(0)), 0x1A1u);
        EXPECT_EQ(hit.part, 4);
        EXPECT_EQ(hit.layer, 3);
        Release(120, RowY(0));
    }
    {
        lt::Keys ctrl({plat::kVkControl});
        EXPECT_EQ(Press(120, RowY(3)), 0x1A1u);
        EXPECT_EQ(hit.part, 5);
        EXPECT_EQ(hit.layer, 0);
        Release(120, RowY(3));
    }
    EXPECT_EQ(SelectedFlags(), "0100") << "the panel carries out ranges and flips";

    // A plain click on a layer of a multi-selection keeps it until the release.
    Select({L"L3", L"L1"});
    Press(120, RowY(2));
    EXPECT_EQ(SelectedFlags(), "0101");
    EXPECT_EQ(CurrentName(), "L3");
    Release(120, RowY(2));
    EXPECT_EQ(SelectedFlags(), "0100");
    EXPECT_EQ(CurrentName(), "L1");

    // The right button makes a layer current only while one layer is selected.
    Press(120, RowY(0), 2);
    EXPECT_EQ(CurrentName(), "L3");
    Select({L"L3", L"L0"});
    Press(120, RowY(2), 2);
    EXPECT_EQ(CurrentName(), "L3");
}

TEST_F(LayerList, LinkPinsAndThumbnailsReportTheirParts)
{
    Numbered(3);
    Layout();
    const int shown = window.shown;
    EXPECT_EQ(Press(25, RowY(1)), 0xA1u);
    EXPECT_EQ(hit.part, 2);
    EXPECT_EQ(hit.layer, 1);
    EXPECT_EQ(window.shown, shown) << "a link press returns at once, without a redraw";

    // Ctrl over a thumbnail (x 36 .. 75 of the row) marks it; the press takes its pixels.
    lt::Keys ctrl({plat::kVkControl});
    Move(40, RowY(2));
    EXPECT_EQ(list.CtrlHoverPosition(), 0);
    Move(76, RowY(2));
    EXPECT_EQ(list.CtrlHoverPosition(), -1);
    Move(75, RowY(2));
    Press(75, RowY(2));
    EXPECT_EQ(hit.part, 6);
    EXPECT_EQ(hit.pixelLayer, 0);
    plat::SetKeyDown(plat::kVkShift, true);
    Press(75, RowY(2));
    EXPECT_EQ(hit.part, 7);
    plat::SetKeyDown(plat::kVkShift, false);
    list.KeyUp();
    EXPECT_EQ(list.CtrlHoverPosition(), -1);
    list.KeyDown(&view);
    EXPECT_EQ(list.CtrlHoverPosition(), 0);
}

TEST_F(LayerList, ADoubleClickOnARowBodyNamesTheLayerAndSwallowsItsPress)
{
    Numbered(3);
    Layout();
    Press(120, RowY(1));
    Release(120, RowY(1));
    EXPECT_EQ(list.DoubleClick(&window, &view), 1);
    // The press that comes with the double click neither selects nor starts a drag.
    EXPECT_EQ(Press(120, RowY(0)), 0u);
    EXPECT_EQ(CurrentName(), "L1");
    EXPECT_EQ(list.GetPressedLayer(), -1);
    Release(120, RowY(0));

    // On the eye column, or with Alt, nothing opens and the next press counts.
    Move(5, RowY(0));
    EXPECT_EQ(list.DoubleClick(&window, &view), -1);
    EXPECT_EQ(Press(120, RowY(0)), 0x181u);
    EXPECT_EQ(CurrentName(), "L2");
    Release(120, RowY(0));
    lt::Keys alt({plat::kVkMenu});
    Move(120, RowY(2));
    EXPECT_EQ(list.DoubleClick(&window, &view), -1);
}

// --- Visibility -----------------------------------------------------------------------------------

TEST_F(LayerList, AnEyeDraggedAcrossRowsInvertsEachOnce)
{
    Numbered(6);
    Layout();
    engine.ClearModified();
    EXPECT_EQ(Press(10, RowY(0)), 0x181u | 0x20u);
    EXPECT_TRUE(engine.IsModified());
    EXPECT_FALSE(Named(L"L5")->Visible());
    EXPECT_EQ(Move(10, RowY(1)), 0x220u);
    EXPECT_EQ(Move(10, RowY(2)), 0x220u);
    EXPECT_EQ(Move(10, RowY(1)), 0u) << "a row entered again keeps its inverted state";
    EXPECT_EQ(Move(10, RowY(3)), 0x220u);
    EXPECT_EQ(Move(10, RowY(0)), 0u);
    Release(10, RowY(0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(engine.GetLayer(i)->Visible(), i < 2) << i;
    // After the release moves no longer change visibility.
    EXPECT_EQ(Move(10, RowY(4)), 0u);
    EXPECT_TRUE(Named(L"L1")->Visible());

    // Shift inverts every other layer, the clicked one kept.
    lt::Keys shift({plat::kVkShift});
    Press(10, RowY(5));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(engine.GetLayer(i)->Visible(), i != 1) << i;
}

TEST_F(LayerList, TheDocumentChangingDuringAPressLeavesTheDragSound)
{
    Numbered(3);
    Layout();
    Press(10, RowY(0));
    // A key adds a layer on top while the button is held: it had no visibility at the press.
    Layer(CMangaLayer::k32bpp, L"new");
    EXPECT_EQ(Move(10, RowY(0)), 0u);
    EXPECT_TRUE(Named(L"new")->Visible());
    EXPECT_EQ(Move(10, RowY(3)), 0x220u);
    EXPECT_FALSE(Named(L"L0")->Visible());
    Release(10, RowY(3));

    // A layer pressed for a drag that keys then delete moves nothing at the release.
    Press(120, RowY(0, 35));
    engine.DeleteLayer(0);
    engine.DeleteLayer(0);
    Move(120, RowY(1, 30));
    list.Draw(&window, &view);
    EXPECT_FALSE(list.IsDropTarget());
    EXPECT_EQ(Release(120, RowY(1, 30)), 0u);
    EXPECT_EQ(Stack(), "L2 new");
    EXPECT_EQ(UndoSteps(), 0);
}

// --- Folders ---------------------------------------------------------------------------------------

TEST_F(LayerList, AClosedFolderShowsOneRowUntilItsIconOrIndentIsClicked)
{
    Layer(CMangaLayer::k32bpp, L"a");
    Layer(CMangaLayer::k32bpp, L"b")->SetClipping(true);
    Layer(CMangaLayer::k32bpp, L"c");
    Layer(CMangaLayer::kFolder, L"G");
    Layer(CMangaLayer::kFolder, L"F")->SetFolderOpen(false);
    Into(L"G", {L"c"});
    Into(L"F", {L"a", L"b", L"G"});
    Named(L"G")->SetFolderOpen(false);
    Layout();
    Move(100, RowY(1));
    EXPECT_EQ(list.PositionUnderPointer(&view), -1) << "one row only";

    // A modifier keeps the folder as it is.
    {
        lt::Keys ctrl({plat::kVkControl});
        Press(50, RowY(0));
        Release(50, RowY(0));
        EXPECT_FALSE(Named(L"F")->IsFolderOpen());
    }
    EXPECT_EQ(Press(50, RowY(0)) & 0x800u, 0x800u);
    Release(50, RowY(0));
    EXPECT_TRUE(Named(L"F")->IsFolderOpen());
    EXPECT_EQ(CurrentName(), "F");
    // Rows: F, G (20 in), b (20 + 10 for the clip), a (20).
    Move(19, RowY(1));
    EXPECT_EQ(list.PartUnderPointer(&view), CMangaViewLayer::kPartIndent);
    Move(20, RowY(1));
    EXPECT_EQ(list.PartUnderPointer(&view), CMangaViewLayer::kPartEye);
    Move(29, RowY(2));
    EXPECT_EQ(list.PartUnderPointer(&view), CMangaViewLayer::kPartIndent);
    Move(30, RowY(2));
    EXPECT_EQ(list.PartUnderPointer(&view), CMangaViewLayer::kPartEye);
    // A click in the indent left of G opens it as its icon would.
    Press(5, RowY(1));
    Release(5, RowY(1));
    EXPECT_TRUE(Named(L"G")->IsFolderOpen());
    Move(100, RowY(2));
    EXPECT_EQ(list.LayerIndexAt(&view, list.PositionUnderPointer(&view)), IndexOf(L"c"));
    Move(100, RowY(3));
    EXPECT_EQ(list.LayerIndexAt(&view, list.PositionUnderPointer(&view)), IndexOf(L"b"));
}

// --- Texts -----------------------------------------------------------------------------------------

TEST_F(LayerList, RowTextsInTheDetailAndCompactViews)
{
    CMangaLayer* grey = Layer(CMangaLayer::k8bpp, L"Tone");
    grey->SetAlpha(128);
    grey->SetHalftone(1, 60, false);
    CMangaLayer* plain = Layer(CMangaLayer::k32bpp, L"Plain");
    CMangaLayer* mask = Layer(CMangaLayer::k8bpp, L"X");
    mask->SetMasking(true);
    CMangaLayer* stencil = Layer(CMangaLayer::k8bpp, L"S");
    stencil->SetMasking(true);
    stencil->SetMaskingType(1);
    CMangaLayer* folder = Layer(CMangaLayer::kFolder, L"F");
    CMangaLayer* vector = Layer(CMangaLayer::kVector, L"V");

    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"Tone")), L"Tone [50% 60L]");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"Plain")), L"Plain");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"X")), L"X [Mask]");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"S")), L"S [Stencil]");
    grey->SetHalftone(0, 60, false);
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"Tone")), L"Tone [50%]");
    grey->SetAlpha(255);
    grey->SetHalftone(1, 60, false);
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"Tone")), L"Tone [60L]");

    list.SetDetailView(false);
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"X")), L"X [Mask] (Mask)");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"S")), L"S [Stencil] (Stencil)");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"Tone")), L"Tone (8bpp/60L)");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"Plain")), L"Plain (32bpp)");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"V")), L"V (Vector)");
    EXPECT_EQ(list.FirstLineText(engine, IndexOf(L"F")), L"F");

    // The second line: blend mode or mask word with the kind tag, then the memory of rasters.
    EXPECT_EQ(CMangaViewLayer::MemoryText(12345), L" 12.3 MB");
    EXPECT_EQ(CMangaViewLayer::MemoryText(9999), L" 9999 kB");
    EXPECT_EQ(CMangaViewLayer::MemoryText(300), L" 300 kB");
    EXPECT_EQ(CMangaViewLayer::MemoryText(10000), L" 10 MB");
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*stencil), L"Stencil8:" + CMangaViewLayer::MemoryText(stencil->MemoryKB()));
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*mask), L"Mask8:" + CMangaViewLayer::MemoryText(mask->MemoryKB()));
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*plain), L"Normal" + CMangaViewLayer::MemoryText(plain->MemoryKB()));
    plain->SetMode(2);
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*plain).substr(0, 9), L"Multiply ");
    folder->SetMode(0);
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*folder), L"Through");
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*vector), L"Normal");
    vector->SetMasking(true);
    EXPECT_EQ(CMangaViewLayer::SecondLineText(*vector), L"MaskV:");

    // The developer view shows the tree facts in place of the name.
    reru::SetDebugLayer(true);
    const int s = IndexOf(L"S");
    const std::wstring debug = list.FirstLineText(engine, s);
    reru::SetDebugLayer(false);
    const std::wstring facts = L"[" + std::to_wstring(s) + L"] id:" + std::to_wstring(stencil->GetId()) +
                               L" pid:-1 fi:-1 cbi:" + std::to_wstring(engine.FindClipBase(s));
    EXPECT_NE(debug.find(facts + L" [Stencil] (Stencil)"), std::wstring::npos) << debug;
}

// --- Without a document --------------------------------------------------------------------------

TEST_F(LayerList, WithoutADocumentOnlyTheBackgroundShows)
{
    Layout();
    list.Resize(&window, nullptr, 217, 251);
    EXPECT_EQ(list.MouseDown(&window, nullptr, 50, 50, 1, hit), 0x181u);
    EXPECT_EQ(hit.part, -1);
    ASSERT_EQ(window.at, (TPoint{0, 73}));
    ASSERT_EQ(window.picture.Width(), 217);
    ASSERT_EQ(window.picture.Height(), 251);
    for (int y = 0; y < 251; ++y)
        for (int x = 0; x < 217; ++x)
            ASSERT_EQ(window.picture.GetPixel(x, y), 0xFF808080u) << x << "," << y;
    EXPECT_EQ(list.MouseMove(nullptr, 10, 10), 0u);
    EXPECT_EQ(list.MouseUp(&window, nullptr, nullptr, 10, 10, 1, hit), 0u);
    EXPECT_EQ(list.DoubleClick(&window, nullptr), -1);
    EXPECT_EQ(list.PositionUnderPointer(nullptr), -1);
}

} // namespace
