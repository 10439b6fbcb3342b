#pragma once

// The document questions behind the eyedropper and the layer pick: the
// colour of the composed picture at a canvas point, and the layers that show
// a pixel there, answered by the engine's rendered pick and layer hit test,
// and the vector object that shows the pixel.

#include <cstdint>
#include <vector>

namespace reru {

class CMangaEngine;
class CMangaLayer;

// The composed colour at (x, y) over white; black draws every layer in
// black, skipDraft leaves draft layers out. False outside the canvas.
bool PickDocumentColour(CMangaEngine& engine, int x, int y, bool black, bool skipDraft, uint32_t& colour);
// The indices of the layers showing a pixel at (x, y), topmost first.
bool LayersShowingPixel(CMangaEngine& engine, int x, int y, bool skipDraft, std::vector<int>& layers);
// The topmost visible object of a vector layer that draws a pixel at canvas
// point (x, y): each is drawn alone, as the layer draws it, onto the canvas
// row y. -1 when none does, for a point off the canvas or another layer kind.
int TopObjectShowingPixel(CMangaEngine& engine, CMangaLayer& layer, int x, int y);

} // namespace reru
