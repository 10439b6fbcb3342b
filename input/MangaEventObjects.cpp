// The mouse part with the object tool on vector objects and materials, and
// the text tool's picks: presses, hover, drags and releases.

#include <cmath>
#include <cstdlib>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/EditFrame.h"
#include "edit/LayerMove.h"
#include "edit/MaterialCommands.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/MaterialHandles.h"
#include "input/ObjectEdit.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Turns presses, drags and releases of the object and text tools into edits of vector objects,
// text layers and placed materials. The press chooses the drag, saves the old state for undo where
// vertices or materials will change, and leaves flags and starting geometry in the shared anchor
// record or in the mouse object. Later moves act on those flags: vertex drags work from the
// pointer and the saved geometry, while materials and layer moves add the step since the last
// event. The release refreshes what the drag showed only provisionally, commits a pending layer
// move and adds refresh bits to the caller's mask. Moves and releases therefore depend on what the
// press stored.
constexpr uint32_t kMaskTextLayerPick = 0x103;
constexpr uint32_t kMaskBalloonPick = 0x980;
constexpr uint32_t kMaskAnchorEdit = 0x13;
constexpr uint32_t kMaskMaterial = 0x20;
constexpr uint32_t kMaskMaterialList = 0x221;

// The view shows the canvas as it is: vertices can be placed by pointer.
bool PlainView(const CMangaView& view) { return !view.GetInfo()->IsTransformed(); }

// Both screen points are mapped before they are subtracted, so the view's scrolling cancels out
// and its turning and scaling stay in the result. Where the canvas is shown at double size, a step
// of 10 screen pixels gives 5 canvas pixels.
CVector2<double> CanvasDelta(const CMangaView& view, const CVector2<double>& from, double x, double y)
{
    const NPOINT a = view.ScreenToCanvas(from.x, from.y);
    const NPOINT b = view.ScreenToCanvas(x, y);
    return {b.x - a.x, b.y - a.y};
}

// The grid point while grid snapping is on, else the pointer itself.
CVector2<double> SnapTarget(const CMangaEvent& event, const CVector2<double>& current,
                            const CVector2<double>& snapped)
{
    const CMangaAlign* align = event.GetAlign();
    return align && align->GetGridMode() != 0 ? snapped : current;
}

// Has to be called before the object is changed, since the undo step is made from the object as
// passed in. With no undo list the edit still goes ahead, just unrecorded.
void PushObject(CMangaEvent& event, const CMangaVector& object, int layer, int index, const char* name)
{
    if (CMangaUndo* undo = event.GetUndo())
        undo->PushVectorEdit(object, layer, index, name);
}

void PushMaterial(CMangaEvent& event, const CMangaLayer& layer, int index, const char* name)
{
    if (CMangaUndo* undo = event.GetUndo())
        undo->PushMaterialEdit(layer, index, name);
}

// After a material changed during a drag: the quick picture at the view's
// zoom, then the screen.
void ShowMaterialChange(CMangaView& view, CMangaLayer& layer, IRedrawTarget* window)
{
    layer.GetOverlay().RenderLevel(view.GetInfo()->Zoom());
    view.ClearScrollCache();
    view.ClearAndRedraw(window);
}

} // namespace

// --- Press ----------------------------------------------------------------------------------------

void CMangaEventMouse::PressVectorObjects(IRedrawTarget* window, uint32_t& mask)
{
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    const CMangaTool* tool = event->GetTool();
    if (!view || !engine || !tool)
        return;
    CAnchorInfo& anchor = event->GetAnchor();

    // A press on a selected object moves the selection.
    if (tool->IsObject() && anchor.onObject && !IsKeyDown(plat::kVkSpace))
        anchor.objectMove = 1;

    // The text tool takes up the text layer under the pointer.
    bool textPicked = false;
    if (tool->IsText()) {
        int layerIndex = -1;
        if (event->HitTextLayer(layerIndex)) {
            engine->SetCurrentLayer(layerIndex);
            anchor.objectMove = 1;
            mask |= kMaskTextLayerPick;
            // Keeps the balloon search further down from running, so a text layer under the
            // pointer wins over a balloon at the same place and the current layer is not switched
            // a second time.
            textPicked = true;
        }
    }

    if (tool->IsObject() && event->CanEditLayer()) {
        CMangaLayer* layer = engine->GetCurrentLayer();
        if (layer && layer->IsVector())
            PressAnchor(window);
        else if (layer && layer->IsRaster() && layer->GetOverlay().HasItems() && event->NoKeys())
            mask |= PressMaterial(window);
    }

    // Or a balloon of a vector layer, selected alone.
    if (tool->IsText() && !textPicked) {
        int layerIndex = -1, objectIndex = -1;
        // Passing true makes the balloon's layer current as well. The move that follows is added
        // to the current layer, so the layer and the selected object have to agree before
        // objectMove is set.
        if (event->HitTextObject(layerIndex, objectIndex, true)) {
            if (CMangaLayer* layer = engine->GetLayer(layerIndex))
                layer->GetVectors().SelectSingle(objectIndex);
            anchor.objectMove = 1;
            mask |= kMaskBalloonPick;
        }
    }
}

// Tries the vertex edits in a fixed order: insert on the outline, remove, drag a vertex or side,
// then deform the whole line. The first one that applies ends the press. It reads the hit-test
// results left in the anchor by the last hover, and its caller has already made sure that the
// current layer is a vector layer.
void CMangaEventMouse::PressAnchor(IRedrawTarget* window)
{
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    const CMangaTool* tool = event->GetTool();
    CAnchorInfo& anchor = event->GetAnchor();
    const int layerIndex = engine->GetLayers().ActiveIndex();
    CMangaLayer* layer = engine->GetCurrentLayer();
    CMangaVectors& objects = layer->GetVectors();
    const int activeIndex = objects.ActiveIndex();
    CMangaVector* active = objects.ActiveItem();
    const CKeyState keys = event->Keys();
    const bool plain = PlainView(*view);

    // A new vertex where the pointer meets the active object's outline.
    if ((tool->IsObjectVertexAdd() || (keys.ShiftLike() && plain)) && anchor.onOutline) {
        if (anchor.insertIndex != -1 && active && IsPointEditable(*active)) {
            // The undo step comes first because InsertVertex changes the object in place;
            // afterwards the old outline would be gone.
            PushObject(*event, *active, layerIndex, activeIndex, "Anchor (Add)");
            InsertVertex(*active, anchor.insertIndex, anchor.addPoint);
            anchor.recorded = 1;
            RefreshVectorLayer(event, layer, active);
        }
        // Inserting a vertex shifts the numbers of those after it, so the hover results no longer
        // fit. They are dropped even when nothing was inserted, and the next hover finds them
        // anew.
        anchor.onOutline = anchor.onAnchor = 0;
        view->Redraw(window);
        return;
    }

    // anchorIndex counts vertices of the object that was hit. If another object has become active
    // since, the number would point into the wrong outline, so the press is ignored.
    if (!anchor.onAnchor || !plain || !active || anchor.objectIndex != activeIndex)
        return;
    CMangaVector& object = *active;
    const int n = VertexCount(object);

    // Ctrl takes a vertex away, as its pointer shows.
    if ((tool->IsObjectVertexDelete() || keys.CtrlLike()) && IsPointEditable(object)) {
        // Indices from n upwards stand for sides and cannot be removed. The count must also stay
        // at or above the object's minimum: with a minimum of 3, a triangle keeps all its corners
        // and a square can lose one.
        if (anchor.anchorIndex < n && n > MinimumVertices(object)) {
            PushObject(*event, object, layerIndex, activeIndex, "Remove Vertex");
            RemoveVertex(object, anchor.anchorIndex);
            anchor.recorded = 1;
            RefreshVectorLayer(event, layer, &object);
            view->Redraw(window);
        }
        // Returns even when nothing could be removed, so that a refused removal does not turn into
        // a vertex drag.
        return;
    }

    if (tool->IsObjectVertex() && keys.NoKeyOrModifier()) {
        const char* name = "Anchor (Move)";
        if (IsHandleBoxObject(object)) {
            const NRECT& r = object.GetRect();
            // Kept as left, top, right and bottom edges rather than as a size, which is the form
            // DragAnchor hands to DragBoxSides. A box at x 10 with width 30 is saved as 10 and 40.
            anchor.savedRect[0] = r.x;
            anchor.savedRect[1] = r.y;
            anchor.savedRect[2] = double(r.x) + r.width;
            anchor.savedRect[3] = double(r.y) + r.height;
            name = "Anchor (Rect)";
        } else if (IsPointListObject(object) && n > 0) {
            const std::vector<CVector2<double>>& v = object.GetPoints();
            const int index = anchor.anchorIndex;
            auto whole = [](const CVector2<double>& p) {
                return IPOINT(static_cast<int>(p.x), static_cast<int>(p.y));
            };
            if (index >= 0 && index < n) {
                // Indices 0 to n-1 are the vertices themselves. DragAnchor adds whole-pixel
                // offsets to this saved position, so the position is cut to whole pixels too.
                anchor.savedVertex = whole(v[size_t(index)]);
            } else if (index >= n && index < 2 * n) {
                // Indices n to 2n-1 are the sides, each joining vertex index % n to the one after
                // it. With 4 vertices, index 7 is the closing side from vertex 3 back to vertex 0,
                // so both ends are saved.
                anchor.savedVertex = whole(v[size_t(index % n)]);
                anchor.savedNextVertex = whole(v[size_t((index + 1) % n)]);
            }
        }
        anchor.anchorMove = 1;
        view->SetAnchorHighlight(true, anchor.anchorIndex);
        view->Redraw(window);
        // Recorded once at the press, while the object is still untouched. The many moves that
        // follow add no steps of their own, so one undo takes back the whole drag.
        PushObject(*event, object, layerIndex, activeIndex, name);
        anchor.recorded = 1;
        return;
    }

    if (tool->IsObjectVertexPick() && IsDeformable(object)) {
        PushObject(*event, object, layerIndex, activeIndex,
                   IsStroke(object) ? "Transform (Stroke)" : "Transform (Line)");
        anchor.transformPoints = 1;
        // Every move deforms this copy instead of the object's present points, so the deformation
        // does not pile up from one move to the next.
        anchor.savedPoints = VertexPoints(object);
        anchor.recorded = 1;
    }
}

// Looks for a handle of the selected material first, then a cell of the button bar, then a
// material's own shape, so handles and buttons stay reachable where they lie over a picture. Only
// the bar's list commands return refresh bits; a drag started here gets its bits at release.
uint32_t CMangaEventMouse::PressMaterial(IRedrawTarget* window)
{
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    CAnchorInfo& anchor = event->GetAnchor();
    const int layerIndex = engine->GetLayers().ActiveIndex();
    CMangaLayer& layer = *engine->GetCurrentLayer();
    CMangaLayerOverlayItems& items = layer.GetOverlay().GetItems();
    const int sx = static_cast<int>(pressScreenExact.x);
    const int sy = static_cast<int>(pressScreenExact.y);

    const int handle = HitTestMaterial(event, sx, sy);
    if (handle >= 0) {
        anchor.materialHandle = handle;
        anchor.materialStretch = 1;
        PushMaterial(*event, layer, layerIndex, "Stretch Material");
        return 0;
    }

    const NRECT& bar = view->GetAux()->GetMaterialBarRect();
    // The height test also protects the division below, because a bar without height has no cells.
    if (bar.height > 0 && bar.Contains(sx, sy)) {
        const CMangaLayerOverlayData* selected = items.ActiveItem();
        // Cells are as wide as the bar is high. In a bar 24 pixels high, a press 50 pixels from
        // its left edge falls in cell 50 / 24 = 2.
        const int cell = (sx - bar.x) / bar.height;
        switch (cell) {
        case kMaterialCellRotate:
            if (selected && selected->IsBitmap()) {
                materialRotating = 1;
                PushMaterial(*event, layer, layerIndex, "Rot Material");
            }
            // The press counts as used even when the material cannot be turned; otherwise it would
            // fall through and take up a material lying behind the bar.
            return 0;
        case kMaterialCellUp:
        case kMaterialCellDown:
        case kMaterialCellDelete:
            if (cell == kMaterialCellUp)
                MoveMaterialUp(event, "Upper");
            else if (cell == kMaterialCellDown)
                MoveMaterialDown(event, "Lower");
            else
                DeleteMaterial(event);
            view->ClearScrollCache();
            view->ClearAndRedraw(window);
            return kMaskMaterialList;
        case kMaterialCellSettings:
            event->OpenMaterialSettings(window);
            return 0;
        default:
            return 0;
        }
    }

    // The topmost material under the pointer is taken up and moved.
    int index = -1;
    if (layer.GetOverlay().HitTestShape(std::trunc(current.x), std::trunc(current.y), index)) {
        // The moves act on the active item of the list, so the material that was hit must be
        // selected before the drag begins.
        items.SelectSingle(index);
        materialMoving = 1;
        PushMaterial(*event, layer, layerIndex, "Move Material");
        view->Redraw(window);
    }
    return 0;
}

// --- Move -----------------------------------------------------------------------------------------

void CMangaEventMouse::MoveVectorObjects(IRedrawTarget* window, const CVector2<double>& previous, uint32_t& /*mask*/)
{
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    const CMangaTool* tool = event->GetTool();
    if (!view || !engine || !tool)
        return;
    CAnchorInfo& anchor = event->GetAnchor();
    CMangaLayer* layer = engine->GetCurrentLayer();
    const int sx = static_cast<int>(prevScreen.x);
    const int sy = static_cast<int>(prevScreen.y);

    // What a press here would do, for the pointer's shape.
    if (tool->IsObject() && !anchor.IsEditing() && !anchor.materialStretch && !materialMoving && !materialRotating) {
        // Runs only while no edit is under way. During a drag the handle chosen at the press has
        // to stay in force, even when the pointer passes over another one.
        HitTestObjectHandles(event, sx, sy, anchor);
        anchor.materialHandle = layer && layer->IsRaster() ? HitTestMaterial(event, sx, sy) : -1;
    }

    const bool plain = PlainView(*view);
    if (anchor.anchorMove && event->Keys().NoKeyOrModifier() && plain)
        DragAnchor(window);

    if (anchor.transformPoints && event->NoKeys() && plain && layer && layer->IsVector()) {
        CMangaVectors& objects = layer->GetVectors();
        // The object is looked up by its index on every move, and an index that no longer leads to
        // an object simply leaves the drag without effect.
        if (CMangaVector* object = objects.Get(anchor.objectIndex)) {
            const CVector2<double> target = SnapTarget(*event, current, currentSnapped);
            // The new points come from the saved ones and the present target alone, so dragging
            // back to the start also brings back the shape.
            SetVertexPoints(*object, DeformPoints(anchor.savedPoints, anchor.anchorIndex, target));
            view->ClearAndRedraw(window);
        }
    }

    // Material drags.
    if (dragging && layer && (materialMoving || materialRotating || anchor.materialStretch)) {
        CMangaLayerOverlayData* item = layer->GetOverlay().GetItems().ActiveItem();
        if (item) {
            // The step runs from the previous screen position to the present one. Moving and
            // stretching add it to what earlier events did, so each event must be applied exactly
            // once.
            const CVector2<double> delta = CanvasDelta(*view, previous, prevScreen.x, prevScreen.y);
            if (materialMoving)
                MoveMaterial(*item, delta.x, delta.y);
            if (materialRotating) {
                const CVector2<double> c = item->Centre();
                const NPOINT centre = view->CanvasToScreen(c.x, c.y);
                // The turn is the change of the pointer's angle around the material's centre, in
                // radians. Moving from directly right of the centre to directly below it gives pi
                // / 2 - 0, a quarter turn, since screen y grows downwards.
                double d = std::atan2(prevScreen.y - centre.y, prevScreen.x - centre.x) -
                    std::atan2(previous.y - centre.y, previous.x - centre.x);
                // In a mirrored view a turn that looks clockwise runs the other way on the canvas,
                // so its sign is reversed.
                if (view->GetInfo()->IsMirrored())
                    d = -d;
                item->GetProp().rot += d;
            }
            if (anchor.materialStretch)
                StretchMaterial(*item, anchor.materialHandle, current, delta.x, delta.y);
            ShowMaterialChange(*view, *layer, window);
        }
    }

    // Objects, a text layer or a balloon follow the pointer as a pending
    // move of their layer.
    if (dragging && anchor.objectMove && layer && event->CanEditLayer() && (plain || tool->IsText())) {
        const CVector2<double> delta = CanvasDelta(*view, previous, prevScreen.x, prevScreen.y);
        if (delta.x == 0.0 && delta.y == 0.0)
            return;
        // Only adds to the layer's pending offset; the move becomes an undo step when
        // CommitObjectMove runs at the release.
        layer->AddMove(delta.x, delta.y);
        view->RedrawHalf(window);
        event->UpdateMoveText();
    }
}

// Applies the whole distance since the press to the geometry saved there, so rounding does not add
// up over many small moves. Box objects, point lists and strokes each take their own path, and
// index has the meaning given to it in PressAnchor.
void CMangaEventMouse::DragAnchor(IRedrawTarget* window)
{
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    CAnchorInfo& anchor = event->GetAnchor();
    CMangaVector* object = layer && layer->IsVector() ? layer->GetVectors().Get(anchor.objectIndex) : nullptr;
    if (!view || !object)
        return;
    const bool shift = IsKeyDown(plat::kVkShift);
    int dx = static_cast<int>(currentSnapped.x - pressSnapped.x);
    int dy = static_cast<int>(currentSnapped.y - pressSnapped.y);
    // Shift keeps the drag on one axis.
    if (shift) {
        // The longer direction wins, and a tie goes to the vertical: 8 across and -3 down becomes
        // 8 and 0, while 5 and 5 becomes 0 and 5.
        if (std::abs(dx) > std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    const int index = anchor.anchorIndex;
    if (IsHandleBoxObject(*object)) {
        int x = 0, y = 0, w = 0, h = 0;
        DragBoxSides(anchor.savedRect, index, static_cast<int>(currentSnapped.x), static_cast<int>(currentSnapped.y),
                     x, y, w, h);
        SetObjectBox(*object, x, y, w, h);
    } else if (IsPointListObject(*object)) {
        const int n = VertexCount(*object);
        const IPOINT& a = anchor.savedVertex;
        const IPOINT& b = anchor.savedNextVertex;
        if (index >= 0 && index < n) {
            // Without Shift the vertex goes straight to the snapped pointer. With Shift it is
            // placed from its saved position, as only that keeps the other coordinate where it
            // was.
            SetVertex(*object, index, shift ? CVector2<double>(a.x + dx, a.y + dy) : currentSnapped);
        } else if (index >= n && index < 2 * n) {
            // Both ends of the side get the same offset, so it keeps its length and direction
            // while the neighbouring sides stretch.
            SetVertex(*object, index % n, CVector2<double>(a.x + dx, a.y + dy));
            SetVertex(*object, (index + 1) % n, CVector2<double>(b.x + dx, b.y + dy));
        }
    } else if (IsStroke(*object)) {
        // Strokes follow the free pointer unless the grid is on, whereas a single vertex of a
        // point list takes the snapped position.
        SetVertex(*object, index, SnapTarget(*event, current, currentSnapped));
    }
    view->ClearAndRedraw(window);
}

// An object move ends with the layer move commit, which records "Move Vector", "Move
// Layer", "Move Text" or "Move Layers" and redraws what moved.
uint32_t CMangaEventMouse::CommitObjectMove(IRedrawTarget* window)
{
    // An empty mask means that there is nothing to report, and the redraw is then skipped.
    const uint32_t mask = CommitLayerMove(event, 0);
    if (CMangaView* view = event->GetView(); view && mask)
        view->Redraw(window);
    return mask;
}

// --- Release --------------------------------------------------------------------------------------

void CMangaEventMouse::ReleaseVectorObjects(IRedrawTarget* window, double x, double y, uint32_t& mask)
{
    CMangaView* view = event->GetView();
    CMangaEngine* engine = event->GetEngine();
    if (!view || !engine)
        return;
    CAnchorInfo& anchor = event->GetAnchor();
    CMangaLayer* layer = engine->GetCurrentLayer();
    // A release can arrive without a usable position. Converting such a value to int is undefined
    // in C++, so only the hit tests are left out and the edit is still completed.
    const bool finite = std::isfinite(x) && std::isfinite(y);

    if ((anchor.anchorMove || anchor.transformPoints) && layer && layer->IsVector()) {
        // During the drag only the object's geometry was changed and the view redrawn. The layer
        // is brought up to date here, once.
        RefreshVectorLayer(event, layer, layer->GetVectors().Get(anchor.objectIndex));
        view->SetAnchorHighlight(false, -1);
        view->Redraw(window);
        mask |= kMaskAnchorEdit;
        if (finite)
            HitTestObjectHandles(event, static_cast<int>(x), static_cast<int>(y), anchor);
    }
    if (anchor.objectMove) {
        CWaitCursorScope wait;
        mask |= CommitObjectMove(window);
        if (finite)
            HitTestObjectHandles(event, static_cast<int>(x), static_cast<int>(y), anchor);
    }

    // A material ends its drag with whole-pixel frames and a full picture.
    const bool placed = materialMoving || materialRotating;
    // The flags are copied and then cleared ahead of the layer check, so a material drag ends even
    // if there is no current layer any more.
    const bool stretched = anchor.materialStretch != 0;
    materialMoving = materialRotating = 0;
    anchor.materialStretch = 0;
    if ((placed || stretched) && layer) {
        if (CMangaLayerOverlayData* item = layer->GetOverlay().GetItems().ActiveItem())
            item->Normalize();
        layer->GetOverlay().Render();
        view->ClearScrollCache();
        view->ClearAndRedraw(window);
        if (stretched)
            engine->SetModified();
        mask |= kMaskMaterial;
    }
}

} // namespace reru
