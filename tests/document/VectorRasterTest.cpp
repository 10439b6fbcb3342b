/*
 * Draws vector objects into small bitmaps and compares the pixels with text pictures, exact
 * colours or a second drawing of the same object. Render does the whole job on the calling thread,
 * using the object's own cache. The split path calls BuildOutline to fill a cache for one target
 * size and option, then Rasterize to paint from it; both need the same option, and Rasterize also
 * takes a worker slot, -1 meaning the calling thread. Strips drawn by workers share the objects,
 * so each strip has its own image and caches. Later tests use this to check that splitting and
 * threading leave the picture unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "document/MangaAlign.h"
#include "document/MangaVector.h"
#include "image/ParallelRunner.h"
#include "platform/Clock.h"
#include "tests/document/VectorTestSupport.h"

using namespace reru;
using P = TMangaVectorProp;

namespace {

using Points = std::vector<CVector2<double>>;

// Each point is 4/5 of a half turn, 144 degrees, after the last, so the outline skips every other
// tip and crosses itself. The first angle, -90 degrees, is the top because y grows downward:
// Star(8, 8, 7.5) starts at (8, 0.5). The middle is wound twice, which is what separates the two
// fill rules.
Points Star(double cx, double cy, double r)
{
    Points p;
    for (int i = 0; i < 5; ++i) {
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// One object, the size of the target it is drawn into and the expected alpha: '.' for none, '#'
// for full and '+' for anything between.
struct Golden {
    const char* what;
    std::function<void(CMangaVector&)> set;
    int width, height;
    std::string picture;
};

// Small objects of every drawn type at scale 1, one character per pixel
// by alpha.
TEST(VectorRaster, GoldenPicturesByType)
{
    const std::vector<Golden> cases = {
        {"rectangle: a pixel rectangle", [](CMangaVector& v) { v.SetRect(2, 1, 6, 4); }, 10, 6,
         vt::Rows({"..........", "..######..", "..######..", "..######..", "..######..", ".........."})},
        {"rectangle turned by 45 degrees",
         [](CMangaVector& v) {
             // The turn is in radians about the box's centre, (6, 4), and a positive angle is
             // clockwise on screen. Half the turned extent is (8 + 4) / 2 * 0.707 = 4.24, so the
             // tips lie near rows 0 and 8.
             v.SetRect(2, 2, 8, 4);
             v.SetRotation(std::numbers::pi / 4);
         },
         12, 10,
         vt::Rows({"....#.......", "...###......", "..#####.....", "..######....", "...######...", "....######..",
                   ".....#####..", "......###...", ".......#....", "............"})},
        {"rounded rectangle",
         [](CMangaVector& v) {
             v.SetRect(1, 1, 12, 8);
             v.GetProp().round = true;
         },
         14, 10,
         vt::Rows({"..............", ".....####.....", "..##########..", "..##########..", ".############.",
                   ".############.", ".############.", "..##########..", "..##########..", ".............."})},
        {"ellipse", [](CMangaVector& v) { v.SetEllipse(1, 1, 12, 8); }, 14, 10,
         vt::Rows({"..............", ".......#......", "...########...", "..##########..", ".############.",
                   ".############.", ".############.", "..##########..", "...########...", ".............."})},
        {"ellipse, anti-aliased",
         [](CMangaVector& v) {
             v.SetEllipse(1, 1, 12, 8);
             v.GetProp().antiAlias = true;
         },
         14, 10,
         vt::Rows({"..............", "...+++##+++...", ".++########++.", ".+##########+.", ".+##########+.",
                   ".+##########+.", ".+##########+.", ".++########++.", "...+++##+++...", ".............."})},
        {"star, non-zero", [](CMangaVector& v) { v.SetPolygon(Star(8, 8, 7.5), false, 1); }, 16, 16,
         vt::Rows({"................", "........#.......", "........#.......", ".......##.......", ".......##.......",
                   ".......##.......", ".##############.", "...##########...", "....########....", ".....######.....",
                   ".....######.....", ".....######.....", "....##....##....", "....#......#....", "....#.......#...",
                   "................"})},
        {"star, even-odd",
         [](CMangaVector& v) {
             // The points are those of the case before; only the fill rule differs. The doubly
             // wound middle becomes a hole, so row 6 changes from 14 solid pixels to 5, a gap of
             // 4, and 5.
             v.SetPolygon(Star(8, 8, 7.5), false, 1);
             v.GetProp().oddEven = true;
         },
         16, 16,
         vt::Rows({"................", "........#.......", "........#.......", ".......##.......", ".......##.......",
                   ".......##.......", ".#####....#####.", "...###....###...", "....##....##....", ".....#.....#....",
                   ".....##..##.....", ".....######.....", "....##....##....", "....#......#....", "....#.......#...",
                   "................"})},
        {"frame: the band inside the path", [](CMangaVector& v) { v.SetFrame({{1, 1}, {13, 1}, {13, 9}, {1, 9}}, 2); },
         15, 11,
         vt::Rows({"...............", ".############..", ".############..", ".##........##..", ".##........##..",
                   ".##........##..", ".##........##..", ".############..", ".############..", "...............",
                   "..............."})},
        {"frame of a triangle, anti-aliased",
         [](CMangaVector& v) {
             v.SetFrame({{1, 1}, {13, 3}, {9, 10}}, 2);
             v.GetProp().antiAlias = true;
         },
         15, 11,
         vt::Rows({"...............", ".++++++........", "..+####++++++..", "..++########+..", "...++#++++#++..",
                   "....++#+.+#+...", ".....++#+#++...", "......++##+....", ".......+#++....", "........++.....",
                   "..............."})},
        {"rectangular frame", [](CMangaVector& v) { v.SetFrameRect(1, 1, 12, 8, 3); }, 15, 11,
         vt::Rows({"...............", ".############..", ".############..", ".############..", ".###......###..",
                   ".###......###..", ".############..", ".############..", ".############..", "...............",
                   "..............."})},
        {"thick line with a mitred corner", [](CMangaVector& v) { v.SetLine({{1, 2}, {10, 2}, {10, 9}}, false, 1, 2); },
         13, 11,
         vt::Rows({".............", ".##########..", ".##########..", ".........##..", ".........##..", ".........##..",
                   ".........##..", ".........##..", ".........##..", ".............", "............."})},
        {"stroke thinning to the minimum",
         [](CMangaVector& v) { v.SetStroke({{1, 5, 1}, {8, 5, 1}, {15, 5, 0}}, 6, 0.2, true); }, 17, 10,
         vt::Rows({".................", ".................", ".#######.........", ".##########......",
                   ".#############...", ".##############..", ".#############...", ".##########......",
                   ".................", "................."})},
    };
    auto engine = vt::MakeEngine(100, 100);
    for (const Golden& c : cases) {
        // A new object for each case, so flags such as antiAlias or oddEven do not carry over to
        // the next picture.
        CMangaVector v;
        v.SetEngine(engine.get());
        c.set(v);
        EXPECT_EQ(vt::AlphaMap(vt::RenderAt(v, c.width, c.height)), c.picture) << c.what;
    }
}

TEST(VectorRaster, ObjectsWithTooFewPointsDrawNothing)
{
    const std::vector<std::function<void(CMangaVector&)>> sets = {
        [](CMangaVector& v) { v.SetFrame({{1, 1}, {9, 9}}, 3); },
        [](CMangaVector& v) { v.SetPolygon({{1, 1}, {9, 9}}, false, 1); },
        [](CMangaVector& v) { v.SetPolygon({{1, 1}, {9, 9}}, true, 1); },
        [](CMangaVector& v) { v.SetLine({{5, 5}}, false, 1, 4); },
        [](CMangaVector& v) { v.SetStroke({{5, 5, 1}}, 4, 0, true); },
        [](CMangaVector&) {},
    };
    // A frame and a polygon need three points, a line and a stroke two; an object never given a
    // shape has none. All 12 x 12 = 144 pixels must stay 0. No engine is set, so drawing these
    // must not depend on one.
    for (size_t i = 0; i < sets.size(); ++i) {
        CMangaVector v;
        sets[i](v);
        EXPECT_EQ(vt::CountPixels(vt::RenderAt(v, 12, 12), 0), 144) << i;
    }
}

TEST(VectorRaster, UprightRectangleReplacesOrBlendsWithItsOwnOpacity)
{
    CMangaVector v;
    v.SetRect(1, 1, 3, 2);
    v.GetProp().color = 0x4000FF00; // the colour's own alpha byte plays no part

    CImage32 target(5, 4);
    target.Fill(0x80FFFFFF);
    v.Render(target, TVectorDrawOption{});
    EXPECT_EQ(target.GetPixel(1, 1), 0xFF00FF00u); // copied, not blended
    EXPECT_EQ(target.GetPixel(3, 2), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(4, 2), 0x80FFFFFFu);
    EXPECT_EQ(vt::CountPixels(target, 0xFF00FF00u), 6);

    v.GetProp().alpha = 128;
    target.Fill(0);
    v.Render(target, TVectorDrawOption{});
    // The colour is stored straight, not multiplied by alpha: green stays 255 while alpha is 128.
    // Over opaque white, red then falls to 255 * (1 - 128 / 255) = 127.
    EXPECT_EQ(target.GetPixel(2, 2), 0x8000FF00u); // onto nothing: the colour at alpha 128
    target.Fill(0xFFFFFFFF);
    v.Render(target, TVectorDrawOption{});
    const uint32_t mixed = target.GetPixel(2, 2);
    EXPECT_EQ(mixed >> 24, 255u);
    EXPECT_EQ((mixed >> 8) & 255, 255u);
    EXPECT_NEAR(int((mixed >> 16) & 255), 127, 1);

    // Fractional placement covers every touched pixel: floor of the corner,
    // ceiling of the size.
    TVectorDrawOption half;
    // The corner is 1 * 0.5 + 0.25 = 0.75 across and 0.5 down, both floored to 0. The size 1.5 x 1
    // is raised to 2 x 1, hence two pixels in the first row.
    half.scaleX = half.scaleY = 0.5;
    half.offsetX = 0.25;
    v.GetProp().alpha = 255;
    target.Fill(0);
    v.Render(target, half);
    EXPECT_EQ(vt::AlphaMap(target), vt::Rows({"##...", ".....", ".....", "....."}));
}

TEST(VectorRaster, AntiAliasingFollowsTheDrawingModeButNeverBlursBoxFrames)
{
    // Reports whether any pixel is partly covered. Mode 0 follows the object's antiAlias flag, 1
    // turns smoothing on and 2 turns it off, whatever the flag says. The option is taken by value,
    // so setting the mode leaves the caller's copy alone.
    auto blurred = [](CMangaVector& v, int aaMode, TVectorDrawOption option = {}) {
        option.aaMode = aaMode;
        return vt::AlphaMap(vt::RenderAt(v, 16, 12, option)).find('+') != std::string::npos;
    };
    CMangaVector ellipse;
    ellipse.SetEllipse(1, 1, 12, 8);
    ellipse.GetProp().antiAlias = true;
    EXPECT_TRUE(blurred(ellipse, 0));
    EXPECT_FALSE(blurred(ellipse, 2));
    ellipse.GetProp().antiAlias = false;
    EXPECT_FALSE(blurred(ellipse, 0));
    EXPECT_TRUE(blurred(ellipse, 1));

    // Half scale puts the edges of both frames between pixels.
    TVectorDrawOption half;
    half.scaleX = half.scaleY = 0.5;
    CMangaVector box;
    box.SetFrameRect(1, 1, 21, 17, 3);
    CMangaVector upright;
    // The same box as the one above, given as a path: 1 + 21 = 22 and 1 + 17 = 18. Its sides are
    // upright, so it has to stay sharp as well; the next path moves two corners and is smoothed.
    upright.SetFrame({{1, 1}, {22, 1}, {22, 18}, {1, 18}}, 3);
    CMangaVector slanted;
    slanted.SetFrame({{1, 1}, {22, 3}, {20, 18}, {1, 18}}, 3);
    EXPECT_FALSE(blurred(box, 1, half));
    EXPECT_FALSE(blurred(upright, 1, half));
    EXPECT_TRUE(blurred(slanted, 1, half));
}

TEST(VectorRaster, GapPreviewOfAnUprightFrame)
{
    CMangaVector frame;
    frame.SetFrameRect(4, 3, 6, 4, 1);
    // Blue keeps the frame's own band apart from the preview, which is painted in red.
    frame.GetProp().color = 0xFF0000FF;
    TVectorDrawOption option;
    option.marginPreview = true;
    option.marginX = 1;
    option.marginY = 2;
    CImage32 target = vt::RenderAt(frame, 14, 12, option);
    const uint32_t line = 0x80FF0000;
    // Lines across the whole target at x - 1, x, x + w - 1, x + w and the
    // same rows; far from the frame they are the only paint.
    for (int x : {3, 4, 9, 10})
        EXPECT_EQ(target.GetPixel(x, 11), line) << x;
    // The frame starts at row 3 and is 4 high, so the rows are 2, 3, 6 and 7. Column 0 is left of
    // the gap area and shows the lines alone.
    for (int y : {2, 3, 6, 7})
        EXPECT_EQ(target.GetPixel(0, y), line) << y;
    EXPECT_EQ(target.GetPixel(0, 0), 0u);
    EXPECT_EQ(target.GetPixel(5, 11), 0u);
    // The gap area (3, 1, 8, 8) at opacity 48 over the lines, the band on top.
    EXPECT_EQ(target.GetPixel(5, 1), 0x30FF0000u);
    // The area is the frame grown by 1 across and 2 down on each side: 4 - 1, 3 - 2, 6 + 2 and 4 +
    // 4. It covers columns 3 to 10, so columns 2 and 11 are just outside.
    EXPECT_EQ(target.GetPixel(2, 1), 0u);
    EXPECT_EQ(target.GetPixel(11, 5), 0u);
    // Here the area and a line overlap, so the alpha rises above the line's own 128.
    EXPECT_GT(target.GetPixel(10, 5) >> 24, 0x80u);
    EXPECT_EQ(target.GetPixel(4, 3), 0xFF0000FFu);
    EXPECT_EQ(target.GetPixel(5, 4), 0x30FF0000u); // inside, off the lines
}

TEST(VectorRaster, GapPreviewOfOtherFrames)
{
    // A triangle: its edges move away from its centre by the gaps and the
    // area they close is shown; the selected vertex gets its cross-hair.
    CMangaVector triangle;
    triangle.SetFrame({{10, 4}, {30, 24}, {4, 24}}, 1);
    TVectorDrawOption option;
    option.marginPreview = true;
    option.marginX = 3;
    option.marginY = 3;
    // Vertices count from 0, so this is the corner (30, 24). The cross-hair is two pixels thick,
    // on columns 30 and 31 and rows 24 and 25, and runs to the edges of the target.
    option.selectedVertex = 1;
    CImage32 target = vt::RenderAt(triangle, 40, 32, option);
    EXPECT_EQ(target.GetPixel(30, 0), 0x80FF0000u);
    EXPECT_EQ(target.GetPixel(31, 0), 0x80FF0000u);
    EXPECT_EQ(target.GetPixel(39, 24), 0x80FF0000u);
    EXPECT_EQ(target.GetPixel(39, 25), 0x80FF0000u);
    EXPECT_EQ(target.GetPixel(10, 26), 0x30FF0000u); // below the bottom edge, within 3
    // The bottom edge moves from 24 to 27, which leaves row 28 clear.
    EXPECT_EQ(target.GetPixel(10, 28), 0u);
    EXPECT_EQ(target.GetPixel(2, 20), 0x30FF0000u); // left of the left edge

    // Two edges on one line never meet: no area, the cross-hair stays.
    CMangaVector pentagon;
    // The first three points share y = 4, so the first two edges are still parallel after being
    // moved out and have no crossing to serve as a corner.
    pentagon.SetFrame({{10, 4}, {20, 4}, {30, 4}, {30, 24}, {4, 24}}, 1);
    option.selectedVertex = 3;
    target.Copy(vt::RenderAt(pentagon, 40, 32, option));
    EXPECT_EQ(target.GetPixel(30, 0), 0x80FF0000u);
    EXPECT_EQ(target.GetPixel(0, 25), 0x80FF0000u);
    EXPECT_EQ(vt::CountPixels(target, 0x30FF0000u), 0);
    // Without a vertex chosen only the frame itself is drawn.
    option.selectedVertex = 9;
    // Index 9 is past the five vertices, 0 to 4, and counts as none chosen. The preview then
    // vanishes even though marginPreview is still on.
    target.Copy(vt::RenderAt(pentagon, 40, 32, option));
    EXPECT_EQ(vt::CountPixels(target, 0x80FF0000u), 0);
}

// An image object whose bitmap holds distinct colours, at the document's
// resolution.
std::unique_ptr<CMangaVector> MakeImage(CMangaEngine& engine, const CImage32& bitmap)
{
    // With equal resolutions on both sides, one bitmap pixel covers one document pixel until a
    // test changes zoom or dpi. The object keeps a plain pointer to the engine, so the engine must
    // outlive it.
    auto v = std::make_unique<CMangaVector>();
    v->SetEngine(&engine);
    v->GetProp().dpi = engine.GetDpi();
    v->SetImage(P::kImage, bitmap);
    return v;
}

TEST(VectorRaster, ImagesRepeatAndScale)
{
    auto engine = vt::MakeEngine(100, 100, 300);
    CImage32 bitmap(3, 2);
    bitmap.Fill(0);
    bitmap.SetPixel(0, 0, 0xFF112233);
    bitmap.SetPixel(2, 1, 0x80445566);
    auto image = MakeImage(*engine, bitmap);
    image->SetPosition(1, 1);
    // The copies stand side by side, 3 pixels apart, at columns 1, 4 and 7. A repeat of 0 still
    // draws one row of copies.
    image->GetProp().repeatX = 3;
    image->GetProp().repeatY = 0;
    CImage32 target = vt::RenderAt(*image, 12, 5);
    EXPECT_EQ(vt::AlphaMap(target), vt::Rows({"............", ".#..#..#....", "...+..+..+..", "............", "............"}));
    EXPECT_EQ(target.GetPixel(7, 1), 0xFF112233u);
    EXPECT_EQ(target.GetPixel(9, 2), 0x80445566u);
    // The view's frame is the first copy's box, a closed ring of nine points.
    ASSERT_EQ(image->GetCache().outline.size(), 9u);
    // The ring starts and ends at the top left corner; halfway round, index 4 is the opposite
    // corner, (1 + 3, 1 + 2).
    EXPECT_EQ(image->GetCache().outline[4], CVector2<double>(4, 3));
    EXPECT_EQ(image->GetCache().outline[8], CVector2<double>(1, 1));

    // Twice the size through the sampler; the zoom and the resolution ratio
    // multiply (600 dpi on a 300 dpi document is half size).
    image->GetProp().repeatX = 1;
    // The scale is 4 * 300 / 600 = 2, so the 3 x 2 bitmap fills 6 x 4 pixels from (1, 1) and each
    // of its pixels becomes a 2 x 2 block.
    image->GetProp().zoomX = 4;
    image->GetProp().zoomY = 4;
    image->GetProp().dpi = 600;
    target.Copy(vt::RenderAt(*image, 8, 6));
    EXPECT_EQ(vt::AlphaMap(target), vt::Rows({"........", ".##.....", ".##.....", ".....++.", ".....++.", "........"}));

    // Opacity scales the bitmap's alpha.
    image->GetProp().alpha = 128;
    target.Copy(vt::RenderAt(*image, 8, 6));
    EXPECT_EQ(target.GetPixel(1, 1) >> 24, 128u);

    // A resolution of 0 or below, as a damaged file may leave it, draws at
    // the document's resolution instead of infinitely large.
    image->GetProp().zoomX = image->GetProp().zoomY = 1;
    image->GetProp().alpha = 255;
    for (int dpi : {0, -300}) {
        image->GetProp().dpi = dpi;
        target.Copy(vt::RenderAt(*image, 6, 4));
        EXPECT_EQ(vt::AlphaMap(target), vt::Rows({"......", ".#....", "...+..", "......"})) << dpi;
    }
}

TEST(VectorRaster, CoverageBitmapsPaintTheObjectColour)
{
    auto engine = vt::MakeEngine(100, 100, 300);
    CImage8 grey(4, 1);
    const uint8_t values[] = {255, 128, 0, 64};
    for (int x = 0; x < 4; ++x)
        grey.SetPixel(x, 0, values[x]);
    CImage1 bits;
    bits.Resize(4, 1);
    bits.Fill(0);
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(3, 0, 1);
    struct Case {
        int bpp;
        uint32_t expected[4];
    };
    // An 8-bit value becomes the alpha of the object's colour, so 128 gives 0x80 and 64 gives
    // 0x40. A 1-bit pixel is either full or absent.
    const Case cases[] = {
        {8, {0xFF0000FF, 0x800000FF, 0, 0x400000FF}},
        {1, {0xFF0000FF, 0, 0, 0xFF0000FF}},
    };
    for (const Case& c : cases) {
        CMangaVector v;
        v.SetEngine(engine.get());
        v.GetProp().dpi = 300;
        if (c.bpp == 8)
            v.SetImage(P::kImage, grey);
        else
            v.SetImage(P::kImage, bits);
        // Set after the bitmap: the colour is applied while drawing, not stored into the coverage.
        v.GetProp().color = 0xFF0000FF;
        const CImage32 target = vt::RenderAt(v, 4, 1);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetPixel(x, 0), c.expected[x]) << c.bpp << " at " << x;
    }
}

TEST(VectorRaster, ReducedDrawingsComeFromTheLevelsUntilTheScaleIsTiny)
{
    auto engine = vt::MakeEngine(100, 100);
    // Opaque single columns every 128 pixels: every level above the bitmap
    // averages them away to faint alpha.
    CImageTile32 bitmap;
    bitmap.Resize(1024, 4);
    for (int x = 0; x < 1024; x += 128)
        for (int y = 0; y < 4; ++y)
            bitmap.SetPixel(x, y, 0xFF000000);
    CMangaVector v;
    v.SetEngine(engine.get());
    v.SetImage(P::kImage, bitmap);

    TVectorDrawOption tiny;
    // 1/128 is small enough to leave the levels and sample the bitmap itself. Target column x then
    // reads bitmap column 128 * x, which is one of the opaque ones.
    tiny.scaleX = tiny.scaleY = 1.0 / 128;
    CImage32 target = vt::RenderAt(v, 8, 2, tiny);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(target.GetPixel(x, 0), 0xFF000000u) << x;

    TVectorDrawOption small;
    // 1/100 is still above 1/128, so a reduced level is used. In it each opaque column is averaged
    // with its empty neighbours, which keeps the alpha low.
    small.scaleX = small.scaleY = 1.0 / 100;
    target.Copy(vt::RenderAt(v, 12, 2, small));
    for (int x = 0; x < 12; ++x)
        EXPECT_LT(target.GetPixel(x, 0) >> 24, 64u) << x;

    // At half size the level of half size is blitted as it is.
    TVectorDrawOption half;
    half.scaleX = half.scaleY = 0.5;
    target.Copy(vt::RenderAt(v, 512, 2, half));
    EXPECT_EQ(target.GetPixel(64, 0), v.GetMipmap32().Level(1)->GetPixel(64, 0));
    // Column 64 at half size comes from bitmap columns 128 and 129, the first of them opaque. This
    // check rules out that two empty pixels were compared.
    EXPECT_NE(target.GetPixel(64, 0), 0u);
}

TEST(VectorRaster, SamplerClipsAndSkipsEmptyRows)
{
    CImageTile32 source;
    // Green marks the top rows and red the bottom rows, so the colour of a target pixel tells
    // which end of the source it was read from.
    source.Resize(200, 300);
    source.FillRect(0, 0, 200, 10, 0xFF00FF00);
    source.FillRect(0, 290, 200, 10, 0xFFFF0000);
    TDrawMode mode;
    mode.mode = 39;
    CImage32 target(20, 30);
    target.Fill(0);
    // Drawn at a tenth, partly left of and above the target.
    DrawImageScaled32(target, -5, -3, 20, 30, source, 200, 300, mode);
    // Row r reads source row 30 + 10 r: only row 26 meets the red rows.
    EXPECT_EQ(target.GetPixel(0, 0), 0u);
    // Target row 25 reads source row 280, row 26 reads 290, and row 27 would read 300, past the
    // end. The green rows belong to the row drawn at -3, which is clipped. Of 20 columns 5 are cut
    // off on the left, leaving 0 to 14.
    EXPECT_EQ(target.GetPixel(0, 25), 0u);
    EXPECT_EQ(target.GetPixel(0, 26), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(14, 26), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(15, 26), 0u);
    EXPECT_EQ(target.GetPixel(0, 27), 0u);
    // Nothing visible, nothing drawn; no size, nothing drawn.
    DrawImageScaled32(target, 30, 0, 20, 30, source, 200, 300, mode);
    DrawImageScaled32(target, 0, 0, 0, 30, source, 200, 300, mode);
    DrawImageScaled32(target, 0, 0, 20, 30, source, 0, 300, mode);
    EXPECT_EQ(vt::CountPixels(target, 0xFFFF0000u), 15);
    EXPECT_EQ(vt::CountPixels(target, 0xFF00FF00u), 0);

    // A source so much larger than its destination that its 16.16 step or
    // the position of its last pixel leaves the int range is not drawn
    // rather than drawn from wrapped positions.
    CImageTile32 wide;
    // In 16.16 the largest int is just under 32768. Step 30000 fits, but the third pixel lies at
    // 60000 and does not; step 35000 is already too large by itself. Both calls must leave the
    // target as it was, with the 15 red pixels from above.
    wide.Resize(90000, 1);
    wide.FillRect(0, 0, 90000, 1, 0xFF00FF00);
    DrawImageScaled32(target, 0, 0, 3, 1, wide, 90000, 1, mode); // step 30000
    DrawImageScaled32(target, 0, 1, 2, 1, wide, 70000, 1, mode); // step 35000
    EXPECT_EQ(vt::CountPixels(target, 0xFF00FF00u), 0);
    EXPECT_EQ(vt::CountPixels(target, 0xFFFF0000u), 15);
}

TEST(VectorRaster, MipLevelChoice)
{
    // The level is the smallest one not smaller than the wanted size: 0.51 needs the full bitmap,
    // 0.5 is met exactly by level 1, and 1/127 lies between 1/128 and 1/64, so it takes level 6.
    // From 1/128 down, and for zero or negative scales, the result is -1 with a level scale of 1.
    struct Case {
        double scale;
        int level;
        double levelScale;
    };
    const Case cases[] = {{2.0, 0, 1.0},     {0.51, 0, 1.0},         {0.5, 1, 0.5},           {0.26, 1, 0.5},
                          {0.25, 2, 0.25},   {1.0 / 127, 6, 1.0 / 64}, {1.0 / 128, -1, 1.0}, {0.0, -1, 1.0},
                          {-1.0, -1, 1.0}};
    for (const Case& c : cases) {
        double levelScale = 0, rest = 0;
        EXPECT_EQ(CMangaVector::PickMipLevel1(c.scale, levelScale, rest), c.level) << c.scale;
        EXPECT_EQ(levelScale, c.levelScale) << c.scale;
        // The rest is the scaling still to do after the level is chosen, for example 0.26 / 0.5 =
        // 0.52. Level scales are powers of two, so the division is exact and can be compared
        // without a tolerance.
        EXPECT_EQ(rest, c.scale / c.levelScale) << c.scale;
    }
}

TEST(VectorRaster, GuidesAndTextAreLeftOutWhenAsked)
{
    auto engine = vt::MakeEngine(100, 100);
    CMangaVector text;
    text.SetEngine(engine.get());
    CImage1 mask;
    mask.Resize(3, 2);
    mask.Fill(0);
    mask.SetPixel(1, 1, 1);
    text.SetImage(P::kText, mask);
    text.SetPosition(2, 2);
    EXPECT_EQ(vt::RenderAt(text, 8, 8).GetPixel(3, 3), 0xFF000000u);
    TVectorDrawOption noText;
    noText.hideText = true;
    EXPECT_EQ(vt::CountPixels(vt::RenderAt(text, 8, 8, noText), 0), 64);

    CMangaVector guide;
    guide.SetEngine(engine.get());
    guide.Set3D(L"3d");
    guide.SetPosition(-4, 2);
    // 640 * 0.02 = 12.8 and 480 * 0.02 = 9.6 are cut to whole pixels. The box then covers columns
    // -4 to 7 and rows 2 to 10.
    guide.Scale(0.02, 0.02, true); // 12 x 9
    guide.GetProp().alpha = 128;
    CImage32 target(10, 10);
    target.Fill(0);
    EXPECT_TRUE(guide.Render(target, TVectorDrawOption{}));
    // The visible part of the box, white, at the object's opacity over
    // opaque white; the scene itself draws nothing yet.
    EXPECT_EQ(target.GetPixel(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(target.GetPixel(7, 10 - 1), 0xFFFFFFFFu);
    EXPECT_EQ(target.GetPixel(8, 2), 0u);
    EXPECT_EQ(target.GetPixel(0, 1), 0u);
    // Clipped to the 10 x 10 target, the box keeps columns 0 to 7 and rows 2 to 9. The clip offset
    // is what was cut at the left, while the origin stays at the unclipped corner.
    EXPECT_EQ(guide.GetSceneDrawRect(), NRECT(0, 2, 8, 8));
    EXPECT_EQ(guide.GetSceneClipOffset(), CVector2<double>(-4, 0));
    EXPECT_EQ(guide.GetSceneOrigin(), CVector2<double>(-4, 2));

    // Left out, on request or on a worker, the scene is not reported as
    // drawn: its guides are not this drawing's to take.
    TVectorDrawOption hidden;
    hidden.hideGuides = true;
    target.Fill(0);
    EXPECT_FALSE(guide.Render(target, hidden));
    EXPECT_EQ(vt::CountPixels(target, 0), 100);
    guide.BuildOutline(guide.GetCache(), 10, 10, TVectorDrawOption{});
    // Slot 3 names a worker, and that alone refuses the scene: the outline was built and the
    // option hides nothing.
    EXPECT_FALSE(guide.Rasterize(target, TVectorDrawOption{}, guide.GetCache(), 3));
    EXPECT_EQ(vt::CountPixels(target, 0), 100);

    // The scene learns whether strokes snap to it.
    EXPECT_FALSE(guide.GetScene3D().dim);
    CMangaAlign align;
    align.SetSnapMode(SnapPerspective3D);
    // The engine gets its snapping from the align object, and the scene reads it through the
    // engine while drawing.
    CMangaEngine snapping(&align, nullptr);
    snapping.Reset(100, 100);
    guide.SetEngine(&snapping);
    TVectorDrawOption handles;
    handles.handles = true;
    EXPECT_TRUE(guide.Render(target, handles));
    EXPECT_TRUE(guide.GetScene3D().dim);
    EXPECT_TRUE(guide.GetScene3D().guides);

    // Nor is a box that misses the target.
    guide.SetPosition(50, 50);
    EXPECT_FALSE(guide.Render(target, TVectorDrawOption{}));
}

TEST(VectorRaster, DrawingTimeIsTheCallingThreadsOnly)
{
    // Static, so the lambda can change it without a capture. Each reading moves the clock on by 7,
    // so a drawing time of 7 means one reading at the start and one at the end.
    static uint32_t now = 1000;
    const plat::TickSource previous = plat::InstallTickSource([] { return now += 7; });
    CMangaVector v;
    v.SetRect(0, 0, 4, 4);
    CImage32 target(8, 8);
    v.Render(target, TVectorDrawOption{});
    EXPECT_EQ(v.GetRenderMs(), 7);
    // Workers share the object: their drawings leave the time alone.
    CMangaVectorCache cache;
    v.BuildOutline(cache, 8, 8, TVectorDrawOption{});
    now += 100;
    // Slot 2 marks this as a worker's drawing, so the 7 from the earlier Render must remain.
    v.Rasterize(target, TVectorDrawOption{}, cache, 2);
    EXPECT_EQ(v.GetRenderMs(), 7);
    // The tick source is shared by the whole process and has to be put back for later tests. The
    // checks above must stay EXPECT, since a failing ASSERT would return before this line.
    plat::InstallTickSource(previous);
}

// One strip of a parallel rendering: its rows of the canvas, its own caches.
struct TStrip {
    // Not owned: all strips point to the same list, which must outlive them and stay unchanged
    // while workers draw.
    const std::vector<std::unique_ptr<CMangaVector>>* objects;
    CImage32 image;
    int top;
};

// Draws each object in list order, which is also the stacking order. The offset moves canvas row
// top to row 0 of the strip. The cache is local because an outline belongs to one strip's offset
// and height; using the object's own would let workers overwrite each other.
void RenderStrip(TStrip& strip, int slot, int canvasWidth)
{
    TVectorDrawOption option;
    option.offsetY = -strip.top;
    option.aaMode = 1;
    for (const auto& object : *strip.objects) {
        CMangaVectorCache cache;
        object->BuildOutline(cache, canvasWidth, strip.image.Height(), option);
        object->Rasterize(strip.image, option, cache, slot);
    }
}

TEST(VectorRaster, StripsOnParallelWorkersEqualASerialRendering)
{
    // 260 rows make eight strips of 32 and a last one of 4, so a short strip is tested too.
    const int width = 300, height = 260, rows = 32;
    auto engine = vt::MakeEngine(width, height, 300);
    std::vector<std::unique_ptr<CMangaVector>> objects;
    auto add = [&](const std::function<void(CMangaVector&)>& set) {
        objects.push_back(std::make_unique<CMangaVector>());
        objects.back()->SetEngine(engine.get());
        set(*objects.back());
    };
    add([](CMangaVector& v) { v.SetEllipse(10.5, 20, 150, 200); });
    add([](CMangaVector& v) {
        v.SetRect(100, 30, 120, 90);
        v.SetRotation(0.3);
        v.GetProp().color = 0xFF2040C0;
        v.GetProp().alpha = 200;
    });
    add([](CMangaVector& v) { v.SetPolygon(Star(200, 150, 90), true, 0.8); });
    add([](CMangaVector& v) { v.SetFrame({{5, 5}, {290, 12}, {280, 250}, {12, 240}}, 9); });
    add([](CMangaVector& v) { v.SetLine({{20, 240}, {150, 30.5}, {290, 200}}, false, 1, 7); });
    add([](CMangaVector& v) {
        v.SetStroke({{30, 30, 0.2}, {80, 200, 1}, {160, 220, 0.6}, {250, 40, 0.1}}, 16, 0.1, true);
    });
    add([](CMangaVector& v) {
        CImageTile32 bitmap;
        bitmap.Resize(300, 140);
        for (int y = 0; y < 140; y += 3)
            for (int x = (y / 3) % 5; x < 300; x += 5)
                bitmap.SetPixel(x, y, 0xC0000000u | uint32_t(x * 977 + y));
        v.SetImage(P::kImage, bitmap);
        v.SetPosition(40, 60);
        // 500 dots per inch on a 300 document scales by 0.6, which sends the bitmap through the
        // sampler instead of a plain copy.
        v.GetProp().dpi = 500;
        v.GetProp().repeatY = 2;
    });
    add([](CMangaVector& v) {
        CImage8 mask(90, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 90; ++x)
                mask.SetPixel(x, y, uint8_t((x * 7 + y * 3) & 255));
        // 300 / 120 enlarges the mask 2.5 times to 225 x 500, so it runs past the bottom of the
        // canvas.
        v.GetProp().dpi = 120;
        v.SetImage(P::kImage, mask);
        v.SetPosition(150, 5);
        v.GetProp().color = 0xFF806040;
    });
    add([](CMangaVector& v) {
        v.GetProp().comic = TComicTemplate{1.5, 1.2, 2.0, 1.6, 0.2, true, 0.1};
        v.SetComicTemplate(L"page");
    });

    auto render = [&](bool threaded) {
        std::vector<TStrip> strips;
        for (int top = 0; top < height; top += rows)
            strips.push_back({&objects, CImage32(width, std::min(rows, height - top)), top});
        // The addresses are taken in a second loop, once the vector of strips is complete; growing
        // it any further could move the strips and leave these pointers dangling.
        std::vector<void*> items;
        for (TStrip& s : strips) {
            s.image.Fill(0);
            items.push_back(&s);
        }
        // Runs for one strip. The slot from UnpackWorkItem goes on to Rasterize so that it knows
        // it is on a worker. The 300 repeats the canvas width and must change together with it.
        auto proc = [](TWorkRecord* work) -> uint32_t {
            int32_t slot = 0, batch = 0, id = 0;
            auto* strip = static_cast<TStrip*>(UnpackWorkItem(work, &slot, &batch, &id));
            RenderStrip(*strip, slot, 300);
            return 0;
        };
        if (threaded)
            RunParallelThreaded(proc, items, nullptr);
        else
            for (TStrip& s : strips)
                RenderStrip(s, -1, width);
        CImage32 whole(width, height);
        for (const TStrip& s : strips)
            whole.Blt(0, s.top, s.image);
        return whole;
    };
    const CImage32 serial = render(false);
    const CImage32 parallel = render(true);
    EXPECT_TRUE(vt::SamePixels(serial, parallel));
    // At least a third of the canvas must be painted, so two empty pictures cannot pass as equal.
    EXPECT_GT(width * height - vt::CountPixels(serial, 0), width * height / 3);

    // The strips also make up the picture drawn in one piece, guides and
    // marks included. Two kinds may differ along strip seams by design: a
    // scaled bitmap steps through its source rows from each strip's top, and
    // a stroke flattens its segments outside the strip in one step.
    for (size_t k = 0; k < objects.size(); ++k) {
        const int type = objects[k]->GetType();
        if (type == P::kStroke || type == P::kImage)
            continue;
        std::vector<std::unique_ptr<CMangaVector>> one;
        CImage32 whole(width, height);
        whole.Fill(0);
        TVectorDrawOption option;
        option.aaMode = 1;
        // Drawn before the loop, while offsetY is still 0; the loop then changes the same option
        // for each strip.
        objects[k]->Render(whole, option);
        CImage32 strips(width, height);
        for (int top = 0; top < height; top += rows) {
            CImage32 strip(width, std::min(rows, height - top));
            strip.Fill(0);
            option.offsetY = -top;
            CMangaVectorCache cache;
            objects[k]->BuildOutline(cache, width, strip.Height(), option);
            // Slot -1 counts as the calling thread, as in Render. With a worker's slot, parts
            // withheld from workers would be missing and the pictures would differ.
            objects[k]->Rasterize(strip, option, cache, -1);
            strips.Blt(0, top, strip);
        }
        EXPECT_TRUE(vt::SamePixels(strips, whole)) << "type " << type;
    }
}

} // namespace
