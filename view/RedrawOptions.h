#pragma once

// What one redraw of a view is for; built with its defaults before each
// redraw and passed by pointer. The redrawn rectangle is the answer.

#include <cstdint>

#include "image/Rect.h"

namespace reru {

struct TRedrawOptions {
    // The redraw follows a pure scroll or zoom: the fast scroll and the
    // scroll cache may be used, per-request overlays are skipped.
    uint8_t scroll = 0;
    // The view is being rotated step by step: no fast scroll, no smoothing.
    uint8_t rotating = 0;
    // With scroll: render the margin buffer anew even for a small move.
    uint8_t force = 0;
    // Re-render the vector layers' view images and draw vector layers.
    uint8_t renderVectorImages = 1;
    // Draw the overlays that sit on the screen after rotation.
    uint8_t screenOverlays = 1;
    // Copy the result to the window.
    uint8_t present = 1;
    // Out: the screen rectangle this redraw changed.
    NRECT redrawnRect;

    TRedrawOptions() = default;
};

} // namespace reru
