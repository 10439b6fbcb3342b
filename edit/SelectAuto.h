#pragma once

// The magic wand ("Select (Auto)", "Select (+Auto)", "Select (-Auto)"): the
// region around a clicked canvas point, found on the merged picture or on
// the current layer with the tool settings' tolerance, gap closing and edge
// smoothing, replaces the selection, is added to it or taken from it. One
// undo step of the selection.

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaLayer;
class IMangaInput;

// Mode 0 replaces, 1 adds, 2 subtracts; the region is grown (extend > 0) or
// shrunk (extend < 0, down to -32) first. A click where nothing is found (a
// point outside the canvas or the layer) changes and records nothing; a
// region found always records one step, even when subtracting it changes
// nothing. The progress function can cancel the search.
void SelectAuto(IMangaInput* event, int x, int y, int mode, int extend, TProgressFunc progress);

// The gap-closing wand on the merged picture (with `refer`, selected pixels
// count as barrier) and on the layer in its own coordinates; the region goes
// into the mask, which has the canvas's or the layer's size. Variant 1 is
// the one the tool uses; others find nothing. True when a region was found.
bool AutoSelectGapMerged(IMangaInput* event, int x, int y, CMangaLayer* layer, CImageTile8& region, int variant,
                         bool refer, TProgressFunc progress = nullptr);
bool AutoSelectGapLayer(IMangaInput* event, int x, int y, CMangaLayer* layer, const NRECT* clip,
                        CImageTile8& region, int variant);

} // namespace reru
