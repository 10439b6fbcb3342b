#pragma once

// The captures that the pushes and the redo side of undo share: packed
// rectangles and layers, pixel copies, per-layer lists and overlay items.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/MangaLayerPacked.h"
#include "document/TilePacker.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;
class CMangaLayerOverlayData;
class CMangaSelect;
struct TUndoData;

// The plane packed over the rectangle; null when memory ran out.
template <class TPacker, class TTile>
std::unique_ptr<TPacker> PackArea(const TTile& plane, const NRECT& rect, int32_t method)
{
    auto packer = std::make_unique<TPacker>(method);
    if (!packer->Pack(plane, rect))
        return nullptr;
    return packer;
}

// The plane's listed tiles packed; null when memory ran out.
template <class TPacker, class TTile>
std::unique_ptr<TPacker> PackTiles(const TTile& plane, const std::vector<IPOINT>& tiles, int32_t method)
{
    auto packer = std::make_unique<TPacker>(method);
    if (!packer->PackTiles(plane, tiles))
        return nullptr;
    return packer;
}

// The plane packed over the tiles another pack of it holds (the redo of a
// step recorded by its tiles), or over the rectangle when there is none.
template <class TPacker, class TTile>
std::unique_ptr<TPacker> PackLike(const TTile& plane, const TPacker* like, const NRECT& rect, int32_t method)
{
    if (like && like->IsPacked())
        return PackTiles<TPacker>(plane, like->Tiles(), method);
    return PackArea<TPacker>(plane, rect, method);
}

// The layer packed, owned by its own document; null when memory ran out.
std::unique_ptr<CMangaLayerPacked> PackLayer(const CMangaLayer& layer, int32_t method);

// A plain copy of the plane's pixels inside the rectangle, as an image of the
// rectangle's size.
template <class TTile>
std::unique_ptr<TTile> CopyArea(const TTile& plane, const NRECT& rect)
{
    auto copy = std::make_unique<TTile>();
    if (rect.width <= 0 || rect.height <= 0 || !copy->Resize(rect.width, rect.height))
        return copy;
    typename TTile::DrawRecord copyMode;
    copyMode.mode = 0;
    copy->BltExRect(copyMode, 0, 0, plane, rect.x, rect.y, rect.width, rect.height);
    return copy;
}

// The pixels of the layer's kind (2, 1 or 0) inside the rectangle into
// pixels32, pixels8 or pixels1 of the record.
void CopyLayerArea(const CMangaLayer& layer, const NRECT& rect, TUndoData& record);

// Per-layer lists in stack order.
std::vector<int32_t> LayerIds(const CMangaEngine& engine);
std::vector<int32_t> LayerParentIds(const CMangaEngine& engine);
std::vector<int32_t> LayerGroups(const CMangaEngine& engine);

// Index of the mask in its document's list; 0 when it is not found there.
int32_t SelectIndexOf(const CMangaSelect& selection);

// Geometry and colour of an overlay item into c, params, points and e.
void KeepOverlayItem(const CMangaLayerOverlayData& item, TUndoData& record);

} // namespace reru
