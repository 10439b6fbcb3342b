// The object tool on materials: hit test and the changes of a drag.

#include "input/MaterialHandles.h"

#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "input/MangaEvent.h"
#include "view/MangaView.h"

namespace reru {

// Finds which handle of the active material lies under the pointer and applies a drag to that
// material. The number HitTestMaterial returns is the one StretchMaterial takes, so both must
// count handles alike: 0 to 7 around a box from the top left, or for a polygon its n vertices
// followed by its n edge middles. Hits are measured on screen, while the changes are written in
// canvas units straight into the item's properties.
int HitTestMaterial(CMangaEvent* event, int x, int y)
{
    const CMangaView* view = event ? event->GetView() : nullptr;
    const CMangaEngine* engine = event ? event->GetEngine() : nullptr;
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (!view || !layer)
        return -1;
    const CMangaLayerOverlayData* item = layer->GetOverlay().GetItems().ActiveItem();
    if (!item)
        return -1;
    const double radius = event->GetHitRadius();
    auto within = [&](const CVector2<double>& p) {
        const NPOINT s = view->CanvasToScreen(p.x, p.y);
        return std::hypot(s.x - x, s.y - y) < radius;
    };
    if (!item->IsFramePoly()) {
        const std::vector<CVector2<double>> handles = item->Handles();
        for (size_t i = 0; i < handles.size(); ++i)
            if (within(handles[i]))
                return static_cast<int>(i);
        return -1;
    }
    const std::vector<CVector2<double>>& p = item->GetProp().points;
    const size_t n = p.size();
    // All vertices are tried before any edge middle, so on a very short edge the vertex wins.
    for (size_t i = 0; i < n; ++i)
        if (within(p[i]))
            return static_cast<int>(i);
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = p[i];
        // The modulo closes the outline: with 4 points, edge 3 joins point 3 to point 0 and is
        // reported as handle 7.
        const CVector2<double>& b = p[(i + 1) % n];
        if (within(CVector2<double>((a.x + b.x) / 2, (a.y + b.y) / 2)))
            return static_cast<int>(n + i);
    }
    return -1;
}

void MoveMaterial(CMangaLayerOverlayData& item, double dx, double dy)
{
    CMangaLayerOverlayProp& p = item.GetProp();
    if (item.IsBitmap()) {
        p.x += dx;
        p.y += dy;
    } else if (item.IsFrameRect()) {
        // Both corners shift alike, which keeps the size.
        p.x0 += dx;
        p.y0 += dy;
        p.x1 += dx;
        p.y1 += dy;
    } else {
        for (CVector2<double>& q : p.points) {
            q.x += dx;
            q.y += dy;
        }
    }
}

void StretchMaterial(CMangaLayerOverlayData& item, int handle, const CVector2<double>& pointer, double dx,
                     double dy)
{
    CMangaLayerOverlayProp& p = item.GetProp();
    // A picture takes its scale from the pointer and ignores dx and dy. The other kinds add dx and
    // dy to their stored points, so repeated calls accumulate.
    if (item.IsBitmap()) {
        // Measured on the canvas axes, whatever the picture's angle.
        const CVector2<double> r = item.StretchRatio(pointer.x, pointer.y);
        switch (handle) {
        case 0:
        case 2:
        case 4:
        case 6:
            // Both axes get the mean ratio: 1.5 and 2.5 give 2.
            p.mulx = p.muly = (r.x + r.y) / 2;
            break;
        case 3:
        case 7:
            p.mulx = r.x;
            break;
        case 1:
        case 5:
            p.muly = r.y;
            break;
        default:
            break;
        }
        return;
    }
    if (item.IsFrameRect()) {
        // A corner belongs to two sides, so handle 2 moves the right and the top.
        const bool left = handle == 0 || handle == 6 || handle == 7;
        const bool right = handle == 2 || handle == 3 || handle == 4;
        const bool top = handle == 0 || handle == 1 || handle == 2;
        const bool bottom = handle == 4 || handle == 5 || handle == 6;
        if (left)
            p.x0 += dx;
        if (right)
            p.x1 += dx;
        if (top)
            p.y0 += dy;
        if (bottom)
            p.y1 += dy;
        return;
    }
    const int n = static_cast<int>(p.points.size());
    if (handle < 0 || n == 0)
        return;
    auto shift = [&](int i) {
        p.points[size_t(i)].x += dx;
        p.points[size_t(i)].y += dy;
    };
    if (handle < n) {
        shift(handle);
    } else if (handle < 2 * n) {
        // With 4 points, handle 7 shifts points 3 and 0.
        shift(handle - n);
        shift((handle - n + 1) % n);
    }
}

} // namespace reru
