#include <gtest/gtest.h>

#include <cmath>

#include "imaging/ColorPalette.h"
#include "image/Image32.h"

namespace {

// Layout 0 with a 100 x 100 square and the bar at x = 104.
void MakeSquareAndBar(reru::CColorPalette& p)
{
    p.Reset();
    p.Resize(124, 100);
}

} // namespace

TEST(ColorPalette, HueBarAndSetColourFindTheClosestPixel)
{
    reru::CColorPalette p;
    MakeSquareAndBar(p);
    EXPECT_EQ(p.SquareRect(), reru::NRECT(0, 0, 100, 100));
    EXPECT_EQ(p.BarRect(), reru::NRECT(104, 0, 20, 100));
    EXPECT_EQ(p.BarMarkedImage().GetPixel(0, 0) & 0xFFFFFFu, 0xFF0000u);   // red at the top
    EXPECT_EQ(p.BarMarkedImage().GetPixel(0, 50) & 0xFFFFFFu, 0x00FFFFu);  // cyan halfway

    p.SetColor(0xFFFF0000);
    EXPECT_EQ(p.HueRow(), 0);
    EXPECT_EQ(p.MarkerX(), 99);
    EXPECT_EQ(p.MarkerY(), 0);
    EXPECT_EQ(p.GetColor(), 0xFFFF0000u);

    // A colour inside the square comes back closely.
    p.SetColor(0xFF408040);
    const uint32_t c = p.GetColor();
    EXPECT_NEAR(int((c >> 16) & 0xFF), 0x40, 3);
    EXPECT_NEAR(int((c >> 8) & 0xFF), 0x80, 3);
    EXPECT_NEAR(int(c & 0xFF), 0x40, 3);
}

TEST(ColorPalette, MarkersResetToBlackAndWhiteSlots)
{
    reru::CColorPalette p;
    MakeSquareAndBar(p);
    EXPECT_EQ(p.Slot(), 0);
    EXPECT_EQ(p.GetColor(), 0xFF000000u);
    p.ToggleSlot();
    EXPECT_EQ(p.Slot(), 1);
    EXPECT_EQ(p.GetColor(), 0xFFFFFFFFu);
    // Each slot keeps its own marker.
    // Pure green lies between two bar rows; the closest pixel is one step of hue off.
    p.SetColor(0xFF00FF00);
    const uint32_t green = p.GetColor();
    EXPECT_NE(green, 0xFF00FF00u);
    EXPECT_LE(int((green >> 16) & 0xFF), 8);
    EXPECT_GE(int((green >> 8) & 0xFF), 247);
    EXPECT_EQ(green & 0xFF, 0u);
    p.ToggleSlot();
    EXPECT_EQ(p.GetColor(), 0xFF000000u);
    p.ToggleSlot();
    EXPECT_EQ(p.GetColor(), green);

    // Once a colour was picked, a resize keeps the markers instead of resetting them.
    const int row = p.HueRow(), x = p.MarkerX(), y = p.MarkerY();
    p.Resize(144, 100);
    EXPECT_EQ(p.HueRow(), row);
    EXPECT_EQ(p.MarkerX(), x);
    EXPECT_EQ(p.MarkerY(), y);
    EXPECT_EQ(p.Slot(), 1);
}

TEST(ColorPalette, DraggingClampsToTheSquareAndTheBar)
{
    reru::CColorPalette p;
    MakeSquareAndBar(p);
    p.MouseDown(10, 20);
    EXPECT_TRUE(p.IsDraggingSquare());
    EXPECT_FALSE(p.IsDraggingHue());
    EXPECT_EQ(p.MarkerX(), 10);
    EXPECT_EQ(p.MarkerY(), 20);
    p.MouseMove(300, 400);   // below and right of the square: its last row and column
    EXPECT_EQ(p.MarkerX(), 99);
    EXPECT_EQ(p.MarkerY(), 99);
    EXPECT_EQ(p.GetColor(), 0xFF000000u);
    p.MouseMove(99, 0);
    EXPECT_EQ(p.GetColor(), 0xFFFF0000u);
    p.MouseUp();
    p.MouseMove(50, 50);
    EXPECT_EQ(p.MarkerX(), 99);

    // The hue follows the bar; the marker's colour follows the hue.
    p.MouseDown(110, 50);
    EXPECT_TRUE(p.IsDraggingHue());
    EXPECT_EQ(p.HueRow(), 50);
    EXPECT_EQ(p.GetColor(), 0xFF00FFFFu);
    p.MouseMove(110, 250);
    EXPECT_EQ(p.HueRow(), 99);
    p.MouseUp();
    EXPECT_FALSE(p.IsDraggingHue());
    // Between the square and the bar nothing is dragged.
    p.MouseDown(101, 50);
    EXPECT_FALSE(p.IsDraggingHue());
    EXPECT_FALSE(p.IsDraggingSquare());
}

TEST(ColorPalette, RingLayoutHitTestAndAngles)
{
    reru::CColorPalette p;
    p.SetLayout(5);
    EXPECT_EQ(p.Layout(), 1);
    p.Reset();
    p.Resize(200, 200);
    const int rw = p.RingWidth();
    EXPECT_EQ(rw, 20);
    // The ring is opaque in its middle, clear at the centre and outside.
    EXPECT_EQ(p.RingImage().GetPixel(190, 100) >> 24, 255u);
    EXPECT_EQ(p.RingImage().GetPixel(100, 100) >> 24, 0u);
    EXPECT_EQ(p.RingImage().GetPixel(2, 2) >> 24, 0u);
    EXPECT_EQ(p.HueColorAt(10, 0), 0xFFFF0000u);
    EXPECT_EQ(p.HueColorAt(0, 10) & 0xFFFFFFu, 0x7FFF00u);   // hue 90 straight below

    // Exactly at either edge of the ring no hue drag starts.
    for (int x : {100 + 101, 100 + 101 - rw}) {
        p.MouseDown(x, 100);
        EXPECT_FALSE(p.IsDraggingHue()) << x;
        p.MouseUp();
    }
    p.MouseDown(100, 190);
    EXPECT_TRUE(p.IsDraggingHue());
    EXPECT_NEAR(p.Angle(), std::acos(0.0), 1e-12);
    p.MouseUp();
    // The square's top-right pixel shows the ring's hue at that angle.
    const reru::NRECT sq = p.SquareRect();
    p.MouseDown(sq.x + sq.width - 1, sq.y);
    EXPECT_TRUE(p.IsDraggingSquare());
    EXPECT_EQ(p.GetColor(), p.HueColorOfAngle(p.Angle()));
    p.MouseUp();

    p.SetColor(0xFF808080);
    EXPECT_EQ(p.Angle(), 0.0);
    EXPECT_EQ(p.GetColor(), 0xFF808080u);

    p.Draw(0xFFF0F0F0);
    EXPECT_EQ(p.View().GetPixel(0, 0), 0xFFF0F0F0u);
    EXPECT_EQ(p.View().GetPixel(100, 10) & 0xFFFFFFu, p.HueColorAt(0, -90) & 0xFFFFFFu);
}

TEST(ColorPalette, TooNarrowPickersNeverLayOut)
{
    reru::CColorPalette p;
    MakeSquareAndBar(p);
    p.Resize(24, 60);
    EXPECT_EQ(p.SquareRect(), reru::NRECT(0, 0, 100, 100));
    EXPECT_EQ(p.View().Width(), 24);
    p.Resize(0, 60);
    EXPECT_EQ(p.View().Width(), 24);
}

TEST(ColorPalette, SwatchesAndFrames)
{
    reru::CImage32 image(35, 35);
    image.Fill(0xFFFFFFFF);
    reru::DrawColorPair(image, 0xFF112233, 0xFF445566, 35, 25, true);
    EXPECT_EQ(image.GetPixel(10, 10), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(30, 30), 0xFF445566u);
    EXPECT_EQ(image.GetPixel(0, 5), 0xFFFF0000u);   // two-pixel red frame
    EXPECT_EQ(image.GetPixel(1, 5), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(2, 5), 0xFF112233u);

    reru::CImage32 checker(20, 20);
    checker.Fill(0xFF000000);
    reru::DrawCheckerSwatch(checker, 3, false);
    EXPECT_EQ(checker.GetPixel(1, 1), 0xFF000000u);
    EXPECT_EQ(checker.GetPixel(3, 3), 0xFF808080u);
    EXPECT_EQ(checker.GetPixel(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(checker.GetPixel(8, 4), 0xFFE0E0E0u);
    reru::DrawCheckerSwatch(checker, 3, true);
    EXPECT_EQ(checker.GetPixel(1, 1), 0xFFFF0000u);
}
