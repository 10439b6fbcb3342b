// Snap guides placed and edited by pointer: the parallel angle, vanishing
// and curve points, the Ctrl-drag ellipse, the double click that ends a curve,
// and the curve's buttons, handles and point drags outside edit mode.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "InputTestSupport.h"
#include "document/MangaAlign.h"
#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "objects/scene3d/Objects3DList.h"
#include "view/MangaViewAux.h"

using namespace reru;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// A 400 x 300 page at zoom 1 in a 400 x 300 view: window and canvas points
// are the same; the real mouse part, a recording brush part.
struct GuideFixture : it::EventFixture {
    GuideFixture() : it::EventFixture(400, 300)
    {
        UseRealMouse();
        tool.SetBrush();
        brush->mayDraw = false;
        view.Redraw(&window);
    }
    CMangaEventMouse& M() { return *event.GetMouse(); }
    uint32_t Down(double x, double y, int button = 1) { return event.MouseDown(&window, button, x, y, 1.0, 0); }
    uint32_t Move(double x, double y) { return event.MouseMove(&window, 1, x, y, 1.0, 0); }
    uint32_t Up(double x, double y) { return event.MouseUp(&window, 1, x, y, 1.0, 0); }
    uint32_t Click(double x, double y, int button = 1)
    {
        const uint32_t mask = Down(x, y, button);
        Up(x, y);
        return mask;
    }
    // The curve's buttons and handles as the view last drew them.
    void ShowCurve(std::vector<CVector2<double>> points)
    {
        align.SetSnapMode(SnapCurve);
        align.curve = points;
        align.curveBackup = points;
        view.Redraw(&window);
    }
    static NPOINT Middle(const NRECT& r) { return NPOINT(r.x + r.width / 2, r.y + r.height / 2); }
};

TEST(GuideEdit, TheParallelAngleFollowsThePointerAboutItsOriginInWholeStepsWithCtrl)
{
    GuideFixture f;
    f.align.SetSnapMode(SnapParallel);
    f.align.SetEditMode(true);
    f.align.editOrigin = IPOINT(200, 150);
    auto at = [](double degrees) {
        return NPOINT(200 + 100 * std::cos(degrees * kDeg), 150 + 100 * std::sin(degrees * kDeg));
    };
    struct Case {
        double pointer;
        bool ctrl;
        double stored;
    };
    for (const Case& c : {Case{100, false, -80}, Case{30, false, 30}, Case{-100, false, 80}, Case{180, false, 0},
                          Case{52, true, 45}, Case{53, true, 60}, Case{-40, true, -45}}) {
        if (c.ctrl)
            f.Hold(plat::kVkControl);
        const NPOINT p = at(c.pointer);
        f.Move(p.x, p.y);
        EXPECT_NEAR(f.align.angle / kDeg, c.stored, 1e-6) << c.pointer;
        if (c.ctrl)
            f.Let(plat::kVkControl);
    }
    // A click leaves the edit with the angle where the pointer put it.
    const NPOINT p = at(20);
    EXPECT_EQ(f.Click(p.x, p.y), 0x40u);
    EXPECT_FALSE(f.align.IsEditMode());
    EXPECT_NEAR(f.align.angle / kDeg, 20, 1e-6);
    EXPECT_FALSE(f.M().IsDragging());
    // Other keys leave the guide alone.
    f.align.SetEditMode(true);
    f.Hold(plat::kVkShift);
    f.Move(at(70).x, at(70).y);
    EXPECT_NEAR(f.align.angle / kDeg, 20, 1e-6);
}

TEST(GuideEdit, RadialCentreFollowsThePointerAndAClickFixesIt)
{
    GuideFixture f;
    f.align.SetSnapMode(SnapConcentric);
    f.align.SetEditMode(true);
    f.Move(123.7, 45.2);
    EXPECT_EQ(f.align.centre, IPOINT(123, 45));
    EXPECT_EQ(f.Click(130, 50), 0x40u);
    EXPECT_FALSE(f.align.IsEditMode());
    f.Move(10, 10);
    EXPECT_EQ(f.align.centre, IPOINT(130, 50));
}

TEST(GuideEdit, ThePerspectiveGuidePicksTheSceneObjectUnderThePointer)
{
    GuideFixture f;
    int index = 0;
    CMangaLayer* layer = f.engine.AddVectorLayer(index, false);
    ASSERT_NE(layer, nullptr);
    CMangaVector* guide = f.engine.InsertVector(layer, 0);
    guide->Set3D(L"3D");
    guide->SetPosition(0, 0);
    CObjects3DList& list = *guide->GetObjects3D();
    list.AddPlane(CObject3D::StageColor())->GetPlaneParams().stage = true;
    list.AddBox(CObject3D::DefaultColor())->position = {-150, 0, 0};
    list.AddBox(CObject3D::DefaultColor())->position = {150, 0, 0};
    ASSERT_EQ(list.ActiveIndex(), 2);
    f.align.SetSnapMode(SnapPerspective3D);
    f.align.SetEditMode(true);

    // The left box sits left of the middle of the guide's 640 x 480 box.
    f.Move(120, 200);
    EXPECT_EQ(list.ActiveIndex(), 1);
    // Over nothing, the stage becomes current.
    f.Move(300, 30);
    EXPECT_EQ(list.ActiveIndex(), 0);
    // A hidden box is passed by.
    list.Get(1)->SetVisible(false);
    f.Move(120, 200);
    EXPECT_EQ(list.ActiveIndex(), 0);
}

TEST(GuideEdit, TheFourthVanishingClickEndsTheEditAndTheNextEditStartsAgain)
{
    GuideFixture f;
    f.align.SetSnapMode(SnapVanishing);
    f.align.SetEditMode(true);
    f.Click(10, 10);
    f.Click(50, 60);
    EXPECT_EQ(f.align.vanishingCount, 2);
    // The secondary button takes the last point back.
    f.Click(70, 70, 2);
    EXPECT_EQ(f.align.vanishingCount, 1);
    f.Click(50, 50);
    f.Click(200, 0);
    EXPECT_TRUE(f.align.IsEditMode());
    EXPECT_EQ(f.Click(150, 50), 0x40u);
    EXPECT_FALSE(f.align.IsEditMode());
    EXPECT_EQ(f.align.vanishingCount, 4);
    EXPECT_EQ(f.align.vanishingClicks[1].x, 50);
    EXPECT_EQ(f.align.vanishingClicks[3].x, 150);
    EXPECT_EQ(f.align.vanishingPoint, IPOINT(100, 100)) << "drawn by the view";
    EXPECT_TRUE(f.brush->presses.empty()) << "the clicks drew nothing";

    f.align.SetEditMode(true);
    f.Click(20, 30);
    EXPECT_EQ(f.align.vanishingCount, 1);
    EXPECT_EQ(f.align.vanishingClicks[0].y, 30);
}

TEST(GuideEdit, CurvePointsAreClickedAndADoubleClickEndsTheCurve)
{
    GuideFixture f;
    f.align.SetSnapMode(SnapCurve);
    const std::vector<CVector2<double>> before = {{1, 1}, {2, 2}, {3, 3}};
    f.align.curveBackup = before;
    f.align.SetEditMode(true);
    f.Click(10, 10);
    f.Click(20, 10);
    f.Click(30, 10, 2);
    ASSERT_EQ(f.align.curve.size(), 1u);
    f.Click(40, 20);
    // Two points make no curve: the one before the edit comes back.
    EXPECT_EQ(f.event.DoubleClick(&f.window), 0x40u);
    EXPECT_FALSE(f.align.IsEditMode());
    EXPECT_EQ(f.align.curve, before);

    f.align.curve.clear();
    f.align.curveClosed = f.align.curveClosedBackup = 1;
    f.align.SetEditMode(true);
    f.Click(10, 10);
    f.Click(20, 40);
    f.Click(30, 10);
    EXPECT_EQ(f.event.DoubleClick(&f.window), 0x40u);
    EXPECT_FALSE(f.align.IsEditMode());
    EXPECT_EQ(f.align.curve.size(), 3u);
    EXPECT_EQ(f.align.curveBackup, f.align.curve);
    EXPECT_EQ(f.align.curveClosed, 0);
    EXPECT_EQ(f.align.curveClosedBackup, 0);
    EXPECT_NE(f.align.curveEditTick, 0u);
}

TEST(GuideEdit, ACtrlDragMakesAnEllipseUnlessItIsTooSmall)
{
    GuideFixture f;
    f.align.SetSnapMode(SnapCurve);
    f.align.SetEditMode(true);
    f.Hold(plat::kVkControl);
    // Half sides 3 x 3 = 9: too small, the curve stays empty and editing goes on.
    EXPECT_EQ(f.Down(100, 100), 0x40u);
    EXPECT_EQ(f.align.ellipseDrag, 1);
    f.Move(106, 106);
    EXPECT_EQ(f.Up(106, 106), 0x40u);
    EXPECT_TRUE(f.align.curve.empty());
    EXPECT_TRUE(f.align.IsEditMode());

    f.Down(100, 100);
    f.Move(160, 140);
    EXPECT_EQ(f.align.curve.size(), 33u) << "the ellipse follows the drag";
    f.Move(200, 160);
    EXPECT_EQ(f.Up(200, 160), 0x40u);
    ASSERT_EQ(f.align.curve.size(), 33u);
    EXPECT_FALSE(f.align.IsEditMode());
    EXPECT_EQ(f.align.curve.front(), f.align.curve.back());
    EXPECT_NEAR(f.align.curve[0].y, 160, 1e-9);
    EXPECT_NEAR(f.align.curve[8].x, 200, 1e-9);
    EXPECT_EQ(f.align.curveBackup, f.align.curve);
    EXPECT_EQ(f.align.curveClosed, 1);
    EXPECT_EQ(f.align.curveClosedBackup, 1);
    f.Let(plat::kVkControl);

    // Ctrl pressed only before a plain click's release does not wipe the points.
    f.align.SetEditMode(true);
    f.align.curve = {{10, 10}, {20, 20}};
    f.Down(30, 30);
    f.Hold(plat::kVkControl);
    f.Up(30, 30);
    EXPECT_EQ(f.align.curve.size(), 3u);
}

TEST(GuideEdit, CurveButtonsFlipSwitchOffMoveAndTurnTheCurve)
{
    GuideFixture f;
    const std::vector<CVector2<double>> curve = {{150, 150}, {200, 170}, {250, 150}};
    f.ShowCurve(curve);
    const auto& buttons = f.align.guideImages;
    ASSERT_FALSE(f.align.curveButtons.IsZero());

    // Flip left to right: the document window redraws.
    NPOINT b = GuideFixture::Middle(buttons[CMangaAlign::kButtonFlipVertical].rect);
    EXPECT_EQ(f.Click(b.x, b.y), 0x100u);
    EXPECT_EQ(f.align.curve[0].y, 170);
    EXPECT_EQ(f.align.curve[1].y, 150);
    EXPECT_FALSE(f.M().IsDragging());
    f.ShowCurve(curve);

    // The panel right of the flip buttons moves the curve by the pointer's travel.
    const NRECT flip = buttons[CMangaAlign::kButtonFlipHorizontal].rect;
    const double px = flip.x + flip.width + 5, py = flip.y + 5;
    f.Down(px, py);
    EXPECT_EQ(f.align.moveCurve, 1);
    f.Move(px + 10, py - 4);
    f.Move(px + 30, py + 6);
    EXPECT_EQ(f.align.curve[0].x, 180);
    EXPECT_EQ(f.align.curve[2].y, 156);
    f.Up(px + 30, py + 6);
    EXPECT_EQ(f.align.moveCurve, 0);
    EXPECT_EQ(f.align.curveBackup, f.align.curve);

    // The rotate button turns the curve about its centre as the pointer goes round it.
    f.ShowCurve(curve);
    b = GuideFixture::Middle(buttons[CMangaAlign::kButtonRotate].rect);
    f.Down(b.x, b.y);
    EXPECT_EQ(f.align.rotating, 1);
    const CVector2<double> c = f.align.BackupCentroid();
    const double r = std::hypot(b.x - c.x, b.y - c.y);
    const double a0 = std::atan2(b.y - c.y, b.x - c.x);
    f.Move(c.x + r * std::cos(a0 + 0.5), c.y + r * std::sin(a0 + 0.5));
    EXPECT_NEAR(f.align.rotation, 0.5, 1e-9);
    const double t = std::atan2(f.align.curve[2].y - c.y, f.align.curve[2].x - c.x) -
                     std::atan2(curve[2].y - c.y, curve[2].x - c.x);
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_NEAR(std::hypot(f.align.curve[2].x - c.x, f.align.curve[2].y - c.y),
                std::hypot(curve[2].x - c.x, curve[2].y - c.y), 1e-9)
        << "same distance from the centre as at the press: same size";
    f.Up(c.x + r * std::cos(a0 + 0.5), c.y + r * std::sin(a0 + 0.5));
    EXPECT_EQ(f.align.rotating, 0);
    EXPECT_EQ(f.align.rotation, 0.0);

    // Snap off.
    f.ShowCurve(curve);
    b = GuideFixture::Middle(buttons[CMangaAlign::kButtonSnapOff].rect);
    EXPECT_EQ(f.Click(b.x, b.y), 0x40u);
    EXPECT_EQ(f.align.GetSnapMode(), SnapNone);
}

TEST(GuideEdit, ATurnOnAMirroredViewFollowsThePointer)
{
    GuideFixture f;
    f.view.GetInfo()->GetScale()->x = -1;
    const std::vector<CVector2<double>> curve = {{150, 150}, {200, 150}, {250, 150}};
    f.ShowCurve(curve);
    const NPOINT b = GuideFixture::Middle(f.align.guideImages[CMangaAlign::kButtonRotate].rect);
    f.Down(b.x, b.y);
    ASSERT_EQ(f.align.rotating, 1);
    // A quarter turn clockwise on the screen about the centre's window point.
    const NPOINT c = f.view.CanvasToScreen(200, 150);
    const double r = std::hypot(b.x - c.x, b.y - c.y);
    const double a0 = std::atan2(b.y - c.y, b.x - c.x);
    for (int step = 1; step <= 4; ++step)
        f.Move(c.x + r * std::cos(a0 + step * std::numbers::pi / 8), c.y + r * std::sin(a0 + step * std::numbers::pi / 8));
    // The end that was at the screen's left is now above the centre there.
    const NPOINT before = f.view.CanvasToScreen(250, 150);
    const NPOINT after = f.view.CanvasToScreen(f.align.curve[2].x, f.align.curve[2].y);
    ASSERT_LT(before.x, c.x);
    EXPECT_NEAR(after.x, c.x, 1e-6);
    EXPECT_LT(after.y, c.y);
}

TEST(GuideEdit, StretchHandlesScaleTheCurveAboutItsCentre)
{
    GuideFixture f;
    const std::vector<CVector2<double>> curve = {{150, 150}, {200, 170}, {250, 150}};
    f.ShowCurve(curve);
    const NPOINT h = GuideFixture::Middle(f.align.guideRects[0]);
    f.Down(h.x, h.y);
    EXPECT_EQ(f.align.stretchX, 1);
    const CVector2<double> c = f.align.BackupCentroid();
    // Twice as far from the centre: twice as wide, as high as before.
    f.Move(c.x + 2 * (h.x - c.x), c.y + 2 * (h.y - c.y));
    EXPECT_NEAR(f.align.curve[0].x, c.x + 2 * (150 - c.x), 1e-9);
    EXPECT_NEAR(f.align.curve[1].y, 170, 1e-9);
    f.Up(c.x + 2 * (h.x - c.x), c.y + 2 * (h.y - c.y));
    EXPECT_EQ(f.align.stretchX, 0);
    EXPECT_EQ(f.align.curveBackup, f.align.curve);
}

TEST(GuideEdit, ACtrlDragMovesOneCurvePointAndNoToolActsOnItsRelease)
{
    GuideFixture f;
    f.tool.SetSelectRect();
    // Everything selected: a release of the selection tool would move or cut it.
    CImageTile8& mask = f.engine.GetSelects().ActiveItem()->GetImage();
    mask.FillRectValue(0, 0, 400, 300, 255);
    const std::vector<CVector2<double>> curve = {{150, 150}, {200, 170}, {250, 150}};
    f.ShowCurve(curve);
    f.Hold(plat::kVkControl);
    f.Move(203, 168);
    f.Down(203, 168);
    EXPECT_EQ(f.align.movePoint, 1);
    EXPECT_EQ(f.align.movePointIndex, 1);
    f.Move(213, 188);
    f.Move(223, 198);
    EXPECT_EQ(f.align.curve[1].x, 220);
    EXPECT_EQ(f.align.curve[1].y, 200);
    EXPECT_EQ(f.align.curve[0].x, 150);
    f.Up(223, 198);
    EXPECT_EQ(f.align.movePoint, 0);
    EXPECT_EQ(f.align.movePointIndex, -1);
    EXPECT_FALSE(f.M().IsDragging());
    EXPECT_EQ(mask.GetPixel(5, 5), 255) << "the selection was not moved";
    EXPECT_EQ(mask.GetPixel(215, 185), 255) << "nor cut";
}

} // namespace
