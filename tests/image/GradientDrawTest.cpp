/*
 * Draws gradients into tiled images and checks the pixels, the tiles and the return value. The
 * tests size an image, fill in a TGradDrawInfo, and call Draw::Draw with a ramp, a rectangle and,
 * in some cases, a mask with its offsets. A drawing that cannot go ahead, because the points
 * coincide or the ramp table cannot be allocated, has to return false before it creates a tile.
 * The threading switch outlives a single drawing, so tests that change it do so through a guard.
 */
#include "image/GradientDraw.h"

#include <gtest/gtest.h>

#include "foundation/MultiThread.h"
#include "tests/image/ImageTestSupport.h"

namespace reru {
namespace {

using Draw = CDrawGradMapThread<CImageTile32, CImageTile8>;

class MultiThreadGuard {
public:
    // The old value is read before the new one is set, so the destructor can restore it even when
    // a failed ASSERT leaves the test early.
    explicit MultiThreadGuard(bool on) : saved_(IsMultiThread()) { SetMultiThread(on); }
    ~MultiThreadGuard() { SetMultiThread(saved_); }

private:
    bool saved_;
};

TEST(GradientDraw, CoincidingPointsDrawNothing)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 200));
    CGradMap<TBpp32> ramp;
    ramp.SetTwoColors(0xFF000000, 0xFFFFFFFF);
    TGradDrawInfo info;
    // Equal points give an axis of length zero, onto which no position can be projected.
    info.Set(40, 40, 40, 40, 0, 0);
    EXPECT_FALSE(Draw::Draw(img, nullptr, NRECT(0, 0, 300, 200), 0, 0, info, ramp, nullptr));
    EXPECT_FALSE(img.HasTileImage(0, 0));
    EXPECT_FALSE(img.HasTileImage(2, 1));
}

TEST(GradientDraw, LinearClampCoversWholeTilesUnderTheRectangle)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 300));
    CGradMap<TBpp32> ramp;
    ramp.SetTwoColors(0xFF000000, 0xFFFFFFFF);
    TGradDrawInfo info;
    info.Set(50, 0, 100, 0, 0, 0);
    // Partly outside the image: only tile (0, 0) lies under it, drawn whole.
    ASSERT_TRUE(Draw::Draw(img, nullptr, NRECT(-100, -100, 150, 150), 0, 0, info, ramp, nullptr));
    // Clamping also paints what lies off the axis: x = 10 comes before the start at 50 and takes
    // the first entry, x = 127 comes after the end at 100 and takes the last.
    EXPECT_EQ(img.GetPixel(10, 5), ramp.table[0]);
    EXPECT_EQ(img.GetPixel(127, 127), ramp.table[65535]);
    // The expected entry comes from the index function with a geometry set up separately; x = 75
    // is halfway, so it is entry 32767.
    EXPECT_EQ(img.GetPixel(75, 0), ramp.table[GradMapIndex(info, [&] {
                  TGradGeometry g;
                  g.Setup(info);
                  return g;
              }(), 75, 0)]);
    EXPECT_FALSE(img.IsTileExist(1, 0));
    EXPECT_FALSE(img.IsTileExist(0, 1));
}

TEST(GradientDraw, MaskSelectsPixelsAndKeepAlphaKeepsThem)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(128, 128));
    img.FillTile(0, 0, 0x40808080);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(200, 200));
    mask.SetPixel(15, 25, 1); // pixel (5, 5) with offsets (10, 20)
    CGradMap<TBpp32> ramp;
    // Both ends have the same colour, so the results depend on the mask and the alpha rule and not
    // on the position along the axis.
    ramp.SetTwoColors(0xFF0000FF, 0xFF0000FF);
    TGradDrawInfo info;
    info.Set(0, 0, 100, 0, 0, 0);
    ASSERT_TRUE(Draw::Draw(img, &mask, NRECT(0, 0, 128, 128), 10, 20, info, ramp, nullptr));
    EXPECT_EQ(img.GetPixel(5, 5), 0xFF0000FFu); // a mask value of 1 paints fully
    // This pixel reads the mask at (16, 25), which is 0, so the old colour stays.
    EXPECT_EQ(img.GetPixel(6, 5), 0x40808080u);

    info.keepAlpha = 1;
    ASSERT_TRUE(Draw::Draw(img, nullptr, NRECT(0, 0, 128, 128), 0, 0, info, ramp, nullptr));
    // The masked drawing left this pixel alone, so its alpha is still 0x40 and only the colour
    // part is replaced.
    EXPECT_EQ(img.GetPixel(6, 5), 0x400000FFu);
}

TEST(GradientDraw, ThreadedDrawingGivesTheSerialBytes)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(700, 520));
    // Set pixels get values from 1 to 200, so they are never 0, and the start of each row shifts
    // to keep them out of straight columns.
    for (int y = 0; y < 520; y += 3)
        for (int x = (y * 7) % 5; x < 700; x += 5)
            mask.SetPixel(x, y, uint8_t(1 + (x + y) % 200));
    CGradMap<TBpp32> ramp;
    ramp.SetTwoColors(0x80FF0000, 0xFF00FF00);
    for (int aa = 0; aa < 2; ++aa) {
        TGradDrawInfo info;
        info.Set(333.3, 201.7, 420.2, 260.9, 1, 2);
        info.antiAlias = uint8_t(aa);
        CImageTile32 serial, threaded;
        ASSERT_TRUE(serial.Resize(700, 520));
        ASSERT_TRUE(threaded.Resize(700, 520));
        // Both images start with the same filled tile, so the comparison covers drawing over
        // existing pixels as well as into tiles that are not there yet.
        serial.FillTile(1, 1, 0x7F203040);
        threaded.FillTile(1, 1, 0x7F203040);
        {
            // Each guard has its own block, so the previous setting is back before the next step
            // begins.
            MultiThreadGuard off(false);
            ASSERT_TRUE(Draw::Draw(serial, &mask, NRECT(30, 20, 640, 480), 0, 0, info, ramp, nullptr));
        }
        {
            MultiThreadGuard on(true);
            ASSERT_TRUE(Draw::Draw(threaded, &mask, NRECT(30, 20, 640, 480), 0, 0, info, ramp, nullptr));
        }
        int painted = 0;
        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 700; ++x) {
                ASSERT_EQ(serial.GetPixel(x, y), threaded.GetPixel(x, y)) << x << "," << y << " aa " << aa;
                painted += serial.GetPixel(x, y) != 0;
            }
        EXPECT_GT(painted, 10000);
    }
}

TEST(GradientDraw, ARampWithoutATableIsRefusedBeforeAnyTileIsMade)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(256, 256));
    CGradMap<TBpp32> ramp;
    TGradDrawInfo info;
    {
        // The table needs 65536 * 4 = 262144 bytes. A drawing that made its tile first would leave
        // that tile behind when the table then failed.
        test::CAllocLimitGuard guard(100000); // a tile fits, the table does not
        EXPECT_FALSE(Draw::Draw(img, nullptr, NRECT(0, 0, 256, 256), 0, 0, info, ramp, nullptr));
    }
    EXPECT_EQ(ramp.table, nullptr);
    EXPECT_FALSE(img.HasTileImage(0, 0));
}

TEST(GradientDraw, TheRampTableIsMadeOnceBeforeTheWorkersStart)
{
    // Workers must not find the table missing and make their own: the
    // drawing makes it, cleared, and every worker paints from that one.
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(600, 600));
    img.Fill(0xFF123456);
    CGradMap<TBpp32> ramp;
    TGradDrawInfo info;
    MultiThreadGuard on(true);
    // A cleared table is wholly transparent, so the opaque fill must survive unchanged; stray
    // table contents would show up as altered pixels.
    ASSERT_TRUE(Draw::Draw(img, nullptr, NRECT(0, 0, 600, 600), 0, 0, info, ramp, nullptr));
    ASSERT_NE(ramp.table, nullptr);
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 600; x += 5)
            ASSERT_EQ(img.GetPixel(x, y), 0xFF123456u) << x << "," << y;
}

} // namespace
} // namespace reru
