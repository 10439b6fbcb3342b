/*
 * Checks the unsharp mask from its rule for a single value up to whole layers. SharpenValue is
 * tested on worked numbers, then a small picture shows the effect on both sides of an edge, and
 * CheckUnsharp compares the engine with RefUnsharp on random scenes, on one thread and on the
 * worker runner. The last tests cover tiles held only as a fill value, radii that cannot be used
 * and failed allocation. The filters change the layer in place, so expected and actual results
 * start from separate copies.
 */
#include "filters/engine/UnsharpMask.h"

#include <gtest/gtest.h>

#include <limits>

#include "BlurReference.h"
#include "FilterTestImages.h"
#include "tests/filters/engine/ReferenceScene.h"
#include "foundation/MultiThread.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using test::FirstDifference;

class UnsharpMask : public ::testing::Test {
protected:
    // Threading is a global switch that the scene tests turn off for their serial run, so it is
    // turned on again after each test.
    void TearDown() override { SetMultiThread(true); }
};

TEST_F(UnsharpMask, SharpeningRuleTruncatesAndClamps)
{
    // The value is o + (o - b) * amount / 100, with the division cut toward zero and the sum held
    // to 0..255. For 10, 13, 50 the push is -1 and gives 9, where rounding down would give 8. For
    // 250, 200, 100 the sum 300 becomes 255, and for 20, 90, 100 the sum -50 becomes 0.
    const struct {
        int o, b, amount, v;
    } cases[] = {
        {100, 80, 100, 120}, {100, 80, 50, 110}, {100, 80, 300, 160}, {10, 13, 50, 9}, // -150 / 100 = -1
        {250, 200, 100, 255}, {20, 90, 100, 0},   {0, 0, 300, 0},      {77, 77, 300, 77},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SharpenValue(c.o, c.b, c.amount), c.v) << c.o << " " << c.b << " " << c.amount;
}

TEST_F(UnsharpMask, ColourIsPushedFromTheBlurAndAlphaNeverChanges)
{
    // A half-transparent grey disc edge on a lighter half-transparent field.
    CImageTile32 img;
    img.Resize(40, 40);
    // Both colours share alpha 0x80, so the alpha plane is flat and the edge exists in the colour
    // channels alone.
    img.FillRect(0, 0, 40, 40, 0x80C0C0C0);
    img.FillRect(10, 10, 20, 20, 0x80404040);
    CImageTile32 before;
    before.Copy(img);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 40, 40);
    ASSERT_TRUE(FilterUnsharp32(info, img, 2.0, 100));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(img.GetPixel(x, y) >> 24, 0x80u) << x << "," << y;
    // The dark square covers x = 10 to 29, so columns 9 and 10 are the two sides of its left edge.
    EXPECT_LT(img.GetPixel(10, 20) & 0xFF, 0x40u); // the dark side darkens at the edge
    EXPECT_GT(img.GetPixel(9, 20) & 0xFF, 0xC0u);  // the light side lightens
    // This pixel is ten pixels away from the nearest light one, beyond the reach of a blur of
    // radius 2, so blur and original are equal and nothing is added.
    EXPECT_EQ(img.GetPixel(20, 20), 0x80404040u);  // a flat area stays
    EXPECT_EQ(img.GetPixel(0, 0), 0x80C0C0C0u);
}

struct TUnsharpCase {
    double radius;
    int amount;
    bool masked;
};

// Radii from below one pixel up to 12 and amounts on both sides of 100, with two of the four cases
// masked.
const TUnsharpCase kUnsharpCases[] = {{1.0, 100, false}, {3.0, 250, true}, {12.0, 60, false}, {0.5, 300, true}};

template <class TTile>
void CheckUnsharp(const TUnsharpCase& c, uint32_t seed)
{
    const test::TReferenceScene<TTile> scene(seed, c.masked);
    const CFilterInfo& info = scene.info;
    TTile want;
    want.Copy(scene.original);
    // The reference works in place on a copy made before the engine runs, so one wanted layer
    // serves both thread modes.
    test::RefUnsharp(info, want, c.radius, c.amount);
    test::RunSerialAndThreaded(
        scene.original,
        [&](TTile& got) {
            if constexpr (sizeof(typename TTile::Pixel) == 4)
                return FilterUnsharp32(info, got, c.radius, c.amount);
            else
                return FilterUnsharp8(info, got, c.radius, c.amount);
        },
        [&](const TTile& got, const char* mode) {
            EXPECT_EQ(FirstDifference(got, want), "")
                << "radius " << c.radius << " amount " << c.amount << (c.masked ? " masked" : "") << mode;
            // Unselected pixels and alpha never change.
            for (int y = 0; y < got.Height(); ++y)
                for (int x = 0; x < got.Width(); ++x) {
                    // Compared with the original and not with the reference, so these two rules
                    // hold even if engine and reference shared the same mistake.
                    const uint32_t o = scene.original.GetPixel(x, y), v = got.GetPixel(x, y);
                    // The limits come from the scene's rectangle (-9, 37, 250, 221): it ends
                    // before x = -9 + 250 = 241 and y = 37 + 221 = 258. It starts left of the
                    // canvas, so x needs no lower limit. They have to follow if TReferenceScene
                    // changes.
                    if (info.MaskAt(x, y) == 0 || y < 37 || x >= 241 || y >= 258) {
                        ASSERT_EQ(v, o) << x << "," << y;
                    }
                    // An 8-bit layer has no alpha byte to compare, so the check is compiled for
                    // 32-bit pixels only.
                    if constexpr (sizeof(typename TTile::Pixel) == 4) {
                        ASSERT_EQ(v >> 24, o >> 24) << x << "," << y;
                    }
                }
        });
}

TEST_F(UnsharpMask, ThirtyTwoBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    uint32_t seed = 31;
    for (const TUnsharpCase& c : kUnsharpCases)
        CheckUnsharp<CImageTile32>(c, seed++);
}

TEST_F(UnsharpMask, EightBitMatchesThePlainReferenceOnOneAndManyThreads)
{
    // Seeds 91 to 94, apart from those of the 32-bit cases, so the two depths run on different
    // random scenes.
    uint32_t seed = 91;
    for (const TUnsharpCase& c : kUnsharpCases)
        CheckUnsharp<CImageTile8>(c, seed++);
}

TEST_F(UnsharpMask, AFlatTileWithoutPixelsIsSharpenedLikeTheSamePixelsWouldBe)
{
    // A flat grey area held only as a fill value beside painted detail: the
    // blur reaches into it, so it must be sharpened too, or a seam shows at
    // the tile border. The result equals that of the same area in pixels.
    for (bool eightBit : {true, false}) {
        CImageTile8 fill8, pixels8;
        CImageTile32 fill32, pixels32;
        for (CImageTile8* img : {&fill8, &pixels8}) {
            img->Resize(256, 128);
            // The detail spans x = 100 to 127 and so ends right at the border of the second tile,
            // where a blur of radius 6 carries it across.
            img->FillRect(100, 20, 28, 80, 250);
        }
        for (CImageTile32* img : {&fill32, &pixels32}) {
            img->Resize(256, 128);
            img->FillRect(100, 20, 28, 80, 0xFF202020);
        }
        // The same flat value is stored in two ways: FillTile keeps only a value for the tile,
        // while AllocTile below gives it real pixels that are then filled.
        fill8.FillTile(1, 0, 128);
        fill32.FillTile(1, 0, 0xFF909090);
        pixels8.AllocTile(1, 0)->Fill(128);
        pixels32.AllocTile(1, 0)->Fill(0xFF909090);
        CFilterInfo info;
        info.rect = NRECT(0, 0, 256, 128);
        if (eightBit) {
            ASSERT_TRUE(FilterUnsharp8(info, fill8, 6.0, 100));
            ASSERT_TRUE(FilterUnsharp8(info, pixels8, 6.0, 100));
            // Guards the comparison that follows: two layers that were both left unsharpened in
            // this tile would be equal as well.
            EXPECT_NE(fill8.GetPixel(128, 50), 128); // beside the detail: sharpened
            EXPECT_EQ(FirstDifference(fill8, pixels8), "");
        } else {
            ASSERT_TRUE(FilterUnsharp32(info, fill32, 6.0, 100));
            ASSERT_TRUE(FilterUnsharp32(info, pixels32, 6.0, 100));
            EXPECT_NE(fill32.GetPixel(128, 50), 0xFF909090u);
            EXPECT_EQ(FirstDifference(fill32, pixels32), "");
        }
    }
}

TEST_F(UnsharpMask, UnusableRadiusChangesNothingAndOutOfMemoryFails)
{
    CImageTile8 original;
    test::MakeRandomLayer(original, 260, 200, 3);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 260, 200);
    for (double r : {std::numeric_limits<double>::quiet_NaN(), -1.0, std::numeric_limits<double>::infinity()}) {
        CImageTile8 img;
        img.Copy(original);
        // A radius that is not a number, negative or infinite is reported as success with the
        // layer unchanged.
        EXPECT_TRUE(FilterUnsharp8(info, img, r, 100));
        EXPECT_EQ(FirstDifference(img, original), "") << r;
    }
    CImageTile8 img;
    img.Copy(original);
    {
        // The limit covers only the filter call; the copy is made before it, and the comparison
        // comes after the block. A failed run must leave the layer as it was, not half sharpened.
        test::CAllocLimitGuard limit(1024);
        EXPECT_FALSE(FilterUnsharp8(info, img, 3.0, 100));
    }
    EXPECT_EQ(FirstDifference(img, original), "");
}

} // namespace
} // namespace reru
