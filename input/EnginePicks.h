#pragma once

// The document questions behind the eyedropper and the layer pick: the
// colour of the composed picture at a canvas point, and the layers that show
// a pixel there, answered by the engine's rendered pick and layer hit test.

#include <cstdint>
#include <vector>

namespace reru {

class CMangaEngine;

// The composed colour at (x, y) over white; black draws every layer in
// black, skipDraft leaves draft layers out. False outside the canvas.
bool PickDocumentColour(CMangaEngine& engine, int x, int y, bool black, bool skipDraft, uint32_t& colour);
// The indices of the layers showing a pixel at (x, y), topmost first.
bool LayersShowingPixel(CMangaEngine& engine, int x, int y, bool skipDraft, std::vector<int>& layers);

} // namespace reru
