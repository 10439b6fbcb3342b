/*
 * Feeds synthetic resize, mouse and key calls to a 3D scene view and checks the camera, the active
 * object, the modified flag and single pixels. The fixture builds a chain in which the scene reads
 * an object list and the view works on the scene, so tests set up state directly in the list or
 * camera and read the outcome there. What a drag does depends on the button, the selected tool and
 * the keys held down. Those keys are platform state outside the fixture, which is why it releases
 * them around its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "image/AnglesAndDistances.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "objects/scene3d/Scene3DView.h"
#include "platform/Keys.h"

namespace {

using namespace reru;
constexpr double kPi = std::numbers::pi;

// A stage and a box (active) in a 400 x 300 view of a 4:3 target.
class Scene3DViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The camera drag test ends with Space and Ctrl still down; left that way, plain drags in
        // a later test would act as camera navigation.
        plat::ReleaseAllKeys();
        // Order matters: the stage is added first and gets index 0, the box gets index 1 and ends
        // up active. Tests below use these indices.
        CObject3D* stage = list.Add();
        stage->SetPlane(364, 273, 1, 1);
        stage->GetPlaneParams().stage = true;
        stage->SetName(L"Stage");
        box = list.AddBox(CObject3D::DefaultColor());
        box->PutOnGround(0);
        scene.SetList(&list);
        // 364 x 273 is 4:3 (91 * 4 by 91 * 3), the same shape as 400 x 300, so the scene image
        // starts without margins.
        view.SetTargetRect(0, 0, 364, 273);
        view.Resize(nullptr, 400, 300);
    }
    void TearDown() override { plat::ReleaseAllKeys(); }

    // The scene gets the address of the list and the view that of the scene. Members are destroyed
    // in reverse order, so this order lets the view go first and the list last.
    CObjects3DList list;
    CScene3D scene;
    CScene3DView view{&scene};
    // Borrowed from the list that created it; the fixture never deletes it.
    CObject3D* box = nullptr;
};

TEST(Scene3DViewSteps, TablesByDistance)
{
    const struct {
        // 599 and 600 sit on either side of a limit, where the zoom step goes from 15 to 20. -600
        // gives the same steps as 600, so the sign of the distance does not count.
        double d, zoom, pan, move;
    } cases[] = {{5, 1, 0.1, 0.25},   {20, 2, 0.25, 0.25}, {50, 5, 0.5, 0.25}, {350, 10, 1, 1},
                 {599, 15, 2, 1},     {600, 20, 2, 1},     {-600, 20, 2, 1},   {1500, 40, 5, 2},
                 {2500, 100, 5, 2},   {5000, 100, 5, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(CScene3DView::ZoomStep(c.d), c.zoom) << c.d;
        EXPECT_EQ(CScene3DView::PanStep(c.d), c.pan) << c.d;
        EXPECT_EQ(CScene3DView::MoveStep(c.d), c.move) << c.d;
    }
}

TEST_F(Scene3DViewTest, SceneImageKeepsTargetAspectCentred)
{
    EXPECT_EQ(view.GetImage().Width(), 400);
    EXPECT_EQ(view.GetImage().Height(), 300);
    EXPECT_EQ(view.GetSceneImage().Width(), 400);
    EXPECT_EQ(view.GetSceneImage().Height(), 300);
    // At full height the picture is 300 * 364 / 273 = 400 wide, which leaves (600 - 400) / 2 = 100
    // pixels on each side. Column 2 is therefore well inside the left margin.
    view.Resize(nullptr, 600, 300);
    EXPECT_EQ(view.GetSceneImage().Height(), 300);
    EXPECT_EQ(view.GetSceneImage().Width(), 400);
    // The left margin shows the checkerboard.
    const uint32_t c = view.GetImage().GetPixel(2, 150);
    EXPECT_TRUE(c == 0xFFD0D0D0u || c == 0xFFE8E8E8u) << std::hex << c;
}

TEST_F(Scene3DViewTest, ZoomKeysAndWheelStepByDistance)
{
    for (int key : {33, 107, 187}) {
        // The step depends on the distance, so each key starts again from 600, where ZoomStep
        // gives 20: 600 - 20 = 580.
        scene.GetCamera().distance = 600;
        view.KeyDown(nullptr, key);
        EXPECT_EQ(scene.GetCamera().distance, 580) << key;
    }
    for (int key : {34, 109, 189}) {
        scene.GetCamera().distance = 600;
        view.KeyDown(nullptr, key);
        EXPECT_EQ(scene.GetCamera().distance, 620) << key;
    }
    EXPECT_FALSE(view.IsModified());  // keys never mark the scene modified
    scene.GetCamera().distance = 600;
    view.ZoomIn(nullptr);
    EXPECT_EQ(scene.GetCamera().distance, 580);
    EXPECT_TRUE(view.IsModified());
    // Cleared so that ZoomOut has to set the flag by itself.
    view.SetModified(false);
    scene.GetCamera().distance = 600;
    view.ZoomOut(nullptr);
    EXPECT_EQ(scene.GetCamera().distance, 620);
    EXPECT_TRUE(view.IsModified());
}

TEST_F(Scene3DViewTest, ArrowKeysTurnInFifteenDegreeSteps)
{
    view.tool = CScene3DView::kRotate;
    const struct {
        double start;
        int key;
        int rx, ry;
    } cases[] = {{-20, 38, -15, 0}, {-20, 40, -30, 0}, {30, 38, 45, 0}, {30, 40, 15, 0}, {0, 39, 0, 15}, {0, 37, 0, -15}};
    for (const auto& c : cases) {
        box->rx = DegToRad(c.start);
        box->ry = 0;
        view.KeyDown(nullptr, c.key);
        EXPECT_NEAR(RadToDeg(box->rx), c.rx, 1e-9) << c.start << " key " << c.key;
        EXPECT_NEAR(RadToDeg(box->ry), c.ry, 1e-9) << c.start << " key " << c.key;
    }
    // Repeated presses keep stepping (an angle stored from whole degrees must not stall).
    box->rx = 0;
    // 0 goes to 15, 30, 45 and 60. An angle read back from radians can land just under a multiple,
    // and rounding up from there would give the same multiple again.
    for (int i = 0; i < 4; ++i)
        view.KeyDown(nullptr, 38);
    EXPECT_NEAR(RadToDeg(box->rx), 60, 1e-9);
    // Outside the rotate tool arrows do nothing.
    view.tool = CScene3DView::kSelect;
    view.KeyDown(nullptr, 38);
    EXPECT_NEAR(RadToDeg(box->rx), 60, 1e-9);
}

TEST_F(Scene3DViewTest, RySliderSetsHalfTurnAtItsEndAndStaysBeyond)
{
    view.tool = CScene3DView::kRotate;
    const NRECT r = view.SliderRect(0);
    EXPECT_EQ(r.x, 400 - 210);
    // The middle of the slider stands for angle 0, so pressing there leaves ry at 0.
    const int cx = r.x + r.width / 2, cy = r.y + 5;
    view.MouseDown(nullptr, cx, cy, 1);
    EXPECT_NEAR(box->ry, 0, 1e-12);
    // Two degrees a pixel, negative to the right: 90 pixels give -180 degrees, and 45 to the left
    // give +90. At 150 pixels the angle is held at -180 instead of reaching -300.
    EXPECT_EQ(view.MouseMove(nullptr, cx + 90, cy), CScene3DView::kRotated);
    EXPECT_DOUBLE_EQ(box->ry, -kPi);
    EXPECT_EQ(view.MouseMove(nullptr, cx + 150, cy), CScene3DView::kRotated);
    EXPECT_DOUBLE_EQ(box->ry, -kPi);
    EXPECT_EQ(view.MouseMove(nullptr, cx - 45, cy), CScene3DView::kRotated);
    EXPECT_DOUBLE_EQ(box->ry, kPi / 2);
    EXPECT_TRUE(view.IsModified());
    view.MouseUp();
    // A billboard cannot be turned with it: the drag is refused.
    box->billboard = true;
    view.MouseDown(nullptr, cx, cy, 1);
    EXPECT_EQ(view.MouseMove(nullptr, cx + 30, cy), CScene3DView::kRefused);
    EXPECT_DOUBLE_EQ(box->ry, kPi / 2);
    view.MouseUp();
    // A right click on the rz slider resets it, whatever the object.
    box->rz = 1.0;
    const NRECT z = view.SliderRect(2);
    // The box is still a billboard, yet the reset goes through. The click is near the slider's
    // corner, not its middle, so the 0 cannot come from the pointer position.
    view.MouseDown(nullptr, z.x + 3, z.y + 3, 2);
    view.MouseUp();
    EXPECT_EQ(box->rz, 0.0);
}

TEST_F(Scene3DViewTest, SpaceDragOrbitsPansAndZoomsTheCamera)
{
    CCamera3D& camera = scene.GetCamera();
    // Copies, because camera is a reference and the drag changes it.
    const double ry = camera.ry, rx = camera.rx;
    plat::SetKeyDown(plat::kVkSpace, true);
    view.MouseDown(nullptr, 100, 100, 1);
    view.MouseMove(nullptr, 200, 100);
    view.MouseUp();
    // 100 pixels to the right turn the camera by -1 radian, 0.01 a pixel.
    EXPECT_NEAR(camera.ry, ry - 1.0, 1e-12);
    EXPECT_NEAR(camera.rx, rx, 1e-12);
    EXPECT_TRUE(view.IsModified());

    // Right drag pans by the pan step: at distance 600 two units a pixel.
    camera.Reset();
    // With both angles at 0 a sideways pan falls wholly on target x: 10 pixels * 2 = 20 units,
    // against the drag.
    camera.rx = 0;
    camera.ry = 0;
    view.MouseDown(nullptr, 100, 100, 2);
    view.MouseMove(nullptr, 110, 100);
    view.MouseUp();
    EXPECT_NEAR(camera.target.x, -20, 1e-9);

    // With Ctrl the vertical drag zooms by half a zoom step.
    plat::SetKeyDown(plat::kVkControl, true);
    // Space is still held as well. ZoomStep(600) is 20 and half of it is 10, so 600 becomes 590.
    camera.distance = 600;
    view.MouseDown(nullptr, 100, 100, 1);
    view.MouseMove(nullptr, 100, 110);
    view.MouseUp();
    EXPECT_EQ(camera.distance, 590);
}

TEST_F(Scene3DViewTest, MoveToolSlidesObjectsButNeverTheStage)
{
    view.tool = CScene3DView::kMove;
    scene.GetCamera().ry = 0;
    // MoveStep(600) is 1, so pixels equal units. With ry at 0, dragging right adds to x and
    // dragging up adds to z; the right button turns up into y.
    scene.GetCamera().distance = 600;
    const TVector3 start = box->position;
    view.MouseDown(nullptr, 100, 100, 1);
    EXPECT_EQ(view.MouseMove(nullptr, 110, 90), CScene3DView::kMoved);
    view.MouseUp();
    EXPECT_NEAR(box->position.x, start.x + 10, 1e-9);
    EXPECT_NEAR(box->position.z, start.z + 10, 1e-9);
    view.MouseDown(nullptr, 100, 100, 2);
    view.MouseMove(nullptr, 100, 95);
    view.MouseUp();
    EXPECT_NEAR(box->position.y, start.y + 5, 1e-9);

    list.SelectSingle(list.StageIndex());
    CObject3D* stage = list.ActiveItem();
    const TVector3 at = stage->position;
    view.MouseDown(nullptr, 100, 100, 1);
    EXPECT_EQ(view.MouseMove(nullptr, 150, 100), CScene3DView::kRefused);
    view.MouseUp();
    EXPECT_EQ(stage->position, at);
}

TEST_F(Scene3DViewTest, SelectClickOnEmptyGroundPicksStageButNotWithAlt)
{
    ASSERT_EQ(list.ActiveIndex(), 1);
    plat::SetKeyDown(plat::kVkMenu, true);
    view.MouseDown(nullptr, 2, 2, 1);
    view.MouseUp();
    EXPECT_EQ(list.ActiveIndex(), 1);
    plat::SetKeyDown(plat::kVkMenu, false);
    view.SetModified(false);  // Alt was camera navigation
    // The same click as before, now without Alt: it hits no object and falls back to the stage at
    // index 0. Selecting alone must not set the modified flag.
    view.MouseDown(nullptr, 2, 2, 1);
    view.MouseUp();
    EXPECT_EQ(list.ActiveIndex(), 0);
    EXPECT_FALSE(view.IsModified());
}

TEST_F(Scene3DViewTest, NoActiveObjectLeavesEverythingAlone)
{
    view.Redraw(nullptr);
    CObjects3DList empty;
    CScene3D other;
    other.SetList(&empty);
    CScene3DView idle(&other);
    idle.Resize(nullptr, 50, 40);
    const uint32_t before = idle.GetImage().GetPixel(10, 10);
    idle.Redraw(nullptr);
    // With an active object this key would zoom from 600 to 580; here the distance has to stay
    // 600.
    idle.KeyDown(nullptr, 33);
    idle.MouseDown(nullptr, 5, 5, 1);
    EXPECT_EQ(idle.MouseMove(nullptr, 20, 5), CScene3DView::kNothing);
    EXPECT_EQ(idle.GetImage().GetPixel(10, 10), before);
    EXPECT_EQ(other.GetCamera().distance, 600);
}

TEST_F(Scene3DViewTest, RotateToolDrawsSlidersWithIndicators)
{
    view.tool = CScene3DView::kRotate;
    box->rz = 0;
    view.Redraw(nullptr);
    const NRECT z = view.SliderRect(2);
    // The red indicator at the centre of the rz slider, a black frame around it.
    EXPECT_EQ(view.GetImage().GetPixel(z.x + z.width / 2, z.y + 10), 0xFFFF0000u);
    EXPECT_EQ(view.GetImage().GetPixel(z.x, z.y + 10), 0xFF000000u);
    // Stage active: no sliders.
    list.SelectSingle(0);
    // The same pixel is read again, so this redraw must also paint over the old indicator.
    view.Redraw(nullptr);
    EXPECT_NE(view.GetImage().GetPixel(z.x + z.width / 2, z.y + 10), 0xFFFF0000u);
}

} // namespace
