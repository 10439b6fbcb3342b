/*
 * Empties and measures one undo record. Payloads are held by unique pointers, so resetting them
 * releases the memory, while plain fields go back to their defaults. A field added to the record
 * has to be reset in Free too, or its old value would show up when the record is used again.
 */
#include "document/UndoData.h"

#include "document/MangaVector.h"
#include "document/TileMemory.h"

namespace reru {

// Defined here, where CMangaVector is complete: the header only declares it, and destroying the
// unique_ptr needs the full type.
TUndoData::TUndoData() = default;
TUndoData::~TUndoData() = default;

void TUndoData::Free()
{
    kind = 0;
    label.clear();
    pixels32.reset();
    pixels8.reset();
    mask.reset();
    pixels1.reset();
    rect.Clear();
    packed32.reset();
    packed8.reset();
    packed1.reset();
    document.reset();
    layerA.reset();
    layerB.reset();
    object.reset();
    layerProp = TMangaLayerProp();
    objectProp = TMangaVectorProp();
    layerFlags.clear();
    indices.clear();
    indices2.clear();
    a = b = c = d = 0;
    params.fill(0.0);
    points.clear();
    e = 0;
    selKind = 0;
    rotation = 0;
    selIndex = 0;
}

uint64_t TUndoData::GetSize() const
{
    uint64_t bytes = 0;
    if (pixels32)
        bytes += TilePixelBytes(*pixels32);
    if (pixels8)
        bytes += TilePixelBytes(*pixels8);
    if (mask)
        bytes += TilePixelBytes(*mask);
    if (pixels1)
        bytes += TilePixelBytes(*pixels1);
    // Packers report the allocated capacity of their stream, which can be more than the bytes
    // written.
    if (packed32)
        bytes += packed32->GetSize();
    if (packed8)
        bytes += packed8->GetSize();
    if (packed1)
        bytes += packed1->GetSize();
    if (document)
        bytes += document->GetSize();
    if (layerA)
        bytes += layerA->GetSize();
    if (layerB)
        bytes += layerB->GetSize();
    return bytes;
}

} // namespace reru
