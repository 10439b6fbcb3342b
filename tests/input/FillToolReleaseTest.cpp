// The bucket and the magic wand driven through the mouse dispatcher: a click
// acts at the press point with the tool settings, under the release's
// conditions (primary button, Space up at the press, keys that allow it).

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "document/MangaSelect.h"
#include "platform/Keys.h"

using namespace reru;

namespace {

struct FillToolFixture : it::EventFixture {
    FillToolFixture() : it::EventFixture(200, 100)
    {
        event.SetMousePart(std::make_unique<CMangaEventMouse>(&event));
        EventFixture::mouse = nullptr;
        // A black outline around (22 .. 77, 22 .. 57).
        CImageTile32& t = engine.GetCurrentLayer()->GetTile32();
        t.FillRect(20, 20, 60, 2, 0xFF000000);
        t.FillRect(20, 58, 60, 2, 0xFF000000);
        t.FillRect(20, 20, 2, 40, 0xFF000000);
        t.FillRect(78, 20, 2, 40, 0xFF000000);
        control.SetForeColor(0xFF3060C0);
    }
    uint32_t Click(double x, double y, int button = 1)
    {
        event.MouseDown(&window, button, x, y, 1.0, 0);
        return event.MouseUp(&window, button, x, y, 1.0, 0);
    }
    uint32_t Pixel(int x, int y) { return engine.GetCurrentLayer()->GetTile32().GetPixel(x, y); }
    const CImageTile8& Mask() { return engine.GetSelects().ActiveItem()->GetImage(); }
};

int Selected(const CImageTile8& mask)
{
    int n = 0;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            n += mask.GetPixel(x, y) == 255;
    return n;
}

} // namespace

TEST(FillTools, ABucketClickFillsTheShapeUnderThePress)
{
    FillToolFixture f;
    f.tool.SetBucket();
    // The secondary button and a press with Space held do nothing.
    f.Click(50.7, 40.2, 2);
    plat::SetKeyDown(plat::kVkSpace, true);
    f.Click(50.7, 40.2);
    plat::SetKeyDown(plat::kVkSpace, false);
    EXPECT_EQ(f.Pixel(50, 40), 0u);

    const uint32_t mask = f.Click(50.7, 40.2);
    EXPECT_EQ(mask & 0x23, 0x23u);
    EXPECT_EQ(f.Pixel(50, 40), 0xFF3060C0u);
    EXPECT_EQ(f.Pixel(22, 22), 0xFF3060C0u);
    EXPECT_EQ(f.Pixel(5, 5), 0u);
    EXPECT_EQ(f.Pixel(21, 30), 0xFF000000u);

    // The transparent colour erases the region.
    f.control.transparentColor = 1;
    f.Click(60, 30);
    EXPECT_EQ(f.Pixel(50, 40), 0u);
}

TEST(FillTools, AWandClickSelectsAndTheKeysCombine)
{
    FillToolFixture f;
    f.tool.SetSelectMagic();
    f.control.wandTolerance = 1;
    const uint32_t mask = f.Click(50, 40);
    EXPECT_EQ(mask & 0x220, 0x220u);
    EXPECT_EQ(Selected(f.Mask()), 56 * 36);
    EXPECT_EQ(f.engine.GetSelects().ActiveItem()->GetType(), CMangaSelect::kPixels);

    // Shift adds the ring; a plain press inside the selection starts a
    // selection move instead, which a click without motion does not make.
    plat::SetKeyDown(plat::kVkShift, true);
    f.event.KeyDown(&f.window, plat::kVkShift);
    f.Click(20.5, 40);
    plat::SetKeyDown(plat::kVkShift, false);
    f.event.KeyUp(&f.window, plat::kVkShift);
    EXPECT_EQ(Selected(f.Mask()), 60 * 40);
    f.Click(50, 40);
    EXPECT_EQ(Selected(f.Mask()), 60 * 40);
    // A click outside replaces.
    f.Click(5, 5);
    EXPECT_EQ(f.Mask().GetPixel(50, 40), 0);
    EXPECT_EQ(f.Mask().GetPixel(5, 5), 255);
}
