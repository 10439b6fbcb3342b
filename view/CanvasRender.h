#pragma once

// The document rendered at full size for a rectangle of the canvas, as the
// view shows it while it has no renderer of its own: the paper (the
// background colour, or the transparency checkerboard fixed to the canvas)
// with the composed layers over it once the document can compose them.

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

// The target must already have the rectangle's size; pixel (0, 0) shows
// canvas pixel (region.x, region.y). Every pixel comes out opaque.
void RenderCanvasRect(const CMangaEngine& engine, CImage32& target, const NRECT& region);

} // namespace reru
