// What undo keeps for redo: before an undo record is applied, the state it
// will change is taken from the present document into the step's redo record.

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaLayerOverlay.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "document/UndoCapture.h"

namespace reru {

// Switches on the record's kind and fills just the redo fields that kind needs. It has to run
// while the engine still holds the state after the step, because most cases read that state from
// it. The kind itself is not written here, and when a layer, selection or object is not found, the
// fields meant for its content stay as they were.
void CMangaUndo::FillRedo(const TUndoData& undo, TUndoData& redo, CMangaEngine& engine) const
{
    // Looked up for every kind, even where a is no layer index, as in kind 13; only the cases that
    // treat a as a layer use the result, after a null test.
    CMangaLayer* layerA = engine.GetLayer(undo.a);
    switch (undo.kind) {
    case 0:
        // A failed capture drops the packed document, so redo holds a completed capture or null.
        redo.document = std::make_unique<CMangaEnginePacked>(method_);
        if (!redo.document->Capture(engine))
            redo.document.reset();
        break;
    case 1:
        // The value for redo already sits in the undo record's b, so the engine is not read.
        redo.a = undo.b;
        break;
    case 2: {
        // The colour is split into bytes from the top down: 0xFF8040 gives b = 255, c = 128 and d
        // = 64, while a holds the transparency flag.
        const uint32_t colour = engine.BgColor();
        redo.a = engine.IsTransBG() ? 1 : 0;
        redo.b = int32_t((colour >> 16) & 0xFF);
        redo.c = int32_t((colour >> 8) & 0xFF);
        redo.d = int32_t(colour & 0xFF);
        break;
    }
    case 3:
        // Passed on unchanged; no reversal of the turn is made here.
        redo.rotation = undo.rotation;
        break;
    case 10:
    case 11:
    case 12:
        redo.rect = undo.rect;
        redo.a = undo.a;
        // The tiles the undo record holds: a step recorded by its tiles
        // changed no others.
        if (layerA) {
            // Each of the three kinds reads the tile plane of its own depth and fills only the
            // packed field of that depth.
            if (undo.kind == 10)
                redo.packed32 = PackLike(layerA->GetTile32(), undo.packed32.get(), undo.rect, method_);
            else if (undo.kind == 11)
                redo.packed8 = PackLike(layerA->GetTile8(), undo.packed8.get(), undo.rect, method_);
            else
                redo.packed1 = PackLike(layerA->GetTile1(), undo.packed1.get(), undo.rect, method_);
        }
        break;
    case 13:
        redo.rect = undo.rect;
        redo.a = undo.a;
        // Here a is an index into the selections, so layerA plays no part.
        if (CMangaSelect* select = engine.GetSelects().Get(undo.a)) {
            // Redo puts pixels back, never a rectangle or a whole-canvas shortcut.
            redo.selKind = select->GetImage().HasContent() ? CMangaSelect::kPixels : CMangaSelect::kNone;
            redo.packed8 = PackArea<CTilePacker8>(select->GetImage(), undo.rect, method_);
        }
        break;
    case 20:
    case 40:
        // The whole layer is packed, so redo does not depend on knowing which part of it changed.
        redo.a = undo.a;
        if (layerA)
            redo.layerA = PackLayer(*layerA, method_);
        break;
    case 21:
        redo.a = undo.a;
        redo.b = undo.b;
        if (layerA)
            redo.layerA = PackLayer(*layerA, method_);
        // b is a second layer index, tested apart from the first: if one layer is missing, the
        // other is still kept.
        if (const CMangaLayer* layerB = engine.GetLayer(undo.b))
            redo.layerB = PackLayer(*layerB, method_);
        break;
    case 22:
        redo.a = undo.a;
        if (layerA)
            redo.layerA = PackLayer(*layerA, method_);
        // This kind stores no selection index; it takes whichever selection is active now, over
        // its full mask size.
        if (const CMangaSelect* select = engine.GetSelects().ActiveItem()) {
            const CImageTile8& mask = select->GetImage();
            redo.packed8 = PackArea<CTilePacker8>(mask, NRECT(0, 0, mask.Width(), mask.Height()), method_);
        }
        break;
    case 30:
        redo.a = undo.a;
        redo.b = undo.b;
        redo.document = std::make_unique<CMangaEnginePacked>(method_);
        if (!redo.document->CaptureRange(engine, undo.a, undo.b))
            redo.document.reset();
        break;
    case 32:
        redo.a = undo.a;
        redo.b = undo.b;
        redo.selIndex = undo.selIndex;
        redo.document = std::make_unique<CMangaEnginePacked>(method_);
        if (!redo.document->CaptureRange(engine, undo.a, undo.b))
            redo.document.reset();
        // a and b already bound the layer range, so the selection has its own index field.
        if (const CMangaSelect* select = engine.GetSelects().Get(undo.selIndex)) {
            redo.selKind = select->GetImage().HasContent() ? CMangaSelect::kPixels : CMangaSelect::kNone;
            redo.mask = std::make_unique<CImageTile8>();
            // The mask is kept as an unpacked copy, and a failed copy leaves null instead of a
            // partial mask.
            if (!redo.mask->Copy(select->GetImage()))
                redo.mask.reset();
        }
        break;
    case 31:
        // The layers are named one by one, and the same list goes to the capture and into redo, so
        // both speak of the same layers.
        redo.indices = undo.indices;
        redo.document = std::make_unique<CMangaEnginePacked>(method_);
        if (!redo.document->CaptureList(engine, undo.indices))
            redo.document.reset();
        break;
    case 41:
        redo.a = undo.a;
        break;
    case 42:
        redo.a = undo.a;
        redo.b = undo.b;
        // The parents are read from the present engine, while a and b are carried over from the
        // undo record.
        redo.indices = LayerParentIds(engine);
        break;
    case 43:
        // Ids, parents and active index are all read from the engine at this moment, so together
        // they describe one arrangement of the layers.
        redo.indices2 = LayerIds(engine);
        redo.indices = LayerParentIds(engine);
        redo.a = engine.GetLayers().ActiveIndex();
        break;
    case 50:
    case 70:
    case 84:
    case 93:
        // These kinds need only their three numbers; nothing is read from the engine.
        redo.a = undo.a;
        redo.b = undo.b;
        redo.c = undo.c;
        break;
    case 51:
        redo.indices = LayerGroups(engine);
        break;
    case 60:
        redo.a = undo.a;
        // Only the property record is kept, no pixels.
        if (layerA)
            redo.layerProp = layerA->GetProp();
        break;
    case 61:
        redo.indices = undo.indices;
        // One entry is pushed per index even when the layer is missing, so entry n of layerFlags
        // belongs to indices[n]. With indices {2, 9, 4} and no layer 9, the second entry holds
        // defaults and the third still belongs to layer 4. This relies on layerFlags being empty
        // beforehand.
        for (const int32_t i : undo.indices) {
            TUndoLayerProp flags;
            if (const CMangaLayer* layer = engine.GetLayer(i)) {
                flags.clipping = layer->IsClipping() ? 1 : 0;
                flags.protectAlpha = layer->ProtectAlpha() ? 1 : 0;
                flags.locked = layer->Locked() ? 1 : 0;
                flags.opacity = layer->GetAlpha();
            }
            redo.layerFlags.push_back(flags);
        }
        break;
    case 71:
    case 72:
        redo.rect = undo.rect;
        redo.a = undo.a;
        if (layerA)
            CopyLayerArea(*layerA, undo.rect, redo);
        // Kind 72 ends with the layer area; only kind 71 also involves a selection.
        if (undo.kind == 71) {
            redo.selIndex = undo.selIndex;
            if (const CMangaSelect* select = engine.GetSelects().Get(undo.selIndex)) {
                redo.selKind = select->GetImage().HasContent() ? CMangaSelect::kPixels : CMangaSelect::kNone;
                redo.mask = std::make_unique<CImageTile8>();
                redo.mask->Copy(select->GetImage());
            }
        }
        break;
    case 73:
        redo.b = undo.b;
        redo.c = undo.c;
        redo.indices = undo.indices;
        break;
    case 80:
    case 81:
    case 82:
    case 83:
        redo.a = undo.a;
        redo.b = undo.b;
        // Kind 82 is complete with the two indices, so this leaves the switch before any object is
        // read.
        if (undo.kind == 82)
            break;
        if (layerA && layerA->IsVector()) {
            if (const CMangaVector* object = layerA->GetVectors().Get(undo.b)) {
                // A property change keeps just the record; kinds 80 and 81 keep the whole object.
                if (undo.kind == 83) {
                    redo.objectProp = object->GetProp();
                } else {
                    redo.object = std::make_unique<CMangaVector>();
                    // CopyFrom gives the redo record its own points, bitmaps and 3D list, so later
                    // edits to the live object do not reach it.
                    redo.object->CopyFrom(*object, &engine);
                }
            }
        }
        break;
    case 85:
    case 86:
        redo.a = undo.a;
        redo.b = undo.b;
        redo.params = undo.params;
        redo.indices = undo.indices;
        break;
    case 91:
        redo.a = undo.a;
        redo.b = undo.b;
        redo.c = undo.c;
        redo.params = undo.params;
        redo.e = undo.e;
        break;
    case 92:
        redo.a = undo.a;
        redo.b = undo.b;
        // Set before the lookups so that c is filled even when the layer or the item is gone.
        redo.c = undo.c;
        if (layerA)
            if (const CMangaLayerOverlayData* item = layerA->GetOverlay().GetItems().Get(undo.b)) {
                KeepOverlayItem(*item, redo);
                // The item's kind at recording decides how redo reads the geometry.
                redo.c = undo.c;
            }
        break;
    // An unlisted kind leaves the redo record untouched.
    default:
        break;
    }
}

} // namespace reru
