#pragma once

// Mosaic: cells of a grid anchored at the image's origin replaced by their
// mean. The cell means, then the pixels, are worked out on the worker
// runner; reads an unchanged copy of the target.

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// Cells cover the record's rectangle and the cells it touches. The 32-bit
// mean weighs colour by alpha, so transparent pixels dilute only the alpha.
// type 0 cuts cells at the selection (each pixel mixes by its own mask
// value); type 1, with a selection, keeps cells whole: a cell whose mean
// mask value is at least 1 is replaced entirely, others keep their pixels.
// Cells narrower or lower than 1 pixel change nothing. `source` has the
// target's size and holds its pixels before the filter.
void FilterMosaic32(const CFilterInfo& info, const CImageTile32& source, CImageTile32& target, int cellWidth,
                    int cellHeight, int type);
void FilterMosaic8(const CFilterInfo& info, const CImageTile8& source, CImageTile8& target, int cellWidth,
                   int cellHeight, int type);

} // namespace reru
