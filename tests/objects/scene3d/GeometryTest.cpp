#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "objects/scene3d/Camera3D.h"
#include "objects/scene3d/Matrix4.h"
#include "objects/scene3d/Object3D.h"
#include "objects/scene3d/Objects3DList.h"

namespace {

using namespace reru;
constexpr double kPi = std::numbers::pi;

void ExpectNear(const TVector3& got, const TVector3& want, double tolerance = 1e-12)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Scene3DGeometry, RowVectorMatricesActLeftToRight)
{
    // A point is a row vector on the left.
    ExpectNear(TMatrix4::RotX(kPi / 2).TransformPoint({0, 1, 0}), {0, 0, -1});
    ExpectNear(TMatrix4::RotY(kPi / 2).TransformPoint({1, 0, 0}), {0, 0, 1});
    // The translation sits in the last row and moves points, not directions.
    const TMatrix4 t = TMatrix4::Translation(5, 6, 7);
    EXPECT_EQ(t(3, 0), 5.0);
    EXPECT_EQ(t.TransformPoint({1, 1, 1}), (TVector3{6, 7, 8}));
    EXPECT_EQ(t.TransformDirection({1, 1, 1}), (TVector3{1, 1, 1}));
    // In A x B, A acts first: scale, then move.
    const TMatrix4 sm = TMatrix4::Scale(2, 3, 4) * t;
    EXPECT_EQ(sm.TransformPoint({1, 1, 1}), (TVector3{7, 9, 11}));
    const TMatrix4 ms = t * TMatrix4::Scale(2, 3, 4);
    EXPECT_EQ(ms.TransformPoint({1, 1, 1}), (TVector3{12, 21, 32}));
    // RotX and RotY are the axis rotation about (1, 0, 0) and (0, 1, 0).
    for (const double t : {0.3, -1.2, 2.5}) {
        const TMatrix4 a = TMatrix4::RotAxis({1, 0, 0}, t), b = TMatrix4::RotX(t);
        const TMatrix4 c = TMatrix4::RotAxis({0, 1, 0}, t), d = TMatrix4::RotY(t);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(a.m[i], b.m[i], 1e-15);
            EXPECT_NEAR(c.m[i], d.m[i], 1e-15);
        }
    }
    // Vector helpers: the triangle normal is (b - a) x (c - b); zero stays zero.
    EXPECT_EQ(TriangleNormal({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), (TVector3{0, 0, 1}));
    EXPECT_EQ(Normalize({0, 0, 0}), (TVector3{}));
    EXPECT_EQ(Normalize({0, 3, 4}, 10), (TVector3{0, 6, 8}));
}

TEST(Scene3DGeometry, GeneratedMeshesFollowTheirTables)
{
    CObject3D box;
    box.SetBox(100, 100, 100);
    const CVertices3D& bv = box.GetVertices();
    ASSERT_EQ(bv.Count(), 8);
    EXPECT_EQ(*bv.Get(0), (TVector3{-50, 100, 50}));
    EXPECT_EQ(*bv.Get(6), (TVector3{50, 0, -50}));
    ASSERT_EQ(box.GetMesh().Count(), 6);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(box.GetMesh().Get(f)->count, 4);
    const int32_t* top = box.GetMesh().Get(0)->index;
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{0, 1, 2, 3}));
    const int32_t* bottom = box.GetMesh().Get(5)->index;
    EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}), (std::vector<int>{4, 7, 6, 5}));
    // Outward normals: the top faces up, the bottom down.
    ExpectNear(box.GetMesh().Get(0)->normal, {0, 1, 0});
    ExpectNear(box.GetMesh().Get(5)->normal, {0, -1, 0});
    // A cube has no longest or shortest axis and no flat one.
    EXPECT_EQ(bv.longestAxis, -1);
    EXPECT_EQ(bv.shortestAxis, -1);
    EXPECT_EQ(bv.flatAxis, -1);

    CObject3D stairs;
    stairs.SetStairway(100, 20, 30, 2);
    EXPECT_EQ(stairs.GetVertices().Count(), 16);
    EXPECT_EQ(stairs.GetMesh().Count(), 4);
    // Step 1's riser starts at its own height and depth; vertices are not shared.
    EXPECT_EQ(*stairs.GetVertices().Get(8), (TVector3{-50, 40, 30}));
    EXPECT_EQ(*stairs.GetVertices().Get(11), (TVector3{-50, 20, 30}));
    EXPECT_EQ(stairs.GetMesh().Get(3)->index[0], 12);
    stairs.SetStairway(100, 20, 30, 0);
    EXPECT_EQ(stairs.GetVertices().Count(), 0);
    EXPECT_EQ(stairs.GetMesh().Count(), 0);
    // An absurd step count from a file is generated bounded.
    stairs.SetStairway(100, 20, 30, 2000000000);
    EXPECT_EQ(stairs.GetMesh().Count(), 2 * CObject3D::kMaxSteps);

    CObject3D roof;
    roof.SetRoof(100, 20, 30, 0.0);
    ASSERT_EQ(roof.GetVertices().Count(), 6);
    // m = 0 puts the ridge over the edge z = d / 2.
    EXPECT_EQ(*roof.GetVertices().Get(0), (TVector3{-50, 20, 15}));
    ASSERT_EQ(roof.GetMesh().Count(), 5);
    EXPECT_EQ(roof.GetMesh().Get(3)->count, 3);
    EXPECT_EQ(roof.GetMesh().Get(4)->index[1], 5);

    CObject3D plane;
    plane.SetPlane(200, 100, 2, 1);
    ASSERT_EQ(plane.GetVertices().Count(), 6);
    EXPECT_EQ(*plane.GetVertices().Get(4), (TVector3{0, 0, 50}));
    ASSERT_EQ(plane.GetMesh().Count(), 2);
    const int32_t* cell = plane.GetMesh().Get(1)->index;
    EXPECT_EQ((std::vector<int>{cell[0], cell[1], cell[2], cell[3]}), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(plane.GetVertices().flatAxis, 1);
    EXPECT_EQ(plane.GetVertices().longestAxis, 0);
    EXPECT_EQ(plane.GetVertices().shortestAxis, 1);
    // No cells is one cell, not a division by zero.
    plane.SetPlane(200, 100, 0, -3);
    EXPECT_EQ(plane.GetMesh().Count(), 1);
    EXPECT_TRUE(std::isfinite(plane.GetVertices().Get(1)->x));

    CObject3D bounds;
    bounds.SetBoundsBox(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(bounds.GetKind(), CObject3D::kBox);
    EXPECT_EQ(*bounds.GetVertices().Get(0), (TVector3{1, 4, 6}));
    EXPECT_EQ(*bounds.GetVertices().Get(7), (TVector3{1, 3, 5}));
    EXPECT_EQ(bounds.GetBoxParams(), TBoxParams{});
}

TEST(Scene3DGeometry, MirrorRotateAndFlipKeepTheMeshInItsBox)
{
    CVertices3D v;
    v.Add({0, 0, 0});
    v.Add({10, 2, 4});
    v.Add({3, 1, 1});
    v.Mirror(true, false, true);
    EXPECT_EQ(*v.Get(0), (TVector3{10, 0, 4}));
    EXPECT_EQ(*v.Get(2), (TVector3{7, 1, 3}));
    v.RotateQuarter(false, false, true);
    // (x, y) becomes (-y, x).
    EXPECT_EQ(*v.Get(1), (TVector3{-2, 0, 0}));
    EXPECT_EQ(v.longestAxis, 1);

    CMesh3D mesh;
    mesh.AddTriangle(0, 1, 2);
    mesh.AddQuad(0, 1, 2, 3);
    const CMesh3D before = mesh;
    mesh.FlipFaces();
    EXPECT_EQ(mesh.Get(0)->index[0], 2);
    EXPECT_EQ(mesh.Get(1)->index[1], 3);
    mesh.FlipFaces();
    EXPECT_EQ(mesh, before);
}

TEST(Scene3DGeometry, PutOnGroundRestsTheTurnedShapeOnTheHeight)
{
    CObject3D box;
    box.SetBox(100, 100, 100);
    box.position = {7, 55, 9};
    box.PutOnGround(0);
    EXPECT_EQ(box.position, (TVector3{7, 0, 9}));
    // A quarter turn about x: the lowest corner is now at -50.
    box.rx = kPi / 2;
    box.PutOnGround(0);
    EXPECT_NEAR(box.position.y, 50.0, 1e-9);
    box.PutOnGround(20);
    EXPECT_NEAR(box.position.y, 70.0, 1e-9);

    // A model is scaled first.
    CVertices3D v;
    v.Add({0, -2, 0});
    v.Add({1, 2, 0});
    v.Add({0, 0, 1});
    CMesh3D f;
    f.AddTriangle(0, 1, 2);
    CObject3D model;
    model.SetModel(v, f, 10, 40, 10);
    model.PutOnGround(0);
    EXPECT_DOUBLE_EQ(model.position.y, 20.0);

    // Without faces there is nothing to rest on: the object stays.
    CObject3D empty;
    empty.SetStairway(100, 20, 20, 0);
    empty.position.y = 12;
    empty.PutOnGround(0);
    EXPECT_EQ(empty.position.y, 12.0);
}

TEST(Scene3DGeometry, PlacementTurnsThenRollsAboutTheTurnedZThenMoves)
{
    // Roll alone turns about z.
    ExpectNear(ObjectMatrix3D({}, 0, 0, kPi / 2).TransformPoint({1, 0, 0}), {0, -1, 0});
    // After a quarter turn about y the object's z axis is world -x, so the
    // roll turns about it.
    const TMatrix4 m = ObjectMatrix3D({100, 0, 0}, 0, kPi / 2, kPi / 2);
    ExpectNear(m.TransformPoint({0, 0, 1}), {99, 0, 0});
    ExpectNear(m.TransformPoint({0, 1, 0}), {100, 0, 1});
    ExpectNear(ModelMatrix3D({1, 2, 3}, 0, 0, 0, 2, 3, 4).TransformPoint({1, 1, 1}), {3, 5, 7});
}

TEST(Scene3DGeometry, SetModelSizeScalesEachAxisAndOneWhereFlat)
{
    CVertices3D v;
    v.Add({0, 0, 5});
    v.Add({2, 10, 5});
    v.Add({1, 3, 5});
    CMesh3D f;
    f.AddTriangle(0, 1, 2);
    CObject3D model;
    model.SetModel(v, f, 10, 30, 10);
    // The editor's proportional size: 30 high, x and z in proportion.
    const TModelParams& p = model.GetModelParams();
    model.SetModelSize(30 * (p.maxX - p.minX) / (p.maxY - p.minY), 30, 30 * (p.maxZ - p.minZ) / (p.maxY - p.minY));
    EXPECT_DOUBLE_EQ(p.sx, 3.0);
    EXPECT_DOUBLE_EQ(p.sy, 3.0);
    EXPECT_EQ(p.sz, 1.0);
    EXPECT_TRUE(std::isfinite(p.sz));

    // Assign rebuilds generated kinds and copies a model's lists.
    CObject3D copy;
    copy.Assign(model);
    EXPECT_EQ(copy.GetVertices(), model.GetVertices());
    EXPECT_EQ(copy.GetMesh(), model.GetMesh());
    CObject3D box;
    box.SetBox(1, 2, 3);
    box.divlong = 5;
    copy.Assign(box);
    EXPECT_EQ(copy.GetKind(), CObject3D::kBox);
    EXPECT_EQ(copy.GetVertices().Count(), 8);
    EXPECT_EQ(copy.divlong, 5);
}

TEST(Scene3DList, MoveInsertDuplicateAndDelete)
{
    CObjects3DList list;
    CObject3D* a = list.AddBox(0xFF000001);
    CObject3D* b = list.AddRoof(0xFF000002);
    CObject3D* c = list.AddStairway(0xFF000003);
    EXPECT_EQ(a->GetColor(), 0xFF000001u);
    EXPECT_EQ(a->position.y, 0.0);

    EXPECT_TRUE(list.MoveItem(0, 2));
    EXPECT_EQ(list.Get(0), c);
    EXPECT_EQ(list.Get(1), a);
    EXPECT_EQ(list.Get(2), b);
    EXPECT_EQ(list.ActiveItem(), c);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_TRUE(list.MoveItem(2, 0));
    EXPECT_EQ(list.Get(0), a);
    EXPECT_EQ(list.Get(2), c);
    EXPECT_EQ(list.ActiveIndex(), 2);
    EXPECT_FALSE(list.MoveItem(1, 1));
    EXPECT_FALSE(list.MoveItem(3, 0));

    int index = -1;
    CObject3D* inserted = list.Insert(1, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.Get(1), inserted);
    EXPECT_EQ(list.ActiveIndex(), 1);
    EXPECT_EQ(list.SelectedCount(), 1);

    list.SelectSingle(0);
    CObject3D* copy = list.Duplicate(index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(copy->GetKind(), CObject3D::kBox);
    EXPECT_EQ(*copy->GetVertices().Get(0), *a->GetVertices().Get(0));
    EXPECT_EQ(copy->GetColor(), a->GetColor());

    CObjects3DList empty;
    CObject3D* fresh = empty.Duplicate(index);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(fresh->GetKind(), 0);

    // Deleting the last of one leaves nothing active.
    EXPECT_TRUE(empty.Delete(0));
    EXPECT_EQ(empty.ActiveIndex(), -1);
    EXPECT_FALSE(empty.Delete(0));

    CObjects3DList full;
    for (int i = 0; i < CObjects3DList::kCapacity; ++i)
        full.Add();
    EXPECT_EQ(full.AddBox(0xFF000000), nullptr);
    EXPECT_EQ(full.Insert(0, index), nullptr);
    EXPECT_EQ(full.Count(), CObjects3DList::kCapacity);
}

// The moved object is the one the editor acts on next (tabs, Delete,
// Property): it is active afterwards wherever it came from and whatever was
// selected before, and the other objects keep their selection.
TEST(Scene3DList, TheMovedObjectBecomesActive)
{
    struct Case {
        int to, from;
        int selectedBefore; // the only selected (and active) object; -1: as Add left it
        const wchar_t* order; // the names after the move
        wchar_t active;
    };
    const Case cases[] = {
        {0, 2, -1, L"CAB", L'C'}, {2, 0, -1, L"BCA", L'A'}, {1, 0, -1, L"BAC", L'A'},
        {2, 1, 0, L"ACB", L'B'},  {0, 1, 2, L"BAC", L'B'},  {1, 2, 1, L"ACB", L'C'},
    };
    for (const Case& c : cases) {
        CObjects3DList list;
        for (const wchar_t* name : {L"A", L"B", L"C"})
            list.AddBox(0xFF000000)->SetName(name);
        if (c.selectedBefore >= 0)
            list.SelectSingle(c.selectedBefore);
        const std::wstring before = list.Get(list.ActiveIndex())->GetName();
        ASSERT_TRUE(list.MoveItem(c.to, c.from)) << c.to << "," << c.from;
        std::wstring order;
        for (int i = 0; i < list.Count(); ++i)
            order += list.Get(i)->GetName();
        EXPECT_EQ(order, c.order) << c.to << "," << c.from;
        EXPECT_EQ(list.ActiveIndex(), c.to) << c.to << "," << c.from;
        EXPECT_EQ(list.ActiveItem()->GetName(), std::wstring(1, c.active)) << c.to << "," << c.from;
        EXPECT_TRUE(list.IsSelected(c.to));
        // The object selected before the move is still selected, at its new place.
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Get(i)->GetName() == before) {
                EXPECT_TRUE(list.IsSelected(i)) << c.to << "," << c.from;
            }
        }
        EXPECT_EQ(list.SelectedCount(), before == std::wstring(1, c.active) ? 1 : 2) << c.to << "," << c.from;
    }

    // A refused move changes neither the order nor the active object.
    CObjects3DList list;
    list.AddBox(0xFF000000);
    list.AddBox(0xFF000000);
    list.SelectSingle(0);
    for (const auto& [to, from] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{0, -1}}) {
        EXPECT_FALSE(list.MoveItem(to, from));
        EXPECT_EQ(list.ActiveIndex(), 0);
        EXPECT_EQ(list.SelectedCount(), 1);
    }
    CObjects3DList one;
    one.AddBox(0xFF000000);
    EXPECT_FALSE(one.MoveItem(0, 0));
}

TEST(Scene3DList, DefaultCameraAndStage)
{
    CObjects3DList list;
    CObject3D* stage = list.AddPlane(CObject3D::StageColor());
    stage->GetPlaneParams().stage = true;
    list.Add()->SetCamera(CCamera3D());
    list.AddBox(0xFF000000);
    list.Add()->SetCamera(CCamera3D());
    list.Add()->SetCamera(CCamera3D());
    EXPECT_EQ(list.StageIndex(), 0);
    list.SetDefaultCamera(3);
    EXPECT_EQ(list.DefaultCameraIndex(), 3);
    EXPECT_FALSE(list.Get(1)->GetCameraParams().defaultCamera);

    // Deleting a box keeps the default; deleting it moves the flag to the
    // first camera left.
    list.SelectSingle(2);
    EXPECT_TRUE(list.DeleteActive());
    EXPECT_EQ(list.DefaultCameraIndex(), 2);
    list.SelectSingle(2);
    EXPECT_TRUE(list.DeleteActive());
    EXPECT_EQ(list.DefaultCameraIndex(), 1);

    list.SelectOnly(0);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_EQ(list.SelectedCount(), 1);
}

} // namespace
