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
        if (!object->BuildOutline(cache, target.Width(), target.Height(), option))
            continue;
        if (object->Rasterize(target, option, cache, draw.slot) && object->GetType() == TMangaVectorProp::k3D) {
            // The pass left them in its picture's pixels; the snap wants
            // canvas pixels.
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
