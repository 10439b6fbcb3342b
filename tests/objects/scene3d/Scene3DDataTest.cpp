/*
 * Checks the data side of the 3D scene: objects with generated or imported meshes, cameras, the
 * object list and the scene settings. Objects and cameras are driven through their setters and
 * read back, which shows what a setter replaces and what it leaves alone. The list tests rely on
 * Add also selecting the new object and making it active. Copying a list duplicates its objects,
 * while assigning a scene leaves the list behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"

namespace {

using namespace reru;

TEST(Scene3DData, NewObjectsCamerasAndScenesHoldTheirDefaults)
{
    CObject3D object;
    EXPECT_EQ(object.GetKind(), 0);
    EXPECT_EQ(object.GetColor(), 0xFFFF0000u);
    EXPECT_TRUE(object.IsVisible());
    EXPECT_EQ(object.divlong, 1);
    EXPECT_EQ(object.divshort, 1);
    EXPECT_FALSE(object.billboard);
    EXPECT_EQ(object.GetVertices().longestAxis, -1);
    EXPECT_FALSE(object.GetPlaneParams().stage);

    // Whatever alpha is given, the colour is opaque.
    object.SetColor(0x00123456);
    EXPECT_EQ(object.GetColor(), 0xFF123456u);

    const CCamera3D camera;
    EXPECT_EQ(camera.target, TVector3{});
    EXPECT_EQ(camera.distance, 600.0);
    // This is -pi/6, a tilt of 30 degrees; at distance 600 it lifts the eye by 600 * 0.5 = 300,
    // the height the eye test expects.
    EXPECT_NEAR(camera.rx, -0.5235987755982988, 1e-15);
    EXPECT_EQ(camera.ry, 0.0);
    EXPECT_EQ(camera.rz, 0.0);
    EXPECT_EQ(camera.angle, 90.0);

    const CScene3D scene;
    EXPECT_FALSE(scene.GetCulling());
    EXPECT_TRUE(scene.GetShadowing());
    EXPECT_EQ(scene.GetList(), nullptr);
}

TEST(Scene3DData, SettersKeepTheirValuesAndRebuildTheMesh)
{
    CObject3D object;
    object.position = {1, 2, 3};
    object.SetColor(0xFF00FF00);
    // Set ahead of SetPlane, whose four arguments do not include it: the flag has to survive as
    // the last field of the plane's parameters.
    object.GetPlaneParams().stage = true;

    object.SetBox(10, 20, 30);
    EXPECT_EQ(object.GetKind(), CObject3D::kBox);
    EXPECT_EQ(object.GetBoxParams(), (TBoxParams{10, 20, 30}));
    EXPECT_EQ(object.GetVertices().Count(), 8);
    object.SetPlane(200, 100, 1, 1);
    EXPECT_EQ(object.GetKind(), CObject3D::kPlane);
    EXPECT_EQ(object.GetPlaneParams(), (TPlaneParams{200, 100, 1, 1, true}));
    EXPECT_TRUE(object.IsStage());
    EXPECT_EQ(object.GetVertices().Count(), 4);
    object.SetRoof(100, 20, 30, 0.5);
    EXPECT_EQ(object.GetRoofParams(), (TRoofParams{100, 20, 30, 0.5}));
    EXPECT_EQ(object.GetVertices().Count(), 6);
    object.SetStairway(100, 20, 20, 5);
    EXPECT_EQ(object.GetStairwayParams(), (TStairwayParams{100, 20, 20, 5}));
    // Each rebuild starts from an empty mesh.
    EXPECT_EQ(object.GetVertices().Count(), 40);
    EXPECT_EQ(object.GetMesh().Count(), 10);
    // Generated vertices carry the object's colour.
    EXPECT_EQ(object.GetVertices().GetVertex(0)->color, 0xFF00FF00u);
    // Placement and look are not the setters' business.
    EXPECT_EQ(object.position, (TVector3{1, 2, 3}));
    EXPECT_EQ(object.GetColor(), 0xFF00FF00u);

    // Cameras and models get nothing generated; a rebuilt model loses its mesh.
    CVertices3D vertices;
    vertices.Add({-1, 0, 0});
    vertices.Add({1, 4, 0});
    vertices.Add({0, 2, 0});
    CMesh3D faces;
    faces.AddTriangle(0, 1, 2);
    // The scale is wanted size over extent: x runs from -1 to 1, so 10 / 2 = 5, and y from 0 to 4,
    // so 30 / 4 = 7.5.
    object.SetModel(vertices, faces, 10, 30, 10);
    EXPECT_EQ(object.GetKind(), CObject3D::kModel);
    EXPECT_EQ(object.GetVertices().Count(), 3);
    EXPECT_EQ(object.GetMesh().Count(), 1);
    const TModelParams& m = object.GetModelParams();
    EXPECT_EQ(m.minX, -1.0);
    EXPECT_EQ(m.maxY, 4.0);
    EXPECT_EQ(m.sx, 5.0);
    EXPECT_EQ(m.sy, 7.5);
    // No extent along z: nothing to scale there.
    EXPECT_EQ(m.sz, 1.0);
    object.Rebuild();
    EXPECT_EQ(object.GetVertices().Count(), 0);
    EXPECT_EQ(object.GetMesh().Count(), 0);

    CCamera3D camera;
    camera.target = {5, 6, 7};
    camera.distance = 100;
    camera.rz = 0.25;
    // Set to true first, so that the check below proves SetCamera clears it.
    object.GetCameraParams().defaultCamera = true;
    object.SetCamera(camera);
    EXPECT_EQ(object.GetKind(), CObject3D::kCamera);
    EXPECT_FALSE(object.GetCameraParams().defaultCamera);
    EXPECT_TRUE(camera.EqualsParams(object.GetCameraParams()));
    EXPECT_FALSE(object.IsMovable());
}

TEST(Scene3DData, TheEyeIsDerivedOnResetAndEveryCameraChange)
{
    CCamera3D camera;
    EXPECT_NEAR(camera.eye.y, 300.0, 1e-9);
    TCameraParams params;
    params.target = {1, 2, 3};
    params.distance = 10;
    camera.SetFromParams(params);
    // No tilt, no turn: the eye sits straight behind the target.
    EXPECT_EQ(camera.eye, (TVector3{1, 2, -7}));
    CScene3D scene;
    // Wiping the source's eye shows that Assign works the eye out again from the other camera
    // values; a plain copy would give 0, 0, 0.
    camera.eye = {};
    scene.GetCamera().Assign(camera);
    EXPECT_EQ(scene.GetCamera().eye, (TVector3{1, 2, -7}));
}

TEST(Scene3DData, TheListHoldsAtMost1024AndTheNewObjectIsTheSelectedOne)
{
    CObjects3DList list;
    EXPECT_EQ(list.ActiveIndex(), -1);
    EXPECT_EQ(list.ActiveItem(), nullptr);
    for (int i = 0; i < 1024; ++i)
        ASSERT_NE(list.Add(), nullptr);
    // A value no index can have, so a refused Add that wrote to it would be seen.
    int index = -7;
    EXPECT_EQ(list.Add(index), nullptr);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(list.Count(), 1024);
    EXPECT_EQ(list.Get(1024), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.ActiveIndex(), 1023);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_TRUE(list.IsSelected(1023));
}

TEST(Scene3DData, CopiesAreDeepAndKeepCountersAndTheActiveObject)
{
    CObjects3DList list;
    list.Add()->SetBox(1, 2, 3);
    CObject3D* model = list.Add();
    CVertices3D vertices;
    vertices.Add({1, 1, 1});
    CMesh3D faces;
    faces.AddTriangle(0, 0, 0);
    model->SetModel(vertices, faces, 1, 1, 1);
    model->SetName(L"model");
    list.Add()->SetPlane(5, 5, 1, 1);
    // Object 2 was added last and is active. Moving to 1 makes sure the copy carries the active
    // index over and does not just end on its last object.
    list.SelectSingle(1);
    for (int i = 0; i < CObjects3DList::kCounterCount; ++i)
        list.SetCounter(i, 10 + i);

    CObjects3DList copy(list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_NE(copy.Get(1), list.Get(1));
    EXPECT_EQ(copy.Get(1)->GetName(), L"model");
    EXPECT_EQ(copy.Get(1)->GetMesh(), list.Get(1)->GetMesh());
    EXPECT_EQ(copy.Get(1)->GetVertices(), list.Get(1)->GetVertices());
    EXPECT_EQ(copy.ActiveIndex(), 1);
    EXPECT_EQ(copy.SelectedCount(), 1);
    for (int i = 0; i < CObjects3DList::kCounterCount; ++i)
        EXPECT_EQ(copy.GetCounter(i), 10 + i);
    // Index 7 lies outside the counters, or the loop above would have found 17 here; such an index
    // reads as 0.
    EXPECT_EQ(copy.GetCounter(7), 0);

    // Different pointers alone would not rule out shared contents, so the original is changed and
    // the copy must keep the old name.
    list.Get(1)->SetName(L"changed");
    EXPECT_EQ(copy.Get(1)->GetName(), L"model");

    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.GetCounter(0), 0);
}

TEST(Scene3DData, AnActiveCameraGivesWayToObjectZero)
{
    CObjects3DList list;
    list.Add()->SetBox(1, 1, 1);
    CObject3D* camera = list.Add();
    // Add has already made this object the active one, which is the state CheckCameraActive
    // resolves by moving both activity and selection to index 0.
    camera->SetCamera(CCamera3D());
    camera->GetCameraParams().defaultCamera = true;
    EXPECT_EQ(list.ActiveIndex(), 1);
    EXPECT_EQ(list.DefaultCameraIndex(), 1);
    EXPECT_EQ(list.CountKind(CObject3D::kCamera), 1);

    list.CheckCameraActive();
    EXPECT_EQ(list.ActiveIndex(), 0);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_FALSE(list.IsSelected(1));

    // Any other active object stays.
    list.Add()->SetRoof(1, 1, 1, 0.5);
    // The roof became active at index 2 when it was added, and it is no camera, so nothing moves.
    list.CheckCameraActive();
    EXPECT_EQ(list.ActiveIndex(), 2);
}

TEST(Scene3DData, SceneAssignTakesCameraAndSwitchesButNotTheList)
{
    CObjects3DList list;
    CScene3D source;
    // The three values set here differ from a new scene's 90, false and true, so an Assign that
    // skipped one would fail.
    source.GetCamera().angle = 45;
    source.SetCulling(true);
    source.SetShadowing(false);
    source.SetList(&list);
    CScene3D target;
    target.Assign(source);
    EXPECT_EQ(target.GetCamera().angle, 45.0);
    EXPECT_TRUE(target.GetCulling());
    EXPECT_FALSE(target.GetShadowing());
    EXPECT_EQ(target.GetList(), nullptr);
}

} // namespace
