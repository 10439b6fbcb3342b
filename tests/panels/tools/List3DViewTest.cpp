// The 3D object editor's list: labels, rows (last object first), the current object and the
// camera it hands the scene, visibility marks (never a camera's), and drags that reorder.

#include <gtest/gtest.h>

#include "objects/scene3d/Camera3D.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "panels/tools/List3DView.h"
#include "platform/Keys.h"
#include "forms/Types.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using reru::CMangaViewList3D;
using reru::CObject3D;

// The picture is copied during the call, so a test can read its pixels after Draw has returned.
// The start value (-1, -1) of at tells a window that was never drawn to from one drawn at the
// origin.
struct Window : reru::IList3DWindow {
    void ShowList3D(const reru::CImageViewWin32& picture, int x, int y) override
    {
        at = {x, y};
        last.Resize(picture.Width(), picture.Height());
        last.Blt(0, 0, picture);
    }
    TPoint at{-1, -1};
    reru::CImage32 last;
};

// A camera (object 0, the default one), a box and a plane; the list sits at (300, 10) in the
// editor, 160 x 200.
struct List3D : ::testing::Test {
    void SetUp() override
    {
        plat::ReleaseAllKeys();
        // The angle 45 and distance 321 are what the viewpoint test later looks for in the scene.
        reru::CCamera3D camera;
        camera.angle = 45;
        camera.distance = 321;
        CObject3D* c = objects.Add();
        c->SetCamera(camera);
        c->SetName(L"cam");
        objects.SetDefaultCamera(0);
        objects.AddBox(0xFF102030u)->SetName(L"box");
        objects.AddPlane(0xFF405060u)->SetName(L"plane");
        // The box is the current object at the start, so a test sees a change of selection when
        // ActiveIndex leaves 1.
        objects.SelectOnly(1);
        // The 10 is the list's top edge; with the left edge of 300 it gives the offset that Down
        // and Move add to their coordinates.
        list.SetScrollBar(nullptr, 10);
        list.SetLeft(300);
        list.SetList(&objects, &scene);
        list.Resize(160, 200);
    }
    void TearDown() override { plat::ReleaseAllKeys(); }
    // Client coordinates of a point of the list.
    void Down(int x, int y, int buttons = 1) { list.MouseDown(&window, 300 + x, 10 + y, buttons); }
    void Move(int x, int y) { list.MouseMove(&window, 300 + x, 10 + y); }
    void Click(int x, int y, int buttons = 1)
    {
        Down(x, y, buttons);
        list.MouseUp(&window);
    }
    // The digits follow object order, which is the reverse of row order: "110" means that the
    // plane, in the top row, is hidden.
    std::string Visible()
    {
        std::string s;
        for (int i = 0; i < objects.Count(); ++i)
            s += objects.Get(i)->IsVisible() ? '1' : '0';
        return s;
    }
    std::wstring Names()
    {
        std::wstring s;
        for (int i = 0; i < objects.Count(); ++i)
            s += (i ? L" " : L"") + objects.Get(i)->GetName();
        return s;
    }

    // The list is given pointers to objects and scene, so they are declared before it and outlive
    // it on destruction.
    reru::CObjects3DList objects;
    reru::CScene3D scene;
    CMangaViewList3D list;
    Window window;
};

TEST(List3DLabels, KindsAndSizesWithTwoDecimals)
{
    CObject3D box;
    // 30.126 is rounded to 30.13, not cut to 30.12.
    box.SetBox(10, 20.5, 30.126);
    EXPECT_EQ(reru::Object3DLabel(box), L"Box [10.00 x 20.50 x 30.13 cm]");
    CObject3D plane;
    plane.SetPlane(100, 50, 2, 2);
    EXPECT_EQ(reru::Object3DLabel(plane), L"Plane [100.00 x 50.00 cm]");
    CObject3D roof;
    // The fourth argument does not appear in the label, and neither does that of the stairway
    // below.
    roof.SetRoof(1, 2, 3, 0.5);
    EXPECT_EQ(reru::Object3DLabel(roof), L"Roof [1.00 x 2.00 x 3.00 cm]");
    CObject3D stairs;
    stairs.SetStairway(40, 20, 25, 4);
    EXPECT_EQ(reru::Object3DLabel(stairs), L"Stairway [40.00 x 20.00 x 25.00 cm]");
    reru::CCamera3D view;
    view.angle = 60;
    CObject3D camera;
    camera.SetCamera(view);
    EXPECT_EQ(reru::Object3DLabel(camera), L"Camera [60.00 deg]");
    camera.GetCameraParams().defaultCamera = true;
    EXPECT_EQ(reru::Object3DLabel(camera), L"*Camera [60.00 deg]");
    reru::CVertices3D vertices;
    vertices.Add({0, 0, 0});
    vertices.Add({1, 0, 0});
    vertices.Add({0, 1, 0});
    reru::CMesh3D faces;
    faces.AddTriangle(0, 1, 2);
    CObject3D model;
    // The label counts vertices, not triangles: three vertices make one triangle here and the text
    // says 3. The three sizes are not shown.
    model.SetModel(vertices, faces, 10, 10, 10);
    EXPECT_EQ(reru::Object3DLabel(model), L"Obj [3 vertices]");
    EXPECT_EQ(reru::Object3DLabel(CObject3D()), L"");
}

// Rows are 40 pixels high, and row r shows object 2 - r. So y 20 is row 0 and object 2, y 45 is
// row 1 and object 1, y 119 is still row 2 and object 0, and y 120 lies past the last row and
// gives -1.
TEST_F(List3D, RowsListTheLastObjectFirstAndAPressHitsItsRow)
{
    Click(60, 20);  // no move before: the top row, the plane
    EXPECT_EQ(objects.ActiveIndex(), 2);
    Move(60, 45);
    EXPECT_EQ(list.ItemAt(), 1);
    Move(60, 119);
    EXPECT_EQ(list.ItemAt(), 0);
    Move(60, 120);
    EXPECT_EQ(list.ItemAt(), -1);
    list.Draw(&window);
    EXPECT_EQ(window.at, (TPoint{300, 10}));
}

TEST_F(List3D, ACameraRowIsFaintWithoutSwatchAndKeepsItsMark)
{
    list.Draw(&window);
    const reru::CImage32& p = window.last;
    // Rows: plane 0 .. 39, box 40 .. 79, camera 80 .. 119. The box's dot darkens its mark more.
    const int boxDot = int(p.GetPixel(6, 40 + 20) & 255);
    // The low byte is enough to compare how dark the two marks are on the white row; both samples
    // are taken halfway down their rows.
    const int cameraDot = int(p.GetPixel(6, 80 + 20) & 255);
    EXPECT_LT(boxDot, cameraDot);
    EXPECT_LT(cameraDot, 255);
    EXPECT_EQ(p.GetPixel(160 - 10, 40 + 30), 0xFF102030u);  // the box's swatch
    EXPECT_EQ(p.GetPixel(160 - 10, 80 + 30), 0xFFFFFFFFu);  // none for the camera
    {
        // The labels and names are smoothed, the current object's name in the lists' light bold.
        reru::test::CScriptedFontScope font;
        // The scripted font is in place only inside this block, so the list has to be drawn again
        // here for its text calls to be seen.
        list.Draw(&window);
        EXPECT_TRUE(font->AllInListStyle());
        EXPECT_TRUE(font->AnyBold());
    }
    // x 5 lies in the column of marks and y 100 in the camera's row, so the press finds a mark
    // that must not change.
    Click(5, 100);
    EXPECT_EQ(Visible(), "111");
    Click(5, 60);
    EXPECT_EQ(Visible(), "101");
    // Ctrl toggles every other object but the camera.
    plat::SetKeyDown(plat::kVkControl, true);
    // The plane's mark is pressed, and it keeps its own state while the hidden box comes back. Had
    // the plane been toggled too, the result would be "110".
    Click(5, 20);
    EXPECT_EQ(Visible(), "111");
}

TEST_F(List3D, AClickOnACameraMakesItTheScenesViewpoint)
{
    Click(60, 100);
    EXPECT_EQ(objects.ActiveIndex(), 0);
    // Selecting the camera's row hands its settings to the scene given to SetList; the distance
    // and angle are those set in SetUp.
    EXPECT_EQ(scene.GetCamera().distance, 321);
    EXPECT_EQ(scene.GetCamera().angle, 45);
}

TEST_F(List3D, ARightPressChangesNothing)
{
    Down(60, 20, 2);
    EXPECT_EQ(objects.ActiveIndex(), 1);
    EXPECT_FALSE(list.IsDragging());
    list.MouseUp(&window);
    Down(5, 20, 2);
    EXPECT_EQ(Visible(), "111");
    // An editor that draws the list itself passes no window.
    list.MouseDown(300 + 5, 10 + 20, 2);
    list.MouseUp();
    EXPECT_EQ(Visible(), "111");
    // The same point pressed with the left button does toggle the plane, which shows that the
    // calls without a window reach the marks and that the button made the difference above.
    list.MouseDown(300 + 5, 10 + 20, 1);
    list.MouseUp();
    EXPECT_EQ(Visible(), "110");
}

TEST_F(List3D, OnlyADragOfTwentyPixelsMovesAnObject)
{
    Down(60, 20);  // the plane
    // 15 pixels of travel stay below the threshold, so there is no drop position and the release
    // leaves the order alone.
    Move(60, 35);
    EXPECT_EQ(list.DropIndex(), -1);
    list.MouseUp(&window);
    EXPECT_EQ(Names(), L"cam box plane");
    Down(60, 20);
    // 70 pixels start the drag, and y 90 is in the camera's row, so the drop index is 0. The plane
    // goes in there and moves the camera and the box up by one.
    Move(60, 90);
    EXPECT_EQ(list.DropIndex(), 0);
    list.MouseUp(&window);
    EXPECT_EQ(Names(), L"plane cam box");
    EXPECT_FALSE(list.IsDragging());
}

TEST_F(List3D, ADoubleClickOpensTheRowOrTogglesTheMarkAgain)
{
    Click(60, 60);
    EXPECT_EQ(list.DoubleClick(&window), 1);
    // The press that follows a double click on a row is ignored. Without this extra click the next
    // one would be lost and the box would stay visible.
    Click(60, 60);  // swallowed
    Click(5, 60);
    EXPECT_EQ(Visible(), "101");
    // On a mark the double click counts as a second toggle, so the box is visible again, and -1
    // tells the caller that there is no object to open.
    EXPECT_EQ(list.DoubleClick(&window), -1);
    EXPECT_EQ(Visible(), "111");
}

TEST(List3DEmpty, AnEmptySceneIsGrey)
{
    reru::CObjects3DList objects;
    CMangaViewList3D list;
    list.SetList(&objects, nullptr);
    list.Resize(100, 80);
    Window window;
    list.Draw(&window);
    EXPECT_TRUE(window.last.IsAll(CMangaViewList3D::kBackground));
    // y 10 would be in the top row, but with no objects there is no last object to show there, so
    // the press must find nothing.
    list.MouseDown(&window, 10, 10, 1);
    list.MouseUp(&window);
    EXPECT_EQ(objects.Count(), 0);
}

} // namespace
