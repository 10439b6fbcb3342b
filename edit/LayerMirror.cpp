/*
 * Turns the current layer left to right or top to bottom, records a finished object rotation and
 * centres vector objects. MirrorLayer and FlipLayer both run TurnLayer, which branches on the kind
 * of layer and hands a raster plane to TurnPlane; that one chooses between the whole image, the
 * selection's rectangle and the masked pixels. Small overloads let one template serve 32-, 8- and
 * 1-bit planes. The undo step is pushed before pixels turn, since it has to hold the earlier
 * state, and the view is refreshed afterwards. The object commands share FindActiveObject, which
 * settles either their target or the value they return instead.
 */
#include "edit/LayerMirror.h"

#include <algorithm>
#include <vector>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "document/MangaVectorProp.h"
#include "edit/CommandTarget.h"
#include "edit/EditFrame.h"
#include "edit/SelectedPart.h"
#include "imaging/MangaSystem.h"
#include "image/BltRect.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// What the commands return to their caller: the first two tell a turned layer from a turned
// folder, the third is the answer of the object commands.
constexpr uint32_t kLayerMirrored = 0x121;
constexpr uint32_t kFolderMirrored = 0xA20;
constexpr uint32_t kObjectsChanged = 0x123;

// Each row is read whole into a buffer before any of it is written, because source and target are
// the same pixels. With rect.x 10 and width 4, the pixel at 10 goes to 13, 11 to 12, 12 to 11 and
// 13 to 10. An odd width leaves the middle pixel where it is.
template <class TTile>
void ReverseRows(TTile& image, const NRECT& rect, TProgressFunc progress)
{
    // One column reads the same both ways, so a width of 1 is done already; this also keeps a
    // negative width from becoming a huge buffer size.
    if (rect.width <= 1 || rect.height <= 0)
        return;
    std::vector<typename TTile::Pixel> row(size_t(rect.width));
    for (int r = rect.y; r < rect.y + rect.height; ++r) {
        for (int k = 0; k < rect.width; ++k)
            row[size_t(k)] = image.GetPixel(rect.x + k, r);
        for (int k = 0; k < rect.width; ++k)
            image.SetPixel(rect.x + rect.width - 1 - k, r, row[size_t(k)]);
        ProgressStep(progress, r - rect.y, rect.height);
    }
}

// The same method as ReverseRows, turned by a quarter: one column at a time goes through the
// buffer. With rect.y 5 and height 3, rows 5 and 7 change places and row 6 stays.
template <class TTile>
void ReverseColumns(TTile& image, const NRECT& rect, TProgressFunc progress)
{
    if (rect.height <= 1 || rect.width <= 0)
        return;
    std::vector<typename TTile::Pixel> column(size_t(rect.height));
    for (int c = rect.x; c < rect.x + rect.width; ++c) {
        for (int k = 0; k < rect.height; ++k)
            column[size_t(k)] = image.GetPixel(c, rect.y + k);
        for (int k = 0; k < rect.height; ++k)
            image.SetPixel(c, rect.y + rect.height - 1 - k, column[size_t(k)]);
        ProgressStep(progress, c - rect.x, rect.width);
    }
}

// The Turn overloads pick the helper for the pixel type, so that TurnPlane and
// MirrorSelectedAreaOf can be written once. The rectangle is in the image's own pixels, not in
// canvas pixels.
void Turn(CImageTile32& image, const NRECT& r, bool leftRight)
{
    leftRight ? MirrorRows32(image, r, nullptr) : FlipColumns32(image, r, nullptr);
}
void Turn(CImageTile8& image, const NRECT& r, bool leftRight)
{
    leftRight ? MirrorRows8(image, r, nullptr) : FlipColumns8(image, r, nullptr);
}
void Turn(CImageTile1& image, const NRECT& r, bool leftRight)
{
    leftRight ? MirrorRows1(image, r, nullptr) : FlipColumns1(image, r, nullptr);
}

// Used where no selection limits the change; the image turns as a whole through its own Mirror or
// Flip instead of pixel by pixel.
void TurnWhole(CImageTile32& image, bool leftRight) { leftRight ? image.Mirror() : image.Flip(); }
void TurnWhole(CImageTile8& image, bool leftRight) { leftRight ? image.Mirror() : image.Flip(); }
void TurnWhole(CImageTile1& image, bool leftRight) { leftRight ? image.Mirror() : image.Flip(); }

// Overloads again, here so that TurnPlane can record just the rectangle of a plane of any of the
// three depths.
void PushRect(CMangaUndo& undo, const CImageTile32& plane, const NRECT& r, int i, const char* name)
{
    undo.PushRect32(plane, r, i, name);
}
void PushRect(CMangaUndo& undo, const CImageTile8& plane, const NRECT& r, int i, const char* name)
{
    undo.PushRect8(plane, r, i, name);
}
void PushRect(CMangaUndo& undo, const CImageTile1& plane, const NRECT& r, int i, const char* name)
{
    undo.PushRect1(plane, r, i, name);
}

// Passes on to the masked version for the plane's depth; r is in canvas pixels and (dx, dy) takes
// it and the mask onto the plane.
void SelectedArea(CImageTile32& plane, const CImageTile8& mask, const NRECT& r, int dx, int dy, bool lr)
{
    MirrorSelectedArea32(plane, mask, r, dx, dy, lr);
}
void SelectedArea(CImageTile8& plane, const CImageTile8& mask, const NRECT& r, int dx, int dy, bool lr)
{
    MirrorSelectedArea8(plane, mask, r, dx, dy, lr);
}
void SelectedArea(CImageTile1& plane, const CImageTile8& mask, const NRECT& r, int dx, int dy, bool lr)
{
    MirrorSelectedArea1(plane, mask, r, dx, dy, lr);
}

// One raster plane of the current layer, by what is selected.
template <class TTile>
void TurnPlane(TTile& plane, CMangaLayer& layer, int index, CMangaSelect* select, bool present, CMangaUndo& undo,
               bool leftRight, const char* name)
{
    const int ox = layer.OffsetX(), oy = layer.OffsetY();
    // Without a selection every pixel may change, so the record takes the whole layer. Past this
    // branch select may be used without a test, because present is true only when it is not null.
    if (!present) {
        undo.PushLayer(layer, index, name);
        TurnWhole(plane, leftRight);
        return;
    }
    // The mask lies on the canvas while the plane starts at the layer's offset, so the bounds are
    // shifted before they address plane pixels: bounds starting at x 100 on a layer with offset 30
    // start at 70 in the plane.
    CImageTile8& mask = select->GetImage();
    const NRECT b = mask.ContentBounds();
    // A mask can hold tiles and still have no content; then there is nothing to turn and no undo
    // step is pushed.
    if (b.width <= 0 || b.height <= 0)
        return;
    const NRECT local(b.x - ox, b.y - oy, b.width, b.height);
    if (select->GetType() != 2) {
        // A rectangle-like selection: the rectangle turns as it is.
        PushRect(undo, plane, local, index, name);
        Turn(plane, local, leftRight);
        return;
    }
    // Both the plane and the mask change from here on, so one step has to hold both. The plane
    // must be done first: it is cut with the mask as it was before turning.
    undo.PushLayerAndMask(layer, index, *select, name);
    SelectedArea(plane, mask, b, -ox, -oy, leftRight);
    // The selection turns with the pixels it holds.
    Turn(mask, b, leftRight);
    // The outline is built from the mask, so this has to follow the turning; built earlier it
    // would show the old shape.
    mask.Compact();
    select->GetAnts().Build(mask);
    select->UpdateAll();
    select->MarkChanged();
}

// The common body of mirror and flip. It returns 0 when there is no target or the layer is
// missing, hidden or locked, and otherwise the flags for a folder or a layer.
uint32_t TurnLayer(IMangaInput* event, bool leftRight)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return 0;
    CMangaEngine& engine = *t.engine;
    CMangaLayer* layer = engine.GetCurrentLayer();
    if (!layer || !layer->Visible() || layer->Locked())
        return 0;
    const int index = engine.GetLayers().ActiveIndex();
    CWaitCursorScope wait;
    // A folder ignores the selection: its members turn whole. An empty folder gives its flags but
    // records nothing, which also keeps front() and back() from being called on an empty list.
    if (layer->IsFolder()) {
        const std::vector<int> members = engine.GetMembers(index);
        if (members.empty())
            return kFolderMirrored;
        // One step covers the range from the first to the last member, so a single undo brings
        // back the whole folder. It has to come before the loop that turns them.
        t.undo->PushLayerRange(engine, members.front(), members.back(),
                               leftRight ? "Folder Mirror" : "Folder Upside Down");
        for (const int j : members) {
            CMangaLayer* member = engine.GetLayer(j);
            if (!member)
                continue;
            switch (member->Type()) {
            case CMangaLayer::kVector: {
                CMangaVectors& objects = member->GetVectors();
                for (int k = 0; k < objects.Count(); ++k) {
                    leftRight ? objects.Get(k)->MirrorCanvas() : objects.Get(k)->FlipCanvas();
                    objects.Get(k)->UpdateThumbnail();
                }
                break;
            }
            case CMangaLayer::k32bpp: TurnWhole(member->GetTile32(), leftRight); break;
            case CMangaLayer::k8bpp: TurnWhole(member->GetTile8(), leftRight); break;
            case CMangaLayer::k1bpp: TurnWhole(member->GetTile1(), leftRight); break;
            default: break;
            }
        }
        // A second pass, so that refreshing starts only when every member has been turned.
        for (const int j : members)
            if (CMangaLayer* member = engine.GetLayer(j))
                RefreshLayer(t.view, member, false);
        engine.TakeLayerBackup();
        return kFolderMirrored;
    }
    const char* name = leftRight ? "Layer Mirror" : "Layer Upside Down";
    CMangaSelect* select = engine.GetSelects().ActiveItem();
    // A selection object without tiles counts as no selection, and the whole layer turns.
    const bool present = select && select->GetImage().AnyTile();
    switch (layer->Type()) {
    // Objects turn across the canvas and not inside the selection, so the selection plays no part
    // here and all of them change, selected or not.
    case CMangaLayer::kVector: {
        t.undo->PushLayer(*layer, index, name);
        CMangaVectors& objects = layer->GetVectors();
        for (int k = 0; k < objects.Count(); ++k) {
            leftRight ? objects.Get(k)->MirrorCanvas() : objects.Get(k)->FlipCanvas();
            objects.Get(k)->UpdateThumbnail();
        }
        break;
    }
    case CMangaLayer::k32bpp:
        TurnPlane(layer->GetTile32(), *layer, index, select, present, *t.undo, leftRight, name);
        break;
    case CMangaLayer::k8bpp:
        TurnPlane(layer->GetTile8(), *layer, index, select, present, *t.undo, leftRight, name);
        break;
    case CMangaLayer::k1bpp:
        TurnPlane(layer->GetTile1(), *layer, index, select, present, *t.undo, leftRight, name);
        break;
    // Other kinds of layer leave before the document is marked as modified, with nothing changed
    // and nothing recorded.
    default:
        return kLayerMirrored;
    }
    engine.SetModified();
    RefreshLayer(t.view, layer);
    // Only a selection of type 2 has its mask turned along with the pixels, so only then is more
    // than the layer itself out of date in the view.
    if (present && select->GetType() == 2 && t.view)
        t.view->ClearCache();
    return kLayerMirrored;
}

// Decides whether a rotation is worth recording: CommitObjectRotation needs at least one selected
// object of these four types.
bool IsRotatable(const CMangaVector& object)
{
    const int32_t type = object.GetType();
    return type == TMangaVectorProp::kPolygon || type == TMangaVectorProp::kFrame ||
           type == TMangaVectorProp::kStroke || type == TMangaVectorProp::kLine;
}

} // namespace

void MirrorRows32(CImageTile32& image, const NRECT& rect, TProgressFunc progress) { ReverseRows(image, rect, progress); }
void MirrorRows8(CImageTile8& image, const NRECT& rect, TProgressFunc progress) { ReverseRows(image, rect, progress); }
void MirrorRows1(CImageTile1& image, const NRECT& rect, TProgressFunc progress) { ReverseRows(image, rect, progress); }
void FlipColumns32(CImageTile32& image, const NRECT& rect, TProgressFunc progress)
{
    ReverseColumns(image, rect, progress);
}
void FlipColumns8(CImageTile8& image, const NRECT& rect, TProgressFunc progress)
{
    ReverseColumns(image, rect, progress);
}
void FlipColumns1(CImageTile1& image, const NRECT& rect, TProgressFunc progress)
{
    ReverseColumns(image, rect, progress);
}

void MirrorTile32(CImageTile32& image, TProgressFunc progress) { image.Mirror(progress); }
void MirrorTile8(CImageTile8& image, TProgressFunc progress) { image.Mirror(progress); }
void MirrorTile1(CImageTile1& image, TProgressFunc progress) { image.Mirror(progress); }
void FlipTile32(CImageTile32& image, TProgressFunc progress) { image.Flip(progress); }
void FlipTile8(CImageTile8& image, TProgressFunc progress) { image.Flip(progress); }
void FlipTile1(CImageTile1& image, TProgressFunc progress) { image.Flip(progress); }

bool BltTile1To1(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile1& src)
{
    return dst.BltEx(m, dx, dy, src);
}

bool BltTile1To1Rect(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile1& src, const NRECT& rect)
{
    return dst.BltExRect(m, dx, dy, src, rect.x, rect.y, rect.width, rect.height);
}

namespace {

// The selected part is lifted out through the mask, turned inside the selection's
// rectangle and put back over what the mask left (blended over at 32 bits, set at
// 8 and 1).
template <class Tile>
void MirrorSelectedAreaOf(Tile& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy, bool leftRight,
                          int putMode)
{
    // Works on a copy because the same pixels are needed twice, once as what stays and once as
    // what moves. If the copy fails, the layer has not been touched yet.
    Tile lifted;
    if (!lifted.Copy(layer))
        return;
    // The two calls are complements: the layer keeps the unselected share and the copy the
    // selected one. A half-selected pixel is therefore split, and its lifted half lands at the
    // mirrored place.
    ApplyMask(layer, mask, dx, dy, false);
    ApplyMask(lifted, mask, dx, dy, true);
    // Turned inside the selection's rectangle and not across the whole image, so the part stays
    // within the same bounds. The rectangle gets the same shift as the mask; with different shifts
    // the pixels would land beside their place.
    Turn(lifted, NRECT(rect.x + dx, rect.y + dy, rect.width, rect.height), leftRight);
    typename Tile::DrawRecord put;
    put.mode = putMode;
    layer.BltEx(put, 0, 0, lifted);
    layer.Compact();
}

}  // namespace

void MirrorSelectedArea32(CImageTile32& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy,
                          bool leftRight)
{
    MirrorSelectedAreaOf(layer, mask, rect, dx, dy, leftRight, 39);
}

void MirrorSelectedArea8(CImageTile8& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy,
                         bool leftRight)
{
    MirrorSelectedAreaOf(layer, mask, rect, dx, dy, leftRight, 2);
}

void MirrorSelectedArea1(CImageTile1& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy,
                         bool leftRight)
{
    MirrorSelectedAreaOf(layer, mask, rect, dx, dy, leftRight, 2);
}

uint32_t MirrorLayer(IMangaInput* event) { return TurnLayer(event, true); }
uint32_t FlipLayer(IMangaInput* event) { return TurnLayer(event, false); }

// Looks only at the kind of layer and the selection. TurnLayer tests for itself whether the layer
// is hidden or locked, so true here does not promise a change.
bool CanMirrorLayer(IMangaInput* event)
{
    CMangaView* view = event ? event->GetView() : nullptr;
    const CMangaEngine* engine = view ? view->GetEngine() : nullptr;
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (!layer)
        return false;
    if (layer->IsRaster() || layer->IsVector())
        return true;
    const CMangaSelect* select = engine->GetSelects().ActiveItem();
    return layer->IsFolder() && !(select && select->GetImage().AnyTile());
}

namespace {

// The current vector layer and its active object, which the object commands work on. Without
// them, false with what the command gives instead: 0 when there is no visible, unlocked layer,
// the objects-changed flags on a layer of another kind or one without an active object.
bool FindActiveObject(IMangaInput* event, TCommandTarget& t, CMangaLayer*& layer, CMangaVector*& active,
                      uint32_t& instead)
{
    // The value changes as the tests go on: up to the lock test a failure means 0, after it the
    // objects-changed flags. The callers return it as it stands.
    instead = 0;
    if (!FindCommandTarget(event, t))
        return false;
    layer = t.engine->GetCurrentLayer();
    if (!layer || !layer->Visible() || layer->Locked())
        return false;
    instead = kObjectsChanged;
    if (!layer->IsVector())
        return false;
    active = layer->GetVectors().ActiveItem();
    return active != nullptr;
}

} // namespace

uint32_t CommitObjectRotation(IMangaInput* event, double cx, double cy)
{
    TCommandTarget t;
    CMangaLayer* layer = nullptr;
    CMangaVector* active = nullptr;
    uint32_t instead = 0;
    if (!FindActiveObject(event, t, layer, active, instead))
        return instead;
    CMangaEngine& engine = *t.engine;
    CMangaVectors& objects = layer->GetVectors();
    // The pending angle is taken and cleared before any of the returns below, so it can't be
    // committed a second time. The objects already stand turned; what follows records the angle
    // and snaps them.
    const double angle = active->GetDragRotation();
    active->SetDragRotation(0.0);
    if (angle == 0.0)
        return 0;
    // With an active object but no selected one, nothing is recorded or snapped, yet the layer is
    // still refreshed.
    if (objects.SelectedCount() > 0) {
        bool any = false;
        for (int k = 0; k < objects.Count() && !any; ++k)
            any = objects.IsSelected(k) && IsRotatable(*objects.Get(k));
        if (!any)
            return 0;
        // Pushed before the snapping below, with the angle and centre the drag used. The snapping
        // then goes over all selected objects, including those of types that IsRotatable refuses.
        t.undo->PushVectorRotate(*layer, engine.GetLayers().ActiveIndex(), angle, cx, cy, "Rotate Layer");
        const CMangaSystem* system = engine.GetSystem();
        for (int k = 0; k < objects.Count(); ++k) {
            if (!objects.IsSelected(k))
                continue;
            objects.Get(k)->Snap(engine.GetAlign(), system ? &system->GetGrid() : nullptr, engine.GetDpi());
            objects.Get(k)->UpdateThumbnail();
        }
    }
    RefreshVectorLayer(event, layer, active);
    return kObjectsChanged;
}

uint32_t CenterVectors(IMangaInput* event)
{
    TCommandTarget t;
    CMangaLayer* layer = nullptr;
    CMangaVector* active = nullptr;
    uint32_t instead = 0;
    if (!FindActiveObject(event, t, layer, active, instead))
        return instead;
    CMangaEngine& engine = *t.engine;
    CMangaVectors& objects = layer->GetVectors();
    // Nothing selected means nothing to centre: the layer is refreshed and no step is recorded.
    if (objects.SelectedCount() == 0) {
        RefreshVectorLayer(event, layer, active);
        return kObjectsChanged;
    }
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int k = 0; k < objects.Count(); ++k) {
        if (!objects.IsSelected(k))
            continue;
        double x = 0, y = 0;
        objects.Get(k)->GetCenter(x, y);
        sumX += x;
        sumY += y;
        ++count;
    }
    // Keeps the divisions below from dividing by zero.
    if (count == 0)
        return 0;
    // Whole pixels, as the objects move; the record moves them back by as much.
    const int dx = int(double(engine.GetWidth() / 2) - sumX / count);
    // The conversion drops the fraction towards zero. On a canvas 801 high the middle is 400; two
    // objects centred at 100 and 201 have the mean 150.5, so the distance 249.5 becomes 249.
    const int dy = int(double(engine.GetHeight() / 2) - sumY / count);
    t.undo->PushVectorMove(*layer, engine.GetLayers().ActiveIndex(), dx, dy, "Vector Centering");
    for (int k = 0; k < objects.Count(); ++k) {
        CMangaVector* object = objects.Get(k);
        // The record holds the visible selected objects: only they move.
        if (!objects.IsSelected(k) || !object->IsVisible())
            continue;
        object->Offset(dx, dy);
        object->UpdateThumbnail();
    }
    RefreshVectorLayer(event, layer, active);
    return kObjectsChanged;
}

} // namespace reru
