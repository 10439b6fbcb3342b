/*
 * Exercises copying, stretching, filling, line drawing, flattening and sampling on small images of
 * 1, 8, 16, 32 and 64 bits a pixel. Most tests fill an image with known values, make one call and
 * read back pixels on both sides of the expected edge. Source images are often tagged so that a
 * pixel tells which position it was copied from. The drawing calls cut their area to the image and
 * return false when nothing of it is left, which many of the checks rely on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/DrawMode.h"
#include "image/FillInfo.h"
#include "image/Image1.h"
#include "image/Image16.h"
#include "image/Image32.h"
#include "image/Image64.h"
#include "image/Image8.h"
#include "image/BlendModes.h"

namespace reru {
namespace {

// A pixel that names its own position.
uint32_t Tag(int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); }

// Tags stay distinct only while both coordinates are below 256, since y fills the low byte and x
// the one above it.
void FillTagged(CImage32& img)
{
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            img.SetPixel(x, y, Tag(x, y));
}

TEST(PlainDrawing, BltClipsAgainstBothImages)
{
    CImage32 src(10, 10), dst(5, 5);
    FillTagged(src);
    dst.Fill(0);
    // Source column 3 lands on column 0 and source row 0 on row 2, so rows 0 and 1 keep the fill
    // value.
    ASSERT_TRUE(dst.Blt(-3, 2, src));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dst.GetPixel(x, y), y < 2 ? 0u : Tag(x + 3, y - 2)) << x << "," << y;

    // Both positions miss by exactly one pixel: column 5 is just past the right edge, and 10
    // columns from -10 end at column -1.
    EXPECT_FALSE(dst.Blt(5, 0, src));
    EXPECT_FALSE(dst.Blt(-10, 0, src));
    // The source rectangle form.
    dst.Fill(0);
    // The arguments are the target position, the source, then the source position and size, so the
    // block covers only columns and rows 1 and 2.
    ASSERT_TRUE(dst.Blt(1, 1, src, 4, 6, 2, 2));
    EXPECT_EQ(dst.GetPixel(1, 1), Tag(4, 6));
    EXPECT_EQ(dst.GetPixel(2, 2), Tag(5, 7));
    EXPECT_EQ(dst.GetPixel(3, 3), 0u);

    // The record's mode and opacity reach the kernel.
    CImage32 ink(1, 1), paper(1, 1);
    ink.SetPixel(0, 0, 0xFFFFFFFF);
    paper.SetPixel(0, 0, 0xFF000000);
    TDrawMode m;
    m.mode = 6;
    m.opacity = 128;
    ASSERT_TRUE(paper.BltEx(m, 0, 0, ink));
    // White over black at opacity 128 gives 255 x 128 / 255 = 128, which is 0x80.
    EXPECT_EQ(paper.GetPixel(0, 0), 0xFF808080u);
}

TEST(PlainDrawing, BltOf8And1BitImages)
{
    CImage8 src8(4, 4), dst8(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src8.SetPixel(x, y, uint8_t(16 * y + x));
    dst8.Fill(0xEE);
    // The target is shifted by (2, -1): (2, 0) shows source (0, 1) = 16 and (3, 2) shows source
    // (1, 3) = 49. Row 3 would need source row 4, which does not exist, so it keeps 0xEE.
    ASSERT_TRUE(dst8.Blt(2, -1, src8));
    EXPECT_EQ(dst8.GetPixel(2, 0), 16);
    EXPECT_EQ(dst8.GetPixel(3, 2), 49);
    EXPECT_EQ(dst8.GetPixel(1, 0), 0xEE);
    EXPECT_EQ(dst8.GetPixel(2, 3), 0xEE);
    TDrawMode8 m8;
    m8.mode = 2;
    // The source pixel here is 0, so a plain copy would clear the target; under mode 2 it keeps
    // 0xEE.
    ASSERT_TRUE(dst8.BltEx(m8, 0, 0, src8, 0, 0, 1, 1));
    EXPECT_EQ(dst8.GetPixel(0, 0), 0xEE);

    // 1-bit blits move bits across byte boundaries.
    CImage1 src1, dst1;
    ASSERT_TRUE(src1.Resize(20, 2));
    ASSERT_TRUE(dst1.Resize(20, 2));
    src1.Fill(0);
    dst1.Fill(0);
    src1.SetPixel(0, 0, 1);
    src1.SetPixel(9, 1, 1);
    // A shift of 5 is no multiple of 8, so whole bytes cannot simply be copied; bit 9 of row 1 has
    // to arrive at bit 14.
    ASSERT_TRUE(dst1.Blt(5, 0, src1));
    EXPECT_EQ(dst1.GetPixel(5, 0), 1);
    EXPECT_EQ(dst1.GetPixel(14, 1), 1);
    EXPECT_EQ(dst1.GetPixel(0, 0), 0);
    TDrawMode1 m1;
    m1.mode = 4; // erase where the source is set
    ASSERT_TRUE(dst1.BltEx(m1, 5, 0, src1));
    EXPECT_EQ(dst1.GetPixel(5, 0), 0);
    EXPECT_FALSE(dst1.Blt(0, 2, src1));
}

TEST(PlainDrawing, StretchIsNearestNeighbourIn16Dot16)
{
    CImage32 src(2, 2), up(4, 4);
    FillTagged(src);
    // Each source pixel covers two columns and two rows, as the step is 2 / 4 = 0.5 source pixels.
    ASSERT_TRUE(up.StretchBlt(src));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(up.GetPixel(x, y), Tag(x / 2, y / 2)) << x << "," << y;

    CImage32 big(8, 8), down(4, 4);
    FillTagged(big);
    // The step is 2 here, and the first pixel of each 2 x 2 block is taken, not a mean: (1, 3)
    // reads (2, 6).
    ASSERT_TRUE(down.StretchBlt(big));
    EXPECT_EQ(down.GetPixel(1, 3), Tag(2, 6));
    EXPECT_EQ(down.GetPixel(3, 3), Tag(6, 6));

    // A destination partly off the image keeps the mapping of the rest.
    CImage32 part(4, 4);
    part.Fill(0);
    // The rectangle is position and size, so it spans columns -2 to 1. The two hidden columns use
    // up source column 0, which leaves source column 1 for both visible ones; rows work the same
    // way.
    ASSERT_TRUE(part.StretchBlt(NRECT(-2, -2, 4, 4), src));
    EXPECT_EQ(part.GetPixel(0, 0), Tag(1, 1));
    EXPECT_EQ(part.GetPixel(1, 1), Tag(1, 1));
    EXPECT_EQ(part.GetPixel(2, 2), 0u);
    EXPECT_FALSE(part.StretchBlt(NRECT(4, 0, 4, 4), src));
    EXPECT_FALSE(part.StretchBlt(NRECT(0, 0, 0, 4), src));

    // Odd ratios never read past the source rows.
    CImage32 odd(7, 3), wide(3, 1);
    FillTagged(wide);
    // The last column maps to 6 x 3 / 7 = 2.57 and reads source column 2; all three rows fall on
    // the single source row.
    ASSERT_TRUE(odd.StretchBltEx(TDrawMode(), 0, 0, 7, 3, wide, 0, 0, 3, 1));
    EXPECT_EQ(odd.GetPixel(6, 2), Tag(2, 0));
    EXPECT_EQ(odd.GetPixel(0, 0), Tag(0, 0));
}

TEST(PlainDrawing, FillsAndLinesClipAndReport)
{
    CImage32 img(8, 6);
    img.Fill(0x40000000);
    // Only columns 0 and 1 of rows 0 and 1 are left after the cut, so (2, 1) is the first pixel
    // outside.
    EXPECT_TRUE(img.FillRect(-2, -2, 4, 4, 0xFF0000FF));
    EXPECT_EQ(img.GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(img.GetPixel(2, 1), 0x40000000u);
    EXPECT_FALSE(img.FillRect(8, 0, 4, 4, 0));
    EXPECT_FALSE(img.FillRect(0, 0, 0, 4, 0));

    // Blending keeps each pixel's alpha.
    EXPECT_TRUE(img.BlendRect(0, 5, 8, 1, 0xFFFFFFFF, 255));
    // The colour turns fully white at opacity 255 while the alpha stays 0x40.
    EXPECT_EQ(img.GetPixel(3, 5), 0x40FFFFFFu);

    // Horizontal lines: either order, clamped ends, false off the image.
    img.Fill(0xFF000000);
    // The arguments are both ends, then the row. Both ends are included, so 10 and -5 become
    // columns 0 to 7.
    EXPECT_TRUE(img.DrawHLine(10, -5, 3, 0xFFFFFFFF, 255));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(img.GetPixel(x, 3), 0xFFFFFFFFu) << x;
    EXPECT_EQ(img.GetPixel(0, 2), 0xFF000000u);
    EXPECT_FALSE(img.DrawHLine(0, 7, -1, 0xFFFFFFFF, 255));
    EXPECT_FALSE(img.DrawHLine(0, 7, 6, 0xFFFFFFFF, 255));
    EXPECT_FALSE(img.DrawHLine(-9, -1, 0, 0xFFFFFFFF, 255));
    EXPECT_FALSE(img.DrawHLine(8, 20, 0, 0xFFFFFFFF, 255));

    // Lines composite source-over: transparent pixels take the colour's alpha.
    CImage32 clear(4, 4);
    clear.Fill(0);
    EXPECT_TRUE(clear.DrawHLine(0, 1, 0, 0xFFFF0000, 128));
    EXPECT_EQ(clear.GetPixel(0, 0), 0x80FF0000u);
    // The arguments are the column, then both ends; rows -2 to 5 are cut to 0 to 3.
    EXPECT_TRUE(clear.DrawVLine(3, 5, -2, 0xFFFF0000, 128));
    EXPECT_EQ(clear.GetPixel(3, 0), 0x80FF0000u);
    EXPECT_EQ(clear.GetPixel(3, 3), 0x80FF0000u);
    EXPECT_FALSE(clear.DrawVLine(4, 0, 3, 0xFFFF0000, 128));
    EXPECT_FALSE(clear.DrawVLine(0, 4, 9, 0xFFFF0000, 128));

    // Unlike DrawHLine, the row comes first here. Pixel 2 is covered for three quarters and gets
    // 192 of 255, pixel 5 for half and gets 127.
    EXPECT_TRUE(img.DrawHLineAA(0, 2.25, 5.5, 0xFFFFFFFF, 255));
    EXPECT_EQ(img.GetPixel(2, 0), 0xFFC0C0C0u);
    EXPECT_EQ(img.GetPixel(5, 0), 0xFF7F7F7Fu);
    EXPECT_FALSE(img.DrawHLineAA(6, 0, 3, 0xFFFFFFFF, 255));
}

// Vertical lines drawn together row by row give the pixels of one DrawVLine
// per line in the same order: lines on one column (the later blended over the
// earlier), lines off the image, spans in either order and cut at the edges,
// over opaque, translucent and empty pixels.
TEST(PlainDrawing, VerticalLinesTogetherGiveOneLineAtATime)
{
    using Mark = CImage32::TVLineMark;
    struct Case {
        std::vector<Mark> marks;
        int y0, y1;
        bool drawn;
    };
    // One visible line is enough for true: the third case has lines just off both sides and on
    // both edge columns. The last three draw nothing because of their columns, their rows or an
    // empty list.
    const Case cases[] = {
        {{{1, 0xFFFF0000u, 128}, {4, 0x80FFFFFFu, 32}, {6, 0xFF0000FFu, 255}}, 0, 8, true},
        {{{3, 0xFF00FF00u, 64}, {3, 0xFFFFFFFFu, 64}, {2, 0x00000000u, 200}, {3, 0xFF102030u, 112}}, 7, -3, true},
        {{{-1, 0xFFFF0000u, 255}, {9, 0xFFFF0000u, 255}, {0, 0xFF00FFFFu, 90}, {8, 0xFF00FFFFu, 90}}, 2, 5, true},
        {{{-2, 0xFFFF0000u, 255}, {12, 0xFFFF0000u, 255}}, 0, 8, false},
        {{{5, 0xFFFF0000u, 255}}, 9, 14, false},
        {{}, 0, 8, false},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        CImage32 together(9, 9), apart(9, 9);
        // Rows 0 to 2 are opaque, 3 to 5 translucent and 6 to 8 empty, so every line long enough
        // meets all three kinds of background.
        for (CImage32* img : {&together, &apart})
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x)
                    img->SetPixel(x, y, y < 3 ? 0xFF405060u : y < 6 ? 0x80304050u : 0u);
        EXPECT_EQ(together.DrawVLines(c.marks.data(), int(c.marks.size()), c.y0, c.y1), c.drawn) << n;
        // The list order must be kept, because blending two colours on one column gives a
        // different pixel when they are swapped.
        for (const Mark& m : c.marks)
            apart.DrawVLine(m.x, c.y0, c.y1, m.colour, m.opacity);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(together.GetPixel(x, y), apart.GetPixel(x, y)) << n << " at " << x << "," << y;
    }
    // The lines really blend: a half-opaque red over opaque black.
    CImage32 black(2, 2);
    black.Fill(0xFF000000u);
    const Mark red{1, 0xFFFF0000u, 128};
    EXPECT_TRUE(black.DrawVLines(&red, 1, 0, 1));
    EXPECT_EQ(black.GetPixel(1, 1), 0xFF800000u);
    EXPECT_EQ(black.GetPixel(0, 1), 0xFF000000u);
}

TEST(PlainDrawing, EightBitFillsLinesAndOps)
{
    CImage8 img(6, 3);
    img.Fill(100);
    EXPECT_TRUE(img.FillRect(4, 1, 5, 5, 7));
    EXPECT_EQ(img.GetPixel(5, 2), 7);
    EXPECT_EQ(img.GetPixel(3, 2), 100);
    TFillInfo8 keep;
    keep.mode = 6;
    keep.value = 50;
    // With mode 6 the larger value wins here: 100 stays over 50, while the 7 drawn before rises to
    // 50.
    EXPECT_TRUE(img.FillRectEx(keep, NRECT(0, 0, 6, 3)));
    EXPECT_EQ(img.GetPixel(0, 0), 100);
    EXPECT_EQ(img.GetPixel(5, 2), 50);
    EXPECT_FALSE(img.FillRectEx(keep, NRECT(0, 3, 6, 1)));

    // Columns 1 to 5 move from 100 towards 200 by 128 / 255, which gives 150; column 0 lies
    // outside the line.
    EXPECT_TRUE(img.DrawHLine(9, 1, 0, 200, 128)); // mixes by the opacity
    EXPECT_EQ(img.GetPixel(0, 0), 100);
    EXPECT_EQ(img.GetPixel(1, 0), 150);
    EXPECT_EQ(img.GetPixel(5, 0), 150);
    EXPECT_FALSE(img.DrawHLine(0, 5, 3, 200, 128));
    EXPECT_TRUE(img.DrawHLineAA(1, 0, 6, 255, 255));
    EXPECT_EQ(img.GetPixel(5, 1), 255);
    EXPECT_FALSE(img.DrawHLineAA(-1, 0, 6, 255, 255));

    img.Fill(0x0F);
    // Each op gets its own pixel of value 0x0F: 0 is AND, 1 is OR, 2 is XOR and 3 inverts. The
    // unknown op 9 changes nothing, yet the call still returns true.
    EXPECT_TRUE(img.ApplyOp(0, 0, 1, 1, 0, 0x3C));
    EXPECT_TRUE(img.ApplyOp(1, 0, 1, 1, 1, 0x30));
    EXPECT_TRUE(img.ApplyOp(2, 0, 1, 1, 2, 0xFF));
    EXPECT_TRUE(img.ApplyOp(3, 0, 1, 1, 3, 0));
    EXPECT_TRUE(img.ApplyOp(4, 0, 1, 1, 9, 0));
    EXPECT_EQ(img.GetPixel(0, 0), 0x0C);
    EXPECT_EQ(img.GetPixel(1, 0), 0x3F);
    EXPECT_EQ(img.GetPixel(2, 0), 0xF0);
    EXPECT_EQ(img.GetPixel(3, 0), 0xF0);
    EXPECT_EQ(img.GetPixel(4, 0), 0x0F);
    EXPECT_FALSE(img.ApplyOp(6, 0, 1, 1, 3, 0));
}

TEST(PlainDrawing, CheckerboardCellsAndOffsets)
{
    const uint32_t a = 0xFFFFFFFF, b = 0xFFC0C0C0;
    CImage32 img(32, 32);
    // The size is the whole period, two cells wide, so 16 gives cells of 8 pixels and the pattern
    // repeats at column 16.
    ASSERT_TRUE(img.FillChecker(a, b, 16));
    EXPECT_EQ(img.GetPixel(0, 0), a);
    EXPECT_EQ(img.GetPixel(7, 7), a);
    EXPECT_EQ(img.GetPixel(8, 0), b);
    EXPECT_EQ(img.GetPixel(0, 8), b);
    EXPECT_EQ(img.GetPixel(8, 8), a);
    EXPECT_EQ(img.GetPixel(16, 0), a);

    // Offsets shift the grid; negative ones wrap into the period.
    ASSERT_TRUE(img.FillCheckerOffset(a, b, 16, -4, 0));
    // An offset of -4 moves the pattern four columns left, so the colour change from column 8 now
    // falls on column 4.
    EXPECT_EQ(img.GetPixel(3, 0), a);
    EXPECT_EQ(img.GetPixel(4, 0), b);
    EXPECT_EQ(img.GetPixel(12, 0), a);

    img.Fill(0);
    // With a period of 4 the cells are 2 pixels wide. Pixel (30, 28) is in cell (15, 14), an odd
    // sum, and gets b; (30, 30) is in cell (15, 15) and gets a.
    ASSERT_TRUE(img.FillCheckerRect(30, 28, 10, 10, a, b, 4, 0, 0));
    EXPECT_EQ(img.GetPixel(29, 29), 0u);
    EXPECT_EQ(img.GetPixel(30, 28), b) << "the grid is anchored at the image origin";
    EXPECT_EQ(img.GetPixel(30, 30), a);
    EXPECT_FALSE(img.FillChecker(a, b, 0));
}

TEST(PlainDrawing, FlattenOntoColourAndChecker)
{
    CImage32 img(3, 1);
    img.SetPixel(0, 0, 0x80FF0000);
    img.SetPixel(1, 0, 0x00123456);
    img.SetPixel(2, 0, 0xFF010203);
    ASSERT_TRUE(img.FlattenOnColour(0x00FFFFFF));
    // White shows through by 127 / 255, so green and blue become 0x7F while red stays full, and
    // the result is opaque.
    EXPECT_EQ(img.GetPixel(0, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(img.GetPixel(1, 0), 0x00FFFFFFu) << "a transparent pixel takes the colour value whole";
    EXPECT_EQ(img.GetPixel(2, 0), 0xFF010203u);

    CImage32 chk(4, 1);
    chk.Fill(0);
    chk.SetPixel(3, 0, 0x80000000);
    // The cells are two pixels wide, so columns 2 and 3 lie on black; half-transparent black over
    // black ends as opaque black.
    ASSERT_TRUE(chk.FlattenOnChecker(0xFFFFFFFF, 0xFF000000, 4));
    EXPECT_EQ(chk.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(chk.GetPixel(2, 0), 0xFF000000u);
    EXPECT_EQ(chk.GetPixel(3, 0), 0xFF000000u);
    EXPECT_FALSE(chk.FlattenOnColour(4, 0, 1, 1, 0));
}

TEST(PlainDrawing, ApplyOpOn32BitPixels)
{
    struct TCase {
        int op;
        uint32_t pixel, value, want;
    };
    // Ops 0 to 3 work on all four bytes, alpha included. In the op 5 rows white turns fully
    // transparent, while black keeps its alpha and takes the value's colour. Op 6 turns red into
    // its luma 76 (0x4C) and keeps alpha; op 7 leaves the pixel as it is and still succeeds.
    const TCase cases[] = {
        {0, 0xF0F0F0F0, 0x3C3C3C3C, 0x30303030},
        {1, 0xF0F0F0F0, 0x0F000000, 0xFFF0F0F0},
        {2, 0xFFFFFFFF, 0x00FF00FF, 0xFF00FF00},
        {3, 0x00FF00FF, 0, 0xFF00FF00},
        {4, 0x80FFFFFF, 0xFF000000, 0xFF808080}, // half white over black
        {4, 0x00123456, 0x40102030, 0x40102030}, // transparent shows the value
        {5, 0xFFFFFFFF, 0xFF000000, 0x00000000},
        {5, 0xFF000000, 0xFF000000, 0xFF000000},
        {5, 0x80000000, 0xFF123456, 0x80123456},
        {6, 0x40FF0000, 0, 0x404C4C4C},
        {7, 0x12345678, 0, 0x12345678},
    };
    for (const TCase& c : cases) {
        CImage32 img(2, 1);
        img.SetPixel(0, 0, c.pixel);
        img.SetPixel(1, 0, c.pixel);
        ASSERT_TRUE(img.ApplyOp(0, 0, 1, 1, c.op, c.value));
        EXPECT_EQ(img.GetPixel(0, 0), c.want) << "op " << c.op << " pixel " << std::hex << c.pixel;
        EXPECT_EQ(img.GetPixel(1, 0), c.pixel) << "outside the rectangle";
    }
    CImage32 img(2, 2);
    EXPECT_FALSE(img.ApplyOp(2, 0, 1, 1, 3, 0));
}

TEST(PlainDrawing, SinglePixelBlends)
{
    CImage32 img(2, 1);
    img.Fill(0);
    img.BlendPixel(0, 0, 0xFFFF0000, 128);
    EXPECT_EQ(img.GetPixel(0, 0), 0x80FF0000u) << "transparent: colour with alpha scaled";
    img.BlendPixel(0, 0, 0xFF00FF00, 255);
    EXPECT_EQ(img.GetPixel(0, 0), 0xFF00FF00u);
    img.SetPixel(1, 0, 0xFF000000);
    img.BlendPixel(1, 0, 0xFFFFFFFF, 128);
    EXPECT_EQ(img.GetPixel(1, 0), 0xFF808080u);
    // Columns -1 and 2 are just off either end, so the method has to check the range itself.
    img.BlendPixel(-1, 0, 0xFFFFFFFF, 255);
    img.BlendPixel(2, 0, 0xFFFFFFFF, 255);

    // As onto opaque, alpha kept; and only onto visible pixels.
    CImage32 c(3, 1);
    c.SetPixel(0, 0, 0x40000000);
    c.SetPixel(1, 0, 0x00000000);
    c.SetPixel(2, 0, 0xFF101010);
    c.BlendPixelColor(0, 0, 0xFFFFFFFF, 255);
    c.BlendPixelIfVisible(1, 0, 0xFFFFFFFF, 255);
    // The channels are added, not mixed: 0x10 + 0x20 = 0x30.
    c.AddPixel(2, 0, 0xFF202020, 255);
    EXPECT_EQ(c.GetPixel(0, 0), 0x40FFFFFFu);
    EXPECT_EQ(c.GetPixel(1, 0), 0u);
    EXPECT_EQ(c.GetPixel(2, 0), 0xFF303030u);

    EXPECT_EQ(c.GetPixelVisible(0, 0), 0x40FFFFFFu);
    EXPECT_EQ(c.GetPixelVisible(1, 0), 0u);
    EXPECT_EQ(c.GetPixelVisible(5, 0), 0u);
    // Luma ignores the alpha of 0x40, so this white pixel reads 255; the next position is below
    // the image and reads 0.
    EXPECT_EQ(c.GetLuma(0, 0), 255);
    EXPECT_EQ(c.GetLuma(0, 1), 0);

    CImage64 w;
    ASSERT_TRUE(w.Resize(1, 1));
    w.SetPixel(0, 0, 0);
    // Opacity runs to 65535 for 64-bit pixels, so 32768 is about half and becomes the alpha of a
    // transparent pixel.
    w.BlendPixel(0, 0, MakePixel64(65535, 0, 0, 65535), 32768);
    EXPECT_EQ(w.GetPixel(0, 0), MakePixel64(65535, 0, 0, 32768));
    w.BlendPixel(1, 0, MakePixel64(65535, 0, 0, 65535), 32768);
}

TEST(PlainDrawing, TwoByTwoMeans)
{
    CImage32 img(3, 3);
    img.Fill(0xFF000000);
    img.SetPixel(0, 0, 0xFFFFFFFF);
    img.SetPixel(2, 2, 0xFF123456);
    // One white pixel in four gives 255 / 4 = 63.75, cut to 63 (0x3F).
    EXPECT_EQ(img.Sample2x2(0, 0), 0xFF3F3F3Fu);
    EXPECT_EQ(img.Sample2x2InImage(0, 0), 0xFF3F3F3Fu);
    // This form needs the whole block inside the image; column 2 is the last one, so the result is
    // 0.
    EXPECT_EQ(img.Sample2x2InImage(2, 0), 0u);
    EXPECT_EQ(img.Sample2x2InImage(-1, 0), 0u);
    EXPECT_EQ(img.Sample2x2Clamp(2, 2), 0xFF123456u) << "the last column gives the pixel itself";
    EXPECT_EQ(img.Sample2x2Clamp(5, 9), 0xFF123456u);
    // Only positions past the right or bottom edge are pulled back in; a negative one gives 0.
    EXPECT_EQ(img.Sample2x2Clamp(0, -1), 0u);

    CImage8 g(3, 2);
    g.Fill(0);
    g.SetPixel(0, 0, 100);
    g.SetPixel(1, 1, 101);
    g.SetPixel(2, 1, 7);
    // The sum 100 + 101 over four pixels is 50.25, cut to 50.
    EXPECT_EQ(g.Sample2x2(0, 0), 50);
    EXPECT_EQ(g.Sample2x2InImage(1, 1), 0);
    EXPECT_EQ(g.Sample2x2Clamp(2, 0), 0);
    EXPECT_EQ(g.Sample2x2Clamp(2, 1), 7);

    CImage16 h;
    ASSERT_TRUE(h.Resize(2, 2));
    h.Fill(1000);
    h.SetPixel(1, 1, 1004);
    EXPECT_EQ(h.Sample2x2(0, 0), 1001);
    CImage64 q;
    ASSERT_TRUE(q.Resize(2, 2));
    q.Fill(MakePixel64(400, 0, 0, 65535));
    // Four alphas of 65535 add up to 262140, more than 16 bits hold, so the sum needs a wider type
    // than the channel.
    EXPECT_EQ(q.Sample2x2(0, 0), MakePixel64(400, 0, 0, 65535));
}

} // namespace
} // namespace reru
