// The magic wand: replace, add and subtract with their undo steps, the
// selection as a wall, the layer in its own coordinates, grow, gap closing,
// and clicks that find nothing.

#include <gtest/gtest.h>

#include "edit/SelectAuto.h"
#include "platform/Clock.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/edit/FillTestSupport.h"
#include "tests/foundation/ProgressReports.h"

using namespace reru;

namespace {

constexpr int kW = 200, kH = 150;
constexpr int kBoxX = 20, kBoxY = 20, kBoxW = 60, kBoxH = 40;
constexpr int kInside = (kBoxW - 4) * (kBoxH - 4);

struct WandFixture : et::EditFixture {
    explicit WandFixture(int gap = 0) : et::EditFixture(kW, kH)
    {
        art = AddLayer(CMangaLayer::k32bpp);
        et::Outline(art->GetTile32(), kBoxX, kBoxY, kBoxW, kBoxH, 2, 0xFF000000u, gap);
        control.wandTolerance = 1;
        control.wandRef = 1;
    }
    void Click(int x, int y, int mode = 0, int extend = 0) { SelectAuto(&input, x, y, mode, extend, nullptr); }
    CMangaSelect& Select() { return *engine.GetSelects().ActiveItem(); }

    CMangaLayer* art = nullptr;
};

} // namespace

TEST(SelectAuto, ReplaceAddAndSubtractEachRecordOneStep)
{
    WandFixture f;
    f.Click(50, 40);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), kInside);
    EXPECT_EQ(f.Selection().GetPixel(kBoxX + 2, kBoxY + 2), 255);
    EXPECT_EQ(f.Select().GetType(), CMangaSelect::kPixels);
    EXPECT_EQ(f.LastLabel(), "Select (Auto)");
    EXPECT_FALSE(f.Select().GetAnts().Edges().empty());

    // The outline ring added: selected pixels read apart from the ring, so
    // the region stays on it.
    f.Click(kBoxX, 40, 1);
    EXPECT_EQ(f.LastLabel(), "Select (+Auto)");
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), kBoxW * kBoxH);

    // Replacing drops the rest.
    f.Click(5, 5);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), kW * kH - kBoxW * kBoxH);
    EXPECT_EQ(f.Selection().GetPixel(50, 40), 0);

    // Subtracting an area that is not selected changes nothing but is one
    // undo step.
    const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
    const int steps = f.undo.GetCount();
    f.control.wandRef = 0;
    f.Click(50, 40, 2);
    EXPECT_EQ(f.LastLabel(), "Select (-Auto)");
    EXPECT_EQ(f.undo.GetCount(), steps + 1);
    EXPECT_EQ(et::MaskPixels(f.Selection()), before);

    // Subtracting the outside empties the selection; undo brings it back.
    f.Click(5, 5, 2);
    EXPECT_FALSE(f.Selection().HasContent());
    f.Undo();
    EXPECT_EQ(et::MaskPixels(f.Selection()), before);
}

TEST(SelectAuto, TheSelectionWallsTheRegionInWhenReferredTo)
{
    WandFixture f;
    // With nothing selected the reference changes nothing.
    f.Click(50, 40);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), kInside);

    // A selected band across the box: a click inside the band stays in it.
    f.Selection().Clear();
    f.Selection().FillRect(0, 30, kW, 10, 255);
    f.Click(50, 35);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), (kBoxW - 4) * 10);
    f.Selection().Clear();
    f.Selection().FillRect(0, 30, kW, 10, 255);
    f.control.wandRef = 0;
    f.Click(50, 35);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), kInside);
}

TEST(SelectAuto, TheCurrentLayerIsReadInItsOwnCoordinates)
{
    et::EditFixture f(kW, kH);
    et::OffsetOutlineLayer(f);
    f.control.wandType = 1;
    f.control.wandTolerance = 1;
    SelectAuto(&f.input, 50, 30, 0, 0, nullptr);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), 36 * 26);
    EXPECT_EQ(f.Selection().ContentBounds(), NRECT(30 + 12, 10 + 12, 36, 26));

    // Outside the layer nothing is found: no change and no step.
    const int steps = f.undo.GetCount();
    SelectAuto(&f.input, 10, 5, 0, 3, nullptr);
    EXPECT_EQ(f.undo.GetCount(), steps);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), 36 * 26);

    // A 1-bit layer, grown by the extend.
    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp);
    et::Outline(bits->GetTile1(), 100, 50, 30, 30, 1, uint8_t(1));
    SelectAuto(&f.input, 110, 60, 0, 2, nullptr);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), (28 + 4) * (28 + 4));
}

TEST(SelectAuto, ClicksThatFindNothingChangeAndRecordNothing)
{
    WandFixture f;
    f.Click(50, 40);
    const std::vector<uint8_t> before = et::MaskPixels(f.Selection());
    const int steps = f.undo.GetCount();
    for (int extend : {0, 5, -5}) {
        for (int mode : {0, 1, 2}) {
            f.Click(-1, 40, mode, extend);
            f.Click(50, kH, mode, extend);
            f.Click(kW, 0, mode, extend);
        }
    }
    f.control.wandLeak = 2;
    f.Click(-3, 40);
    f.control.wandType = 1;
    f.Click(kW + 1, 40);
    f.control.wandLeak = 0;
    f.Click(kW + 1, 40);
    f.Click(50, 40, 3);
    CMangaEngine::SetBusy(true);
    f.Click(50, 40);
    CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.undo.GetCount(), steps);
    EXPECT_EQ(et::MaskPixels(f.Selection()), before);
}

TEST(SelectAuto, ExtendGrowsAndShrinksTheRegion)
{
    WandFixture f;
    f.Click(50, 40, 0, 2);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), (kBoxW - 4 + 4) * (kBoxH - 4 + 4));
    f.Click(50, 40, 0, -2);
    EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), (kBoxW - 4 - 4) * (kBoxH - 4 - 4));
    f.Click(50, 40, 0, -40); // clamped to -32: more than the inside
    EXPECT_FALSE(f.Selection().HasContent());
    EXPECT_EQ(f.LastLabel(), "Select (Auto)");
}

TEST(SelectAuto, GapClosingStopsAtTheOpeningOnThePictureAndOnTheLayer)
{
    for (int type : {0, 1}) {
        WandFixture f(3);
        f.control.wandType = type;
        f.Click(50, 40);
        EXPECT_EQ(f.Selection().GetPixel(5, 5), 255) << type; // leaks without
        f.control.SetWandLeak(true, 0);
        f.Click(50, 40);
        const int top = et::OpeningTop(kBoxY, kBoxH, 3);
        EXPECT_EQ(f.Selection().GetPixel(5, 5), 0) << type;
        EXPECT_EQ(f.Selection().GetPixel(kBoxX + kBoxW - 1, top + 1), 255) << type;
        EXPECT_EQ(et::CountAtLeast(f.Selection(), 255), kInside + 6) << type;
    }

    // On the picture, a click outside the selection with the reference on
    // treats the selection as a wall.
    WandFixture g;
    g.control.SetWandLeak(true, 1);
    g.Selection().FillRect(0, 30, kW, 10, 255);
    g.Click(50, 45);
    EXPECT_EQ(g.Selection().GetPixel(50, 35), 0);
    EXPECT_EQ(g.Selection().GetPixel(50, 45), 255);
    EXPECT_EQ(g.Selection().GetPixel(50, 25), 0);
}

namespace {

int g_asked = 0;
bool CancelSearch(TProgressInfo)
{
    ++g_asked;
    return false;
}

} // namespace

TEST(SelectAuto, ACancelledSearchChangesAndRecordsNothing)
{
    // Every progress report is let through at once.
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    for (int extend : {0, 3}) {
        WandFixture f(3);
        f.control.SetWandLeak(true, 0);
        g_asked = 0;
        SelectAuto(&f.input, 50, 40, 0, extend, &CancelSearch);
        EXPECT_GT(g_asked, 0);
        EXPECT_EQ(f.undo.GetCount(), 0);
        EXPECT_FALSE(f.Selection().HasContent());
        EXPECT_FALSE(CMangaEngine::IsBusy());
    }
    plat::InstallTickSource(previous);
}
