/*
 * Checks how a brush tip is prepared from a picture and how a set of tips hands them out. A
 * picture becomes an image and an ink mask, each with a chain of halved levels that UpdateAll
 * rebuilds from level 0. CStrokeMaterialMulti keeps several such tips and returns one by slot, in
 * turn or at random, together with its size relative to the largest. The pictures are plain fills
 * of different widths, so the width tells which tip came back.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "brush/StrokeMaterial.h"
#include "brush/TipMipmap.h"
#include "image/Random.h"
#include "tests/image/ImageTestSupport.h"

namespace {

using reru::CImage32;
using reru::CImage8;
using reru::CStrokeMaterial;
using reru::CStrokeMaterialMulti;

CImage32 Picture(int w, int h, uint32_t colour)
{
    CImage32 image(w, h);
    image.Fill(colour);
    return image;
}

TEST(TipMipmap, LevelsRoundUpAndKeepTheTopLeftPixelOfEachBlock)
{
    CImage8 base(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            base.SetPixel(x, y, static_cast<uint8_t>(10 * y + x + 1));
    // A zero in the corner of a block tells picking from averaging: the block holds 0, 4, 13 and
    // 14, and level 1 must show 0.
    base.SetPixel(2, 0, 0);

    reru::CTipMipmap8 mips;
    EXPECT_FALSE(mips.UpdateAll()); // nothing attached yet
    ASSERT_TRUE(mips.Attach(&base));
    ASSERT_TRUE(mips.UpdateAll());
    // Level 0 is the attached image itself and not a copy, so the base has to outlive the chain.
    EXPECT_EQ(mips.Level(0), &base);
    EXPECT_EQ(mips.Level(8), nullptr);
    EXPECT_EQ(mips.Level(-1), nullptr);

    const CImage8* l1 = mips.Level(1);
    ASSERT_EQ(l1->Width(), 3);
    ASSERT_EQ(l1->Height(), 2);
    // Pixel (x, y) comes from base pixel (2x, 2y): (2, 1) reads (4, 2), which holds 25. Five
    // columns round up to three, so the last column has a block of its own.
    const int want1[2][3] = {{1, 0, 5}, {21, 23, 25}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(l1->GetPixel(x, y), want1[y][x]) << x << "," << y;
    const CImage8* l2 = mips.Level(2);
    ASSERT_EQ(l2->Width(), 2);
    ASSERT_EQ(l2->Height(), 1);
    EXPECT_EQ(l2->GetPixel(0, 0), 1);
    EXPECT_EQ(l2->GetPixel(1, 0), 5);
    EXPECT_EQ(mips.Level(7)->GetPixel(0, 0), 1);

    // A rebuild after the base changed leaves nothing of the old levels behind.
    base.Fill(0);
    base.SetPixel(4, 2, 9);
    ASSERT_TRUE(mips.UpdateAll());
    // The level pointers fetched before the rebuild are read again here, so UpdateAll has to
    // refill the same level images and not replace them.
    EXPECT_EQ(l1->GetPixel(0, 0), 0);
    EXPECT_EQ(l1->GetPixel(2, 1), 9);
    EXPECT_EQ(l2->GetPixel(1, 0), 0);
}

TEST(StrokeMaterial, LevelSizesOfAWideTip)
{
    CStrokeMaterial m;
    ASSERT_TRUE(m.SetImage(Picture(100, 30, 0xFF000000u)));
    // Each side is halved and rounded up by itself: 30 gives 15, 8, 4, 2, 1 and then stays at 1
    // while the longer side goes on shrinking.
    const std::pair<int, int> want[7] = {{50, 15}, {25, 8}, {13, 4}, {7, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(m.maskMips.Level(k)->Width(), want[k - 1].first) << k;
        EXPECT_EQ(m.maskMips.Level(k)->Height(), want[k - 1].second) << k;
        EXPECT_EQ(m.imageMips.Level(k)->Width(), want[k - 1].first) << k;
        EXPECT_EQ(m.imageMips.Level(k)->Height(), want[k - 1].second) << k;
        EXPECT_EQ(m.maskMips.Level(k)->GetPixel(0, 0), 255) << k;
    }
    EXPECT_EQ(m.maskMips.Level(0), &m.mask);
    EXPECT_EQ(m.imageMips.Level(0), &m.image);
}

TEST(StrokeMaterial, MaskIsTheInkOfThePictureOverWhite)
{
    struct Case {
        uint32_t pixel;
        uint8_t ink;
    };
    // Ink is 255 minus the luma of the pixel laid over white: red gives 255 - 76 = 179. The two
    // pixels with alpha 0 differ in colour and must both give 0.
    const Case cases[] = {
        {0x00000000u, 0},   // transparent: white over white
        {0x00FFFFFFu, 0},
        {0xFF000000u, 255}, // opaque black
        {0xFFFFFFFFu, 0},
        {0x80000000u, 128}, // half-covered black gives grey 127
        {0xFFFF0000u, 179}, // red: luma 76
        {0xFF00FF00u, 106}, // green: luma 149
    };
    CImage32 picture(7, 1);
    for (int i = 0; i < 7; ++i)
        picture.SetPixel(i, 0, cases[i].pixel);
    CStrokeMaterial m;
    ASSERT_TRUE(m.SetImage(picture));
    EXPECT_TRUE(m.hasTransparency);
    ASSERT_EQ(m.mask.Width(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m.mask.GetPixel(i, 0), cases[i].ink) << std::hex << cases[i].pixel;
    // The tip keeps its own copy of the picture.
    picture.Fill(0);
    EXPECT_EQ(m.image.GetPixel(2, 0), 0xFF000000u);

    // A second picture replaces the first completely: the transparency flag goes back to false and
    // the mask takes the new size.
    ASSERT_TRUE(m.SetImage(Picture(3, 3, 0xFF808080u)));
    EXPECT_FALSE(m.hasTransparency);
    EXPECT_EQ(m.mask.Width(), 3);
}

TEST(StrokeMaterial, PictureTooLargeForMemoryIsRefused)
{
    const CImage32 picture = Picture(300, 300, 0xFF000000u);
    CStrokeMaterialMulti tips;
    ASSERT_TRUE(tips.SetMaterial(0, Picture(4, 4, 0xFF000000u)));
    {
        // The limit is 65536 bytes. The picture needs 300 x 300 x 4 = 360000 and its mask alone
        // 90000. It was made before the limit applies, so the failure falls inside SetImage.
        reru::test::CAllocLimitGuard limit(64 * 1024);
        CStrokeMaterial m;
        EXPECT_FALSE(m.SetImage(picture));
        EXPECT_FALSE(tips.SetMaterial(0, picture));
        EXPECT_FALSE(tips.SetMaterial(1, picture));
    }
    // A refused picture leaves the set as it was: slot 0 keeps its 4-pixel tip and slot 1 is not
    // counted.
    EXPECT_EQ(tips.Count(), 1);
    EXPECT_EQ(tips.First()->image.Width(), 4);
}

TEST(StrokeMaterialMulti, NewSetHoldsOneEmptyTip)
{
    CStrokeMaterialMulti tips;
    EXPECT_EQ(tips.Count(), 1);
    ASSERT_NE(tips.First(), nullptr);
    EXPECT_EQ(tips.NextIndex(), 0);
    double scale = 0;
    EXPECT_EQ(tips.Get(0, scale), tips.First());
    EXPECT_EQ(scale, 1.0);
    // Slots outside the range are refused and do not grow the set.
    EXPECT_FALSE(tips.SetMaterial(32, Picture(2, 2, 0xFF000000u)));
    EXPECT_FALSE(tips.SetMaterial(-1, Picture(2, 2, 0xFF000000u)));
    EXPECT_EQ(tips.Count(), 1);
}

TEST(StrokeMaterialMulti, RelativeScaleAndFallbackToTheFirstTip)
{
    CStrokeMaterialMulti tips;
    ASSERT_TRUE(tips.SetMaterial(0, Picture(40, 10, 0xFF000000u)));
    ASSERT_TRUE(tips.SetMaterial(1, Picture(30, 80, 0xFF000000u)));
    EXPECT_EQ(tips.Count(), 2);
    // The longer sides are compared: 40 against 80 gives 0.5. The height of the second tip
    // decides, not its width of 30.
    EXPECT_EQ(tips.RelativeScale(0), 0.5);
    EXPECT_EQ(tips.RelativeScale(1), 1.0);
    for (int i : {5, -1, 32, 100})
        EXPECT_EQ(tips.RelativeScale(i), 1.0) << i;

    struct Case {
        int index;
        int slot;
        double scale;
    };
    // An index without a tip gets the first tip along with that tip's scale of 0.5, whereas
    // RelativeScale answers 1.0 for the same index.
    const Case cases[] = {{0, 0, 0.5}, {1, 1, 1.0}, {5, 0, 0.5}, {-3, 0, 0.5}, {40, 0, 0.5}};
    for (const Case& c : cases) {
        double scale = -1;
        CStrokeMaterial* m = tips.Get(c.index, scale);
        EXPECT_EQ(m->image.Width(), c.slot == 0 ? 40 : 30) << c.index;
        EXPECT_EQ(scale, c.scale) << c.index;
    }
    double scale = -1;
    // GetByIndex wraps round the number of tips instead of falling back: 3 % 2 = 1 and 4 % 2 = 0.
    EXPECT_EQ(tips.GetByIndex(3, scale)->image.Width(), 30);
    EXPECT_EQ(tips.GetByIndex(4, scale)->image.Width(), 40);

    tips.ClearExceptFirst();
    EXPECT_EQ(tips.Count(), 1);
    // With the 80-pixel tip gone the first one is the largest, so its scale has to be worked out
    // again.
    EXPECT_EQ(tips.RelativeScale(0), 1.0);
}

TEST(StrokeMaterialMulti, TipsInTurnCarryOnWhenTipsAreReplaced)
{
    CStrokeMaterialMulti tips;
    tips.SetMaterial(0, Picture(10, 10, 0xFF000000u));
    tips.SetMaterial(1, Picture(20, 20, 0xFF000000u));
    std::vector<int> widths;
    double scale;
    for (int i = 0; i < 3; ++i)
        widths.push_back(tips.GetNext(scale)->image.Width());
    EXPECT_EQ(widths, (std::vector<int>{10, 20, 10}));

    tips.SetMaterial(1, Picture(7, 7, 0xFF000000u));
    // The running index stands at 3 after three calls, and 3 % 2 = 1 picks the replaced tip, whose
    // scale is 7 / 10. The index itself is not wrapped, so it reads 4 afterwards.
    EXPECT_EQ(tips.GetNext(scale)->image.Width(), 7);
    EXPECT_EQ(scale, 0.7);
    EXPECT_EQ(tips.NextIndex(), 4);
    tips.ClearExceptFirst();
    EXPECT_EQ(tips.GetNext(scale)->image.Width(), 10);
}

TEST(StrokeMaterialMulti, RandomTipFollowsTheSystemGenerator)
{
    CStrokeMaterialMulti tips;
    for (int i = 0; i < 3; ++i)
        tips.SetMaterial(i, Picture(10 + i, 10, 0xFF000000u));
    reru::srand(1234);
    std::vector<int> want;
    for (int i = 0; i < 20; ++i)
        want.push_back(10 + reru::rand() % 3);
    // The generator is shared state, so the same seed is set again before the second run. The
    // sequences match as long as GetRandom takes one number per call and reduces it by the number
    // of tips; one extra draw would shift the rest.
    reru::srand(1234);
    std::vector<int> got;
    double scale;
    for (int i = 0; i < 20; ++i)
        got.push_back(tips.GetRandom(scale)->image.Width());
    EXPECT_EQ(got, want);
}

} // namespace
