// Pending moves committed as edits, the group the move tool moves together,
// the lifted selection dropped at its new place, and the alignment of a
// layer's content.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "edit/LayerMove.h"
#include "tests/edit/LayerTestSupport.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

// The tests place red dots and look for them again at canvas points, so they hold whether a move
// changes the offset of a layer or its pixels.
struct MoveFixture : et::LayerFixture {
    explicit MoveFixture(int w = 256, int h = 256) : LayerFixture(w, h) {}

    // A 32-bit layer with one red pixel at canvas (x, y).
    CMangaLayer* Dot(const std::wstring& name, int x, int y, const std::wstring& folder = L"")
    {
        // The dot is written at tile coordinates, which equal canvas coordinates only while the
        // new layer still has a zero offset.
        CMangaLayer* layer = Layer(CMangaLayer::k32bpp, name, folder);
        layer->GetTile32().SetPixel(x, y, 0xFFFF0000u);
        return layer;
    }

    // The layer's pixel at a canvas point.
    static uint32_t At(const CMangaLayer* layer, int x, int y)
    {
        // Subtracting the offset turns the canvas point into a tile point: with an offset of (3,
        // 4), canvas (23, 24) reads tile (20, 20).
        return layer->GetTile32().GetPixel(x - layer->OffsetX(), y - layer->OffsetY());
    }
};

} // namespace

// Half up means floor(v + 0.5), also below zero: -0.5 gives 0 and -1.5 gives -1, where std::round
// would give -1 and -2. When both distances round to 0, the commit returns 0x100 instead of 0x123
// and records nothing.
TEST(LayerMove, APendingDistanceIsRoundedHalfUpBeforeAnythingMoves)
{
    struct Case {
        double mx, my;
        uint32_t mask;
        int dx, dy;
        bool recorded;
    };
    const Case cases[] = {
        {0.4, -0.5, 0x100, 0, 0, false},
        {0.5, -0.6, 0x123, 1, -1, true},
        {-0.5, 2.49, 0x123, 0, 2, true},
        {-1.5, 2.5, 0x123, -1, 3, true},
    };
    for (const Case& c : cases) {
        MoveFixture f;
        CMangaLayer* a = f.Dot(L"a", 100, 100);
        a->SetMove(c.mx, c.my);
        EXPECT_EQ(CommitLayerMove(&f.input, 1), c.mask) << c.mx << "," << c.my;
        EXPECT_EQ(f.undo.GetCount(), c.recorded ? 1 : 0);
        EXPECT_EQ(MoveFixture::At(a, 100 + c.dx, 100 + c.dy), 0xFFFF0000u);
        // The pending move is cleared even when it rounded to nothing, so a leftover fraction
        // cannot add to the next drag.
        EXPECT_EQ(a->MoveX(), 0.0);
        EXPECT_EQ(a->MoveY(), 0.0);
        if (c.recorded) {
            EXPECT_EQ(f.LastLabel(), "Move Layer");
            f.Undo();
            EXPECT_EQ(MoveFixture::At(a, 100, 100), 0xFFFF0000u);
        }
    }
}

// A layer moved alone must be both visible and unlocked. The refusal returns 0, and the pending
// distance is dropped as well, or the layer would go on showing displaced from its real pixels.
TEST(LayerMove, ALockedOrHiddenSingleLayerCommitsNothingAndLosesItsPendingMove)
{
    for (const bool locked : {true, false}) {
        MoveFixture f;
        CMangaLayer* a = f.Dot(L"a", 50, 50);
        locked ? a->SetLocked(true) : a->SetVisible(false);
        a->SetMove(5, 5);
        EXPECT_EQ(CommitLayerMove(&f.input, 0), 0u);
        EXPECT_EQ(f.undo.GetCount(), 0);
        EXPECT_EQ(MoveFixture::At(a, 50, 50), 0xFFFF0000u);
        EXPECT_EQ(a->MoveX(), 0.0);
    }
}

// Only the layer a is selected, the others join through their common group number. A hidden member
// moves with its group, although a hidden layer on its own is refused. A lock keeps a member in
// place whether it is its own or that of the folder around it.
TEST(LayerMove, ALinkGroupMovesAsOneStepButLockedMembersNeitherShowMovedNorMove)
{
    MoveFixture f;
    CMangaLayer* inLocked = f.Dot(L"e", 20, 20);
    CMangaLayer* folder = f.Layer(CMangaLayer::kFolder, L"F");
    f.Into(L"F", {L"e"});
    folder->SetLocked(true);
    CMangaLayer* locked = f.Dot(L"c", 20, 20);
    locked->SetLocked(true);
    CMangaLayer* hidden = f.Dot(L"d", 20, 20);
    hidden->SetVisible(false);
    CMangaLayer* b = f.Dot(L"b", 20, 20);
    CMangaLayer* a = f.Dot(L"a", 20, 20);
    for (CMangaLayer* layer : {inLocked, locked, hidden, b, a})
        layer->SetGroup(1);
    f.Select({L"a"});

    // The distance goes only to the members that may move. The locked ones are left out already
    // here and not first at the commit, so what the drag shows agrees with what is recorded.
    AddMoveToGroup(&f.input, 3, 4);
    EXPECT_EQ(a->MoveX(), 3.0);
    EXPECT_EQ(b->MoveY(), 4.0);
    EXPECT_EQ(hidden->MoveX(), 3.0);
    // A locked layer, or one in a locked folder, would show displaced during the drag.
    EXPECT_EQ(locked->MoveX(), 0.0);
    EXPECT_EQ(inLocked->MoveX(), 0.0);

    // The three free members end at (20 + 3, 20 + 4) = (23, 24) in a single step, so one undo
    // takes all of them back.
    EXPECT_EQ(CommitLayerMove(&f.input, 1), 0x123u);
    EXPECT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(f.LastLabel(), "Move Layers");
    EXPECT_EQ(f.LastKind(), 73);
    for (CMangaLayer* moved : {a, b, hidden})
        EXPECT_EQ(MoveFixture::At(moved, 23, 24), 0xFFFF0000u);
    for (CMangaLayer* kept : {locked, inLocked})
        EXPECT_EQ(MoveFixture::At(kept, 20, 20), 0xFFFF0000u);

    f.Undo();
    for (CMangaLayer* layer : {a, b, hidden, locked, inLocked})
        EXPECT_EQ(MoveFixture::At(layer, 20, 20), 0xFFFF0000u);
}

TEST(LayerMove, AFolderMovesWithEverythingInsideItAndTheSelectedLayersMoveTogether)
{
    MoveFixture f;
    CMangaLayer* inside = f.Dot(L"m", 10, 10);
    CMangaLayer* folder = f.Layer(CMangaLayer::kFolder, L"F");
    f.Into(L"F", {L"m"});
    CMangaLayer* outside = f.Dot(L"o", 10, 10);
    f.Select({L"F"});
    // Sets the distance and commits it in one call. The member goes from 10 to 17, the layer
    // outside stays, and the folder itself is left with no pending move.
    EXPECT_EQ(MoveLayerGroupBy(&f.input, 7, 0), 0x123u);
    EXPECT_EQ(f.LastLabel(), "Move Layers");
    EXPECT_EQ(MoveFixture::At(inside, 17, 10), 0xFFFF0000u);
    EXPECT_EQ(MoveFixture::At(outside, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(folder->MoveX(), 0.0);

    CMangaLayer* second = f.Dot(L"s", 30, 30);
    // With the folder no longer selected, its member has to stay at 17 while the two selected
    // layers both go up by 5.
    f.Select({L"o", L"s"});
    AddMoveToGroup(&f.input, 0, -5);
    EXPECT_EQ(CommitLayerMove(&f.input, 1), 0x123u);
    EXPECT_EQ(MoveFixture::At(outside, 10, 5), 0xFFFF0000u);
    EXPECT_EQ(MoveFixture::At(second, 30, 25), 0xFFFF0000u);
    EXPECT_EQ(MoveFixture::At(inside, 17, 10), 0xFFFF0000u);
}

// The three objects separate the two conditions: the first is selected but hidden, the second
// visible but not selected, the third both. Only the third moves by (6, -4), from (100, 100) to
// (106, 96).
TEST(LayerMove, AVectorLayerMovesOnlyItsSelectedVisibleObjects)
{
    MoveFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::kVector, L"v");
    CMangaVector* hidden = f.engine.InsertVector(layer, 0);
    hidden->SetRect(10, 10, 20, 20);
    hidden->GetProp().visible = false;
    CMangaVector* other = f.engine.InsertVector(layer, 1);
    other->SetRect(50, 50, 10, 10);
    CMangaVector* moved = f.engine.InsertVector(layer, 2);
    moved->SetRect(100, 100, 10, 10);
    layer->SelectObjects({0, 2});
    layer->GetVectors().SetActive(2);
    layer->SetMove(6, -4);
    EXPECT_EQ(CommitLayerMove(&f.input, 0), 0x123u);
    EXPECT_EQ(f.LastLabel(), "Move Vector");
    EXPECT_EQ(moved->GetX(), 106);
    EXPECT_EQ(moved->GetY(), 96);
    EXPECT_EQ(other->GetX(), 50);
    EXPECT_EQ(hidden->GetX(), 10);
    f.Undo();
    EXPECT_EQ(moved->GetX(), 100);
    EXPECT_EQ(hidden->GetX(), 10);
}

// The distance (10.4, 4.6) rounds to (10, 5), so the dot at (40, 40) lands at (50, 45). With cut
// the source becomes empty and the mask follows the pixels, without it the source and the mask
// stay. Undo ends in the same state for both.
TEST(LayerMove, AMovedSelectionTakesItsMaskAlongACopiedOneLeavesItThere)
{
    for (const bool cut : {true, false}) {
        MoveFixture f;
        CMangaLayer* a = f.Dot(L"a", 40, 40);
        f.Selection().FillRect(40, 40, 1, 1, 255);
        f.engine.GetSelects().ActiveItem()->SetType(2);
        CMangaViewFloating& floating = *f.view.GetFloating();
        floating.BeginMove(cut, false);
        floating.MoveBy(10.4, 4.6);
        EXPECT_EQ(CommitFloatingMove(&f.input), 0x123u);
        EXPECT_FALSE(floating.IsMoving());
        EXPECT_EQ(f.LastLabel(), cut ? "Move Selected" : "Copy Selected");
        EXPECT_EQ(MoveFixture::At(a, 50, 45), 0xFFFF0000u);
        EXPECT_EQ(MoveFixture::At(a, 40, 40), cut ? 0u : 0xFFFF0000u);
        EXPECT_EQ(f.Selection().GetPixel(50, 45), cut ? 255 : 0);
        EXPECT_EQ(f.Selection().GetPixel(40, 40), cut ? 0 : 255);
        f.Undo();
        EXPECT_EQ(MoveFixture::At(a, 40, 40), 0xFFFF0000u);
        EXPECT_EQ(MoveFixture::At(a, 50, 45), 0u);
        EXPECT_EQ(f.Selection().GetPixel(40, 40), 255);
    }
}

// The distance (0.3, -0.4) rounds to (0, 0). The pixels were really taken out of the layer by the
// lift, so the commit has to put them back. It returns 0x123 here too, unlike a layer move of zero
// distance, which returns 0x100.
TEST(LayerMove, ASelectionLiftedButNotMovedIsPutBackUnrecorded)
{
    MoveFixture f;
    CMangaLayer* a = f.Dot(L"a", 40, 40);
    f.Selection().FillRect(30, 30, 20, 20, 255);
    f.view.GetFloating()->BeginMove(true, false);
    f.view.GetFloating()->MoveBy(0.3, -0.4);
    EXPECT_EQ(CommitFloatingMove(&f.input), 0x123u);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(MoveFixture::At(a, 40, 40), 0xFFFF0000u);
    EXPECT_FALSE(f.view.GetFloating()->IsMoving());
}

// Positions run row by row: position % 3 picks the column and position / 3 the row. The 100 x 50
// block leaves 900 and 650 pixels free, so the steps are 0, 450, 900 across and 0, 325, 650 down.
// Position 5 is column 2 of row 1, at (900, 325). The block starts at (37, 61), which matches no
// target, so each case has to move it.
TEST(LayerAlign, TheNinePositionsPlaceTheContentOnTheCanvas)
{
    struct Case {
        int position, x, y;
    };
    const Case cases[] = {{0, 0, 0}, {1, 450, 0}, {2, 900, 0}, {3, 0, 325}, {4, 450, 325},
                          {5, 900, 325}, {6, 0, 650}, {7, 450, 650}, {8, 900, 650}};
    for (const Case& c : cases) {
        MoveFixture f(1000, 700);
        CMangaLayer* a = f.Layer(CMangaLayer::k32bpp, L"a");
        a->GetTile32().FillRect(37, 61, 100, 50, 0xFF00FF00u);
        AlignLayer(&f.input, c.position);
        // The content rectangle is in layer coordinates, so the offset is added to get the place
        // on the canvas.
        const NRECT b = a->GetContentRect();
        EXPECT_EQ(b.x + a->OffsetX(), c.x) << c.position;
        EXPECT_EQ(b.y + a->OffsetY(), c.y) << c.position;
        EXPECT_EQ(b.width, 100);
        EXPECT_EQ(f.LastLabel(), "Align Layer");
        f.Undo();
        EXPECT_EQ(a->GetContentRect().x + a->OffsetX(), 37);
    }
}

TEST(LayerAlign, NothingIsRecordedForAnEmptyLayerContentInPlaceOrAPositionOutOfRange)
{
    MoveFixture f(1000, 700);
    CMangaLayer* a = f.Layer(CMangaLayer::k32bpp, L"a");
    // The layer has no pixels yet, so there is no content to align.
    AlignLayer(&f.input, 4);
    EXPECT_EQ(f.undo.GetCount(), 0);
    a->GetTile32().FillRect(0, 0, 10, 10, 0xFF00FF00u);
    // The block already touches the top left corner, which makes the distance zero. The two calls
    // after it use positions just past either end of 0 to 8.
    AlignLayer(&f.input, 0);
    AlignLayer(&f.input, 9);
    AlignLayer(&f.input, -1);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

// The two dots span (100, 100) to (199, 149), a union of 100 x 50. Position 8 puts it at (900,
// 650), a move of (800, 550) for both, so the second dot ends in the last canvas pixel (999, 699).
// Aligned one by one, both would end in that corner.
TEST(LayerAlign, AFolderAlignsTheUnionOfItsMembersAsOneMove)
{
    MoveFixture f(1000, 700);
    CMangaLayer* m1 = f.Dot(L"m1", 100, 100);
    CMangaLayer* m2 = f.Dot(L"m2", 199, 149);
    f.Layer(CMangaLayer::kFolder, L"F");
    f.Into(L"F", {L"m1", L"m2"});
    f.Select({L"F"});
    // A stale axis lock from an earlier drag must not drop the smaller component.
    f.engine.SetDragShift(true);
    AlignLayer(&f.input, 8);
    EXPECT_EQ(f.LastLabel(), "Move Layers");
    EXPECT_EQ(MoveFixture::At(m1, 900, 650), 0xFFFF0000u);
    EXPECT_EQ(MoveFixture::At(m2, 999, 699), 0xFFFF0000u);
}

TEST(LayerAlign, CanAlignOnlyOneVisibleUnlockedRasterTextOrFolderLayer)
{
    MoveFixture f;
    CMangaLayer* a = f.Layer(CMangaLayer::k8bpp, L"a");
    EXPECT_TRUE(CanAlignLayer(&f.input));
    a->SetLocked(true);
    EXPECT_FALSE(CanAlignLayer(&f.input));
    // Unlocked again, so that the refusals below come from the layer kind and the number of
    // selected layers and not from the lock.
    a->SetLocked(false);
    f.Layer(CMangaLayer::kVector, L"v");
    EXPECT_FALSE(CanAlignLayer(&f.input));
    f.Layer(CMangaLayer::k32bpp, L"b");
    f.Select({L"b", L"a"});
    EXPECT_FALSE(CanAlignLayer(&f.input));
}

namespace {

// A folder F holding a 32-bit layer a, an 8-bit layer b, a folder G with a 1-bit layer c, a
// locked layer l and a hidden one h, each with a 10 x 10 block inside a selection of
// (15, 15) - (54, 54); a also has a dot at (100, 100) outside it. F is current.
struct FolderMoveFixture : MoveFixture {
    // A folder is added after its members and then given them, so the stack has each folder above
    // what it holds. G goes into F together with the layer c already inside it, which puts c two
    // levels deep.
    FolderMoveFixture()
    {
        a = Layer(CMangaLayer::k32bpp, L"a");
        b = Layer(CMangaLayer::k8bpp, L"b");
        c = Layer(CMangaLayer::k1bpp, L"c");
        Layer(CMangaLayer::kFolder, L"G");
        Into(L"G", {L"c"});
        l = Layer(CMangaLayer::k32bpp, L"l");
        h = Layer(CMangaLayer::k32bpp, L"h");
        folder = Layer(CMangaLayer::kFolder, L"F");
        Into(L"F", {L"a", L"b", L"G", L"l", L"h"});
        a->GetTile32().FillRect(20, 20, 10, 10, 0xFFFF0000u);
        a->GetTile32().SetPixel(100, 100, 0xFFFF0000u);
        b->GetTile8().FillRect(40, 20, 10, 10, 200);
        c->GetTile1().FillRect(20, 40, 10, 10, 1);
        l->GetTile32().FillRect(40, 40, 10, 10, 0xFF00FF00u);
        l->SetLocked(true);
        h->GetTile32().FillRect(45, 45, 5, 5, 0xFF0000FFu);
        h->SetVisible(false);
        for (CMangaLayer* layer : {a, b, c, l, h})
            layer->Update();
        // Covers columns and rows 15 to 54. The dot of a at (100, 100) is far outside and shows
        // whether a lift takes more than the selected area.
        Selection().FillRect(15, 15, 40, 40, 255);
        engine.GetSelects().ActiveItem()->SetType(CMangaSelect::kRect);
        Select({L"F"});
    }

    // Every plane of the members and the selection mask, to compare with later.
    struct Snapshot {
        std::array<CImageTile32, 5> colour;
        std::array<CImageTile8, 5> values;
        std::array<CImageTile1, 5> bits;
        std::vector<uint8_t> mask;
    };
    // Copies the 32-bit, 8-bit and 1-bit plane of each member whatever its kind, so a write into
    // the wrong plane shows too. The copies are deep enough to outlast later edits only because
    // each plane is copied and not referenced.
    std::unique_ptr<Snapshot> Take() const
    {
        auto s = std::make_unique<Snapshot>();
        const CMangaLayer* layers[] = {a, b, c, l, h};
        for (size_t i = 0; i < 5; ++i) {
            s->colour[i].Copy(layers[i]->GetTile32());
            s->values[i].Copy(layers[i]->GetTile8());
            s->bits[i].Copy(layers[i]->GetTile1());
        }
        s->mask = et::MaskPixels(engine.GetSelects().ActiveItem()->GetImage());
        return s;
    }
    // The first pixel where a member differs from the snapshot, "" when none does.
    std::string Differs(const std::unique_ptr<Snapshot>& p) const
    {
        const Snapshot& s = *p;
        // Must list the members in the same order as Take, since the planes are matched by index
        // alone.
        const CMangaLayer* layers[] = {a, b, c, l, h};
        for (size_t i = 0; i < 5; ++i)
            for (int y = 0; y < engine.GetHeight(); ++y)
                for (int x = 0; x < engine.GetWidth(); ++x)
                    if (layers[i]->GetTile32().GetPixel(x, y) != s.colour[i].GetPixel(x, y) ||
                        layers[i]->GetTile8().GetPixel(x, y) != s.values[i].GetPixel(x, y) ||
                        layers[i]->GetTile1().GetPixel(x, y) != s.bits[i].GetPixel(x, y))
                        return Narrow(layers[i]->GetName()) + " at " + std::to_string(x) + "," + std::to_string(y);
        // The mask is compared last, so a difference in a member is reported before one in the
        // selection.
        if (et::MaskPixels(engine.GetSelects().ActiveItem()->GetImage()) != s.mask)
            return "the selection";
        return "";
    }

    CMangaLayer *a, *b, *c, *l, *h, *folder;
};

} // namespace

// A folder's lifted selection put down: every member that was lifted moves its own pixels, the
// selection follows them, and one step of undo takes all of it back (redo brings it again).
// Locked and hidden members keep theirs, as a move of the layers does.
TEST(LayerMove, AFolderSelectionMovesEveryMembersPixelsAsOneStep)
{
    FolderMoveFixture f;
    const auto before = f.Take();
    CMangaViewFloating& floating = *f.view.GetFloating();
    floating.BeginMove(true, false);
    // Rounds to (30, 20). The block of a goes from (20, 20) to (50, 40), that of b from (40, 20)
    // to (70, 40) and that of c from (20, 40) to (50, 60).
    floating.MoveBy(30.4, 19.6);
    EXPECT_EQ(CommitFloatingMove(&f.input), 0x123u);
    EXPECT_FALSE(floating.IsMoving());
    EXPECT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(f.LastLabel(), "Move Selected");

    // Run once after the commit and again after the redo. The locked block would have landed at
    // (70, 60), so that pixel has to stay empty. The selection moves from 15 to 54 to columns 45
    // to 84 and rows 35 to 74, and its first and last pixels are checked.
    const auto moved = [&f] {
        EXPECT_EQ(f.a->GetTile32().GetPixel(50, 40), 0xFFFF0000u);
        EXPECT_EQ(f.a->GetTile32().GetPixel(59, 49), 0xFFFF0000u);
        EXPECT_EQ(f.a->GetTile32().GetPixel(20, 20), 0u);
        EXPECT_EQ(f.a->GetTile32().GetPixel(100, 100), 0xFFFF0000u) << "outside the selection";
        EXPECT_EQ(f.b->GetTile8().GetPixel(70, 40), 200);
        EXPECT_EQ(f.b->GetTile8().GetPixel(40, 20), 0);
        EXPECT_EQ(f.c->GetTile1().GetPixel(50, 60), 1) << "in the nested folder";
        EXPECT_EQ(f.c->GetTile1().GetPixel(20, 40), 0);
        EXPECT_EQ(f.l->GetTile32().GetPixel(40, 40), 0xFF00FF00u) << "locked";
        EXPECT_EQ(f.l->GetTile32().GetPixel(70, 60), 0u);
        EXPECT_EQ(f.h->GetTile32().GetPixel(45, 45), 0xFF0000FFu) << "hidden";
        EXPECT_EQ(f.Selection().GetPixel(45, 35), 255);
        EXPECT_EQ(f.Selection().GetPixel(84, 74), 255);
        EXPECT_EQ(f.Selection().GetPixel(20, 20), 0);
    };
    moved();
    const auto after = f.Take();
    // Undo and redo return the kind of the step they ran, 32 for this move. The snapshots then
    // compare whole members, which catches pixels that the single checks would miss.
    EXPECT_EQ(f.Undo(), 32);
    EXPECT_EQ(f.Differs(before), "");
    EXPECT_EQ(f.Redo(), 32);
    EXPECT_EQ(f.Differs(after), "");
    moved();
}

// Ctrl's copy leaves the pixels and the selection where they were and adds the moved ones;
// cancelling gives every member back exactly what it had; a move of less than half a pixel
// records nothing.
TEST(LayerMove, AFolderSelectionCopiedCancelledOrNotMovedKeepsEveryMember)
{
    {
        FolderMoveFixture f;
        CMangaViewFloating& floating = *f.view.GetFloating();
        floating.BeginMove(false, false);
        floating.MoveBy(30, 20);
        EXPECT_EQ(CommitFloatingMove(&f.input), 0x123u);
        EXPECT_EQ(f.LastLabel(), "Copy Selected");
        EXPECT_EQ(f.a->GetTile32().GetPixel(20, 20), 0xFFFF0000u);
        EXPECT_EQ(f.a->GetTile32().GetPixel(50, 40), 0xFFFF0000u);
        EXPECT_EQ(f.b->GetTile8().GetPixel(40, 20), 200);
        EXPECT_EQ(f.b->GetTile8().GetPixel(70, 40), 200);
        EXPECT_EQ(f.Selection().GetPixel(20, 20), 255);
        // The point (80, 70) lies in the moved area but outside the original one, so a 0 here
        // proves that the mask was not taken along.
        EXPECT_EQ(f.Selection().GetPixel(80, 70), 0);
        f.Undo();
        EXPECT_EQ(f.a->GetTile32().GetPixel(50, 40), 0u);
        EXPECT_EQ(f.b->GetTile8().GetPixel(70, 40), 0);
    }
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "moved below half a pixel");
        FolderMoveFixture f;
        const auto before = f.Take();
        CMangaViewFloating& floating = *f.view.GetFloating();
        floating.BeginMove(true, false);
        // Proves that the lift did take the pixels out. Otherwise the comparison at the end would
        // also pass if nothing had ever been lifted.
        EXPECT_EQ(f.a->GetTile32().GetPixel(20, 20), 0u) << "lifted";
        if (cancel) {
            floating.MoveBy(30, 20);
            // Cancel ends the move by itself, with no commit after it, and has to refill the
            // lifted areas at their old place despite the distance already set.
            floating.Cancel();
        } else {
            // Both parts round to 0, so the commit puts the pixels back as a cancel does. It still
            // returns 0x123, but adds no undo step.
            floating.MoveBy(0.4, -0.3);
            EXPECT_EQ(CommitFloatingMove(&f.input), 0x123u);
        }
        EXPECT_FALSE(floating.IsMoving());
        EXPECT_EQ(f.undo.GetCount(), 0);
        EXPECT_EQ(f.Differs(before), "");
    }
}
