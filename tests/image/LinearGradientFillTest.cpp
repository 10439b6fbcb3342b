// The two-colour linear gradient of the tool windows' small pictures.

#include "image/LinearGradientFill.h"

#include <gtest/gtest.h>

namespace reru {
namespace {

TEST(FillLinearGradient, ChannelsFollowTheProjectionOntoTheLine)
{
    CImage32 image(12, 6);
    image.Fill(0xFF123456u);
    // Left to right across x 1 .. 9: x 1 white, x 9 black, halfway half grey; x 0 and 10 clamp.
    ASSERT_TRUE(FillLinearGradient(image, NRECT(0, 1, 11, 3), 1, 0, 9, 0, 0xFFFFFFFFu, 0xFF000000u));
    EXPECT_EQ(image.GetPixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(5, 3), 0xFF7F7F7Fu);
    EXPECT_EQ(image.GetPixel(9, 1), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(10, 1), 0xFF000000u);
    // Outside the rectangle nothing changes.
    EXPECT_EQ(image.GetPixel(5, 0), 0xFF123456u);
    EXPECT_EQ(image.GetPixel(5, 4), 0xFF123456u);
    EXPECT_EQ(image.GetPixel(11, 2), 0xFF123456u);
    // Alpha is interpolated too; equal points fill with the first colour.
    ASSERT_TRUE(FillLinearGradient(image, NRECT(0, 0, 1, 1), 0, 0, 0, 0, 0x80FF0000u, 0xFF0000FFu));
    EXPECT_EQ(image.GetPixel(0, 0), 0x80FF0000u);
    EXPECT_FALSE(FillLinearGradient(image, NRECT(20, 20, 5, 5), 0, 0, 1, 1, 0, 0));
    EXPECT_FALSE(FillLinearGradient(image, NRECT(2, 2, 0, 3), 0, 0, 1, 1, 0, 0));
}

} // namespace
} // namespace reru
