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
#include "foundation/imaging/MangaSystem.h"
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
    return int32_t(object.GetType() == kTypeStroke ? object.GetStrokePoints().size() : object.GetPoints().size());
}

// A vertex can be removed while more than the least the object needs remain.
bool HasRemovableVertex(const CMangaVector& object)
{
    const int32_t type = object.GetType();
    if (!IsPointBased(object))
        return false;
    const int32_t least = type == kTypeLine ? 2 : 3;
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
    if (corner || handle % 2 == 0)
        return 47;
    return handle == 1 || handle == 5 ? 56 : 55;
}

} // namespace

int32_t CMangaEvent::CursorCode() const
{
    const CMangaEngine* engine = GetEngine();
    CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (!layer || !tool_ || !view_)
        return 0;
    const CMangaTool& tool = *tool_;
    const CKeyState keys = Keys();
    const CMangaAlign* align = GetAlign();
    const CMangaSystem* system = GetSystem();
    const bool selectPen = SelectPenMode();
    const bool vector = layer->IsVector();
    const bool folderOrText = layer->IsFolder() || layer->IsText();
    const bool ctrl = KeyHeld(plat::kVkControl);
    const int px = TruncToInt(mouse_->GetX());
    const int py = TruncToInt(mouse_->GetY());
    int32_t c = 0;

    // Brushes.
    bool brushLike = false;
    if (tool.IsBrush() || tool.IsDot()) {
        brushLike = true;
        const bool eraserEnd = tablet_ && tablet_->IsOpen() && tablet_->GetAltitude() < 0;
        c = eraserEnd ? 10 : 1;
    }
    if (tool.IsEraser()) {
        brushLike = true;
        c = 10;
    }
    if (tool.IsStamp()) {
        brushLike = true;
        c = control_ && control_->stampMode == 1 ? 58 : keys.OnlyAltStamp() ? 23 : 22;
    }
    if (selectPen) {
        brushLike = true;
        c = system && system->GetSelectPenErase() == 1 ? 10 : 1;
    }
    if (tool.IsBrushKind() || selectPen) {
        if (keys.OnlyZ())
            c = 32;
        if (!selectPen && (vector || folderOrText))
            c = 21;
    }
    if (brushLike && !(align && align->IsEditMode())) {
        if (mouse_->IsDragging() && mouse_->GetButton() == CMangaEventMouse::kButtonSecondary && c != 21)
            c = 10;
        if (align && align->GetSnapMode() != SnapNone && c != 21)
            c = 29;
        if (!selectPen) {
            const bool shaped = control_ && control_->brushShapeMode != BrushShapeFreehand;
            if (temporaryMode_ == TemporaryStraightLine || shaped)
                c = vector ? 21 : 32;
            if (SelectionAt() == 0)
                c = 27;
            if (layer->Is32bpp() && layer->ProtectAlpha() &&
                (layer->GetTile32().GetPixel(px - layer->OffsetX(), py - layer->OffsetY()) >> 24) == 0)
                c = 27;
            if (!brush_->LayerAccepts())
                c = 21;
        }
    }

    // Navigation and pickers.
    if (tool.IsHandMove() || mouse_->temporaryHand)
        c = 3;
    if (tool.IsHandRot() || mouse_->temporaryRotate)
        c = 59;
    if (tool.IsSpoit())
        c = PointerOnCanvas() ? 19 : 21;
    if (tool.IsRuler())
        c = 20;
    if (tool.IsViewAlt4())
        c = 7;
    if (tool.IsViewAlt3())
        c = 6;

    // The move tool.
    if (tool.IsMoveDefault()) {
        c = 21;
        if (LayerMovable(*layer))
            c = layer->GetGroup() < 0 && !layer->IsFolder() ? 2 : 26;
        if (!vector && InsideSelection())
            c = ctrl ? 34 : 33;
    }
    if (tool.IsMoveAlt())
        c = LayerRotatable(*layer) ? 4 : 21;

    // Shapes, gradients and text.
    if (tool.IsShapeKind()) {
        int32_t shape = tool.IsBucket() ? 18 : 8;
        if (tool.IsBucket()) {
            uint32_t colour = 0;
            if (control_ && control_->bucketProtect && !ctrl &&
                PickDocumentColour(*GetEngine(), px, py, false, false, colour) && (colour & 0xFFFFFFu) == 0)
                shape = 21;
            if (vector)
                shape = 21;
        }
        c = CanShapeAct() && !folderOrText ? shape : 21;
    }
    if (tool.IsGrad())
        c = vector || folderOrText ? 21 : 30;
    if (tool.IsText()) {
        int hitLayer = -1, hitObject = -1;
        // A look without selecting changes nothing.
        if (const_cast<CMangaEvent*>(this)->HitTextObject(hitLayer, hitObject, false) || HitTextLayer(hitLayer))
            c = 2;
        else
            c = vector ? 57 : 21;
    }
    if (!tool.IsStamp() && (tool.IsBrushKind() || tool.IsShapeKind()) && keys.OnlyAltPick())
        c = 19;

    // The object tool.
    if (tool.IsObject() && vector && layer->GetVectors().ActiveItem()) {
        const CMangaVectors& objects = layer->GetVectors();
        const CMangaVector* hit = objects.Get(anchor_.objectIndex);
        const CMangaVector& object = hit ? *hit : *objects.ActiveItem();
        const int32_t type = object.GetType();
        const bool box = IsBoxObject(type);
        const int32_t mode = tool.objectVariant;
        c = 46;
        if (anchor_.onOutline)
            c = box ? 21 : (mode == kObjectAdd || keys.ShiftLike()) ? 53 : 46;
        if (anchor_.onAnchor) {
            if (mode == kObjectSelect || mode == kObjectTransform)
                c = 52;
            if (mode == kObjectDelete) {
                const bool edge = !box && anchor_.anchorIndex >= PointCount(object);
                if (!HasRemovableVertex(object))
                    c = 21;
                else if (!edge)
                    c = 54;
            }
            if (mode == kObjectTransform)
                c = type == kTypeStroke || type == kTypeLine ? 52 : 21;
            if (keys.CtrlLike())
                c = box ? 21 : 54;
            if (keys.AltCtrl() && type == kTypeStroke)
                c = 50;
            if ((mode == kObjectAdd || mode == kObjectDelete || mode == kObjectTransform) && box)
                c = 21;
            if (type == kTypeBalloon || type == kTypeImage)
                c = 21;
        }
        if (anchor_.onObject)
            c = 2;
        if (!anchor_.onOutline && !anchor_.onAnchor && !anchor_.onObject) {
            if (keys.CtrlLike())
                c = 49;
            else if (keys.ShiftLike())
                c = 48;
        }
        if (view_->GetInfo()->IsTransformed())
            c = 21;
    }
    if (tool.IsObject() && !vector)
        c = 21;
    if (tool.IsObject() && layer->IsRaster() && layer->GetOverlay().HasItems()) {
        const CMangaLayerOverlay& overlay = layer->GetOverlay();
        int index = -1;
        c = overlay.HitTestShape(mouse_->GetX(), mouse_->GetY(), index) ? 2 : 0;
        const CMangaLayerOverlayData* selected = overlay.GetItems().ActiveItem();
        if (selected && anchor_.materialHandle >= 0)
            c = HandleCursor(anchor_.materialHandle, selected->GetKind() == kMaterialPolygon);
    }

    // The divide tool and the selection tools.
    if (tool.IsDivide()) {
        if (vector) {
            const CMangaVector* active = layer->GetVectors().ActiveItem();
            const bool frame = active && (active->GetType() == kTypeFrame || active->GetType() == kTypeFrameRect);
            c = layer->GetVectors().Count() > 0 && frame ? 62 : 21;
        } else {
            c = layer->GetOverlay().HasFrames() ? 62 : 21;
        }
    }
    if (tool.IsSelectKind() && !tool.IsSelectPen()) {
        const int32_t combine = CombineMode();
        if (tool.IsSelectRect())
            c = 12 + combine;
        if (tool.IsSelectEllipse())
            c = 43 + combine;
        if (tool.IsSelectPolygon())
            c = 40 + combine;
        if (tool.IsSelectLasso())
            c = 37 + combine;
        if (tool.IsSelectMagic())
            c = PointerOnCanvas() ? 15 + combine : 21;
    }
    if (tool.IsSelectKind() && !selectPen && !keys.ShiftLike() && !keys.CtrlLike() && InsideSelection())
        c = 28;
    if (tool.IsLayerEditTool()) {
        const bool editable =
            tool.IsText() ? CanEditTextTarget(true, engine->GetLayers().ActiveIndex()) : CanEditLayer();
        if (!editable)
            c = 21;
    }

    // The floating transform's handles.
    if (FloatingActive()) {
        const CMangaViewFloating& floating = *view_->GetFloating();
        switch (floatingHit_.lastHit) {
        case TFloatingHandleState::kHandle:
            c = floating.IsFreeTransform() ? HandleCursor(floatingHit_.handle, false) : 47;
            break;
        case TFloatingHandleState::kInside:
            c = 2;
            break;
        case TFloatingHandleState::kOutside:
            c = 4;
            break;
        default:
            c = 21;
            break;
        }
    }

    // Keys and guides, whatever the tool.
    if (!tool.IsObject() && keys.AltCtrl())
        c = 8;
    if (keys.OnlyA())
        c = 35;
    if (!tool.IsStamp() && keys.OnlyAltPick())
        c = 19;
    if (align && !align->IsEditMode() && align->GetSnapMode() == SnapCurve) {
        double distance = 0.0;
        if (tool.IsBrushKind() && brush_->NearestCurvePoint(distance) < 0)
            c = 27;
        const int sx = TruncToInt(mouse_->prevScreen.x);
        const int sy = TruncToInt(mouse_->prevScreen.y);
        const auto& buttons = align->guideImages;
        auto on = [sx, sy](const NRECT& r) { return !r.IsZero() && r.Contains(sx, sy); };
        if (on(align->curveButtons)) {
            const NRECT& flip = buttons[CMangaAlign::kButtonFlipHorizontal].rect;
            if (on(buttons[CMangaAlign::kButtonRotate].rect))
                c = 4;
            else if (on(buttons[CMangaAlign::kButtonSnapOff].rect) ||
                     on(buttons[CMangaAlign::kButtonFlipVertical].rect) || on(flip))
                c = 0;
            else if (sx >= flip.x + flip.width)
                c = 2;
        }
        for (const NRECT& handle : align->guideRects)
            if (on(handle))
                c = 0;
        if (HoverCurveControlPoint() >= 0)
            c = 52;
    }
    if (keys.SpaceCtrlAlt())
        c = 7;
    if (keys.SpaceCtrl())
        c = 6;
    if (keys.RotateKeys())
        c = 59;
    if (keys.OnlySpace())
        c = 3;
    if (const CMangaViewOverlayButton& button = view_->GetOverlayButton();
        button.visible && button.rect.Contains(TruncToInt(mouse_->prevScreen.x), TruncToInt(mouse_->prevScreen.y)))
        c = 0;
    if (mouse_->IsDragging() && mouse_->GetButton() == CMangaEventMouse::kButtonSecondary && clickPoints_.empty() &&
        system && system->RightSpoit())
        c = 19;
    if (CMangaEngine::IsBusy())
        c = 36;
    return c;
}

} // namespace reru
