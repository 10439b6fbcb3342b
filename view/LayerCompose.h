#pragma once

// The layer stack composed at one mipmap level into a work image, for the
// screen and for the document pictures (navigator, thumbnails). It walks the
// engine's compositing steps (document/CompositePlan.h), so folders,
// pass-through folders, clipping groups and masks come out as the document's
// own merge makes them; what differs is that every layer is drawn from its
// reduced level and placed at the level's scale.

#include <cstdint>

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CCompositePlan;
class CMangaEngine;
class CMangaViewFilter;
class CMangaViewFloating;
class CVectorViewImages;

struct TLayerComposeArgs {
    // Canvas pixel (originX, originY) lands on work pixel (0, rowOffset).
    int originX = 0;
    int originY = 0;
    int level = 0;
    // 0.5^level.
    double scale = 1.0;
    int rowOffset = 0;
    // -1 the calling thread (slot 0's buffers), else 0 .. 11.
    int slot = -1;
    // Vector layers contribute nothing.
    bool skipVector = false;
    // Page and perspective guides of vector objects are drawn.
    bool vectorGuides = true;
    // 8-bit layers with a halftone screen show their screened dots (the
    // screen), else their 8-bit values.
    bool halftoneDots = true;
    // The compositing steps, built by the caller with noHalftone matching
    // halftoneDots, so that the strips, blocks and tiles of one redraw
    // share them; null builds them here.
    const CCompositePlan* plan = nullptr;
    // The onion skin of animation mode goes under the layers.
    bool onionSkin = true;
    // A clipping group is composited over the area its base wrote only.
    bool clipRectOnly = true;
    // The view's floating content, drawn over the current layer while it
    // is moved or transformed; null where no view is drawn for.
    CMangaViewFloating* floating = nullptr;
    // How the floating transform samples: 0 nearest, 1 bilinear, 2 bicubic.
    int sampling = 0;
    // The view's filter preview: while it is active its images stand for
    // the current layer's level; null where no view is drawn for.
    const CMangaViewFilter* filter = nullptr;
    // The view's pictures of its vector layers, composed in place of drawing
    // the objects where one holds the area at this scale; null (document
    // pictures) draws the objects.
    const CVectorViewImages* vectorImages = nullptr;
};

// Composes every layer of the engine over what the target already holds.
void ComposeLayers(CMangaEngine& engine, CImage32& target, const TLayerComposeArgs& args);

// Work position of a canvas coordinate: floor(scale x (v - origin)).
int WorkPosition(double scale, double v, int origin);

} // namespace reru
