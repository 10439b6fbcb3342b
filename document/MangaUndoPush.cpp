/*
 * Records undo steps for edits to a document, its layers, selections and vector or overlay
 * objects. Each push method opens a record with Begin, passing a number for the kind of step,
 * fills in the fields that kind uses, and ends with Commit. The kind gives the shared fields their
 * meaning: a is the old dpi in kind 1 but a layer index in kind 10. Image and layer data is packed
 * with method_ or copied as it stands at the moment of the call, so the order of push and edit
 * decides which state is kept.
 */
#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "document/UndoCapture.h"

namespace reru {

namespace {

// A negative size counts as empty too, so a rect of width -3 and height 50 is rejected just like
// one of width 0.
bool IsEmptyRect(const NRECT& rect) { return rect.width <= 0 || rect.height <= 0; }

// Makes a separate object for the undo record to own. It is filled using the engine the source
// object already belongs to, so callers need not pass one in.
std::unique_ptr<CMangaVector> CopyObject(const CMangaVector& object)
{
    auto copy = std::make_unique<CMangaVector>();
    copy->CopyFrom(object, object.GetEngine());
    return copy;
}

// The visible and selected objects of a vector layer.
std::vector<int32_t> ChosenObjects(const CMangaLayer& layer)
{
    std::vector<int32_t> chosen;
    const CMangaVectors& objects = layer.GetVectors();
    // Positions are gathered in rising order. With objects 1, 2 and 3 selected and 2 hidden, the
    // result is 1, 3.
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.IsSelected(i) && objects.Get(i)->IsVisible())
            chosen.push_back(i);
    return chosen;
}

} // namespace

void CMangaUndo::PushDocument(const CMangaEngine& engine, const std::string& label)
{
    TUndoData& r = Begin(0, label);
    r.document = std::make_unique<CMangaEnginePacked>(method_);
    // A failed capture drops the half-filled document but the record is still committed, so
    // whoever reads a kind 0 record must be ready for a null document. The label and the step
    // itself remain.
    if (!r.document->Capture(engine))
        r.document.reset();
    Commit();
}

// Both values are kept, so the record alone tells which resolution to go to in either direction.
// No pixels are stored.
void CMangaUndo::PushResolution(int32_t oldDpi, int32_t newDpi, const std::string& label)
{
    TUndoData& r = Begin(1, label);
    r.a = oldDpi;
    r.b = newDpi;
    Commit();
}

void CMangaUndo::PushBackground(const CMangaEngine& engine, const std::string& label)
{
    TUndoData& r = Begin(2, label);
    const uint32_t colour = engine.BgColor();
    // Transparency has its own flag in a, and the top byte of the colour is not kept. A colour of
    // 0x00FF8040 is split into b = 255, c = 128 and d = 64.
    r.a = engine.IsTransBG() ? 1 : 0;
    r.b = int32_t((colour >> 16) & 0xFF);
    r.c = int32_t((colour >> 8) & 0xFF);
    r.d = int32_t(colour & 0xFF);
    Commit();
}

void CMangaUndo::PushCanvasRotate(int32_t rotation, const std::string& label)
{
    TUndoData& r = Begin(3, label);
    r.rotation = rotation;
    Commit();
}

// Packs the given area of a plane. The empty check has to come before Begin: returning after it
// would leave a record opened but never committed. An empty rect therefore adds no undo step at
// all.
void CMangaUndo::PushRect32(const CImageTile32& plane, const NRECT& rect, int32_t layerIndex,
                            const std::string& label)
{
    if (IsEmptyRect(rect))
        return;
    TUndoData& r = Begin(10, label);
    r.rect = rect;
    r.a = layerIndex;
    r.packed32 = PackArea<CTilePacker32>(plane, rect, method_);
    Commit();
}

void CMangaUndo::PushRect8(const CImageTile8& plane, const NRECT& rect, int32_t layerIndex,
                           const std::string& label)
{
    if (IsEmptyRect(rect))
        return;
    TUndoData& r = Begin(11, label);
    r.rect = rect;
    r.a = layerIndex;
    r.packed8 = PackArea<CTilePacker8>(plane, rect, method_);
    Commit();
}

void CMangaUndo::PushRect1(const CImageTile1& plane, const NRECT& rect, int32_t layerIndex,
                           const std::string& label)
{
    if (IsEmptyRect(rect))
        return;
    TUndoData& r = Begin(12, label);
    r.rect = rect;
    r.a = layerIndex;
    r.packed1 = PackArea<CTilePacker1>(plane, rect, method_);
    Commit();
}

// Packs a given list of tiles instead of the whole area, yet uses the same kind and the same
// packed field as the overload without tiles. Code that reads kind 10 can't tell the two apart by
// the number. Only rect is tested for emptiness; an empty tile list with a non-empty rect still
// makes a record.
void CMangaUndo::PushRect32(const CImageTile32& plane, const NRECT& rect, const std::vector<IPOINT>& tiles,
                            int32_t layerIndex, const std::string& label)
{
    if (IsEmptyRect(rect))
        return;
    TUndoData& r = Begin(10, label);
    r.rect = rect;
    r.a = layerIndex;
    r.packed32 = PackTiles<CTilePacker32>(plane, tiles, method_);
    Commit();
}

void CMangaUndo::PushRect8(const CImageTile8& plane, const NRECT& rect, const std::vector<IPOINT>& tiles,
                           int32_t layerIndex, const std::string& label)
{
    if (IsEmptyRect(rect))
        return;
    TUndoData& r = Begin(11, label);
    r.rect = rect;
    r.a = layerIndex;
    r.packed8 = PackTiles<CTilePacker8>(plane, tiles, method_);
    Commit();
}

void CMangaUndo::PushRect1(const CImageTile1& plane, const NRECT& rect, const std::vector<IPOINT>& tiles,
                           int32_t layerIndex, const std::string& label)
{
    if (IsEmptyRect(rect))
        return;
    TUndoData& r = Begin(12, label);
    r.rect = rect;
    r.a = layerIndex;
    r.packed1 = PackTiles<CTilePacker1>(plane, tiles, method_);
    Commit();
}

// Shares packed8 with the 8-bit layer records, but here a is a selection index and selKind says
// which sort of selection it belongs to. Unlike the PushRect methods there is no early return, so
// an empty rect still produces a step.
void CMangaUndo::PushSelectRect(const CImageTile8& mask, const NRECT& rect, int32_t selectIndex,
                                int32_t selectKind, const std::string& label)
{
    TUndoData& r = Begin(13, label);
    r.rect = rect;
    r.a = selectIndex;
    r.selKind = selectKind;
    r.packed8 = PackArea<CTilePacker8>(mask, rect, method_);
    Commit();
}

void CMangaUndo::PushLayer(const CMangaLayer& layer, int32_t index, const std::string& label)
{
    TUndoData& r = Begin(20, label);
    r.a = index;
    r.layerA = PackLayer(layer, method_);
    Commit();
}

// layerA goes with index a and layerB with index b; swapping one pair without the other would put
// content back in the wrong place.
void CMangaUndo::PushLayerPair(const CMangaLayer& layerA, const CMangaLayer& layerB, int32_t indexA,
                               int32_t indexB, const std::string& label)
{
    TUndoData& r = Begin(21, label);
    r.a = indexA;
    r.b = indexB;
    r.layerA = PackLayer(layerA, method_);
    r.layerB = PackLayer(layerB, method_);
    Commit();
}

void CMangaUndo::PushLayerAndMask(const CMangaLayer& layer, int32_t index, const CMangaSelect& selection,
                                  const std::string& label)
{
    TUndoData& r = Begin(22, label);
    r.a = index;
    r.layerA = PackLayer(layer, method_);
    const CImageTile8& mask = selection.GetImage();
    // The whole mask is packed, not just the selected part: a mask of 2000 by 3000 gives the rect
    // 0, 0, 2000, 3000. That rect is not written to the record.
    r.packed8 = PackArea<CTilePacker8>(mask, NRECT(0, 0, mask.Width(), mask.Height()), method_);
    Commit();
}

void CMangaUndo::PushLayerRange(const CMangaEngine& engine, int32_t first, int32_t last, const std::string& label)
{
    TUndoData& r = Begin(30, label);
    r.a = first;
    r.b = last;
    r.document = std::make_unique<CMangaEnginePacked>(method_);
    // As in PushDocument, a failed capture leaves document null while the range in a and b is
    // still recorded.
    if (!r.document->CaptureRange(engine, first, last))
        r.document.reset();
    Commit();
}

void CMangaUndo::PushLayerRangeAndMask(const CMangaEngine& engine, int32_t first, int32_t last,
                                       const CMangaSelect& selection, const std::string& label)
{
    TUndoData& r = Begin(32, label);
    r.a = first;
    r.b = last;
    r.selKind = selection.GetType();
    r.selIndex = SelectIndexOf(selection);
    r.document = std::make_unique<CMangaEnginePacked>(method_);
    if (!r.document->CaptureRange(engine, first, last))
        r.document.reset();
    // The mask is kept as a plain image copy in mask, where PushLayerAndMask packs it into
    // packed8. The two captures fail independently, so either document or mask can be null while
    // the other is set.
    r.mask = std::make_unique<CImageTile8>();
    if (!r.mask->Copy(selection.GetImage()))
        r.mask.reset();
    Commit();
}

void CMangaUndo::PushLayerList(const CMangaEngine& engine, const std::vector<int32_t>& indices,
                               const std::string& label)
{
    TUndoData& r = Begin(31, label);
    // The list is stored beside the captured layers because, unlike a range, it can't be rebuilt
    // from a first and a last index.
    r.indices = indices;
    r.document = std::make_unique<CMangaEnginePacked>(method_);
    if (!r.document->CaptureList(engine, indices))
        r.document.reset();
    Commit();
}

// Only the position is recorded; nothing of the layer's content is packed here, in contrast to
// PushLayerDelete, which packs the whole layer.
void CMangaUndo::PushLayerAdd(int32_t index, const std::string& label)
{
    TUndoData& r = Begin(40, label);
    r.a = index;
    Commit();
}

void CMangaUndo::PushLayerDelete(const CMangaLayer& layer, int32_t index, const std::string& label)
{
    TUndoData& r = Begin(41, label);
    r.a = index;
    r.layerA = PackLayer(layer, method_);
    Commit();
}

// The new index goes in a and the old one in b. The parent ids of the layers are saved as well,
// since the two indices alone don't tell which parent a layer had.
void CMangaUndo::PushLayerMove(const CMangaEngine& engine, int32_t newIndex, int32_t oldIndex,
                               const std::string& label)
{
    TUndoData& r = Begin(42, label);
    r.a = newIndex;
    r.b = oldIndex;
    r.indices = LayerParentIds(engine);
    Commit();
}

void CMangaUndo::PushLayerOrder(const CMangaEngine& engine, const std::string& label)
{
    TUndoData& r = Begin(43, label);
    // The ids give the order and indices gives the parents. Parents sit in indices for kind 42
    // too, which is why the ids use the second list. The active index is saved because reordering
    // can change which position is active.
    r.indices2 = LayerIds(engine);
    r.indices = LayerParentIds(engine);
    r.a = engine.GetLayers().ActiveIndex();
    Commit();
}

// Fills the same fields as PushLayerPair, with the upper layer in layerA and the lower in layerB.
// The kind is what marks it as a merge.
void CMangaUndo::PushMergeDown(const CMangaLayer& upper, int32_t upperIndex, const CMangaLayer& lower,
                               int32_t lowerIndex, const std::string& label)
{
    TUndoData& r = Begin(50, label);
    r.a = upperIndex;
    r.b = lowerIndex;
    r.layerA = PackLayer(upper, method_);
    r.layerB = PackLayer(lower, method_);
    Commit();
}

void CMangaUndo::PushLayerLink(const CMangaEngine& engine, const std::string& label)
{
    TUndoData& r = Begin(51, label);
    r.indices = LayerGroups(engine);
    Commit();
}

// Stores the properties exactly as handed in and reads nothing from the layer, so the caller
// decides which state the record describes.
void CMangaUndo::PushLayerProp(int32_t index, const TMangaLayerProp& prop, const std::string& label)
{
    TUndoData& r = Begin(60, label);
    r.a = index;
    r.layerProp = prop;
    Commit();
}

void CMangaUndo::PushLayerFlags(const CMangaEngine& engine, const std::vector<int32_t>& indices,
                                const std::string& label)
{
    TUndoData& r = Begin(61, label);
    r.indices = indices;
    for (const int32_t i : indices) {
        TUndoLayerProp flags;
        if (const CMangaLayer* layer = engine.GetLayer(i)) {
            flags.clipping = layer->IsClipping() ? 1 : 0;
            flags.protectAlpha = layer->ProtectAlpha() ? 1 : 0;
            flags.locked = layer->Locked() ? 1 : 0;
            flags.opacity = layer->GetAlpha();
        }
        // An entry is added even when the index has no layer, with the default values of
        // TUndoLayerProp. This keeps both lists in step: for indices 4 and 9 with no layer 9, the
        // second entry is still the one for 9.
        r.layerFlags.push_back(flags);
    }
    Commit();
}

// The shift is kept as two numbers and the layer itself is not read, so the record holds no
// pixels.
void CMangaUndo::PushLayerOffset(const CMangaLayer&, int32_t index, int32_t dx, int32_t dy, const std::string& label)
{
    TUndoData& r = Begin(70, label);
    r.a = index;
    r.b = dx;
    r.c = dy;
    Commit();
}

void CMangaUndo::PushMoveSelected(const CMangaLayer& layer, int32_t index, const CMangaSelect& selection,
                                  const NRECT& rect, const std::string& label)
{
    TUndoData& r = Begin(71, label);
    r.a = index;
    r.rect = rect;
    r.selKind = selection.GetType();
    r.selIndex = SelectIndexOf(selection);
    // Saves the layer's content inside rect into the record. The selection's kind, index and mask
    // are saved alongside it, while PushCopySelected keeps the layer area alone.
    CopyLayerArea(layer, rect, r);
    r.mask = std::make_unique<CImageTile8>();
    r.mask->Copy(selection.GetImage());
    Commit();
}

void CMangaUndo::PushCopySelected(const CMangaLayer& layer, int32_t index, const NRECT& rect,
                                  const std::string& label)
{
    TUndoData& r = Begin(72, label);
    r.a = index;
    r.rect = rect;
    CopyLayerArea(layer, rect, r);
    Commit();
}

// Puts the shift in b and c, the same places as PushLayerOffset, and leaves a unset because the
// layers are named by indices.
void CMangaUndo::PushLayersOffset(const std::vector<int32_t>& indices, int32_t dx, int32_t dy,
                                  const std::string& label)
{
    TUndoData& r = Begin(73, label);
    r.b = dx;
    r.c = dy;
    r.indices = indices;
    Commit();
}

// Keeps a full copy of the object. PushVectorDelete fills the same fields, so only the kind tells
// an edit from a deletion.
void CMangaUndo::PushVectorEdit(const CMangaVector& object, int32_t layerIndex, int32_t objectIndex,
                                const std::string& label)
{
    TUndoData& r = Begin(80, label);
    r.a = layerIndex;
    r.b = objectIndex;
    r.object = CopyObject(object);
    Commit();
}

void CMangaUndo::PushVectorAdd(int32_t layerIndex, int32_t objectIndex, const std::string& label)
{
    TUndoData& r = Begin(81, label);
    r.a = layerIndex;
    r.b = objectIndex;
    Commit();
}

void CMangaUndo::PushVectorDelete(const CMangaVector& object, int32_t layerIndex, int32_t objectIndex,
                                  const std::string& label)
{
    TUndoData& r = Begin(82, label);
    r.a = layerIndex;
    r.b = objectIndex;
    r.object = CopyObject(object);
    Commit();
}

void CMangaUndo::PushVectorProp(const TMangaVectorProp& prop, int32_t layerIndex, int32_t objectIndex,
                                const std::string& label)
{
    TUndoData& r = Begin(83, label);
    r.a = layerIndex;
    r.b = objectIndex;
    r.objectProp = prop;
    Commit();
}

// The new index comes first here, in b, with the old one in c. PushMaterialOrder stores them the
// other way round, so the two can't share code that reads these fields.
void CMangaUndo::PushVectorOrder(int32_t layerIndex, int32_t newIndex, int32_t oldIndex, const std::string& label)
{
    TUndoData& r = Begin(84, label);
    r.a = layerIndex;
    r.b = newIndex;
    r.c = oldIndex;
    Commit();
}

void CMangaUndo::PushVectorMove(const CMangaLayer& layer, int32_t layerIndex, double dx, double dy,
                                const std::string& label)
{
    TUndoData& r = Begin(85, label);
    r.a = layerIndex;
    r.params[0] = dx;
    r.params[1] = dy;
    // The affected objects are listed now because the selection may be different by the time the
    // step is undone. Selected but hidden objects are left out.
    r.indices = ChosenObjects(layer);
    Commit();
}

void CMangaUndo::PushVectorRotate(const CMangaLayer& layer, int32_t layerIndex, double angle, double cx, double cy,
                                  const std::string& label)
{
    TUndoData& r = Begin(86, label);
    r.a = layerIndex;
    // The order in params is angle, then the centre cx, cy. No object is copied; the record
    // describes the turn by these numbers and the list of objects.
    r.params[0] = angle;
    r.params[1] = cx;
    r.params[2] = cy;
    r.indices = ChosenObjects(layer);
    Commit();
}

void CMangaUndo::PushMaterialDelete(const CMangaLayer& layer, int32_t layerIndex, const std::string& label)
{
    TUndoData& r = Begin(91, label);
    r.a = layerIndex;
    const CMangaLayerOverlayItems& items = layer.GetOverlay().GetItems();
    r.b = items.ActiveIndex();
    // Without an active item the record is still committed, holding the layer index and the active
    // index but no item data. With one, its image is copied too, which PushMaterialEdit does not
    // do.
    if (const CMangaLayerOverlayData* item = items.ActiveItem()) {
        KeepOverlayItem(*item, r);
        r.pixels32 = std::make_unique<CImageTile32>();
        r.pixels32->Copy(item->GetImage());
    }
    Commit();
}

void CMangaUndo::PushMaterialEdit(const CMangaLayer& layer, int32_t layerIndex, const std::string& label)
{
    TUndoData& r = Begin(92, label);
    r.a = layerIndex;
    const CMangaLayerOverlayItems& items = layer.GetOverlay().GetItems();
    r.b = items.ActiveIndex();
    if (const CMangaLayerOverlayData* item = items.ActiveItem())
        KeepOverlayItem(*item, r);
    Commit();
}

void CMangaUndo::PushMaterialOrder(const CMangaLayer&, int32_t layerIndex, int32_t oldIndex, int32_t newIndex,
                                   const std::string& label)
{
    TUndoData& r = Begin(93, label);
    r.a = layerIndex;
    r.b = oldIndex;
    r.c = newIndex;
    Commit();
}

} // namespace reru
