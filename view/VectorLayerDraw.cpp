#include "view/VectorLayerDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "document/VectorDrawOption.h"

namespace reru {

namespace {

// A pending move in whole pixels, an exact half going up; far ones stay in range.
double WholeMove(double d)
{
    if (!std::isfinite(d))
        return 0.0;
    return std::clamp(std::floor(d + 0.5), -1e9, 1e9);
}

// Kept far inside the integer range so that sums with sizes stay in it.
int32_t Near(int64_t v) { return int32_t(std::clamp<int64_t>(v, -(int64_t(1) << 29), int64_t(1) << 29)); }

NRECT Grown(const NRECT& b, int64_t dx, int64_t dy, int64_t grow)
{
    const int32_t x0 = Near(b.x + dx - grow), y0 = Near(b.y + dy - grow);
    const int32_t x1 = Near(int64_t(b.x) + b.width + dx + grow), y1 = Near(int64_t(b.y) + b.height + dy + grow);
    return NRECT(x0, y0, x1 - x0, y1 - y0);
}

// Whether an object's built outline lies wholly off a target of w x h
// pixels, so that drawing it would write none of them. Only kinds whose
// pixels stay inside their outline's box (with a pixel of anti-aliasing and
// the rounding of upright boxes) are judged; the others are always drawn.
bool MissesTarget(const CMangaVector& object, const CMangaVectorCache& cache, int w, int h)
{
    switch (object.GetType()) {
    case TMangaVectorProp::kRect:
    case TMangaVectorProp::kEllipse:
    case TMangaVectorProp::kPolygon:
    case TMangaVectorProp::kLine:
    case TMangaVectorProp::kStroke:
        break;
    default:
        return false;
    }
    if (cache.outline.empty())
        return false;
    double x0 = cache.outline.front().x, x1 = x0;
    double y0 = cache.outline.front().y, y1 = y0;
    for (const CVector2<double>& p : cache.outline) {
        // A point that is not a number leaves the judgement to the drawing.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    constexpr double kMargin = 4.0;
    return x1 + kMargin < 0 || y1 + kMargin < 0 || x0 - kMargin > w || y0 - kMargin > h;
}

// Whether a box or ellipse lies so far off a target of w x h pixels that no
// turn of it reaches the target: judged before its outline is built, as
// most of the objects miss a small piece of a picture.
bool BoxFarFromTarget(const CMangaVector& object, const TVectorDrawOption& o, int w, int h)
{
    const int32_t type = object.GetType();
    if (type != TMangaVectorProp::kRect && type != TMangaVectorProp::kEllipse)
        return false;
    const NRECT& r = object.GetRect();
    const double cx = (r.x + r.width * 0.5 + o.moveX) * o.scaleX + o.offsetX;
    const double cy = (r.y + r.height * 0.5 + o.moveY) * o.scaleY + o.offsetY;
    // Half the diagonal holds every turn; the margin the rounding of
    // upright boxes and a pixel of anti-aliasing.
    const double reach = 0.5 * std::hypot(r.width * o.scaleX, r.height * o.scaleY) + 4.0;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(reach))
        return false;
    return cx + reach < 0 || cy + reach < 0 || cx - reach > w || cy - reach > h;
}

} // namespace

bool VectorLayerFollows(const CMangaEngine& engine, int index)
{
    const CMangaEngine::LayerList& layers = engine.GetLayers();
    if (layers.SelectedCount() > 1)
        return true;
    const CMangaLayer* active = layers.ActiveItem();
    const CMangaLayer* layer = layers.Get(index);
    if (!active || !layer)
        return false;
    if (active->GetGroup() != -1 && layer->GetGroup() == active->GetGroup())
        return true;
    return active->IsFolder() && engine.IsInside(index, active->GetId());
}

void VectorObjectMove(const CMangaLayer& layer, int object, bool follows, double& dx, double& dy)
{
    dx = dy = 0.0;
    if (follows || layer.GetVectors().IsSelected(object)) {
        dx = WholeMove(layer.MoveX());
        dy = WholeMove(layer.MoveY());
    }
}

bool DrawVectorObjects(CMangaLayer& layer, CImage32& target, const TVectorLayerDraw& draw)
{
    if (!layer.HasVisibleObjects() || !target.Pixels())
        return false;
    TVectorDrawOption option;
    option.scaleX = draw.scale;
    option.scaleY = draw.scale;
    option.offsetX = draw.offsetX;
    option.offsetY = draw.offsetY;
    option.aaMode = layer.GetAA();
    option.hideGuides = !draw.guides;
    // 3D guides leave their vanishing points and directions for the
    // stroke snap.
    option.handles = true;
    option.marginPreview = draw.marginPreview;
    option.marginX = draw.marginX;
    option.marginY = draw.marginY;
    const CMangaVectors& objects = layer.GetVectors();
    CMangaVectorCache cache;
    for (int i = 0; i < objects.Count(); ++i) {
        CMangaVector* object = objects.Get(i);
        if (!object->IsVisible())
            continue;
        VectorObjectMove(layer, i, draw.follows, option.moveX, option.moveY);
        option.selectedVertex = i == objects.ActiveIndex() ? draw.activeVertex : -1;
        if (BoxFarFromTarget(*object, option, target.Width(), target.Height()))
            continue;
        if (!object->BuildOutline(cache, target.Width(), target.Height(), option))
            continue;
        // Pieces and strips of a picture hold few of the objects.
        if (MissesTarget(*object, cache, target.Width(), target.Height()))
            continue;
        const bool drawn = object->Rasterize(target, option, cache, draw.slot);
        if (drawn && object->GetType() == TMangaVectorProp::k3D) {
            // This pass drew the scene and left its guides in the picture's
            // pixels; the snap wants canvas pixels. Passes that leave the
            // scene out (the navigator, document pictures, workers' strips)
            // have not drawn it, and keep the guides the page's own drawing
            // mapped.
            object->GetScene3D().MapGuides(object->GetSceneClipOffset(), draw.scale, object->GetSceneOrigin());
        }
    }
    return true;
}

NRECT VectorLayerBounds(const CMangaEngine& engine, const CMangaLayer& layer, bool follows)
{
    NRECT bounds;
    const CMangaVectors& objects = layer.GetVectors();
    for (int i = 0; i < objects.Count(); ++i) {
        const CMangaVector* object = objects.Get(i);
        if (!object->IsVisible())
            continue;
        NRECT b;
        if (object->GetType() == TMangaVectorProp::k3D) {
            // Its guides run across the whole page.
            b = NRECT(0, 0, engine.GetWidth(), engine.GetHeight());
        } else {
            b = object->GetBounds();
            double dx = 0, dy = 0;
            VectorObjectMove(layer, i, follows, dx, dy);
            // Strokes reach past the points by half their width; joins and
            // anti-aliasing a little more.
            const int grow = std::clamp(object->GetProp().lineWidth, 0, 1 << 20) + 4;
            b = Grown(b, int64_t(dx), int64_t(dy), grow);
        }
        bounds.Union(b);
    }
    return bounds;
}

uint64_t VectorLayerSignature(const CMangaLayer& layer, bool follows)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
    mix(layer.GetAA());
    mix(follows ? 1 : 0);
    mix(int64_t(WholeMove(layer.MoveX())));
    mix(int64_t(WholeMove(layer.MoveY())));
    const CMangaVectors& objects = layer.GetVectors();
    mix(objects.Count());
    mix(objects.ActiveIndex());
    for (int i = 0; i < objects.Count(); ++i) {
        const CMangaVector* object = objects.Get(i);
        const TMangaVectorProp& prop = object->GetProp();
        mix(int64_t(reinterpret_cast<uintptr_t>(object)));
        mix(prop.visible ? 1 : 0);
        mix(objects.IsSelected(i) ? 1 : 0);
        if (!prop.visible)
            continue;
        mix(prop.type);
        mix(prop.color);
        mix(prop.alpha);
        mix(prop.antiAlias ? 1 : 0);
        mix(prop.lineWidth);
        const NRECT b = object->GetBounds();
        mix(b.x);
        mix(b.y);
        mix(b.width);
        mix(b.height);
    }
    return h;
}

} // namespace reru
