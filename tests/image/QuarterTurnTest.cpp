/*
 * Turns, mirrors and flips images in place and checks where the pixels land, for plain images and
 * for three tiled formats. The plain tests use small images with hand-worked positions or random
 * ones compared with a copy; the tiled ones mostly read all pixels into a row-major list first and
 * compare against a formula. For a source of width w and height h, a right turn takes (x, y) to (h
 * - 1 - y, x) and a left turn to (y, w - 1 - x). In the tiled tests the steps build on each other,
 * so their order matters.
 */
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

#include <gtest/gtest.h>

#include <random>

namespace reru {
namespace {

TEST(QuarterTurnTest, PlainTurnsMovePixelsToTheirPlaces)
{
    // 3 x 2 with every pixel distinct.
    auto make = [] {
        CImage32 img(3, 2);
        // Row 0 holds 1, 2, 3 and row 1 holds 11, 12, 13, so a value found after a turn tells
        // which place it came from.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                img.SetPixel(x, y, uint32_t(10 * y + x + 1));
        return img;
    };
    {
        CImage32 img = make();
        img.RotateRight();
        ASSERT_EQ(img.Width(), 2);
        ASSERT_EQ(img.Height(), 3);
        EXPECT_EQ(img.GetPixel(1, 0), 1u);  // from (0, 0)
        EXPECT_EQ(img.GetPixel(0, 2), 13u); // from (2, 1)
        EXPECT_EQ(img.GetPixel(0, 0), 11u); // from (0, 1)
    }
    {
        CImage32 img = make();
        img.RotateLeft();
        ASSERT_EQ(img.Width(), 2);
        EXPECT_EQ(img.GetPixel(0, 2), 1u);  // from (0, 0)
        EXPECT_EQ(img.GetPixel(1, 0), 13u); // from (2, 1)
    }
    {
        CImage32 img = make();
        img.Rotate180();
        ASSERT_EQ(img.Width(), 3);
        // A half turn sends (x, y) to (2 - x, 1 - y): the 1 from (0, 0) ends at (2, 1) and the 13
        // from (2, 1) at (0, 0).
        EXPECT_EQ(img.GetPixel(2, 1), 1u);
        EXPECT_EQ(img.GetPixel(0, 0), 13u);
    }
}

TEST(QuarterTurnTest, FourQuarterTurnsOfPlainImagesGiveTheImageBack)
{
    std::mt19937 rng(1);
    CImage32 img(37, 21);
    CImage8 img8(19, 40);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            img.SetPixel(x, y, rng());
    for (int y = 0; y < img8.Height(); ++y)
        for (int x = 0; x < img8.Width(); ++x)
            img8.SetPixel(x, y, uint8_t(rng()));
    // The turns change the images themselves, so the references must be copied before the first
    // one.
    CImage32 ref(img);
    CImage8 ref8;
    ref8.Copy(img8);
    // The sides differ, so an odd number of turns would leave img 21 wide instead of 37; the pixel
    // check further down tells four turns from two.
    for (int i = 0; i < 4; ++i) {
        img.RotateRight();
        img8.RotateLeft();
    }
    // Two half turns cancel, and so do a left and a right turn, so the image must still equal the
    // reference.
    img.Rotate180();
    img.Rotate180();
    img.RotateLeft();
    img.RotateRight();
    ASSERT_EQ(img.Width(), 37);
    ASSERT_EQ(img8.Width(), 19);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            ASSERT_EQ(img.GetPixel(x, y), ref.GetPixel(x, y));
    for (int y = 0; y < img8.Height(); ++y)
        for (int x = 0; x < img8.Width(); ++x)
            ASSERT_EQ(img8.GetPixel(x, y), ref8.GetPixel(x, y));
}

// Holds no state: the fixture exists to carry the image type, and each typed test runs once per
// format in the list below.
template <class TTile>
class TiledTurnTest : public testing::Test {
};
using TurnFormats = testing::Types<CImageTile1, CImageTile8, CImageTile32>;
TYPED_TEST_SUITE(TiledTurnTest, TurnFormats);

TYPED_TEST(TiledTurnTest, TurnsMatchThePlainMappingAndFourGiveTheImageBack)
{
    using P = typename TypeParam::Pixel;
    const int w = 300, h = 140;
    TypeParam img;
    ASSERT_TRUE(img.Resize(w, h));
    std::mt19937 rng(2);
    // Setting the low bit keeps the scattered values non-zero. Which pixels get hit doesn't
    // matter, because the expected values are read back from the image afterwards.
    for (int n = 0; n < 500; ++n)
        img.SetPixel(int(rng() % w), int(rng() % h), P(rng() | 1));
    // A flat tile with a non-zero value and one at the ragged right edge.
    img.FillTile(1, 0, P(0x55555555));
    img.FillTile(2, 1, P(0x33333333));
    auto pixels = [](const TypeParam& t) {
        std::vector<P> v;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x)
                v.push_back(t.GetPixel(x, y));
        return v;
    };
    const std::vector<P> before = pixels(img);

    img.RotateRight();
    ASSERT_EQ(img.Width(), h);
    ASSERT_EQ(img.Height(), w);
    // The loops walk the source coordinates, so the list is still indexed by the old width w
    // although the image is now h wide. Source (0, 0) is looked for at (139, 0), and source (299,
    // 139) at (0, 299).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(img.GetPixel(h - 1 - y, x), before[y * w + x]) << x << "," << y;
    img.RotateRight();
    img.RotateRight();
    img.RotateRight();
    EXPECT_EQ(pixels(img), before);
    img.RotateLeft();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(img.GetPixel(y, w - 1 - x), before[y * w + x]) << x << "," << y;
    // Undoes the left turn, so that the half turn starts from the original pixels and can be
    // compared with the same list.
    img.RotateRight();
    img.Rotate180();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(img.GetPixel(w - 1 - x, h - 1 - y), before[y * w + x]) << x << "," << y;
}

TYPED_TEST(TiledTurnTest, MirrorAndFlipKeepTheSizeAndTwiceGiveTheImageBack)
{
    using P = typename TypeParam::Pixel;
    const int w = 300, h = 140;
    TypeParam img;
    ASSERT_TRUE(img.Resize(w, h));
    std::mt19937 rng(3);
    for (int n = 0; n < 500; ++n)
        img.SetPixel(int(rng() % w), int(rng() % h), P(rng() | 1));
    img.FillTile(2, 1, P(0x33333333));
    std::vector<P> before;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            before.push_back(img.GetPixel(x, y));

    img.Mirror();
    ASSERT_EQ(img.Width(), w);
    ASSERT_EQ(img.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(img.GetPixel(w - 1 - x, y), before[y * w + x]) << x << "," << y;
    // The second mirror restores the image, so the flip is checked alone: source (0, 0) is then
    // expected at (0, 139).
    img.Mirror();
    img.Flip();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(img.GetPixel(x, h - 1 - y), before[y * w + x]) << x << "," << y;
    img.Flip();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(img.GetPixel(x, y), before[y * w + x]) << x << "," << y;
}

TEST(QuarterTurnTest, PlainMirrorAndFlip)
{
    CImage32 img(3, 2);
    CImage8 img8(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            img.SetPixel(x, y, uint32_t(10 * y + x + 1));
            img8.SetPixel(x, y, uint8_t(10 * y + x + 1));
        }
    img.Mirror();
    img8.Flip();
    ASSERT_EQ(img.Width(), 3);
    ASSERT_EQ(img8.Height(), 2);
    EXPECT_EQ(img.GetPixel(2, 0), 1u);
    EXPECT_EQ(img.GetPixel(0, 1), 13u);
    EXPECT_EQ(img8.GetPixel(0, 1), 1);
    EXPECT_EQ(img8.GetPixel(2, 0), 13);
    // The two images get the same two operations in opposite orders; both must end as a half turn,
    // with the 1 from (0, 0) at (2, 1).
    img.Flip();
    img8.Mirror();
    EXPECT_EQ(img.GetPixel(2, 1), 1u);
    EXPECT_EQ(img8.GetPixel(2, 1), 1);
}

TEST(QuarterTurnTest, EmptyTilesStayEmpty)
{
    // Only the tile around (5, 5) is written. A right turn of the 300 x 10 image takes that pixel
    // to (10 - 1 - 5, 5) = (4, 5), in the top tile, and the tiles below it must not come into
    // being.
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 10));
    img.SetPixel(5, 5, 0xFF00FF00);
    img.RotateRight();
    ASSERT_EQ(img.Width(), 10);
    ASSERT_EQ(img.Height(), 300);
    EXPECT_EQ(img.GetPixel(4, 5), 0xFF00FF00u);
    EXPECT_TRUE(img.IsTileExist(0, 0));
    EXPECT_FALSE(img.IsTileExist(0, 1));
    EXPECT_FALSE(img.IsTileExist(0, 2));
}

} // namespace
} // namespace reru
