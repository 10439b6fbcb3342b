// Gradient ramps from their stops, stop insertion, the built-in list, and
// the gradient map filter's lookups and selection mix.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "FilterTestImages.h"
#include "ThreadModes.h"
#include "filters/engine/BuiltinGradients.h"
#include "filters/engine/GradientMapFilter.h"
#include "image/PixelValues.h"

namespace reru {
namespace {

// Two opaque-weight stops at the ends of the ramp. Both get the same interp, so the single segment
// between them has that curve whichever stop it is read from.
CGradMapMaker32 TwoStops(uint32_t from, uint32_t to, uint32_t interp)
{
    CGradMapMaker32 g;
    g.AddAnchorColor(from, 1.0, interp, 0.0);
    g.AddAnchorColor(to, 1.0, interp, 1.0);
    return g;
}

// Hands back ramp's table, so ramp must outlive the pointer. Filling the same ramp again calls for
// taking the pointer anew, as the tests do. The default foreground is blue and the background
// white, so a stop that follows either is easy to tell apart.
const uint32_t* Ramp(const CGradMapMaker32& g, CGradMap<TBpp32>& ramp, uint32_t fore = 0xFF0000FFu,
                     uint32_t back = 0xFFFFFFFFu)
{
    EXPECT_TRUE(g.Make(ramp, fore, back));
    return ramp.table;
}

TEST(GradMapMaker, BlackToWhiteLinear)
{
    CGradMap<TBpp32> ramp;
    const uint32_t* t = Ramp(TwoStops(0xFF000000u, 0xFFFFFFFFu, 1), ramp);
    EXPECT_EQ(t[0], 0xFF000000u);
    // Channels are cut, not rounded: 255 x 32767 / 65535 = 127.498 gives 127, and 255 x 65534 /
    // 65535 = 254.996 gives 254. The last entry copies the one before it, so the ramp ends at 254
    // rather than full white.
    EXPECT_EQ(t[32767], 0xFF7F7F7Fu);
    EXPECT_EQ(t[65534], 0xFFFEFEFEu);
    EXPECT_EQ(t[65535], 0xFFFEFEFEu);
    // Flat: the whole segment keeps the first stop, the last entry repeats it.
    t = Ramp(TwoStops(0xFF000000u, 0xFFFFFFFFu, 0), ramp);
    EXPECT_EQ(t[0], 0xFF000000u);
    EXPECT_EQ(t[65534], 0xFF000000u);
    EXPECT_EQ(t[65535], 0xFF000000u);
}

TEST(GradMapMaker, CurvesAtTheirWorkedPoints)
{
    // Entries of a 0 -> 200 ramp at t = 0.25, 0.5, 0.75 (indexes of the exact quarters
    // of 65535 are not whole, so the stops sit at 0 and 0.8 of 65535 x 0.8 = 52428).
    const struct {
        uint32_t interp;
        double at[3];
    } cases[] = {{1, {0.25, 0.5, 0.75}}, {2, {0.1464, 0.5, 0.8536}}, {3, {0.1, 0.5, 0.9}}};
    for (const auto& c : cases) {
        CGradMapMaker32 g;
        g.AddAnchorColor(0xFF000000u, 1.0, c.interp, 0.0);
        g.AddAnchorColor(0xFFC8C8C8u, 1.0, c.interp, 0.8);
        CGradMap<TBpp32> ramp;
        const uint32_t* t = Ramp(g, ramp);
        const int b = int(0.8 * 65535.0);
        for (int q = 1; q <= 3; ++q) {
            // b is 52428, a multiple of four, so j falls on 13107, 26214 and 39321 and exact is a
            // true quarter.
            const int j = b * q / 4;
            const double exact = double(j) / double(b);
            double shaped = exact;
            if (c.interp == 2)
                shaped = (1.0 - std::cos(std::numbers::pi * exact)) * 0.5;
            else if (c.interp == 3)
                shaped = exact * exact / ((1.0 - exact) * (1.0 - exact) + exact * exact);
            // The hand-worked figures check the formulas above, which then supply the expected
            // byte in full precision. At the first quarter the cosine curve gives 0.1464 x 200 =
            // 29.28, so 29.
            EXPECT_NEAR(shaped, c.at[q - 1], 0.0001);
            EXPECT_EQ(t[j] & 0xFF, uint32_t(200.0 * shaped)) << c.interp << " " << q;
        }
        // Past the last stop the last written entry repeats.
        EXPECT_EQ(t[65535], t[b - 1]);
    }
}

TEST(GradMapMaker, OpacityBecomesAlpha)
{
    CGradMapMaker32 g;
    g.AddAnchorKind(0, 0.5, 0, 0.0);
    // A stop with its own colour keeps that colour's alpha, and opacity multiplies it: 0x80 x 0.5
    // = 0x40. A foreground stop takes alpha from opacity alone: 255 x 0.5 = 127.5, cut to 0x7F.
    g.AddAnchorColor(0x80FF0000u, 0.5, 0, 0.5);
    g.AddAnchorKind(1, 1.0, 0, 1.0);
    CGradMap<TBpp32> ramp;
    const uint32_t* t = Ramp(g, ramp, 0x330000FFu);
    EXPECT_EQ(t[0], 0x7F0000FFu); // foreground's own alpha does not count
    EXPECT_EQ(t[40000], 0x40FF0000u);
    // The foreground stop follows the colour it is given.
    t = Ramp(g, ramp, 0xFF00FF00u);
    EXPECT_EQ(t[10], 0x7F00FF00u);
}

TEST(GradMapMaker, InsertingAStopMeansTheResolvedColours)
{
    CGradMapMaker32 g;
    g.AddAnchorKind(0, 1.0, 2, 0.0);
    g.AddAnchorColor(0xFFFF0000u, 0.5, 1, 1.0);
    // The new stop lands halfway between stops 0 and 1. Blue and red average to 127 each,
    // opacities 1.0 and 0.5 to 0.75, and the curve comes from the left stop. Its kind is 2, a
    // fixed colour, although the left stop follows the foreground: the blue passed in is baked
    // into it.
    g.InsertAnchor(0, 0xFF0000FFu, 0xFFFFFFFFu);
    ASSERT_EQ(g.GetAnchorCount(), 3);
    const CGradMapMaker32::Anchor& a = g.AnchorAt(1);
    EXPECT_EQ(a.kind, 2u);
    EXPECT_EQ(a.color, 0xFF7F007Fu);
    EXPECT_EQ(a.opacity, 0.75);
    EXPECT_EQ(a.pos, 0.5);
    EXPECT_EQ(a.interp, 2u);
    // After the last stop, and outside the list, nothing is inserted or removed.
    for (int i : {2, 3, -1})
        g.InsertAnchor(i, 0, 0);
    g.RemoveAnchor(3);
    g.RemoveAnchor(-1);
    EXPECT_EQ(g.GetAnchorCount(), 3);
    EXPECT_EQ(g.GetAnchor(3), nullptr);
    EXPECT_EQ(g.GetAnchor(-1), nullptr);
    // Taking out the inserted stop brings the red one back to index 1.
    g.RemoveAnchor(1);
    EXPECT_EQ(g.GetAnchorCount(), 2);
    EXPECT_EQ(g.AnchorAt(1).color, 0xFFFF0000u);
}

TEST(GradMapMaker, DegenerateStopListsStillGiveARamp)
{
    CGradMap<TBpp32> ramp;
    CGradMapMaker32 one;
    one.AddAnchorColor(0xFFFF0000u, 1.0, 1, 0.3);
    const uint32_t* t = Ramp(one, ramp);
    EXPECT_EQ(t[0], 0xFF000000u); // fewer than two stops: black to white
    EXPECT_EQ(t[65535] & 0xFF000000u, 0xFF000000u);
    // Only a lower bound, since a ramp to white stops just short of 255.
    EXPECT_GT(t[65535] & 0xFF, 0xF0u);

    CGradMapMaker32 same;
    same.AddAnchorColor(0xFF102030u, 0.5, 1, 0.4);
    same.AddAnchorColor(0xFFFFFFFFu, 1.0, 1, 0.4);
    same.AddAnchorColor(0xFF000000u, 1.0, 1, 0.4);
    // With no distance between the stops there is no segment to divide by. The first stop fills
    // the ramp, before, at (26214 = 0.4 x 65535) and after the shared position, with alpha 255 x
    // 0.5 cut to 0x7F.
    t = Ramp(same, ramp);
    for (int i : {0, 26214, 65535})
        EXPECT_EQ(t[i], 0x7F102030u) << i;

    // Positions that are not numbers or lie outside 0 .. 1 sit at the nearer end.
    // An opacity that is no number is 0, one above 1 is 1.
    CGradMapMaker32 wild;
    wild.AddAnchorColor(0xFF000000u, std::numeric_limits<double>::quiet_NaN(), 1,
                        -std::numeric_limits<double>::infinity());
    wild.AddAnchorColor(0xFFFFFFFFu, 7.0, 1, 42.0);
    wild.AddAnchorColor(0xFF00FF00u, 1.0, 1, std::numeric_limits<double>::quiet_NaN());
    t = Ramp(wild, ramp);
    EXPECT_EQ(t[0], 0x00000000u);
    // Alpha runs from 0 to 255 along with the colours, so all four bytes end at 254. The green
    // stop with no usable position does not show at either end.
    EXPECT_EQ(t[65535], 0xFEFEFEFEu);
}

TEST(GradMapMaker, HueShiftTurnsColoursAndLeavesGreys)
{
    CGradMapMaker32 g;
    g.AddAnchorColor(0xFFFF0000u, 1.0, 0, 0.0);
    g.AddAnchorColor(0xFF808080u, 1.0, 0, 0.5);
    g.AddAnchorColor(0xFF808080u, 1.0, 0, 1.0);
    // A third of a turn takes red to green. Grey has no hue to turn, so the second stop must come
    // out unchanged.
    g.hueShift = 120;
    CGradMap<TBpp32> ramp;
    const uint32_t* t = Ramp(g, ramp);
    EXPECT_EQ(t[0], 0xFF00FF00u);
    EXPECT_EQ(t[40000], 0xFF808080u);
    g.hueShift = -240; // the same turn
    t = Ramp(g, ramp);
    EXPECT_EQ(t[0], 0xFF00FF00u);
    // Reset empties the stops and takes the new name but leaves hueShift, so a maker used again
    // keeps its turn until hueShift is set.
    g.Reset(L"x", 1, 2);
    EXPECT_EQ(g.hueShift, -240);
    EXPECT_EQ(g.GetAnchorCount(), 0);
    EXPECT_EQ(g.GetName(), L"x");
}

TEST(BuiltinGradients, TheListInOrder)
{
    const std::vector<CGradMapMaker32> list = MakeBuiltinGradients();
    ASSERT_EQ(int(list.size()), kBuiltinGradientCount);
    // Rows are matched by index, and the loop runs to kBuiltinGradientCount, so a gradient added
    // to the list needs its row here at the same place. Other tests also pick gradients by index,
    // so a changed order alters what they run on.
    const struct {
        const wchar_t* name;
        int shape, repeat, stops;
    } expected[] = {
        {L"黒～前景色～白", 0, 0, 3},        {L"前景色～黒～背景色", 0, 0, 3},    {L"前景色～白～背景色", 0, 0, 3},
        {L"サインポール", 0, 1, 5},          {L"サインポール 2", 0, 1, 5},        {L"ストライプ (50:50)", 0, 1, 3},
        {L"ストライプ (34:66)", 0, 1, 3},    {L"ストライプ (25:75)", 0, 1, 3},    {L"ストライプ (10:90)", 0, 1, 3},
        {L"虹色 A", 0, 0, 7},                {L"虹色 B", 0, 0, 7},                {L"透明～前景色～透明 A", 0, 0, 3},
        {L"透明～前景色～透明 B", 0, 0, 3}, {L"Pastel Stripe", 0, 1, 5},         {L"Pastel Stripe 2", 1, 1, 5},
    };
    for (int i = 0; i < kBuiltinGradientCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[size_t(i)].GetName(), expected[i].name);
        EXPECT_EQ(list[size_t(i)].GetShape(), expected[i].shape);
        EXPECT_EQ(list[size_t(i)].GetRepeat(), expected[i].repeat);
        EXPECT_EQ(list[size_t(i)].GetAnchorCount(), expected[i].stops);
        EXPECT_EQ(list[size_t(i)].hueShift, 0);
    }
    // A few stops in detail: the 34:66 stripe's background stop, the second sign pole's clear
    // white-less stops, the rainbow's steps, the fading foreground.
    EXPECT_EQ(list[6].AnchorAt(1).kind, 1u);
    EXPECT_EQ(list[6].AnchorAt(1).pos, 0.34);
    EXPECT_EQ(list[6].AnchorAt(1).interp, 0u);
    // The clear stops keep a colour under alpha 0, which matters because colour and alpha are
    // interpolated side by side.
    EXPECT_EQ(list[4].AnchorAt(1).color, 0x00E00000u);
    EXPECT_EQ(list[4].AnchorAt(3).color, 0x000000E0u);
    EXPECT_EQ(list[9].AnchorAt(3).color, 0xFF00FFFFu);
    // Doubles are compared exactly here, so the position is written as two steps of a sixth
    // instead of a rounded decimal.
    EXPECT_EQ(list[9].AnchorAt(2).pos, 2 * (1.0 / 6.0));
    EXPECT_EQ(list[9].AnchorAt(0).interp, 2u);
    EXPECT_EQ(list[10].AnchorAt(0).interp, 1u);
    EXPECT_EQ(list[11].AnchorAt(0).opacity, 0.0);
    EXPECT_EQ(list[11].AnchorAt(1).opacity, 1.0);
    EXPECT_EQ(list[11].AnchorAt(2).kind, 0u);
    EXPECT_EQ(list[14].AnchorAt(1).color, 0xFFFF51B8u);

    // The sign pole's flat bands.
    CGradMap<TBpp32> ramp;
    const uint32_t* t = Ramp(list[3], ramp);
    EXPECT_EQ(t[100], 0xFFE00000u);
    EXPECT_EQ(t[20000], 0xFFFFFFFFu);
    EXPECT_EQ(t[40000], 0xFF0000E0u);
}

TEST(GradientMapFilter, WhiteReadsEntry65025AndAlphaMultiplies)
{
    const std::vector<CGradMapMaker32> list = MakeBuiltinGradients();
    CGradMap<TBpp32> ramp;
    const uint32_t* t = Ramp(list[0], ramp, 0xFFFF0000u, 0xFF00FF00u);
    // The index is luma x 255, so white reads 255 x 255 = 65025 and the last 510 entries are out
    // of its reach. The next check makes sure the two entries differ, or this one could not tell
    // them apart.
    EXPECT_EQ(GradmapPixel(0xFFFFFFFFu, t), t[65025]);
    EXPECT_NE(t[65025], t[65535]);
    EXPECT_EQ(GradmapPixel(0x80000000u, t), 0x80000000u);
    // Luma (30 x 19595 + 60 x 38469 + 90 x 7471) / 65535 = 54.
    uint32_t p = 0xC81E3C5Au;
    ASSERT_EQ(PixelLuma2(&p), 54);
    // Index 54 x 255 = 13770. The entry there is opaque, so the pixel's own alpha 0xC8 comes
    // through and only the colour is replaced.
    EXPECT_EQ(GradmapPixel(p, t), (t[54 * 255] & 0x00FFFFFFu) | 0xC8000000u);

    CImageTile32 img;
    img.Resize(3, 1);
    img.SetPixel(0, 0, 0xFFFFFFFFu);
    img.SetPixel(1, 0, 0x00FFFFFFu); // transparent: kept whole
    img.SetPixel(2, 0, 0xFF000000u);
    CFilterInfo info;
    info.Setup32(img, 0, 0, nullptr, nullptr);
    CGradMapMaker32 clear;
    clear.AddAnchorColor(0x00FF0000u, 1.0, 1, 0.0);
    clear.AddAnchorColor(0xFF00FF00u, 1.0, 1, 1.0);
    FilterGradmap32(info, img, clear, 0, 0);
    // Entry 65025 of clear red to green: t = 0.99222, 255 - 253 red, 253 green, alpha 253.
    EXPECT_EQ(img.GetPixel(0, 0), 0xFD02FD00u);
    EXPECT_EQ(img.GetPixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(img.GetPixel(2, 0), 0x00FF0000u); // an entry of alpha 0 clears the pixel
}

TEST(GradientMapFilter, APartialSelectionMixesColourAndAlpha)
{
    // Both stops are the same clear red, so the mapped pixel does not depend on luma and only the
    // mix is tested.
    CGradMapMaker32 g = TwoStops(0x00FF0000u, 0x00FF0000u, 1);
    CImageTile32 img;
    img.Resize(2, 1);
    img.SetPixel(0, 0, 0xFF0000FFu);
    img.SetPixel(1, 0, 0xFF0000FFu);
    CImageTile8 mask;
    mask.Resize(2, 1);
    mask.SetPixel(0, 0, 128);
    mask.SetPixel(1, 0, 255);
    CFilterInfo info;
    info.Setup32(img, 0, 0, &mask, nullptr);
    FilterGradmap32(info, img, g, 0, 0);
    // Mapped: transparent red. Half-way: (255 x 128 + 0 x 127) / 255 = 128 red, 127 blue, alpha 127.
    EXPECT_EQ(img.GetPixel(0, 0), 0x7F80007Fu);
    EXPECT_EQ(img.GetPixel(1, 0), 0x00FF0000u);
}

TEST(GradientMapFilter, TilesMatchThePixelRuleThreadedAndSerial)
{
    const std::vector<CGradMapMaker32> list = MakeBuiltinGradients();
    CGradMap<TBpp32> ramp;
    const uint32_t* t = Ramp(list[12], ramp, 0xFF2040C0u, 0xFF000000u);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        CImageTile32 img, expected, serial;
        CImageTile8 mask;
        test::MakeRandomLayer(img, 300, 290, 4);
        test::MakeRandomMask(mask, 400, 400, 6);
        CFilterInfo info;
        info.Setup32(img, selected ? -20 : 0, selected ? 30 : 0, selected ? &mask : nullptr, nullptr);
        // Both copies have to be taken before the filter runs, because it writes into the image it
        // is given. They have img's size, so the info set up from img fits serial as well.
        expected.Copy(img);
        serial.Copy(img);
        for (int y = 0; y < 290; ++y)
            for (int x = 0; x < 300; ++x) {
                const uint32_t old = expected.GetPixel(x, y);
                const uint32_t m = info.MaskAt(x, y);
                // Clear or unselected pixels keep all four bytes, including a colour hidden under
                // alpha 0.
                if ((old >> 24) == 0 || m == 0)
                    continue;
                const uint32_t e = t[PixelLuma2(&old) * 255];
                // The pixel's alpha is scaled by the entry's and cut: 200 with an entry alpha of
                // 128 gives 25600 / 255 = 100. The colour comes from the entry alone.
                const uint32_t fresh = ((old >> 24) * (e >> 24) / 255) << 24 | (e & 0xFFFFFFu);
                uint32_t out = 0;
                for (int s = 0; s < 32; s += 8)
                    out |= ((((fresh >> s) & 0xFF) * m + ((old >> s) & 0xFF) * (255 - m)) / 255) << s;
                expected.SetPixel(x, y, out);
            }
        {
            test::MultiThreadScope threads(true);
            FilterGradmap32(info, img, list[12], 0xFF2040C0u, 0xFF000000u);
        }
        {
            test::MultiThreadScope threads(false);
            FilterGradmap32(info, serial, list[12], 0xFF2040C0u, 0xFF000000u);
        }
        // Equality with expected checks the pixel rule; equality with serial checks that splitting
        // the work among threads changes no byte.
        EXPECT_EQ(test::FirstDifference(img, expected), "");
        EXPECT_EQ(test::FirstDifference(img, serial), "");
    }
}

} // namespace
} // namespace reru
