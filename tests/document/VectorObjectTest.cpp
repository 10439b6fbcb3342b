/*
 * Loads vector objects with 3D scenes, bitmaps, text and shapes, then reads back their type, box,
 * bitmap depth, thumbnail and cache. New content replaces the old, so several tests load one
 * object more than once. Bitmaps come in through SetImage or are made by RenderText, and the box,
 * reduced levels and thumbnail follow from them. Expected pixels come from a worked scale, from a
 * balloon drawn separately or from the source of a copy. The last test checks the limit of the
 * list that holds such objects.
 */
#include <gtest/gtest.h>

#include "document/MangaVector.h"
#include "tests/document/VectorTestSupport.h"
#include "tests/objects/text/ScriptedFont.h"

using namespace reru;
using P = TMangaVectorProp;

namespace {

// The object starts as a rectangle, which has no 3D list, so the later pointer must come from
// Set3D. Scene and object have to name the same list after each change; replacing one without the
// other would leave the scene on the former list.
TEST(VectorObject, Set3DReplacesTheObjectListWithANewEmptyOne)
{
    CMangaVector v;
    v.SetRect(5, 5, 10, 10);
    EXPECT_EQ(v.GetObjects3D(), nullptr);
    v.Set3D(L"perspective");
    EXPECT_EQ(v.GetType(), P::k3D);
    EXPECT_EQ(v.GetProp().name, L"perspective");
    EXPECT_EQ(v.GetRect(), NRECT(0, 0, 640, 480));
    ASSERT_NE(v.GetObjects3D(), nullptr);
    EXPECT_EQ(v.GetScene3D().GetList(), v.GetObjects3D());
    v.Set3D(L"again");
    ASSERT_NE(v.GetObjects3D(), nullptr);
    EXPECT_EQ(v.GetObjects3D()->Count(), 0);
    EXPECT_EQ(v.GetScene3D().GetList(), v.GetObjects3D());

    // A copy owns a list of its own, bound to its own scene.
    CMangaVector copy;
    copy.CopyFrom(v, nullptr);
    ASSERT_NE(copy.GetObjects3D(), nullptr);
    EXPECT_NE(copy.GetObjects3D(), v.GetObjects3D());
    EXPECT_EQ(copy.GetScene3D().GetList(), copy.GetObjects3D());
    EXPECT_EQ(copy.GetRect(), NRECT(0, 0, 640, 480));
}

TEST(VectorObject, FlatPicturesBecomeTiledBitmaps)
{
    // The marked pixels of these two bitmaps lie at the far end of the long side, so a bitmap cut
    // short or stored with swapped axes fails.
    CImage32 colour(130, 3);
    colour.Fill(0);
    colour.SetPixel(129, 2, 0xFF123456);
    CImage8 grey(3, 130);
    grey.Fill(0);
    grey.SetPixel(1, 129, 77);
    CImage1 bits;
    bits.Resize(9, 9);
    bits.Fill(0);
    bits.SetPixel(6, 6, 1);

    CMangaVector v;
    v.SetImage(P::kImage, colour);
    EXPECT_EQ(v.GetImageBpp(), 32);
    EXPECT_EQ(v.GetRect(), NRECT(0, 0, 130, 3));
    EXPECT_EQ(v.GetImage32().GetPixel(129, 2), 0xFF123456u);
    // Depth comes from the bitmap and type from the argument, so the two vary independently when
    // the same object is loaded again.
    v.SetImage(P::kText, grey);
    EXPECT_EQ(v.GetType(), P::kText);
    EXPECT_EQ(v.GetImageBpp(), 8);
    EXPECT_EQ(v.GetImage8().GetPixel(1, 129), 77);
    EXPECT_EQ(v.GetDisplayBpp(), 8);
    v.SetImage(P::kImage, bits);
    EXPECT_EQ(v.GetImageBpp(), 1);
    EXPECT_EQ(v.GetRect(), NRECT(0, 0, 9, 9));
    EXPECT_EQ(v.GetImage1().GetPixel(6, 6), 1);
    // Level 1 halves the size, so its pixel 3, 3 stands for bitmap pixels 6 and 7 in both
    // directions. One of those four is set, and a quarter of full coverage, 255 / 4, rounds to 64.
    EXPECT_EQ(v.GetMipmap1().Level(1)->GetPixel(3, 3), 64);
}

TEST(VectorObject, TextObjectsRenderTheirBalloonInPlace)
{
    test::CScriptedFontScope font;
    auto engine = vt::MakeEngine(500, 500, 300);
    CTextBalloon balloon;
    balloon.SetFont(L"Serif", 0);
    balloon.SetUnit(CTextBalloon::kUnitPixel);
    balloon.SetCharSize(20.0);
    balloon.AddLine(L"Ab");

    CMangaVector v;
    v.SetEngine(engine.get());
    v.SetText(L"Ab");
    EXPECT_EQ(v.GetType(), P::kText);
    EXPECT_EQ(v.GetProp().name, L"Ab");
    EXPECT_EQ(v.GetImageBpp(), 32);
    // Set before the first rendering, so the box checks show that RenderText changes the size but
    // keeps the corner.
    v.SetPosition(100, 50);
    v.GetProp().color = 0xFF00A000;

    // Plain text is kept as a mask drawn in the object's colour.
    v.RenderText(balloon);
    CImage1 mask;
    balloon.RenderMask(mask, 300);
    ASSERT_GT(mask.Width(), 1);
    EXPECT_EQ(v.GetImageBpp(), 1);
    EXPECT_EQ(v.GetRect(), NRECT(100, 50, mask.Width(), mask.Height()));
    EXPECT_EQ(v.GetTextBalloon(), balloon);
    TVectorDrawOption option;
    // The offset cancels the object's position, so pixel x, y of the drawing can be compared with
    // x, y of the mask.
    option.offsetX = -100;
    option.offsetY = -50;
    CImage32 drawn = vt::RenderAt(v, mask.Width(), mask.Height(), option);
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            ASSERT_EQ(drawn.GetPixel(x, y), mask.GetPixel(x, y) ? 0xFF00A000u : 0u) << x << "," << y;

    // Anti-aliased text, or text with an outline or a turn, is rendered in
    // colour with the object's colour and smoothing.
    v.GetProp().antiAlias = true;
    v.RenderText(v.GetTextBalloon());
    CImage32 picture;
    // RenderText puts the object's colour into the stored balloon, so the reference copy needs
    // that colour before it is drawn.
    CTextBalloon coloured = balloon;
    coloured.SetColor(0xFF00A000);
    coloured.Render(picture, 300);
    EXPECT_EQ(v.GetImageBpp(), 32);
    EXPECT_EQ(v.GetTextBalloon().GetColor(), 0xFF00A000u);
    EXPECT_EQ(v.GetRect(), NRECT(100, 50, picture.Width(), picture.Height()));
    EXPECT_EQ(v.GetImage32().GetPixel(2, picture.Height() / 2), picture.GetPixel(2, picture.Height() / 2));

    v.GetProp().antiAlias = false;
    balloon.SetEdgePixel(2);
    // With antiAlias off again, the 2-pixel edge alone calls for a 32-bit picture, while the
    // stored balloon still takes over the flag.
    v.RenderText(balloon);
    EXPECT_EQ(v.GetImageBpp(), 32);
    EXPECT_FALSE(v.GetTextBalloon().GetAntiAlias());
    EXPECT_EQ(v.GetRect().x, 100);
    EXPECT_EQ(v.GetRect().y, 50);
    // The thumbnail follows the bitmap.
    EXPECT_EQ(v.GetThumbnail().Width(), 40);
}

// Text sized in points is drawn again when the document's resolution changes: at twice the dots
// per inch it stands twice as tall, in the same place.
TEST(VectorObject, TextObjectsFollowAResolutionChange)
{
    test::CScriptedFontScope font;
    auto engine = vt::MakeEngine(500, 500, 150);
    int index = 0;
    CMangaLayer* layer = engine->AddVectorLayer(index, false);
    ASSERT_NE(layer, nullptr);
    int at = 0;
    // The object belongs to a layer of the engine and the test never renders it again after the
    // change, so UpdateAfterDpi has to reach it there.
    CMangaVector* v = layer->GetVectors().Add(at);
    ASSERT_NE(v, nullptr);
    v->SetEngine(engine.get());
    v->SetText(L"Ab");
    v->SetPosition(40, 30);
    CTextBalloon balloon;
    balloon.SetFont(L"Serif", 0);
    balloon.SetUnit(CTextBalloon::kUnitPoint);
    // 12 points are a sixth of an inch: 25 pixels at 150 dots per inch and 50 at 300.
    balloon.SetCharSize(12.0);
    balloon.AddLine(L"Ab");
    v->RenderText(balloon);
    const NRECT before = v->GetRect();
    // Keeps the tolerance below meaningful: a height of 5 must become 8 to 12, which an object
    // left at its old size cannot meet.
    ASSERT_GT(before.height, 4);

    engine->SetDpi(300);
    engine->UpdateAfterDpi();
    const NRECT after = v->GetRect();
    EXPECT_EQ(after.x, 40);
    EXPECT_EQ(after.y, 30);
    EXPECT_NEAR(after.height, 2 * before.height, 2);
    EXPECT_NEAR(after.width, 2 * before.width, 3);
}

TEST(VectorObject, ThumbnailsOfBitmaps)
{
    CImageTile32 colour;
    colour.Resize(200, 100);
    colour.FillRect(0, 0, 100, 100, 0xFF0000FF);
    CMangaVector image;
    // The longer side becomes 40, a factor of 5 here. The filled left half ends at thumbnail
    // column 20, so column 5 is inside it and column 35 outside.
    image.SetImage(P::kImage, colour);
    ASSERT_EQ(image.GetThumbnail().Width(), 40);
    ASSERT_EQ(image.GetThumbnail().Height(), 20);
    EXPECT_EQ(image.GetThumbnail().GetPixel(5, 10), 0xFF0000FFu);
    EXPECT_EQ(image.GetThumbnail().GetPixel(35, 10), 0u); // transparent bitmap pixels
    EXPECT_EQ(image.GetThumbnailMask().GetPixel(5, 10), 0);

    CImageTile1 bits;
    bits.Resize(50, 100);
    bits.FillRect(0, 50, 50, 50, 1);
    CMangaVector mask;
    // 100 rows become 40, a factor of 2.5: row 5 falls near bitmap row 12, which is empty, and row
    // 35 near row 87, in the filled lower half.
    mask.SetImage(P::kImage, bits);
    ASSERT_EQ(mask.GetThumbnailMask().Width(), 20);
    ASSERT_EQ(mask.GetThumbnailMask().Height(), 40);
    EXPECT_EQ(mask.GetThumbnailMask().GetPixel(10, 5), 0);
    EXPECT_EQ(mask.GetThumbnailMask().GetPixel(10, 35), 255);
    EXPECT_EQ(mask.GetThumbnail().GetPixel(10, 35), 0xFFFFFFFFu); // left white
}

TEST(VectorObject, ThumbnailsOfShapesShowTheShapeInsideAMargin)
{
    CMangaVector rect;
    rect.SetRect(100, 100, 80, 40);
    rect.GetProp().color = 0xFFFF0000;
    // ResetThumbnail only sizes the thumbnail and fills it white; the shape appears with
    // UpdateThumbnail.
    rect.ResetThumbnail();
    EXPECT_EQ(vt::CountPixels(rect.GetThumbnail(), 0xFFFFFFFF), 40 * 20);
    rect.UpdateThumbnail();
    const CImage32& t = rect.GetThumbnail();
    ASSERT_EQ(t.Width(), 40);
    ASSERT_EQ(t.Height(), 20);
    // Bounds grown by an eighth on each side: (90, 95, 100, 50) into 40 x 20.
    EXPECT_EQ(vt::AlphaMap(t), vt::Rows({
                                   "........................................",
                                   "........................................",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "....################################....",
                                   "........................................",
                                   "........................................",
                               }));
    EXPECT_EQ(t.GetPixel(20, 10), 0xFFFF0000u);
    // The own cache now holds the thumbnail's outline.
    EXPECT_EQ(rect.GetCache().outline.size(), 4u);

    // A polygon's thumbnail is drawn anti-aliased.
    CMangaVector triangle;
    // The test leaves antiAlias alone here, so the partly covered pixels, shown as '+', come from
    // the way thumbnails are drawn.
    triangle.SetPolygon({{0, 0}, {30, 0}, {0, 30}}, false, 1);
    triangle.ResetThumbnail();
    triangle.UpdateThumbnail();
    EXPECT_EQ(triangle.GetThumbnail().Width(), 40);
    EXPECT_NE(vt::AlphaMap(triangle.GetThumbnail()).find('+'), std::string::npos);

    // A type-0 object gets a square, empty thumbnail.
    CMangaVector empty;
    empty.ResetThumbnail();
    empty.UpdateThumbnail();
    EXPECT_EQ(empty.GetThumbnail().Width(), 40);
    EXPECT_EQ(vt::CountPixels(empty.GetThumbnail(), 0), 1600);
}

TEST(VectorObject, CopiesOfImagesTakeTheirBitmapButNotTheCache)
{
    auto engine = vt::MakeEngine(100, 100);
    CImageTile32 colour;
    colour.Resize(64, 64);
    colour.FillRect(0, 0, 64, 64, 0xFF336699);
    CMangaVector source;
    source.SetEngine(engine.get());
    source.SetImage(P::kImage, colour);
    source.GetRawData() = {1, 2, 3};
    source.GetRawName() = L"pasted.png";
    // Drawing fills the source's own cache. Without the assertion that follows, an empty cache in
    // the copy would prove nothing.
    vt::RenderAt(source, 100, 100);
    ASSERT_FALSE(source.GetCache().outline.empty());

    CMangaVector copy;
    copy.CopyFrom(source, engine.get());
    EXPECT_EQ(copy.GetEngine(), engine.get());
    EXPECT_TRUE(copy.GetCache().outline.empty());
    EXPECT_EQ(copy.GetRenderMs(), 0);
    // A level 2 pixel stands for 4 x 4 bitmap pixels, and averaging a single colour leaves it
    // unchanged.
    EXPECT_EQ(copy.GetMipmap32().Level(2)->GetPixel(3, 3), 0xFF336699u);
    EXPECT_EQ(copy.GetRawData(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(copy.GetRawName(), L"pasted.png");
    EXPECT_TRUE(vt::SamePixels(vt::RenderAt(copy, 100, 100), vt::RenderAt(source, 100, 100)));
}

TEST(VectorObject, AFullObjectListAddsNothing)
{
    CMangaVectors list;
    int index = 0;
    for (int i = 0; i < 1024; ++i)
        ASSERT_NE(list.Add(index), nullptr);
    EXPECT_EQ(index, 1023);
    // A refused Add or Insert returns null and leaves the count at 1024, so callers must test the
    // result.
    EXPECT_EQ(list.Add(index), nullptr);
    EXPECT_EQ(list.Insert(0), nullptr);
    EXPECT_EQ(list.Count(), 1024);
    EXPECT_TRUE(list.Move(0, 1023));
    EXPECT_EQ(list.ActiveIndex(), 0);
    // A move to the same place is reported as no move, and 1024 is one past the last valid index.
    EXPECT_FALSE(list.Move(5, 5));
    EXPECT_FALSE(list.Move(1024, 0));
    EXPECT_TRUE(list.Delete(1023));
    EXPECT_EQ(list.Count(), 1023);
}

} // namespace
