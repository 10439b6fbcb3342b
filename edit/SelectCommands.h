#pragma once

// The undoable commands that change the active selection as a whole, and the
// trim of the document to the selection. Each records the whole mask as one
// undo step ("Select (Clear)", "Select (All)", ...) before the change,
// leaves the selection's kind as its command sets it (0 none, 1 rectangle,
// 2 pixel mask, 3 whole canvas), rebuilds the outline and refreshes the
// mask's levels, the document's copy of it and the view.
//
// Commands marked busy-tested do nothing while the engine is busy; the long
// ones hold the busy flag while they run.

#include "foundation/Progress.h"

namespace reru {

class IMangaInput;

// Busy-tested.
void SelectClear(IMangaInput* event);
void SelectAll(IMangaInput* event);
void SelectInverse(IMangaInput* event);
// Grow and shrink by a radius of 1 .. kMaxMaskRadius (the dialog offers up to
// 100), square or round; busy held. The shrink erodes from the canvas edge.
// A round operation cancelled through the progress callback leaves the
// selection as it was and records nothing; so does a radius out of range.
void SelectExtend(IMangaInput* event, int radius, bool round, TProgressFunc progress);
void SelectShrink(IMangaInput* event, int radius, bool round, TProgressFunc progress);
// Gaussian blur of the mask by a radius of 1 or more; busy held.
void SelectGauss(IMangaInput* event, int radius, TProgressFunc progress);
// Moves the selection by whole pixels; what leaves the canvas is lost.
void SelectMove(IMangaInput* event, int dx, int dy);
// Every canvas pixel whose merged colour is opaque and equals the
// foreground colour; busy held.
void SelectRange(IMangaInput* event);

// Not busy-tested.
// The bounds of the selected pixels become a rectangle selection.
void SelectToRect(IMangaInput* event);
// The layer's pixels at index layerIndex become the selection (add: raised
// to them), placed at the layer's offset: a 32-bit layer by its alpha, an
// 8-bit layer by its values, a 1-bit layer as 255 for set bits, a folder by
// the alpha of its rendered members. A vector layer or an index outside the
// list does nothing. The mode is not used (every caller passes 0).
void SelectPixels(IMangaInput* event, int layerIndex, int mode, bool add);

// Crops the document (layers, selections and guides) to the bounds of the
// selected pixels; a rectangle selection is dropped first, as it would cover
// the whole result. Records nothing itself: the caller records the whole
// document first. Busy-tested, busy held. False when nothing is selected or
// the crop failed.
bool TrimToSelection(IMangaInput* event, bool deleteCropped, TProgressFunc progress);

} // namespace reru
