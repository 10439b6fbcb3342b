// The cursor a document window shows over its canvas: what a press would do
// with the current tool, the held keys and what lies under the pointer. The
// rules run in a fixed order, each later one that applies overriding the
// code the earlier ones chose; the window's cursor table turns the code into
// a picture.

#include <cmath>

#include "brush/Tablet.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaVector.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "input/EnginePicks.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

// Object types of vector objects.
constexpr int32_t kTypeFrame = 5;
constexpr int32_t kTypeFrameRect = 6;
constexpr int32_t kTypeImage = 11;
constexpr int32_t kTypeBalloon = 12;
constexpr int32_t kTypeStroke = 20;
constexpr int32_t kTypeLine = 21;
constexpr int32_t kTypeGuideSet = 30;
// Object tool sub-kinds.
constexpr int32_t kObjectSelect = 0;
constexpr int32_t kObjectAdd = 1;
constexpr int32_t kObjectDelete = 2;
constexpr int32_t kObjectTransform = 3;
// Material kinds: pictures, frame rectangles, frame polygons.
constexpr int32_t kMaterialPolygon = 2;

// Objects whose geometry is a box, not a list of points.
bool IsBoxObject(int32_t type) { return type == 1 || type == 3 || type == 6 || type == 11 || type == 12 || type == 31; }

int32_t PointCount(const CMangaVector& object)
{
    // Strokes keep their points in a list of their own, so counting through GetPoints alone would
    // give the wrong number for them.
    return int32_t(object.GetType() == kTypeStroke ? object.GetStrokePoints().size() : object.GetPoints().size());
}

// A vertex can be removed while more than the least the object needs remain.
bool HasRemovableVertex(const CMangaVector& object)
{
    const int32_t type = object.GetType();
    if (!IsPointBased(object))
        return false;
    const int32_t least = type == kTypeLine ? 2 : 3;
    // A stroke or line with three points may lose one and keep two. The other point-based objects
    // need a fourth point first, so a triangle keeps its corners.
    return type == kTypeStroke ? PointCount(object) >= 3 : PointCount(object) > least;
}

// Whether the move tool can move the layer: not locked, and with something to
// move (32-bit pixels, a selected visible object of a vector layer).
bool LayerMovable(const CMangaLayer& layer)
{
    if (layer.Locked())
        return false;
    switch (layer.Type()) {
    case CMangaLayer::k1bpp:
    case CMangaLayer::k8bpp:
    case CMangaLayer::kText:
    case CMangaLayer::kFolder:
        return true;
    case CMangaLayer::k32bpp:
        return layer.GetTile32().AnyTile();
    case CMangaLayer::kVector: {
        const CMangaVectors& objects = layer.GetVectors();
        for (int i = 0; i < objects.Count(); ++i) {
            const CMangaVector* o = objects.Get(i);
            // A selected object that is hidden, or that is a guide set, does not make the layer
            // movable; one other selected object is enough.
            if (o && objects.IsSelected(i) && o->IsVisible() && o->GetType() != kTypeGuideSet)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// The move tool's turn works on the selected strokes, lines, polygons and
// frames of an unlocked vector layer.
bool LayerRotatable(const CMangaLayer& layer)
{
    if (layer.Locked() || !layer.IsVector())
        return false;
    const CMangaVectors& objects = layer.GetVectors();
    for (int i = 0; i < objects.Count(); ++i) {
        const CMangaVector* o = objects.Get(i);
        if (o && objects.IsSelected(i) && IsPointBased(*o))
            return true;
    }
    return false;
}

// Free transform handles 0 .. 7 clockwise from the top-left: even corners,
// odd edge middles (1 top, 3 right, 5 bottom, 7 left).
int32_t HandleCursor(int handle, bool corner)
{
    // The corner flag gives all handles the corner code whatever their number; ObjectCursor sets
    // it for polygon materials.
    if (corner || handle % 2 == 0)
        return 47;
    // Top (1) and bottom (5) share one code, right (3) and left (7) the other.
    return handle == 1 || handle == 5 ? 56 : 55;
}

// What the rules look at, gathered once.
struct TCursorFacts {
    // The references and pointers are borrowed for a single CursorCode call. The align, system and
    // control pointers may be null, so the rules test them before use. The keys are held by value,
    // so the rules that use them see one state, and px and py are the canvas position cut to whole
    // pixels.
    const CMangaEvent& event;
    const CMangaTool& tool;
    CMangaLayer& layer;
    const CMangaEventMouse& mouse;
    const CKeyState keys;
    const CMangaAlign* align;
    const CMangaSystem* system;
    const CMangaControl* control;
    bool selectPen;
    bool vector;
    bool folderOrText;
    bool ctrl;
    int px, py;
};

// Brushes, the eraser, the stamp and the selection pen, and where they cannot paint.
int32_t BrushCursor(const TCursorFacts& f, int32_t c)
{
    const CMangaTool& tool = f.tool;
    // Stays false for tools that do not paint; those leave at the early return below with the code
    // they came with.
    bool brushLike = false;
    if (tool.IsBrush() || tool.IsDot()) {
        brushLike = true;
        const CTablet* tablet = f.event.GetTablet();
        // A negative pen altitude on an open tablet gives a brush the eraser's code.
        c = tablet && tablet->IsOpen() && tablet->GetAltitude() < 0 ? 10 : 1;
    }
    if (tool.IsEraser()) {
        brushLike = true;
        c = 10;
    }
    if (tool.IsStamp()) {
        brushLike = true;
        // Stamp mode 1 decides first; the Alt key matters only outside it.
        c = f.control && f.control->stampMode == 1 ? 58 : f.keys.OnlyAltStamp() ? 23 : 22;
    }
    if (f.selectPen) {
        brushLike = true;
        c = f.system && f.system->GetSelectPenErase() == 1 ? 10 : 1;
    }
    if (tool.IsBrushKind() || f.selectPen) {
        if (f.keys.OnlyZ())
            c = 32;
        // Code 21 marks a refusal. The drag and snap rules below test for it so that they do not
        // cover it up. The selection pen is exempt, since vector, folder and text layers do not
        // refuse it here.
        if (!f.selectPen && (f.vector || f.folderOrText))
            c = 21;
    }
    if (!brushLike || (f.align && f.align->IsEditMode()))
        return c;
    if (f.mouse.IsDragging() && f.mouse.GetButton() == CMangaEventMouse::kButtonSecondary && c != 21)
        c = 10;
    if (f.align && f.align->GetSnapMode() != SnapNone && c != 21)
        c = 29;
    // The remaining rules concern painting into the layer itself, so the selection pen keeps what
    // it has.
    if (f.selectPen)
        return c;
    const bool shaped = f.control && f.control->brushShapeMode != BrushShapeFreehand;
    // Straight lines and shaped strokes are refused on a vector layer, although a snap code may
    // have been chosen just above.
    if (f.event.GetTemporaryMode() == TemporaryStraightLine || shaped)
        c = f.vector ? 21 : 32;
    // This has no test for 21, so a spot outside the selection replaces an earlier refusal; the
    // LayerAccepts test at the end can still put it back.
    if (f.event.SelectionAt() == 0)
        c = 27;
    const CMangaLayer& layer = f.layer;
    // The tile is read in layer coordinates: with the pointer at x 120 and a layer offset of 100
    // it reads x 20. The top byte is alpha, so 0x00FFFFFF counts as empty and, with alpha
    // protected, shows 27.
    if (layer.Is32bpp() && layer.ProtectAlpha() &&
        (layer.GetTile32().GetPixel(f.px - layer.OffsetX(), f.py - layer.OffsetY()) >> 24) == 0)
        c = 27;
    if (!f.event.GetBrush()->LayerAccepts())
        c = 21;
    return c;
}

// The hand, rotation, eyedropper, ruler and zoom tools, the move tool, the
// shape, gradient and text tools.
int32_t ToolCursor(const TCursorFacts& f, int32_t c)
{
    const CMangaTool& tool = f.tool;
    CMangaLayer& layer = f.layer;
    // A temporary hand or rotation applies under whatever tool is chosen, but the tool rules
    // further down can still replace it.
    if (tool.IsHandMove() || f.mouse.temporaryHand)
        c = 3;
    if (tool.IsHandRot() || f.mouse.temporaryRotate)
        c = 59;
    if (tool.IsSpoit())
        c = f.event.PointerOnCanvas() ? 19 : 21;
    if (tool.IsRuler())
        c = 20;
    if (tool.IsViewAlt4())
        c = 7;
    if (tool.IsViewAlt3())
        c = 6;

    if (tool.IsMoveDefault()) {
        // The move starts out refused, and the layer or the selection has to lift that.
        c = 21;
        // A layer outside a group that is no folder gives 2; a folder or a grouped layer gives 26.
        if (LayerMovable(layer))
            c = layer.GetGroup() < 0 && !layer.IsFolder() ? 2 : 26;
        // Tested after the layer, so on a layer that is not vector a selection under the pointer
        // decides the code whatever LayerMovable answered.
        if (!f.vector && f.event.InsideSelection())
            c = f.ctrl ? 34 : 33;
    }
    if (tool.IsMoveAlt())
        c = LayerRotatable(layer) ? 4 : 21;

    if (tool.IsShapeKind()) {
        int32_t shape = tool.IsBucket() ? 18 : 8;
        if (tool.IsBucket()) {
            // A fill that keeps off the lines refuses to start on one.
            uint32_t colour = 0;
            // Ctrl switches the line test off, and a pick that fails leaves the bucket code. The
            // mask drops alpha, so 0xFF000000 is a line and gives 21, while 0xFF010101 still
            // counts as fillable.
            if (f.control && f.control->bucketProtect && !f.ctrl &&
                PickDocumentColour(*f.event.GetEngine(), f.px, f.py, false, false, colour) &&
                (colour & 0xFFFFFFu) == 0)
                shape = 21;
            if (f.vector)
                shape = 21;
        }
        c = f.event.CanShapeAct() && !f.folderOrText ? shape : 21;
    }
    if (tool.IsGrad())
        c = f.vector || f.folderOrText ? 21 : 30;
    if (tool.IsText()) {
        int hitLayer = -1, hitObject = -1;
        // A look without selecting changes nothing.
        if (const_cast<CMangaEvent&>(f.event).HitTextObject(hitLayer, hitObject, false) ||
            f.event.HitTextLayer(hitLayer))
            c = 2;
        else
            c = f.vector ? 57 : 21;
    }
    // Runs after the brush and shape rules so that picking a colour with Alt wins over their
    // refusals.
    if (!tool.IsStamp() && (tool.IsBrushKind() || tool.IsShapeKind()) && f.keys.OnlyAltPick())
        c = 19;
    return c;
}

// The object tool over a vector layer's objects or a raster layer's materials.
int32_t ObjectCursor(const TCursorFacts& f, int32_t c)
{
    const CMangaLayer& layer = f.layer;
    const CAnchorInfo& anchor = f.event.GetAnchor();
    if (f.vector && layer.GetVectors().ActiveItem()) {
        const CMangaVectors& objects = layer.GetVectors();
        const CMangaVector* hit = objects.Get(anchor.objectIndex);
        // The condition above guarantees an active item, so it can stand in when the anchor names
        // no object.
        const CMangaVector& object = hit ? *hit : *objects.ActiveItem();
        const int32_t type = object.GetType();
        const bool box = IsBoxObject(type);
        const int32_t mode = f.tool.objectVariant;
        // The tests from here on override one another in order: outline, anchor, object body,
        // empty space, then the view's transform.
        c = 46;
        if (anchor.onOutline)
            c = box ? 21 : (mode == kObjectAdd || f.keys.ShiftLike()) ? 53 : 46;
        if (anchor.onAnchor) {
            if (mode == kObjectSelect || mode == kObjectTransform)
                c = 52;
            if (mode == kObjectDelete) {
                // Anchor numbers from the point count upward stand for edges: with four points, 0
                // to 3 are vertices and 4 onward are edges. An edge in delete mode keeps the code
                // chosen before, unless the object has no vertex to spare.
                const bool edge = !box && anchor.anchorIndex >= PointCount(object);
                if (!HasRemovableVertex(object))
                    c = 21;
                else if (!edge)
                    c = 54;
            }
            if (mode == kObjectTransform)
                c = type == kTypeStroke || type == kTypeLine ? 52 : 21;
            if (f.keys.CtrlLike())
                c = box ? 21 : 54;
            if (f.keys.AltCtrl() && type == kTypeStroke)
                c = 50;
            // Placed after the key rules so that holding Ctrl or Alt cannot lift the refusal for
            // box objects.
            if ((mode == kObjectAdd || mode == kObjectDelete || mode == kObjectTransform) && box)
                c = 21;
            if (type == kTypeBalloon || type == kTypeImage)
                c = 21;
        }
        if (anchor.onObject)
            c = 2;
        if (!anchor.onOutline && !anchor.onAnchor && !anchor.onObject) {
            if (f.keys.CtrlLike())
                c = 49;
            else if (f.keys.ShiftLike())
                c = 48;
        }
        // Comes last in this branch, so a transformed view refuses whatever the anchor allowed.
        if (f.event.GetView()->GetInfo()->IsTransformed())
            c = 21;
    }
    // Holds for a raster layer without materials; one that has them gets its code from the block
    // below.
    if (!f.vector)
        c = 21;
    if (layer.IsRaster() && layer.GetOverlay().HasItems()) {
        const CMangaLayerOverlay& overlay = layer.GetOverlay();
        int index = -1;
        c = overlay.HitTestShape(f.mouse.GetX(), f.mouse.GetY(), index) ? 2 : 0;
        const CMangaLayerOverlayData* selected = overlay.GetItems().ActiveItem();
        // A grabbed handle of the selected material wins over the plain hit test, even where the
        // shape itself was missed.
        if (selected && anchor.materialHandle >= 0)
            c = HandleCursor(anchor.materialHandle, selected->GetKind() == kMaterialPolygon);
    }
    return c;
}

// The divide tool, the selection tools and the layer that may not be edited.
int32_t SelectionCursor(const TCursorFacts& f, int32_t c)
{
    const CMangaTool& tool = f.tool;
    const CMangaLayer& layer = f.layer;
    if (tool.IsDivide()) {
        if (f.vector) {
            const CMangaVector* active = layer.GetVectors().ActiveItem();
            const bool frame = active && (active->GetType() == kTypeFrame || active->GetType() == kTypeFrameRect);
            // Dividing needs a frame as the active object; a vector layer whose active object is
            // something else refuses it.
            c = layer.GetVectors().Count() > 0 && frame ? 62 : 21;
        } else {
            c = layer.GetOverlay().HasFrames() ? 62 : 21;
        }
    }
    if (tool.IsSelectKind() && !tool.IsSelectPen()) {
        // Plain, add (Shift) and subtract (Ctrl) follow each other.
        const int32_t combine = f.event.CombineMode();
        // The codes of a selection tool lie side by side, so the combine mode is added to the
        // first one: a rectangle with mode 1 gives 13, a lasso with mode 1 gives 38.
        if (tool.IsSelectRect())
            c = 12 + combine;
        if (tool.IsSelectEllipse())
            c = 43 + combine;
        if (tool.IsSelectPolygon())
            c = 40 + combine;
        if (tool.IsSelectLasso())
            c = 37 + combine;
        if (tool.IsSelectMagic())
            c = f.event.PointerOnCanvas() ? 15 + combine : 21;
    }
    // Without Shift or Ctrl a press inside the selection gets 28 in place of the tool's own code;
    // with either key held the combine code above stays.
    if (tool.IsSelectKind() && !f.selectPen && !f.keys.ShiftLike() && !f.keys.CtrlLike() &&
        f.event.InsideSelection())
        c = 28;
    if (tool.IsLayerEditTool()) {
        const int active = f.event.GetEngine()->GetLayers().ActiveIndex();
        // The text tool asks about the active layer by its index, the other editing tools about
        // editing in general. The refusal comes after the tool rules, so it replaces what they
        // chose.
        if (!(tool.IsText() ? f.event.CanEditTextTarget(true, active) : f.event.CanEditLayer()))
            c = 21;
    }
    return c;
}

// The floating transform's handles, its inside and its outside.
int32_t FloatingCursor(const TCursorFacts& f, int32_t c)
{
    if (!f.event.FloatingActive())
        return c;
    const TFloatingHandleState& hit = f.event.GetFloatingHandleState();
    // Every branch returns without looking at c, so an active floating transform replaces all tool
    // rules. The key, guide and busy rules in CursorCode still run afterwards.
    switch (hit.lastHit) {
    case TFloatingHandleState::kHandle:
        return f.event.GetView()->GetFloating()->IsFreeTransform() ? HandleCursor(hit.handle, false) : 47;
    case TFloatingHandleState::kInside:
        return 2;
    case TFloatingHandleState::kOutside:
        return 4;
    default:
        return 21;
    }
}

// The curve ruler's buttons, handles and points outside guide editing.
int32_t CurveCursor(const TCursorFacts& f, int32_t c)
{
    const CMangaAlign* align = f.align;
    if (!align || align->IsEditMode() || align->GetSnapMode() != SnapCurve)
        return c;
    double distance = 0.0;
    // A negative result means that no curve point was found for the brush. The distance is filled
    // in but not used here.
    if (f.tool.IsBrushKind() && f.event.GetBrush()->NearestCurvePoint(distance) < 0)
        c = 27;
    // The buttons and handles are laid out in window pixels, so they are compared with the screen
    // position and not with the canvas position in px and py.
    const int sx = TruncToInt(f.mouse.prevScreen.x);
    const int sy = TruncToInt(f.mouse.prevScreen.y);
    // A zero rectangle counts as not hit, which covers buttons and handles that have no place at
    // the moment.
    auto on = [sx, sy](const NRECT& r) { return !r.IsZero() && r.Contains(sx, sy); };
    const auto& buttons = align->guideImages;
    if (on(align->curveButtons)) {
        const NRECT& flip = buttons[CMangaAlign::kButtonFlipHorizontal].rect;
        if (on(buttons[CMangaAlign::kButtonRotate].rect))
            c = 4;
        else if (on(buttons[CMangaAlign::kButtonSnapOff].rect) || on(buttons[CMangaAlign::kButtonFlipVertical].rect) ||
                 on(flip))
            c = 0;
        else if (sx >= flip.x + flip.width)
            c = 2;
    }
    for (const NRECT& handle : align->guideRects)
        if (on(handle))
            c = 0;
    // Tested last, so a control point wins over a button or handle that it overlaps.
    if (f.event.HoverCurveControlPoint() >= 0)
        c = 52;
    return c;
}

} // namespace

int32_t CMangaEvent::CursorCode() const
{
    const CMangaEngine* engine = GetEngine();
    CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    // Code 0 is the answer when there is no layer, tool or view. The mouse object is used without
    // a test below, so it has to exist by then.
    if (!layer || !tool_ || !view_)
        return 0;
    const TCursorFacts f{*this,
                         *tool_,
                         *layer,
                         *mouse_,
                         Keys(),
                         GetAlign(),
                         GetSystem(),
                         control_,
                         SelectPenMode(),
                         layer->IsVector(),
                         layer->IsFolder() || layer->IsText(),
                         KeyHeld(plat::kVkControl),
                         TruncToInt(mouse_->GetX()),
                         TruncToInt(mouse_->GetY())};
    const CMangaTool& tool = *tool_;
    // The four group functions hand the code along: each returns it unchanged when none of its
    // rules applies. Their order is their priority, so moving a call changes which cursor wins.
    int32_t c = BrushCursor(f, 0);
    c = ToolCursor(f, c);
    if (tool.IsObject())
        c = ObjectCursor(f, c);
    c = SelectionCursor(f, c);
    c = FloatingCursor(f, c);

    // Keys and guides, whatever the tool.
    const CKeyState& keys = f.keys;
    // The object tool is left out because ObjectCursor gives this key pair its own meaning on
    // strokes.
    if (!tool.IsObject() && keys.AltCtrl())
        c = 8;
    if (keys.OnlyA())
        c = 35;
    if (!tool.IsStamp() && keys.OnlyAltPick())
        c = 19;
    c = CurveCursor(f, c);
    // Key combinations with Space come after the tool and guide rules because they take over the
    // pointer under any tool; where two of them match, the later one wins.
    if (keys.SpaceCtrlAlt())
        c = 7;
    if (keys.SpaceCtrl())
        c = 6;
    if (keys.RotateKeys())
        c = 59;
    if (keys.OnlySpace())
        c = 3;
    const CMangaViewOverlayButton& button = view_->GetOverlayButton();
    // The button lies over the view in window pixels, so the screen position is tested and the
    // keys above lose to it.
    if (button.visible && button.rect.Contains(TruncToInt(mouse_->prevScreen.x), TruncToInt(mouse_->prevScreen.y)))
        c = 0;
    const CMangaSystem* system = f.system;
    // Reads the raw list and not PendingClickPoints, so even stale points hold off the
    // right-button colour pick until they are dropped.
    if (mouse_->IsDragging() && mouse_->GetButton() == CMangaEventMouse::kButtonSecondary && clickPoints_.empty() &&
        system && system->RightSpoit())
        c = 19;
    // Stays last so that nothing covers the busy code.
    if (CMangaEngine::IsBusy())
        c = 36;
    return c;
}

} // namespace reru
