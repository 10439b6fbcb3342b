/*
 * Turns pending moves into real ones. A drag or command adds a distance to the layers through
 * AddMoveToGroup; CommitLayerMove then has MoveLayers round it to whole pixels, shift one layer or
 * a group and record the step, and clears what is pending. CommitFloatingMove does the same for
 * selected pixels lifted off a layer, and takes the selection along when they were cut. Alignment
 * works out a distance from the content's bounds and either shifts the layer directly or, for a
 * folder, goes through the group move.
 */
#include "edit/LayerMove.h"

#include <cmath>
#include <vector>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/CommandTarget.h"
#include "edit/EditFrame.h"
#include "imaging/MangaSystem.h"
#include "image/ImageTile.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

// Returned by MoveLayers when the current layer's pending distance rounds to zero, to tell that
// case from the plain 0 of a refused move.
constexpr uint32_t kNothingMoved = 0x100;
constexpr uint32_t kMoved = 0x123;

// A pending distance in whole pixels, an exact half going up. Distances far
// beyond any canvas are kept inside the integer range.
int WholePixels(double d)
{
    // Infinity and NaN have no integer value, so they count as no move. For the rest, 2.5 gives 3,
    // -2.5 gives -2 and 0.4 gives 0.
    if (!std::isfinite(d))
        return 0;
    const double r = std::floor(d + 0.5);
    // Converting a double outside the range of int is undefined in C++, so the limit must be
    // applied before the cast.
    if (r > 1e9)
        return 1000000000;
    if (r < -1e9)
        return -1000000000;
    return int(r);
}

CMangaEngine* EngineOf(IMangaInput* event)
{
    CMangaView* view = event ? event->GetView() : nullptr;
    return view ? view->GetEngine() : nullptr;
}

// Uses the document's alignment setting, grid and resolution; without a system object there is no
// grid to pass.
void SnapObject(CMangaVector& object, const CMangaEngine& engine)
{
    const CMangaSystem* system = engine.GetSystem();
    object.Snap(engine.GetAlign(), system ? &system->GetGrid() : nullptr, engine.GetDpi());
}

uint32_t MoveSingle(IMangaInput* event, const TCommandTarget& t, CMangaLayer& layer, int index, int dx, int dy,
                    uint8_t snap)
{
    // The distance has already been read into dx and dy, so the pending moves can go first. That
    // way no return below leaves one behind.
    ClearLayerMoves(event);
    if (!layer.Visible() || layer.Locked())
        return 0;
    CMangaVectors& objects = layer.GetVectors();
    if (layer.IsVector() && objects.ActiveItem()) {
        if (!layer.CanTransform())
            return 0;
        // Hidden objects stay where they are even when selected. CenterVectors in the mirror code
        // moves its objects under the same test, which has to agree with what the vector move step
        // holds.
        if (objects.SelectedCount() > 0) {
            t.undo->PushVectorMove(layer, index, dx, dy, "Move Vector");
            for (int k = 0; k < objects.Count(); ++k) {
                CMangaVector* object = objects.Get(k);
                if (!objects.IsSelected(k) || !object->IsVisible())
                    continue;
                object->Offset(dx, dy);
                if (snap)
                    SnapObject(*object, *t.engine);
                object->UpdateThumbnail();
            }
            RefreshVectorLayer(event, &layer, objects.ActiveItem());
        }
    } else if (layer.IsRaster() && layer.CanTransform()) {
        // The step stores only the distance and not the pixels, so it must be given exactly what
        // Trim is given.
        t.undo->PushLayerOffset(layer, index, dx, dy, "Move Layer");
        layer.Trim(dx, dy);
        RefreshLayer(t.view, &layer);
    } else if (layer.IsText()) {
        t.undo->PushLayerOffset(layer, index, dx, dy, "Move Text");
        layer.Trim(dx, dy);
        RefreshLayer(t.view, &layer);
    }
    return kMoved;
}

uint32_t MoveGroup(IMangaInput* event, const TCommandTarget& t, int dx, int dy)
{
    CMangaEngine& engine = *t.engine;
    std::vector<int32_t> moved;
    for (int j = 0; j < engine.GetLayers().Count(); ++j) {
        CMangaLayer* layer = engine.GetLayer(j);
        // Each layer moves by its own pending distance, but the undo step below holds the single
        // pair dx, dy of the current layer. The distances therefore have to agree, as they do when
        // AddMoveToGroup has set them all.
        const int kx = WholePixels(layer->MoveX()), ky = WholePixels(layer->MoveY());
        if (kx == 0 && ky == 0)
            continue;
        // Nothing gives a locked layer a pending move; one that has it
        // anyway still must not change.
        if (engine.IsLockedWithParents(j))
            continue;
        moved.push_back(j);
        if (layer->IsVector()) {
            CMangaVectors& objects = layer->GetVectors();
            // In a group move the layer goes as a whole, so every object moves, whether selected
            // or visible or not; MoveSingle is the one that looks at the selection.
            for (int k = 0; k < objects.Count(); ++k) {
                objects.Get(k)->Offset(kx, ky);
                objects.Get(k)->UpdateThumbnail();
            }
            RefreshLayer(t.view, layer, false);
        } else if (layer->IsText()) {
            layer->Trim(kx, ky);
            RefreshLayer(t.view, layer, false);
        } else if (layer->IsRaster()) {
            layer->Trim(kx, ky);
            RefreshLayer(t.view, layer, false);
        }
    }
    // Only now, because the loop above reads the pending distances.
    ClearLayerMoves(event);
    if (!moved.empty()) {
        RefreshLayer(t.view, engine.GetCurrentLayer());
        // Recorded after the move: undoing it moves the layers back.
        t.undo->PushLayersOffset(moved, dx, dy, "Move Layers");
    }
    return kMoved;
}

} // namespace

void ClearLayerMoves(IMangaInput* event)
{
    CMangaEngine* engine = EngineOf(event);
    if (!engine)
        return;
    for (int i = 0; i < engine->GetLayers().Count(); ++i)
        engine->GetLayer(i)->SetMove(0.0, 0.0);
}

uint32_t MoveLayers(IMangaInput* event, uint8_t snap)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return 0;
    CMangaEngine& engine = *t.engine;
    CMangaLayer* layer = engine.GetCurrentLayer();
    if (!layer)
        return 0;
    const int index = engine.GetLayers().ActiveIndex();
    // The current layer decides for all: if its distance rounds to zero, the others are not looked
    // at.
    const int dx = WholePixels(layer->MoveX()), dy = WholePixels(layer->MoveY());
    if (dx == 0 && dy == 0)
        return kNothingMoved;
    // A group, a folder or a second selected layer sends the move to MoveGroup. Only the single
    // path knows about snapping.
    const bool single =
        layer->GetGroup() == -1 && !layer->IsFolder() && engine.GetLayers().SelectedCount() <= 1;
    if (single)
        return MoveSingle(event, t, *layer, index, dx, dy, snap);
    return MoveGroup(event, t, dx, dy);
}

// Clears once more because MoveLayers can return before it reaches a clearing call, for example
// after a drag of 0.4 pixels. Otherwise that rest would be added to the next move.
uint32_t CommitLayerMove(IMangaInput* event, uint8_t snap)
{
    const uint32_t mask = MoveLayers(event, snap);
    ClearLayerMoves(event);
    return mask;
}

// Ends a drag of lifted pixels. Every path that finds a move in progress finishes it, even when
// the source layer is gone or can't take the pixels.
uint32_t CommitFloatingMove(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return 0;
    CMangaEngine& engine = *t.engine;
    CMangaViewFloating& floating = *t.view->GetFloating();
    if (!floating.IsMoving())
        return 0;
    // The move belongs to the layer the pixels were lifted off, whichever is current now.
    CMangaLayer* layer = floating.SourceLayer();
    const int index = floating.SourceIndex();
    if (!layer) {
        floating.End();
        return kMoved;
    }
    CWaitCursorScope wait;
    if (!layer->Visible() || layer->Locked() || layer->IsVector()) {
        // A layer that takes no move gets its own pixels back.
        floating.RestoreLayer(layer);
        floating.End();
        RefreshLayer(t.view, layer);
        return kMoved;
    }
    CMangaSelect* select = engine.GetSelects().ActiveItem();
    // Read before the layer is restored and the move committed, since the same distance is needed
    // again for the selection at the end.
    const bool lock = floating.AxisLock();
    const int mx = WholePixels(floating.MoveX(lock)), my = WholePixels(floating.MoveY(lock));
    // The lifted pixels go back first, so that the undo step is taken from the layer as it was
    // before the drag; CommitMove then makes the change.
    floating.RestoreLayer(layer);
    // A folder has no pixels of its own: what moves are its members', all of them in one step.
    int first = 0, last = -1;
    const bool folder = layer->IsFolder();
    if (folder && !engine.GetFolderRange(index, first, last)) {
        floating.End();
        RefreshLayer(t.view, layer);
        return kMoved;
    }
    if (mx != 0 || my != 0) {
        const NRECT r = floating.MoveRect(layer, engine.IsDragShift());
        const bool cut = floating.IsCut();
        const char* name = cut ? "Move Selected" : "Copy Selected";
        // A cut changes the selection too, so its mask goes into the step; a copy leaves the
        // selection where it is. A folder records its whole range of layers in place of one
        // rectangle.
        if (folder && cut && select)
            t.undo->PushLayerRangeAndMask(engine, first, last, *select, name);
        else if (folder)
            t.undo->PushLayerRange(engine, first, last, name);
        else if (cut && select)
            t.undo->PushMoveSelected(*layer, index, *select, r, name);
        else
            t.undo->PushCopySelected(*layer, index, r, name);
        floating.CommitMove();
        // For a layer that is not a folder the range is still 0 to -1, so the loop does not run.
        for (int j = first; j < last; ++j)
            if (CMangaLayer* member = engine.GetLayer(j); member && member->IsRaster())
                RefreshLayer(t.view, member, false);
        if (cut && select) {
            // The selection follows the pixels it lifted.
            CImageTile8& mask = select->GetImage();
            // The mask is drawn back onto itself at another place, which needs a copy to read
            // from. If the copy fails, the mask keeps its old position.
            CImageTile8 before;
            if (before.Copy(mask)) {
                mask.Clear();
                CImageTile8::DrawRecord add;
                add.mode = 7;
                mask.BltEx(add, mx, my, before);
                mask.Compact();
                select->GetAnts().Build(mask);
                const NRECT b = mask.TileBounds();
                RefreshSelectReplaced(t.view, select, b.x, b.y, b.width, b.height);
            }
        }
    } else {
        // A distance of zero is committed as well, but without an undo step.
        floating.CommitMove();
    }
    RefreshLayer(t.view, layer);
    return kMoved;
}

void AddMoveToGroup(IMangaInput* event, double dx, double dy)
{
    CMangaEngine* engine = EngineOf(event);
    const CMangaLayer* current = engine ? engine->GetCurrentLayer() : nullptr;
    // A non-finite distance is refused here, before it can be added to a layer's pending move.
    if (!current || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const int group = current->GetGroup();
    const auto& layers = engine->GetLayers();
    for (int k = 0; k < layers.Count(); ++k) {
        CMangaLayer* layer = engine->GetLayer(k);
        // A folder takes its contents and its group along, and the selection is not asked. Any
        // other layer takes the selected layers and its group. Group -1 means none and has to be
        // excluded, or all ungrouped layers would count as one group.
        bool moves;
        if (current->IsFolder())
            moves = layer == current || engine->IsInside(k, current->GetId()) ||
                    (group != -1 && layer->GetGroup() == group);
        else
            moves = layers.IsSelected(k) ||
                    (group != -1 && (layer->GetGroup() == group || engine->IsInGroupWithParents(k, group)));
        if (moves && !engine->IsLockedWithParents(k))
            layer->AddMove(dx, dy);
    }
}

uint32_t MoveLayerGroupBy(IMangaInput* event, int dx, int dy)
{
    // A move by a command is no drag: an axis lock left from the last drag
    // must not drop one of its components.
    if (CMangaEngine* engine = EngineOf(event))
        engine->SetDragShift(false);
    AddMoveToGroup(event, dx, dy);
    return CommitLayerMove(event, 0);
}

// Adds the top left corner the bounds should have. Positions run row by row from 0 at the top left
// to 8 at the bottom right. On a 1000 by 800 canvas, bounds of 200 by 100 at position 5 add 800 to
// x and 400 - 50 = 350 to y.
void AlignOffset(const CMangaEngine& engine, const NRECT& bounds, int& x, int& y, int position)
{
    const int w = engine.GetWidth(), h = engine.GetHeight();
    const int cx = w / 2 - bounds.width / 2, cy = h / 2 - bounds.height / 2;
    const int right = w - bounds.width, bottom = h - bounds.height;
    static constexpr int kColumn[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    static constexpr int kRow[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    if (position < 0 || position > 8)
        return;
    x += kColumn[position] == 1 ? cx : kColumn[position] == 2 ? right : 0;
    y += kRow[position] == 1 ? cy : kRow[position] == 2 ? bottom : 0;
}

void AlignLayer(IMangaInput* event, int position)
{
    if (position < 0 || position > 8)
        return;
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    CMangaLayer* layer = engine.GetCurrentLayer();
    if (!layer)
        return;
    const int index = engine.GetLayers().ActiveIndex();
    if (layer->IsFolder()) {
        const NRECT b = engine.GetFolderBounds(true);
        if (b.width <= 0 || b.height <= 0)
            return;
        // Starting from the negated corner makes the result a distance: a folder at x 30 with the
        // target 800 moves by 770.
        int dx = -b.x, dy = -b.y;
        AlignOffset(engine, b, dx, dy, position);
        if (dx != 0 || dy != 0)
            MoveLayerGroupBy(event, dx, dy);
        return;
    }
    const NRECT b = layer->GetContentRect();
    if (b.width <= 0 || b.height <= 0)
        return;
    int dx = 0, dy = 0;
    const char* name = nullptr;
    if (layer->IsRaster()) {
        // The content rectangle does not include the layer's offset, so the offset is taken off as
        // well. Content at 30 with offset 20 and target 800 gives 750, and 30 + 20 + 750 is 800
        // again.
        dx = -b.x;
        dy = -b.y;
        AlignOffset(engine, b, dx, dy, position);
        dx -= layer->OffsetX();
        dy -= layer->OffsetY();
        name = "Align Layer";
    } else if (layer->IsText()) {
        // For text the target is taken as the new text offset, so only the present offset is
        // subtracted and not the corner of the bounds.
        AlignOffset(engine, b, dx, dy, position);
        dx -= layer->GetTextOffsetX();
        dy -= layer->GetTextOffsetY();
        name = "Align Text";
    } else {
        return;
    }
    // Already in place: no empty undo step is recorded.
    if (dx == 0 && dy == 0)
        return;
    t.undo->PushLayerOffset(*layer, index, dx, dy, name);
    layer->Trim(dx, dy);
    RefreshLayer(t.view, layer);
}

bool CanAlignLayer(IMangaInput* event)
{
    CMangaEngine* engine = EngineOf(event);
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    // AlignLayer measures the current layer alone, so a selection of two or more layers is
    // refused.
    if (!layer || engine->GetLayers().SelectedCount() >= 2)
        return false;
    return layer->Visible() && !layer->Locked() && (layer->IsRaster() || layer->IsText() || layer->IsFolder());
}

} // namespace reru
