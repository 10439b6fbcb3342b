#include <gtest/gtest.h>

#include "imaging/ToneCurve.h"
#include "image/Image32.h"

namespace {

void ExpectIdentity(const reru::CToneCurveData& c)
{
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(c.Table()[i], double(i)) << i;
}

} // namespace

TEST(ToneCurve, FreshCurveAndFlatCurves)
{
    reru::CToneCurve editor;
    for (int ch = 0; ch < 4; ++ch)
        ExpectIdentity(editor.Curve(ch));

    reru::CToneCurveData flat;
    flat.Points() = {{0, 64}, {255, 64}};
    flat.Update();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(flat.Table()[i], 64.0) << i;

    // A first point at x = 40: the entries before it hold its level.
    reru::CToneCurveData late;
    late.Points() = {{40, 30}, {255, 255}};
    late.Update();
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(late.Table()[i], 30.0) << i;
    EXPECT_NEAR(late.Table()[148], 142.5, 1.0);
    EXPECT_EQ(late.Table()[255], 255.0);
}

TEST(ToneCurve, PressOnTheCurveAddsAndDragsAPoint)
{
    reru::CToneCurve editor;
    editor.MouseDown(100, 100, 1);
    EXPECT_TRUE(editor.IsDragging());
    EXPECT_TRUE(editor.IsModified());
    ASSERT_EQ(editor.CurrentCurve().Points().size(), 3u);
    editor.MouseMove(100, 160);
    EXPECT_EQ(editor.CurrentCurve().Points()[1], reru::NPOINT(100, 160));
    // The curve now lifts the middle tones and still passes through its points.
    EXPECT_NEAR(editor.CurrentCurve().Table()[100], 160.0, 0.5);
    EXPECT_GT(editor.CurrentCurve().Table()[50], 50.0);
    // Entry 0 holds the highest sample that rounds to it, just above the start.
    EXPECT_GE(editor.CurrentCurve().Table()[0], 0.0);
    EXPECT_LT(editor.CurrentCurve().Table()[0], 1.0);
    editor.EndDrag();
    EXPECT_FALSE(editor.IsModified());
    EXPECT_FALSE(editor.IsDragging());

    // Dragged back onto the diagonal and removed with the other button: identity again.
    editor.MouseDown(100, 160, 1);
    editor.MouseMove(100, 100);
    editor.EndDrag();
    editor.MouseDown(100, 100, 2);
    EXPECT_EQ(editor.CurrentCurve().Points().size(), 2u);
    ExpectIdentity(editor.CurrentCurve());
}

TEST(ToneCurve, EndPointsStayMiddlePointsCanGo)
{
    reru::CToneCurve editor;
    editor.MouseDown(0, 0, 2);
    editor.MouseDown(255, 255, 2);
    EXPECT_EQ(editor.CurrentCurve().Points().size(), 2u);

    // An end point dragged out of the square is clamped.
    editor.MouseDown(0, 0, 1);
    editor.MouseMove(-30, 300);
    EXPECT_EQ(editor.CurrentCurve().Points()[0], reru::NPOINT(0, 255));
    editor.EndDrag();
    editor.Reset();

    // A middle point dragged out of the square is deleted and the drag ends.
    editor.MouseDown(128, 128, 1);
    ASSERT_EQ(editor.CurrentCurve().Points().size(), 3u);
    editor.MouseMove(128, 256);
    EXPECT_EQ(editor.CurrentCurve().Points().size(), 2u);
    EXPECT_FALSE(editor.IsDragging());
    ExpectIdentity(editor.CurrentCurve());
}

TEST(ToneCurve, PointsKeepTheirOrderAndFarPressesChangeNothing)
{
    reru::CToneCurve editor;
    editor.CurrentCurve().Points() = {{0, 0}, {10, 10}, {60, 60}, {255, 255}};
    editor.CurrentCurve().Update();
    editor.MouseDown(60, 60, 1);
    editor.MouseMove(5, 40);   // left past the neighbour at x = 10
    EXPECT_EQ(editor.CurrentCurve().Points()[2], reru::NPOINT(10, 40));
    editor.MouseMove(255, 40); // right past the end point
    EXPECT_EQ(editor.CurrentCurve().Points()[2], reru::NPOINT(254, 40));
    editor.EndDrag();

    const auto before = editor.CurrentCurve().Points();
    editor.MouseDown(10, 200, 1);
    EXPECT_EQ(editor.CurrentCurve().Points(), before);
    EXPECT_TRUE(editor.IsModified());
    EXPECT_FALSE(editor.IsDragging());
}

TEST(ToneCurve, ChannelsEditApartAndDraw)
{
    reru::CToneCurve editor;
    editor.SetChannel(2);
    editor.MouseDown(128, 128, 1);
    editor.MouseMove(128, 200);
    editor.EndDrag();
    EXPECT_EQ(editor.Curve(2).Points().size(), 3u);
    EXPECT_EQ(editor.Curve(0).Points().size(), 2u);

    reru::CImage32 image(256, 256);
    editor.Draw(image);
    // The current (green) curve opaque at its point's level, the others faint.
    EXPECT_EQ(image.GetPixel(128, 255 - 200), 0xFF000000u);       // the point's black square
    EXPECT_EQ(image.GetPixel(140, 255 - int(editor.Curve(2).Table()[140])), 0xFF00FF00u);
    const uint32_t faint = image.GetPixel(64, 255 - 64);
    EXPECT_NE(faint, 0xFFFFFFFFu);
    EXPECT_NE(faint, 0xFF000000u);
    EXPECT_EQ(image.GetPixel(0, 255) , 0xFFFFFFFFu);               // white centre of an end point
    EXPECT_EQ(image.GetPixel(200, 10), 0xFFFFFFFFu);

    reru::CToneCurveData copy;
    copy.Copy(editor.Curve(2));
    EXPECT_EQ(copy.Points(), editor.Curve(2).Points());
    EXPECT_EQ(copy.Table()[100], editor.Curve(2).Table()[100]);

    editor.Reset();
    EXPECT_EQ(editor.Channel(), 0);
    ExpectIdentity(editor.Curve(2));
}
