// Outlines and handles of the selected vector objects, and the outlines,
// handles and button bar of a layer's materials, drawn over the screen after
// the turn so that they follow a rotated or mirrored view.

#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaVector.h"
#include "foundation/MangaTool.h"
#include "imaging/ControlDrawing.h"
#include "image/DrawMode.h"
#include "image/Spline.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"
#include "view/OverlayDrawing.h"
#include "view/VectorLayerDraw.h"

namespace reru {

namespace {

// Screen positions far outside any window are not drawn: their integer
// conversion would overflow.
constexpr double kScreenLimit = 1.0e7;

bool Drawable(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kScreenLimit && std::fabs(y) < kScreenLimit;
}

// A filled rectangle of the screen, only its part inside clip when clip is
// not all zero.
void FillClipped(CImage32& screen, NRECT r, uint32_t colour, const NRECT& clip)
{
    if (!clip.IsZero()) {
        r.SetIntersection(r, clip);
        if (r.width <= 0 || r.height <= 0)
            return;
    }
    screen.FillRect(r.x, r.y, r.width, r.height, colour);
}

// The objects whose own shape shows where they lie: only their handles are
// drawn, not their outline.
bool OutlineShownByShape(const CMangaVector& object)
{
    switch (object.GetType()) {
    case TMangaVectorProp::kRect:
    case TMangaVectorProp::kFrame:
    case TMangaVectorProp::kFrameRect:
        return true;
    case TMangaVectorProp::kPolygon:
        return !object.GetProp().round;
    default:
        return false;
    }
}

// The handle points of an object in canvas pixels: the box's eight handles
// and the first again for box objects, the vertices (the first again for
// closed ones) for point lists, the stroke points for strokes.
std::vector<CVector2<double>> OutlinePoints(const CMangaVector& object)
{
    CMangaVectorCache cache;
    TVectorDrawOption option;
    option.handles = true;
    // A target of no size: only the handle points are wanted, not the
    // rasterised outline.
    object.BuildOutline(cache, 0, 0, option);
    return cache.anchors;
}

} // namespace

void CMangaViewAux::ToScreen(double& x, double& y) const
{
    const NPOINT p = view_->CanvasToScreen(x, y);
    x = p.x;
    y = p.y;
}

void CMangaViewAux::DrawHandle(CImage32& screen, double cx, double cy, bool inverted, const NRECT& clip)
{
    ToScreen(cx, cy);
    if (!Drawable(cx, cy))
        return;
    const int x = static_cast<int>(cx);
    const int y = static_cast<int>(cy);
    const uint32_t frame = inverted ? kWhite : kBlack;
    const uint32_t inside = inverted ? kBlack : kWhite;
    FillClipped(screen, NRECT(x - 2, y - 2, 6, 6), frame, clip);
    FillClipped(screen, NRECT(x - 1, y - 1, 4, 4), inside, clip);
}

void CMangaViewAux::DrawEdge(CImage32& screen, double x0, double y0, double x1, double y1, uint8_t opacity,
                             const NRECT& clip)
{
    ToScreen(x0, y0);
    ToScreen(x1, y1);
    if (!Drawable(x0, y0) || !Drawable(x1, y1))
        return;
    TClippedImage clipped(screen, clip);
    DrawTwoToneLine(clipped, x0, y0, x1, y1, kBlack, kWhite, opacity);
}

void CMangaViewAux::DrawPath(CImage32& screen, const std::vector<NPOINT>& points, uint8_t opacity, const NRECT& clip)
{
    if (points.size() < 2)
        return;
    if (points.size() == 2) {
        DrawEdge(screen, points[0].x, points[0].y, points[1].x, points[1].y, opacity, clip);
        return;
    }
    std::vector<NPOINT> onScreen;
    onScreen.reserve(points.size());
    for (const NPOINT& p : points) {
        double x = p.x, y = p.y;
        ToScreen(x, y);
        if (!Drawable(x, y))
            return;
        onScreen.emplace_back(x, y);
    }
    std::vector<NPOINT> smooth;
    CatmullRomPath(onScreen, smooth);
    // Judged on the screen, so that the white line lies beside the black one
    // however the view is turned.
    const NPOINT& first = onScreen.front();
    const NPOINT& last = onScreen.back();
    const bool flat = std::fabs(first.x - last.x) > std::fabs(first.y - last.y);
    const double sx = flat ? 0.0 : 1.0;
    const double sy = flat ? 1.0 : 0.0;
    TClippedImage clipped(screen, clip);
    for (size_t i = 1; i < smooth.size(); ++i)
        reru::DrawLine(clipped, smooth[i - 1].x, smooth[i - 1].y, smooth[i].x, smooth[i].y, kBlack, opacity);
    for (size_t i = 1; i < smooth.size(); ++i)
        reru::DrawLine(clipped, smooth[i - 1].x + sx, smooth[i - 1].y + sy, smooth[i].x + sx, smooth[i].y + sy, kWhite,
                       opacity);
}

void CMangaViewAux::SetButtonImage(int index, const CImage32& image)
{
    if (!ValidButton(index))
        return;
    CImage32& button = buttons_[index];
    if (!button.Resize(image.Width(), image.Height()))
        return;
    button.Blt(0, 0, image);
}

// --- Vector objects -----------------------------------------------------------------------------

void CMangaViewAux::DrawObjectOutlines(CImage32& screen, int layerIndex, const NRECT& clip)
{
    const CMangaEngine* engine = view_->GetEngine();
    const CMangaLayer* layer = engine ? engine->GetLayer(layerIndex) : nullptr;
    if (!layer || !layer->IsVector())
        return;
    const CMangaVectors& objects = layer->GetVectors();
    if (objects.Count() == 0 || !objects.ActiveItem())
        return;
    const bool many = objects.SelectedCount() > 1;
    // During a drag the handles go with the objects.
    const bool follows = VectorLayerFollows(*engine, layerIndex);
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.IsSelected(i)) {
            double dx = 0, dy = 0;
            VectorObjectMove(*layer, i, follows, dx, dy);
            DrawObjectOutline(screen, *objects.Get(i), many, clip, dx, dy);
        }
}

void CMangaViewAux::DrawObjectOutline(CImage32& screen, const CMangaVector& object, bool inverted,
                                      const NRECT& clip, double dx, double dy)
{
    std::vector<CVector2<double>> points = OutlinePoints(object);
    if (points.empty())
        return;
    for (CVector2<double>& p : points) {
        p.x += dx;
        p.y += dy;
    }
    if (!OutlineShownByShape(object))
        for (size_t i = 1; i < points.size(); ++i)
            DrawEdge(screen, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, kOutlineOpacity, clip);
    for (const CVector2<double>& p : points)
        DrawHandle(screen, p.x, p.y, inverted, clip);
    // A frame's edges can be dragged by their middles.
    if (object.GetType() == TMangaVectorProp::kFrame) {
        const std::vector<CVector2<double>>& v = object.GetPoints();
        for (size_t i = 0; i < v.size(); ++i) {
            const CVector2<double>& a = v[i];
            const CVector2<double>& b = v[(i + 1) % v.size()];
            DrawHandle(screen, (a.x + b.x) / 2 + dx, (a.y + b.y) / 2 + dy, inverted, clip);
        }
    }
}

// --- Materials ------------------------------------------------------------------------------------

void CMangaViewAux::DrawMaterialHandles(CImage32& screen, int layerIndex, const NRECT& clip)
{
    const CMangaEngine* engine = view_->GetEngine();
    const CMangaLayer* layer = engine ? engine->GetLayer(layerIndex) : nullptr;
    if (!layer || !layer->GetOverlay().HasItems() || !GetMangaTool().IsObject())
        return;
    const CMangaLayerOverlayItems& items = layer->GetOverlay().GetItems();
    const CMangaLayerOverlayData* selected = items.ActiveItem();
    for (int i = 0; i < items.Count(); ++i) {
        const CMangaLayerOverlayData& item = *items.Get(i);
        const bool isSelected = &item == selected;
        const uint8_t opacity = isSelected ? kOutlineOpacity : kOtherMaterialOpacity;
        if (item.IsFramePoly()) {
            const std::vector<CVector2<double>>& p = item.GetProp().points;
            for (size_t k = 0; k < p.size(); ++k) {
                const CVector2<double>& a = p[k];
                const CVector2<double>& b = p[(k + 1) % p.size()];
                DrawEdge(screen, a.x, a.y, b.x, b.y, opacity, clip);
            }
            if (isSelected) {
                for (const CVector2<double>& a : p)
                    DrawHandle(screen, a.x, a.y, false, clip);
                for (size_t k = 0; k < p.size(); ++k) {
                    const CVector2<double>& a = p[k];
                    const CVector2<double>& b = p[(k + 1) % p.size()];
                    DrawHandle(screen, (a.x + b.x) / 2, (a.y + b.y) / 2, false, clip);
                }
            }
        } else {
            const auto corners = item.Corners();
            for (size_t k = 0; k < corners.size(); ++k) {
                const CVector2<double>& a = corners[k];
                const CVector2<double>& b = corners[(k + 1) % corners.size()];
                DrawEdge(screen, a.x, a.y, b.x, b.y, opacity, clip);
            }
            if (isSelected)
                for (const CVector2<double>& h : item.Handles())
                    DrawHandle(screen, h.x, h.y, false, clip);
        }
    }
    if (selected)
        DrawMaterialBar(screen, *layer, *selected, items.ActiveIndex());
}

void CMangaViewAux::DrawMaterialBar(CImage32& screen, const CMangaLayer& layer, const CMangaLayerOverlayData& item,
                                    int index)
{
    double x = item.Centre().x;
    double y = item.BottomPoint().y;
    ToScreen(x, y);
    if (!Drawable(x, y))
        return;
    const int size = kMaterialButtonSize;
    materialBar_ = NRECT(static_cast<int>(x - 60), static_cast<int>(y + 5), size * kMaterialButtons, size);
    screen.FillRect(materialBar_.x, materialBar_.y, materialBar_.width, materialBar_.height, kWhite);
    const int count = layer.GetOverlay().GetItems().Count();
    const bool available[kMaterialButtons] = {
        item.IsBitmap(),    // rotate: only pictures turn
        index < count - 1,  // up: toward the end of the list
        index > 0,          // down: toward its start
        true,               // delete
        !item.IsBitmap(),   // properties: frames only
    };
    for (int i = 0; i < kMaterialButtons; ++i) {
        TDrawMode mode;
        mode.mode = 6;
        mode.opacity = available[i] ? 255 : kDimmedButtonOpacity;
        screen.BltEx(mode, materialBar_.x + size * i, materialBar_.y, buttons_[i]);
    }
}

} // namespace reru
