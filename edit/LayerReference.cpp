#include "edit/LayerReference.h"

#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "edit/FloodFill.h"
#include "image/DrawMode.h"

namespace reru {

namespace {

// The plane placed at its offset on a cleared width x height image.
template <class TTile>
bool PlaceAt(TTile& copy, const TTile& plane, int ox, int oy, int width, int height)
{
    if (!copy.Resize(width, height))
        return false;
    typename TTile::DrawRecord m;
    m.mode = 0;
    copy.BltEx(m, ox, oy, plane);
    return true;
}

bool Aligned(const CMangaLayer& layer, int planeWidth, int planeHeight, int width, int height)
{
    return layer.OffsetX() == 0 && layer.OffsetY() == 0 && planeWidth == width && planeHeight == height;
}

} // namespace

void BlendOverlay32(CImageTile32& target, const CMangaLayer& layer, int dx, int dy)
{
    if (!layer.GetOverlay().HasItems())
        return;
    CImageTile32::DrawRecord m;
    m.mode = 39;
    target.BltEx(m, dx, dy, layer.GetOverlay().GetImage());
}

bool CanvasReference(const CMangaLayer& layer, int width, int height, TLayerReference& ref)
{
    const int ox = layer.OffsetX(), oy = layer.OffsetY();
    ref.kind = layer.Type();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: {
        const CImageTile32& plane = layer.GetTile32();
        const bool materials = layer.GetOverlay().HasItems();
        if (Aligned(layer, plane.Width(), plane.Height(), width, height) && !materials) {
            ref.image32 = &plane;
            return true;
        }
        if (!PlaceAt(ref.copy32, plane, ox, oy, width, height))
            return false;
        BlendOverlay32(ref.copy32, layer, 0, 0);
        ref.image32 = &ref.copy32;
        return true;
    }
    case CMangaLayer::k8bpp: {
        const CImageTile8& plane = layer.GetTile8();
        if (Aligned(layer, plane.Width(), plane.Height(), width, height)) {
            ref.image8 = &plane;
            return true;
        }
        if (!PlaceAt(ref.copy8, plane, ox, oy, width, height))
            return false;
        ref.image8 = &ref.copy8;
        return true;
    }
    case CMangaLayer::k1bpp: {
        const CImageTile1& plane = layer.GetTile1();
        if (Aligned(layer, plane.Width(), plane.Height(), width, height)) {
            ref.image1 = &plane;
            return true;
        }
        if (!PlaceAt(ref.copy1, plane, ox, oy, width, height))
            return false;
        ref.image1 = &ref.copy1;
        return true;
    }
    default:
        ref.kind = -1;
        return false;
    }
}

bool LocalReference(const CMangaLayer& layer, TLayerReference& ref)
{
    ref.kind = layer.Type();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: {
        const CImageTile32& plane = layer.GetTile32();
        if (!layer.GetOverlay().HasItems()) {
            ref.image32 = &plane;
            return true;
        }
        if (!ref.copy32.Copy(plane))
            return false;
        BlendOverlay32(ref.copy32, layer, -layer.OffsetX(), -layer.OffsetY());
        ref.image32 = &ref.copy32;
        return true;
    }
    case CMangaLayer::k8bpp: ref.image8 = &layer.GetTile8(); return true;
    case CMangaLayer::k1bpp: ref.image1 = &layer.GetTile1(); return true;
    default: ref.kind = -1; return false;
    }
}

namespace {

bool BarrierOf(const TLayerReference& ref, CImageTile8& barrier, int x, int y, int tolerance)
{
    if (ref.image32)
        return MakeBarrier32(barrier, *ref.image32, x, y, tolerance);
    if (ref.image8)
        return MakeBarrier8(barrier, *ref.image8, x, y, tolerance);
    if (ref.image1)
        return MakeBarrier1(barrier, *ref.image1, x, y, tolerance);
    return false;
}

} // namespace

bool MakeLayerBarrier(const CMangaLayer& layer, CImageTile8& barrier, int x, int y, int tolerance)
{
    TLayerReference ref;
    if (!CanvasReference(layer, barrier.Width(), barrier.Height(), ref)) {
        barrier.Clear();
        return false;
    }
    return BarrierOf(ref, barrier, x, y, tolerance);
}

bool MakeLayerBarrierLocal(const CMangaLayer& layer, CImageTile8& barrier, int x, int y, int tolerance)
{
    TLayerReference ref;
    if (!LocalReference(layer, ref)) {
        barrier.Clear();
        return false;
    }
    return BarrierOf(ref, barrier, x, y, tolerance);
}

} // namespace reru
