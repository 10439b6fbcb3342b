/*
 * Keeps one view's zoom, scroll, angle and mirror, and maps points between window and canvas from
 * zoom and scroll alone. Sizes and zoom levels are fetched from the view at each call, so a resize
 * or a new canvas shifts the results without any update here. Zoom steps look up the current zoom
 * in the level list, then move to a neighbour. Both conversions measure from the centres of window
 * and canvas, so zero scroll centres the picture.
 */
#include "view/MangaViewInfo.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "image/Mipmap.h"
#include "view/MangaView.h"

namespace reru {

CMangaViewInfo::CMangaViewInfo(CMangaView* view) : view_(view) {}

const std::vector<double>& CMangaViewInfo::Levels() const
{
    return view_ ? view_->System().ZoomLevels() : DefaultMangaSystem().ZoomLevels();
}

double CMangaViewInfo::CanvasWidth() const
{
    return view_ && view_->GetEngine() ? view_->GetEngine()->GetWidth() : 0.0;
}

double CMangaViewInfo::CanvasHeight() const
{
    return view_ && view_->GetEngine() ? view_->GetEngine()->GetHeight() : 0.0;
}

double CMangaViewInfo::ViewWidth() const { return view_ ? view_->ViewWidth() : 0.0; }

double CMangaViewInfo::ViewHeight() const { return view_ ? view_->ViewHeight() : 0.0; }

void CMangaViewInfo::SetZoom(double zoom)
{
    if (!std::isfinite(zoom))
        return;
    const std::vector<double>& levels = Levels();
    if (levels.empty()) {
        // With no levels to clamp to, zero and negative zooms are refused, since ScreenToCanvas
        // divides by the zoom.
        zoom_ = zoom > 0 ? zoom : zoom_;
        return;
    }
    zoom_ = std::clamp(zoom, levels.front(), levels.back());
}

// Relies on ascending levels: index follows the last level below z until an equal one ends the
// search.
double CMangaViewInfo::FindZoomLevel(double z, int& index, bool& exact) const
{
    const std::vector<double>& levels = Levels();
    index = 0;
    exact = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] == z) {
            index = int(i);
            exact = true;
            return levels[i];
        }
        if (levels[i] < z)
            index = int(i);
    }
    return levels.empty() ? z : levels[size_t(index)];
}

double CMangaViewInfo::ZoomLevel(int i) const
{
    const std::vector<double>& levels = Levels();
    if (levels.empty())
        return zoom_;
    return levels[size_t(std::clamp(i, 0, int(levels.size()) - 1))];
}

int CMangaViewInfo::ZoomLevelCount() const { return int(Levels().size()); }

void CMangaViewInfo::ZoomIn()
{
    int index = 0;
    bool exact = false;
    FindZoomLevel(zoom_, index, exact);
    zoom_ = ZoomLevel(index + 1);
}

void CMangaViewInfo::ZoomOut()
{
    int index = 0;
    bool exact = false;
    FindZoomLevel(zoom_, index, exact);
    // Between levels, index is already the next smaller step. With levels 1 and 2, zoom 1.5 goes
    // out to 1, while an exact 2 has to step back by one.
    zoom_ = ZoomLevel(exact ? index - 1 : index);
}

void CMangaViewInfo::SetScroll(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    scrollX_ = x;
    scrollY_ = y;
}

void CMangaViewInfo::ScrollBy(double dx, double dy) { SetScroll(scrollX_ + dx, scrollY_ + dy); }

void CMangaViewInfo::ScrollByScreen(double dx, double dy)
{
    CVector2<double> d(dx, dy);
    // Mirror first, then rotation: swapping them would turn the drag the wrong way in a view that
    // is both mirrored and rotated.
    d.Mul(scale_);
    d.Rotate(angle_);
    ScrollBy(d.x, d.y);
}

void CMangaViewInfo::RoundScroll()
{
    if (zoom_ < 1) {
        scrollX_ = std::trunc(scrollX_);
        scrollY_ = std::trunc(scrollY_);
    }
}

void CMangaViewInfo::SetAngle(double angle)
{
    if (!std::isfinite(angle))
        return;
    if (angle < 0)
        angle += kTwoPi;
    // Also catches a tiny negative angle whose sum with kTwoPi rounds to kTwoPi itself; it becomes
    // 0.
    if (angle >= kTwoPi)
        angle -= kTwoPi;
    angle_ = angle;
}

void CMangaViewInfo::CopyFrom(const CMangaViewInfo& other)
{
    zoom_ = other.zoom_;
    scrollX_ = other.scrollX_;
    scrollY_ = other.scrollY_;
    angle_ = other.angle_;
    scale_ = other.scale_;
}

TMangaMipmapLevel CMangaViewInfo::GetMipmapLevel() const
{
    TMangaMipmapLevel level;
    level.level = MipmapLevel(zoom_, level.levelScale, level.rest);
    return level;
}

NPOINT CMangaViewInfo::ScreenToCanvas(double sx, double sy) const
{
    // For a window 800 wide, a canvas 1000 wide, zoom 0.5 and no scroll, sx 0 gives -400 / 0.5 +
    // 500 = -300, left of the canvas.
    return NPOINT((sx - ViewWidth() * 0.5 - scrollX_) / zoom_ + CanvasWidth() * 0.5,
                  (sy - ViewHeight() * 0.5 - scrollY_) / zoom_ + CanvasHeight() * 0.5);
}

NPOINT CMangaViewInfo::CanvasToScreen(double cx, double cy) const
{
    return NPOINT(ViewWidth() * 0.5 + scrollX_ + (cx - CanvasWidth() * 0.5) * zoom_,
                  ViewHeight() * 0.5 + scrollY_ + (cy - CanvasHeight() * 0.5) * zoom_);
}

NPOINT CMangaViewInfo::ScalePoint(double a, double b, double x, double y) const
{
    // At zoom 2, x 100 gives 170 for a = -30, but 200 for a = 30.
    return NPOINT(zoom_ * x + (a < 0 ? a : 0), zoom_ * y + (b < 0 ? b : 0));
}

NPOINT CMangaViewInfo::ScalePointScrolled(double x, double y) const
{
    return ScalePoint(scrollX_, scrollY_, x, y);
}

} // namespace reru
