#pragma once

// Integer spans of a disc and averages over the pixels of a disc in the
// brush engine's 16-bit-per-channel colour and coverage buffers.

#include <cstdint>
#include <vector>

#include "image/ImageTile.h"
#include "image/Vector2.h"

namespace reru {

// Appends, for every row y = -r .. r of the disc of radius r centred on the
// origin, the pair (-c, y), (c, y) with c = trunc(sqrt(r^2 - y^2)). The
// vector is not cleared; a negative radius adds nothing.
void CircleSpans(std::vector<IPOINT>& spans, int r);

// Alpha-weighted mean colour and mean alpha of the pixels of the disc that lie
// inside the image; 0 for r <= 0 or when no pixel (or only transparent ones)
// is covered.
uint64_t DiscAverage64(const CImageTile64& image, int cx, int cy, int r);
// Mean value of the covered pixels; 0 for r <= 0 or no pixel covered.
uint16_t DiscAverage16(const CImageTile16& image, int cx, int cy, int r);

// The tile holding pixel (x, y) (null when it has no pixels) and that tile's
// fill value; null and 0 outside the image, negative coordinates included.
CImage64* GetTileOrFill64(const CImageTile64& image, int x, int y, uint64_t& value);
CImage16* GetTileOrFill16(const CImageTile16& image, int x, int y, uint16_t& value);

} // namespace reru
