// Undo and redo: the history steps, and the record of the step is turned back
// into document changes. A record whose payload could not be kept (memory ran
// out while it was recorded) restores nothing, and the history stays where it
// was. Indices a record holds that no longer fit the document change nothing.

#include <algorithm>
#include <cmath>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "document/MangaViewInterface.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"

namespace reru {

namespace {

// What a handler reports back to Apply: the refresh bits to return and whether the step has to be
// taken back.
struct TApplyResult {
    uint32_t mask = 0;
    bool failed = false;
};

TApplyResult Failed() { return TApplyResult{0, true}; }

// Turns one record into document changes: Run picks the handler by the record's kind. On undo the
// record is the step's undo record and on redo its redo record, so handlers for kept state write
// back what they find. undo_ matters where the record describes an action, such as a move, an
// insertion or a turn, that has to be reversed. An object serves a single step, as it holds
// references to the engine and the record.
class CUndoApplier {
public:
    CUndoApplier(bool undo, IRedrawTarget* window, CMangaEngine& engine, IMangaView* view, const TUndoData& r)
        : undo_(undo), window_(window), engine_(engine), view_(view), r_(r)
    {
    }

    TApplyResult Run();

private:
    // Sets the active index to itself for the work SetCurrentLayer does, so that the current layer
    // is taken up anew after its pixels or its place changed.
    void RefreshCurrent() { engine_.SetCurrentLayer(engine_.GetLayers().ActiveIndex()); }
    // A new layer fits at the index.
    bool FitsInsert(int index) const;
    // A layer inserted at the index and made equal to the kept one (checked
    // by the caller); false when memory ran out.
    bool InsertLayer(int index, const CMangaLayerPacked& kept);
    bool DeleteLayer(int index);

    TApplyResult Document();
    TApplyResult Background();
    TApplyResult CanvasRotate();
    TApplyResult PixelRect();
    TApplyResult SelectRect();
    TApplyResult Layers();
    TApplyResult LayerAndMask();
    TApplyResult LayerRange();
    TApplyResult LayerRangeAndMask();
    TApplyResult LayerAdd();
    TApplyResult LayerMove();
    TApplyResult LayerOrder();
    TApplyResult MergeDown();
    TApplyResult LayerLink();
    TApplyResult LayerProp();
    TApplyResult LayerFlags();
    TApplyResult LayerOffset();
    TApplyResult LayersOffset();
    TApplyResult PastePixels();
    // The kept mask back into the selection it was taken from.
    void RestoreMask();
    TApplyResult VectorAdd();
    TApplyResult VectorOrder();
    TApplyResult VectorChange();
    TApplyResult VectorTransform();
    TApplyResult MaterialDelete();
    TApplyResult MaterialEdit();
    void RestoreMaterialProp(CMangaLayerOverlayProp& p) const;
    TApplyResult MaterialOrder();

    bool undo_;
    IRedrawTarget* window_;
    CMangaEngine& engine_;
    // May be null; it is tested before each direct call.
    IMangaView* view_;
    // Refers into the history's ring, so the slot must not be freed before Run returns.
    const TUndoData& r_;
};

// The index may equal the count, which appends. At kMaxLayers nothing fits.
bool CUndoApplier::FitsInsert(int index) const
{
    const auto& layers = engine_.GetLayers();
    return index >= 0 && index <= layers.Count() && layers.Count() < CMangaEngine::kMaxLayers;
}

bool CUndoApplier::InsertLayer(int index, const CMangaLayerPacked& kept)
{
    auto& layers = engine_.GetLayers();
    CMangaLayer* layer = layers.Insert(index);
    if (!layer)
        return false;
    layer->SetEngine(&engine_);
    // A layer that could not be filled is taken out again, so a failed restore leaves no half-made
    // layer behind.
    if (!kept.Restore(*layer, &engine_)) {
        layers.Delete(index);
        return false;
    }
    return true;
}

bool CUndoApplier::DeleteLayer(int index)
{
    auto& layers = engine_.GetLayers();
    if (!layers.Delete(index))
        return false;
    // The layer below the deleted one becomes current: deleting index 3 selects 2. An emptied list
    // has none to select.
    if (layers.Count() > 0)
        engine_.SetCurrentLayer(index - 1);
    RefreshCurrent();
    return true;
}

TApplyResult CUndoApplier::Document()
{
    const int width = engine_.GetWidth();
    const int height = engine_.GetHeight();
    if (!r_.document || !r_.document->Restore(engine_))
        return Failed();
    engine_.SetModified();
    if (view_ && (engine_.GetWidth() != width || engine_.GetHeight() != height))
        view_->CenterCanvas();
    // kRefreshLayers, kRefreshDocumentLayout, kRefreshObjects and kRefreshNavigatorImage: 0x800 +
    // 0x200 + 0x80 + 0x20.
    return {0xAA0, false};
}

TApplyResult CUndoApplier::Background()
{
    engine_.SetCheckerBG(r_.a == 1);
    uint32_t& colour = engine_.BgColor();
    // The top byte of the colour is kept and the lower three come from b, c and d: 255, 128, 0
    // gives 0xFF8000.
    colour = (colour & 0xFF000000u) | (uint32_t(r_.b & 0xFF) << 16) | (uint32_t(r_.c & 0xFF) << 8) |
             uint32_t(r_.d & 0xFF);
    return {0x220, false};
}

// Unpacks the kept pixels into the plane and then compacts each tile of the area. The end column
// and row are exclusive and rounded down, so the area has to lie on tile borders: with 128-pixel
// tiles, x 128 and width 256 visit columns 1 and 2.
template <class TPacker, class TTile>
bool UnpackArea(const TPacker* packer, TTile& plane, const NRECT& area)
{
    if (!packer || !packer->Unpack(plane))
        return false;
    // A tile the step left holding one value goes back to being a fill value.
    for (int row = area.y / TTile::kTileSize; row < (area.y + area.height) / TTile::kTileSize; ++row)
        for (int col = area.x / TTile::kTileSize; col < (area.x + area.width) / TTile::kTileSize; ++col)
            plane.CompactTile(col, row);
    return true;
}

// Kinds 10, 11 and 12 hold 32-, 8- and 1-bit pixels. If the layer is gone the step still counts as
// done and changes nothing.
TApplyResult CUndoApplier::PixelRect()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer)
        return {0x11, false};
    NRECT area = r_.rect;
    area.ExpandToGrid(128);
    bool ok = false;
    if (r_.kind == 10)
        ok = UnpackArea(r_.packed32.get(), layer->GetTile32(), area);
    else if (r_.kind == 11)
        ok = UnpackArea(r_.packed8.get(), layer->GetTile8(), area);
    else
        ok = UnpackArea(r_.packed1.get(), layer->GetTile1(), area);
    if (!ok)
        return Failed();
    RefreshLayerRect(view_, layer, area);
    // The rectangle is in layer pixels and the view needs canvas coordinates, hence the layer's
    // offset. Apply relies on this redraw for kinds 10 to 12 and skips its own.
    if (view_)
        view_->RedrawRegion(window_, area.x + layer->OffsetX(), area.y + layer->OffsetY(), area.width, area.height);
    return {0x11, false};
}

// An empty and a full selection are rebuilt from their kind alone, without a payload; other kinds
// unpack the kept mask. Type and change mark are set last, so a failed unpack leaves them as they
// were.
TApplyResult CUndoApplier::SelectRect()
{
    CMangaSelect* select = engine_.GetSelects().Get(r_.a);
    if (!select)
        return {0x100, false};
    CImageTile8& mask = select->GetImage();
    switch (r_.selKind) {
    case CMangaSelect::kNone:
        mask.Clear();
        select->GetAnts().Clear();
        select->ClearDerived();
        engine_.TakeSelectBackup();
        break;
    case CMangaSelect::kAll:
        mask.Fill(255);
        select->GetAnts().Clear();
        select->GetAnts().BuildRect(mask, 0, 0, mask.Width(), mask.Height());
        select->FillDerived();
        engine_.TakeSelectBackup();
        break;
    default: {
        if (!r_.packed8 || !r_.packed8->Unpack(mask))
            return Failed();
        // A whole-canvas record may leave fewer tiles in use than before. ResetRect empties levels
        // and preview first, so nothing of the old mask stays in them outside the new bounds.
        if (r_.rect.IsWhole(mask.Width(), mask.Height())) {
            const NRECT bounds = mask.TileBounds();
            select->ResetRect(bounds.x, bounds.y, bounds.width, bounds.height);
        } else {
            select->UpdateRect(r_.rect.x, r_.rect.y, r_.rect.width, r_.rect.height);
        }
        select->GetAnts().Clear();
        select->GetAnts().Build(mask);
        engine_.TakeSelectBackupRect(r_.rect.x, r_.rect.y, r_.rect.width, r_.rect.height);
        break;
    }
    }
    select->SetType(r_.selKind);
    select->MarkChanged();
    return {0x100, false};
}

TApplyResult CUndoApplier::Layers()
{
    CMangaLayer* layerA = engine_.GetLayer(r_.a);
    // Kind 21 carries a second layer; with kind 20 layerB stays null and the code for it is
    // skipped.
    CMangaLayer* layerB = r_.kind == 21 ? engine_.GetLayer(r_.b) : nullptr;
    // Both kept layers are checked before either is touched.
    if ((layerA && (!r_.layerA || !r_.layerA->Check())) || (layerB && (!r_.layerB || !r_.layerB->Check())))
        return Failed();
    bool ok = true;
    if (layerA) {
        ok = r_.layerA->Restore(*layerA, &engine_) && ok;
        layerA->UpdateHistogram();
    }
    if (layerB) {
        ok = r_.layerB->Restore(*layerB, &engine_) && ok;
        layerB->UpdateHistogram();
    }
    RefreshCurrent();
    return {0x8A0, !ok};
}

TApplyResult CUndoApplier::LayerAndMask()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    CMangaSelect* select = engine_.GetSelects().ActiveItem();
    // Both payloads are tested before anything changes, the mask against the selection's present
    // size. A layer or selection that no longer exists needs no payload.
    if ((layer && (!r_.layerA || !r_.layerA->Check())) ||
        (select && (!r_.packed8 || !r_.packed8->Check(select->Width(), select->Height()))))
        return Failed();
    bool ok = true;
    if (layer) {
        ok = r_.layerA->Restore(*layer, &engine_);
        layer->UpdateHistogram();
    }
    if (select) {
        ok = r_.packed8->Unpack(select->GetImage()) && ok;
        select->GetAnts().Clear();
        select->GetAnts().Build(select->GetImage());
        select->UpdateAll();
    }
    RefreshCurrent();
    return {0x8A0, !ok};
}

TApplyResult CUndoApplier::LayerRange()
{
    if (!r_.document)
        return Failed();
    // Kind 30 restores consecutive layers starting at a; kind 31 restores the layers listed in
    // indices.
    const bool ok =
        r_.kind == 30 ? r_.document->RestoreRange(engine_, r_.a) : r_.document->RestoreList(engine_, r_.indices);
    if (!ok)
        return Failed();
    // The working copy of the current layer follows the restored pixels.
    RefreshCurrent();
    return {0xA20, false};
}

TApplyResult CUndoApplier::LayerRangeAndMask()
{
    // Both parts or neither: layers back without their selection would not be the step undone.
    const bool maskLost = !r_.mask && engine_.GetSelects().Get(r_.selIndex);
    // RestoreRange stands last in the condition: it is the one part that changes the document, so
    // it runs only once the mask is known to be there or not needed.
    if (!r_.document || maskLost || !r_.document->RestoreRange(engine_, r_.a))
        return Failed();
    RestoreMask();
    RefreshCurrent();
    return {0xA20, false};
}

TApplyResult CUndoApplier::LayerAdd()
{
    // Undo of an add and redo of a delete take the layer out; the others put
    // the kept one back.
    const bool remove = (r_.kind == 40) == undo_;
    if (remove) {
        DeleteLayer(r_.a);
        return {0x8A0, false};
    }
    // With no room for the layer the document stays as it is, but the step still counts as done,
    // since this is not reported as a failure.
    if (!FitsInsert(r_.a))
        return {0x8A0, false};
    if (!r_.layerA || !r_.layerA->Check() || !InsertLayer(r_.a, *r_.layerA))
        return Failed();
    RefreshCurrent();
    return {0x8A0, false};
}

// a is the new place and b the old one, and Move takes the target first: for a layer moved from 2
// to 5, undo calls Move(2, 5) and redo Move(5, 2).
TApplyResult CUndoApplier::LayerMove()
{
    auto& layers = engine_.GetLayers();
    if (undo_)
        layers.Move(r_.b, r_.a);
    else
        layers.Move(r_.a, r_.b);
    // Parent ids are kept by position in the resulting order, so they are set after the move and
    // only if there is one for each layer.
    if (int(r_.indices.size()) == layers.Count())
        for (int i = 0; i < layers.Count(); ++i)
            layers.Get(i)->SetParentId(r_.indices[size_t(i)]);
    RefreshCurrent();
    return {0x820, false};
}

TApplyResult CUndoApplier::LayerOrder()
{
    auto& layers = engine_.GetLayers();
    const int count = layers.Count();
    if (int(r_.indices2.size()) == count) {
        // Only a true reordering of the present layers is applied: every
        // kept id must name exactly one layer.
        std::vector<int32_t> wanted = r_.indices2;
        std::vector<int32_t> present;
        for (int i = 0; i < count; ++i)
            present.push_back(layers.Get(i)->GetId());
        std::vector<int32_t> a = wanted, b = present;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        const bool permutation = a == b && std::adjacent_find(a.begin(), a.end()) == a.end();
        if (permutation) {
            // Places 0 to m - 1 are final at each turn. With ids 1, 2, 3 and wanted 3, 1, 2 the
            // first turn moves index 2 to 0 and the rest already fits. The permutation test
            // guarantees that the search finds its id.
            for (int m = 0; m < count; ++m) {
                int from = m;
                while (from < count && layers.Get(from)->GetId() != wanted[size_t(m)])
                    ++from;
                if (from != m)
                    layers.Move(m, from);
            }
        }
    }
    if (int(r_.indices.size()) == count)
        for (int i = 0; i < count; ++i)
            layers.Get(i)->SetParentId(r_.indices[size_t(i)]);
    engine_.SetCurrentLayer(r_.a);
    return {0x820, false};
}

// Redo runs the merge again instead of loading a result. Undo gives the lower layer its former
// content and puts the upper one back at a.
TApplyResult CUndoApplier::MergeDown()
{
    if (!undo_) {
        // A pair that can no longer be merged stays as it is.
        engine_.MergeDown(r_.a);
        return {0x820, false};
    }
    CMangaLayer* lower = engine_.GetLayer(r_.b);
    const bool insert = FitsInsert(r_.a);
    if ((lower && (!r_.layerB || !r_.layerB->Check())) || (insert && (!r_.layerA || !r_.layerA->Check())))
        return Failed();
    bool ok = true;
    // The lower layer was found in the list as it stands after the merge, and it is filled before
    // the insertion changes that list.
    if (lower)
        ok = r_.layerB->Restore(*lower, &engine_);
    if (insert)
        ok = InsertLayer(r_.a, *r_.layerA) && ok;
    engine_.SetCurrentLayer(r_.a);
    return {0x820, !ok};
}

TApplyResult CUndoApplier::LayerLink()
{
    auto& layers = engine_.GetLayers();
    const int n = std::min(layers.Count(), int(r_.indices.size()));
    for (int i = 0; i < n; ++i)
        layers.Get(i)->SetGroup(r_.indices[size_t(i)]);
    return {0x800, false};
}

TApplyResult CUndoApplier::LayerProp()
{
    if (CMangaLayer* layer = engine_.GetLayer(r_.a)) {
        layer->SetProp(r_.layerProp);
        layer->ApplyHalftone();
        layer->Update();
    }
    return {0x8A0, false};
}

TApplyResult CUndoApplier::LayerFlags()
{
    const size_t n = std::min(r_.indices.size(), r_.layerFlags.size());
    for (size_t i = 0; i < n; ++i) {
        CMangaLayer* layer = engine_.GetLayer(r_.indices[i]);
        if (!layer)
            continue;
        const TUndoLayerProp& f = r_.layerFlags[i];
        layer->SetClipping(f.clipping != 0);
        layer->SetProtectAlpha(f.protectAlpha != 0);
        layer->SetLocked(f.locked != 0);
        // Clamped before the cast, since 300 would wrap to 44 in a byte.
        layer->SetAlpha(uint8_t(std::clamp(f.opacity, 0, 255)));
    }
    return {0xA20, false};
}

// Lays the kept pixels, whose own origin is 0, 0, on the plane at the corner of rect, then
// compacts the tiles of area. rect places the pixels; area is the same rectangle grown to whole
// tiles.
template <class TTile>
void PasteArea(TTile& plane, const TTile* kept, const NRECT& rect, const NRECT& area)
{
    if (!kept)
        return;
    typename TTile::DrawRecord copyMode;
    copyMode.mode = 0;
    plane.BltExRect(copyMode, rect.x, rect.y, *kept, 0, 0, kept->Width(), kept->Height());
    for (int row = area.y / TTile::kTileSize; row < (area.y + area.height) / TTile::kTileSize; ++row)
        for (int col = area.x / TTile::kTileSize; col < (area.x + area.width) / TTile::kTileSize; ++col)
            plane.CompactTile(col, row);
}

// The layer's present type decides which plane and which kept pixels are used. Kind 72 brings back
// pixels only; kind 71 also restores the selection mask, even if the layer is gone.
TApplyResult CUndoApplier::PastePixels()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    NRECT area = r_.rect;
    area.ExpandToGrid(128);
    if (layer) {
        switch (layer->Type()) {
        case CMangaLayer::k32bpp:
            PasteArea(layer->GetTile32(), r_.pixels32.get(), r_.rect, area);
            break;
        case CMangaLayer::k8bpp:
            PasteArea(layer->GetTile8(), r_.pixels8.get(), r_.rect, area);
            break;
        case CMangaLayer::k1bpp:
            PasteArea(layer->GetTile1(), r_.pixels1.get(), r_.rect, area);
            break;
        default:
            break;
        }
    }
    if (r_.kind == 71 && r_.mask)
        RestoreMask();
    if (layer)
        RefreshLayerRect(view_, layer, area);
    return {0x11, false};
}

void CUndoApplier::RestoreMask()
{
    CMangaSelect* select = engine_.GetSelects().Get(r_.selIndex);
    if (!select || !r_.mask)
        return;
    select->GetImage().Copy(*r_.mask);
    select->SetType(r_.selKind);
    const NRECT bounds = select->GetImage().TileBounds();
    // The copied mask may differ in size from the one before, so the levels are sized anew before
    // ResetRect fills them.
    select->GetMipmap8().Resize();
    select->ResetRect(bounds.x, bounds.y, bounds.width, bounds.height);
    select->GetAnts().Clear();
    select->GetAnts().Build(select->GetImage());
    select->MarkChanged();
    // The call names no selection, so the engine's backup is renewed only when the active one was
    // restored.
    if (select == engine_.GetSelects().ActiveItem())
        engine_.TakeSelectBackup();
}

TApplyResult CUndoApplier::VectorAdd()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer || !layer->IsVector())
        return {0x8081, false};
    CMangaVectors& objects = layer->GetVectors();
    // Undo of an add and redo of a delete take the object out; the others
    // put the kept copy back.
    const bool remove = (r_.kind == 81) == undo_;
    if (remove) {
        if (!objects.Delete(r_.b))
            return {0x8081, false};
        if (objects.Count() > 0 && r_.b > 0)
            objects.SelectSingle(r_.b - 1);
    } else {
        if (!r_.object || r_.b < 0 || r_.b > objects.Count())
            return {0x8081, false};
        CMangaVector* object = objects.Insert(r_.b);
        if (!object)
            return {0x8081, false};
        object->CopyFrom(*r_.object, &engine_);
    }
    layer->Update();
    layer->SetModified();
    return {0x8081, false};
}

// Kind 80 replaces the whole object, kind 83 only its properties. The object's own thumbnail is
// redone before the layer is updated.
TApplyResult CUndoApplier::VectorChange()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer || !layer->IsVector())
        return {0x80A1, false};
    CMangaVector* object = layer->GetVectors().Get(r_.b);
    if (!object)
        return {0x80A1, false};
    if (r_.kind == 80) {
        // A step whose copy could not be made restores nothing.
        if (!r_.object)
            return Failed();
        object->CopyFrom(*r_.object, &engine_);
    } else {
        object->SetProp(r_.objectProp);
    }
    object->ResetThumbnail();
    object->UpdateThumbnail();
    layer->Update();
    return {0x80A1, false};
}

// Kind 85 moves and kind 86 turns the listed objects. The record holds the command's values, so
// undo negates the distance or the angle; the centre in params 1 and 2 stays the same.
TApplyResult CUndoApplier::VectorTransform()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer || !layer->IsVector())
        return {0x80A1, false};
    // Undo turns the objects back the way the command took them.
    const double sign = undo_ ? -1.0 : 1.0;
    // A distance the objects' integer geometry cannot take moves nothing.
    auto whole = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e9 ? int(std::trunc(v)) : 0; };
    CMangaVectors& objects = layer->GetVectors();
    for (const int32_t i : r_.indices) {
        CMangaVector* object = objects.Get(i);
        if (!object)
            continue;
        // The distance is cut toward zero before the sign is applied, so 2.7 moves by 2 and is
        // undone by -2. Infinite, NaN and values from 1e9 up give 0, since casting a double
        // outside the int range is undefined.
        if (r_.kind == 85)
            object->Offset(int(sign) * whole(r_.params[0]), int(sign) * whole(r_.params[1]));
        else
            object->Rotate(sign * r_.params[0], r_.params[1], r_.params[2]);
        object->UpdateThumbnail();
    }
    layer->SelectObjects(std::vector<int>(r_.indices.begin(), r_.indices.end()));
    layer->Update();
    return {0x80A1, false};
}

TApplyResult CUndoApplier::VectorOrder()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer || !layer->IsVector())
        return {0x80A1, false};
    CMangaVectors& objects = layer->GetVectors();
    // b is the new place and c the old one: after a move from 1 to 4, undo takes the object from 4
    // back to 1.
    const int from = undo_ ? r_.b : r_.c;
    const int to = undo_ ? r_.c : r_.b;
    if (objects.Get(from) && objects.Get(to)) {
        objects.Move(to, from);
        objects.SelectSingle(to);
    }
    layer->Update();
    layer->SetModified();
    return {0x80A1, false};
}

// The placement or frame a material record holds, by the material's kind.
void CUndoApplier::RestoreMaterialProp(CMangaLayerOverlayProp& p) const
{
    // params is read differently for each kind: entry 4 is rot for a bitmap and fw for a rectangle
    // frame, while a polygon frame keeps fw in entry 0. These places have to match what was stored
    // when the step was recorded.
    switch (r_.c) {
    case CMangaLayerOverlayData::kBitmap:
        p.x = r_.params[0];
        p.y = r_.params[1];
        p.mulx = r_.params[2];
        p.muly = r_.params[3];
        p.rot = r_.params[4];
        break;
    case CMangaLayerOverlayData::kFrameRect:
        p.x0 = r_.params[0];
        p.y0 = r_.params[1];
        p.x1 = r_.params[2];
        p.y1 = r_.params[3];
        p.fw = int32_t(r_.params[4]);
        p.colour = uint32_t(r_.e);
        break;
    case CMangaLayerOverlayData::kFramePoly:
        p.points = r_.points;
        p.fw = int32_t(r_.params[0]);
        p.colour = uint32_t(r_.e);
        break;
    default:
        break;
    }
}

TApplyResult CUndoApplier::MaterialDelete()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer)
        return {0x21, false};
    CMangaLayerOverlay& overlay = layer->GetOverlay();
    CMangaLayerOverlayItems& items = overlay.GetItems();
    if (!undo_) {
        items.Delete(r_.b);
        overlay.Render();
        return {0x21, false};
    }
    if (r_.b < 0 || r_.b > items.Count())
        return {0x21, false};
    CMangaLayerOverlayData* item = items.Insert(r_.b);
    if (!item)
        return {0x21, false};
    item->SetKind(r_.c);
    if (r_.c == CMangaLayerOverlayData::kBitmap) {
        if (r_.pixels32)
            item->GetImage().Copy(*r_.pixels32);
        // The levels are built from the image, so they are attached and updated after the copy.
        item->GetMipmap().Attach(&item->GetImage());
        item->GetMipmap().UpdateAll();
    }
    RestoreMaterialProp(item->GetProp());
    overlay.Render();
    return {0x21, false};
}

TApplyResult CUndoApplier::MaterialEdit()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    CMangaLayerOverlayData* item = layer ? layer->GetOverlay().GetItems().Get(r_.b) : nullptr;
    if (!item)
        return {0x20, false};
    layer->GetOverlay().GetItems().SelectSingle(r_.b);
    RestoreMaterialProp(item->GetProp());
    layer->GetOverlay().Render();
    return {0x20, false};
}

TApplyResult CUndoApplier::MaterialOrder()
{
    CMangaLayer* layer = engine_.GetLayer(r_.a);
    if (!layer)
        return {0x21, false};
    CMangaLayerOverlayItems& items = layer->GetOverlay().GetItems();
    // The fields run the other way round than in VectorOrder: b is the old place and c the new
    // one.
    const int from = undo_ ? r_.c : r_.b;
    const int to = undo_ ? r_.b : r_.c;
    if (items.Get(from) && items.Get(to)) {
        items.Move(to, from);
        items.SelectSingle(to);
    }
    layer->GetOverlay().Render();
    return {0x21, false};
}

// Brackets a long operation with the progress window, also when it throws.
class CProgressScope {
public:
    CProgressScope() { BeginProgress(false); }
    ~CProgressScope() { EndProgress(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;
};

TApplyResult CUndoApplier::CanvasRotate()
{
    // The record keeps the command's rotation (0 right, 1 left, 2 half turn,
    // 3 mirror, 4 upside down); the engine numbers its turns differently.
    // Undo turns a quarter turn the other way; the other three are their own
    // inverse.
    static constexpr int kUndoTurn[] = {1, 0, 4, 2, 3};
    static constexpr int kRedoTurn[] = {0, 1, 4, 2, 3};
    // Guards the table lookups, which have entries for 0 to 4 only.
    if (r_.rotation < 0 || r_.rotation > 4)
        return {0xA1, false};
    // A turn to the right, rotation 0, is redone as 0 and undone as 1; a half turn, rotation 2, is
    // 4 both ways.
    const int turn = undo_ ? kUndoTurn[r_.rotation] : kRedoTurn[r_.rotation];
    CProgressScope progress;
    engine_.RotateCanvas(turn, GetProgressCallback());
    return {0xA1, false};
}

TApplyResult CUndoApplier::LayerOffset()
{
    const int sign = undo_ ? -1 : 1;
    if (CMangaLayer* layer = engine_.GetLayer(r_.a)) {
        layer->Trim(sign * r_.b, sign * r_.c);
        RefreshLayer(view_, layer);
    }
    return {0x11, false};
}

TApplyResult CUndoApplier::LayersOffset()
{
    // The record holds the distance moved: b 10 and c -4 are undone as -10 and 4.
    const int sign = undo_ ? -1 : 1;
    const int dx = sign * r_.b;
    const int dy = sign * r_.c;
    for (const int32_t i : r_.indices) {
        CMangaLayer* layer = engine_.GetLayer(i);
        if (!layer)
            continue;
        // Objects carry their own canvas positions; a plane is re-tiled.
        if (layer->IsVector()) {
            CMangaVectors& objects = layer->GetVectors();
            for (int k = 0; k < objects.Count(); ++k)
                objects.Get(k)->Offset(dx, dy);
        } else {
            layer->Trim(dx, dy);
        }
        RefreshLayer(view_, layer, layer == engine_.GetCurrentLayer());
    }
    return {0x91, false};
}

// Dispatches on the record's kind. Apply and the handlers test these numbers too, so a kind cannot
// be renumbered here alone. Kinds that share a handler are told apart inside it.
TApplyResult CUndoApplier::Run()
{
    switch (r_.kind) {
    case 0:
        return Document();
    case 1:
        engine_.SetDpi(r_.a);
        engine_.UpdateAfterDpi();
        return {0x200, false};
    case 2:
        return Background();
    case 3:
        return CanvasRotate();
    case 10:
    case 11:
    case 12:
        return PixelRect();
    case 13:
        return SelectRect();
    case 20:
    case 21:
        return Layers();
    case 22:
        return LayerAndMask();
    case 30:
    case 31:
        return LayerRange();
    case 32:
        return LayerRangeAndMask();
    case 40:
    case 41:
        return LayerAdd();
    case 42:
        return LayerMove();
    case 43:
        return LayerOrder();
    case 50:
        return MergeDown();
    case 51:
        return LayerLink();
    case 60:
        return LayerProp();
    case 61:
        return LayerFlags();
    case 70:
        return LayerOffset();
    case 73:
        return LayersOffset();
    case 71:
    case 72:
        return PastePixels();
    case 81:
    case 82:
        return VectorAdd();
    case 80:
    case 83:
        return VectorChange();
    case 84:
        return VectorOrder();
    case 85:
    case 86:
        return VectorTransform();
    case 91:
        return MaterialDelete();
    case 92:
        return MaterialEdit();
    case 93:
        return MaterialOrder();
    // An unknown kind changes nothing and is not a failure, so the history still moves.
    default:
        return {};
    }
}

} // namespace

// Moves the history first and applies the record afterwards, because Back has to fill the redo
// record from the document before the step is reverted. If the record fails, the move is taken
// back and outKind stays -1.
uint32_t CMangaUndo::Apply(int32_t direction, IRedrawTarget* window, CMangaEngine* engine, IMangaView* view,
                           CMangaUndo* history, int32_t& outKind)
{
    outKind = -1;
    if (!history || !engine)
        return 0;
    history->applyFailed_ = false;
    // Tests both directions together; if only the other direction has a step, Back or Forward
    // returns null and the record is skipped below.
    if (!history->CanUndo() && !history->CanRedo())
        return 0;
    CWaitCursorScope wait;
    const bool undo = direction == kUndo;
    TUndoData* record = undo ? history->Back(engine) : history->Forward(engine);
    engine->GetDensity().ClearCanvasImages();
    TApplyResult result;
    int32_t kind = -1;
    if (record) {
        result = CUndoApplier(undo, window, *engine, view, *record).Run();
        if (result.failed) {
            // Nothing was restored: the step stays the next one to undo or redo.
            if (undo)
                history->UnstepBack();
            else
                history->UnstepForward();
            history->applyFailed_ = true;
            result.mask = 0;
        } else {
            kind = record->kind;
            outKind = kind;
            engine->ClearCutMarks();
        }
    }
    // Kinds 10 to 12 redrew their own area in PixelRect. Everything else, including a failed or
    // absent step with kind -1, clears the cache and redraws the whole view.
    if (kind < 10 || kind > 12) {
        if (view) {
            view->ClearCache();
            view->Redraw(window);
        }
    }
    return result.mask;
}

} // namespace reru
