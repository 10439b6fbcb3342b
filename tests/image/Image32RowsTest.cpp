#include "image/Image32Rows.h"

#include <gtest/gtest.h>

namespace reru {
namespace {

// A band draws into its owner's rows and nowhere else; rows outside the
// owner are refused; it cannot be resized away from them and never frees
// them.
TEST(Image32Rows, ABandDrawsIntoItsOwnersRowsOnly)
{
    CImage32 owner(5, 7);
    owner.Fill(0xFF000000u);
    {
        CImage32Rows band;
        ASSERT_TRUE(band.Borrow(owner, 2, 3));
        EXPECT_EQ(band.Width(), 5);
        EXPECT_EQ(band.Height(), 3);
        band.Fill(0xFF0000FFu);
        band.SetPixel(4, 2, 0xFFFFFFFFu);
        EXPECT_TRUE(band.Resize(5, 3));
        EXPECT_EQ(band.GetPixel(0, 0), 0xFF0000FFu);
    }
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint32_t expect = y == 4 && x == 4 ? 0xFFFFFFFFu : y >= 2 && y <= 4 ? 0xFF0000FFu : 0xFF000000u;
            ASSERT_EQ(owner.GetPixel(x, y), expect) << x << "," << y;
        }

    struct Case {
        int y, height;
        bool ok;
    };
    for (const Case c : {Case{0, 7, true}, Case{6, 1, true}, Case{6, 2, false}, Case{-1, 3, false},
                         Case{3, 0, false}, Case{7, 1, false}}) {
        CImage32Rows band;
        EXPECT_EQ(band.Borrow(owner, c.y, c.height), c.ok) << c.y << " " << c.height;
        EXPECT_EQ(band.IsBorrowed(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(band.Width(), 1);
            EXPECT_EQ(band.Height(), 1);
        }
    }

    // Another size gives the rows back and leaves the owner as it was.
    CImage32Rows band;
    ASSERT_TRUE(band.Borrow(owner, 0, 2));
    EXPECT_FALSE(band.Resize(5, 4));
    EXPECT_FALSE(band.IsBorrowed());
    band.Fill(0xFF00FF00u);
    EXPECT_EQ(owner.GetPixel(0, 0), 0xFF000000u);
}

} // namespace
} // namespace reru
