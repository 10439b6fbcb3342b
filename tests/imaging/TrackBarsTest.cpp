#include <gtest/gtest.h>

#include "imaging/ControlDrawing.h"
#include "imaging/TrackBars.h"
#include "image/Image32.h"

namespace {

// The levels bar: limits 0..255 with knobs at 0, 128 and 255 on a 256-pixel bar at (10, 20).
void MakeLevels(reru::CMultiTrackBar& bar)
{
    bar.SetRect(10, 20, 256, 12);
    bar.SetRange(0, 256, 255);
    bar.AddValue(0);
    bar.AddValue(128);
    bar.AddValue(255);
}

} // namespace

TEST(MultiTrackBar, DraggedKnobStaysBetweenItsNeighbours)
{
    reru::CMultiTrackBar bar;
    MakeLevels(bar);
    bar.MouseDown(10 + 128, 25);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(bar.DragIndex(), 1);
    bar.MouseMove(10 + 0, 0);
    EXPECT_EQ(bar.GetValue(1), 1.0);
    bar.MouseMove(10 + 300, 0);
    EXPECT_EQ(bar.GetValue(1), 254.0);
    bar.MouseMove(10 + 50, 99);   // y plays no part
    EXPECT_EQ(bar.GetValue(1), 50.0);
    bar.MouseUp();
    bar.MouseMove(10 + 90, 25);
    EXPECT_EQ(bar.GetValue(1), 50.0);
    EXPECT_EQ(bar.GetValue(0), 0.0);
    EXPECT_EQ(bar.GetValue(2), 255.0);
    EXPECT_EQ(bar.GetValue(3), 0.0);

    // The end knobs stop at the limits.
    bar.MouseDown(10 + 250, 25);
    EXPECT_EQ(bar.DragIndex(), 2);
    bar.MouseMove(10 + 400, 25);
    EXPECT_EQ(bar.GetValue(2), 255.0);
    bar.MouseUp();
}

TEST(MultiTrackBar, PressesOutsideOrOnADisabledBarDoNothing)
{
    reru::CMultiTrackBar bar;
    MakeLevels(bar);
    bar.MouseDown(9, 25);
    bar.MouseDown(10 + 256, 25);
    bar.MouseDown(50, 19);
    bar.MouseDown(50, 32);
    EXPECT_FALSE(bar.IsDragging());
    bar.SetEnabled(false);
    bar.MouseDown(50, 25);
    EXPECT_FALSE(bar.IsDragging());
    bar.Draw();
    EXPECT_EQ(bar.View().GetPixel(0, 0), 0xFFC0C0C0u);
    EXPECT_EQ(bar.View().GetPixel(128, 6), 0xFFC0C0C0u);

    reru::CMultiTrackBar empty;
    empty.MouseDown(5, 5);
    EXPECT_FALSE(empty.IsDragging());
}

TEST(MultiTrackBar, RangesOrderAndCentring)
{
    reru::CMultiTrackBar bar;
    MakeLevels(bar);
    bar.CenterBetween(1);
    EXPECT_EQ(bar.GetValue(1), 127.5);
    bar.CenterBetween(0);   // no left neighbour
    EXPECT_EQ(bar.GetValue(0), 0.0);

    bar.SetRange(5, 5, 5);
    EXPECT_EQ(bar.PixelToValue(128), 128.0);
    EXPECT_EQ(bar.ValueToPixel(64), 64.0);

    // Without order a knob may pass its neighbours, still inside the limits.
    bar.SetValueUnordered(1, 300);
    EXPECT_EQ(bar.GetValue(1), 255.0);
    bar.SetValue(0, 200);
    EXPECT_EQ(bar.GetValue(0), 200.0);
    bar.SetValue(0, 255);   // right neighbour at 255: stays one gap below it
    EXPECT_EQ(bar.GetValue(0), 254.0);

    // Equal knobs: a press picks the lower index.
    reru::CMultiTrackBar twins;
    twins.SetRect(0, 0, 100, 10);
    twins.AddValue(40);
    twins.AddValue(40);
    twins.MouseDown(90, 5);
    EXPECT_EQ(twins.DragIndex(), 0);
    // The first knob cannot pass the second that sits at the same value.
    EXPECT_EQ(twins.GetValue(0), 39.0);
}

TEST(MultiTrackBar, PaintsKnobsAndBorderOverTheBackground)
{
    reru::CMultiTrackBar bar;
    bar.SetRect(0, 0, 100, 10);
    bar.AddValue(50);
    bar.AddValue(80);
    bar.Background().Fill(0xFF00FF00);
    reru::CImage32 target(120, 30);
    target.Fill(0xFFFFFFFF);
    bar.DrawTo(target);
    EXPECT_EQ(target.GetPixel(0, 0), 0xFF606060u);          // border
    EXPECT_EQ(target.GetPixel(30, 5), 0xFF00FF00u);         // background
    EXPECT_EQ(target.GetPixel(50, 6) & 0x00FFFFFFu, 0u);    // triangle knob under its tip
    EXPECT_EQ(target.GetPixel(80, 6) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(target.GetPixel(110, 5), 0xFFFFFFFFu);        // outside the bar

    // One knob with an image: blue is see-through.
    reru::CMultiTrackBar one;
    one.SetRect(0, 0, 100, 10);
    one.AddValue(50);
    reru::CImage32 knob(4, 4);
    knob.Fill(0xFF0000FF);
    knob.SetPixel(1, 1, 0xFFFF0000);
    one.AddKnobImage(knob, 2);
    one.Draw();
    EXPECT_EQ(one.View().GetPixel(49, 3), 0xFFFF0000u);
    EXPECT_EQ(one.View().GetPixel(48, 2), 0xFFFFFFFFu);
}

TEST(SingleTrackBar, DragsThroughTheMapperPastTheEnd)
{
    reru::CSingleTrackBar bar;
    bar.SetRect(5, 0, 120, 15);
    const double map[][2] = {{0, 0}, {0.5, 25}, {0.75, 50}, {1.0, 100}, {1.5, 500}, {2.0, 2000}};
    for (const auto& p : map)
        bar.AddMapPoint(p[0], p[1]);

    // Until a lower limit is set, every value is raised to the placeholder.
    bar.SetValue(10);
    EXPECT_EQ(bar.GetValue(), 999999.0);
    bar.SetLowerLimit(1);
    bar.SetValue(0.5);
    EXPECT_EQ(bar.GetValue(), 1.0);
    bar.SetValue(25);
    EXPECT_EQ(bar.Position(), 60.0);

    bar.MouseDown(5 + 90, 7);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_EQ(bar.GetValue(), 50.0);
    bar.MouseMove(5 + 180, 100);   // half a bar beyond its end
    EXPECT_EQ(bar.GetValue(), 500.0);
    bar.MouseMove(0, 0);           // left of the bar: position 0, no lower limit in a drag
    EXPECT_EQ(bar.GetValue(), 0.0);
    bar.MouseUp();
    bar.MouseMove(5 + 60, 0);
    EXPECT_EQ(bar.GetValue(), 0.0);
    bar.MouseDown(4, 7);
    EXPECT_FALSE(bar.IsDragging());
}

TEST(SingleTrackBar, FillReachesThePosition)
{
    reru::CSingleTrackBar bar;
    bar.SetRect(0, 0, 100, 10);
    bar.AddMapPoint(0, 0);
    bar.AddMapPoint(1, 100);
    bar.SetLowerLimit(0);
    bar.SetValue(40);
    bar.Draw();
    EXPECT_EQ(bar.View().GetPixel(40, 5), 0xFF3399FFu);
    EXPECT_EQ(bar.View().GetPixel(41, 5), 0xFFFFFFFFu);
    EXPECT_EQ(bar.View().GetPixel(1, 5), reru::MixColour(0xFFC8E3F3, 0xFF80C4F7, 2));
    EXPECT_EQ(bar.View().GetPixel(39, 5), reru::MixColour(0xFFC8E3F3, 0xFF80C4F7, 39 * 255 / 100));
    EXPECT_EQ(bar.View().GetPixel(0, 5), 0xFF606060u);
    // Far beyond the end the whole bar is filled and nothing is drawn outside.
    bar.SetValue(1e12);
    bar.Draw();
    EXPECT_NE(bar.View().GetPixel(98, 5), 0xFFFFFFFFu);
}

TEST(StepTrackBar, CellsOfTwentyPixels)
{
    reru::CStepTrackBar bar;
    bar.SetRect(10, 0, 100, 10);
    bar.SetRange(1, 5, 3);
    EXPECT_EQ(bar.StepCount(), 5);
    EXPECT_EQ(bar.GetValue(), 3);
    struct Case {
        int x;
        int value;
    } cases[] = {{10, 1}, {10 + 39, 2}, {10 + 40, 3}, {10 + 99, 5}, {10 + 100, 5}, {10 + 500, 5}};
    for (const Case& c : cases) {
        bar.MouseDown(10, 5);
        bar.MouseMove(c.x);
        EXPECT_EQ(bar.GetValue(), c.value) << c.x;
        bar.MouseUp();
    }
    bar.MouseDown(10 + 50, 5);
    bar.MouseMove(-300);   // left of the bar ends at the minimum
    EXPECT_EQ(bar.GetValue(), 1);
    bar.MouseUp();
    EXPECT_FALSE(bar.IsDragging());
    bar.MouseMove(10 + 80);
    EXPECT_EQ(bar.GetValue(), 1);

    bar.SetValue(9);
    EXPECT_EQ(bar.GetValue(), 5);
    bar.SetValue(2);
    bar.Draw();
    const uint32_t on = reru::MixColour(0xFFC8E3F3, 0xFF80C4F7, 128);
    EXPECT_EQ(bar.View().GetPixel(0, 5), 0xFF808080u);
    EXPECT_EQ(bar.View().GetPixel(25, 5), on);
    EXPECT_EQ(bar.View().GetPixel(45, 5), 0xFFFFFFFFu);
    EXPECT_EQ(bar.View().GetPixel(40, 5), 0xFF808080u);

    bar.SetEnabled(false);
    bar.MouseDown(10 + 90, 5);
    EXPECT_FALSE(bar.IsDragging());
    bar.Draw();
    EXPECT_EQ(bar.View().GetPixel(25, 5), 0xFFC0C0C0u);
}

TEST(ControlDrawing, LinesRectsAndClamps)
{
    reru::CImage32 image(8, 6);
    image.Fill(0xFFFFFFFF);
    reru::DrawLine(image, 0, 0, 7, 3, 0xFF000000, 255);
    // One pixel per column, the row rounded.
    for (int x = 0; x < 8; ++x) {
        const int y = int(x * 3.0 / 7 + 0.5);
        EXPECT_EQ(image.GetPixel(x, y), 0xFF000000u) << x;
    }
    int black = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            black += image.GetPixel(x, y) == 0xFF000000u;
    EXPECT_EQ(black, 8);

    // Far outside ends draw only what lands inside, without walking the whole line.
    image.Fill(0xFFFFFFFF);
    reru::DrawLine(image, -1e9, 2, 1e9, 2, 0xFF000000, 255);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(image.GetPixel(x, 2), 0xFF000000u);

    // A rectangle's border is blended once per pixel, corners included; 1 x 1 grows to 2 x 2.
    image.Fill(0xFFFFFFFF);
    reru::DrawRect(image, 1, 1, 4, 3, 0xFF000000, 128);
    const uint32_t half = image.GetPixel(2, 1);
    EXPECT_NE(half, 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(1, 1), half);
    EXPECT_EQ(image.GetPixel(4, 3), half);
    EXPECT_EQ(image.GetPixel(1, 2), half);
    EXPECT_EQ(image.GetPixel(2, 2), 0xFFFFFFFFu);
    image.Fill(0xFFFFFFFF);
    reru::DrawRect(image, 6, 4, 1, 0, 0xFF000000, 255);
    EXPECT_EQ(image.GetPixel(7, 5), 0xFF000000u);

    int v = 5;
    reru::Clamp(v, 0, 3);
    EXPECT_EQ(v, 3);
    v = -2;
    reru::Clamp(v, 0, 3);
    EXPECT_EQ(v, 0);
    double d = 1.5;
    reru::Clamp(d, 2.0, 1.0);   // low first, then high
    EXPECT_EQ(d, 1.0);
}
