#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "imaging/MangaSystem.h"
#include "platform/PhysicalMemory.h"
#include "tests/document/DocumentTestSupport.h"

using namespace reru;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// A 32-bit plane whose tiles all hold the same incompressible pixels, so a
// packed rectangle of n tiles holds a little over n x 64 KiB.
class NoisePlane {
public:
    NoisePlane(int tilesX, int tilesY)
    {
        plane.Resize(tilesX * 128, tilesY * 128);
        CImage32 noise;
        noise.Resize(128, 128);
        uint32_t state = 99;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                state = state * 22695477u + 1u;
                noise.SetPixel(x, y, state ^ (state >> 13));
            }
        for (int r = 0; r < tilesY; ++r)
            for (int c = 0; c < tilesX; ++c)
                std::memcpy(plane.AllocTile(c, r)->Pixels(), noise.Pixels(), 128 * 128 * 4);
    }
    NRECT Tiles(int n) const { return NRECT(0, 0, plane.Width(), 128 * (n / (plane.Width() / 128))); }

    CImageTile32 plane;
};

class MangaUndoTest : public ::testing::Test {
protected:
    void Push(int n)
    {
        for (int i = 0; i < n; ++i)
            undo_.PushLayerAdd(i, "Layer Add");
    }
    // The smallest cap: the trim works the same at any cap, and at this one
    // the tests need little memory to cross it.
    CMangaUndo undo_{CMangaUndo::kMinLimit};
};

} // namespace

TEST_F(MangaUndoTest, ANewHistoryIsEmpty)
{
    EXPECT_EQ(undo_.GetMethod(), 2);
    EXPECT_EQ(undo_.GetLimit(), 67108864);
    EXPECT_EQ(undo_.GetCount(), 0);
    EXPECT_EQ(undo_.GetHead(), 0);
    EXPECT_EQ(undo_.GetSerial(), 0);
    EXPECT_EQ(undo_.GetUnsaved(), 0);
    EXPECT_FALSE(undo_.CanUndo());
    EXPECT_FALSE(undo_.CanRedo());
    EXPECT_EQ(undo_.NextUndo(), nullptr);
    EXPECT_EQ(undo_.NextRedo(), nullptr);
    EXPECT_EQ(undo_.GetSize(), 0u);
}

TEST_F(MangaUndoTest, The129thPushOverwritesTheOldestSlot)
{
    Push(128);
    EXPECT_EQ(undo_.GetCount(), 128);
    EXPECT_EQ(undo_.GetHead(), 0);
    undo_.PushLayerAdd(500, "Layer (Duplicate)");
    EXPECT_EQ(undo_.GetCount(), 128);
    EXPECT_EQ(undo_.GetHead(), 1);
    EXPECT_EQ(undo_.UndoSlot(0).a, 500);
    EXPECT_EQ(undo_.UndoSlot(0).label, "Layer (Duplicate)");
    EXPECT_EQ(undo_.GetSerial(), 129);
    int steps = 0;
    while (undo_.Back(nullptr))
        ++steps;
    EXPECT_EQ(steps, 128);
    EXPECT_EQ(undo_.NextUndo(), nullptr);
    EXPECT_EQ(undo_.GetUndone(), -128);
}

TEST_F(MangaUndoTest, APushAfterUndoDropsTheUndoneSteps)
{
    Push(5);
    undo_.Back(nullptr);
    undo_.Back(nullptr);
    ASSERT_TRUE(undo_.CanRedo());
    undo_.PushLayerAdd(77, "Layer Add");
    EXPECT_EQ(undo_.GetCount(), 4);
    EXPECT_FALSE(undo_.CanRedo());
    EXPECT_EQ(undo_.NextRedo(), nullptr);
    ASSERT_NE(undo_.NextUndo(), nullptr);
    EXPECT_EQ(undo_.NextUndo()->a, 77);
    EXPECT_EQ(undo_.GetHead(), 4);
}

TEST_F(MangaUndoTest, NextUndoAndRedoFollowTheSteps)
{
    undo_.PushLayerAdd(1, "first");
    undo_.PushLayerAdd(2, "second");
    EXPECT_EQ(undo_.NextUndo()->label, "second");
    undo_.Back(nullptr);
    EXPECT_EQ(undo_.NextUndo()->label, "first");
    ASSERT_NE(undo_.NextRedo(), nullptr);
    EXPECT_EQ(undo_.NextRedo()->label, "second");
    undo_.Back(nullptr);
    EXPECT_EQ(undo_.NextUndo(), nullptr);
    EXPECT_FALSE(undo_.CanUndo());
    EXPECT_EQ(undo_.Back(nullptr), nullptr);
    undo_.Forward(nullptr);
    undo_.Forward(nullptr);
    EXPECT_EQ(undo_.Forward(nullptr), nullptr);
    undo_.Clear();
    EXPECT_EQ(undo_.NextUndo(), nullptr);
    EXPECT_EQ(undo_.GetSerial(), 6);
}

TEST_F(MangaUndoTest, UndoThenRedoLeavesUnsavedAndAddsTwoToTheSerial)
{
    Push(3);
    const int32_t unsaved = undo_.GetUnsaved();
    const int32_t serial = undo_.GetSerial();
    ASSERT_NE(undo_.Back(nullptr), nullptr);
    EXPECT_EQ(undo_.GetUnsaved(), unsaved - 1);
    ASSERT_NE(undo_.Forward(nullptr), nullptr);
    EXPECT_EQ(undo_.GetUnsaved(), unsaved);
    EXPECT_EQ(undo_.GetSerial(), serial + 2);
}

TEST_F(MangaUndoTest, AnEmptyRectangleRecordsNothing)
{
    CImageTile8 plane;
    plane.Resize(300, 300);
    Push(2);
    undo_.Back(nullptr);
    for (const NRECT r : {NRECT(0, 0, 0, 0), NRECT(10, 10, 0, 5), NRECT(10, 10, 5, -1)}) {
        undo_.PushRect8(plane, r, 0, "Brush");
        undo_.PushRect1(CImageTile1(), r, 0, "Brush");
        EXPECT_EQ(undo_.GetCount(), 2);
        EXPECT_EQ(undo_.GetHead(), 2);
        EXPECT_EQ(undo_.GetSerial(), 3);
        EXPECT_EQ(undo_.GetUnsaved(), 1);
        EXPECT_TRUE(undo_.CanRedo());
    }
}

TEST_F(MangaUndoTest, TheKeptStepsStayWithin64MiB)
{
    NoisePlane noise(24, 20); // 480 tiles, 30 MiB of pixels
    const NRECT thirty = noise.Tiles(480);
    undo_.PushRect32(noise.plane, thirty, 0, "Filter (Noise)");
    undo_.PushRect32(noise.plane, thirty, 0, "Filter (Noise)");
    EXPECT_EQ(undo_.GetCount(), 2);
    EXPECT_GT(undo_.GetSize(), 60 * kMiB);
    // The third step crosses the limit at the third step from the newest:
    // that one and everything older goes.
    undo_.PushRect32(noise.plane, thirty, 0, "Filter (Noise)");
    EXPECT_EQ(undo_.GetCount(), 2);
    EXPECT_LT(undo_.GetSize(), 64 * kMiB);
    EXPECT_EQ(undo_.UndoSlot(0).packed32, nullptr);
    EXPECT_NE(undo_.UndoSlot(1).packed32, nullptr);

    // One step larger than the limit is kept alone.
    NoisePlane big(40, 41); // 1640 tiles, over 100 MiB
    undo_.PushRect32(big.plane, NRECT(0, 0, big.plane.Width(), big.plane.Height()), 0, "Gradation");
    EXPECT_EQ(undo_.GetCount(), 1);
    EXPECT_GT(undo_.GetSize(), 100 * kMiB);
    for (int i = 0; i < CMangaUndo::kSlots; ++i) {
        if (i != 3) {
            EXPECT_EQ(undo_.UndoSlot(i).GetSize(), 0u) << i;
        }
    }
}

// The cap was an int32 field: anything from 2 GiB up wrapped round, and a cap
// of 4 GiB + 64 MiB trimmed like one of 64 MiB.
TEST_F(MangaUndoTest, ACapBeyondTheInt32RangeKeepsWhatItHolds)
{
    const uint64_t cap = (uint64_t(4) << 30) + CMangaUndo::kMinLimit;
    CMangaUndo history(cap);
    EXPECT_EQ(history.GetLimit(), cap);
    NoisePlane noise(24, 20); // 30 MiB a step
    for (int i = 0; i < 3; ++i)
        history.PushRect32(noise.plane, noise.Tiles(480), 0, "Filter (Noise)");
    EXPECT_EQ(history.GetCount(), 3);
    EXPECT_GT(history.GetSize(), 90 * kMiB);
}

// A cap sized for a 32-bit process kept one whole-page step of a large
// document. The cap follows the machine: a quarter of its memory, never
// below 64 MiB (also where the memory is unknown).
TEST(MangaUndoCap, AQuarterOfTheMachineAndNeverBelow64MiB)
{
    constexpr uint64_t GiB = uint64_t(1) << 30;
    const struct {
        uint64_t physical;
        uint64_t cap;
    } cases[] = {
        {0, 64 * kMiB},                 // unknown
        {128 * kMiB, 64 * kMiB},        // floor
        {256 * kMiB, 64 * kMiB},        // a quarter is the floor
        {1 * GiB, 256 * kMiB},
        {4 * GiB, 1 * GiB},             // five whole-layer steps of a 32-bit comic page
        {24 * GiB, 6 * GiB},            // beyond int32
        {uint64_t(1) << 40, GiB << 8},  // 1 TiB
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMangaUndo::LimitFor(c.physical), c.cap) << c.physical;

    // A new history takes this machine's cap; documents get one each.
    const uint64_t physical = plat::PhysicalMemoryBytes();
    EXPECT_EQ(CMangaUndo().GetLimit(), CMangaUndo::LimitFor(physical));
    EXPECT_EQ(CMangaUndo::DefaultLimit(), CMangaUndo::LimitFor(physical));
    if (physical >= 4 * GiB) {
        const uint64_t comicLayer = uint64_t(6094) * 8598 * 4;
        EXPECT_GE(CMangaUndo::DefaultLimit(), 5 * comicLayer);
    }
}

// The document said "saved" after save, undo, new edit, although the saved
// state was gone with the undone step.
TEST_F(MangaUndoTest, TheSavedStateOnceDroppedStaysUnsavedUntilTheNextSave)
{
    Push(3);
    undo_.ResetUnsaved();
    undo_.Back(nullptr);
    EXPECT_EQ(undo_.GetUnsaved(), -1);
    undo_.PushLayerAdd(9, "Layer Add");
    EXPECT_NE(undo_.GetUnsaved(), 0);
    undo_.Back(nullptr);
    EXPECT_NE(undo_.GetUnsaved(), 0);
    undo_.Forward(nullptr);
    EXPECT_NE(undo_.GetUnsaved(), 0);
    undo_.ResetUnsaved();
    EXPECT_EQ(undo_.GetUnsaved(), 0);

    // Still reachable: save, undo two, redo two is the saved state again.
    undo_.Back(nullptr);
    undo_.Back(nullptr);
    undo_.Forward(nullptr);
    undo_.Forward(nullptr);
    EXPECT_EQ(undo_.GetUnsaved(), 0);

    // Saved, then 129 more steps: the saved state fell off the end, and
    // undoing everything cannot reach it. (After 128 it still can.)
    undo_.Clear();
    Push(1);
    undo_.ResetUnsaved();
    Push(128);
    EXPECT_EQ(undo_.GetUnsaved(), 128);
    undo_.PushLayerAdd(0, "Layer Add");
    while (undo_.Back(nullptr)) {
    }
    EXPECT_NE(undo_.GetUnsaved(), 0);
}

TEST_F(MangaUndoTest, PushesFillTheirRecords)
{
    CMangaSystem system;
    CMangaEngine engine(nullptr, &system);
    engine.Reset(200, 100);
    engine.SetCheckerBG(false);
    engine.BgColor() = 0xFF102030;
    CMangaLayer* a = dt::AddLayer(engine, 4, -1, CMangaLayer::k32bpp);
    CMangaLayer* b = dt::AddLayer(engine, 9, 4, CMangaLayer::k8bpp);
    a->SetGroup(2);
    b->SetClipping(true);
    b->SetAlpha(40);

    undo_.PushBackground(engine, "BG Color");
    const TUndoData* r = undo_.NextUndo();
    EXPECT_EQ(r->kind, 2);
    EXPECT_EQ(r->label, "BG Color");
    EXPECT_EQ(r->a, 0);
    EXPECT_EQ(r->b, 0x10);
    EXPECT_EQ(r->c, 0x20);
    EXPECT_EQ(r->d, 0x30);

    undo_.PushLayerOrder(engine, "Layer (Inserts)");
    r = undo_.NextUndo();
    EXPECT_EQ(r->kind, 43);
    EXPECT_EQ(r->indices2, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(r->indices, (std::vector<int32_t>{-1, 4}));
    EXPECT_EQ(r->a, 1);

    undo_.PushLayerLink(engine, "Link");
    EXPECT_EQ(undo_.NextUndo()->indices, (std::vector<int32_t>{2, -1}));

    undo_.PushLayerFlags(engine, {1}, "Opacity2");
    r = undo_.NextUndo();
    ASSERT_EQ(r->layerFlags.size(), 1u);
    EXPECT_EQ(r->layerFlags[0], (TUndoLayerProp{1, 0, 0, 40}));

    undo_.PushCanvasRotate(2, "Rotate (180deg)");
    EXPECT_EQ(undo_.NextUndo()->rotation, 2);
    undo_.PushResolution(600, 350, "dpi");
    EXPECT_EQ(undo_.NextUndo()->a, 600);
    EXPECT_EQ(undo_.NextUndo()->b, 350);
    undo_.PushLayerOffset(*a, 0, 12, -5, "Move Layer");
    EXPECT_EQ(undo_.NextUndo()->kind, 70);
    EXPECT_EQ(undo_.NextUndo()->b, 12);
    EXPECT_EQ(undo_.NextUndo()->c, -5);

    undo_.PushLayerDelete(*a, 0, "Layer (Delete)");
    r = undo_.NextUndo();
    ASSERT_NE(r->layerA, nullptr);
    EXPECT_EQ(r->layerA->GetKind(), CMangaLayer::k32bpp);
    EXPECT_GT(undo_.GetSize(), 0u);
}
