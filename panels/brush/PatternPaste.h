#pragma once
// The paste of the pattern source onto the active layer: whether a document's active layer can
// take it, and the fill itself, recorded for undo as one "Fill (Texture)".

#include "foundation/Progress.h"
#include "panels/brush/PatternPasteSource.h"

namespace reru {

class CMangaEngine;
class IMangaInput;

// Why a document's active layer cannot take the paste, the first reason found in this order: no
// document or layer, a layer without pixels of its own (vector objects, a folder), locked, hidden.
enum class TPatternPasteRefusal { kNone, kNoLayer, kNoPixels, kLocked, kHidden };
TPatternPasteRefusal PatternPasteRefusal(const CMangaEngine* engine);

// A document whose active layer takes pixels: not a vector or folder layer, visible, not locked.
bool PasteTargetUsable(const CMangaEngine* engine);

// Fills the active layer (or its selection) with the source at its depth, anchored at the pattern
// origin: 8- and 32-bit sources from the mipmap level of the scale, 1-bit ones at full size. Nothing
// happens on a layer that cannot take it.
void FillWithPattern(IMangaInput* event, CPatternPasteSource& source, const TPasteSettings& settings,
                     int originX, int originY, TProgressFunc progress);

} // namespace reru
