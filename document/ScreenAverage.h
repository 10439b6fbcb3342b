#pragma once

// A screened 8-bit layer drawn from its values, in a clipping group where a
// mask meets it, as the average of its dots: its values are the share of each
// cell that dots cover, and a mask lowers every dot (or every pixel under a
// dot) by its own amount. Lowering the value as a whole would not give that
// average: a half value under a half mask would vanish, where its dots come
// out at half strength. The pictures are strip-sized, with the layer's
// values as the alpha of `cover` (0 off the layer).

#include <cstdint>

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

// The base of a freshly opened group: every pixel with a value gets the
// colour at the opacity, as a dot there would.
void PaintScreenCover(CImage32& group, const CImage32& cover, uint32_t colour, uint8_t opacity);

// At the end of the group: each pixel keeps the share its dots cover.
void KeepScreenShare(CImage32& group, const CImage32& cover);

// A screened mask over the layer's rectangle `area` (clipped to the group):
// each pixel loses min(alpha, opacity) in the share of its cell that the dots
// cover, or with `stencil` the share they leave free.
void MaskByScreenShare(CImage32& group, const CImage32& cover, const NRECT& area, uint8_t opacity, bool stencil);

} // namespace reru
