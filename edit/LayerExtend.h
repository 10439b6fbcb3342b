#pragma once

// The layer panel's commands on the drawn pixels of the current 1-bit or
// 8-bit layer: "Layer (Extend)" grows the drawn area by a radius, "Layer
// (Shrink)" shrinks it, "Layer (Homogenize)" gives every drawn pixel of an
// 8-bit layer one value, "Layer (Fill Hole)" does nothing. With a selection
// only the selected part changes (an 8-bit layer mixes by the selection's
// values, a 1-bit layer takes the new pixels where the selection is at least
// half). Other kinds of layer are left alone and nothing is recorded.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class IMangaInput;

// Radius 1 .. 511 (the dialog offers 1 .. 100), square or round. A cancelled
// round grow or shrink leaves the layer as it was and records nothing.
void LayerExtend(IMangaInput* event, int radius, bool round, TProgressFunc progress);
void LayerShrink(IMangaInput* event, int radius, bool round, TProgressFunc progress);
// Every value 1 .. 255 becomes the value; 0 stays.
void LayerHomogenize(IMangaInput* event, uint8_t value, TProgressFunc progress);
void LayerFillHole(IMangaInput* event, TProgressFunc progress);

// Copies the tiles under the rectangle, grown outward to whole tiles, from
// the source into the destination (tiles held as one value stay so). False
// for an all-zero rectangle or images of different sizes.
bool CopyTileRect1(CImageTile1& dst, const CImageTile1& src, const NRECT& rect);
bool CopyTileRect8(CImageTile8& dst, const CImageTile8& src, const NRECT& rect);

} // namespace reru
