#pragma once

#include <cstdint>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// Rebuilds rectangle r of a layer as its start copy with a colour (32 bits: draw modes 39, 6 or
// 30 of the coverage kernel) or an ink value (8 bits: modes 25 or 4) painted through an 8-bit
// coverage buffer read at r moved by (ox, oy). The same bytes as restoring r from the start copy
// with a plain copy and then blitting the coverage, in one pass over the pixels of r; tiles that
// would stay as their fill value are not given pixels.
void ComposeCoverage32(CImageTile32& layer, const CImageTile32& startCopy, const CImageTile8& coverage, int ox, int oy,
                       const NRECT& r, uint32_t colour, int mode);
void ComposeCoverage8(CImageTile8& layer, const CImageTile8& startCopy, const CImageTile8& coverage, int ox, int oy,
                      const NRECT& r, uint8_t value, int mode);

// The reference: the restore and the blit as two row loops.
void ComposeCoverage32Plain(CImageTile32& layer, const CImageTile32& startCopy, const CImageTile8& coverage, int ox,
                            int oy, const NRECT& r, uint32_t colour, int mode);
void ComposeCoverage8Plain(CImageTile8& layer, const CImageTile8& startCopy, const CImageTile8& coverage, int ox,
                           int oy, const NRECT& r, uint8_t value, int mode);

} // namespace reru
