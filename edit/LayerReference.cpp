/*
 * Picks the pixels a fill compares against and turns them into a barrier mask. A reference is
 * built on the canvas or in the layer's own coordinates, with one image pointer set according to
 * the layer type, and BarrierOf hands that image to the matching mask maker. The pointer leads
 * either into the layer or to a copy inside the same TLayerReference, so both must outlive its
 * use.
 */
#include "edit/LayerReference.h"

#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "edit/FloodFill.h"
#include "image/DrawMode.h"

namespace reru {

namespace {

// The plane as it is when it covers the canvas at offset 0 and nothing has
// to be drawn over it, else placed at its offset on a cleared width x height
// copy.
template <class TTile>
bool OnCanvas(const CMangaLayer& layer, const TTile& plane, bool drawOver, int width, int height, TTile& copy,
              const TTile*& out)
{
    const int ox = layer.OffsetX(), oy = layer.OffsetY();
    // Handing out the layer's own plane works only while plane and canvas coordinates coincide;
    // with an offset of (5, 0), canvas pixel (5, 0) is plane pixel (0, 0), so a copy is needed.
    if (ox == 0 && oy == 0 && plane.Width() == width && plane.Height() == height && !drawOver) {
        out = &plane;
        return true;
    }
    if (!copy.Resize(width, height))
        return false;
    typename TTile::DrawRecord m;
    m.mode = 0;
    copy.BltEx(m, ox, oy, plane);
    out = &copy;
    return true;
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
    ref.kind = layer.Type();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp: {
        const bool materials = layer.GetOverlay().HasItems();
        if (!OnCanvas(layer, layer.GetTile32(), materials, width, height, ref.copy32, ref.image32))
            return false;
        // With materials OnCanvas has made a copy, so image32 already points at copy32 and shows
        // what is drawn here; without them the call returns at once.
        BlendOverlay32(ref.copy32, layer, 0, 0);
        return true;
    }
    case CMangaLayer::k8bpp: return OnCanvas(layer, layer.GetTile8(), false, width, height, ref.copy8, ref.image8);
    case CMangaLayer::k1bpp: return OnCanvas(layer, layer.GetTile1(), false, width, height, ref.copy1, ref.image1);
    default: ref.kind = -1; return false;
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
        // The material image lies in canvas coordinates, so the layer's offset is taken off: for a
        // layer at (30, 10) it is drawn at (-30, -10), which brings canvas point (30, 10) onto
        // layer pixel (0, 0).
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

// The first pointer set decides, so the reference must start out fresh: an image32 left from an
// earlier layer would win over a newer image8.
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
