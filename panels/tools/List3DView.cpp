/*
 * Shows a 3D scene's objects as rows of a scrolling list and turns pointer input into selection,
 * visibility changes and reordering. The pointer methods store positions relative to the list, and
 * hit testing, hover and drop target are all worked out from those stored positions and the scroll
 * bar. Rows run against the object order, with the last object on top. A press on a row's body
 * selects it and arms a drag, which the release completes; a press in the mark column on the left
 * changes visibility. Drawing goes to an off-screen surface that is then handed to the window.
 */
#include "panels/tools/List3DView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "objects/scene3d/Camera3D.h"
#include "objects/scene3d/Objects3DList.h"
#include "objects/scene3d/Scene3D.h"
#include "objects/text/TextRender.h"
#include "panels/tools/ObjectRowDrawing.h"
#include "platform/Keys.h"

namespace reru {

namespace {

constexpr int H = CMangaViewList3D::kRowHeight;
constexpr int kMark = CMangaViewList3D::kMarkWidth;
constexpr uint32_t kHighlight = 0xFF80C4F7u;
constexpr uint32_t kBlack = 0xFF000000u;

std::wstring Num(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Supplies the closing bracket itself, so callers open it: sizes 1, 2 and 3 give "1.00 x 2.00 x
// 3.00 cm]".
std::wstring Three(double x, double y, double z) { return Num(x) + L" x " + Num(y) + L" x " + Num(z) + L" cm]"; }

bool IsDefaultCamera(const CObject3D& object)
{
    return object.GetKind() == CObject3D::kCamera && object.GetCameraParams().defaultCamera;
}

// Negative pixels are caught first because integer division rounds toward zero and would put -5 in
// row 0.
int RowOf(int pixel) { return pixel < 0 ? -1 : pixel / H; }

} // namespace

std::wstring Object3DLabel(const CObject3D& object)
{
    switch (object.GetKind()) {
    case CObject3D::kCamera: {
        const std::wstring label = L"Camera [" + Num(object.GetCameraParams().angle) + L" deg]";
        return IsDefaultCamera(object) ? L"*" + label : label;
    }
    case CObject3D::kBox: {
        const TBoxParams& b = object.GetBoxParams();
        return L"Box [" + Three(b.x, b.y, b.z);
    }
    case CObject3D::kPlane: {
        const TPlaneParams& p = object.GetPlaneParams();
        return L"Plane [" + Num(p.x) + L" x " + Num(p.z) + L" cm]";
    }
    case CObject3D::kRoof: {
        const TRoofParams& r = object.GetRoofParams();
        return L"Roof [" + Three(r.x, r.y, r.z);
    }
    case CObject3D::kStairway: {
        const TStairwayParams& s = object.GetStairwayParams();
        return L"Stairway [" + Three(s.x, s.y, s.z);
    }
    case CObject3D::kModel: return L"Obj [" + std::to_wstring(object.GetVertices().Count()) + L" vertices]";
    default: return std::wstring();
    }
}

CMangaViewList3D::CMangaViewList3D() : surface_(0, 0), row_(0, 0) {}

CMangaViewList3D::~CMangaViewList3D() = default;

void CMangaViewList3D::SetScrollBar(TScrollBar* bar, int top)
{
    scrollBar_ = bar;
    top_ = top;
}

// The pointers are kept and read by later draws and presses, so set new ones before either object
// goes away. With null objects the list draws as bare background and hits nothing.
void CMangaViewList3D::SetList(CObjects3DList* objects, CScene3D* scene)
{
    objects_ = objects;
    scene_ = scene;
}

int CMangaViewList3D::ScrollPos() const { return ScrollBarPosition(scrollBar_); }

// The surface is kept at least 1 by 1. The position is clamped after the range is set, since a
// taller view or fewer rows can leave the old position past the end.
void CMangaViewList3D::Resize(int width, int height)
{
    surface_.Resize(std::max(width, 1), std::max(height, 1));
    if (objects_ == nullptr)
        return;
    ScrollBarSetRange(scrollBar_, objects_->Count(), H, height);
    ScrollBarClampPosition(scrollBar_);
}

// Uses only the vertical position. With five objects and no scrolling, the second row is r = 1 and
// gives object 5 - 1 - 1 = 3; below the last row the result is -1.
int CMangaViewList3D::ItemAt() const
{
    if (objects_ == nullptr || mouseY_ < 0 || mouseY_ >= surface_.Height())
        return -1;
    const int count = objects_->Count();
    const int r = RowOf(ScrollPos() + mouseY_);
    return r >= 0 && r < count ? count - 1 - r : -1;
}

// Gives the object index a drag would land on, or -1 while the pointer is over the source, has
// moved less than the drag distance or is off the surface. It can return an index with no drag
// under way, so callers test dragSource_ as well.
int CMangaViewList3D::DropIndex() const
{
    if (objects_ == nullptr || ItemAt() == dragSource_ || std::abs(mouseY_ - pressY_) < kDragDistance ||
        mouseY_ < 0 || mouseY_ >= surface_.Height())
        return -1;
    // Looks half a row ahead in the direction of travel. Going down, the upper half of row 2 still
    // gives row 2 and the lower half gives row 3.
    const int half = mouseY_ > pressY_ ? H / 2 : mouseY_ < pressY_ ? -H / 2 : 0;
    const int count = objects_->Count();
    const int r = RowOf(ScrollPos() + mouseY_ + half);
    return r >= 0 && r < count ? count - 1 - r : -1;
}

// Paints into the shared row_ bitmap, which the next call overwrites, so Draw must use it at once.
// markState is 0 with the pointer outside the mark column, 1 inside it and 2 inside it with Ctrl
// held.
void CMangaViewList3D::DrawRow(int e, int count, int markState)
{
    (void)count;
    const int width = surface_.Width();
    if (row_.Width() != width || row_.Height() != H)
        row_.Resize(width, H);
    const CObject3D& object = *objects_->Get(e);
    const bool camera = object.GetKind() == CObject3D::kCamera;
    const bool current = e == objects_->ActiveIndex();

    row_.Fill(0xFFFFFFFFu);
    if (current)
        row_.BlendRect(kMark, 0, width - kMark, H, kHighlight, 128);
    else if (e == hoverObject_ && dragging_ == 0 && markState == 0)
        row_.BlendRect(kMark, 0, width - kMark, H, kHighlight, 24);
    FrameRect(row_, 0, 0, kMark, H, kBlack, 128);
    if (object.IsVisible()) {
        // A camera is never hidden: its dot is faint.
        const int f = camera ? 64 : 255;
        // For a camera the opacities scale down in whole numbers: 64 * 64 / 255 gives 16 and 96 *
        // 64 / 255 gives 24.
        FillDisc(row_, 10, 20, 5.0, kBlack, uint8_t(64 * f / 255));
        FillDisc(row_, 10, 20, 2.5, 0xFFFFFFFFu, uint8_t(96 * f / 255));
    }
    const int under = ItemAt();
    // Previews what a press would affect: the row under the pointer, or with Ctrl all the others.
    // Press itself leaves cameras alone.
    if ((markState == 1 && e == under) || (markState == 2 && e != under))
        row_.BlendRect(1, 1, kMark - 2, H - 2, 0xFFFF0000u, 12);

    CTextRender text;
    text.SetListStyle();
    NRECT out;
    text.SetHeight(12);
    const std::wstring label = Object3DLabel(object);
    text.DrawStringOnView(row_, label.c_str(), 28, 5, out, true);
    text.SetHeight(14);
    text.SetBold(current);
    const std::wstring name = IsDefaultCamera(object) ? L"*" + object.GetName() : object.GetName();
    text.DrawStringOnView(row_, name.c_str(), 28, 21, out, true);
    FrameRect(row_, 0, 0, width, H, kBlack, 255);
    if (!camera)
        DrawSwatch(row_, width - 16, 24, 12, object.GetColor());
}

void CMangaViewList3D::Draw(IList3DWindow* window)
{
    surface_.Fill(kBackground);
    if (objects_ != nullptr) {
        const int drop = DropIndex();
        // Pressing a row makes it the active one, so a drop onto the active index would move
        // nothing and shows no drag.
        const bool dropShown = drop != -1 && drop != objects_->ActiveIndex();
        const bool inMarks = mouseX_ >= 0 && mouseX_ < kMark;
        const int markState = inMarks ? (IsKeyDown(plat::kVkControl) ? 2 : 1) : 0;
        const int count = objects_->Count();
        const int scroll = ScrollPos();
        for (int i = 0; i < count; ++i) {
            const int e = count - 1 - i;
            const int y = H * i - scroll;
            if (y + H <= 0 || y >= surface_.Height())
                continue;
            DrawRow(e, count, markState);
            int shift = 0;
            if (dropShown && dragSource_ != -1) {
                const int lo = std::min(dragSource_, drop), hi = std::max(dragSource_, drop);
                if (e >= lo && e <= hi)
                    shift = dragSource_ < drop ? 10 : -10;
            }
            if (dropShown && e == dragSource_) {
                // Copied here because row_ is reused for the next row; the copy is drawn after the
                // loop so that it lies above all rows.
                dragImage_.Copy(row_);
                BlendImage(surface_, 0, y + shift, row_, 64);
            } else {
                surface_.Blt(0, y + shift, row_);
            }
        }
        if (dropShown && dragSource_ != -1)
            BlendImage(surface_, mouseX_ - pressX_ + 50, mouseY_ - 20, dragImage_, 255);
    }
    if (window != nullptr)
        window->ShowList3D(surface_, left_, top_);
}

void CMangaViewList3D::MouseDown(IList3DWindow* window, int x, int y, int buttons)
{
    x -= left_;
    y -= top_;
    pressX_ = x;
    pressY_ = y;
    // The press is where the pointer is, whether or not a move reported it first.
    mouseX_ = x;
    mouseY_ = y;
    pressed_ = 1;
    if (x < 0)
        return;
    // Set by DoubleClick: the next press is swallowed once, so it neither selects, toggles nor
    // starts a drag.
    if (skipPress_) {
        skipPress_ = false;
        pressed_ = 0;
        return;
    }
    Press(buttons);
    Draw(window);
}

// Takes the column from pressX_ but the row from the current pointer position through ItemAt, so
// callers must bring both in line first.
void CMangaViewList3D::Press(int buttons)
{
    const int e = ItemAt();
    if (e == -1 || buttons != 1)
        return;
    CObject3D& object = *objects_->Get(e);
    const bool camera = object.GetKind() == CObject3D::kCamera;
    if (pressX_ >= kMark) {
        if (e != objects_->ActiveIndex()) {
            CWaitCursorScope wait;
            objects_->SelectOnly(e);
        }
        // Runs even when the camera is already active, so pressing its row again returns the scene
        // to that camera's stored view.
        if (camera && scene_ != nullptr)
            scene_->GetCamera().SetFromParams(object.GetCameraParams());
        dragSource_ = e;
        dragging_ = 1;
        return;
    }
    if (IsKeyDown(plat::kVkControl)) {
        for (int i = 0; i < objects_->Count(); ++i) {
            CObject3D* other = objects_->Get(i);
            // Each object is inverted on its own: one visible and one hidden object swap states.
            if (i != e && other->GetKind() != CObject3D::kCamera)
                other->SetVisible(!other->IsVisible());
        }
    } else if (!camera) {
        object.SetVisible(!object.IsVisible());
    }
}

void CMangaViewList3D::MouseMove(IList3DWindow* window, int x, int y)
{
    mouseX_ = x - left_;
    mouseY_ = y - top_;
    hoverObject_ = ItemAt();
    if (window != nullptr)
        Draw(window);
}

void CMangaViewList3D::MouseUp(IList3DWindow* window)
{
    // The target must be read before dragSource_ is cleared, because DropIndex compares against
    // it.
    const int target = DropIndex();
    if (objects_ != nullptr && target != -1 && dragSource_ != -1 && target != dragSource_) {
        CWaitCursorScope wait;
        objects_->MoveItem(target, dragSource_);
    }
    dragSource_ = -1;
    dragging_ = 0;
    pressed_ = 0;
    if (window != nullptr)
        Draw(window);
}

// On a row's body it returns the object index for the caller to act on. In the mark column it
// counts as one more press at the pressed position, even if the pointer has since moved, and
// returns -1.
int CMangaViewList3D::DoubleClick(IList3DWindow* window)
{
    skipPress_ = true;
    if (pressX_ >= kMark)
        return ItemAt();
    mouseX_ = pressX_;
    mouseY_ = pressY_;
    Press(1);
    if (window != nullptr)
        Draw(window);
    return -1;
}

} // namespace reru
