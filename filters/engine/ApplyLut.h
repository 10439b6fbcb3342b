#pragma once

// Running byte tables over the work rectangle of a layer, tile by tile.
// Without a selection every pixel of the visited tiles is mapped, whatever
// its alpha (its colour bytes come back if it is ever made visible); with a
// selection each pixel is blended toward its mapped colour by the selection
// value, through the normal blend that weighs the change by the pixel's
// alpha. The layer's offset only places the selection over the layer.

#include "filters/engine/FilterInfo.h"
#include "filters/engine/LookupTables.h"
#include "image/ImageTile.h"

namespace reru {

// 32-bit: red, green and blue through their tables, alpha kept. Tiles
// missing with fill value 0 (transparent) are left missing.
void ApplyLut32(const CFilterInfo& info, CImageTile32& image, const TLut& red, const TLut& green, const TLut& blue);

// 8-bit: every tile of the range is made and mapped, then tiles that came
// out uniform go back to being a fill value.
void ApplyLut8(const CFilterInfo& info, CImageTile8& image, const TLut& table);

// Whole tiles, no tests.
void ApplyLutTile32(CImage32& tile, const TLut& red, const TLut& green, const TLut& blue);
void ApplyLutTile8(CImage8& tile, const TLut& table);

// Tile (col, row) pixel by pixel through the record's mask; pixels whose
// selection value is 0 (and, for 32 bits, transparent pixels) are skipped.
void ApplyLutMasked32(const CFilterInfo& info, CImageTile32& image, int col, int row, const TLut& red,
                      const TLut& green, const TLut& blue);
void ApplyLutMasked8(const CFilterInfo& info, CImageTile8& image, int col, int row, const TLut& table);

} // namespace reru
