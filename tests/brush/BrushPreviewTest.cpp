/*
 * Renders brush previews into small images and checks the pixels and the returned message, which
 * is empty unless a script fails. RenderBrushPreview paints its own background over the image,
 * draws a sample stroke across it and, for script brushes, passes back the error text. The checks
 * count pixels or probe single spots away from the stroke, so they don't depend on its exact
 * shape.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.h"
#include "brush/BrushPreview.h"

namespace {

using reru::CBrushInfo;
using reru::CImage32;
using reru::RenderBrushPreview;

// Rebuilds the background a preview starts from. Colours and cell layout must match those of
// RenderBrushPreview, or the comparisons below fail.
CImage32 Checker(int w, int h)
{
    CImage32 image(w, h);
    image.FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 5, 0, 0);
    return image;
}

bool Same(const CImage32& a, const CImage32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// Looks at the lowest byte alone, which is blue. Both checkerboard tones have at least 0xE8 there,
// so with the limits used here (64 and 1) the background never counts.
int CountDark(const CImage32& image, uint32_t below)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.GetPixel(x, y) & 0xFF) < below)
                ++n;
    return n;
}

TEST(BrushPreview, EmptyImagesAndMissingBrushes)
{
    CBrushInfo pen;
    CImage32 empty;
    EXPECT_EQ(RenderBrushPreview(&pen, empty, 1, false, 0), "");
    CImage32 image(60, 30);
    // The fill makes sure the checkerboard found afterwards was painted by the call, even though
    // there is no brush to draw with.
    image.Fill(0xFF123456);
    EXPECT_EQ(RenderBrushPreview(nullptr, image, 1, false, 0), "");
    EXPECT_TRUE(Same(image, Checker(60, 30)));
}

TEST(BrushPreview, PenDrawsABandAcrossTheMiddle)
{
    CBrushInfo pen;
    pen.size = 6;
    CImage32 image(120, 40);
    EXPECT_EQ(RenderBrushPreview(&pen, image, 7, false, 0), "");
    EXPECT_GT(CountDark(image, 64), 50);
    // The stroke starts at 5 % of 95 % of the width: left of it the checkerboard shows.
    EXPECT_EQ(image.GetPixel(1, 20), Checker(120, 40).GetPixel(1, 20));
}

TEST(BrushPreview, LimitSizeDrawsAtHalfTheHeight)
{
    CBrushInfo big, small;
    // With the limit on, size 100 in a 40-pixel-high image is cut to 40 / 2 = 20, so it must match
    // the small brush pixel for pixel. The unlimited render shows that the cut makes a difference.
    big.size = 100;
    small.size = 20;
    CImage32 limited(160, 40), direct(160, 40), unlimited(160, 40);
    RenderBrushPreview(&big, limited, 3, true, 0);
    RenderBrushPreview(&small, direct, 3, false, 0);
    RenderBrushPreview(&big, unlimited, 3, false, 0);
    EXPECT_TRUE(Same(limited, direct));
    EXPECT_FALSE(Same(limited, unlimited));
}

TEST(BrushPreview, EraserShowsAGreyBandWithTheCheckerboardWhereItErased)
{
    CBrushInfo eraser;
    eraser.SetEraser();
    eraser.size = 8;
    CImage32 image(120, 40);
    RenderBrushPreview(&eraser, image, 1, false, 0);
    // The corner lies outside the stroke and keeps the grey. That grey equals neither checkerboard
    // tone, so every pixel counted below was uncovered by the eraser.
    EXPECT_EQ(image.GetPixel(1, 1), 0xFFB0B0B0u);
    int checker = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (image.GetPixel(x, y) == 0xFFFFFFFFu || image.GetPixel(x, y) == 0xFFE8E8E8u)
                ++checker;
    EXPECT_GT(checker, 100);
}

TEST(BrushPreview, ScriptBrushesReturnTheirErrorAndKeepWhatTheyDrew)
{
    // The third call draws its square before it raises the error, so the dabs made up to then must
    // still be in the image next to the returned message.
    scripttest::ScriptBrush s("n = 0 function main(x, y) n = n + 1 "
                              "bs_rect(x - 2, y - 2, 4, 4, 0, 0, 0, 255) "
                              "if n == 3 then error('third dab failed') end end");
    CImage32 image(120, 40);
    const std::string message = RenderBrushPreview(&s.info, image, 1, false, 0);
    EXPECT_NE(message.find("third dab failed"), std::string::npos) << message;
    EXPECT_GT(CountDark(image, 1), 10);

    scripttest::ScriptBrush clean("function main(x, y) bs_rect(x - 2, y - 2, 4, 4, 0, 0, 0, 255) end "
                                  "function last(x, y) bs_setmode(1) bs_rect(0, 0, 3, 3, 0, 0, 0, 255) end");
    CImage32 second(120, 40);
    EXPECT_EQ(RenderBrushPreview(&clean.info, second, 1, false, 0), "");
    EXPECT_GT(CountDark(second, 1), 10);
    // The coverage last drew in drawing mode 1 was composited at the end of the stroke.
    EXPECT_EQ(second.GetPixel(1, 1), 0xFF000000u);
}

TEST(BrushPreview, ScriptsKnowTheyDrawAPreview)
{
    // The square is drawn only if bs_preview() returns true; otherwise the probed pixel would
    // still show the checkerboard.
    scripttest::ScriptBrush s("function main(x, y) if bs_preview() then bs_rect(0, 0, 5, 5, 255, 0, 0, 255) end end");
    CImage32 image(120, 40);
    RenderBrushPreview(&s.info, image, 1, false, 0);
    EXPECT_EQ(image.GetPixel(2, 2), 0xFFFF0000u);
}

} // namespace
