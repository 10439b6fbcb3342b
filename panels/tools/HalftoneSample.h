#pragma once
// The halftone sample of an 8-bit layer: a white-to-black ramp over a rectangle, turned into the
// layer's halftone dots when it has a halftone. The object panel's information page and the
// layer halftone dialog both show it.

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CMangaLayer;

// Fills the rectangle with a linear gradient from white at its top-left corner to black at its
// bottom-right corner; with a halftone, every pixel becomes black where the layer's halftone
// inks the grey level 255 minus its blue value at that position, else white.
void DrawHalftoneSample(CImage32& image, const NRECT& rect, const CMangaLayer& layer);
// The halftone dialog's strip: the sample over the whole image, framed by a half-opaque black line.
void DrawHalftoneSample(CImage32& image, const CMangaLayer& layer);

} // namespace reru
