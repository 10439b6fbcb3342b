#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"

namespace {

using namespace reru;
constexpr double kPi = std::numbers::pi;

struct ProjectCase {
    TVector3 world;
    double angle;
    double x, y;
};

TEST(Scene3DProjection, ResetCameraOn640x480)
{
    CScene3D scene;
    const CCamera3D& camera = scene.GetCamera();
    EXPECT_NEAR(camera.eye.x, 0.0, 1e-12);
    EXPECT_NEAR(camera.eye.y, 300.0, 1e-12);
    EXPECT_NEAR(camera.eye.z, -519.615, 1e-3);
    EXPECT_NEAR(camera.eye.z, -300.0 * std::sqrt(3.0), 1e-12);
    scene.SetTarget(NRECT(0, 0, 640, 480));
    EXPECT_EQ(scene.GetScale(), 800.0);
    // tan(pi/2 - pi/4) is 0.9999999999999999, not exactly 1.
    EXPECT_NEAR(scene.GetFocal(), 1.0, 1e-12);

    const ProjectCase cases[] = {
        {{0, 0, 0}, 90, 320, 240},          {{100, 0, 0}, 90, 453.33, 240}, {{0, 100, 0}, 90, 320, 114.03},
        {{0, 0, 100}, 90, 320, 181.74},     {{100, 0, 0}, 60, 550.94, 240},
    };
    for (const ProjectCase& c : cases) {
        scene.GetCamera().angle = c.angle;
        scene.SetTarget(NRECT(0, 0, 640, 480));
        const CVector2<double> p = scene.Project(scene.ViewMatrix().TransformPoint(c.world));
        EXPECT_NEAR(p.x, c.x, 0.005) << c.world.x << " " << c.world.y << " " << c.world.z << " at " << c.angle;
        EXPECT_NEAR(p.y, c.y, 0.005) << c.world.x << " " << c.world.y << " " << c.world.z << " at " << c.angle;
    }
    // The target lies on the view axis at the camera's distance.
    scene.GetCamera().angle = 90;
    EXPECT_NEAR(scene.ViewMatrix().TransformPoint({}).z, 600.0, 1e-9);
}

TEST(Scene3DProjection, TargetFocalAndRoll)
{
    CScene3D scene;
    // Angles outside 0 < a < 180 keep focal 1.
    for (const double angle : {0.0, 180.0, 200.0, -5.0}) {
        scene.GetCamera().angle = angle;
        scene.SetTarget(NRECT(0, 0, 640, 480));
        EXPECT_EQ(scene.GetFocal(), 1.0) << angle;
    }
    scene.GetCamera().angle = 90;
    // An empty target has scale 0: everything lands on its corner.
    scene.SetTarget(NRECT(10, 20, 0, 0));
    EXPECT_EQ(scene.GetScale(), 0.0);
    const CVector2<double> corner = scene.Project({30, 40, 100});
    EXPECT_EQ(corner, CVector2<double>(10, 20));
    // A point at depth 0 projects to the centre.
    scene.SetTarget(NRECT(0, 0, 640, 480));
    EXPECT_EQ(scene.Project({30, 40, 0}), CVector2<double>(320, 240));
    // Half a turn of roll mirrors the picture through the centre.
    const CVector2<double> plain = scene.Project({50, 20, 100});
    scene.GetCamera().rz = kPi;
    scene.SetTarget(NRECT(0, 0, 640, 480));
    const CVector2<double> rolled = scene.Project({50, 20, 100});
    EXPECT_NEAR(rolled.x, 640 - plain.x, 1e-9);
    EXPECT_NEAR(rolled.y, 480 - plain.y, 1e-9);
}

TEST(Scene3DProjection, ClipNearCutsAtTheNearPlane)
{
    const CScene3D scene;
    TVector3 p{10, 20, 1}, q{30, 40, 3};
    EXPECT_TRUE(scene.ClipNear(p, q));
    EXPECT_EQ(p, (TVector3{20, 30, 2}));
    EXPECT_EQ(q, (TVector3{30, 40, 3}));
    // Either end may be the one behind.
    p = {10, 20, 1};
    q = {30, 40, 3};
    EXPECT_TRUE(scene.ClipNear(q, p));
    EXPECT_EQ(p, (TVector3{20, 30, 2}));
    TVector3 a{0, 0, 1}, b{5, 5, 1.9};
    EXPECT_FALSE(scene.ClipNear(a, b));
    TVector3 c{0, 0, 2}, d{5, 5, 9};
    EXPECT_TRUE(scene.ClipNear(c, d));
    EXPECT_EQ(c, (TVector3{0, 0, 2}));
}

TEST(Scene3DProjection, BillboardsFaceTheCameraWithoutChangingTheirTurn)
{
    CScene3D scene;
    CObject3D box;
    box.SetBox(10, 10, 10);
    box.ry = 0.3;
    box.billboard = true;
    scene.GetCamera().ry = 1.1;
    const TMatrix4 m = scene.ObjectMatrix(box);
    const TMatrix4 want = ObjectMatrix3D(box.position, 0, 1.1, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], want.m[i]);
    EXPECT_EQ(box.ry, 0.3);
}

TEST(Scene3DPicking, NearestFaceWinsAndTheStageCatchesTheRest)
{
    CObjects3DList list;
    CScene3D scene;
    CObject3D* stage = list.AddPlane(CObject3D::StageColor());
    stage->GetPlaneParams().stage = true;
    CObject3D* far = list.AddBox(0xFF000000);
    far->position = {0, 0, 200};
    CObject3D* near = list.AddBox(0xFF000000);
    const NRECT rect(0, 0, 640, 480);
    EXPECT_EQ(scene.HitTest(rect, 320, 200), -1) << "no list bound";
    scene.SetList(&list);

    // Both boxes cover the centre; the nearer one is hit.
    EXPECT_EQ(scene.HitTest(rect, 320, 130), 2);
    near->SetVisible(false);
    EXPECT_EQ(scene.HitTest(rect, 320, 130), 1);
    // Empty space gives the stage, even where the stage itself lies.
    EXPECT_EQ(scene.HitTest(rect, 5, 5), 0);
    EXPECT_EQ(scene.HitTest(rect, 320, 300), 0);
    stage->GetPlaneParams().stage = false;
    EXPECT_EQ(scene.HitTest(rect, 5, 5), -1);
    // A camera is never hit.
    list.Get(1)->SetCamera(scene.GetCamera());
    EXPECT_EQ(scene.HitTest(rect, 320, 130), -1);
    // The plane that is no stage any more is hit like any face.
    EXPECT_EQ(scene.HitTest(rect, 320, 240), 0);
}

} // namespace
