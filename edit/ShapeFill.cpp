/*
 * Paints or adds one shape on the current layer. The public functions only choose a shape and hand
 * over to FillBox, for shapes given by a rectangle, or to FillPoints, for shapes given by a list
 * of points. Both check the numbers, find the target and then split on the layer type. A vector
 * layer gets a new object through AddObject, then its geometry, then FinishObject and a refresh; a
 * raster layer gets a canvas-sized mask that is scanned and handed to PasteShape. All refusals of
 * bad input come before AddObject, because that call already changes the layer and records the
 * undo step.
 */
#include "edit/ShapeFill.h"

#include <cmath>
#include <string>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/EditFrame.h"
#include "edit/PolygonNonZero.h"
#include "edit/RegionTarget.h"
#include "foundation/MessageTable.h"
#include "image/BezierPath.h"
#include "image/PolygonFillTile.h"
#include "image/Shape.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Message ids of the object names.
constexpr int kNameRect = 11;
constexpr int kNameEllipse = 13;
constexpr int kNamePolygon = 14;
constexpr int kNameLine = 15;
constexpr int kNameFrame = 19;

// Rect, Ellipse and RectFrame reach FillBox, the other three FillPoints. In the drawing switches
// of both functions the default case therefore stands for the frame shape.
enum class EShape { Rect, Ellipse, RectFrame, Polygon, Line, Frame };

// The first two strings name the undo step, for painted pixels and for an added object; message is
// the id of the text that goes into the new object's own name.
struct TShapeNames {
    const char* raster;
    const char* vector;
    int message;
};

TShapeNames NamesOf(EShape shape)
{
    switch (shape) {
    case EShape::Rect: return {"Fill (Rect)", "Add (Rect)", kNameRect};
    case EShape::Ellipse: return {"Fill (Ellipse)", "Add (Ellipse)", kNameEllipse};
    // Shares its object name with Frame; only the undo names tell the two apart.
    case EShape::RectFrame: return {"Fill (RectFrame)", "Add (RectFrame)", kNameFrame};
    case EShape::Polygon: return {"Fill (Polygon)", "Add (Polygon)", kNamePolygon};
    case EShape::Line: return {"Fill (Line)", "Add (Line)", kNameLine};
    case EShape::Frame: return {"Fill (Frame)", "Add (Frame)", kNameFrame};
    }
    return {"", "", 0};
}

// What a shape command works on: the current layer when it is visible and
// unlocked.
using TShapeTarget = TRegionTarget;

bool FindTarget(IMangaInput* event, TShapeTarget& t)
{
    // The layer pointer is tested before it is used, so a target without a layer is refused like a
    // hidden or locked one.
    return FindRegionTarget(event, t) && t.layer && t.layer->Visible() && !t.layer->Locked();
}

double ViewAngle(const TShapeTarget& t) { return ViewAngleOf(t.view); }

CFillPolygonInfo FillOptions(const CMangaControl& control) { return ToolFillOptions(control.fillAntiAlias != 0); }

// Pastes the colour through the mask into the current raster layer and
// refreshes what changed. A mask the scan refused (filled 0) pastes nothing
// and records nothing.
void PasteShape(TShapeTarget& t, const CImageTile8& mask, uint32_t colour, const char* name)
{
    NRECT changed;
    switch (t.layer->Type()) {
    case CMangaLayer::k32bpp: changed = PasteMask32(colour, mask, t.engine, t.undo, name); break;
    case CMangaLayer::k8bpp: changed = PasteMask8(colour, mask, t.engine, t.undo, name); break;
    case CMangaLayer::k1bpp: changed = PasteMask1(colour, mask, t.engine, t.undo, name); break;
    // Leaves before the refresh, which so runs only with a rectangle that a paste returned.
    default: return;
    }
    RefreshLayerRect(t.view, t.layer, changed);
}

// A fresh coverage mask of canvas size; false without memory.
bool MakeMask(const TShapeTarget& t, CImageTile8& mask)
{
    // With the canvas size, mask coordinates are canvas coordinates and the scans need no offset.
    return mask.Resize(t.engine->GetWidth(), t.engine->GetHeight());
}

// Inserts the empty object, records its addition, names it and gives it the
// shared settings; null when the list is full.
CMangaVector* AddObject(TShapeTarget& t, EShape shape)
{
    CMangaVector* object = t.engine->InsertVector(t.layer, t.layer->VectorInsertIndex());
    if (!object)
        return nullptr;
    const TShapeNames names = NamesOf(shape);
    // Recorded only once the insertion has succeeded, with the active index as it stands
    // afterwards; a full list leaves no undo step behind.
    if (t.undo)
        t.undo->PushVectorAdd(t.layerIndex, t.layer->GetVectors().ActiveIndex(), names.vector);
    TMangaVectorProp& prop = object->GetProp();
    // A next number of 3 gives "3 " followed by the message text.
    prop.name = std::to_wstring(t.layer->NextObjectNumber()) + L" " + GetMessageText(names.message);
    return object;
}

// On a vector layer the opacity is kept as a property of the object, while the raster path scans
// it into the mask values.
void FinishObject(CMangaVector& object, uint32_t colour, uint8_t opacity, bool antiAlias)
{
    TMangaVectorProp& prop = object.GetProp();
    prop.color = colour;
    prop.alpha = opacity;
    prop.antiAlias = antiAlias;
}

// --- Rectangle commands ------------------------------------------------------------------

void FillBox(IMangaInput* event, EShape shape, double x, double y, double w, double h, double sw, double sh,
             uint32_t colour, uint8_t opacity)
{
    if (!event || CMangaEngine::RefusedWhileBusy())
        return;
    // Tested before any arithmetic, since the conversions to int further down are undefined for
    // values that an int can't hold.
    if (!IsFillCoordinate(x) || !IsFillCoordinate(y) || !IsFillCoordinate(w) || !IsFillCoordinate(h) ||
        !IsFillCoordinate(sw) || !IsFillCoordinate(sh))
        return;
    // Keeps the same area with a positive size: x = 50, w = -20 becomes x = 30, w = 20. The centre
    // and the int rectangles below rely on it.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    TShapeTarget t;
    if (!FindTarget(event, t))
        return;
    const CMangaControl& control = *t.control;
    const TShapeNames names = NamesOf(shape);
    if (t.layer->IsVector()) {
        // The product is 0 as soon as one side is. A frame is let through because its line width
        // gives it a body even then.
        if (shape != EShape::RectFrame && w * h == 0)
            return;
        CMangaVector* object = AddObject(t, shape);
        if (!object)
            return;
        switch (shape) {
        case EShape::Rect:
            object->SetRect(x, y, w, h);
            object->GetProp().round = control.fillRound != 0;
            object->GetProp().roundRate = control.fillRoundRatio;
            break;
        case EShape::Ellipse: object->SetEllipse(x, y, w, h); break;
        default: object->SetFrameRect(x, y, w, h, control.lineWidth); break;
        }
        FinishObject(*object, colour, opacity, control.fillAntiAlias != 0);
        RefreshVectorLayerRect(event, t.layer, object, int(x), int(y), int(w), int(h));
        return;
    }
    if (!t.layer->IsRaster())
        return;
    CImageTile8 mask;
    if (!MakeMask(t, mask))
        return;
    CFillPolygonInfo info = FillOptions(control);
    const double angle = ViewAngle(t);
    // The centre always comes from the canvas rectangle, while the sides of a turned shape are
    // those drawn on the view. Their sign is dropped here, as w and h lost theirs above.
    const double cx = x + w / 2, cy = y + h / 2;
    const double aw = std::fabs(sw), ah = std::fabs(sh);
    bool filled = false;
    switch (shape) {
    case EShape::Rect:
        // The shortcut works on whole pixels: x = 10.7 and w = 5.9 are cut to 10 and 5. No scan
        // runs that could refuse, so filled is simply set.
        if (!control.fillRound && angle == 0) {
            // Hard edges at angle 0, whatever the anti-alias setting.
            FillMaskRect(mask, int(x), int(y), int(w), int(h), opacity, 255);
            filled = true;
        } else {
            CShape s;
            if (control.fillRound)
                s.SetRoundRect(cx, cy, aw, ah, angle, control.fillRoundRatio);
            else
                s.SetRect(cx, cy, aw, ah, angle);
            filled = FillPolygonTile8(mask, s.GetPoints(), opacity, 255, info);
        }
        break;
    case EShape::Ellipse: {
        CShape s;
        if (angle == 0)
            s.SetEllipse(cx, cy, w, h, 0);
        else
            s.SetEllipse(cx, cy, aw, ah, angle);
        filled = FillPolygonTile8(mask, s.GetPoints(), opacity, 255, info);
        break;
    }
    default: {
        std::vector<CVector2<double>> corners;
        if (angle == 0) {
            corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        } else {
            CShape s;
            s.SetRect(cx, cy, aw, ah, angle);
            corners = s.GetPoints();
        }
        CShape2 frame;
        frame.SetFrame(corners, control.lineWidth, true);
        // Even-odd over all outlines together keeps the middle open: a point within one outline is
        // painted, a point within two is not.
        filled = FillPolygonsEvenOdd(mask, frame.GetPolygons(), opacity, 255, info) != 0;
        break;
    }
    }
    if (filled)
        PasteShape(t, mask, colour, names.raster);
}

// --- Point-list commands -------------------------------------------------------------------

void FillPoints(IMangaInput* event, EShape shape, std::vector<CVector2<double>>& points, uint32_t colour,
                uint8_t opacity)
{
    // Returns ahead of the guard below, so a busy engine leaves the caller's points in place.
    if (!event || CMangaEngine::RefusedWhileBusy())
        return;
    // The list is the caller's click list: it is used up on every path.
    struct TClear {
        std::vector<CVector2<double>>& list;
        ~TClear() { list.clear(); }
    } clear{points};
    const size_t least = shape == EShape::Line ? 2 : 3;
    if (points.size() < least || !AreFillPoints(points))
        return;
    // Drops a closing click that repeats the first point: A, B, C, A becomes A, B, C, while A, B,
    // A falls to two points and is refused. A line keeps it, as it may end where it began.
    if (shape != EShape::Line && points.back() == points.front()) {
        points.pop_back();
        if (points.size() < least)
            return;
    }
    TShapeTarget t;
    if (!FindTarget(event, t))
        return;
    const CMangaControl& control = *t.control;
    const TShapeNames names = NamesOf(shape);
    const bool round = control.fillRound != 0;
    if (t.layer->IsVector()) {
        CMangaVector* object = AddObject(t, shape);
        if (!object)
            return;
        switch (shape) {
        case EShape::Polygon:
            object->SetPolygon(points, round, control.fillRoundRatio);
            // Stores the overlap rule that the raster path picks directly when it scans.
            object->GetProp().oddEven = control.fillOddEven != 0;
            break;
        case EShape::Line: object->SetLine(points, round, control.fillRoundRatio, control.lineWidth); break;
        default: object->SetFrame(points, control.lineWidth); break;
        }
        FinishObject(*object, colour, opacity, control.fillAntiAlias != 0);
        RefreshVectorLayer(event, t.layer, object);
        return;
    }
    if (!t.layer->IsRaster())
        return;
    CImageTile8 mask;
    if (!MakeMask(t, mask))
        return;
    CFillPolygonInfo info = FillOptions(control);
    bool filled = false;
    switch (shape) {
    case EShape::Polygon: {
        std::vector<CVector2<double>> outline;
        if (round) {
            CBezierPath path;
            path.SetClosedSpline(points, control.fillRoundRatio);
            path.ToPolyline(outline);
        } else {
            outline = points;
        }
        // The rules differ where the outline overlaps itself. The centre of a five-pointed star
        // drawn in one stroke is wound twice: even-odd leaves it blank, non-zero paints it.
        if (control.fillOddEven)
            filled = FillPolygonTile8(mask, outline, opacity, 255, info);
        else
            filled = FillPolygonNonZero(mask, outline, opacity, 255, info) != 0;
        break;
    }
    case EShape::Line: {
        CShape s;
        s.SetThickLine(points, control.lineWidth);
        // Non-zero keeps the crossing painted where a thick line runs over itself in the same
        // winding direction.
        filled = FillPolygonNonZero(mask, s.GetPoints(), opacity, 255, info) != 0;
        break;
    }
    default: {
        CShape2 frame;
        frame.SetFrame(points, control.lineWidth, true);
        filled = FillPolygonsEvenOdd(mask, frame.GetPolygons(), opacity, 255, info) != 0;
        break;
    }
    }
    if (filled)
        PasteShape(t, mask, colour, names.raster);
}

} // namespace

// The sides sw and sh shape only raster output; a vector object is built from x, y, w and h alone,
// though bad sides still refuse the command.
void FillRect(IMangaInput* event, double x, double y, double w, double h, double sw, double sh, uint32_t colour,
              uint8_t opacity)
{
    FillBox(event, EShape::Rect, x, y, w, h, sw, sh, colour, opacity);
}

void FillEllipse(IMangaInput* event, double x, double y, double w, double h, double sw, double sh,
                 uint32_t colour, uint8_t opacity)
{
    FillBox(event, EShape::Ellipse, x, y, w, h, sw, sh, colour, opacity);
}

// The line width isn't a parameter: it is read from the tool state, as for FillLine and FillFrame.
void FillRectFrame(IMangaInput* event, double x, double y, double w, double h, double sw, double sh,
                   uint32_t colour, uint8_t opacity)
{
    FillBox(event, EShape::RectFrame, x, y, w, h, sw, sh, colour, opacity);
}

// Rounding, its ratio and the overlap rule also come from the tool state at the time of the call.
void FillPolygon(IMangaInput* event, std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity)
{
    FillPoints(event, EShape::Polygon, points, colour, opacity);
}

void FillLine(IMangaInput* event, std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity)
{
    FillPoints(event, EShape::Line, points, colour, opacity);
}

// Needs three points after a repeated closing point is dropped, where FillLine is content with
// two.
void FillFrame(IMangaInput* event, std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity)
{
    FillPoints(event, EShape::Frame, points, colour, opacity);
}

} // namespace reru
