// Mosaic cells and seeded noise: cell means and their anchoring, the two
// ways a cell meets a selection, the noise draws in pixel order, and the
// inputs that must change nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "FilterTestImages.h"
#include "filters/engine/Mosaic.h"
#include "filters/engine/Noise.h"
#include "image/Random.h"

namespace reru {
namespace {

// Sets only the rectangle, given as x, y, width and height, so the filters run without a
// selection.
CFilterInfo WholeImage(int w, int h)
{
    CFilterInfo info;
    info.rect = NRECT(0, 0, w, h);
    return info;
}

// The mosaic reads its cell means from a separate source while it writes the target, so the image
// is copied first. ASSERT_TRUE returns from this helper alone, which has to be void for it.
void RunMosaic32(const CFilterInfo& info, CImageTile32& img, int cw, int ch, int type)
{
    CImageTile32 source;
    ASSERT_TRUE(source.Copy(img));
    FilterMosaic32(info, source, img, cw, ch, type);
}

TEST(Mosaic, CellMeansWeighColourByAlpha)
{
    CImageTile32 img;
    img.Resize(4, 2);
    img.SetPixel(0, 0, 0xFFFF0000u);
    img.SetPixel(1, 1, 0xFFFF0000u);
    img.SetPixel(1, 0, 0x0000FF00u); // transparent, its colour lends nothing
    // Second cell: fully transparent with stray colour bytes.
    img.SetPixel(2, 0, 0x00123456u);
    // First cell: alpha (255 + 255 + 0 + 0) / 4 = 127 = 0x7F. The colour is divided by the alpha
    // sum and not by four, so red stays 255. The second cell has an alpha sum of 0 and becomes
    // plain 0, which clears the stray colour bytes.
    RunMosaic32(WholeImage(4, 2), img, 2, 2, 0);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(img.GetPixel(0, y), 0x7FFF0000u);
        EXPECT_EQ(img.GetPixel(1, y), 0x7FFF0000u);
        EXPECT_EQ(img.GetPixel(2, y), 0u);
        EXPECT_EQ(img.GetPixel(3, y), 0u);
    }
    // Half-transparent colours: red x 255 and blue x 85 over alpha 340.
    img.SetPixel(0, 0, 0xFFFF0000u);
    img.SetPixel(1, 0, 0x550000FFu);
    // The first run left 0x7FFF0000 in all four pixels, so the lower two are cleared to make the
    // alpha sum 340. Then alpha is 340 / 4 = 85 = 0x55, red 255 x 255 / 340 = 191 = 0xBF and blue
    // 255 x 85 / 340 = 63 = 0x3F.
    img.SetPixel(0, 1, 0);
    img.SetPixel(1, 1, 0);
    RunMosaic32(WholeImage(4, 2), img, 2, 2, 0);
    EXPECT_EQ(img.GetPixel(1, 1), 0x55BF003Fu);
}

TEST(Mosaic, CellsAreAnchoredAtTheOriginAndCutAtTheImageEdge)
{
    CImageTile8 img, source;
    img.Resize(7, 3);
    for (int x = 0; x < 7; ++x)
        img.SetPixel(x, 0, uint8_t(x * 10));
    source.Copy(img);
    CFilterInfo info;
    // The rectangle covers x = 3 to 6. The cell at 2 and 3 averages 20 and 30 to 25 and writes
    // pixel 2 too, although that lies left of the rectangle; the cut cell at x = 6 divides by its
    // one pixel and keeps 60.
    info.rect = NRECT(3, 0, 4, 1);
    FilterMosaic8(info, source, img, 2, 1, 0);
    // The first cell starts at x = 2, not 3; the last is cut at the edge.
    const uint8_t expected[7] = {0, 10, 25, 25, 45, 45, 60};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(img.GetPixel(x, 0), expected[x]) << x;
}

TEST(Mosaic, WholeCellsNeedAMeanMaskOfOneCutCellsMixPixelByPixel)
{
    CImageTile32 img;
    img.Resize(32, 16);
    // Left cell black with one white pixel, right cell black with a white top row.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            img.SetPixel(x, y, (x >= 16 && y == 0) || (x == 0 && y == 0) ? 0xFFFFFFFFu : 0xFF000000u);
    CImageTile8 mask;
    mask.Resize(64, 32);
    // The layer sits at (5, 5) on the canvas, so its pixel (3, 2) is selected through mask pixel
    // (8, 7).
    mask.SetPixel(3 + 5, 2 + 5, 255); // one pixel of the first cell
    mask.SetPixel(20 + 5, 7 + 5, 255); // two pixels of the second
    mask.SetPixel(21 + 5, 7 + 5, 255);
    CFilterInfo info;
    info.Setup32(img, 5, 5, &mask, nullptr);
    CImageTile32 cut;
    cut.Copy(img);

    RunMosaic32(info, img, 16, 16, 1);
    // 255 / 256 = 0: the first cell keeps its pixels; 510 / 256 = 1: the second is replaced
    // whole by its mean, 16 white pixels in 256: 16 x 255 / 256 = 15.
    EXPECT_EQ(img.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(img.GetPixel(3, 2), 0xFF000000u);
    EXPECT_EQ(img.GetPixel(16, 0), 0xFF0F0F0Fu);
    EXPECT_EQ(img.GetPixel(31, 15), 0xFF0F0F0Fu);

    RunMosaic32(info, cut, 16, 16, 0);
    // Type 0: only the selected pixels take their cell's colour.
    EXPECT_EQ(cut.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(cut.GetPixel(20, 7), 0xFF0F0F0Fu);
    EXPECT_EQ(cut.GetPixel(21, 7), 0xFF0F0F0Fu);
    EXPECT_EQ(cut.GetPixel(22, 7), 0xFF000000u);
    EXPECT_EQ(cut.GetPixel(16, 0), 0xFFFFFFFFu);
}

TEST(Mosaic, HalfSelectedPixelsMixEveryChannel)
{
    CImageTile32 img;
    img.Resize(2, 1);
    img.SetPixel(0, 0, 0xFF0000FFu);
    img.SetPixel(1, 0, 0x00000000u);
    CImageTile8 mask;
    mask.Resize(2, 1);
    mask.SetPixel(0, 0, 128);
    mask.SetPixel(1, 0, 128);
    CFilterInfo info;
    info.Setup32(img, 0, 0, &mask, nullptr);
    // Cell alpha is 255 / 2 = 127. Pixel 0 gets alpha (128 x 127 + 127 x 255) / 255 = 190 = 0xBE;
    // pixel 1 gets alpha 128 x 127 / 255 = 63 = 0x3F and blue 128 = 0x80. Alpha does not weigh the
    // colours in this mix.
    RunMosaic32(info, img, 2, 1, 0);
    // Cell 0x7F0000FF; each channel (e x cell + (255 - e) x source) / 255 with e = 128.
    EXPECT_EQ(img.GetPixel(0, 0), 0xBE0000FFu);
    EXPECT_EQ(img.GetPixel(1, 0), 0x3F000080u);
}

TEST(Mosaic, CellsSmallerThanAPixelChangeNothing)
{
    CImageTile32 img;
    test::MakeRandomLayer(img, 150, 140, 3);
    CImageTile32 before;
    before.Copy(img);
    // The runs can share one image because each has to leave it as it was. A zero in either
    // direction is enough to stop the filter.
    for (auto [cw, ch] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, -3}})
        RunMosaic32(WholeImage(150, 140), img, cw, ch, 0);
    EXPECT_EQ(test::FirstDifference(img, before), "");
}

TEST(Noise, SeededGreyNoiseRepeatsThePinnedValues)
{
    CImageTile8 img;
    img.Resize(4, 1);
    for (int x = 0; x < 4; ++x)
        img.SetPixel(x, 0, 100);
    SetNoiseSeed(1);
    FilterNoise8(WholeImage(4, 1), img, 32.0);
    // The offsets from 100 are -14, -10, -14 and -8, within half the strength, 16, to either side.
    const uint8_t expected[4] = {86, 90, 86, 92};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(img.GetPixel(x, 0), expected[x]) << x;
}

TEST(Noise, ColourNoiseDrawsRedGreenBlueInPixelOrderAndSkipsTransparentPixels)
{
    CImageTile32 img;
    img.Resize(3, 2);
    img.SetPixel(0, 0, 0xFF808080u);
    img.SetPixel(1, 0, 0x00808080u);
    img.SetPixel(2, 0, 0x40FE0101u);
    img.SetPixel(0, 1, 0xFF808080u);
    SetNoiseSeed(77);
    FilterNoise32(WholeImage(3, 2), img, 300.0, 0);
    // The same seed must give the same rand sequence as SetNoiseSeed did, which lets the test draw
    // the filter's offsets a second time.
    srand(77);
    auto offset = [] { return rand() % 300 - 150; };
    auto channel = [](int v, int d) { return uint32_t(std::clamp(v + d, 0, 255)); };
    // Each offset goes into its own variable because declarators are evaluated left to right,
    // while the operands of one | expression may be evaluated in any order.
    const int r0 = offset(), g0 = offset(), b0 = offset();
    EXPECT_EQ(img.GetPixel(0, 0), 0xFF000000u | channel(128, r0) << 16 | channel(128, g0) << 8 | channel(128, b0));
    EXPECT_EQ(img.GetPixel(1, 0), 0x00808080u);
    // Pixel 1 is transparent and takes no draw, so the fourth to sixth numbers belong to pixel 2.
    // Its channels 254 and 1 sit near the ends, where offsets of -150 to 149 need the clamp.
    const int r2 = offset(), g2 = offset(), b2 = offset();
    EXPECT_EQ(img.GetPixel(2, 0), 0x40000000u | channel(254, r2) << 16 | channel(1, g2) << 8 | channel(1, b2));
    const int r3 = offset(), g3 = offset(), b3 = offset();
    EXPECT_EQ(img.GetPixel(0, 1), 0xFF000000u | channel(128, r3) << 16 | channel(128, g3) << 8 | channel(128, b3));
}

TEST(Noise, GreyModeAddsOneOffsetToAllThreeChannels)
{
    CImageTile32 img;
    test::MakeRandomLayer(img, 140, 130, 21);
    SetNoiseSeed(5);
    CImageTile32 before;
    before.Copy(img);
    FilterNoise32(WholeImage(140, 130), img, 64.0, 1);
    int changed = 0;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 140; ++x) {
            const uint32_t a = before.GetPixel(x, y), b = img.GetPixel(x, y);
            ASSERT_EQ(a >> 24, b >> 24);
            const int dr = int((b >> 16) & 0xFF) - int((a >> 16) & 0xFF);
            const int dg = int((b >> 8) & 0xFF) - int((a >> 8) & 0xFF);
            const int db = int(b & 0xFF) - int(a & 0xFF);
            ASSERT_GE(dr, -32);
            ASSERT_LE(dr, 31);
            // Clamping can shorten one channel's step, never turn it around.
            ASSERT_TRUE((dr >= 0 && dg >= 0 && db >= 0) || (dr <= 0 && dg <= 0 && db <= 0));
            if (dr == dg && dg == db && dr != 0)
                ++changed;
        }
    // Clamped channels and offsets of 0 can keep a pixel out of the count, so only a third of the
    // 18200 pixels is asked for.
    EXPECT_GT(changed, 140 * 130 / 3);
}

TEST(Noise, StrengthOneAndStrengthsThatAreNoNumberChangeNothing)
{
    // A strength of 1 spans a single offset, 0. NaN needs its own case, as every ordered
    // comparison with it is false and a plain test for small values would let it through.
    for (double strength : {1.0, 0.5, -20.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(strength);
        CImageTile32 img, before;
        test::MakeRandomLayer(img, 150, 140, 8);
        before.Copy(img);
        FilterNoise32(WholeImage(150, 140), img, strength, 0);
        EXPECT_EQ(test::FirstDifference(img, before), "");
        CImageTile8 img8, before8;
        test::MakeRandomLayer(img8, 150, 140, 8);
        before8.Copy(img8);
        FilterNoise8(WholeImage(150, 140), img8, strength);
        EXPECT_EQ(test::FirstDifference(img8, before8), "");
    }
    // A huge strength is taken at its cap: every channel lands at 0 or 255.
    CImageTile8 img8;
    img8.Resize(64, 1);
    FilterNoise8(WholeImage(64, 1), img8, std::numeric_limits<double>::infinity());
    for (int x = 0; x < 64; ++x)
        EXPECT_TRUE(img8.GetPixel(x, 0) == 0 || img8.GetPixel(x, 0) == 255);
}

TEST(Noise, OneBitFlipsUpToHalfTheSelectedPixels)
{
    // A one-bit pixel cannot be mixed, so a selection value of 200 counts as selected and 100 as
    // unselected. The left half holds 128 x 256 = 32768 selected pixels.
    CImageTile8 mask;
    mask.Resize(256, 256);
    mask.FillRect(0, 0, 128, 256, 200);
    mask.FillRect(128, 0, 128, 256, 100);
    // The bands fit a flip chance of strength / 256 that stops at one half: about 128 flips at
    // strength 1, 8192 at 64 and 16384 at 512.
    const struct {
        double strength;
        int low, high;
    } cases[] = {{1.0, 80, 180}, {64.0, 7600, 8800}, {512.0, 15500, 17300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        CImageTile1 img;
        img.Resize(256, 256);
        CFilterInfo info;
        info.Setup1(img, 0, 0, &mask, nullptr);
        SetNoiseSeed(99);
        FilterNoise1(info, img, c.strength);
        int set = 0, unselectedSet = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int v = img.GetPixel(x, y);
                (x < 128 ? set : unselectedSet) += v;
            }
        EXPECT_GE(set, c.low);
        EXPECT_LE(set, c.high);
        EXPECT_EQ(unselectedSet, 0);
    }
}

// The filters work in place; from a separate unchanged copy the bytes are the same.
TEST(Noise, InPlaceEqualsFromACopyUnderASelection)
{
    CImageTile8 mask;
    test::MakeRandomMask(mask, 420, 400, 12);
    CImageTile32 a, b, copy;
    test::MakeRandomLayer(a, 300, 290, 13);
    b.Copy(a);
    copy.Copy(a);
    CFilterInfo info;
    info.Setup32(a, 25, -4, &mask, nullptr);
    // One seed serves all the calls below, since each filter call starts its sequence anew from
    // the last seed set.
    SetNoiseSeed(31);
    FilterNoise32(info, a, 90.0, 0);
    NoiseFromCopy32(info, copy, b, 90.0, 0);
    EXPECT_EQ(test::FirstDifference(a, b), "");
    // Guards against both calls doing nothing, which would make them equal as well.
    EXPECT_NE(test::FirstDifference(a, copy), "");

    CImageTile8 a8, b8, copy8;
    test::MakeRandomLayer(a8, 300, 290, 14);
    b8.Copy(a8);
    copy8.Copy(a8);
    info.Setup8(a8, 25, -4, &mask, nullptr);
    FilterNoise8(info, a8, 90.0);
    NoiseFromCopy8(info, copy8, b8, 90.0);
    EXPECT_EQ(test::FirstDifference(a8, b8), "");
    EXPECT_NE(test::FirstDifference(a8, copy8), "");

    CImageTile1 a1, b1, copy1;
    a1.Resize(300, 290);
    // Half the pixels start at 1, so that flips go both ways.
    a1.FillRect(0, 0, 150, 290, 1);
    b1.Copy(a1);
    copy1.Copy(a1);
    info.Setup1(a1, 25, -4, &mask, nullptr);
    FilterNoise1(info, a1, 90.0);
    NoiseFromCopy1(info, copy1, b1, 90.0);
    EXPECT_EQ(test::FirstDifference(a1, b1), "");
    EXPECT_NE(test::FirstDifference(a1, copy1), "");

    // A copy of another size changes nothing.
    CImageTile8 small;
    small.Resize(10, 10);
    NoiseFromCopy8(info, small, b8, 90.0);
    EXPECT_EQ(test::FirstDifference(a8, b8), "");
}

TEST(Noise, TheNoiseFollowsTheRectanglesCornerNotTheSeedAlone)
{
    CImageTile8 a, b;
    a.Resize(20, 20);
    b.Resize(20, 20);
    a.FillRect(0, 0, 20, 20, 100);
    b.FillRect(0, 0, 20, 20, 100);
    CFilterInfo whole = WholeImage(20, 20);
    CFilterInfo offCorner;
    offCorner.rect = NRECT(-5, -5, 30, 30); // clipped to the same pixels
    SetNoiseSeed(3);
    FilterNoise8(whole, a, 40.0);
    FilterNoise8(offCorner, b, 40.0);
    EXPECT_EQ(test::FirstDifference(a, b), "");
    CFilterInfo inner;
    inner.rect = NRECT(1, 0, 19, 20);
    CImageTile8 c;
    c.Resize(20, 20);
    c.FillRect(0, 0, 20, 20, 100);
    FilterNoise8(inner, c, 40.0);
    EXPECT_EQ(c.GetPixel(0, 0), 100);
    // The first draw goes to the first pixel of the clipped rectangle, so (1, 0) gets here what
    // (0, 0) got from the whole image.
    EXPECT_EQ(c.GetPixel(1, 0), a.GetPixel(0, 0));
}

} // namespace
} // namespace reru
