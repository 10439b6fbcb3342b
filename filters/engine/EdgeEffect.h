#pragma once

// The layer edge effect, in three steps the document model runs on a copy
// of a layer: find where the alpha changes into an 8-bit edge mask, widen
// the mask with a soft ramp, and darken and saturate the layer's colours
// along it. Single-threaded and re-entrant.

#include <cstdint>

#include "filters/engine/LookupTables.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// Edge strength by alpha slope: entry i = trunc(255 (i / 255)^2.5).
TLut MakeAlphaEdgeTable();

// Edge value of pixel (x, y) of a tiled image: 0 for a transparent pixel;
// else m = |left - right| + |up - down| over the neighbours' alphas (0
// outside the image), 0 when m is 0, m + 255 when a neighbour is
// transparent, looked up in the table at min(m, 255).
uint8_t AlphaEdgeAt(const CImageTile32& image, int x, int y, const TLut& table);

// Writes the edge values above the threshold into dst (same size as src),
// over the rectangle or, without one, the whole image. Tiles of src that are
// only a non-zero fill value get pixels first.
void DetectAlphaEdges(CImageTile32& src, CImageTile8& dst, const NRECT* rect, int threshold);

// Widens an 8-bit mask by `width` pixels (1 .. 10): a maximum filter along
// rows, then along columns, each value scaled down by a ramp toward the
// outside when useRamp is set. False, and nothing changed, for other widths
// or when the working image cannot be made.
bool DilateRamp8(CImageTile8& image, int width, bool useRamp, const NRECT* rect);

// Where the edge mask is not 0 and the target tile has pixels: raises the
// saturation by up to a quarter and, in mode 0 or 1, blends black over the
// pixel at a tenth or a third of the edge value; opacity scales the mask.
void ColourEdges(const CImageTile8& mask, CImageTile32& target, int mode, uint8_t opacity, const NRECT* rect);
// One tile of ColourEdges, inside the pixel rectangle.
void ColourEdgeTile(const CImageTile8& mask, CImageTile32& target, int col, int row, int mode, uint8_t opacity,
                    const NRECT& pixels);

} // namespace reru
