#include <gtest/gtest.h>

#include "imaging/ImageWin.h"
#include "image/Image1.h"

TEST(ImageWin, WhiteGlyphBitsBecomeSetPixels)
{
    reru::CImageWin win;
    reru::CImage1 image;
    EXPECT_FALSE(win.ToImage1(image));
    ASSERT_TRUE(win.Create(20, 3));
    EXPECT_EQ(win.Stride(), 4);
    EXPECT_EQ(win.BitCount(), 1);
    win.Row(0)[0] = 0x80;   // the first pixel of the top row
    win.Row(2)[1] = 0x41;   // pixels 9 and 15 of the bottom row
    ASSERT_TRUE(win.ToImage1(image));
    ASSERT_EQ(image.Width(), 20);
    ASSERT_EQ(image.Height(), 3);
    EXPECT_EQ(image.GetByte(0, 0), 0x01);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(image.GetPixel(x, 0), x == 0 ? 1 : 0) << x;
        EXPECT_EQ(image.GetPixel(x, 1), 0) << x;
        EXPECT_EQ(image.GetPixel(x, 2), (x == 9 || x == 15) ? 1 : 0) << x;
    }
    EXPECT_EQ(win.Row(3), nullptr);

    // A new picture starts black; bad sizes leave none.
    ASSERT_TRUE(win.Create(8, 1));
    EXPECT_EQ(win.Row(0)[0], 0);
    EXPECT_FALSE(win.Create(0, 5));
    EXPECT_FALSE(win.IsCreated());
    EXPECT_EQ(win.Bits(), nullptr);
    EXPECT_FALSE(win.Create(1 << 30, 1 << 30));
    EXPECT_FALSE(win.ToImage1(image));
}
