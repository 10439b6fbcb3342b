#pragma once

// How one drawing of vector objects maps the canvas into its target image and
// what it shows. The caller fills a record for every drawing.

#include <cstdint>

namespace reru {

struct TVectorDrawOption {
    // A canvas point p lands on ((p.x + moveX) scaleX + offsetX,
    // (p.y + moveY) scaleY + offsetY) of the target.
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // 0 each object's own anti-aliasing, 1 always, 2 never.
    int32_t aaMode = 0;
    // Also collect the handle points and draw the 3D handles.
    bool handles = false;
    // Pending move of the object being dragged, canvas pixels.
    double moveX = 0.0;
    double moveY = 0.0;
    // Skip the blue page guides of comic templates and the 3D guides (export,
    // rasterising, layer thumbnails); trim marks are always drawn.
    bool hideGuides = false;
    bool hideText = false;
    // The panel-gap preview on frames, gaps in target pixels, and the vertex
    // whose cross-hair it shows (-1 none).
    bool marginPreview = false;
    int32_t marginX = 0;
    int32_t marginY = 0;
    int32_t selectedVertex = -1;
};

} // namespace reru
