#pragma once

// One tile of an 8-bit layer's halftone screen, rendered on a worker thread:
// every pixel of the 1-bit destination tile becomes a dot or no dot by the
// screen's test at the pixel's position plus the phase, with the grey value
// of the 8-bit source tile (its fill value when it has no pixels). The
// destination tile exists before the job runs; jobs never share a tile.

#include <cstdint>
#include <vector>

#include "image/HalftoneData.h"
#include "image/ImageTile.h"

namespace reru {

struct CUpdateHalftoneThread {
    const CHalftoneData* halftone = nullptr;
    CImageTile1* target = nullptr;
    const CImage8* source = nullptr;
    int32_t fill = 0;
    int32_t col = 0;
    int32_t row = 0;
    // The layer's offset on the canvas: a negative one shifts the screen so
    // that it stays fixed to the canvas.
    int32_t phaseX = 0;
    int32_t phaseY = 0;
};

// The screen shift along one axis for a layer offset and a screen period.
int HalftonePhase(int offset, int period);

// Renders one job on the calling thread.
void RenderHalftoneTile(const CUpdateHalftoneThread& job);
// Renders every job, the workers pulling them in one batch: a page's screen is a thousand and
// more small tiles, and a batch of twelve each would mostly wake and wait.
void RenderHalftoneTiles(const std::vector<CUpdateHalftoneThread>& jobs);

} // namespace reru
