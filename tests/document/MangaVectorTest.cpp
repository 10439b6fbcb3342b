/*
 * Checks the vector object of a document: its property defaults, the setters that turn it into a
 * shape, line, stroke or image, copying between objects, and the list that holds them. Each setter
 * chooses the object's type and stores its geometry or bitmap, and the tests read these back
 * through the getters. CopyFrom is tested by type, since what it carries over depends on the
 * source's type.
 */
#include "document/MangaVector.h"

#include <gtest/gtest.h>

#include "document/MangaEngine.h"

using namespace reru;

namespace {

TEST(MangaVectorProp, DefaultsAndComicPresets)
{
    TMangaVectorProp prop;
    EXPECT_EQ(prop.type, 0);
    EXPECT_TRUE(prop.visible);
    EXPECT_EQ(prop.name, L"");
    EXPECT_EQ(prop.color, 0xFF000000u);
    EXPECT_EQ(prop.alpha, 255);
    EXPECT_FALSE(prop.antiAlias);
    EXPECT_FALSE(prop.oddEven);
    EXPECT_EQ(prop.lineWidth, 1);
    EXPECT_FALSE(prop.round);
    EXPECT_EQ(prop.roundRate, 1.0);
    EXPECT_EQ(prop.strokeMinRate, 0.0);
    EXPECT_TRUE(prop.strokePressure);
    EXPECT_EQ(prop.dpi, 600);
    EXPECT_EQ(prop.zoomX, 1.0);
    EXPECT_EQ(prop.zoomY, 1.0);
    EXPECT_EQ(prop.repeatX, 1);
    EXPECT_EQ(prop.repeatY, 1);
    EXPECT_FALSE(prop.cutMark);
    const TComicTemplate presetA{18.0, 27.0, 22.0, 31.0, 0.5, false, 0.0};
    const TComicTemplate presetB{15.0, 22.0, 18.2, 25.7, 0.5, false, 0.0};
    EXPECT_EQ(prop.comic, presetA);

    // These two fields are changed first so that the comparison shows a preset replacing the whole
    // template, not just its sizes.
    prop.comic.open = true;
    prop.comic.openOffset = 2;
    prop.SetComicPresetB();
    EXPECT_EQ(prop.comic, presetB);
    prop.SetComicPresetA();
    EXPECT_EQ(prop.comic, presetA);

    prop.type = 12;
    prop.name = L"x";
    prop.cutMark = true;
    prop.repeatX = 4;
    prop.Reset();
    // Equality covers the nested comic template too, so Reset has to restore that along with the
    // plain fields.
    EXPECT_EQ(prop, TMangaVectorProp());
}

TEST(MangaVector, NewObjectIsEmpty)
{
    CMangaVector v;
    EXPECT_EQ(v.GetType(), 0);
    EXPECT_EQ(v.GetEngine(), nullptr);
    EXPECT_EQ(v.GetImageBpp(), 0);
    EXPECT_TRUE(v.GetRect().IsZero());
    EXPECT_EQ(v.GetRotation(), 0.0);
    EXPECT_EQ(v.GetDragRotation(), 0.0);
    EXPECT_EQ(v.GetRenderMs(), 0);
    EXPECT_TRUE(v.GetPoints().empty());
    EXPECT_TRUE(v.GetStrokePoints().empty());
    // The display depth is 32 even with no bitmap, while GetImageBpp() reports 0.
    EXPECT_EQ(v.GetDisplayBpp(), 32);
}

TEST(MangaVector, RectangleTypeSetters)
{
    CMangaVector v;
    // Negative sizes are turned round: 10 - 30 = -20 and 20 - 40 = -20 become the corner, with 30
    // and 40 as the size. The line width 2.9 is cut to 2.
    v.SetFrameRect(10, 20, -30, -40, 2.9);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kFrameRect);
    EXPECT_EQ(v.GetRect(), NRECT(-20, -20, 30, 40));
    EXPECT_EQ(v.GetProp().lineWidth, 2);
    v.SetFrameRect(1.7, 2.2, 5.9, 6.1, 1);
    EXPECT_EQ(v.GetRect(), NRECT(1, 2, 5, 6));
    // Coordinates are truncated towards zero, not floored: -1.5 becomes -1, where flooring would
    // give -2.
    v.SetRect(-1.5, 3.99, 10.5, 20.2);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kRect);
    EXPECT_EQ(v.GetRect(), NRECT(-1, 3, 10, 20));
    v.SetEllipse(0, 0, 8, 9);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kEllipse);
}

TEST(MangaVector, PointTypeSetters)
{
    const std::vector<CVector2<double>> points = {{1, 2}, {3, 4}, {5, 6}};
    CMangaVector v;
    v.SetPolygon(points, true, 0.4);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kPolygon);
    EXPECT_TRUE(v.GetProp().round);
    EXPECT_EQ(v.GetProp().roundRate, 0.4);
    EXPECT_EQ(v.GetPoints().size(), 3u);
    v.SetLine(points, false, 2.0, 7.8);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kLine);
    EXPECT_EQ(v.GetProp().lineWidth, 7);
    // The same object is reused, so a count of 2 shows that a setter replaces the earlier points
    // instead of adding to them.
    v.SetFrame({{0, 0}, {1, 1}}, 3);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kFrame);
    EXPECT_EQ(v.GetPoints().size(), 2u);
    // Strokes carry a third value per point and are read through GetStrokePoints(), apart from the
    // plain points of the other types.
    v.SetStroke({{1, 1, 0.5}, {2, 2, 1.0}}, 12, 0.25, false);
    EXPECT_EQ(v.GetType(), TMangaVectorProp::kStroke);
    EXPECT_EQ(v.GetProp().lineWidth, 12);
    EXPECT_EQ(v.GetProp().strokeMinRate, 0.25);
    EXPECT_FALSE(v.GetProp().strokePressure);
    EXPECT_EQ(v.GetStrokePoints()[1], (CStrokePoint{2, 2, 1.0}));
}

TEST(MangaVector, ImagesKeepTheirSizeAndReducedLevels)
{
    struct Case {
        int bpp, displayBpp;
    };
    // A 1-bit image is displayed at 8 bits: its reduced levels hold grey values, so a set pixel
    // reads 255 there, not 1.
    for (const Case c : {Case{32, 32}, Case{8, 8}, Case{1, 8}}) {
        CMangaVector v;
        CImageTile32 i32;
        CImageTile8 i8;
        CImageTile1 i1;
        i32.Resize(300, 100);
        i8.Resize(300, 100);
        i1.Resize(300, 100);
        i32.FillRect(0, 0, 300, 100, 0xFF00FF00);
        i8.FillRect(0, 0, 300, 100, 255);
        i1.FillRect(0, 0, 300, 100, 1);
        if (c.bpp == 32)
            v.SetImage(TMangaVectorProp::kImage, i32);
        else if (c.bpp == 8)
            v.SetImage(TMangaVectorProp::kImage, i8);
        else
            v.SetImage(TMangaVectorProp::kImage, i1);
        EXPECT_EQ(v.GetImageBpp(), c.bpp);
        EXPECT_EQ(v.GetDisplayBpp(), c.displayBpp);
        // Setting an image also sets the rectangle, at the origin and with the bitmap's size.
        EXPECT_EQ(v.GetRect(), NRECT(0, 0, 300, 100));
        // Level 2 is reduced by four, so (10, 10) stands for the mask area from (40, 40), well
        // inside the filled bitmap. The levels are ready without a separate update call.
        if (c.bpp == 32)
            EXPECT_EQ(v.GetMipmap32().Level(2)->GetPixel(10, 10), 0xFF00FF00u);
        else if (c.bpp == 8)
            EXPECT_EQ(v.GetMipmap8().Level(2)->GetPixel(10, 10), 255);
        else
            EXPECT_EQ(v.GetMipmap1().Level(2)->GetPixel(10, 10), 255);
    }
}

TEST(MangaVector, CopyFromTakesEverythingButTheDrawingCache)
{
    CMangaEngine engine(nullptr, nullptr);
    CMangaVector source;
    CImageTile8 bitmap;
    bitmap.Resize(130, 40);
    // The last pixel falls in the second tile column (129 = 128 + 1), so a copy that took only the
    // first tile would fail.
    bitmap.SetPixel(129, 39, 200);
    source.SetImage(TMangaVectorProp::kImage, bitmap);
    source.GetProp().name = L"pasted";
    source.GetProp().cutMark = true;
    source.GetProp().zoomX = 2.5;
    source.GetThumbnail().Resize(4, 3);
    source.GetThumbnail().Fill(0xFF0000FF);
    source.GetThumbnailMask().Resize(2, 2);
    source.GetThumbnailMask().Fill(9);
    source.GetCache().outline = {{1, 1}, {2, 2}};
    // Balloon settings on an object of type kImage must not reach the copy; for kText they do, as
    // the next test shows.
    source.GetTextBalloon().SetFontName(L"ignored for images");

    CMangaVector copy;
    // The target gets a cache entry of its own, to tell a cache left alone from one that was
    // copied or cleared.
    copy.GetCache().anchors = {{5, 5}};
    copy.CopyFrom(source, &engine);
    // The engine comes from the argument, not from the source, which has none.
    EXPECT_EQ(copy.GetEngine(), &engine);
    EXPECT_EQ(copy.GetProp(), source.GetProp());
    EXPECT_EQ(copy.GetRect(), NRECT(0, 0, 130, 40));
    EXPECT_EQ(copy.GetImageBpp(), 8);
    EXPECT_EQ(copy.GetImage8().GetPixel(129, 39), 200);
    // The copy's levels must refer to its own bitmap. If they still pointed at the source's, they
    // would dangle once the source was destroyed.
    EXPECT_EQ(copy.GetMipmap8().Level(0), &copy.GetImage8());
    // Half of 130 is 65, but the level is 66 wide: an odd half is rounded up.
    EXPECT_EQ(copy.GetMipmap8().Level(1)->Width(), 66);
    EXPECT_EQ(copy.GetThumbnail().GetPixel(3, 2), 0xFF0000FFu);
    EXPECT_EQ(copy.GetThumbnailMask().GetPixel(1, 1), 9);
    EXPECT_TRUE(copy.GetCache().outline.empty());
    EXPECT_EQ(copy.GetCache().anchors.size(), 1u);
    EXPECT_EQ(copy.GetTextBalloon().GetFontName(), L"");
}

TEST(MangaVector, CopyOfATextObjectTakesItsTextAndBitmap)
{
    CMangaVector source;
    CImageTile32 picture;
    picture.Resize(20, 10);
    picture.SetPixel(19, 9, 0xFF000000);
    source.SetImage(TMangaVectorProp::kText, picture);
    source.GetTextBalloon().SetLines({L"hello"});
    // Switching to a frame and back to text leaves the balloon's lines in place, so the copy below
    // still finds "hello".
    source.SetFrame({}, 1);
    source.SetImage(TMangaVectorProp::kText, picture);
    CMangaVector copy;
    // A null engine is accepted, so an object can be copied without belonging to a document.
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetTextBalloon().GetLines(), std::vector<std::wstring>{L"hello"});
    EXPECT_EQ(copy.GetImage32().GetPixel(19, 9), 0xFF000000u);
    EXPECT_EQ(copy.GetImageBpp(), 32);
}

TEST(MangaVector, CopyOfAStrokeTakesItsPoints)
{
    CMangaVector source;
    // Three points with different third values make a dropped or reordered point show up in the
    // comparison.
    source.SetStroke({{1, 2, 0.1}, {3, 4, 0.9}, {5, 6, 1.0}}, 4, 0.5, true);
    CMangaVector copy;
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetStrokePoints(), source.GetStrokePoints());
    EXPECT_EQ(copy.GetProp().strokeMinRate, 0.5);
}

TEST(MangaVector, ObjectListOperations)
{
    CMangaVectors list;
    EXPECT_EQ(list.ActiveIndex(), -1);
    EXPECT_EQ(list.ActiveItem(), nullptr);
    int index = 0;
    for (int i = 0; i < 3; ++i)
        list.Add(index)->GetProp().name = std::wstring(1, wchar_t(L'a' + i));
    // Inserting at 1 puts the new object between "a" and "b" and makes it both the active and the
    // only selected one.
    CMangaVector* inserted = list.Insert(1);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(list.Get(1), inserted);
    EXPECT_EQ(list.ActiveIndex(), 1);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_TRUE(list.IsSelected(1));
    // An index past the end counts as not selected. With four objects the last valid index is 3,
    // so Get(4) returns null.
    EXPECT_FALSE(list.IsSelected(9));
    EXPECT_EQ(list.Get(4), nullptr);
}

} // namespace
