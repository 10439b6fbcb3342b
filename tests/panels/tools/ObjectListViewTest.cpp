// The object panel's list view: rows (last object first), selection clicks, the visibility
// sweep, drags that reorder the objects as one undo step, and the raster layers' information
// page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/MangaVector.h"
#include "image/Dither.h"
#include "panels/tools/ObjectListView.h"
#include "platform/Keys.h"
#include "tests/edit/LayerTestSupport.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using reru::CMangaViewObject;
constexpr int H = CMangaViewObject::kRowHeight;

struct Window : reru::IObjectListWindow {
    void ShowObjectList(const reru::CImageViewWin32& picture, int, int) override
    {
        ++shown;
        last.Resize(picture.Width(), picture.Height());
        last.Blt(0, 0, picture);
    }
    int shown = 0;
    reru::CImage32 last;
};

// A vector layer with the objects o0 .. o(n-1) (rectangles), the list 200 x 400 in front of it.
struct ObjectList : et::LayerFixture {
    explicit ObjectList(int n = 4)
    {
        plat::ReleaseAllKeys();
        layer = Layer(reru::CMangaLayer::kVector, L"V");
        for (int i = 0; i < n; ++i) {
            reru::CMangaVector* object = engine.InsertVector(layer, 1000);
            object->SetRect(10 * i, 10, 20, 20);
            object->GetProp().name = L"o" + std::to_wstring(i);
        }
        list.Resize(&window, &view, 200, 400);
    }
    ~ObjectList() { plat::ReleaseAllKeys(); }

    reru::CMangaVectors& Objects() { return layer->GetVectors(); }
    // Names in list order (index 0 first).
    std::string Order()
    {
        std::string s;
        for (int i = 0; i < Objects().Count(); ++i)
            s += (s.empty() ? "" : " ") + std::string(Objects().Get(i)->GetProp().name.begin(),
                                                      Objects().Get(i)->GetProp().name.end());
        return s;
    }
    std::string Visible()
    {
        std::string s;
        for (int i = 0; i < Objects().Count(); ++i)
            s += Objects().Get(i)->IsVisible() ? '1' : '0';
        return s;
    }
    uint32_t Down(int x, int y) { return list.MouseDown(&window, &view, x, y); }
    uint32_t Move(int x, int y) { return list.MouseMove(&window, &view, x, y); }
    uint32_t Up(int x, int y) { return list.MouseUp(&window, &view, &undo, x, y); }
    uint32_t Click(int x, int y)
    {
        const uint32_t mask = Down(x, y);
        Up(x, y);
        return mask;
    }

    et::EnglishMessages english;
    reru::CMangaLayer* layer = nullptr;
    CMangaViewObject list;
    Window window;
};

TEST(ObjectListView, RowsListTheLastObjectFirst)
{
    ObjectList f;
    EXPECT_EQ(f.list.GetMode(), CMangaViewObject::kPageObjects);
    const std::vector<std::pair<int, int>> rows = {{0, 3}, {39, 3}, {40, 2}, {159, 0}, {160, -1}, {-1, -1}, {400, -1}};
    for (auto [y, index] : rows) {
        f.Move(50, y);
        EXPECT_EQ(f.list.ItemAt(&f.view), index) << "y " << y;
    }
}

// A pen, a touch or the first click of a session press without a move before: the press hits
// the row under it.
TEST(ObjectListView, APressWithoutAMoveBeforeHitsItsRow)
{
    ObjectList f;
    const uint32_t mask = f.Down(60, 45);
    EXPECT_EQ(f.Objects().ActiveIndex(), 2);
    EXPECT_TRUE(f.Objects().IsSelected(2));
    EXPECT_EQ(f.Objects().SelectedCount(), 1);
    EXPECT_EQ(mask & 0x8100u, 0x8100u);
    EXPECT_TRUE(f.list.IsDragging());
    EXPECT_EQ(f.list.GetDragSource(), 2);
}

TEST(ObjectListView, AReorderIsOneUndoStepAndShortOrSelfDropsRecordNothing)
{
    ObjectList f;
    // Less than 20 pixels: nothing moves.
    f.Down(60, 20);
    f.Move(60, 35);
    EXPECT_EQ(f.list.DropIndex(&f.view), -1);
    EXPECT_EQ(f.Up(60, 35), 0u);
    // Onto its own row.
    f.Down(60, 5);
    f.Move(60, 30);
    EXPECT_EQ(f.Up(60, 30), 0u);
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    EXPECT_EQ(f.Order(), "o0 o1 o2 o3");

    // o3 (the top row) down to where o0 is.
    f.Down(60, 20);
    f.Move(60, 100);
    EXPECT_EQ(f.list.DropIndex(&f.view), 0);
    EXPECT_EQ(f.Up(60, 100), 0x9A0u);
    EXPECT_EQ(f.Order(), "o3 o0 o1 o2");
    EXPECT_EQ(f.LastLabel(), "Vector (Insert)");
    EXPECT_EQ(f.Objects().ActiveIndex(), 0);
    EXPECT_FALSE(f.list.IsDragging());
    f.Undo();
    EXPECT_EQ(f.Order(), "o0 o1 o2 o3");
}

TEST(ObjectListView, ASweepOverTheMarksSetsEachRowPassedOnce)
{
    ObjectList f(5);
    f.Objects().Get(1)->GetProp().visible = false;
    ASSERT_EQ(f.Visible(), "10111");
    EXPECT_EQ(f.Down(5, 20) & 0x10u, 0x10u);  // o4 flips at the press
    EXPECT_EQ(f.Visible(), "10110");
    EXPECT_EQ(f.Move(150, 60), 0x120u);  // anywhere across the width
    EXPECT_EQ(f.Move(150, 140), 0x120u);  // o1 shown; o2, passed over between moves, waits
    EXPECT_EQ(f.Visible(), "11100");
    f.Move(150, 100);
    EXPECT_EQ(f.Visible(), "11000");
    EXPECT_EQ(f.Move(150, 60), 0u);  // already done
    EXPECT_EQ(f.Move(150, 20), 0u);
    f.Up(150, 20);
    EXPECT_EQ(f.Visible(), "11000");
    EXPECT_EQ(f.undo.NextUndo(), nullptr);
    // After the release moving does not sweep.
    f.Move(5, 180);
    EXPECT_EQ(f.Visible(), "11000");
}

TEST(ObjectListView, ShiftInTheMarkColumnTogglesTheOthers)
{
    ObjectList f;
    plat::SetKeyDown(plat::kVkShift, true);
    f.Click(5, 60);  // o2
    EXPECT_EQ(f.Visible(), "0010");
}

TEST(ObjectListView, SelectionClicks)
{
    ObjectList f;
    f.Click(60, 20);  // o3 alone
    EXPECT_EQ(f.Objects().SelectedCount(), 1);
    plat::SetKeyDown(plat::kVkControl, true);
    f.Click(60, 100);  // Ctrl adds o1, which becomes active
    EXPECT_TRUE(f.Objects().IsSelected(3));
    EXPECT_TRUE(f.Objects().IsSelected(1));
    EXPECT_EQ(f.Objects().ActiveIndex(), 1);
    EXPECT_FALSE(f.list.IsDragging());
    plat::SetKeyDown(plat::kVkControl, false);
    plat::SetKeyDown(plat::kVkShift, true);
    f.Click(60, 140);  // Shift: from o1 to o0
    EXPECT_TRUE(f.Objects().IsSelected(0));
    EXPECT_EQ(f.Objects().ActiveIndex(), 0);
    plat::SetKeyDown(plat::kVkShift, false);
    // A plain click on one of several selected objects keeps only it.
    f.Click(60, 100);
    EXPECT_EQ(f.Objects().SelectedCount(), 1);
    EXPECT_EQ(f.Objects().ActiveIndex(), 1);
    // Clicked again while alone selected: the selection stays and a drag starts.
    f.Down(60, 100);
    EXPECT_EQ(f.Objects().SelectedCount(), 1);
    EXPECT_TRUE(f.list.IsDragging());
    f.Up(60, 100);
}

TEST(ObjectListView, ALockedLayerSelectsWithoutDragging)
{
    ObjectList f;
    f.layer->SetLocked(true);
    f.Down(60, 60);
    EXPECT_EQ(f.Objects().ActiveIndex(), 2);
    EXPECT_FALSE(f.list.IsDragging());
    f.Move(60, 150);
    EXPECT_EQ(f.Up(60, 150), 0u);
    EXPECT_EQ(f.Order(), "o0 o1 o2 o3");
}

TEST(ObjectListView, ADoubleClickOpensTheRowOrTogglesTheMarkAgain)
{
    ObjectList f;
    f.Click(60, 60);
    EXPECT_EQ(f.list.DoubleClick(&f.window, &f.view), 2);
    f.Down(60, 60);  // the press of the double click is swallowed
    f.Up(60, 60);
    f.Click(5, 60);
    EXPECT_EQ(f.Visible(), "1101");
    EXPECT_EQ(f.list.DoubleClick(&f.window, &f.view), -1);
    EXPECT_EQ(f.Visible(), "1111");
}

// What a row shows: the active row tinted past the mark column, the colour swatch at the right,
// the dot of a visible object, and a row marked as cut drawn faint.
TEST(ObjectListView, RowPictures)
{
    ObjectList f(3);
    f.Objects().Get(0)->GetProp().color = 0xFF2040C0u;
    f.Objects().SelectSingle(2);
    f.Objects().Get(1)->GetProp().visible = false;
    f.list.Draw(&f.window, &f.view);
    const reru::CImage32& p = f.window.last;
    // Rows: o2 0 .. 39 (active), o1 40 .. 79 (hidden), o0 80 .. 119.
    EXPECT_NE(p.GetPixel(150, 2) & 0xFFFFFF, 0xFFFFFFu);  // tinted
    EXPECT_EQ(p.GetPixel(150, 82), 0xFFFFFFFFu);           // plain white
    EXPECT_EQ(p.GetPixel(200 - 10, 80 + 30), 0xFF2040C0u);  // swatch
    EXPECT_EQ(p.GetPixel(200 - 14, 80 + 26), 0xFF808080u);  // its grey frame
    EXPECT_NE(p.GetPixel(7, 20), 0xFFFFFFFFu);   // o2's dot
    EXPECT_EQ(p.GetPixel(7, 60), 0xFFFFFFFFu);   // none for the hidden o1
    EXPECT_EQ(p.GetPixel(100, 130), CMangaViewObject::kBackground);  // below the rows
    f.Objects().Get(0)->GetProp().cutMark = true;
    f.list.Draw(&f.window, &f.view);
    EXPECT_NE(p.GetPixel(200 - 10, 80 + 30), 0xFF2040C0u);  // faint

    // The labels and names are smoothed, the active object's name in the lists' light bold.
    reru::test::CScriptedFontScope font;
    f.list.Draw(&f.window, &f.view);
    EXPECT_TRUE(font->AllInListStyle());
    EXPECT_TRUE(font->AnyBold());
}

TEST(ObjectListView, RowLabelsAndNames)
{
    et::EnglishMessages english;
    et::LayerFixture f;
    reru::CMangaLayer* layer = f.Layer(reru::CMangaLayer::kVector, L"V");
    const auto add = [&]() { return f.engine.InsertVector(layer, 1000); };
    reru::CMangaVector* rect = add();
    rect->SetRect(0, 0, 10, 10);
    rect->GetProp().name = L"box";
    rect->GetProp().antiAlias = true;
    EXPECT_EQ(reru::ObjectTypeLabel(*rect), L"Rect");
    EXPECT_EQ(reru::ObjectRowName(*rect), L"box (AA)");
    rect->GetProp().round = true;
    EXPECT_EQ(reru::ObjectTypeLabel(*rect), L"Rect (Round)");
    reru::CMangaVector* poly = add();
    poly->SetPolygon({{0, 0}, {10, 0}, {5, 5}}, false, 1.0);
    EXPECT_EQ(reru::ObjectTypeLabel(*poly), L"Polygon [3 Vertex]");
    reru::CMangaVector* line = add();
    line->SetLine({{0, 0}, {10, 0}}, false, 1.0, 3);
    EXPECT_EQ(reru::ObjectTypeLabel(*line), L"Line [Width 3 px 2 Vertex]");
    reru::CMangaVector* frame = add();
    frame->SetFrameRect(0, 0, 20, 20, 4);
    EXPECT_EQ(reru::ObjectTypeLabel(*frame), L"Frame Rect [Width 4 px ]");
    reru::CMangaVector* ellipse = add();
    ellipse->SetEllipse(0, 0, 5, 5);
    EXPECT_EQ(reru::ObjectTypeLabel(*ellipse), L"Ellipse");
    EXPECT_EQ(reru::ObjectTypeIcon(reru::TMangaVectorProp::kEllipse), 3);
    EXPECT_EQ(reru::ObjectTypeIcon(reru::TMangaVectorProp::kFrameRect), 10);
    EXPECT_EQ(reru::ObjectTypeIcon(0), -1);
    reru::CMangaVector* guide = add();
    guide->Set3D(L"guide");
    guide->GetProp().antiAlias = true;
    EXPECT_EQ(reru::ObjectTypeLabel(*guide), L"3D Perspective");
    EXPECT_EQ(reru::ObjectRowName(*guide), L"guide");
}

TEST(ObjectListView, EmptyAndFolderPagesShowOnlyTheBackground)
{
    et::LayerFixture f;
    f.Layer(reru::CMangaLayer::kVector, L"V");
    CMangaViewObject list;
    Window window;
    list.Resize(&window, &f.view, 120, 200);
    EXPECT_TRUE(window.last.IsAll(CMangaViewObject::kBackground));
    f.Layer(reru::CMangaLayer::kFolder, L"F");
    list.MouseMove(&window, &f.view, 10, 75);
    EXPECT_EQ(list.GetMode(), CMangaViewObject::kPageInfo);
    EXPECT_EQ(list.HoverPart8(), -1);
    EXPECT_EQ(list.HoverPart32(), -1);
    EXPECT_TRUE(window.last.IsAll(CMangaViewObject::kBackground));
    list.Draw(&window, nullptr);
    EXPECT_EQ(list.GetMode(), CMangaViewObject::kPageNone);
}

TEST(ObjectInfoPage, HoverOutlinesTheSectionUnderThePointer)
{
    et::LayerFixture f;
    f.Layer(reru::CMangaLayer::k8bpp, L"G");
    CMangaViewObject list;
    Window window;
    list.Resize(&window, &f.view, 120, 300);
    const uint32_t plain = window.last.GetPixel(0, 75);
    list.MouseMove(&window, &f.view, 10, 70);
    EXPECT_EQ(list.HoverPart8(), 1);
    EXPECT_NE(window.last.GetPixel(0, 75), plain);  // outlined in red
    EXPECT_GT(int((window.last.GetPixel(0, 75) >> 16) & 255), int(window.last.GetPixel(0, 75) & 255));
    list.MouseMove(&window, &f.view, 10, 69);
    EXPECT_EQ(list.HoverPart8(), 0);
    list.MouseMove(&window, &f.view, 10, 140);
    EXPECT_EQ(list.HoverPart8(), -1);
    EXPECT_EQ(window.last.GetPixel(0, 75), plain);
    list.MouseMove(&window, &f.view, 120, 20);  // beside the view
    EXPECT_EQ(list.HoverPart8(), -1);

    f.Layer(reru::CMangaLayer::k1bpp, L"M");
    list.MouseMove(&window, &f.view, 10, 75);
    EXPECT_EQ(list.HoverPart1(), -1);
    list.MouseMove(&window, &f.view, 10, 5);
    EXPECT_EQ(list.HoverPart1(), 0);
    f.Layer(reru::CMangaLayer::k32bpp, L"C");
    list.MouseMove(&window, &f.view, 10, 100);
    EXPECT_EQ(list.HoverPart32(), 1);
}

// Below the sections a small picture of the whole layer over a light checkerboard.
TEST(ObjectInfoPage, ThePreviewOfTheLayerFollowsTheSections)
{
    et::LayerFixture f(64, 32);
    reru::CMangaLayer* colour = f.Layer(reru::CMangaLayer::k32bpp, L"C");
    colour->GetTile32().FillRect(0, 0, 32, 32, 0xFFFF0000u);
    colour->Update();
    CMangaViewObject list;
    Window window;
    list.Resize(&window, &f.view, 128, 300);
    const reru::CImage32& p = window.last;
    // 128 wide and 64 high, from y 145: red on the left, the checkerboard on the right.
    EXPECT_EQ(p.GetPixel(20, 160), 0xFFFF0000u);
    const uint32_t right = p.GetPixel(100, 160);
    EXPECT_TRUE(right == 0xFFF8F8F8u || right == 0xFFE8E8E8u);
    EXPECT_EQ(p.GetPixel(20, 145 + 64 + 2), CMangaViewObject::kBackground);
    EXPECT_EQ(p.GetPixel(20, 142), CMangaViewObject::kBackground);
}

TEST(ObjectInfoPage, TitlesOfTheSections)
{
    et::EnglishMessages english;
    reru::CDither dither;
    dither.SetScreen(65, 600);
    dither.SetMode(reru::CDither::kHalftone);
    EXPECT_EQ(reru::BinarizationTitle(dither), L"Binarization Setting (65L)");
    dither.SetMode(reru::CDither::kOrdered4);
    EXPECT_EQ(reru::BinarizationTitle(dither), L"Binarization Setting");

    et::LayerFixture f;
    reru::CMangaLayer* grey = f.Layer(reru::CMangaLayer::k8bpp, L"G");
    EXPECT_EQ(reru::HalftoneTitle(*grey), L"Halftone / None");
    grey->SetHalftone(1, 60, false);
    EXPECT_EQ(reru::HalftoneTitle(*grey), L"Halftone / Circle (60L)");
    grey->SetHalftone(3, 85, false);
    EXPECT_EQ(reru::HalftoneTitle(*grey), L"Halftone / YLine (85L)");
}

// Without a halftone the sample is the plain ramp from white at the top left to black at the
// bottom right; with one every pixel is black or white.
TEST(ObjectInfoPage, TheHalftoneSampleIsARampOrItsDots)
{
    et::LayerFixture f;
    reru::CMangaLayer* grey = f.Layer(reru::CMangaLayer::k8bpp, L"G");
    CMangaViewObject list;
    Window window;
    list.Resize(&window, &f.view, 120, 300);
    const reru::CImage32& p = window.last;
    const auto blue = [&](int x, int y) { return int(p.GetPixel(x, y) & 255); };
    EXPECT_GT(blue(30, 100), blue(90, 130));
    EXPECT_GT(blue(90, 100), blue(100, 136));
    grey->SetHalftone(1, 60, false);
    list.Draw(&window, &f.view);
    for (int y = 90; y < 138; y += 7)
        for (int x = 2; x < 118; x += 5) {
            const uint32_t v = p.GetPixel(x, y);
            EXPECT_TRUE(v == 0xFF000000u || v == 0xFFFFFFFFu) << x << ", " << y;
        }
}

} // namespace
