/*
 * Selects vector objects in up to two passes over the same list. The first projects pick points to
 * the screen and tests them against the dragged rectangle; the second tests object shapes on the
 * canvas at the press point. The first pass also remembers the object nearest to the rectangle's
 * centre, which is used only if nothing is selected at the end.
 */
#include "edit/VectorSelect.h"

#include <cmath>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "edit/RegionTarget.h"
#include "image/Geometry.h"
#include "view/MangaView.h"

namespace reru {

namespace {

using P = TMangaVectorProp;

// Whether canvas point (x, y) hits the object: its box, the text box of
// text and image objects, or the inside or border of its outline; concave
// outlines included.
bool ObjectContains(const CMangaVector& object, int x, int y)
{
    switch (object.GetType()) {
    case P::kRect:
    case P::kEllipse:
    case P::kFrameRect:
    case P::k3D:
        return object.GetRect().Contains(x, y);
    case P::kImage:
    case P::kText:
        return object.GetBounds().Contains(x, y);
    case P::kPolygon:
    case P::kFrame:
        return PointInOrOnPolygon(object.GetPoints(), x, y);
    // Other types are never hit by the point pass; only their pick points can select them.
    default:
        return false;
    }
}

} // namespace

void SelectVectorsInRect(IMangaInput* event, int x, int y, int w, int h, int keyMode)
{
    if (CMangaEngine::RefusedWhileBusy())
        return;
    TRegionTarget t;
    if (!FindDocument(event, t) || !t.view || !t.layer || !t.layer->IsVector())
        return;
    CMangaVectors& objects = t.layer->GetVectors();
    const int count = objects.Count();
    if (count < 1)
        return;
    // Kept before the rectangle is normalised: a press at x = 100 with w = -30 becomes x = 70, w =
    // 30, but the point pass still needs 100.
    const int pressX = x;
    const int pressY = y;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }

    if (keyMode == 0) {
        bool anyVisible = false;
        for (int i = 0; i < count; ++i)
            anyVisible = anyVisible || objects.Get(i)->IsVisible();
        if (!anyVisible)
            return;
        objects.ClearSelection();
    }
    const bool set = keyMode != 2;
    const NRECT rect(x, y, w, h);
    const double cx = x + w / 2;
    const double cy = y + h / 2;

    // Rectangle pass, topmost object first.
    double nearestDistance = 999999.0;
    // Index 0 is valid because count is at least 1. The strict comparison below lets the higher
    // object win a tie, as the loop runs from the end.
    int nearest = 0;
    for (int i = count - 1; i >= 0; --i) {
        for (const CVector2<double>& p : objects.Get(i)->GetPickPoints()) {
            const NPOINT s = t.view->CanvasToScreen(p.x, p.y);
            const double d = std::hypot(s.x - cx, s.y - cy);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = i;
            }
            if (rect.Contains(TruncToInt(s.x), TruncToInt(s.y))) {
                objects.SelectItem(i, set);
                // One call per object is enough, and with key mode 2 a second point inside must
                // not act on the same object again.
                break;
            }
        }
    }
    // Key mode 1 goes on to the point pass even after a rectangle hit. In mode 2 the count
    // includes objects selected before the drag, so those also end the search here.
    if (objects.SelectedCount() > 0 && keyMode != 1)
        return;

    // Point pass: the topmost object under the press point.
    const NPOINT press = t.view->ScreenToCanvas(pressX, pressY);
    const int px = TruncToInt(press.x);
    const int py = TruncToInt(press.y);
    for (int i = count - 1; i >= 0; --i) {
        if (ObjectContains(*objects.Get(i), px, py)) {
            objects.SelectItem(i, true);
            break;
        }
    }
    // In key mode 1 a miss leaves an earlier selection alone, because the count is then above
    // zero.
    if (objects.SelectedCount() == 0)
        objects.SelectSingle(nearest);
}

} // namespace reru
