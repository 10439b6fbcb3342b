/*
 * Turns one comic panel into several by shrinking the existing panel into the first part and
 * adding new objects or materials for the rest. A command looks up the current layer, works out
 * the gap in pixels, tests sizes and list room, records undo, and only then changes shapes and
 * refreshes the picture. The grid and point commands use plain rectangle arithmetic, while the
 * drag commands find where the line meets each outline through Crossings and go on only when
 * CutsInTwo agrees. DivideFrame and CutFrameByDrag merely choose between the vector and the
 * material variant, which look up the target again themselves. No state is kept between calls.
 */
#include "edit/FrameDivision.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/EditFrame.h"
#include "edit/RegionTarget.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

using Point = CVector2<double>;
using P = TMangaVectorProp;

// Objects and materials a layer can hold.
constexpr int64_t kListCapacity = 1024;
// Intersections computed in doubles may miss an end point by rounding.
constexpr double kOnSegment = 1e-9;

// The current layer, when it may be changed now.
bool FindFrameTarget(IMangaInput* event, TRegionTarget& t)
{
    // The order matters: the busy test comes before the lookup, and the lookup must succeed with a
    // layer before the next line may dereference it.
    if (CMangaEngine::RefusedWhileBusy() || !FindRegionTarget(event, t) || !t.layer)
        return false;
    return t.layer->Visible() && !t.layer->Locked();
}

// The preferences' panel gaps in pixels.
void PreferenceGaps(const TRegionTarget& t, int& gx, int& gy)
{
    // Without a system object both gaps are 0 and no conversion takes place.
    const CMangaSystem* system = t.engine->GetSystem();
    gx = system ? system->GetFrameMarginX() : 0;
    gy = system ? system->GetFrameMarginY() : 0;
    // Unit 0 means millimetres here, while the tool's own unit fields in ToolGaps use 1 for
    // millimetres.
    if (system && system->GetFrameMarginUnit() == 0) {
        gx = FrameGapPixels(t.engine->GetDpi(), gx);
        gy = FrameGapPixels(t.engine->GetDpi(), gy);
    }
}

// The division tool's own gaps in pixels, each converted when its unit is
// millimetres.
void ToolGaps(const TRegionTarget& t, int& gx, int& gy)
{
    const CMangaControl& c = *t.control;
    gx = c.divideWidthUnit == 1 ? FrameGapPixels(t.engine->GetDpi(), c.divideWidth) : c.divideWidth;
    gy = c.divideHeightUnit == 1 ? FrameGapPixels(t.engine->GetDpi(), c.divideHeight) : c.divideHeight;
}

// The gaps of the frame-object commands: the preferences', unless the tool
// is told to use its own.
void ObjectGaps(const TRegionTarget& t, int& gx, int& gy)
{
    if (t.control->divideUseEnvironment)
        PreferenceGaps(t, gx, gy);
    else
        ToolGaps(t, gx, gy);
}

// A frame material's rectangle as whole pixels.
NRECT MaterialRect(const CMangaLayerOverlayProp& p)
{
    // The size is truncated after the subtraction, not taken from two truncated edges: x0 = 10.6
    // and x1 = 20.4 give x = 10 and width 9, so the right edge becomes 19.
    return NRECT(TruncToInt(p.x0), TruncToInt(p.y0), TruncToInt(p.x1 - p.x0), TruncToInt(p.y1 - p.y0));
}

// Corners run top left, top right, bottom right, bottom left, which makes edge 0 the top, 1 the
// right, 2 the bottom and 3 the left side. The cut code depends on the corners going round the
// outline without crossing over.
std::vector<Point> RectCorners(const NRECT& r)
{
    const double x0 = r.x;
    const double y0 = r.y;
    // Adding in doubles keeps a far right or bottom edge from overflowing int.
    const double x1 = double(r.x) + r.width;
    const double y1 = double(r.y) + r.height;
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The bounds may come in either order, since edges and drags can run in any direction.
bool Between(double v, double a, double b)
{
    return v >= std::min(a, b) - kOnSegment && v <= std::max(a, b) + kOnSegment;
}

// This is only a bounding box test, so it is right just for points already known to lie on the
// line through a and b, as intersections and points moved along an edge do.
bool OnSegment(const Point& p, const Point& a, const Point& b)
{
    return Between(p.x, a.x, b.x) && Between(p.y, a.y, b.y);
}

// One place where the cut line crosses an outline edge.
struct TCrossing {
    Point at;
    // Edge k runs from outline point k to point k + 1; the last edge returns to point 0.
    int edge = 0;
    // The edge's slopes, 0 where undefined.
    double dxdy = 0.0;
    double dydx = 0.0;
    // Materials: the ends of the gap on the edge, towards the edge's start and end.
    Point before;
    Point after;
};

// The crossings of segment a-b with the closed outline, in edge order.
// Edges of no length and edges parallel to the line have none. halfGap > 0
// also places the gap ends on the edge, measured across the line, and drops
// a crossing whose gap would leave the edge.
std::vector<TCrossing> Crossings(const Point& a, const Point& b, const std::vector<Point>& outline, double halfGap)
{
    std::vector<TCrossing> out;
    const size_t n = outline.size();
    TSegment line;
    SetSegmentPoints(line, a, b);
    // The callers return early when both drag points are equal, so this length is not zero when it
    // is used as a divisor below.
    const double lineLength = std::hypot(b.x - a.x, b.y - a.y);
    for (size_t k = 0; k < n; ++k) {
        const Point& e0 = outline[k];
        // The modulo closes the outline by joining the last point to the first.
        const Point& e1 = outline[(k + 1) % n];
        const double ex = e1.x - e0.x;
        const double ey = e1.y - e0.y;
        const double edgeLength = std::hypot(ex, ey);
        // Repeated points give an edge without direction, which would make the unit vector below
        // divide by zero.
        if (edgeLength == 0.0)
            continue;
        TSegment edge;
        SetSegmentPoints(edge, e0, e1);
        NPOINT x;
        if (!LineIntersection(line, edge, x) || !std::isfinite(x.x) || !std::isfinite(x.y))
            continue;
        // The meeting point has to lie within both the drag and the edge, so a drag that ends
        // inside a panel yields one crossing and does not cut it.
        if (!OnSegment(x, a, b) || !OnSegment(x, e0, e1))
            continue;
        TCrossing c;
        c.at = x;
        c.edge = int(k);
        c.dxdy = ey != 0.0 ? ex / ey : 0.0;
        c.dydx = ex != 0.0 ? ey / ex : 0.0;
        if (halfGap > 0.0) {
            const double ux = ex / edgeLength;
            const double uy = ey / edgeLength;
            // Rounding can push the cosine just past 1 or -1, where acos would return NaN; the
            // clamp prevents that.
            const double cosine =
                std::clamp(((b.x - a.x) * ux + (b.y - a.y) * uy) / lineLength, -1.0, 1.0);
            const double sine = std::sin(std::acos(cosine));
            // A slanted line needs a longer step along the edge to keep the same gap across the
            // line. With halfGap 3 and an angle of 30 degrees the sine is 0.5 and the step is 6;
            // at a right angle it stays 3.
            const double d = sine != 0.0 ? halfGap / sine : halfGap;
            c.before = Point(x.x - d * ux, x.y - d * uy);
            c.after = Point(x.x + d * ux, x.y + d * uy);
            // Dropping the crossing leaves the outline with fewer than two, so CutsInTwo refuses
            // the panel instead of producing a part with a point beyond its edge.
            if (!OnSegment(c.before, e0, e1) || !OnSegment(c.after, e0, e1))
                continue;
        } else {
            c.before = c.after = x;
        }
        out.push_back(c);
    }
    return out;
}

// Exactly two crossings at two different places cut an outline; a line
// through a corner alone meets two edges at one point and cuts nothing.
bool CutsInTwo(const std::vector<TCrossing>& c)
{
    // Any other count is refused: a line across a concave outline may give four crossings, and one
    // through two opposite corners of a rectangle meets all four edges.
    return c.size() == 2 && std::hypot(c[0].at.x - c[1].at.x, c[0].at.y - c[1].at.y) > kOnSegment;
}

// True when the chord between the two crossings is horizontal or vertical, in which case both
// parts of a rectangle are rectangles again.
bool AxisParallel(const TCrossing& c0, const TCrossing& c1)
{
    return std::fabs(c0.at.x - c1.at.x) <= kOnSegment || std::fabs(c0.at.y - c1.at.y) <= kOnSegment;
}

void UpdateThumbnail(CMangaVector* object)
{
    object->ResetThumbnail();
    object->UpdateThumbnail();
}

// After frame objects changed: the layer's picture, caches and view.
void RefreshFrameObjects(IMangaInput* event, TRegionTarget& t)
{
    RefreshVectorLayer(event, t.layer, nullptr);
    RefreshLayer(t.view, t.layer);
}

} // namespace

// For example, 5 mm at 350 dpi is 68.89 and becomes 68 pixels. The product is formed in doubles,
// so a large dpi times a large width cannot overflow int.
int FrameGapPixels(int dpi, int millimetres)
{
    // 1 / 2.54 as the stored constant, so that sizes match the ones the
    // dialogs show.
    return TruncToInt(double(dpi) * millimetres * 0.1 * 0.39370078740157);
}

bool FindFrameRectAt(IMangaInput* event, int x, int y, int& index)
{
    // Set before the first return, so a caller sees -1 on failure and not an old index.
    index = -1;
    TRegionTarget t;
    // Neither visibility nor the lock is tested here; the commands that change a frame call
    // FindFrameTarget first.
    if (!FindDocument(event, t) || !t.layer || !t.layer->IsVector())
        return false;
    const CMangaVectors& objects = t.layer->GetVectors();
    for (int i = 0; i < objects.Count(); ++i) {
        const CMangaVector* object = objects.Get(i);
        // Frame polylines are passed over, and where frames overlap the one with the lower index
        // wins.
        if (object->GetType() == P::kFrameRect && object->GetRect().Contains(x, y)) {
            index = i;
            return true;
        }
    }
    return false;
}

// Measures the distances from the point to the frame's edges, takes half a gap off each, keeps the
// first part in the existing frame and puts the second into a new object with the same properties.
void SplitFrameAt(IMangaInput* event, int x, int y, bool topBottom)
{
    TRegionTarget t;
    int index = -1;
    if (!FindFrameTarget(event, t) || !FindFrameRectAt(event, x, y, index))
        return;
    CMangaVectors& objects = t.layer->GetVectors();
    // The split adds one object, so one free place is enough.
    if (objects.Count() >= kListCapacity)
        return;
    CMangaVector* frame = objects.Get(index);
    const NRECT r = frame->GetRect();
    const int64_t line = frame->GetProp().lineWidth;

    int gx = 0;
    int gy = 0;
    if (t.control->divideUseEnvironment) {
        PreferenceGaps(t, gx, gy);
    } else {
        // The tool's widths taken as pixels here, whatever their unit.
        gx = t.control->divideWidth;
        gy = t.control->divideHeight;
    }
    const int64_t hx = gx / 2;
    const int64_t hy = gy / 2;
    // The distances are 64-bit so that adding position and size cannot overflow.
    int64_t top = int64_t(y) - r.y;
    const int64_t bottom = int64_t(r.y) + r.height - y;
    int64_t left = int64_t(x) - r.x;
    const int64_t right = int64_t(r.x) + r.width - x;
    if (topBottom) {
        // With a line width of 3 and a half gap of 2, the point must be at least 9 pixels from
        // both the top and the bottom edge. The left and right test below applies the same limit.
        if (top - hy - 2 * line < 1 || bottom - hy - 2 * line < 1)
            return;
    } else if (!(left - hx - 2 * line > 0 && right - hx - 2 * line > 0)) {
        return;
    }
    // Two half gaps of an odd gap fall one short; the first part gives it.
    if (gx % 2 != 0)
        --left;
    if (gy % 2 != 0)
        --top;

    // Recorded after the refusals above and before the first change, so the entry holds the
    // undivided frame.
    if (t.undo)
        t.undo->PushLayer(*t.layer, t.layerIndex, "Div Frame");
    const TMangaVectorProp prop = frame->GetProp();
    // The new piece takes the frame's index. The frame pointer is used again afterwards, so this
    // relies on objects keeping their addresses when the list grows.
    CMangaVector* piece = t.engine->InsertVector(t.layer, index);
    if (!piece)
        return;
    piece->SetProp(prop);
    if (topBottom) {
        frame->SetFrameRect(r.x, r.y, r.width, double(top - hy), double(line));
        piece->SetFrameRect(r.x, double(y + hy), r.width, double(bottom - hy), double(line));
    } else {
        frame->SetFrameRect(r.x, r.y, double(left - hx), r.height, double(line));
        piece->SetFrameRect(double(x + hx), r.y, double(right - hx), r.height, double(line));
    }
    UpdateThumbnail(frame);
    UpdateThumbnail(piece);
    RefreshFrameObjects(event, t);
}

// Only the layer's kind is decided here; the chosen function does its own checks on lock and
// visibility. The material variant receives neither the point nor the gaps.
void DivideFrame(IMangaInput* event, int x, int y, int rows, int columns, int gapX, int gapY, int unit)
{
    TRegionTarget t;
    if (!FindDocument(event, t) || !t.layer)
        return;
    if (t.layer->IsVector())
        DivideFrameVector(event, x, y, rows, columns, gapX, gapY, unit);
    else
        DivideFrameMaterial(event, rows, columns);
}

void DivideFrameVector(IMangaInput* event, int x, int y, int rows, int columns, int gapX, int gapY, int unit)
{
    TRegionTarget t;
    int index = -1;
    if (!FindFrameTarget(event, t) || !FindFrameRectAt(event, x, y, index))
        return;
    if (unit == 0) {
        gapX = FrameGapPixels(t.engine->GetDpi(), gapX);
        gapY = FrameGapPixels(t.engine->GetDpi(), gapY);
    }
    // Checked after the conversion and before the divisions by rows and columns below.
    if (rows < 1 || columns < 1 || gapX < 0 || gapY < 0)
        return;
    CMangaVectors& objects = t.layer->GetVectors();
    CMangaVector* frame = objects.Get(index);
    const NRECT r = frame->GetRect();
    // There is one gap fewer than there are columns. A width of 100 with 3 columns and a gap of 10
    // gives (100 - 20) / 3 = 26, so cells start at 0, 36 and 72 and 2 pixels remain at the right.
    // Gaps wider than the frame bring the result below 1, which is refused.
    const int64_t w = (int64_t(r.width) - int64_t(gapX) * (columns - 1)) / columns;
    const int64_t h = (int64_t(r.height) - int64_t(gapY) * (rows - 1)) / rows;
    if (w < 1 || h < 1)
        return;
    // Every cell is made, or none.
    if (objects.Count() + int64_t(rows) * columns - 1 > kListCapacity)
        return;

    if (t.undo)
        t.undo->PushLayer(*t.layer, t.layerIndex, "Div Frame (Vector)");
    // Copied by value, because the first pass of the loop reshapes the frame before the other
    // cells take their properties from it.
    const TMangaVectorProp prop = frame->GetProp();
    const double line = prop.lineWidth;
    // Follows the frame's own index through the insertions. In a 2 by 2 grid the three new cells
    // end up at index, index + 1 and index + 2, with the frame above them.
    int at = index;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            CMangaVector* cell = frame;
            if (i != 0 || j != 0) {
                // Each new cell goes just below the frame, which moves up by one.
                cell = t.engine->InsertVector(t.layer, at);
                if (!cell)
                    break;
                ++at;
                cell->SetProp(prop);
            }
            cell->SetFrameRect(double(r.x + j * (w + gapX)), double(r.y + i * (h + gapY)), double(w), double(h), line);
            UpdateThumbnail(cell);
        }
    }
    RefreshFrameObjects(event, t);
}

// Works on the selected material, not on one under a point, and computes the cells in the same way
// as DivideFrameVector.
void DivideFrameMaterial(IMangaInput* event, int rows, int columns)
{
    TRegionTarget t;
    if (!FindFrameTarget(event, t))
        return;
    CMangaLayerOverlay& overlay = t.layer->GetOverlay();
    CMangaLayerOverlayItems& items = overlay.GetItems();
    CMangaLayerOverlayData* material = items.GetSelected();
    if (!overlay.HasItems() || !material || !material->IsFrameRect() || rows < 1 || columns < 1)
        return;
    const NRECT r = MaterialRect(material->GetProp());
    int gx = 0;
    int gy = 0;
    // The tool's gaps apply whatever its preference switch says, unlike the vector cut, which goes
    // through ObjectGaps.
    ToolGaps(t, gx, gy);
    if (gx < 0 || gy < 0)
        return;
    const int64_t w = (int64_t(r.width) - int64_t(gx) * (columns - 1)) / columns;
    const int64_t h = (int64_t(r.height) - int64_t(gy) * (rows - 1)) / rows;
    if (w < 1 || h < 1 || items.Count() + int64_t(rows) * columns - 1 > kListCapacity)
        return;

    if (t.undo)
        t.undo->PushLayer(*t.layer, t.layerIndex, "Div Frame (Vector)");
    // Colour and line value are read before the material is reshaped, and each new cell is built
    // from them.
    const uint32_t colour = material->GetProp().colour;
    const int32_t fw = material->GetProp().fw;
    int at = items.ActiveIndex();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const double x0 = double(r.x + j * (w + gx));
            const double y0 = double(r.y + i * (h + gy));
            // The selected material becomes the first cell. It is touched only in this pass,
            // before any insertion alters the list.
            if (i == 0 && j == 0) {
                material->SetRect(x0, y0, x0 + double(w), y0 + double(h), fw);
                continue;
            }
            CMangaLayerOverlayProp prop;
            prop.x0 = x0;
            prop.y0 = y0;
            prop.x1 = x0 + double(w);
            prop.y1 = y0 + double(h);
            prop.colour = colour;
            prop.fw = fw;
            overlay.InsertShape(at, prop, true, false);
            // Advancing the index places each new cell after the one inserted before it.
            ++at;
        }
    }
    // One render after the loop covers all the cells.
    overlay.Render();
    RefreshLayer(t.view, t.layer);
}

// Filters out a click without movement before any layer is touched. noGap reaches only the vector
// variant.
void CutFrameByDrag(IMangaInput* event, int px, int py, int rx, int ry, bool noGap)
{
    TRegionTarget t;
    if (CMangaEngine::RefusedWhileBusy() || (px == rx && py == ry) || !FindDocument(event, t) || !t.layer)
        return;
    if (t.layer->IsVector())
        CutFrameVector(event, px, py, rx, ry, noGap);
    else
        CutFrameMaterial(event, px, py, rx, ry);
}

void CutFrameVector(IMangaInput* event, int px, int py, int rx, int ry, bool noGap)
{
    TRegionTarget t;
    if ((px == rx && py == ry) || !FindFrameTarget(event, t) || !t.layer->IsVector())
        return;
    int gx = 0;
    int gy = 0;
    ObjectGaps(t, gx, gy);
    // Halves are rounded up and the parity gives the extra pixel back to the new part. For a gap
    // of 5 the half is 3 and the parity 1, so the kept part ends 3 before the cut and the new one
    // starts 2 after it.
    const int parityX = gx % 2;
    const int parityY = gy % 2;
    int hx = (gx + 1) / 2;
    int hy = (gy + 1) / 2;
    if (noGap)
        hx = hy = 0;
    const Point a(px, py);
    const Point b(rx, ry);
    // A drag at exactly 45 degrees counts as horizontal, because the comparison is strict.
    const bool mostlyVertical = std::abs(px - rx) < std::abs(py - ry);

    CMangaVectors& objects = t.layer->GetVectors();
    // The count is fixed before the loop. New parts go in at the end of the list, so they shift no
    // index and this drag does not visit them.
    const int existing = objects.Count();
    bool recorded = false;
    for (int i = 0; i < existing; ++i) {
        CMangaVector* object = objects.Get(i);
        const int32_t type = object->GetType();
        if (type != P::kFrame && type != P::kFrameRect)
            continue;
        const NRECT r = object->GetRect();
        const std::vector<Point> outline = type == P::kFrameRect ? RectCorners(r) : object->GetPoints();
        const std::vector<TCrossing> crossings = Crossings(a, b, outline, 0.0);
        // Room is tested for each frame, since every cut adds one object; once the list is full,
        // the remaining frames stay whole.
        if (!CutsInTwo(crossings) || objects.Count() >= kListCapacity)
            continue;
        const TCrossing& c0 = crossings[0];
        const TCrossing& c1 = crossings[1];
        const TMangaVectorProp prop = object->GetProp();
        const double line = prop.lineWidth;
        // The first cut records the layer; each cut adds the new part after the list's end.
        auto splitInto = [&](auto shape) {
            // This runs only once a cut is certain, so a drag that cuts nothing leaves no undo
            // entry.
            if (!recorded && t.undo)
                t.undo->PushLayer(*t.layer, t.layerIndex, "Div Frame");
            recorded = true;
            // The piece is created before either part is shaped; if that fails, the frame keeps
            // its full outline.
            CMangaVector* piece = t.engine->InsertVector(t.layer, objects.Count());
            if (!piece)
                return;
            piece->SetProp(prop);
            shape(*piece);
            UpdateThumbnail(object);
            UpdateThumbnail(piece);
        };

        if (type == P::kFrameRect && AxisParallel(c0, c1)) {
            const int64_t cy = TruncToInt(c0.at.y);
            const int64_t cx = TruncToInt(c0.at.x);
            NRECT keep = r;
            NRECT made = r;
            if (std::fabs(c0.at.x - c1.at.x) > std::fabs(c0.at.y - c1.at.y)) {
                // With a frame from y = 0 to 100, a cut at 40 and a gap of 5, the kept height is
                // 37 and the new part starts at 42 with height 58, so the bottom edge stays at
                // 100.
                keep.height = int(cy - r.y - hy);
                made.y = int(cy + hy - parityY);
                made.height = int(int64_t(r.y) + r.height - cy + parityY - hy);
            } else {
                keep.width = int(cx - r.x - hx);
                made.x = int(cx + hx - parityX);
                made.width = int(int64_t(r.x) + r.width - cx + parityX - hx);
            }
            // A cut so near an edge that a part would vanish cuts nothing.
            if (keep.width < 1 || keep.height < 1 || made.width < 1 || made.height < 1)
                continue;
            splitInto([&](CMangaVector& piece) {
                object->SetFrameRect(keep.x, keep.y, keep.width, keep.height, line);
                piece.SetFrameRect(made.x, made.y, made.width, made.height, line);
            });
            continue;
        }

        // Any other cut: two polylines, each with the two cut points moved
        // half a gap away from the other part along their edges.
        const Point& k0 = outline[size_t(c0.edge)];
        double shift = 0.0;
        auto moved = [&](const TCrossing& c, double s) {
            return mostlyVertical ? Point(c.at.x + s, c.at.y + c.dydx * s) : Point(c.at.x + c.dxdy * s, c.at.y + s);
        };
        // The first part contains the start of the edge with the first crossing, so its cut points
        // move towards that start. If the start lies to the left, the shift is negative; the
        // second part uses the opposite sign.
        if (mostlyVertical)
            shift = k0.x < c0.at.x ? -hx : hx;
        else
            shift = k0.y < c0.at.y ? -hy : hy;
        // A straight line meets an edge at most once and crossings come in edge order, so the
        // first edge number is always the lower. For a rectangle cut through edges 0 and 2, this
        // part takes corner 0, both cut points and corner 3, while the other takes corners 1 and 2
        // between its cut points.
        std::vector<Point> partA(outline.begin(), outline.begin() + c0.edge + 1);
        partA.push_back(moved(c0, shift));
        partA.push_back(moved(c1, shift));
        // When the second crossing is on the closing edge, this range is empty.
        partA.insert(partA.end(), outline.begin() + c1.edge + 1, outline.end());
        std::vector<Point> partB;
        partB.push_back(moved(c0, -shift));
        partB.insert(partB.end(), outline.begin() + c0.edge + 1, outline.begin() + c1.edge + 1);
        partB.push_back(moved(c1, -shift));

        splitInto([&](CMangaVector& piece) {
            object->SetFrame(partA, line);
            piece.SetFrame(partB, line);
        });
    }
    if (recorded)
        RefreshFrameObjects(event, t);
}

void CutFrameMaterial(IMangaInput* event, int px, int py, int rx, int ry)
{
    TRegionTarget t;
    if ((px == rx && py == ry) || !FindFrameTarget(event, t))
        return;
    const bool mostlyVertical = std::abs(px - rx) < std::abs(py - ry);
    int gx = 0;
    int gy = 0;
    ToolGaps(t, gx, gy);
    // The gap lies across the drag, so a mostly vertical drag uses the horizontal width.
    const int gap = mostlyVertical ? gx : gy;
    const int parity = gap % 2;
    const int half = (gap + 1) / 2;
    const Point a(px, py);
    const Point b(rx, ry);

    CMangaLayerOverlay& overlay = t.layer->GetOverlay();
    CMangaLayerOverlayItems& items = overlay.GetItems();
    const int existing = items.Count();
    bool recorded = false;
    for (int i = 0; i < existing; ++i) {
        CMangaLayerOverlayData* material = items.Get(i);
        if (!material->IsFrameRect() && !material->IsFramePoly())
            continue;
        const CMangaLayerOverlayProp prop = material->GetProp();
        const NRECT r = MaterialRect(prop);
        const std::vector<Point> outline = material->IsFrameRect() ? RectCorners(r) : prop.points;
        // Passing the half gap makes Crossings place the gap ends, measured square to the line,
        // where the vector cut shifts its points along x or y.
        const std::vector<TCrossing> crossings = Crossings(a, b, outline, half);
        if (!CutsInTwo(crossings) || items.Count() >= kListCapacity)
            continue;
        const TCrossing& c0 = crossings[0];
        const TCrossing& c1 = crossings[1];
        CMangaLayerOverlayProp made;
        made.colour = prop.colour;
        made.fw = prop.fw;

        if (material->IsFrameRect() && AxisParallel(c0, c1)) {
            const double cx = TruncToInt(c0.at.x);
            const double cy = TruncToInt(c0.at.y);
            const double right = double(r.x) + r.width;
            const double bottom = double(r.y) + r.height;
            double keepX1 = right;
            double keepY1 = bottom;
            if (mostlyVertical) {
                // The same sums as the vector cut, but with edges instead of sizes: a cut at 40
                // with a gap of 5 ends the kept part at 37 and starts the new one at 42.
                keepX1 = cx - half;
                made.x0 = cx + half - parity;
                made.y0 = r.y;
            } else {
                keepY1 = cy - half;
                made.x0 = r.x;
                made.y0 = cy + half - parity;
            }
            made.x1 = right;
            made.y1 = bottom;
            // Tested before the undo record, so a part narrower than one pixel leaves the material
            // untouched.
            if (keepX1 - r.x < 1 || keepY1 - r.y < 1 || made.x1 - made.x0 < 1 || made.y1 - made.y0 < 1)
                continue;
            if (!recorded) {
                if (t.undo)
                    t.undo->PushLayer(*t.layer, t.layerIndex, "Div Frame (Material)");
                t.engine->SetModified();
            }
            recorded = true;
            material->SetRect(r.x, r.y, keepX1, keepY1, prop.fw);
            overlay.AddShape(made, true, false);
            continue;
        }

        std::vector<Point> partA(outline.begin(), outline.begin() + c0.edge + 1);
        // The first part holds the start of the first edge and the end of the second, so it takes
        // "before" of one crossing and "after" of the other. The second part takes the remaining
        // two, which opens the gap between them.
        partA.push_back(c0.before);
        partA.push_back(c1.after);
        partA.insert(partA.end(), outline.begin() + c1.edge + 1, outline.end());
        std::vector<Point> partB;
        partB.push_back(c0.after);
        partB.insert(partB.end(), outline.begin() + c0.edge + 1, outline.begin() + c1.edge + 1);
        partB.push_back(c1.before);
        if (!recorded) {
            if (t.undo)
                t.undo->PushLayer(*t.layer, t.layerIndex, "Div Frame (Material)");
            t.engine->SetModified();
        }
        recorded = true;
        // A slanted cut turns a rectangle into a polygon for good, so later drags read its outline
        // from the stored points.
        material->SetKind(CMangaLayerOverlayData::kFramePoly);
        material->SetPolygon(partA, prop.fw);
        made.points = partB;
        overlay.AddShape(made, false, false);
    }
    // Rendering and refreshing happen once, after the last cut, and not at all when nothing was
    // cut.
    if (recorded) {
        overlay.Render();
        RefreshLayer(t.view, t.layer, false);
    }
}

} // namespace reru
