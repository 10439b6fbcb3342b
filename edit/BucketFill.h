#pragma once

// The bucket fill ("Fill (Bucket)"): the current layer painted with a colour
// inside the region around a clicked canvas point, found on the merged
// picture or on the layer itself with the tool settings' tolerance, gap
// closing, grow or shrink and edge smoothing. One undo step.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;
class IMangaInput;

// The bucket tool's click at canvas pixel (x, y). Colour 0 erases. Nothing
// happens (and nothing is recorded) on a protected black pixel unless Ctrl
// is held, while the engine is busy, on a hidden or locked layer, outside
// the selection, or when the fill finds nothing. The progress function can
// cancel the search of the region.
void BucketFill(IMangaInput* event, int x, int y, uint32_t colour, TProgressFunc progress);

// Applies a finished region (a canvas-sized mask, 255 inside) to the layer:
// grown or shrunk by the settings' extend, smoothed when anti-aliasing is on,
// pasted with the colour as one undo step, refreshed.
void FillBucket(IMangaInput* event, CImageTile8& region, uint32_t colour, CMangaLayer* layer);

// The gap-closing bucket on the merged picture and on the current layer,
// inside the clip when one is given. Variant 1 is the one the tool uses;
// others find nothing.
void BucketFillGapMerged(IMangaInput* event, int x, int y, uint32_t colour, CMangaLayer* layer, const NRECT* clip,
                         int variant, TProgressFunc progress = nullptr);
void BucketFillGapLayer(IMangaInput* event, int x, int y, uint32_t colour, CMangaLayer* layer, const NRECT* clip,
                        int variant);

// The merged picture's barrier: 255 wherever the composite (over the
// document's background, transparent when the document shows none) differs
// from the key colour within the tolerance. With an area mask only tiles
// within one tile of its tiles are composed, on the calling thread; without
// one the whole canvas is composed in strips on the worker threads. The
// mask must have the canvas size.
void MakeMergedBarrier(CMangaEngine& engine, CImageTile8& barrier, const CImageTile8* area, uint32_t key,
                       int tolerance, TProgressFunc progress);

// The extend setting as the commands take it, -32 .. 32.
inline int ClampExtend(int extend) { return extend < -32 ? -32 : extend > 32 ? 32 : extend; }

} // namespace reru
