/*
 * Renders text blocks into images and checks sizes and single pixels against numbers worked out by
 * hand. The fixture installs a scripted font that draws each character as a solid box, so a
 * picture follows from the advances, the cell height and the block's settings alone. A test
 * usually gets a block from Block, changes some settings, then calls Render or RenderMask with a
 * resolution and reads the image back. The font also records the faces requested and the
 * characters drawn; these records grow through a test, so checks look at the last entry or clear
 * the list first.
 */
#include "objects/text/TextBalloon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/Image1.h"
#include "image/Image32.h"
#include "tests/image/ImageTestSupport.h"
#include "tests/objects/text/ScriptedFont.h"

namespace reru {
namespace {

// Opaque 0xAARRGGBB colours that share no colour channel, so a pixel of text cannot be mistaken
// for one of outline, and a blend of the two equals neither.
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGreen = 0xFF00FF00u;

uint32_t Alpha(uint32_t p) { return p >> 24; }

// In the scripted font 'a' advances 10 pixels and 'b' 9; a cell of 40 gives lines of
// 100 ("a" x 10) and 89 ("a" x 8 + "b") pixels.
class TextBalloonTest : public ::testing::Test {
protected:
    // Other characters would advance by half the cell height. With these two listed, widths stay
    // the same whatever size a test asks for.
    void SetUp() override { font_->advances = {{U'a', 10}, {U'b', 9}}; }

    // The unit is pixels, so the sizes do not depend on the resolution passed to Render; tests
    // about points must set the unit again. Anti-aliasing, alignment and outline keep their
    // defaults, and an empty list gives a block without lines.
    static CTextBalloon Block(std::initializer_list<const wchar_t*> lines, double cell = 40)
    {
        CTextBalloon b;
        b.SetFont(L"Scripted", 128);
        b.SetUnit(CTextBalloon::kUnitPixel);
        b.SetCharSize(cell);
        b.SetColor(kBlue);
        for (const wchar_t* line : lines)
            b.AddLine(line);
        return b;
    }

    // Each test gets a fresh fixture, so the records start empty, and the earlier text service is
    // put back when the test ends, even after a failed ASSERT.
    test::CScriptedFontScope font_;
};

// The odd width of the second line matters for centring: half of 89 is truncated to 44, which a
// block of even widths would not show.
const wchar_t* const k100 = L"aaaaaaaaaa";
const wchar_t* const k89 = L"aaaaaaaab";

// A size in points becomes size x resolution / 72: 10 at 600 dpi is 83.33, while 100 would be
// 833.3 and stops at 512. Sizes already in pixels are neither converted nor capped, so 800 stays
// 800. Negative values keep their sign, because spacings may be negative.
TEST_F(TextBalloonTest, SizesInPointsConvertAtTheResolutionAndStopAt512)
{
    CTextBalloon b;
    EXPECT_EQ(b.GetUnit(), CTextBalloon::kUnitPoint);
    EXPECT_NEAR(b.ToPixel(10, 600), 83.333, 0.001);
    EXPECT_EQ(b.ToPixel(100, 600), 512.0);
    EXPECT_EQ(b.ToPixel(7, 72), 7.0);
    EXPECT_EQ(b.ToPixel(-10, 72), -10.0);
    EXPECT_EQ(b.ToPixel(10, 0), 0.0);
    b.SetUnit(CTextBalloon::kUnitPixel);
    EXPECT_EQ(b.ToPixel(800, 600), 800.0);
    EXPECT_EQ(b.ToPixel(-3.5, 600), -3.5);

    struct Case {
        int unit;
        double size;
        int cell;
    };
    const Case cases[] = {{CTextBalloon::kUnitPoint, 10, 83},
                          {CTextBalloon::kUnitPoint, 100, 512},
                          {CTextBalloon::kUnitPixel, 800, 800}};
    // The width stays 10 for each cell height because the advance of 'a' is listed in the table;
    // only the height follows the size. The cell is a whole number, so 83.33 is requested as 83.
    for (const Case& c : cases) {
        CTextBalloon t = Block({L"a"});
        t.SetUnit(c.unit);
        t.SetCharSize(c.size);
        CImage32 out;
        t.Render(out, 600);
        ASSERT_FALSE(font_->requests.empty());
        EXPECT_EQ(font_->requests.back().cellHeight, c.cell) << c.size;
        EXPECT_EQ(out.Height(), c.cell);
        EXPECT_EQ(out.Width(), 10);
    }
}

TEST_F(TextBalloonTest, LinesStackAndAlignAgainstTheWidestLine)
{
    struct Case {
        int align;
        int offset; // of the 89-pixel line in the 100-pixel block
    };
    // Centre: 100 / 2 - 89 / 2 = 50 - 44, each half truncated.
    const Case cases[] = {{0, 0}, {1, 6}, {2, 11}, {7, 0}};
    // The first line fills rows 0 to 39 and the second rows 40 to 79. Alignment 7 is not a known
    // value and places the line as 0 does.
    for (const Case& c : cases) {
        CTextBalloon b = Block({k100, k89});
        b.SetAlign(c.align);
        CImage32 out;
        b.Render(out, 72);
        ASSERT_EQ(out.Width(), 100);
        ASSERT_EQ(out.Height(), 80);
        EXPECT_EQ(Alpha(out.GetPixel(0, 39)), 255u);
        EXPECT_EQ(Alpha(out.GetPixel(99, 0)), 255u);
        // At offset 0 there is no pixel to the left of the line to look at.
        if (c.offset > 0) {
            EXPECT_EQ(Alpha(out.GetPixel(c.offset - 1, 40)), 0u) << c.align;
        }
        EXPECT_EQ(Alpha(out.GetPixel(c.offset, 40)), 255u) << c.align;
        EXPECT_EQ(Alpha(out.GetPixel(c.offset + 88, 79)), 255u) << c.align;
        // End alignment gives 11 + 89 = 100, so the line touches the right border and the next
        // pixel would be outside the image.
        if (c.offset + 89 < 100) {
            EXPECT_EQ(Alpha(out.GetPixel(c.offset + 89, 79)), 0u) << c.align;
        }
    }
}

TEST_F(TextBalloonTest, AntiAliasedTextIsTheColourWithCoverageAsAlpha)
{
    // "ab" is 10 + 9 = 19 pixels wide. The empty second line still takes a full cell of 40, hence
    // the height of 80.
    CTextBalloon b = Block({L"ab", L""});
    CImage32 out;
    b.Render(out, 72);
    ASSERT_EQ(out.Width(), 19);
    ASSERT_EQ(out.Height(), 80);
    // The colour must be present even where alpha is 0. Otherwise scaling or blending the image
    // later could pull a foreign colour into the edges of the glyphs.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            ASSERT_EQ(out.GetPixel(x, y) & 0xFFFFFFu, kBlue & 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(Alpha(out.GetPixel(18, 39)), 255u);
    EXPECT_EQ(Alpha(out.GetPixel(0, 40)), 0u) << "the empty line is one pixel of nothing";
    // Black text on a white 32-bit canvas, anti-aliased.
    ASSERT_FALSE(font_->draws.empty());
    EXPECT_EQ(font_->draws[0].format, plat::TextPixelFormat::Bgra32);
    EXPECT_EQ(font_->draws[0].rgb, 0u);
    EXPECT_TRUE(font_->requests.back().style.antiAlias);
}

// Here the glyphs are drawn white on a grey canvas. The scripted font turns white into (255 x 11 +
// 255 x 16 + 255 x 5) / 32 = 255, full coverage, and a covered pixel comes out as exactly the
// block's colour.
TEST_F(TextBalloonTest, WithoutAntiAliasingGlyphsAreWholePixelsFromAGreyCanvas)
{
    CTextBalloon b = Block({L"ab"});
    b.SetAntiAlias(false);
    CImage32 out;
    b.Render(out, 72);
    ASSERT_EQ(out.Width(), 19);
    EXPECT_EQ(out.GetPixel(0, 0), kBlue);
    EXPECT_EQ(out.GetPixel(18, 39), kBlue);
    EXPECT_FALSE(font_->requests.back().style.antiAlias);
    EXPECT_EQ(font_->draws[0].format, plat::TextPixelFormat::Grey8);
    EXPECT_EQ(font_->draws[0].rgb, 0xFFFFFFu);
}

// An outline of 3 adds 3 pixels on all four sides: 100 + 6 by 40 + 6. The text therefore starts at
// (3, 3) and ends at (102, 42), and it must keep its own colour there although the outline is
// grown from the same shape.
TEST_F(TextBalloonTest, OutlineGrowsTheImageAndLiesBehindTheText)
{
    for (const bool aa : {true, false}) {
        CTextBalloon b = Block({k100});
        b.SetAntiAlias(aa);
        b.SetEdgePixel(3);
        b.SetEdgeColor(kGreen);
        CImage32 out;
        b.Render(out, 72);
        ASSERT_EQ(out.Width(), 106);
        ASSERT_EQ(out.Height(), 46);
        EXPECT_EQ(out.GetPixel(3, 3), kBlue);
        EXPECT_EQ(out.GetPixel(102, 42), kBlue);
        EXPECT_EQ(out.GetPixel(0, 20), kGreen);
        EXPECT_EQ(out.GetPixel(105, 20), kGreen);
        EXPECT_EQ(out.GetPixel(50, 0), kGreen);
        // The nearest text pixel is (3, 3). From (1, 1) it is the root of 8, about 2.8, away and
        // within the radius; from (0, 0) it is the root of 18, about 4.2, and beyond it.
        EXPECT_EQ(out.GetPixel(1, 1), kGreen) << "inside the disc of radius 3 around the corner";
        EXPECT_EQ(out.GetPixel(0, 0), 0u) << "outside it";
    }

    // A negative width, as a damaged file may hold, draws no outline at all.
    CTextBalloon b = Block({k100});
    b.SetEdgePixel(-5);
    b.SetEdgeColor(kGreen);
    CImage32 out;
    b.Render(out, 72);
    EXPECT_EQ(out.Width(), 100);
    EXPECT_EQ(out.Height(), 40);
    EXPECT_EQ(out.GetPixel(0, 0), kBlue);
}

TEST_F(TextBalloonTest, AnOutlineWiderThanAnyDialogOffersIsDrawn1024Wide)
{
    // Only a damaged file holds such a width; the grow costs time in proportion to it.
    CTextBalloon b = Block({L"a"});
    b.SetEdgePixel(100000);
    b.SetEdgeColor(kGreen);
    CImage32 out;
    b.Render(out, 72);
    EXPECT_EQ(out.Width(), 10 + 2 * 1024);
    EXPECT_EQ(out.Height(), 40 + 2 * 1024);
    EXPECT_EQ(out.GetPixel(1024, 1024), kBlue);
    // Row 1044 is level with the text, whose rows are 1024 to 1063, so column 0 is exactly 1024
    // from the first text column and just reached. The corner is further away on the diagonal and
    // stays empty.
    EXPECT_EQ(out.GetPixel(0, 1044), kGreen);
    EXPECT_EQ(out.GetPixel(0, 0), 0u);
}

// The flat block of 100 x 80 is turned clockwise, so a flat pixel (x, y) lands at (79 - y, x). The
// first line, rows 0 to 39, becomes columns 79 to 40, and the second ends up in columns 39 to 0.
TEST_F(TextBalloonTest, ColumnsTurnTheBlockSoTheFirstLineIsOnTheRight)
{
    CTextBalloon b = Block({k100, k89});
    b.SetColumn(true);
    CImage32 out;
    b.Render(out, 72);
    ASSERT_EQ(out.Width(), 80);
    ASSERT_EQ(out.Height(), 100);
    EXPECT_EQ(Alpha(out.GetPixel(79, 99)), 255u);
    EXPECT_EQ(Alpha(out.GetPixel(0, 88)), 255u);
    EXPECT_EQ(Alpha(out.GetPixel(0, 89)), 0u) << "the second column is 89 long, from the top";

    // The 11 pixels that end alignment puts before the shorter line in the flat layout become 11
    // empty rows above the second column.
    b.SetAlign(CTextBalloon::kAlignEnd);
    b.Render(out, 72);
    EXPECT_EQ(Alpha(out.GetPixel(0, 10)), 0u) << "end alignment is the bottom";
    EXPECT_EQ(Alpha(out.GetPixel(0, 11)), 255u);
}

// Compares a column block with the flat picture turned afterwards, pixel by pixel. The three lines
// are 100, 19 and 89 long, so a turn the wrong way or lines in reverse order would not match.
TEST_F(TextBalloonTest, ColumnsAreTheHorizontalPictureTurnedWithItsOutline)
{
    for (const bool aa : {true, false}) {
        CTextBalloon b = Block({k100, L"ab", k89});
        b.SetAntiAlias(aa);
        b.SetEdgePixel(5);
        b.SetEdgeColor(kGreen);
        b.SetAlign(CTextBalloon::kAlignCenter);
        CImage32 flat, column;
        b.Render(flat, 72);
        b.SetColumn(true);
        b.Render(column, 72);
        // The image is turned in place, so from here on its width and height are those of the
        // column picture.
        flat.RotateRight();
        ASSERT_EQ(column.Width(), flat.Width());
        ASSERT_EQ(column.Height(), flat.Height());
        for (int y = 0; y < flat.Height(); ++y)
            for (int x = 0; x < flat.Width(); ++x)
                ASSERT_EQ(column.GetPixel(x, y), flat.GetPixel(x, y)) << aa << " " << x << "," << y;
    }
}

// The size is that of the upright box around the turned block. For 100 x 40 at 30 degrees the
// width is 100 x 0.866 + 40 x 0.5 = 106.6 and the height 100 x 0.5 + 40 x 0.866 = 84.6. At 90
// degrees the computed cosine is a tiny number instead of 0, so rounding up without a tolerance
// could give 41 instead of 40.
TEST_F(TextBalloonTest, RotationFitsTheTurnedBlockAfterTheColumnTurn)
{
    struct Case {
        bool column;
        double degrees;
        int width, height;
    };
    const Case cases[] = {
        {false, 30, 107, 85},  // 106.6 x 84.6, rounded up
        {true, 30, 85, 107},   // the column turn first: 40 x 100 turned
        {false, 90, 40, 100},  // no pixel lost to rounding noise
        {false, -180, 100, 40},
    };
    for (const Case& c : cases) {
        for (const bool aa : {true, false}) {
            CTextBalloon b = Block({k100});
            b.SetColumn(c.column);
            b.SetAntiAlias(aa);
            b.SetRotation(c.degrees * 3.14159265358979323846 / 180);
            CImage32 out;
            b.Render(out, 72);
            EXPECT_EQ(out.Width(), c.width) << c.degrees;
            EXPECT_EQ(out.Height(), c.height) << c.degrees;
            EXPECT_EQ(out.GetPixel(out.Width() / 2, out.Height() / 2), kBlue);
            // At right angles the block fills the picture right into its corners, so empty corners
            // can be expected only for the slanted case.
            if (c.degrees == 30) {
                EXPECT_EQ(out.GetPixel(0, 0), 0u);
                EXPECT_EQ(out.GetPixel(out.Width() - 1, out.Height() - 1), 0u);
            }
        }
    }
}

// Worked widths for ten characters of 10: a margin of 3 gives 10 x 13 = 130, and -2 gives 9 x 8 +
// 10 = 82, since the last cell is not cut. Italic adds 40 / 2 = 20.
TEST_F(TextBalloonTest, SpacingsAndItalicShapeTheBlock)
{
    struct Case {
        double charMargin, lineMargin;
        bool italic;
        int lines;
        int width, height;
    };
    const Case cases[] = {
        {3, 0, false, 1, 130, 40},   // every advance + 3, trailing one included
        {-2, 0, false, 1, 82, 40},   // nine shortened advances; the last cell keeps 10
        {0, 5, false, 2, 100, 90},   // each line 40 + 5
        {0, -10, false, 3, 100, 120}, // overlapping lines: 90, plus room for every full line
        {0, 0, true, 1, 120, 40},    // italic adds half the size
    };
    for (const Case& c : cases) {
        CTextBalloon b = Block({});
        for (int i = 0; i < c.lines; ++i)
            b.AddLine(k100);
        b.SetCharMargin(c.charMargin);
        b.SetLineMargin(c.lineMargin);
        b.SetItalic(c.italic);
        CImage32 out;
        b.Render(out, 72);
        EXPECT_EQ(out.Width(), c.width) << c.charMargin << " " << c.lineMargin << " " << c.italic;
        EXPECT_EQ(out.Height(), c.height) << c.charMargin << " " << c.lineMargin << " " << c.italic;
    }

    // Overlapping lines are drawn 30 apart; the room below the last stays empty.
    CTextBalloon b = Block({k100, k100, k100});
    b.SetLineMargin(-10);
    CImage32 out;
    // The cases above drew into the same record. Without clearing it, the indices below would
    // point at their characters.
    font_->draws.clear();
    b.Render(out, 72);
    EXPECT_EQ(Alpha(out.GetPixel(0, 99)), 255u);
    EXPECT_EQ(Alpha(out.GetPixel(0, 100)), 0u);
    // Three lines of ten characters, so entries 10 and 20 are the first characters of the second
    // and third lines. The third starts at 60 and ends at row 99, while the image is 120 high.
    ASSERT_EQ(font_->draws.size(), 30u);
    EXPECT_EQ(font_->draws[10].y, 30);
    EXPECT_EQ(font_->draws[20].y, 60);

    // Italic room goes to the right, and alignment counts it.
    CTextBalloon it = Block({k100});
    it.SetItalic(true);
    it.SetAlign(CTextBalloon::kAlignEnd);
    it.Render(out, 72);
    // The block is 100 + 20 wide, and end alignment moves the line by the 20 pixels of italic
    // room. The scripted font does not slant its boxes, so the left edge is a straight one at
    // column 20.
    EXPECT_EQ(Alpha(out.GetPixel(19, 0)), 0u);
    EXPECT_EQ(Alpha(out.GetPixel(20, 0)), 255u);
}

TEST_F(TextBalloonTest, EmptyBlocksRenderTransparent)
{
    CTextBalloon none = Block({});
    CImage32 out;
    none.Render(out, 72);
    EXPECT_EQ(out.Width(), 1);
    EXPECT_EQ(out.Height(), 1);
    EXPECT_EQ(out.GetPixel(0, 0) >> 24, 0u);
    // The size is 0 + 2 x 4 = 8, not 9: the single pixel given for an empty block is a stand-alone
    // minimum and is not what the outline is added to. With no text to grow from, no outline
    // colour appears.
    none.SetEdgePixel(4);
    none.Render(out, 72);
    EXPECT_EQ(out.Width(), 8);
    EXPECT_EQ(out.Height(), 8);
    EXPECT_TRUE(out.IsAll(0));
}

// The mask holds 1 where there is text. Its size stays 100 x 80, without the outline's 6 pixels or
// the room a turn would need, and black text must mark pixels just as any colour does. Centring
// puts the second line at 6 to 94.
TEST_F(TextBalloonTest, MaskIgnoresOutlineColourAndRotationButNotColumns)
{
    CTextBalloon b = Block({k100, k89});
    b.SetAlign(CTextBalloon::kAlignCenter);
    b.SetEdgePixel(3);
    b.SetRotation(0.7);
    b.SetColor(0xFF000000u);
    CImage1 mask;
    b.RenderMask(mask, 72);
    ASSERT_EQ(mask.Width(), 100);
    ASSERT_EQ(mask.Height(), 80);
    EXPECT_EQ(mask.GetPixel(0, 0), 1);
    EXPECT_EQ(mask.GetPixel(5, 40), 0);
    EXPECT_EQ(mask.GetPixel(6, 40), 1);
    EXPECT_EQ(mask.GetPixel(94, 79), 1);
    EXPECT_EQ(mask.GetPixel(95, 79), 0);
    // The block itself still has anti-aliasing on; the mask asks for hard edges regardless, as a
    // pixel in it is either set or not.
    EXPECT_FALSE(font_->requests.back().style.antiAlias);

    // The turn to columns does apply: the second line is now at the left, and its 6 pixels of
    // centring are at the top.
    b.SetColumn(true);
    b.RenderMask(mask, 72);
    ASSERT_EQ(mask.Width(), 80);
    ASSERT_EQ(mask.Height(), 100);
    EXPECT_EQ(mask.GetPixel(79, 0), 1);
    EXPECT_EQ(mask.GetPixel(0, 5), 0);
    EXPECT_EQ(mask.GetPixel(0, 6), 1);
}

TEST_F(TextBalloonTest, BadNumbersAndPicturesTooLargeGiveOneTransparentPixel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double size, charMargin, lineMargin, rotation;
    };
    // Covers values that are not finite, one that is finite but does not fit an int, ten advances
    // of 1e9 + 10 whose sum does not fit, and a canvas of about 100 x 2e8 pixels, whose sides fit
    // an int but whose area is far too large.
    const Case cases[] = {
        {"size NaN", nan, 0, 0, 0},          {"size infinite", inf, 0, 0, 0},
        {"char margin NaN", 40, nan, 0, 0},  {"line margin infinite", 40, 0, -inf, 0},
        {"rotation NaN", 40, 0, 0, nan},     {"rotation infinite", 40, 0, 0, inf},
        {"size past int", 3e9, 0, 0, 0},     {"canvas past int", 40, 1e9, 0, 0},
        {"canvas too large", 1e8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CTextBalloon b = Block({k100, k89});
        b.SetCharSize(c.size);
        b.SetCharMargin(c.charMargin);
        b.SetLineMargin(c.lineMargin);
        b.SetRotation(c.rotation);
        // The image starts larger and white, so a Render that returned early without touching it
        // would fail the checks.
        CImage32 out(30, 30);
        out.Fill(0xFFFFFFFFu);
        b.Render(out, 72);
        EXPECT_EQ(out.Width(), 1) << c.what;
        EXPECT_EQ(out.Height(), 1) << c.what;
        EXPECT_EQ(out.GetPixel(0, 0), 0u) << c.what;
        // The mask ignores rotation, so a bad angle would still give a normal mask; those two
        // cases are left out.
        if (std::isfinite(c.rotation)) {
            CImage1 mask;
            mask.Resize(30, 30);
            mask.Fill(1);
            b.RenderMask(mask, 72);
            EXPECT_EQ(mask.Width(), 1) << c.what;
            EXPECT_EQ(mask.GetPixel(0, 0), 0) << c.what;
        }
    }

    // Memory for the canvas cannot be had: the same clean result.
    CTextBalloon b = Block({k100});
    b.SetEdgePixel(2);
    CImage32 out;
    {
        // The canvas for 100 x 40 pixels of 4 bytes needs 16000 bytes, more than the limit. The
        // inner scope lifts the limit again before the checks run.
        test::CAllocLimitGuard little(4096);
        b.Render(out, 72);
    }
    EXPECT_EQ(out.Width(), 1);
    EXPECT_EQ(out.GetPixel(0, 0), 0u);
}

// Spacing is converted from points like the size: 1.2 x 300 / 72 = 5. It follows the last
// character too, so the width is 10 + 5 + 9 + 5 = 29.
TEST_F(TextBalloonTest, TheRendererGetsTheBlocksFaceStyleAndSizes)
{
    CTextBalloon b = Block({L"ab"});
    b.SetFont(L"@IPAGothic", 128);
    b.SetBold(true);
    b.SetStrikeOut(true);
    b.SetUnderline(true);
    b.SetUnit(CTextBalloon::kUnitPoint);
    b.SetCharSize(12);   // 50 px at 300 dpi
    b.SetCharMargin(1.2); // 5 px
    CImage32 out;
    b.Render(out, 300);
    // This refers into the font's list of requests, which may move when another face is opened, so
    // nothing may be rendered while it is in use.
    const plat::TextFaceRequest& r = font_->requests.back();
    EXPECT_EQ(r.name, L"@IPAGothic");
    EXPECT_EQ(r.cellHeight, 50);
    EXPECT_TRUE(r.style.bold);
    EXPECT_FALSE(r.style.offsetBold) << "text in documents keeps the bold it always had";
    EXPECT_FALSE(r.style.italic);
    EXPECT_TRUE(r.style.strikeOut);
    EXPECT_TRUE(r.style.underline);
    EXPECT_EQ(out.Width(), 10 + 5 + 9 + 5);
    EXPECT_EQ(out.Height(), 50);
}

// The settings differ from the defaults, so one that Assign or the copy forgets shows up as a
// default value. The target starts with three lines and the source has two, so a leftover third
// line would be noticed.
TEST_F(TextBalloonTest, AssignAndCopiesCarryEverythingAndLeaveNoOldLine)
{
    CTextBalloon a = Block({L"first", L"second"});
    a.SetBold(true);
    a.SetItalic(true);
    a.SetStrikeOut(true);
    a.SetUnderline(true);
    a.SetColumn(true);
    a.SetCharMargin(1.5);
    a.SetLineMargin(-2.5);
    a.SetAlign(2);
    a.SetAntiAlias(false);
    a.SetEdgeColor(kGreen);
    a.SetEdgePixel(4);
    a.SetRotation(0.25);
    CTextBalloon b;
    b.AddLine(L"old 1");
    b.AddLine(L"old 2");
    b.AddLine(L"old 3");
    b.Assign(a);
    // The source is checked as well, to show that Assign leaves it unchanged.
    for (const CTextBalloon* t : {&b, &a}) {
        CTextBalloon copy = *t; // held by value in layers and objects
        EXPECT_EQ(copy.GetFontName(), L"Scripted");
        EXPECT_EQ(copy.GetCharSet(), 128);
        EXPECT_TRUE(copy.GetBold() && copy.GetItalic() && copy.GetStrikeOut() && copy.GetUnderline());
        EXPECT_TRUE(copy.GetColumn());
        EXPECT_EQ(copy.GetUnit(), CTextBalloon::kUnitPixel);
        EXPECT_EQ(copy.GetCharSize(), 40.0);
        EXPECT_EQ(copy.GetCharMargin(), 1.5);
        EXPECT_EQ(copy.GetLineMargin(), -2.5);
        EXPECT_EQ(copy.GetAlign(), 2);
        EXPECT_FALSE(copy.GetAntiAlias());
        EXPECT_EQ(copy.GetColor(), kBlue);
        EXPECT_EQ(copy.GetEdgeColor(), kGreen);
        EXPECT_EQ(copy.GetEdgePixel(), 4);
        EXPECT_EQ(copy.GetRotation(), 0.25);
        ASSERT_EQ(copy.GetLineCount(), 2);
        EXPECT_EQ(copy.GetFirstLine(), L"first");
        EXPECT_EQ(copy.GetLine(1), L"second");
    }
    EXPECT_TRUE(b == a);
    b.SetFontName(L"IPAMincho");
    EXPECT_EQ(b.GetCharSet(), 128) << "the face alone changes";
    EXPECT_FALSE(b == a);
    b.SetLines({L"x", L"y", L"z"});
    EXPECT_EQ(b.GetLines(), (std::vector<std::wstring>{L"x", L"y", L"z"}));
    b.Assign(a);
    // Assigning a block to itself must keep its lines; clearing the target before reading the
    // source would lose them.
    b.Assign(b);
    EXPECT_EQ(b.GetLineCount(), 2);
    // An index past either end gives an empty string, and so does the first line of a block
    // without lines.
    EXPECT_EQ(b.GetLine(2), L"");
    EXPECT_EQ(b.GetLine(-1), L"");
    b.ClearLines();
    EXPECT_EQ(b.GetFirstLine(), L"");
}

// Nothing is rendered, so no font is installed. The outline colour is already white, but a width
// of 0 means that it does not show until a width is set.
TEST(TextBalloonDefaults, AreThoseOfANewTextBlock)
{
    const CTextBalloon b;
    EXPECT_EQ(b.GetFontName(), L"");
    EXPECT_EQ(b.GetCharSet(), 0);
    EXPECT_FALSE(b.GetBold() || b.GetItalic() || b.GetStrikeOut() || b.GetUnderline() || b.GetColumn());
    EXPECT_EQ(b.GetUnit(), 0);
    EXPECT_EQ(b.GetCharSize(), 10.0);
    EXPECT_EQ(b.GetCharMargin(), 0.0);
    EXPECT_EQ(b.GetLineMargin(), 0.0);
    EXPECT_EQ(b.GetAlign(), 0);
    EXPECT_TRUE(b.GetAntiAlias());
    EXPECT_EQ(b.GetColor(), 0xFF000000u);
    EXPECT_EQ(b.GetEdgeColor(), 0xFFFFFFFFu);
    EXPECT_EQ(b.GetEdgePixel(), 0);
    EXPECT_EQ(b.GetRotation(), 0.0);
    EXPECT_EQ(b.GetLineCount(), 0);
}

} // namespace
} // namespace reru
