/*
 * Checks the commands that turn or mirror the whole canvas and the one that deletes draft layers,
 * each run on a fresh fixture document through its input object. A test marks single pixels or
 * names layers, runs the command, then reads size, pixels, stack and undo entry back from the
 * engine. Undo, and in one test redo, follows on the same fixture, so the steps within a test
 * depend on their order. Refused calls must return 0 and leave the undo list empty.
 */
#include <gtest/gtest.h>

#include "edit/CanvasRotate.h"
#include "imaging/MangaSystem.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;
using et::LayerFixture;

TEST(RotateCanvas, RecordsItsOwnUndoCodeAndUndoTurnsTheDocumentBack)
{
    const struct {
        int rotation;
        const char* name;
        int undoCode;
        int width, height;
        // For a 100 x 70 canvas a right turn sends (x, y) to (69 - y, x), so (10, 20) lands on
        // (49, 10); a left turn sends it to (y, 99 - x), which is (20, 89).
        int x, y;  // where the pixel at (10, 20) goes
    } cases[] = {
        {kRotateRight, "Rotate (Right)", 0, 70, 100, 49, 10},
        {kRotateLeft, "Rotate (Left)", 1, 70, 100, 20, 89},
        {kRotateMirror, "Rotate (Mirror)", 3, 100, 70, 89, 20},
        {kRotateUpsideDown, "Rotate (Upside Down)", 4, 100, 70, 10, 49},
        {kRotate180, "Rotate (180deg)", 2, 100, 70, 89, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f(100, 70);
        CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
        layer->GetTile32().SetPixel(10, 20, 0xFF123456u);
        EXPECT_EQ(RotateCanvas(&f.input, c.rotation), 0xAA0u);
        EXPECT_EQ(f.engine.GetWidth(), c.width);
        EXPECT_EQ(f.engine.GetHeight(), c.height);
        // The layer is fetched from the engine again, so the check holds whether or not the
        // command replaced the layer object.
        EXPECT_EQ(f.engine.GetLayer(0)->GetTile32().GetPixel(c.x, c.y), 0xFF123456u);
        // Must stop the test here on failure, since the next lines dereference the entry.
        ASSERT_NE(f.undo.NextUndo(), nullptr);
        EXPECT_EQ(f.undo.NextUndo()->kind, 3);
        EXPECT_EQ(f.undo.NextUndo()->rotation, c.undoCode);
        EXPECT_EQ(f.LastLabel(), c.name);

        EXPECT_EQ(f.Undo(), 3);
        EXPECT_EQ(f.engine.GetWidth(), 100);
        EXPECT_EQ(f.engine.GetHeight(), 70);
        EXPECT_EQ(f.engine.GetLayer(0)->GetTile32().GetPixel(10, 20), 0xFF123456u);
        f.Redo();
        EXPECT_EQ(f.engine.GetLayer(0)->GetTile32().GetPixel(c.x, c.y), 0xFF123456u);
    }

    // Values outside the table's rotations, one on either side of zero, are refused without an
    // undo step.
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    EXPECT_EQ(RotateCanvas(&f.input, 5), 0u);
    EXPECT_EQ(RotateCanvas(&f.input, -1), 0u);
    EXPECT_EQ(f.undo.GetCount(), 0);
}

TEST(RotateCanvas, AQuarterTurnOfALargeDocumentSwapsItsSizeAndUndoRestoresIt)
{
    LayerFixture f(1000, 700);
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    // The top right corner goes to the bottom right one: (699 - 0, 999). The selection's bottom
    // left pixel goes to (699 - 699, 0), the origin, which shows that the mask turns along with
    // the layers.
    layer->GetTile8().SetPixel(999, 0, 77);
    f.engine.GetSelects().ActiveItem()->GetImage().SetPixel(0, 699, 255);
    RotateCanvas(&f.input, kRotateRight);
    EXPECT_EQ(f.engine.GetWidth(), 700);
    EXPECT_EQ(f.engine.GetHeight(), 1000);
    EXPECT_EQ(f.engine.GetLayer(0)->GetTile8().GetPixel(699, 999), 77);
    EXPECT_EQ(f.engine.GetSelects().ActiveItem()->GetImage().GetPixel(0, 0), 255);
    f.Undo();
    EXPECT_EQ(f.engine.GetWidth(), 1000);
    EXPECT_EQ(f.engine.GetHeight(), 700);
    EXPECT_EQ(f.engine.GetLayer(0)->GetTile8().GetPixel(999, 0), 77);
    EXPECT_EQ(f.engine.GetSelects().ActiveItem()->GetImage().GetPixel(0, 699), 255);
}

TEST(DeleteDraftLayers, DraftsGoWithTheirMembersAndTheTopmostRemainingLayerBecomesCurrent)
{
    LayerFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    f.Layer(CMangaLayer::k32bpp, L"m");
    f.Layer(CMangaLayer::kFolder, L"D")->SetDraft(true);
    f.Into(L"D", {L"m"});
    f.Layer(CMangaLayer::k32bpp, L"b");
    f.Layer(CMangaLayer::k8bpp, L"d")->SetDraft(true);
    // The bottom layer is made current first, so that ending on "b" proves the command chose it.
    f.engine.SetCurrentLayer(0);
    EXPECT_TRUE(CanDeleteDraftLayers(&f.input));
    EXPECT_EQ(DeleteDraftLayers(&f.input), 0xAA0u);
    EXPECT_EQ(f.Stack(), "a b");
    EXPECT_EQ(f.CurrentName(), "b");
    EXPECT_EQ(f.LastLabel(), "Delete Draft");
    EXPECT_EQ(f.LastKind(), 0);
    EXPECT_TRUE(f.system.AntsShow());
    EXPECT_FALSE(CanDeleteDraftLayers(&f.input));
    f.Undo();
    EXPECT_EQ(f.Stack(), "a m[D] D b d");

    // The outline setting the user chose is given back as it was.
    f.system.SetAntsShow(false);
    // The undo above brought the drafts back, so this call has layers to delete again.
    DeleteDraftLayers(&f.input);
    EXPECT_FALSE(f.system.AntsShow());
}

TEST(DeleteDraftLayers, IsRefusedUnlessSomeLayerRemains)
{
    const struct {
        const char* what;
        bool draftA, draftMember, draftFolder, draftB;
        bool allowed;
    } cases[] = {
        {"no draft", false, false, false, false, false},
        {"every layer a draft", true, true, true, true, false},
        {"a layer left", true, false, true, false, true},
        // The folder's member is no draft, but goes with its folder.
        {"only a member of a draft folder left", true, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayerFixture f;
        f.Layer(CMangaLayer::k32bpp, L"a")->SetDraft(c.draftA);
        f.Layer(CMangaLayer::k32bpp, L"m")->SetDraft(c.draftMember);
        f.Layer(CMangaLayer::kFolder, L"D")->SetDraft(c.draftFolder);
        f.Into(L"D", {L"m"});
        f.Layer(CMangaLayer::k32bpp, L"b")->SetDraft(c.draftB);
        EXPECT_EQ(CanDeleteDraftLayers(&f.input), c.allowed);
        const uint32_t result = DeleteDraftLayers(&f.input);
        if (!c.allowed) {
            EXPECT_EQ(result, 0u);
            // All four layers are still there: a, m, D and b.
            EXPECT_EQ(f.engine.GetLayers().Count(), 4);
            EXPECT_EQ(f.undo.GetCount(), 0);
        } else {
            // Only the row "a layer left" gets here: a is a draft and m goes with D, which leaves
            // b.
            EXPECT_EQ(f.Stack(), "b");
        }
    }
}
