#pragma once

// The current layer as the reference of a fill: its own tiles where they can
// be read as they are, else a copy. On the canvas (the bucket) a layer that
// is offset or not of the canvas size is copied onto a canvas-sized image at
// its offset; in the layer's own coordinates (the magic wand) only a 32-bit
// layer with materials needs a copy. The material image of a 32-bit layer is
// drawn over the copy in the normal-onto-alpha mode, so the fill sees what
// the layer shows.

#include "image/ImageTile.h"

namespace reru {

class CMangaLayer;

struct TLayerReference {
    // The layer kind of the reference (CMangaLayer::k32bpp, k8bpp, k1bpp);
    // -1 for a layer without pixels to fill on.
    int kind = -1;
    const CImageTile32* image32 = nullptr;
    const CImageTile8* image8 = nullptr;
    const CImageTile1* image1 = nullptr;
    // The copies, when one was needed.
    CImageTile32 copy32;
    CImageTile8 copy8;
    CImageTile1 copy1;
};

// The layer's pixels on a width x height canvas. False for other kinds of
// layer and when a copy cannot be had.
bool CanvasReference(const CMangaLayer& layer, int width, int height, TLayerReference& ref);
// The layer's pixels in its own coordinates.
bool LocalReference(const CMangaLayer& layer, TLayerReference& ref);

// The layer's material image drawn over the target at (dx, dy) in the
// normal-onto-alpha mode; nothing for a layer without materials.
void BlendOverlay32(CImageTile32& target, const CMangaLayer& layer, int dx, int dy);

// Barrier masks of the current layer (255 where it differs from its value
// at (x, y)): on the canvas, for a mask already sized to the canvas, and in
// the layer's coordinates, where the mask takes the layer's size. A layer
// without pixels leaves the mask empty; false then, and without memory.
bool MakeLayerBarrier(const CMangaLayer& layer, CImageTile8& barrier, int x, int y, int tolerance);
bool MakeLayerBarrierLocal(const CMangaLayer& layer, CImageTile8& barrier, int x, int y, int tolerance);

} // namespace reru
