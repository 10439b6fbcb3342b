/*
 * Turns mouse and key events into changes of the scene's camera and active object, then repaints.
 * Resize sets the image sizes; Redraw composes checkerboard, scene, shadows, frame and sliders
 * into the window image, and Present hands that to the window. A drag runs from MouseDown through
 * MouseMove to MouseUp: camera and object moves use the step since the last position, while
 * sliders read the absolute mouse position. Without an active object nothing is repainted.
 */
#include "objects/scene3d/Scene3DView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/SystemServices.h"
#include "image/AnglesAndDistances.h"
#include "image/DrawMode.h"
#include "image/RectGeometry.h"
#include "image/Vector2.h"
#include "objects/scene3d/Matrix4.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "platform/Keys.h"

namespace reru {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr double kPi = std::numbers::pi;

bool CameraKeyHeld() { return IsKeyDown(plat::kVkSpace) || IsKeyDown(plat::kVkMenu); }
bool CtrlHeld() { return IsKeyDown(plat::kVkControl); }
// Ctrl decides between Navigating and Zooming, so the two can't both hold for one event.
bool Navigating() { return CameraKeyHeld() && !CtrlHeld(); }
bool Zooming() { return CameraKeyHeld() && CtrlHeld(); }
bool Plain() { return !IsKeyDown(plat::kVkMenu) && !CtrlHeld() && !IsKeyDown(plat::kVkSpace); }

bool Inside(const NRECT& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

// Whole degrees of an angle. An angle stored from whole degrees may come back a hair below them
// (30 degrees reads 29.999...), which would make the 15-degree arrow steps stall; the reading
// is rounded to nine decimals before it is cut toward zero.
int WholeDegrees(double radians)
{
    const double d = std::round(RadToDeg(radians) * 1e9) / 1e9;
    return static_cast<int>(std::trunc(d));
}

// The vertical sides leave out the top and bottom rows, so a half-transparent frame blends no
// corner twice.
void Frame(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity)
{
    if (w <= 0 || h <= 0)
        return;
    image.DrawHLine(x, x + w - 1, y, colour, opacity);
    if (h > 1)
        image.DrawHLine(x, x + w - 1, y + h - 1, colour, opacity);
    if (h > 2) {
        image.DrawVLine(x, y + 1, y + h - 2, colour, opacity);
        if (w > 1)
            image.DrawVLine(x + w - 1, y + 1, y + h - 2, colour, opacity);
    }
}

} // namespace

CScene3DView::CScene3DView(CScene3D* scene) : scene_(scene) {}

// The step comes from the current distance, so zooming in and out across a band edge doesn't
// retrace: 100 goes in by 10 to 90, but 90 goes out by 5 to 95.
double CScene3DView::ZoomStep(double distance)
{
    const double d = std::fabs(distance);
    if (d < 10) return 1;
    if (d < 30) return 2;
    if (d < 100) return 5;
    if (d < 400) return 10;
    if (d < 600) return 15;
    if (d < 800) return 20;
    if (d < 2000) return 40;
    return 100;
}

double CScene3DView::PanStep(double distance)
{
    const double d = std::fabs(distance);
    if (d < 10) return 0.1;
    if (d < 30) return 0.25;
    if (d < 100) return 0.5;
    if (d < 500) return 1;
    if (d < 1000) return 2;
    return 5;
}

double CScene3DView::MoveStep(double distance)
{
    const double d = std::fabs(distance);
    if (d < 300) return 0.25;
    if (d < 1000) return 1;
    if (d < 3000) return 2;
    return 5;
}

// A non-null result also proves that scene_ and its list are set; MouseMove, KeyDown and Redraw
// rely on this when they use scene_ without a test.
CObject3D* CScene3DView::Active() const
{
    if (!scene_ || !scene_->GetList())
        return nullptr;
    return scene_->GetList()->ActiveItem();
}

// Centres the scene image in the window image. Pick and Redraw both take the offset from here,
// which keeps clicks in step with the picture.
void CScene3DView::SceneOrigin(int& ox, int& oy) const
{
    ox = window_.Width() / 2 - sceneImage_.Width() / 2;
    oy = window_.Height() / 2 - sceneImage_.Height() / 2;
}

// Each track is 180 pixels long for a full turn, two degrees a pixel. The 90 in MouseMove is half
// that length and must change with it.
NRECT CScene3DView::SliderRect(int slider) const
{
    const int w = window_.Width(), h = window_.Height();
    switch (slider) {
    case 0: return {w - 210, 10, 180, 20};
    case 1: return {w - 30, 30, 20, 180};
    default: return {10, h - 30, 180, 20};
    }
}

// A billboard takes its ry from the camera, so only that slider is barred for it.
bool CScene3DView::SliderEnabled(int slider) const
{
    const CObject3D* object = Active();
    if (!object || tool != kRotate || !object->IsMovable())
        return false;
    return slider != 0 || !object->billboard;
}

void CScene3DView::Resize(IScene3DViewWindow* window, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    NRECT fit;
    FitAspect(w, h, target_.width, target_.height, fit);
    // The clamp keeps at least one pixel each way when a very narrow aspect would round a side
    // down to zero.
    const int sw = std::clamp(fit.width, 1, w), sh = std::clamp(fit.height, 1, h);
    sceneImage_.Resize(sw, sh);
    shadowImage_.Resize(sw, sh);
    window_.Resize(w, h);
    Redraw(window);
}

void CScene3DView::Present(IScene3DViewWindow* window) const
{
    if (window)
        window->ShowScene3DView(window_);
}

int CScene3DView::Pick(int x, int y)
{
    if (!scene_)
        return -1;
    int ox, oy;
    SceneOrigin(ox, oy);
    return scene_->HitTest(NRECT(0, 0, sceneImage_.Width(), sceneImage_.Height()), x - ox, y - oy);
}

void CScene3DView::MouseDown(IScene3DViewWindow* window, int x, int y, int button)
{
    button_ = button;
    lastX_ = x;
    lastY_ = y;
    dragging_ = true;
    CObject3D* object = Active();
    if (tool == kRotate) {
        for (int s = 0; s < 3; ++s) {
            if (!Inside(SliderRect(s), x, y))
                continue;
            // The press only marks the slider; the MouseMove call at the end sets the angle from
            // the press position.
            if (button == 1)
                sliderDrag_[s] = true;
            else if (button == 2 && object)
                (s == 0 ? object->ry : s == 1 ? object->rx : object->rz) = 0.0;
        }
    }
    if (tool == kSelect && Plain() && scene_ && scene_->GetList()) {
        CObjects3DList* list = scene_->GetList();
        int i = Pick(x, y);
        // A click on the object that is already active leaves the selection alone. A pick of -1
        // falls back on the stage.
        if (i != list->ActiveIndex()) {
            if (i == -1)
                i = list->StageIndex();
            list->SelectSingle(i);
        }
    }
    // The last position equals this one, so the camera and object don't shift, but a grabbed
    // slider jumps to the mouse at once.
    MouseMove(window, x, y);
}

// The result reports on the object only: a drag that just moves the camera returns kNothing and
// shows in the modified flag instead.
int CScene3DView::MouseMove(IScene3DViewWindow* window, int x, int y)
{
    CObject3D* object = Active();
    if (!dragging_ || !object)
        return kNothing;
    const int dx = x - lastX_, dy = y - lastY_;
    int result = kNothing;
    for (int s = 0; s < 3; ++s) {
        if (!sliderDrag_[s])
            continue;
        // Stands unless the slider turns out to be usable, so dragging a disabled one reports a
        // refusal.
        result = kRefused;
        if (!SliderEnabled(s))
            continue;
        const NRECT r = SliderRect(s);
        const int offset = s == 1 ? y - (r.y + r.height / 2) : x - (r.x + r.width / 2);
        // 45 pixels past the centre give 45 / 90 * pi, a quarter turn; beyond the track's ends the
        // angle stays at half a turn.
        const double a = std::clamp(offset / 90.0 * kPi, -kPi, kPi);
        // ry runs against its track: right of the centre is negative. DrawSliders subtracts it for
        // the same reason, which keeps the marker under the mouse.
        if (s == 0)
            object->ry = -a;
        else if (s == 1)
            object->rx = a;
        else
            object->rz = a;
        modified_ = true;
        result = kRotated;
    }
    CCamera3D& camera = scene_->GetCamera();
    if (Navigating()) {
        if (button_ == 1) {
            camera.rx -= dy * 0.01;
            camera.ry -= dx * 0.01;
        } else if (button_ == 2) {
            // Turning the sideways and upward axes by the camera's rx and ry lets the target slide
            // along the picture whichever way the camera looks. At distance 50 a 10-pixel drag
            // moves it 10 * 0.5 = 5 units.
            const TMatrix4 turn = TMatrix4::RotX(camera.rx) * TMatrix4::RotY(camera.ry);
            const TVector3 u = turn.TransformDirection({-1.0, 0.0, 0.0});
            const TVector3 v = turn.TransformDirection({0.0, 1.0, 0.0});
            const double k = PanStep(camera.distance);
            camera.target = camera.target + u * (dx * k) + v * (dy * k);
        }
        modified_ = true;
    } else if (Zooming()) {
        // Only the direction of dy counts, not its size: each move event changes the distance by
        // half a zoom step, 2.5 at distance 50.
        const double k = ZoomStep(camera.distance) * 0.5;
        if (dy > 0)
            camera.distance -= k;
        else if (dy < 0)
            camera.distance += k;
        modified_ = true;
    } else if (tool == kMove && object->GetKind() != CObject3D::kCamera) {
        if (object->IsStage()) {
            result = kRefused;
        } else {
            const double k = MoveStep(camera.distance);
            if (button_ == 1) {
                // The drag is turned by the camera's ry and laid on the ground, its second
                // component going to z. With ry 0 and distance 50, 10 pixels right and 4 up add
                // 2.5 to x and 1 to z.
                CVector2<double> r(dx, 0.0), s(0.0, -dy);
                r.Rotate(camera.ry);
                s.Rotate(camera.ry);
                const CVector2<double> t = (r + s) * k;
                object->position.x += t.x;
                object->position.z += t.y;
            } else if (button_ == 2) {
                // Window y grows downward, so dragging up has a negative dy and raises the object.
                object->position.y -= k * dy;
            }
            result = kMoved;
            modified_ = true;
        }
    }
    Redraw(window);
    lastX_ = x;
    lastY_ = y;
    return result;
}

void CScene3DView::MouseUp()
{
    // The slider marks must be cleared too, or the next drag would go on turning the object.
    dragging_ = false;
    sliderDrag_[0] = sliderDrag_[1] = sliderDrag_[2] = false;
}

void CScene3DView::KeyDown(IScene3DViewWindow* window, int key)
{
    CObject3D* object = Active();
    if (!object)
        return;
    CCamera3D& camera = scene_->GetCamera();
    switch (key) {
    case kVkPageUp:
    case kVkAdd:
    case kVkPlus:
        camera.distance -= ZoomStep(camera.distance);
        Redraw(window);
        return;
    case kVkPageDown:
    case kVkSubtract:
    case kVkMinus:
        camera.distance += ZoomStep(camera.distance);
        Redraw(window);
        return;
    default:
        break;
    }
    // The four arrow codes are consecutive, 37 to 40, so a range test covers them. Zoom keys were
    // handled above and work in every tool.
    if (tool != kRotate || key < kVkLeft || key > kVkDown)
        return;
    int a = WholeDegrees(object->rx), b = WholeDegrees(object->ry);
    // Both go to the next multiple of 15 strictly beyond the angle: from 20 above gives 30 and
    // below 15, from 30 they give 45 and 15, and from -20 above gives -15.
    auto above = [](int v) { return static_cast<int>(std::floor(v / 15.0)) * 15 + 15; };
    auto below = [](int v) { return static_cast<int>(std::ceil(v / 15.0)) * 15 - 15; };
    if (key == kVkUp)
        a = above(a);
    else if (key == kVkDown)
        a = below(a);
    else if (key == kVkRight)
        b = above(b);
    else
        b = below(b);
    object->rx = DegToRad(a);
    object->ry = DegToRad(b);
    Redraw(window);
}

// Needs a scene but no active object: the distance changes even when Redraw then returns early.
void CScene3DView::ZoomIn(IScene3DViewWindow* window)
{
    CCamera3D& camera = scene_->GetCamera();
    camera.distance -= ZoomStep(camera.distance);
    Redraw(window);
    modified_ = true;
}

void CScene3DView::ZoomOut(IScene3DViewWindow* window)
{
    CCamera3D& camera = scene_->GetCamera();
    camera.distance += ZoomStep(camera.distance);
    Redraw(window);
    modified_ = true;
}

// With no active object it returns before Present, so the last picture stays.
void CScene3DView::Redraw(IScene3DViewWindow* window)
{
    CObject3D* object = Active();
    if (!object)
        return;
    window_.FillChecker(0xFFD0D0D0u, 0xFFE8E8E8u, 8);
    sceneImage_.Fill(kWhite);
    // The overlay goes down before the scene is drawn, so the wireframes come out on top of it.
    if (overlay_) {
        TDrawMode m;
        m.mode = 39;
        m.opacity = 255;
        sceneImage_.BltEx(m, 0, 0, *overlay_);
    }
    // Red stands for "no shadow here": the blend below names the same colour as its key, so the
    // two must change together.
    shadowImage_.Fill(kRed);
    // Handlers change only the target, distance and angles; the eye has to be derived from them
    // before the scene is drawn.
    scene_->GetCamera().UpdateEye();
    const int ws = sceneImage_.Width(), hs = sceneImage_.Height();
    scene_->Draw(sceneImage_, shadowImage_, NRECT(0, 0, ws, hs));
    int ox, oy;
    SceneOrigin(ox, oy);
    window_.Blt(ox, oy, sceneImage_);
    TDrawMode key;
    key.mode = 33;
    key.opacity = 16;
    key.keyColor = kRed;
    window_.BltEx(key, ox, oy, shadowImage_);
    Frame(window_, ox, oy, ws, hs, kBlack, 128);
    if (tool == kRotate && object->IsMovable())
        DrawSliders(*object);
    Present(window);
}

void CScene3DView::DrawSliders(CObject3D& object)
{
    for (int s = 0; s < 3; ++s) {
        const NRECT r = SliderRect(s);
        window_.FillRect(r.x, r.y, r.width, r.height, kWhite);
        for (int i = 0; i < 4; ++i) {
            // Ticks stand at -180, -90, 0 and 90 degrees of the track; the longer one marks zero.
            const int len = i == 2 ? 6 : 4;
            if (s == 1) {
                const int ty = r.y + i * (r.height / 4);
                window_.DrawHLine(r.x, r.x + len - 1, ty, kBlack, 128);
            } else {
                const int tx = r.x + i * (r.width / 4);
                window_.DrawVLine(tx, r.y, r.y + len - 1, kBlack, 128);
            }
        }
        if (s == 0) {
            if (SliderEnabled(0)) {
                // The inverse of the slider drag in MouseMove: an ry of 90 degrees lies 90 / 360 *
                // 180 = 45 pixels left of the centre.
                const int x = r.width / 2 + r.x - static_cast<int>(std::trunc(RadToDeg(object.ry) / 360 * r.width));
                window_.DrawVLine(x, r.y, r.y + r.height - 1, kRed, 255);
            }
        } else if (s == 1) {
            const int y = static_cast<int>(std::trunc(RadToDeg(object.rx) / 360 * r.height)) + r.height / 2 + r.y;
            window_.DrawHLine(r.x, r.x + r.width - 1, y, kRed, 255);
        } else {
            const int x = static_cast<int>(std::trunc(RadToDeg(object.rz) / 360 * r.width)) + r.width / 2 + r.x;
            window_.DrawVLine(x, r.y, r.y + r.height - 1, kRed, 255);
        }
        Frame(window_, r.x, r.y, r.width, r.height, kBlack, 255);
        // Redraw calls this only for a movable object in the rotate tool, so just the ry slider
        // can be disabled here; it is dimmed and has no marker.
        if (s == 0 && !SliderEnabled(0))
            window_.BlendRect(r.x, r.y, r.width, r.height, kBlack, 64);
    }
}

} // namespace reru
