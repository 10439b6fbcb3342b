#include "image/TileLines.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace reru {
namespace {

// Strength of each pixel of a (0, 0) - (10, 3) line at opacity 255: the
// minor coordinate steps by (3 << 16) / 10 = 19660 per column, and column x
// gives its pixel pair f = (minor >> 8) & 255 split as 255 - f and f.
struct TPair {
    int x, y, near, far;
};
std::vector<TPair> ExpectedShallowLine()
{
    std::vector<TPair> out;
    int minor = 0;
    for (int x = 0; x <= 10; ++x, minor += 19660) {
        const int f = (minor >> 8) & 255;
        out.push_back({x, minor >> 16, 255 - f, f});
    }
    return out;
}

TEST(DrawLineAATile, ShallowLineBlendsTwoPixelsPerColumn)
{
    const std::vector<TPair> pairs = ExpectedShallowLine();
    // Hand-checked points of the table: column 1 splits 179 / 76, column 5
    // 128 / 127 on rows 1 and 2, and column 10 falls wholly on row 3.
    EXPECT_EQ(pairs[1].near, 179);
    EXPECT_EQ(pairs[5].y, 1);
    EXPECT_EQ(pairs[5].far, 127);
    EXPECT_EQ(pairs[10].y, 2);
    EXPECT_EQ(pairs[10].far, 255);

    CImageTile8 grey;
    grey.Resize(20, 8);
    ASSERT_TRUE(DrawLineAATile8(grey, 0, 0, 10, 3, 255, 255));
    CImageTile32 colour;
    colour.Resize(20, 8);
    colour.Fill(0xFF000000);
    ASSERT_TRUE(DrawLineAATile32(colour, 0, 0, 10, 3, 0xFFFFFFFF, 255));
    for (const TPair& p : pairs) {
        EXPECT_EQ(grey.GetPixel(p.x, p.y), p.near) << p.x;
        EXPECT_EQ(grey.GetPixel(p.x, p.y + 1), p.far) << p.x;
        int painted = 0;
        for (int y = 0; y < 8; ++y) {
            painted += grey.GetPixel(p.x, y) != 0;
            // White over opaque black: each channel takes the strength.
            EXPECT_EQ(colour.GetPixel(p.x, y) & 0xFF, uint32_t(grey.GetPixel(p.x, y))) << p.x << "," << y;
        }
        EXPECT_EQ(painted, (p.near != 0) + (p.far != 0)) << p.x;
    }
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(grey.GetPixel(11, y), 0) << y;
        EXPECT_EQ(colour.GetPixel(11, y), 0xFF000000u) << y;
    }

    // The same line drawn from its other end, and its mirror about the
    // diagonal (a steep line steps along y and pairs pixels in x).
    CImageTile8 back, steep;
    back.Resize(20, 8);
    steep.Resize(8, 20);
    ASSERT_TRUE(DrawLineAATile8(back, 10, 3, 0, 0, 255, 255));
    ASSERT_TRUE(DrawLineAATile8(steep, 0, 0, 3, 10, 255, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(back.GetPixel(x, y), grey.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(steep.GetPixel(y, x), grey.GetPixel(x, y)) << x << "," << y;
        }
}

TEST(DrawLineAATile, OpacityRunsFromOneEndToTheOther)
{
    // Step ((255 - 0) << 16) / 10 per column: column x gets trunc(25.5 x).
    const int expected[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int backwards = 0; backwards < 2; ++backwards) {
        CImageTile8 img;
        img.Resize(16, 4);
        const bool drawn = backwards ? DrawLineAATile8Ex(img, 10, 1, 255, 0, 1, 0, 200)
                                     : DrawLineAATile8Ex(img, 0, 1, 0, 10, 1, 255, 200);
        ASSERT_TRUE(drawn);
        for (int x = 0; x <= 10; ++x)
            EXPECT_EQ(img.GetPixel(x, 1), 200 * expected[x] / 255) << backwards << " " << x;
        EXPECT_EQ(img.GetPixel(4, 0) | img.GetPixel(4, 2), 0);
    }
    CImageTile32 img;
    img.Resize(16, 4);
    ASSERT_TRUE(DrawLineAATile32Ex(img, 0, 1, 0, 10, 1, 255, 0xFF00FF00));
    EXPECT_EQ(img.GetPixel(10, 1), 0xFF00FF00u);
    EXPECT_EQ(img.GetPixel(5, 1) >> 24, 127u);
    // Strength 0 leaves the pixel alone and makes no tile.
    EXPECT_EQ(img.GetPixel(0, 1), 0u);
}

TEST(DrawLineAATile, LinesOutsideTheImageReturnFalse)
{
    const double big = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x0, y0, x1, y1;
        bool drawn;
    };
    const Case cases[] = {
        {-20, 0, -5, 30, false},              // wholly left
        {40, 2, 60, 9, false},                // wholly right
        {3, -9, 12, -1, false},               // wholly above
        {3, 25, 12, 40, false},               // wholly below
        {-1e12, 1e12 - 1e6, 1e12, 1e12, false}, // shallow, far below across the image
        {-20, -40, 60, -35, false},           // passes above the image
        {nan, 2, 5, 5, false},
        {2, 2, big * 1e10, 5, false},         // infinite
        {-big, 5, big, 7, true},              // crosses the whole image
        {-big, -big, big, big, true},         // the diagonal
        {-1e9, 5, 1e9, 5, true},
        {5, -3e9, 7, 3e9, true},
    };
    for (const Case& c : cases) {
        CImageTile32 t32;
        CImageTile8 t8;
        CImageTile1 t1;
        t32.Resize(30, 20);
        t8.Resize(30, 20);
        t1.Resize(30, 20);
        EXPECT_EQ(DrawLineAATile32Ex(t32, c.x0, c.y0, 255, c.x1, c.y1, 255, 0xFFFFFFFF), c.drawn)
            << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
        EXPECT_EQ(DrawLineAATile8Ex(t8, c.x0, c.y0, 255, c.x1, c.y1, 255, 255), c.drawn) << c.x0;
        EXPECT_EQ(DrawLineTile1(t1, c.x0, c.y0, c.x1, c.y1, 1, 255), c.drawn) << c.x0;
        EXPECT_EQ(t8.AnyTile(), c.drawn) << c.x0 << " " << c.y0;
        EXPECT_EQ(t1.AnyTile(), c.drawn) << c.x0 << " " << c.y0;
    }
    // Ends far outside are clipped to the image without losing the line.
    CImageTile8 diag;
    diag.Resize(30, 20);
    ASSERT_TRUE(DrawLineAATile8Ex(diag, -1e6, -1e6, 255, 1e6, 1e6, 255, 255));
    EXPECT_EQ(diag.GetPixel(7, 7), 255);
    EXPECT_EQ(diag.GetPixel(8, 7), 0);

    CImageTile8 empty;
    EXPECT_FALSE(DrawLineAATile8(empty, 0, 0, 5, 5, 255, 255));
}

// The plain image's line is the tiled one's, pixel for pixel, clipped the same way.
TEST(DrawLineAA, PlainImagesTakeTheTiledImagesLine)
{
    CImageTile32 tiled;
    tiled.Resize(20, 8);
    tiled.Fill(0xFF000000);
    CImage32 plain(20, 8);
    plain.Fill(0xFF000000);
    ASSERT_TRUE(DrawLineAATile32(tiled, -5, 1, 25, 6, 0xFFFF8000u, 200));
    ASSERT_TRUE(DrawLineAA(plain, -5, 1, 25, 6, 0xFFFF8000u, 200));
    ASSERT_TRUE(DrawLineAATile32Ex(tiled, 3, 7, 40, 18, 0, 255, 0xFF00FFFFu));
    ASSERT_TRUE(DrawLineAA(plain, 3.0, 7.0, 40, 18.0, 0, 255, 0xFF00FFFFu));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(plain.GetPixel(x, y), tiled.GetPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(DrawLineAA(plain, -10, -10, -2, -3, 0xFFFFFFFFu, 255));
    EXPECT_FALSE(DrawLineAA(plain, 0.0, 0.0, 255, std::numeric_limits<double>::infinity(), 5.0, 255, 0xFFFFFFFFu));
}

TEST(DrawLineTile1, OnePixelPerStepAtTheRoundedPosition)
{
    // Step 0.25: rows 0, 0.25, 0.5 ... rounded give 0 0 1 1 1 1 2 2 2.
    const int rows[] = {0, 0, 1, 1, 1, 1, 2, 2, 2};
    CImageTile1 flat, steep;
    flat.Resize(16, 16);
    steep.Resize(16, 16);
    ASSERT_TRUE(DrawLineTile1(flat, 0, 0, 8, 2, 1, 255));
    ASSERT_TRUE(DrawLineTile1(steep, 8, 2, 0, 0, 1, 255)); // drawn backwards
    ASSERT_TRUE(DrawLineTile1(steep, 3, 4, 5, 12, 1, 200)); // y-major
    int set = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            set += flat.GetPixel(x, y);
    EXPECT_EQ(set, 9);
    for (int x = 0; x <= 8; ++x) {
        EXPECT_EQ(flat.GetPixel(x, rows[x]), 1) << x;
        EXPECT_EQ(steep.GetPixel(x, rows[x]), 1) << x;
        EXPECT_EQ(steep.GetPixel(3 + rows[x], 4 + x), 1) << x;
    }

    // An opacity below 128 sets nothing; bit 0 of the value is what is set.
    CImageTile1 faint;
    faint.Resize(16, 16);
    EXPECT_TRUE(DrawLineTile1(faint, 0, 0, 8, 2, 1, 127));
    EXPECT_FALSE(faint.AnyTile());
    faint.Fill(1);
    EXPECT_TRUE(DrawLineTile1(faint, 0, 0, 8, 2, 2, 128));
    EXPECT_EQ(faint.GetPixel(4, 1), 0);
    EXPECT_EQ(faint.GetPixel(4, 2), 1);
}

} // namespace
} // namespace reru
