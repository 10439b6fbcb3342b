#pragma once

// How canvas pixels land on a document window: zoom, scroll, rotation and
// mirror of one view, the fixed zoom steps, and the conversions that ignore
// rotation and mirror. The view adds the full conversions (MangaView.h).

#include <cstdint>
#include <vector>

#include "document/MangaViewInterface.h"
#include "image/Vector2.h"

namespace reru {

class CMangaView;

// The mipmap level a zoom is rendered from: levelScale x rest = zoom, rest in
// (0.5, 1] below zoom 1; level -1 (scale and rest 1) for zooms at or below
// 1/128.
struct TMangaMipmapLevel {
    double levelScale = 1.0;
    double rest = 1.0;
    int32_t level = 0;
};

class CMangaViewInfo : public IMangaViewInfo {
public:
    static constexpr double kTwoPi = 6.283185307179586;

    // The view gives the canvas size, the view size and the settings with the
    // zoom list; without one the canvas and view are empty and the default
    // zoom list applies.
    explicit CMangaViewInfo(CMangaView* view = nullptr);

    double Zoom() const override { return zoom_; }
    double GetAngle() const { return angle_; }
    double GetScrollX() const override { return scrollX_; }
    double GetScrollY() const override { return scrollY_; }
    // Mirror factors; x = -1 mirrors left to right, y stays 1.
    CVector2<double>* GetScale() { return &scale_; }
    const CVector2<double>* GetScale() const { return &scale_; }
    CMangaView* GetView() const { return view_; }

    // Clamped to the first and last zoom level. Values that are not finite
    // are refused, as are such scrolls and angles below.
    void SetZoom(double zoom) override;
    // Back to 1:1, whatever the zoom list holds.
    void ResetZoom() { zoom_ = 1.0; }
    // The first level equal to z (exact), else the last one below it (level 0
    // when z is below every level).
    double FindZoomLevel(double z, int& index, bool& exact) const;
    // Level i, i clamped to the list.
    double ZoomLevel(int i) const;
    int ZoomLevelCount() const;
    void ZoomIn();
    void ZoomOut();

    void SetScroll(double x, double y) override;
    void ScrollBy(double dx, double dy);
    // A drag by (dx, dy) window pixels moves the picture by as much, whatever
    // the rotation and mirror.
    void ScrollByScreen(double dx, double dy);
    // Below zoom 1 the scroll is cut to whole pixels toward zero.
    void RoundScroll();

    // Folded once into [0, 2 pi).
    void SetAngle(double angle);
    void SetMirror(bool mirrored) { scale_.x = mirrored ? -1.0 : 1.0; }
    bool IsTransformed() const { return angle_ != 0 || scale_.x != 1 || scale_.y != 1; }
    bool IsMirrored() const { return scale_.x != 1; }

    // Zoom, scroll, angle and mirror; not the view.
    void CopyFrom(const CMangaViewInfo& other);
    TMangaMipmapLevel GetMipmapLevel() const;

    // The conversions without rotation and mirror.
    NPOINT ScreenToCanvas(double sx, double sy) const;
    NPOINT CanvasToScreen(double cx, double cy) const;
    // zoom x point, plus a (b) where it is negative.
    NPOINT ScalePoint(double a, double b, double x, double y) const;
    // zoom x point, plus the scroll where it is negative.
    NPOINT ScalePointScrolled(double x, double y) const;

private:
    const std::vector<double>& Levels() const;
    double CanvasWidth() const;
    double CanvasHeight() const;
    double ViewWidth() const;
    double ViewHeight() const;

    CMangaView* view_;
    double zoom_ = 1.0;
    double scrollX_ = 0.0;
    double scrollY_ = 0.0;
    double angle_ = 0.0;
    CVector2<double> scale_{1.0, 1.0};
};

} // namespace reru
