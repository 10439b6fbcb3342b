/*
 * Exercises a layer overlay, an ordered list of pictures and frames that is drawn into one tiled
 * image with reduced levels. Items come in through the Add and Insert calls or straight through
 * the list, and each carries a property record for its placement, outline and colour. Editing the
 * list and drawing are separate steps: the tests read drawn pixels only after an add whose last
 * argument is true, or after a Render or RenderLevel call. Hit tests, offsets and scaling work on
 * the items themselves, and later items lie above earlier ones.
 */
#include "document/MangaLayerOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "image/Image32.h"

using namespace reru;

namespace {

TEST(MangaLayerOverlay, NewOverlayAndItemDefaults)
{
    CMangaLayerOverlay overlay;
    EXPECT_FALSE(overlay.HasItems());
    EXPECT_EQ(overlay.GetItems().ActiveIndex(), -1);
    // Compares addresses: level 0 is the overlay's own image and not a copy, so drawing into the
    // image needs no transfer to level 0.
    EXPECT_EQ(overlay.GetMipmap().Level(0), &overlay.GetImage());

    CMangaLayerOverlayData item;
    EXPECT_TRUE(item.IsBitmap());
    const CMangaLayerOverlayProp& p = item.GetProp();
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    // Scale 1 with no rotation makes a new picture appear at its own size.
    EXPECT_EQ(p.mulx, 1.0);
    EXPECT_EQ(p.muly, 1.0);
    EXPECT_EQ(p.rot, 0.0);
    EXPECT_EQ(p.x0, 0.0);
    EXPECT_EQ(p.y0, 0.0);
    EXPECT_EQ(p.x1, 100.0);
    EXPECT_EQ(p.y1, 100.0);
    EXPECT_TRUE(p.points.empty());
    EXPECT_EQ(p.colour, 0xFF000000u);
    EXPECT_EQ(p.fw, 1);
}

TEST(MangaLayerOverlay, ResizeEmptiesTheImageAndSizesItsLevels)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(300, 100);
    overlay.GetImage().SetPixel(5, 5, 0xFF000000);
    // The size does not change here, yet the image must still be emptied, so Resize may not return
    // early on an equal size.
    overlay.Resize(300, 100);
    EXPECT_EQ(overlay.GetImage().GetPixel(5, 5), 0u);
    EXPECT_EQ(overlay.GetMipmap().Level(1)->Width(), 150);
    EXPECT_EQ(overlay.GetMipmap().Level(1)->Height(), 50);
}

TEST(MangaLayerOverlay, CopyTakesEveryItemInOrderAndTheSize)
{
    CMangaLayerOverlay source;
    source.Resize(400, 300);
    int index = 0;
    CMangaLayerOverlayData* picture = source.GetItems().Add(index);
    picture->GetImage().Resize(130, 20);
    picture->GetImage().FillRect(0, 0, 130, 20, 0xFF00FF00);
    // Neither 100.6 nor 0.3 is a whole number, so any rounding on the way into the copy would
    // show.
    picture->GetProp().x = 100.6;
    picture->GetProp().mulx = 0.3;
    CMangaLayerOverlayData* frame = source.GetItems().Add(index);
    frame->SetKind(CMangaLayerOverlayData::kFramePoly);
    frame->GetProp().points = {{0, 0}, {10, 0}, {5, 8}};
    frame->GetProp().colour = 0xFFFF0000;
    frame->GetProp().fw = 4;

    CMangaLayerOverlay copy;
    // The target starts with another size and three items, more than the source has, so leftovers
    // would show in the count.
    copy.Resize(10, 10);
    copy.GetItems().Add(index);
    copy.GetItems().Add(index);
    copy.GetItems().Add(index);
    copy.Copy(source);

    ASSERT_EQ(copy.GetItems().Count(), 2);
    EXPECT_EQ(copy.GetImage().Width(), 400);
    EXPECT_EQ(copy.GetImage().Height(), 300);
    const CMangaLayerOverlayData* p = copy.GetItems().Get(0);
    EXPECT_TRUE(p->IsBitmap());
    // The copy has its own item objects; sharing them would let an edit in one overlay change the
    // other.
    EXPECT_NE(p, picture);
    EXPECT_EQ(p->GetProp().x, 100.6);
    EXPECT_EQ(p->GetProp().mulx, 0.3);
    // (129, 19) is the last pixel of the 130 x 20 picture, so a copy that stops short is noticed.
    EXPECT_EQ(p->GetImage().GetPixel(129, 19), 0xFF00FF00u);
    EXPECT_EQ(copy.GetItems().Get(0)->GetImage().Width(), 130);
    // Level 1 pixel (64, 9) stands for the last 2 x 2 block, (128, 18) to (129, 19). The test
    // filled only the full-size picture, so the copied item must end up with levels that match it.
    EXPECT_EQ(const_cast<CMangaLayerOverlayData*>(p)->GetMipmap().Level(1)->GetPixel(64, 9), 0xFF00FF00u);
    const CMangaLayerOverlayData* f = copy.GetItems().Get(1);
    EXPECT_TRUE(f->IsFramePoly());
    EXPECT_EQ(f->GetProp().points.size(), 3u);
    EXPECT_EQ(f->GetProp().colour, 0xFFFF0000u);
    EXPECT_EQ(f->GetProp().fw, 4);
    // The source keeps its own items.
    EXPECT_EQ(source.GetItems().Get(0), picture);
}

TEST(MangaLayerOverlay, ClearDeletesEveryItemAndEmptiesTheImage)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(200, 200);
    int index = 0;
    overlay.GetItems().Add(index);
    overlay.GetImage().SetPixel(150, 150, 0xFF000000);
    overlay.Clear();
    EXPECT_FALSE(overlay.HasItems());
    EXPECT_EQ(overlay.GetImage().GetPixel(150, 150), 0u);
    // Clear empties the pixels but keeps the size, so the overlay can be drawn into again without
    // a Resize.
    EXPECT_EQ(overlay.GetImage().Width(), 200);
}

// Makes a picture of one colour, given as 0xAARRGGBB. The size has to be set before the fill,
// since a fill only reaches pixels that exist.
CImage32 SolidPicture(int w, int h, uint32_t colour)
{
    CImage32 picture;
    picture.Resize(w, h);
    picture.Fill(colour);
    return picture;
}

// The centre is floored and half the size is taken off in whole numbers: 100 - 41 / 2 = 80 and 50
// - 20 / 2 = 40. The picture therefore covers columns 80 to 120 and rows 40 to 59, and the probes
// sit on both sides of those borders.
TEST(MangaLayerOverlay, IdentityPictureIsBlittedAtTheFlooredCentreLessHalfItsSize)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(300, 200);
    CMangaLayerOverlayProp prop;
    prop.x = 100.6;
    prop.y = 50.2;
    overlay.AddImage(SolidPicture(41, 20, 0xFFFF0000), prop, true);
    const CImageTile32& image = overlay.GetImage();
    EXPECT_EQ(image.GetPixel(80, 40), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(120, 59), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(79, 40), 0u);
    EXPECT_EQ(image.GetPixel(80, 39), 0u);
    EXPECT_EQ(image.GetPixel(121, 59), 0u);
    EXPECT_EQ(image.GetPixel(120, 60), 0u);
    // The reduced levels follow the render.
    EXPECT_EQ(overlay.GetMipmap().Level(1)->GetPixel(50, 25), 0xFFFF0000u);
}

// The level is the deepest one, up to 7, whose own scale is not below the wanted scale, so a
// picture is only ever shrunk from it. For 0.3, level 1 (0.5) is large enough and level 2 (0.25)
// is not. An exact power moves to its own level, as 0.25 does to level 2, and 0.0001 stops at
// level 7.
TEST(MangaLayerOverlay, ReducedLevelChosenFromTheMeanScale)
{
    struct Case {
        double scale;
        int level;
        double levelScale;
    } cases[] = {
        {1.0, 0, 1.0},   {0.51, 0, 1.0},     {0.5, 1, 0.5},         {0.3, 1, 0.5},
        {0.26, 1, 0.5},  {0.25, 2, 0.25},    {0.0625, 4, 0.0625},   {0.01, 6, 0.015625},
        {0.004, 7, 0.0078125}, {0.0001, 7, 0.0078125},
    };
    for (const Case& c : cases) {
        double levelScale = 0;
        EXPECT_EQ(CMangaLayerOverlay::LevelForScale(c.scale, levelScale), c.level) << c.scale;
        EXPECT_EQ(levelScale, c.levelScale) << c.scale;
    }
    // Scale 0.3 draws level 1 at 0.6: a 100-pixel picture covers 30 pixels.
    CMangaLayerOverlay overlay;
    overlay.Resize(200, 200);
    CMangaLayerOverlayProp prop;
    prop.x = 100;
    prop.y = 100;
    prop.mulx = prop.muly = 0.3;
    overlay.AddImage(SolidPicture(100, 100, 0xFF0000FF), prop, true);
    EXPECT_EQ(overlay.GetImage().GetPixel(100, 100), 0xFF0000FFu);
    // The 30 pixels run from about 85 to 115. The probes at 87, 83 and 117 keep two pixels away
    // from the edge, so smoothing there does not matter.
    EXPECT_EQ(overlay.GetImage().GetPixel(87, 100), 0xFF0000FFu);
    EXPECT_EQ(overlay.GetImage().GetPixel(83, 100), 0u);
    EXPECT_EQ(overlay.GetImage().GetPixel(100, 117), 0u);
}

TEST(MangaLayerOverlay, FrameBandLiesInsideTheOutline)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(100, 100);
    CMangaLayerOverlayProp rect;
    rect.x0 = 10;
    rect.y0 = 10;
    rect.x1 = 60;
    rect.y1 = 60;
    rect.fw = 4;
    rect.colour = 0xFF112233;
    // The second argument chooses the kind, true for a rectangle and false for a polygon. Nothing
    // is read until the next add, which draws both frames.
    overlay.AddShape(rect, true, false);
    CMangaLayerOverlayProp poly;
    poly.points = {{70, 10}, {95, 10}, {95, 40}};
    poly.fw = 2;
    overlay.AddShape(poly, false, true);
    EXPECT_TRUE(overlay.HasFrames());
    const CImageTile32& image = overlay.GetImage();
    // The left band covers 10 to 14 and the right one 56 to 60, so 11 and 58 are inside them,
    // while 8 and 62 lie outside the outline.
    EXPECT_EQ(image.GetPixel(11, 35), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(58, 35), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(35, 35), 0u);
    EXPECT_EQ(image.GetPixel(8, 35), 0u);
    EXPECT_EQ(image.GetPixel(62, 35), 0u);
    // The right side is at x = 95 and the band is 2 wide, so 94 is in it. Only alpha is checked,
    // as the default colour is opaque black.
    EXPECT_EQ(image.GetPixel(94, 20) >> 24, 0xFFu);
    // At row 20 the slanted side is at 70 + 25 * 10 / 30, about 78, so 85 is inside the triangle
    // and clear of both bands.
    EXPECT_EQ(image.GetPixel(85, 20), 0u);
    EXPECT_EQ(image.GetPixel(98, 20), 0u);
}

TEST(MangaLayerOverlay, NormalizeOrdersAndRoundsFramesOnly)
{
    CMangaLayerOverlayData rect;
    rect.SetKind(CMangaLayerOverlayData::kFrameRect);
    // Both pairs are given the wrong way round. Normalize must swap them and round halves away
    // from zero: 10.5 becomes 11 and -10.5 becomes -11.
    rect.SetRect(120, 10.5, 20, -10.5, 3);
    rect.Normalize();
    EXPECT_EQ(rect.GetProp().x0, 20);
    EXPECT_EQ(rect.GetProp().x1, 120);
    EXPECT_EQ(rect.GetProp().y0, -11);
    EXPECT_EQ(rect.GetProp().y1, 11);

    CMangaLayerOverlayData poly;
    poly.SetKind(CMangaLayerOverlayData::kFramePoly);
    // Polygon points are rounded by the same rule but keep their order, because the order defines
    // the outline.
    poly.SetPolygon({{2.5, -2.5}, {0.4, 7.6}}, 1);
    poly.Normalize();
    EXPECT_EQ(poly.GetProp().points[0].x, 3);
    EXPECT_EQ(poly.GetProp().points[0].y, -3);
    EXPECT_EQ(poly.GetProp().points[1].x, 0);
    EXPECT_EQ(poly.GetProp().points[1].y, 8);

    CMangaLayerOverlayData picture;
    picture.SetPlacement(1.5, 2.5, 0.5, 0.5, 0.1);
    // A frame would have this rounded to 10. On a picture it must stay, just like the placement.
    picture.GetProp().x0 = 9.5;
    picture.Normalize();
    EXPECT_EQ(picture.GetProp().x, 1.5);
    EXPECT_EQ(picture.GetProp().x0, 9.5);
}

TEST(MangaLayerOverlay, GeometryOfARotatedPicture)
{
    CMangaLayerOverlayData item;
    item.SetPicture(SolidPicture(40, 20, 0xFF000000));
    // Corner 0 starts at (-40, -10) from the centre. The quarter turn takes (x, y) to (-y, x),
    // giving (10, -40), and adding (100, 50) gives (110, 10). Corner 2 is the opposite one.
    item.SetPlacement(100, 50, 2, 1, M_PI / 2);
    // Box 80 x 20 turned a quarter: 20 wide, 80 high about (100, 50).
    const auto c = item.Corners();
    EXPECT_NEAR(c[0].x, 110, 1e-9);
    EXPECT_NEAR(c[0].y, 10, 1e-9);
    EXPECT_NEAR(c[2].x, 90, 1e-9);
    EXPECT_NEAR(c[2].y, 90, 1e-9);
    const auto handles = item.Handles();
    ASSERT_EQ(handles.size(), 8u);
    // Handle 1 is the middle of the side between corner 0 at (110, 10) and corner 1 at (110, 90).
    EXPECT_NEAR(handles[1].x, 110, 1e-9);
    EXPECT_NEAR(handles[1].y, 50, 1e-9);
    EXPECT_NEAR(item.Centre().x, 100, 1e-9);
    EXPECT_NEAR(item.Centre().y, 50, 1e-9);
    EXPECT_NEAR(item.BottomPoint().y, 90, 1e-9);
    EXPECT_TRUE(item.Contains(105, 85));
    // (125, 50) would be inside the box before the turn, which reaches from 60 to 140, but the
    // turned box ends at x = 110.
    EXPECT_FALSE(item.Contains(125, 50));
    EXPECT_FALSE(item.IsIdentity());
    // The offsets from the centre are divided by half the picture's own size: 20 / 20 = 1 and 5 /
    // 10 = 0.5. Neither the current scale nor the rotation enters into it.
    const auto ratio = item.StretchRatio(120, 45);
    EXPECT_DOUBLE_EQ(ratio.x, 1.0);
    EXPECT_DOUBLE_EQ(ratio.y, 0.5);

    CMangaLayerOverlayData poly;
    poly.SetKind(CMangaLayerOverlayData::kFramePoly);
    poly.SetPolygon({{0, 0}, {10, 0}, {10, 30}, {0, 20}, {5, 99}}, 1);
    EXPECT_TRUE(poly.Handles().empty());
    EXPECT_EQ(poly.BottomPoint().y, 30); // the fifth point is not looked at
    // Corners does not return a polygon's points: the third point has x = 10, but 0 comes back.
    EXPECT_EQ(poly.Corners()[2].x, 0);
    // Two points enclose no area, so even a point on the line between them is not contained.
    poly.SetPolygon({{0, 0}, {10, 0}}, 1);
    EXPECT_FALSE(poly.Contains(5, 0));
}

TEST(MangaLayerOverlay, HitTestsFindTheTopmostItem)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(200, 200);
    CMangaLayerOverlayProp rect;
    rect.x0 = 0;
    rect.y0 = 0;
    rect.x1 = 100;
    rect.y1 = 100;
    overlay.AddShape(rect, true, false);
    // Starts fully transparent. Only columns 0 to 9 are then painted, so the item has a part that
    // can be hit by shape but not by pixel.
    CImage32 half = SolidPicture(20, 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            half.SetPixel(x, y, 0x80FF00FF);
    CMangaLayerOverlayProp placed;
    placed.x = 50;
    placed.y = 50;
    overlay.AddImage(half, placed, false);

    // Starts at a value no result can have, so a test that forgets to set the index is noticed.
    int index = 99;
    // The picture covers 40 to 59 on both axes and lies over the frame, so the later item, index
    // 1, wins.
    EXPECT_TRUE(overlay.HitTestShape(45, 45, index));
    EXPECT_EQ(index, 1);
    // Outside the picture but inside the frame's rectangle, which counts as a hit for its whole
    // area and not just the band.
    EXPECT_TRUE(overlay.HitTestShape(5, 5, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(overlay.HitTestShape(150, 150, index));
    EXPECT_EQ(index, -1);

    // 45 - 40 = 5 is a painted column. The pixel comes from the item itself, since the overlay was
    // not asked to draw.
    EXPECT_EQ(overlay.HitTestPixel(45, 45, index), 0x80FF00FFu);
    EXPECT_EQ(index, 1);
    // Transparent half of the picture, and the frame below: no hit.
    EXPECT_LT(overlay.HitTestPixel(55, 45, index), 0x1000000u);
    EXPECT_EQ(index, -1);
}

TEST(MangaLayerOverlay, PixelAtUndoesPlacement)
{
    CImage32 picture = SolidPicture(10, 4, 0xFF000000);
    // (9, 1) is where the worked example below ends: 4 + 10 / 2 = 9 and -1 + 4 / 2 = 1.
    picture.SetPixel(9, 1, 0xFFABCDEF);
    CMangaLayerOverlayData item;
    item.SetPicture(picture);
    // Doubled and turned a half: (-9, 3) from the centre goes back to
    // (4.5, -1.5), truncated towards zero to (4, -1), plus half the size.
    item.SetPlacement(100, 100, 2, 2, M_PI);
    EXPECT_EQ(item.PixelAt(100 - 9, 100 + 3), 0xFFABCDEFu);
    // Here the offset (-9, 1) goes back to (4.5, -0.5), which truncates to (4, 0) and reads pixel
    // (9, 2), a plain black one.
    EXPECT_EQ(item.PixelAt(100 - 9, 100 + 1), 0xFF000000u);
    // The offset of 30 goes back to -15, and -15 + 5 = -10 is left of the picture, so the result
    // is 0.
    EXPECT_EQ(item.PixelAt(100 + 30, 100), 0u);
}

TEST(MangaLayerOverlay, OffsetScaleAndGreyChangeEveryItem)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(100, 100);
    CMangaLayerOverlayProp p;
    p.x = 10;
    p.y = 20;
    overlay.AddImage(SolidPicture(4, 4, 0xC0FF0000), p, false);
    // The same record is reused for all three items, and every kind has its own coordinates to
    // move: the centre, the two rectangle corners or the point list.
    p.x0 = 1;
    p.y0 = 2;
    p.x1 = 3;
    p.y1 = 4;
    overlay.AddShape(p, true, false);
    p.points = {{5, 6}};
    overlay.AddShape(p, false, false);

    // The first pair is the shift and the second the new image size. Items are not clipped to it:
    // the frame's x1 becomes 3 - 5 = -2.
    overlay.Offset(-5, 10, 80, 70);
    EXPECT_EQ(overlay.GetImage().Width(), 80);
    EXPECT_EQ(overlay.GetImage().Height(), 70);
    EXPECT_EQ(overlay.GetItems().Get(0)->GetProp().x, 5);
    EXPECT_EQ(overlay.GetItems().Get(0)->GetProp().y, 30);
    EXPECT_EQ(overlay.GetItems().Get(1)->GetProp().x1, -2);
    EXPECT_EQ(overlay.GetItems().Get(1)->GetProp().y0, 12);
    EXPECT_EQ(overlay.GetItems().Get(2)->GetProp().points[0].x, 0);
    EXPECT_EQ(overlay.GetItems().Get(2)->GetProp().points[0].y, 16);

    // Works on the result of the offset: the image goes from 80 x 70 to 160 x 35, the picture's y
    // from 30 to 15 and the frame's x0 from -4 to -8. The picture gets a new scale factor and
    // keeps its pixels.
    overlay.Scale(2, 0.5);
    EXPECT_EQ(overlay.GetImage().Width(), 160);
    EXPECT_EQ(overlay.GetImage().Height(), 35);
    EXPECT_EQ(overlay.GetItems().Get(0)->GetProp().mulx, 2);
    EXPECT_EQ(overlay.GetItems().Get(0)->GetProp().muly, 0.5);
    EXPECT_EQ(overlay.GetItems().Get(0)->GetProp().y, 15);
    EXPECT_EQ(overlay.GetItems().Get(1)->GetProp().x0, -8);
    EXPECT_EQ(overlay.GetItems().Get(2)->GetProp().points[0].y, 8);

    // Changes the stored picture itself. Alpha stays 0xC0 and the three colour parts become equal,
    // strictly between black and white for pure red.
    overlay.MakeGrey();
    const uint32_t grey = overlay.GetItems().Get(0)->GetImage().GetPixel(1, 1);
    EXPECT_EQ(grey >> 24, 0xC0u);
    EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
    EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
    EXPECT_GT(grey & 0xFF, 0u);
    EXPECT_LT(grey & 0xFF, 0xFFu);

    CMangaLayerOverlay tiny;
    tiny.Resize(100, 100);
    // 100 * 0.004 = 0.4 would leave no image at all, so each side is held at 1 or more.
    tiny.Scale(0.004, 0.004);
    EXPECT_EQ(tiny.GetImage().Width(), 1);
    EXPECT_EQ(tiny.GetImage().Height(), 1);
}

TEST(MangaLayerOverlay, FullListAddsNothingAndSizesCountItemsOnly)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(64, 64);
    CMangaLayerOverlayProp p;
    // The list takes 1024 items, so the last of the 1025 calls must be dropped quietly.
    for (int i = 0; i < 1025; ++i)
        overlay.AddShape(p, true, false);
    EXPECT_EQ(overlay.GetItems().Count(), 1024);
    overlay.InsertImage(0, SolidPicture(2, 2, 0xFF000000), p, false);
    EXPECT_EQ(overlay.GetItems().Count(), 1024);
    // Inserting into a full list is refused too, and nothing is pushed out: item 0 is still a
    // frame and not the picture.
    EXPECT_TRUE(overlay.GetItems().Get(0)->IsFrameRect());
    // Frames hold no picture, and the overlay's own 64 x 64 image is not counted, so the sum is 0.
    EXPECT_EQ(overlay.GetSize(), 0u);

    CMangaLayerOverlay pictures;
    pictures.Resize(500, 500);
    pictures.AddImage(SolidPicture(200, 100, 0xFF000000), p, true);
    const CMangaLayerOverlayData* item = pictures.GetItems().Get(0);
    // Only the item's picture and its levels are counted, not the 500 x 500 image it is drawn
    // into.
    EXPECT_EQ(pictures.GetSize(), item->GetImage().MemorySize() + item->GetMipmap().MemorySize());
    EXPECT_GT(pictures.GetSize(), 0u);
}

TEST(MangaLayerOverlay, InsertPutsTheItemAtTheIndexAndMakesItActive)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(64, 64);
    CMangaLayerOverlayProp p;
    overlay.AddShape(p, true, false);
    overlay.AddShape(p, true, false);
    // Goes between two frames, so both the position and the shift of the item behind it matter.
    overlay.InsertImage(1, SolidPicture(2, 2, 0xFF000000), p, false);
    ASSERT_EQ(overlay.GetItems().Count(), 3);
    EXPECT_TRUE(overlay.GetItems().Get(1)->IsBitmap());
    EXPECT_EQ(overlay.GetItems().ActiveIndex(), 1);
    EXPECT_TRUE(overlay.GetItems().IsSelected(1));
    // The third argument chooses the kind here, false giving a polygon, as the second does for
    // AddShape.
    overlay.InsertShape(0, p, false, false);
    EXPECT_TRUE(overlay.GetItems().Get(0)->IsFramePoly());
}

TEST(MangaLayerOverlay, DeletingTheLastItemLeavesAnEmptyImage)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(100, 100);
    CMangaLayerOverlayProp p;
    p.x = 50;
    p.y = 50;
    overlay.AddImage(SolidPicture(10, 10, 0xFF00FF00), p, true);
    ASSERT_EQ(overlay.GetImage().GetPixel(50, 50), 0xFF00FF00u);
    // This changes only the list, so the test calls Render itself to bring the image up to date.
    overlay.GetItems().Delete(0);
    // With no items left Render must still empty the image, otherwise the deleted picture would
    // stay visible.
    overlay.Render();
    EXPECT_FALSE(overlay.HasItems());
    EXPECT_EQ(overlay.GetImage().GetPixel(50, 50), 0u);
}

TEST(MangaLayerOverlay, RenderLevelRedrawsOneLevelFromPicturesOnly)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(200, 200);
    CMangaLayerOverlayProp rect;
    rect.x0 = 0;
    rect.y0 = 0;
    rect.x1 = 200;
    rect.y1 = 200;
    rect.fw = 10;
    overlay.AddShape(rect, true, false);
    CMangaLayerOverlayProp p;
    // Odd coordinates make the half-size centre fall on 50.5 and 30.5, so flooring matters in the
    // level drawn below.
    p.x = 101;
    p.y = 61;
    overlay.AddImage(SolidPicture(20, 20, 0xFF00FF00), p, true);
    ASSERT_NE(overlay.GetMipmap().Level(1)->GetPixel(1, 50), 0u);
    // Taken from the frame's band, so it shows whether RenderLevel also redraws the full-size
    // image.
    const uint32_t base = overlay.GetImage().GetPixel(2, 100);

    // A scale of 0.5 selects level 1. The call is expected to draw that level from the pictures,
    // not by reducing the full-size image.
    overlay.RenderLevel(0.5);
    const CImageTile32* level = overlay.GetMipmap().Level(1);
    // Centre (50, 30) at half size: 10 x 10.
    EXPECT_EQ(level->GetPixel(50, 30), 0xFF00FF00u);
    // The 10 x 10 picture covers 45 to 54 and 25 to 34, so (46, 26) is near its corner and column
    // 43 is outside.
    EXPECT_EQ(level->GetPixel(46, 26), 0xFF00FF00u);
    EXPECT_EQ(level->GetPixel(43, 30), 0u);
    // The frame is left out and the full-size image is untouched.
    EXPECT_EQ(level->GetPixel(1, 50), 0u);
    EXPECT_EQ(overlay.GetImage().GetPixel(2, 100), base);
    // The smaller levels follow.
    EXPECT_EQ(overlay.GetMipmap().Level(2)->GetPixel(25, 15), 0xFF00FF00u);
}

} // namespace
